// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture catalogues on disk: the logo catalogue's groups (one folder each, the user's
// own group in the user data folder), the background pictures and textures, and the
// thumbnails the catalogue windows show. Nothing here needs a window.

#include <QColor>
#include <QCache>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <memory>

#include "platform/paths.h"
#include "platform/status.h"

namespace tisnar {

struct LogoGroup {
  QString folder;   ///< the folder name, stored in a picture layer's `CatalogueGroup`
  QString caption;  ///< what the category list shows
};

/// The caption of a logo group folder; a folder the program does not know shows its name.
QString logoGroupCaption(const QString& folder);

/// The logo groups: every folder of the program's "Data/Logo/" whose name is longer than 2
/// characters, in the alphabetical order of their captions, then "Мои картинки" from the
/// user data folder (always present, last).
QList<LogoGroup> logoGroups(const DataRoots& roots);

/// The picture files of a folder (full paths) whose extension the program reads, by name.
QStringList catalogueImageFiles(const QString& folder);

/// The background pictures' and the textures' folders, ending with "/".
QString pictureCatalogueFolder(const DataRoots& roots);
QString textureCatalogueFolder(const DataRoots& roots);

/// "Добавить из файла": copies a readable picture into the user's own group under its own
/// name (an existing file of that name is replaced). A file that cannot be read as a
/// picture, or is too large, is refused with a message and nothing is copied.
Status addCustomLogo(const DataRoots& roots, const QString& file, QString* copiedPath = nullptr);

/// Whether `path` is one of the user's own pictures, the only ones that may be deleted.
bool isCustomLogo(const DataRoots& roots, const QString& path);

/// "Удалить": deletes one of the user's own pictures; shipped pictures are never deleted.
Status deleteCustomLogo(const DataRoots& roots, const QString& path);

/// A thumbnail: the picture scaled into `box` keeping its proportions, centred on white.
/// Null when the file cannot be read.
QImage makeThumbnail(const QString& path, QSize box);

/// Makes thumbnails on worker threads and hands them to the thread that owns the loader in
/// batches, so that a window shows a folder of hundreds of pictures at once and fills in as
/// they come. Finished thumbnails are kept for the run, up to a bound.
class ThumbnailLoader : public QObject {
  Q_OBJECT
 public:
  /// Thumbnails kept for the run, in kilobytes (some 1,600 logo thumbnails).
  static constexpr int kThumbnailCacheKb = 64 * 1024;
  struct Item {
    QString path;
    QImage thumbnail;  ///< null: the file cannot be read
  };

  explicit ThumbnailLoader(QSize box, QObject* parent = nullptr);
  ~ThumbnailLoader() override;

  QSize box() const { return box_; }
  /// Starts on `paths`, dropping whatever an earlier request still had to deliver. Cached
  /// thumbnails arrive in the first batch.
  void request(const QStringList& paths);
  /// Whether every thumbnail of the last request has been delivered.
  bool isIdle() const { return pending_ == 0; }

 Q_SIGNALS:
  void ready(const QList<tisnar::ThumbnailLoader::Item>& items);
  void finished();

 private:
  struct Shared;
  void flush();

  QSize box_;
  std::shared_ptr<Shared> shared_;
  QCache<QString, QImage> cache_{kThumbnailCacheKb};
  QList<Item> batch_;
  QTimer flushTimer_;
  int generation_ = 0;
  int pending_ = 0;
  bool deliveredAny_ = false;
};

}  // namespace tisnar
