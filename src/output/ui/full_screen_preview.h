// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The full-screen preview: the finished card alone on black, without selection frames, grid
// or window decoration, so that the user can judge it as printed. A click or Esc closes it.

#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;

namespace tisnar {

/// The card picture, centred and fitted to the window with linear resampling.
class FittedPicture : public QWidget {
  Q_OBJECT
 public:
  explicit FittedPicture(QWidget* parent = nullptr);
  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }
  /// Where the picture is drawn in the widget.
  QRect pictureRect() const;

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  QImage scaled_;
};

class FullScreenPreview : public QDialog {
  Q_OBJECT
 public:
  explicit FullScreenPreview(QWidget* parent = nullptr);

  /// Shows the window with "Идёт построение визитки..." while `flatten` builds the card's
  /// picture, then the picture; does not wait for the window to close.
  void present(const std::function<QImage()>& flatten);
  /// present() and then waits, modal, until a click or Esc closes the window.
  void run(const std::function<QImage()>& flatten);

  const QImage& picture() const { return view_->picture(); }
  /// The panel shown while the picture is built.
  QLabel* buildingPanel() const { return panel_; }
  /// Closing clears the picture to black, so the next opening never shows the previous card.
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  FittedPicture* view_;
  QLabel* panel_;
};

}  // namespace tisnar
