// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped tree as the build folder's programs see it: every blank, template and sample
// project opens through the loader and renders, everything a card names (font, logo,
// picture, texture) is there, every preview is 150 px wide (a template's also matches the
// card), every template holds the sample and the long texts readably inside its margin, every
// card passes the print check with either (a sample project with its own data), every heading
// leads its contact lines, and the catalogues, blanks and sample database are
// stocked.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QRawFont>
#include <QSettings>
#include <algorithm>
#include <cmath>

#include "database/record_store.h"
#include "documents/card_fonts.h"
#include "documents/card_io.h"
#include "generate/template_design.h"
#include "card/data_fields.h"
#include "card/flatten.h"
#include "card/picture_layer.h"
#include "card/renderer.h"
#include "card/text_layers.h"
#include "output/preflight.h"
#include "platform/paths.h"

namespace tisnar {
namespace {

const QString kProgram = QStringLiteral(TISNAR_BINARY_DIR "/");
const QString kData = kProgram + QStringLiteral("Data/");

struct Folder {
  CardKind kind;
  const char* blanks;
  const char* templates;
  const char* projects;
};
constexpr Folder kFolders[] = {
    {CardKind::ckBusinessCard, "Blank", "Templates", "Standart"},
    {CardKind::ckContactCard, "BlankPriv", "Temp_pers", "Person"},
    {CardKind::ckCompanyCard, "BlankComp", "Temp_comp", "Company"},
    {CardKind::ckBadge, "BlankBedg", "Temp_badge", "Badge"},
};

QStringList filesIn(const QString& folder, const QString& pattern, bool recursive = false) {
  QStringList files;
  QDirIterator it(folder, {pattern}, QDir::Files,
                  recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

bool fontAvailable(const QString& family) {
  if (QFontDatabase::hasFamily(family)) return true;
  // Arial is served by its metric twin on Linux.
  return family == u"Arial" && QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"));
}

/// Russian text keeps the face a card names: the face in the weight and slant the text takes
/// has Cyrillic letters of its own (some families carry them in the regular face only).
bool writesRussian(const TextStyle& style) {
  const QRawFont raw = QRawFont::fromFont(
      makeTextFont(style.fontName, style.size, style.bold, style.italic, false),
      QFontDatabase::Cyrillic);
  return raw.supportsCharacter(QChar(0x0416)) && raw.supportsCharacter(QChar(0x044F));
}

/// The box of a text layer's drawn pixels, in card pixels.
QRectF inkBox(const TTextLayer& text) {
  const QImage& bitmap = text.bitmap();
  int left = bitmap.width(), top = bitmap.height(), right = -1, bottom = -1;
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x)
      if (qAlpha(bitmap.pixel(x, y)) > 32) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  const QRectF where = text.location().toQRectF();
  const double sx = where.width() / bitmap.width(), sy = where.height() / bitmap.height();
  return QRectF(where.left() + left * sx, where.top() + top * sy, (right - left + 1) * sx,
                (bottom - top + 1) * sy);
}

double luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// A template's data texts lie inside the safe margin, apart from each other and from its
/// pictures, and read against what is drawn under them with a contrast of at least 4.5:1
/// (the tenth-worst percent of the pixels under the letters).
void checkLayout(TCard& card, const std::array<QString, kDataFieldCount>& fields) {
  takeContactFields(card, fields);
  const QSize size = card.canvas.bitmap().size();
  const int m = card.settings.MarginPx();
  const QRectF safe(m - 1, m - 1, size.width() - 2 * m + 2, size.height() - 2 * m + 2);
  std::vector<std::pair<TTextLayer*, QRectF>> texts;
  std::vector<QRectF> pictures;
  for (int i = 0; i < card.canvas.layers().count(); ++i) {
    TPositionedLayer* layer = card.canvas.layers().item(i);
    if (!layer->visible()) continue;
    if (auto* t = dynamic_cast<TTextLayer*>(layer)) {
      const QRectF box = inkBox(*t);
      if (!box.isEmpty()) texts.emplace_back(t, box);
    } else if (dynamic_cast<TPicturesLayer*>(layer)) {
      pictures.push_back(layer->location().toQRectF());
    }
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    const auto& [layer, box] = texts[i];
    SCOPED_TRACE(layer->tag());
    EXPECT_TRUE(safe.contains(box)) << "outside the safe margin: " << box.left() << "," << box.top()
                                    << "," << box.right() << "," << box.bottom();
    for (size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(box.adjusted(1, 1, -1, -1).intersects(texts[j].second))
          << "overlaps text " << texts[j].first->tag();
    for (const QRectF& p : pictures) EXPECT_FALSE(box.intersects(p)) << "overlaps a picture";
  }
  // What lies under the texts: the card drawn without them.
  for (auto& [layer, box] : texts) layer->setVisible(false);
  const QImage under = flattenCanvas(card.canvas).convertToFormat(QImage::Format_RGB32);
  for (auto& [layer, box] : texts) layer->setVisible(true);
  for (const auto& [layer, box] : texts) {
    SCOPED_TRACE(layer->tag());
    const TextStyle& style = card.styles[layer->tag()];
    const QRgb ink = argbFromSystemColor(style.color);
    const QImage& glyphs = layer->bitmap();
    const QRectF where = layer->location().toQRectF();
    std::vector<double> ratios;
    for (int y = 0; y < glyphs.height(); y += 2)
      for (int x = 0; x < glyphs.width(); x += 2) {
        if (qAlpha(glyphs.pixel(x, y)) < 200) continue;
        const QPoint at(int(where.left() + x * where.width() / glyphs.width()),
                        int(where.top() + y * where.height() / glyphs.height()));
        if (!under.rect().contains(at)) continue;
        ratios.push_back(contrast(ink, under.pixel(at)));
      }
    ASSERT_FALSE(ratios.empty());
    std::sort(ratios.begin(), ratios.end());
    const double worst = ratios[ratios.size() / 10];
    // An outlined text reads by its outline where the ground is close to its colour.
    const bool outlined =
        style.contourWidth > 0 && contrast(ink, argbFromSystemColor(style.contourColor)) >= 4.5;
    EXPECT_TRUE(worst >= 4.5 || outlined) << "contrast " << worst;
  }
}

/// The card's heading (the company on business and company cards, the person on contact cards
/// and badges) is set at least 1.25 times as large as any contact line, so that it leads the
/// eye whatever the customer fills in; with `largest`, larger than every other text too.
void checkHeading(const TCard& card, CardKind kind, bool largest) {
  const int heading = design::Design::headingTag(kind);
  ASSERT_NE(card.canvas.layers().findByTag(heading), nullptr) << "no heading";
  const int headingSize = card.styles[heading].size;
  for (int tag = kFirstDataTextTag; tag <= kLastDataTextTag; ++tag) {
    if (tag == heading || !card.canvas.layers().findByTag(tag)) continue;
    const int size = card.styles[tag].size;
    if (design::Design::isContactLine(tag))
      EXPECT_GE(headingSize, 1.25 * size) << "heading " << heading << " against text " << tag;
    else if (largest)
      EXPECT_GT(headingSize, size) << "heading " << heading << " against text " << tag;
  }
}

/// Two thumbnails show the same card: JPEG noise aside, no pixel differs much.
void expectSamePicture(const QImage& stored, const QImage& fresh) {
  ASSERT_EQ(stored.size(), fresh.size());
  const QImage a = stored.convertToFormat(QImage::Format_RGB32);
  const QImage b = fresh.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  int far = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
      sum += d;
      far += d > 48;
    }
  const double pixels = double(a.width()) * a.height();
  EXPECT_LT(sum / pixels, 3.0) << "the thumbnail is stale";
  EXPECT_LT(far / pixels, 0.005) << "the thumbnail is stale";
}

/// Opens a card as the program does, renders it and checks what it refers to.
void checkCard(CardKind kind, const QString& path, bool project, bool withPreview,
               bool layout = false) {
  SCOPED_TRACE(path.toStdString());
  TCard card{DataRoots{kProgram, UserDataFolder()}};
  LoadOrigin origin;
  const Status s =
      project ? openProject(card, kind, path, &origin) : openCard(card, kind, 0, path, &origin);
  ASSERT_TRUE(s) << s.details().toStdString();
  const QImage flat = flattenCanvas(card.canvas);
  ASSERT_FALSE(flat.isNull());
  EXPECT_EQ(flat.size(), card.canvas.bitmap().size());

  int texts = 0;
  for (int i = 0; i < card.canvas.layers().count(); ++i) {
    TPositionedLayer* layer = card.canvas.layers().item(i);
    if (dynamic_cast<TTextLayer*>(layer)) {
      ++texts;
      const TextStyle& style = card.styles[layer->tag()];
      EXPECT_TRUE(fontAvailable(style.fontName)) << style.fontName.toStdString();
      EXPECT_TRUE(writesRussian(style)) << style.fontName.toStdString() << " bold "
                                        << style.bold << " italic " << style.italic;
    } else if (auto* picture = dynamic_cast<TPicturesLayer*>(layer)) {
      // A shipped card travels: it may name catalogue logos only, never a file path.
      EXPECT_TRUE(picture->FromCatalogue) << picture->Image.toStdString();
      const QString logo =
          kData + QStringLiteral("Logo/") + picture->CatalogueGroup + u'/' + picture->Image;
      EXPECT_TRUE(QFileInfo::exists(logo)) << logo.toStdString();
    }
  }
  EXPECT_GT(texts, 0);
  const BackgroundSettings& back = card.settings.back;
  if (back.kind == BackKind::Texture || back.kind == BackKind::Picture ||
      back.kind == BackKind::File) {
    EXPECT_TRUE(QFileInfo::exists(back.file)) << back.file.toStdString();
  }

  if (withPreview) {
    const QString preview = path.chopped(5) + QStringLiteral(".jpg");
    QImageReader reader(preview);
    EXPECT_EQ(reader.size().width(), 150) << preview.toStdString();
    // A thumbnail left from an older design would show the user a card they do not get.
    if (layout) {
      // Drawn with the sample texts in the 90 × 50 mm format of the generator, whatever the
      // wizard's format is.
      TCard same{DataRoots{kProgram, UserDataFolder()}};
      same.settings.sizeChoice = SizeChoice::vsRus;
      same.settings.widthMm = 90;
      same.settings.heightMm = 50;
      ASSERT_TRUE(openCard(same, kind, 0, path, &origin));
      takeContactFields(same, design::sampleTexts());
      expectSamePicture(QImage(preview), previewPicture(flattenCanvas(same.canvas)));
    }
  }
  if (project)
    checkHeading(card, kind, kind == CardKind::ckBusinessCard || kind == CardKind::ckCompanyCard);
  if (layout) {
    // Sizes are kept relative to the card's height and come back rounded in another format:
    // measured in the 90 × 50 mm format the template was drawn in.
    TCard drawn{DataRoots{kProgram, UserDataFolder()}};
    drawn.settings.sizeChoice = SizeChoice::vsRus;
    drawn.settings.widthMm = 90;
    drawn.settings.heightMm = 50;
    ASSERT_TRUE(openCard(drawn, kind, 0, path, &origin));
    checkHeading(drawn, kind, false);
  }
  if (layout) {
    // A template carries no data: filled as the wizard fills it (the sample texts), and as a
    // customer with a long company name and a name in three parts fills it.
    checkLayout(card, design::sampleTexts());
    SCOPED_TRACE("long Russian texts");
    checkLayout(card, design::longTexts());
  }
}

TEST(ShippedData, EveryBlankTemplateAndProjectOpensRendersAndFindsWhatItNames) {
  int templates = 0;
  for (const Folder& f : kFolders) {
    const QStringList blanks = filesIn(kData + QLatin1String(f.blanks), QStringLiteral("*.prgi"));
    int numbered = 0;
    for (const QString& path : blanks) {
      const bool seed = QFileInfo(path).baseName() == u"MyTemp";
      numbered += !seed;
      checkCard(f.kind, path, false, !seed);
    }
    EXPECT_GE(numbered, 8) << f.blanks;
    const QStringList own =
        filesIn(kData + QLatin1String(f.templates), QStringLiteral("*.prgi"), true);
    for (const QString& path : own) checkCard(f.kind, path, false, true, true);
    templates += int(own.size());
    constexpr int kLeast[] = {100, 20, 15, 15};
    EXPECT_GE(own.size(), kLeast[int(f.kind) - 1]) << f.templates;
    const QStringList projects = filesIn(
        kData + QStringLiteral("Projects/") + QLatin1String(f.projects), QStringLiteral("*.prgi"));
    EXPECT_GE(projects.size(), 1) << f.projects;
    for (const QString& path : projects) checkCard(f.kind, path, true, true);
  }
  EXPECT_TRUE(QFileInfo::exists(kData + QStringLiteral("Blank/5.prgi")));
  EXPECT_GE(templates, 150);
  // Business cards fill every category the catalogue names, but the universal one and the
  // user's own.
  for (const char* category :
       {"A-Simple",  "Auto",    "Beauty",       "Computers",  "Construction", "Doctor",
        "Education", "Flowers", "Foods",        "Gover",      "Lawyer",       "Medical",
        "Misc",      "Photo",   "Psychologist", "Realty",     "Simple",       "Sport",
        "Technic",   "Themed",  "Tourism",      "VideoPhoto", "Y-Misc"})
    EXPECT_GE(filesIn(kData + QStringLiteral("Templates/") + QLatin1String(category),
                      QStringLiteral("*.prgi"))
                  .size(),
              3)
        << category;
  checkCard(CardKind::ckBusinessCard, kData + QStringLiteral("Temp/MyTemp.prgi"), false, false);
}

/// The print check's findings on a card opened as `tisnar-batch check` opens it, filled with
/// `fields` (none: the data the card itself carries).
QStringList printFindings(CardKind kind, const QString& path, bool project,
                          const std::array<QString, kDataFieldCount>* fields) {
  TCard card{DataRoots{kProgram, UserDataFolder()}};
  LoadOrigin origin;
  const Status s =
      project ? openProject(card, kind, path, &origin) : openCard(card, kind, 0, path, &origin);
  if (!s) return {QStringLiteral("does not open: ") + s.details()};
  if (fields) takeContactFields(card, *fields);
  QStringList lines;
  for (const PreflightProblem& p : preflightCard(card, PreflightOptions{}))
    lines << preflightLine(p);
  return lines;
}

// A print shop meets no finding of our own check on anything we ship: not with the samples the
// wizard fills in, not with a long company name and a name in three parts.
TEST(ShippedData, EveryBlankTemplateAndProjectPassesThePrintCheck) {
  const auto samples = design::sampleTexts();
  const auto& long_ = design::longTexts();
  int checked = 0;
  for (const Folder& f : kFolders) {
    QStringList cards = filesIn(kData + QLatin1String(f.blanks), QStringLiteral("*.prgi"));
    cards += filesIn(kData + QLatin1String(f.templates), QStringLiteral("*.prgi"), true);
    for (const QString& path : cards) {
      for (const auto* fields : {&samples, &long_}) {
        const QStringList findings = printFindings(f.kind, path, false, fields);
        EXPECT_TRUE(findings.isEmpty())
            << path.toStdString() << (fields == &long_ ? " (long texts)" : "") << ":\n  "
            << findings.join(QStringLiteral("\n  ")).toStdString();
      }
      ++checked;
    }
    for (const QString& path :
         filesIn(kData + QStringLiteral("Projects/") + QLatin1String(f.projects),
                 QStringLiteral("*.prgi"))) {
      // A project is the user's finished card: it is checked with its own data only.
      const QStringList findings = printFindings(f.kind, path, true, nullptr);
      EXPECT_TRUE(findings.isEmpty()) << path.toStdString() << ":\n  "
                                      << findings.join(QStringLiteral("\n  ")).toStdString();
      ++checked;
    }
  }
  EXPECT_GE(checked, 200);
}

TEST(ShippedData, LogoCatalogueHoldsTheManifestAndAnEmptyCustomGroup) {
  QFile manifest(QStringLiteral(TISNAR_SOURCE_DIR "/data/logos.txt"));
  ASSERT_TRUE(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
  QMap<QString, int> perGroup;
  for (const QString& line : QString::fromUtf8(manifest.readAll()).split(u'\n')) {
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList parts = line.split(u'\t');
    ASSERT_EQ(parts.size(), 2) << line.toStdString();
    const QString copied =
        kData + QStringLiteral("Logo/") + parts[0] + u'/' + QFileInfo(parts[1]).fileName();
    EXPECT_TRUE(QFileInfo::exists(copied)) << copied.toStdString();
    ++perGroup[parts[0]];
  }
  const QStringList groups{"0-Computers",  "Animals",   "Auto",    "Beauty",
                           "Construction", "Education", "Flowers", "Foods",
                           "Gover",        "Medical",   "Misc",    "Photo",
                           "Realty",       "Sport",     "Technic", "Tourism"};
  for (const QString& g : groups) EXPECT_GE(perGroup.value(g), 10) << g.toStdString();
  EXPECT_EQ(perGroup.size(), groups.size());
  const QDir custom(kData + QStringLiteral("Logo/Z-Custom"));
  EXPECT_TRUE(custom.exists());
  EXPECT_TRUE(custom.isEmpty());
}

/// Mean difference between two columns of a picture.
double columnDifference(const QImage& image, int a, int b) {
  double sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb p = image.pixel(a, y), q = image.pixel(b, y);
    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
           std::abs(qBlue(p) - qBlue(q));
  }
  return sum / image.height();
}

TEST(ShippedData, TexturesAreSeamlessTilesAndPicturesFillACardAt600Dpi) {
  const QString images = kData + QStringLiteral("Images/");
  const QStringList textures =
      filesIn(images + QStringLiteral("Textures"), QStringLiteral("*.jpg"));
  const QStringList pictures =
      filesIn(images + QStringLiteral("Pictures"), QStringLiteral("*.jpg"));
  EXPECT_GE(textures.size(), 20);
  EXPECT_GE(pictures.size(), 20);
  EXPECT_TRUE(textures.contains(images + QStringLiteral("Textures/sky.jpg")));
  EXPECT_TRUE(pictures.contains(images + QStringLiteral("Pictures/05.jpg")));
  for (const QString& path : textures) {
    SCOPED_TRACE(path.toStdString());
    const QImage tile(path);
    ASSERT_FALSE(tile.isNull());
    // Across the seam the tile changes no more than between any two neighbouring columns.
    const int w = tile.width();
    const double seam = columnDifference(tile, w - 1, 0);
    const double inside = columnDifference(tile, w / 2 - 1, w / 2);
    EXPECT_LT(seam, 3 * inside + 12);
    const QImage turned = tile.transformed(QTransform().rotate(90));
    const int h = turned.width();
    EXPECT_LT(columnDifference(turned, h - 1, 0),
              3 * columnDifference(turned, h / 2 - 1, h / 2) + 12);
    EXPECT_LT(QFileInfo(path).size(), 400 * 1024);
  }
  for (const QString& path : pictures) {
    SCOPED_TRACE(path.toStdString());
    const QSize size = QImageReader(path).size();
    EXPECT_GE(size.width(), 2126);
    EXPECT_GE(size.height(), 1182);
    EXPECT_LT(QFileInfo(path).size(), 1536 * 1024);
  }
}

TEST(ShippedData, SampleDatabaseAndCountersFitTogether) {
  const QString base = kData + QStringLiteral("Base/");
  auto highest = [](const QStringList& files) {
    int n = 0;
    for (const QString& f : files) n = std::max(n, recordNumber(f));
    return n;
  };
  const QStringList companies = filesIn(base + QStringLiteral("Company"), QStringLiteral("*.bcdb"));
  const QStringList people =
      filesIn(base + QStringLiteral("Person"), QStringLiteral("*.bcdb"), true);
  const QStringList privates = filesIn(base + QStringLiteral("Private"), QStringLiteral("*.bcdb"));
  ASSERT_EQ(companies.size(), 1);
  ASSERT_EQ(people.size(), 2);
  ASSERT_EQ(privates.size(), 1);
  for (const QString& path : companies + people + privates) {
    ContactRecord record;
    const Status s = RecordStore::read(path, &record);
    EXPECT_TRUE(s) << path.toStdString();
  }
  // The employees belong to the company they are filed under.
  for (const QString& path : people)
    EXPECT_EQ(QFileInfo(path).dir().dirName(), QString::number(recordNumber(companies[0])));
  QSettings confyg(base + QStringLiteral("Confyg.ini"), QSettings::IniFormat);
  EXPECT_EQ(confyg.value(QStringLiteral("Main/Comp")).toInt(), highest(companies));
  EXPECT_EQ(confyg.value(QStringLiteral("Main/Defa")).toInt(), highest(people));
  EXPECT_EQ(confyg.value(QStringLiteral("Main/Priva")).toInt(), highest(privates));
  EXPECT_EQ(confyg.value(QStringLiteral("Main/DefComp")).toInt(), 0);
}

}  // namespace
}  // namespace tisnar
