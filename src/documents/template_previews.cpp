#include "documents/template_previews.h"

#include "documents/card_io.h"
#include "editor/flatten.h"
#include "platform/jpeg_writer.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace tisnar {

namespace {

constexpr QStringView kCardSuffix = u".prgi";

}  // namespace

std::optional<CardKind> cardKindFromFolder(const QString& folderPath) {
  static const struct {
    QStringView word;
    CardKind kind;
  } tests[] = {
      {u"Templates", CardKind::ckBusinessCard}, {u"Temp_pers", CardKind::ckContactCard},
      {u"Temp_comp", CardKind::ckCompanyCard},  {u"Temp_badge", CardKind::ckBadge},
      {u"Blank", CardKind::ckBusinessCard},     {u"BlankPriv", CardKind::ckContactCard},
      {u"BlankComp", CardKind::ckCompanyCard},  {u"BlankBedg", CardKind::ckBadge},
  };
  std::optional<CardKind> kind;
  for (const auto& t : tests)
    if (folderPath.contains(t.word)) kind = t.kind;
  return kind;
}

QString thumbnailPathOf(const QString& cardPath) {
  const QFileInfo info(cardPath);
  QString name = info.fileName();
  const qsizetype at = name.indexOf(kCardSuffix);
  if (at < 0) return {};
  name.replace(at, kCardSuffix.size(), QStringLiteral(".jpg"));
  return info.dir().filePath(name);
}

PreviewRegeneration regenerateTemplatePreviews(TCard& card, const QString& folder) {
  PreviewRegeneration run;
  QStringList cards;
  // Linked folders are followed (a data tree is often assembled from links); the iterator
  // enters every folder once, and a card reached twice through links is made once. The
  // suffix is matched exactly: a thumbnail path made from any other spelling would not
  // differ from the card's own.
  QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
  QStringList found;
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(kCardSuffix, Qt::CaseSensitive)) found << path;
  }
  std::sort(found.begin(), found.end());
  QSet<QString> seen;
  for (const QString& path : found) {
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() || seen.contains(real)) continue;
    seen.insert(real);
    cards << path;
  }

  for (const QString& path : cards) {
    const QString thumbnail = thumbnailPathOf(path);
    CreateNewProject(card);
    card.imaga.BlankMyCanvas();
    if (const std::optional<CardKind> kind = cardKindFromFolder(QFileInfo(path).path()))
      card.settings.kind = *kind;
    if (!CreateCardFromXML(card, 0, 0, path, &card.imaga)) {
      run.skipped << path;
      continue;
    }
    const QImage flat = FlattenSave(card.imaga);
    if (thumbnail.isEmpty() || !writeJpeg(previewPicture(flat), thumbnail, 0, 100)) {
      run.skipped << path;
      continue;
    }
    run.written << thumbnail;
  }
  return run;
}

}  // namespace tisnar
