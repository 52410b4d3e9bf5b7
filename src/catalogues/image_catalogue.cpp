// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/image_catalogue.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>
#include <algorithm>

#include "card/picture_layer.h"
#include "platform/image_loader.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

struct GroupCaption {
  const char16_t* folder;
  NamedText caption;
};

// Folder names for logos differ from those of the card categories, for example "0-Computers" and
// "Animals". The first match wins.
constexpr GroupCaption kGroupCaptions[] = {
    {u"Animals", NamedText::CAPTION_BOX_ANIMAL},
    {u"Photo", NamedText::CAPTION_BOX_PHOTO},
    {u"Auto", NamedText::CAPTION_BOX_AUTO},
    {u"Beauty", NamedText::CAPTION_BOX_BEAUTY},
    {u"0-Computers", NamedText::CAPTION_BOX_COMPUTER},
    {u"Z-Custom", NamedText::CAPTION_BOX_CUSTOM},
    {u"Flowers", NamedText::CAPTION_BOX_FLOWER},
    {u"Foods", NamedText::CAPTION_BOX_FOOD},
    {u"Gover", NamedText::CAPTION_BOX_GOVERMENT},
    {u"Medical", NamedText::CAPTION_BOX_MEDICAL},
    {u"Tourism", NamedText::CAPTION_BOX_TOURIZM},
    {u"Technic", NamedText::CAPTION_BOX_TECHNIK},
    {u"Education", NamedText::CAPTION_BOX_EDUCATION},
    {u"Sport", NamedText::CAPTION_BOX_SPORT},
    {u"Misc", NamedText::CAPTION_BOX_MISC},
    {u"Construction", NamedText::CAPTION_BOX_CONSTRUCTION},
    {u"Realty", NamedText::CAPTION_BOX_REALTY},
};

QString customFolder(const DataRoots& roots) {
  return logoGroupFolder(roots, QString::fromUtf16(kCustomLogoGroup));
}

}  // namespace

QString logoGroupCaption(const QString& folder) {
  for (const GroupCaption& g : kGroupCaptions)
    if (folder == QStringView(g.folder)) return namedText(g.caption);
  return folder;
}

QList<LogoGroup> logoGroups(const DataRoots& roots) {
  QList<LogoGroup> groups;
  const QString custom = QString::fromUtf16(kCustomLogoGroup);
  const QDir logo(NormalizeFolderPath(roots.programFolder) + QStringLiteral("Data/Logo"));
  // The disk order is kept unsorted because the captions set the order below.
  for (const QString& name : logo.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
    // The custom group is skipped here so that it appears exactly once, appended last.
    if (name.size() <= 2 || name == custom) continue;
    groups.append({name, logoGroupCaption(name)});
  }
  // The user reads the captions, so they are in the alphabet's order of the interface
  // language, whatever order the disk keeps the folders in.
  QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(true);
  // stable_sort keeps groups with equal captions in the order the disk listed them.
  std::stable_sort(groups.begin(), groups.end(), [&collator](const LogoGroup& a, const LogoGroup& b) {
    return collator.compare(a.caption, b.caption) < 0;
  });
  // The custom group is appended even when its folder does not exist yet.
  groups.append({custom, logoGroupCaption(custom)});
  return groups;
}

