// SPDX-License-Identifier: GPL-3.0-or-later
// The template catalogues of data/Data, written through the program's own card writer with
// their thumbnails, and the contact sheet of all thumbnails (docs/templates.png) for review.
// The logos are those the build copied into its Data/Logo (the shipped_logos target).

#include "generate/generators.h"

#include <QImage>
#include <QPainter>

#include "generate/template_families.h"
#include "generate/template_palettes.h"

namespace tisnar::generate {
namespace {

using namespace design;

/// The logos of a group as the build copied them (Data/Logo of the program folder).
QStringList logosOf(const QString& group) {
  return QDir(ProgramFolder() + QStringLiteral("Data/Logo/") + group)
      .entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
}

struct KindFolder {
  CardKind kind;
  const char* folder;
};
constexpr KindFolder kKinds[] = {{CardKind::ckBusinessCard, "Templates"},
                                 {CardKind::ckContactCard, "Temp_pers"},
                                 {CardKind::ckCompanyCard, "Temp_comp"},
                                 {CardKind::ckBadge, "Temp_badge"}};

/// Which families the other kinds take from a category's list, and how many.
std::vector<int> familyPicks(CardKind kind, const CategoryStyle& c) {
  switch (kind) {
    case CardKind::ckBusinessCard:
      return {0, 1, 2, 3, 4};
    case CardKind::ckContactCard:
      return c.forContacts ? std::vector<int>{1, 3} : std::vector<int>{};
    case CardKind::ckCompanyCard:
      return c.forCompanies ? std::vector<int>{0, 2} : std::vector<int>{};
    case CardKind::ckBadge:
      return c.forBadges ? std::vector<int>{0, 1} : std::vector<int>{};
  }
  return {};
}

constexpr Family kBadgeFamilies[] = {badgeHeader, badgeStripe, badgeFramed, badgeDark};

/// How much larger than any contact line a card's heading is set.
constexpr double kHeadingOverContacts = 1.25;

/// Narrower faces for a heading family, with Cyrillic in their regular and bold faces: one in
/// its manner, then the narrowest we have (none: the family is narrow already).
QStringList narrowFacesFor(const QString& heading) {
  const QString narrowest = QStringLiteral("PT Sans Narrow");
  for (const char* wide : {"PT Sans", "Roboto", "Open Sans", "Comfortaa", "Play"})
    if (heading == QLatin1String(wide)) return {narrowest};
  for (const char* serif : {"PT Serif", "Old Standard TT", "EB Garamond"})
    if (heading == QLatin1String(serif)) return {QStringLiteral("Liberation Serif"), narrowest};
  return {};
}

/// Writes one template; the background file is kept by name, as the loader finds it in the
/// program's own catalogue wherever the card travels. False (reported) when it cannot.
bool writeTemplate(CardKind kind, const CategoryStyle& c, int i, const QString& stem,
                   const QStringList& logos) {
  // The business cards take the category's palettes in order; the other kinds vary.
  const int n = kind == CardKind::ckBusinessCard ? i : i + int(kind);
  Look look;
  look.p = c.palettes[size_t(n) % c.palettes.size()];
  look.logoGroup = QLatin1String(c.logoGroup);
  look.logo = logos[(i * 7 + int(kind) * 3) % logos.size()];
  look.picture = QLatin1String(c.picture);
  look.texture = QLatin1String(c.texture);
  const FontPair fonts = c.fonts[size_t(n) % c.fonts.size()];

  // Drawn twice: the first time tells how large the heading comes out, the second keeps the
  // contact lines clearly under it.
  auto draw = [&](TCard& card, int contactCap) {
    startCard(card, kind, paperBack(look.p));
    Design d(card, kind);
    d.setFonts(QLatin1String(fonts.heading), QLatin1String(fonts.text));
    d.setNarrowHeadings(narrowFacesFor(QLatin1String(fonts.heading)),
                        int(std::ceil(kSmallestText * kHeadingOverContacts)));
    d.capContactLines(contactCap);
    d.fitLongTexts();
    if (kind == CardKind::ckBadge)
      kBadgeFamilies[size_t(c.badgeFamily + i) % std::size(kBadgeFamilies)](d, look);
    else
      c.families[size_t(i)](d, look);
    return d.headingSize();
  };
  TCard trial{CurrentDataRoots()}, card{CurrentDataRoots()};
  draw(card, int(draw(trial, 0) / kHeadingOverContacts));
  BackgroundSettings& back = card.settings.back;
  if (back.kind == BackKind::Texture || back.kind == BackKind::Picture)
    back.file = QFileInfo(back.file).fileName();
  const Status s = saveCardFiles(card, stem, false, false, false);
  if (!s) problem(s.message() + u' ' + s.details());
  return bool(s);
}

/// Every thumbnail on one sheet: a heading per kind, then the categories, each a caption
/// over its thumbnails, flowing in rows. False (reported) when it cannot be written.
bool writeContactSheet(const QString& root, const QString& target) {
  constexpr int kThumbW = 150, kThumbH = 83, kGap = 6, kCaption = 20,
                kWidth = 10 * (kThumbW + kGap);
  QImage sheet(kWidth + 3 * kGap, 12000, QImage::Format_RGB32);
  sheet.fill(qRgb(0x80, 0x80, 0x80));
  QPainter p(&sheet);
  QFont font(QStringLiteral("PT Sans"));
  font.setPixelSize(15);
  p.setFont(font);
  int y = kGap;
  for (const KindFolder& k : kKinds) {
    p.setPen(Qt::yellow);
    p.drawText(QRect(kGap, y, kWidth, kCaption), Qt::AlignLeft | Qt::AlignVCenter,
               QLatin1String(k.folder));
    y += kCaption + kGap;
    int x = kGap;
    const QString kindDir = root + QLatin1String(k.folder) + u'/';
    for (const QString& category : QDir(kindDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QStringList thumbs =
          QDir(kindDir + category).entryList({QStringLiteral("*.jpg")}, QDir::Files);
      std::sort(thumbs.begin(), thumbs.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).baseName().toInt() < QFileInfo(b).baseName().toInt();
      });
      const int blockW = int(thumbs.size()) * (kThumbW + kGap);
      if (x > kGap && x + blockW > kWidth + 3 * kGap) x = kGap, y += kCaption + kThumbH + 2 * kGap;
      p.setPen(Qt::white);
      p.drawText(QRect(x, y, blockW, kCaption), Qt::AlignLeft | Qt::AlignVCenter, category);
      for (const QString& thumb : thumbs) {
        p.drawImage(QPoint(x, y + kCaption), QImage(kindDir + category + u'/' + thumb));
        x += kThumbW + kGap;
      }
      x += kGap;
    }
    y += kCaption + kThumbH + 3 * kGap;
  }
  p.end();
  if (sheet.copy(0, 0, sheet.width(), y).save(target)) return true;
  problem(target + QStringLiteral(": cannot write the contact sheet"));
  return false;
}

}  // namespace

