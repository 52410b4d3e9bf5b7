// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/template_previews.h"

#include "documents/canvas_preparation.h"
#include "documents/card_loading.h"
#include "documents/card_saving.h"
#include "card/flatten.h"
#include "platform/jpeg_writer.h"

#include <QDir>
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

namespace {

bool liesInside(const QString& canonical, const QString& root) {
  return canonical == root || canonical.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// The card files under `folder` (canonical, inside `root`), its subfolders and the folders
// linked from it that lie inside `root` too, each folder entered once.
void collectCards(const QString& folder, const QString& root, QSet<QString>* enteredFolders,
                  QStringList* found) {
  const QFileInfoList entries = QDir(folder).entryInfoList(
      QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const QString real = entry.canonicalFilePath();
    if (real.isEmpty() || !liesInside(real, root)) continue;  // dangling, or a way out
    if (entry.isDir()) {
      if (enteredFolders->contains(real)) continue;
      enteredFolders->insert(real);
      collectCards(entry.filePath(), root, enteredFolders, found);
    } else if (entry.isFile() && entry.fileName().endsWith(kCardSuffix, Qt::CaseSensitive)) {
      *found << entry.filePath();
    }
  }
}

}  // namespace

PreviewRegeneration regenerateTemplatePreviews(TCard& card, const QString& folder) {
  PreviewRegeneration run;
  QStringList cards;
  // Linked folders are followed (a data tree is often assembled from links), but only as
  // far as they stay inside `folder`: a link out of it (to the home folder, to "/") is not
  // a way to write thumbnails elsewhere. Every folder is entered once, and a card reached
  // twice through links is made once. The suffix is matched exactly: a thumbnail path made
  // from any other spelling would not differ from the card's own.
  const QString root = QFileInfo(folder).canonicalFilePath();
  QStringList found;
  if (!root.isEmpty()) {
    QSet<QString> entered{root};
    collectCards(folder, root, &entered, &found);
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
    // A thumbnail that is a link out of the folder is not written through.
    const QFileInfo existing(thumbnail);
    if (existing.isSymLink() && !liesInside(existing.canonicalFilePath(), root)) {
      run.skipped << path;
      continue;
    }
    sizeCanvas(card);
    card.canvas.clearToWhite();
    if (const std::optional<CardKind> kind = cardKindFromFolder(QFileInfo(path).path()))
      card.settings.kind = *kind;
    if (!CreateCardFromXML(card, 0, 0, path, &card.canvas)) {
      run.skipped << path;
      continue;
    }
    const QImage flat = flattenCanvas(card.canvas);
    if (thumbnail.isEmpty() || !writeJpeg(previewPicture(flat), thumbnail, 0, 100)) {
      run.skipped << path;
      continue;
    }
    run.written << thumbnail;
  }
  return run;
}

}  // namespace tisnar
