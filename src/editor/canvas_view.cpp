// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/canvas_view.h"

#include "card/canvas.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tisnar {

namespace {
// Handles and frames drawn by the overlay reach a few pixels outside the layer.
constexpr int kOverlayMargin = 8;
}  // namespace

// Paint events fill every dirty pixel with grey before drawing, so the widget can be marked
// opaque. Mouse tracking makes mouseMoved fire with no button held, which the hover preview of the
// dropper relies on.
CanvasView::CanvasView(const TCanvas* canvas, QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setMinimumSize(300, 200);
  setCanvas(canvas);
}

// Disconnecting first stops the previous canvas from repainting this view. A null canvas leaves no
// connection, and the view paints only the grey surround.
void CanvasView::setCanvas(const TCanvas* canvas) {
  disconnect(changedConnection_);
  canvas_ = canvas;
  if (canvas_) changedConnection_ = connect(canvas_, &TCanvas::changed, this, &CanvasView::updateBitmapArea);
  update();
}

// The viewport and bitmap size are refreshed on every call, so the mapping follows resizes and
// bitmap size changes without storing them.
ViewTransform CanvasView::transform() const {
  ViewTransform t = transform_;
  t.viewport = rect();
  if (canvas_) t.bitmap = canvas_->bitmap().size();
  return t;
}

void CanvasView::setScale(double scale) {
  // The negated test also rejects NaN along with zero and negative values. An unchanged scale
  // returns early, so scaleChanged fires only on a real change.
  if (!(scale > 0) || scale == transform_.scale) return;
  transform_.scale = scale;
  update();
  Q_EMIT scaleChanged(scale);
}

void CanvasView::fitToWindow() {
  if (!canvas_) return;
  // When fittingScale yields nothing, the scale stays as it was.
  if (const auto s = ViewTransform::fittingScale(canvas_->bitmap().size(), size())) setScale(*s);
  update();
}

void CanvasView::setOverlay(std::function<void(QPainter&)> overlay) {
  overlay_ = std::move(overlay);
  update();
}

void CanvasView::updateBitmapArea(const QRectF& bitmapArea) {
  if (!canvas_) return;
  const ViewTransform t = transform();
  const QRectF r(t.bitmapToControl(bitmapArea.topLeft()), t.bitmapToControl(bitmapArea.bottomRight()));
  // The corners are mapped to control coordinates and aligned outward, then grown by
  // kOverlayMargin on each side, so handles drawn past the layer are repainted too.
  update(r.toAlignedRect().adjusted(-kOverlayMargin, -kOverlayMargin, kOverlayMargin, kOverlayMargin));
}

void CanvasView::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(e->rect(), QColor(128, 128, 128));
  if (!canvas_) return;
  const QPointF o = transform().bitmapOffset();
  const double s = scale();
  p.save();
  p.translate(o);
  p.scale(s, s);
  // The dirty rectangle is mapped back through the inverse of translate plus scale, so only that
  // part of the card is rendered. For example, offset (50,20) at scale 2 turns dirty
  // (50,20,100×100) into bitmap (0,0,50×50).
  const QRectF area = p.transform().inverted().mapRect(QRectF(e->rect()));
  // Objects reaching past the card (or parked outside it) are not part of the card.
  p.setClipRect(QRectF(QPointF(0, 0), QSizeF(canvas_->bitmap().size())));
  canvas_->render(p, area);
  p.restore();
  // The overlay runs after restore(), so it paints in control coordinates and is not held to the
  // card clip.
  if (overlay_) overlay_(p);
}

// Every resize refits the card, replacing any zoom the user set.
void CanvasView::resizeEvent(QResizeEvent*) { fitToWindow(); }

void CanvasView::mousePressEvent(QMouseEvent* e) {
  if (canvas_) Q_EMIT mousePressed(controlToBitmap(e->position()), e->button(), e->modifiers());
}

void CanvasView::mouseMoveEvent(QMouseEvent* e) {
  if (canvas_) Q_EMIT mouseMoved(controlToBitmap(e->position()), e->buttons(), e->modifiers());
}

void CanvasView::mouseReleaseEvent(QMouseEvent* e) {
  if (canvas_) Q_EMIT mouseReleased(controlToBitmap(e->position()), e->button(), e->modifiers());
}

// Accepting here means the second press of a double click is not passed to mousePressEvent, so it
// emits no extra mousePressed.
void CanvasView::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

void CanvasView::contextMenuEvent(QContextMenuEvent* e) {
  if (canvas_) Q_EMIT contextMenuRequested(e->globalPos(), controlToBitmap(QPointF(e->pos())));
}

}  // namespace tisnar