bool writeTemplates(const QString& root, const QString& contactSheet) {
  std::map<CardKind, int> made;
  for (const KindFolder& k : kKinds) {
    // The catalogue is rebuilt whole; only the user's own category is not ours to touch.
    const QString kindDir = root + QLatin1String(k.folder) + u'/';
    for (const QString& old : QDir(kindDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (old != u"Z-Custom" && !QDir(kindDir + old).removeRecursively()) {
        problem(kindDir + old + QStringLiteral(": cannot remove the old catalogue"));
        return false;
      }
    for (const CategoryStyle& c : categoryStyles()) {
      const std::vector<int> picks = familyPicks(k.kind, c);
      if (picks.empty()) continue;
      QStringList logos = logosOf(QLatin1String(c.logoGroup));
      if (logos.isEmpty()) {
        problem(QStringLiteral("no logos of the group %1: build the shipped_logos target first")
                    .arg(QLatin1String(c.logoGroup)));
        return false;
      }
      if (!c.logos.empty()) {
        QStringList chosen;
        for (const char* logo : c.logos) {
          if (!logos.contains(QLatin1String(logo))) {
            problem(QStringLiteral("no logo %1 in the group %2")
                        .arg(QLatin1String(logo), QLatin1String(c.logoGroup)));
            return false;
          }
          chosen << QLatin1String(logo);
        }
        logos = chosen;
      }
      const QString dir = kindDir + QLatin1String(c.folder) + u'/';
      if (!QDir().mkpath(dir)) {
        problem(dir + QStringLiteral(": cannot make the folder"));
        return false;
      }
      for (size_t i = 0; i < picks.size(); ++i) {
        currentFile() = dir + QString::number(i + 1);
        if (!writeTemplate(k.kind, c, picks[i], dir + QString::number(i + 1), logos)) return false;
        currentFile().clear();
        ++made[k.kind];
      }
    }
  }
  // Every kind keeps a catalogue worth browsing.
  const std::pair<CardKind, int> least[] = {{CardKind::ckBusinessCard, 100},
                                            {CardKind::ckContactCard, 20},
                                            {CardKind::ckCompanyCard, 15},
                                            {CardKind::ckBadge, 15}};
  for (const auto& [kind, count] : least)
    if (made[kind] < count)
      problem(QStringLiteral("only %1 templates of kind %2").arg(made[kind]).arg(int(kind)));
  return writeContactSheet(root, contactSheet);
}

}  // namespace tisnar::generate