QStringList catalogueImageFiles(const QString& folder) {
  QStringList filters;
  for (const QString& suffix : readableImageSuffixes()) filters << QStringLiteral("*.") + suffix;
  const QDir dir(folder);
  QStringList files;
  for (const QFileInfo& info :
       dir.entryInfoList(filters, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
    files << info.absoluteFilePath();
  return files;
}

QString pictureCatalogueFolder(const DataRoots& roots) {
  return NormalizeFolderPath(roots.programFolder) + QStringLiteral("Data/Images/Pictures/");
}

QString textureCatalogueFolder(const DataRoots& roots) {
  return NormalizeFolderPath(roots.programFolder) + QStringLiteral("Data/Images/Textures/");
}

Status addCustomLogo(const DataRoots& roots, const QString& file, QString* copiedPath) {
  // Read it first: a file the catalogue cannot show would only be a hidden, undeletable
  // entry in the user's folder.
  QImage probe;
  // The decoded probe is used only to test that the picture loads and is then discarded.
  if (Status st = loadImageFile(file, &probe, 64); !st) return st;
  const QString folder = customFolder(roots);
  // The user's folder is created on demand. Failing to create it refuses the copy.
  if (!ForceFolders(folder))
    return Status::failure(
        namedText(NamedText::MSG_FOLDER_NOT_CREATED).arg(QDir::toNativeSeparators(folder)));
  // The target keeps the source's file name, so a file of the same name is replaced when the copy
  // commits.
  const QString target = folder + QFileInfo(file).fileName();
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly))
    return Status::failure(
        namedText(NamedText::MSG_FILE_NOT_READ).arg(QDir::toNativeSeparators(file)));
  QSaveFile out(target);
  // The picked file may already be the target, for example one chosen from the user's own folder.
  // Copying would then rewrite the file onto itself, so success is reported and the QSaveFile,
  // which was never opened, writes nothing.
  if (QFileInfo(target).canonicalFilePath() == QFileInfo(file).canonicalFilePath()) {
    if (copiedPath) *copiedPath = target;
    return {};
  }
  bool ok = out.open(QIODevice::WriteOnly);
  // The file is copied in 1 MiB chunks. An empty chunk before atEnd is a read error and stops the
  // copy.
  while (ok && !in.atEnd()) {
    const QByteArray chunk = in.read(1 << 20);
    ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
  }
  // Only a full copy is committed over the target. On failure the write is cancelled and any
  // earlier file of that name stays.
  if (!ok || !out.commit()) {
    out.cancelWriting();
    return Status::failure(
        namedText(NamedText::MSG_FILE_NOT_WRITTEN).arg(QDir::toNativeSeparators(target)));
  }
  if (copiedPath) *copiedPath = target;
  return {};
}

bool isCustomLogo(const DataRoots& roots, const QString& path) {
  const QFileInfo info(path);
  // Canonical paths make symbolic links and ".." compare equal. A custom folder that does not
  // exist gives an empty path, and so the result is false.
  const QString folder = QDir(customFolder(roots)).canonicalPath();
  // Only files directly in the folder qualify. Files in its subfolders do not.
  return info.isFile() && !folder.isEmpty() && info.canonicalPath() == folder;
}

Status deleteCustomLogo(const DataRoots& roots, const QString& path) {
  if (!isCustomLogo(roots, path))
    return Status::failure(namedText(NamedText::MSG_PICTURE_NOT_DELETABLE));
  if (!QFile::remove(path))
    return Status::failure(
        namedText(NamedText::MSG_FILE_NOT_DELETED).arg(QDir::toNativeSeparators(path)));
  return {};
}

QImage makeThumbnail(const QString& path, QSize box) {
  QImage picture;
  // Vector pictures are drawn straight at the thumbnail's width.
  if (!loadImageFile(path, &picture, box.width()) || picture.isNull()) return {};
  // Example: a 400×200 picture in a 100×80 box scales to 100×50 and is drawn at (0, 15) on white.
  const QImage scaled = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage thumb(box, QImage::Format_ARGB32_Premultiplied);
  thumb.fill(Qt::white);
  QPainter p(&thumb);
  p.drawImage((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2, scaled);
  return thumb;
}

// ---------------------------------------------------------------- ThumbnailLoader

struct ThumbnailLoader::Shared {
  // Queued tasks hold the Shared object through the shared_ptr, so it outlives the loader. The
  // mutex orders the tasks' owner checks against the destructor.
  QMutex mutex;
  ThumbnailLoader* owner = nullptr;  // cleared under the mutex when the loader goes
  // Workers read this copy of the loader's generation without taking the lock.
  std::atomic<int> generation{0};
};

ThumbnailLoader::ThumbnailLoader(QSize box, QObject* parent)
    : QObject(parent), box_(box), shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
  // Thumbnails that arrive after the first wait up to 40 ms and are then emitted together.
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(40);
  connect(&flushTimer_, &QTimer::timeout, this, &ThumbnailLoader::flush);
}

