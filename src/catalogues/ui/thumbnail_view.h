// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one thumbnail view of every catalogue window: a grid of pictures without captions, the
// chosen one framed in red. Cards (the template catalogue, saved projects, the wizard's
// blanks) show 150 pixels wide at their own height, read as they are shown; pictures (logos,
// textures, the picture catalogue) show in cells of one size on white, read by a thread pool
// and filled in as they arrive.

#include <QHash>
#include <QListWidget>
#include <QStringList>
#include <memory>

#include "catalogues/image_catalogue.h"

namespace tisnar {

class ThumbnailView : public QListWidget {
  Q_OBJECT
 public:
  static constexpr int kThumbnailWidth = 150;
  static constexpr int kFrameWidth = 3;

  /// Card thumbnails on `background`, each with a thin grey edge; a file that cannot be read
  /// shows as an empty grey tile so that it can still be chosen and refused.
  explicit ThumbnailView(const QColor& background, QWidget* parent = nullptr);
  /// Picture thumbnails in cells of `thumbnailSize` on white; a file that cannot be read
  /// leaves the view.
  explicit ThumbnailView(QSize thumbnailSize, QWidget* parent = nullptr);
  ~ThumbnailView() override;

  /// Shows the pictures of `files` (paths), in that order.
  void showFiles(const QStringList& files);
  /// The paths shown, in order.
  QStringList files() const;
  /// The path of the chosen thumbnail; empty when none is chosen.
  QString chosenFile() const;
  /// Chooses the thumbnail of `file` as a click would (the view's signals go out); false
  /// when it is not shown.
  bool choose(const QString& file);
  /// Chooses the thumbnail of `file`, if shown, without a signal.
  void chooseQuietly(const QString& file);
  /// Removes the thumbnail of `file` from the view.
  void removeFile(const QString& file);
  /// The folder the first shown file lies in; empty when the view is empty.
  QString firstFolder() const;
  /// Whether every thumbnail of the files shown has arrived.
  bool isComplete() const;
  /// How many thumbnails show a picture.
  int shownThumbnails() const { return shown_; }
  /// The loader of a picture view; null for cards.
  ThumbnailLoader* loader() { return loader_.get(); }

 Q_SIGNALS:
  /// A thumbnail was chosen (a click or the keyboard).
  void pathChosen(const QString& path);
  /// A thumbnail was double-clicked.
  void pathActivated(const QString& path);

 private:
  ThumbnailView(const QColor& background, QSize thumbnailSize, QWidget* parent);
  void deliver(const QList<ThumbnailLoader::Item>& items);

  /// Pictures only: the thread pool's loader and the cell size.
  std::unique_ptr<ThumbnailLoader> loader_;
  QHash<QString, QListWidgetItem*> items_;
  int shown_ = 0;
};

}  // namespace tisnar
