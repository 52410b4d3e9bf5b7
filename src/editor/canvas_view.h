// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

#include "card/view_transform.h"

namespace tisnar {

class TCanvas;

/// The canvas control: shows a TCanvas centred on a grey surround at the view scale, and
/// reports mouse work in bitmap coordinates. Editing aids (selection frame, handles) are
/// drawn by an overlay in control coordinates and never touch the card.
class CanvasView : public QWidget {
  Q_OBJECT
 public:
  explicit CanvasView(const TCanvas* canvas, QWidget* parent = nullptr);

  const TCanvas* canvas() const { return canvas_; }
  /// Shows another canvas (the editor swaps nothing today, but tests use it).
  void setCanvas(const TCanvas* canvas);
  /// Drawn after the card, in control coordinates.
  void setOverlay(std::function<void(QPainter&)> overlay);
  /// Repaints the control area of a bitmap rectangle (plus a margin for handles).
  void updateBitmapArea(const QRectF& bitmapArea);

  QSize minimumSizeHint() const override { return {300, 200}; }

  // ---- the view: scale and the control-to-bitmap mapping
  double scale() const { return transform_.scale; }
  void setScale(double scale);
  void zoomIn() { setScale(scale() * 1.2); }
  void zoomOut() { setScale(scale() / 1.2); }
  /// Fits the view to the canvas ("Уместить в окне"; also after a card is loaded).
  void fitToWindow();
  /// The mapping as it stands, the canvas's current bitmap size included.
  ViewTransform transform() const;
  QPointF controlToBitmap(QPointF control) const { return transform().controlToBitmap(control); }
  QPointF bitmapToControl(QPointF bitmap) const { return transform().bitmapToControl(bitmap); }
  /// The centre of the control in bitmap coordinates: where new objects are placed.
  QPointF viewCentre() const { return transform().viewCentre(); }

 Q_SIGNALS:
  void mousePressed(QPointF bitmapPos, Qt::MouseButton button, Qt::KeyboardModifiers mods);
  void mouseMoved(QPointF bitmapPos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
  void mouseReleased(QPointF bitmapPos, Qt::MouseButton button, Qt::KeyboardModifiers mods);
  void contextMenuRequested(QPoint globalPos, QPointF bitmapPos);
  void scaleChanged(double scale);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  const TCanvas* canvas_ = nullptr;
  std::function<void(QPainter&)> overlay_;
  ViewTransform transform_;
  QMetaObject::Connection changedConnection_;
};

}  // namespace tisnar
