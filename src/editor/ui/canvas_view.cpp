/*
 * Shows a canvas as a widget: it paints the canvas at its offset and scale, repaints when the
 * canvas reports a change, and turns mouse and context-menu events into signals that carry bitmap
 * coordinates. setCanvas swaps the canvas and rewires its signals. An optional overlay is painted
 * last, over the card.
 */
#include "editor/ui/canvas_view.h"

#include "editor/canvas.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tisnar {

namespace {
// Handles and frames drawn by the overlay reach a few pixels outside the layer.
constexpr int kOverlayMargin = 8;
}  // namespace

CanvasView::CanvasView(TCanvas* canvas, QWidget* parent) : QWidget(parent) {
  // paintEvent fills the whole dirty rectangle itself, so Qt does not need to erase the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves with no button held also reach mouseMoveEvent and so mouseMoved.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setMinimumSize(300, 200);
  setCanvas(canvas);
}

void CanvasView::setCanvas(TCanvas* canvas) {
  // The old canvas's signals must stop repainting this widget before canvas_ points elsewhere.
  disconnect(changedConnection_);
  disconnect(scaleConnection_);
  canvas_ = canvas;
  if (canvas_) {
    changedConnection_ = connect(canvas_, &TCanvas::changed, this, &CanvasView::updateBitmapArea);
    scaleConnection_ = connect(canvas_, &TCanvas::scaleChanged, this, [this] { update(); });
    canvas_->setViewport(rect());
  }
  update();
}

void CanvasView::setOverlay(std::function<void(QPainter&)> overlay) {
  overlay_ = std::move(overlay);
  update();
}

void CanvasView::updateBitmapArea(const QRectF& bitmapArea) {
  if (!canvas_) return;
  const QRectF r(canvas_->bitmapToControl(bitmapArea.topLeft()),
                 canvas_->bitmapToControl(bitmapArea.bottomRight()));
  // The changed area is turned into widget pixels and widened by the overlay margin on each side,
  // e.g. a widget rect 10..20 becomes 2..28.
  update(r.toAlignedRect().adjusted(-kOverlayMargin, -kOverlayMargin, kOverlayMargin, kOverlayMargin));
}

void CanvasView::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(e->rect(), QColor(128, 128, 128));
  if (!canvas_) return;
  const QPointF o = canvas_->bitmapOffset();
  const double s = canvas_->scale();
  p.save();
  p.translate(o);
  p.scale(s, s);
  // Inverting the translate-and-scale gives the dirty area in bitmap units, e.g. offset 50 and
  // scale 2 turn widget x 50..250 into bitmap x 0..100.
  const QRectF area = p.transform().inverted().mapRect(QRectF(e->rect()));
  // Objects reaching past the card (or parked outside it) are not part of the card.
  p.setClipRect(QRectF(QPointF(0, 0), QSizeF(canvas_->bitmap().size())));
  canvas_->render(p, area);
  p.restore();
  // Drawn after restore, so the overlay works in widget pixels and is not clipped to the card.
  if (overlay_) overlay_(p);
}

void CanvasView::resizeEvent(QResizeEvent*) {
  if (!canvas_) return;
  canvas_->setViewport(rect());
  canvas_->AdaptiveFit();
  update();
}

void CanvasView::mousePressEvent(QMouseEvent* e) {
  if (canvas_) Q_EMIT mousePressed(canvas_->controlToBitmap(e->position()), e->button(), e->modifiers());
}

void CanvasView::mouseMoveEvent(QMouseEvent* e) {
  if (canvas_) Q_EMIT mouseMoved(canvas_->controlToBitmap(e->position()), e->buttons(), e->modifiers());
}

void CanvasView::mouseReleaseEvent(QMouseEvent* e) {
  if (canvas_) Q_EMIT mouseReleased(canvas_->controlToBitmap(e->position()), e->button(), e->modifiers());
}

// Double-clicks are accepted here and emit no signal.
void CanvasView::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

void CanvasView::contextMenuEvent(QContextMenuEvent* e) {
  // The global position places the menu; the local one is mapped into the bitmap.
  if (canvas_) Q_EMIT contextMenuRequested(e->globalPos(), canvas_->controlToBitmap(QPointF(e->pos())));
}

}  // namespace tisnar