ThumbnailLoader::~ThumbnailLoader() {
  // A worker holding the mutex finishes posting before owner is cleared. Any later worker sees
  // null, and -1 fails every generation check.
  QMutexLocker lock(&shared_->mutex);
  shared_->owner = nullptr;
  shared_->generation = -1;
}

void ThumbnailLoader::request(const QStringList& paths) {
  // generation_ is read only on the owner's thread. The shared copy tells the worker threads that
  // a newer request exists.
  const int generation = ++generation_;
  shared_->generation = generation;
  // Thumbnails still queued for an earlier request will fail the generation check, and its batched
  // ones are dropped here.
  batch_.clear();
  pending_ = 0;
  deliveredAny_ = false;
  for (const QString& path : paths) {
    // A file replaced under the same name ("Добавить из файла") gets a new thumbnail.
    const QFileInfo info(path);
    // The key holds the modification time and the size, so a changed file misses the cache.
    // Example: a file replaced under the same name gets a new key.
    const QString key = path + u'\n' + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'/' +
                        QString::number(info.size());
    if (const QImage* cached = cache_.object(key)) {
      batch_.append({path, *cached});
      continue;
    }
    ++pending_;
    // The task captures copies of the shared pointer and the values it needs, never `this`, since
    // the loader may be gone by the time it runs.
    QThreadPool::globalInstance()->start([shared = shared_, generation, path, key, box = box_] {
      // This check skips the work for a stale request before decoding anything.
      if (shared->generation != generation) return;  // a newer request took over
      QImage thumb = makeThumbnail(path, box);
      QMutexLocker lock(&shared->mutex);
      if (!shared->owner || shared->generation != generation) return;
      // The call is queued to the owner's thread with the owner as the context object, so Qt drops
      // it if the owner is destroyed before it runs.
      QMetaObject::invokeMethod(
          shared->owner,
          [owner = shared->owner, generation, path, key, thumb] {
            // A newer request may have started after this call was posted, so the generation is
            // checked again on the owner's thread.
            if (owner->generation_ != generation) return;
            // The cost is in kilobytes and is at least 1. A null thumbnail is cached as well, so
            // an unreadable file is not decoded again until it changes.
            owner->cache_.insert(key, new QImage(thumb), std::max<qsizetype>(1, thumb.sizeInBytes() / 1024));
            owner->batch_.append({path, thumb});
            // The last thumbnail flushes at once and then signals finished.
            if (--owner->pending_ == 0) {
              owner->flush();
              Q_EMIT owner->finished();
            } else if (!owner->deliveredAny_) {
              owner->flush();  // the first thumbnail shows at once, the rest in batches
            } else if (!owner->flushTimer_.isActive()) {
              owner->flushTimer_.start();
            }
          },
          Qt::QueuedConnection);
    });
  }
  // With every thumbnail cached, or no paths at all, everything is delivered and finished is
  // emitted before request returns.
  if (pending_ == 0) {
    flush();
    Q_EMIT finished();
  } else if (!batch_.isEmpty()) {
    flush();  // what the cache holds shows at once
  }
}

void ThumbnailLoader::flush() {
  // Stopping the timer keeps a pending timeout from flushing again. std::exchange empties the
  // batch before the signal, so a slot that calls request starts with a clean batch.
  flushTimer_.stop();
  if (!batch_.isEmpty()) {
    const QList<Item> items = std::exchange(batch_, {});
    deliveredAny_ = true;
    Q_EMIT ready(items);
  }
}

}  // namespace tisnar
