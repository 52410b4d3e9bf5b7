// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The thumbnail view every catalogue window shows: pictures 150 pixels wide without
// captions, on a background of the window's choosing, the chosen one framed in red.

#include <QListWidget>
#include <QStringList>

namespace tisnar {

class ThumbnailView : public QListWidget {
  Q_OBJECT
 public:
  static constexpr int kThumbnailWidth = 150;
  static constexpr int kFrameWidth = 3;

  explicit ThumbnailView(const QColor& background, QWidget* parent = nullptr);

  /// Shows the pictures of `files` (paths), in that order; a file that cannot be read shows
  /// as an empty grey tile so that it can still be chosen and refused.
  void showFiles(const QStringList& files);
  /// The paths shown, in order.
  QStringList files() const;
  /// The path of the chosen thumbnail; empty when none is chosen.
  QString chosenFile() const;
  /// Chooses the thumbnail of `file`; false when it is not shown.
  bool choose(const QString& file);
  /// Removes the thumbnail of `file` from the view.
  void removeFile(const QString& file);
  /// The folder the first shown file lies in; empty when the view is empty.
  QString firstFolder() const;
};

}  // namespace tisnar
