// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QListWidget>

#include "catalogues/image_catalogue.h"

namespace tisnar {

/// A white grid of picture thumbnails, the chosen one framed in red. It lists a folder's
/// files at once and fills in each thumbnail as the loader delivers it; files that cannot
/// be read leave the view.
class PictureThumbnailView : public QListWidget {
  Q_OBJECT
 public:
  explicit PictureThumbnailView(QSize thumbnailSize, QWidget* parent = nullptr);

  void showFiles(const QStringList& paths);
  /// The full path of the chosen thumbnail, or empty.
  QString currentPath() const;
  /// Chooses the thumbnail of `path` if shown.
  void setCurrentPath(const QString& path);
  /// Removes the thumbnail of `path`.
  void removePath(const QString& path);
  /// Whether every thumbnail of the last folder has arrived.
  bool isComplete() const { return loader_.isIdle(); }
  int shownThumbnails() const { return shown_; }
  ThumbnailLoader& loader() { return loader_; }

 Q_SIGNALS:
  /// A thumbnail was chosen by the user (a click or the keyboard).
  void pathChosen(const QString& path);
  /// A thumbnail was double-clicked.
  void pathActivated(const QString& path);

 private:
  void deliver(const QList<ThumbnailLoader::Item>& items);

  ThumbnailLoader loader_;
  QHash<QString, QListWidgetItem*> items_;
  int shown_ = 0;
};

}  // namespace tisnar
