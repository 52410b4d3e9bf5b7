// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/selection_controller.h"

#include "card/canvas.h"
#include "editor/canvas_view.h"

#include <QPainter>

#include <array>

namespace tisnar {

namespace {
constexpr double kHandle = 7.0;  // handle square, control pixels
constexpr double kGrip = 5.0;    // extra reach around a handle

Qt::CursorShape cursorFor(DragHandle h) {
  switch (h) {
    case DragHandle::Move: return Qt::SizeAllCursor;
    case DragHandle::Left:
    case DragHandle::Right: return Qt::SizeHorCursor;
    case DragHandle::Top:
    case DragHandle::Bottom: return Qt::SizeVerCursor;
    case DragHandle::TopLeft:
    case DragHandle::BottomRight: return Qt::SizeFDiagCursor;
    case DragHandle::TopRight:
    case DragHandle::BottomLeft: return Qt::SizeBDiagCursor;
  }
  return Qt::ArrowCursor;
}

// The order matters: handleAt returns the first point within reach, so on a frame too small to
// separate them, corners win over the edge centres next to them.
std::array<std::pair<DragHandle, QPointF>, 8> handlePoints(const QRectF& r) {
  const QPointF c = r.center();
  return {{{DragHandle::TopLeft, r.topLeft()},
           {DragHandle::Top, {c.x(), r.top()}},
           {DragHandle::TopRight, r.topRight()},
           {DragHandle::Right, {r.right(), c.y()}},
           {DragHandle::BottomRight, r.bottomRight()},
           {DragHandle::Bottom, {c.x(), r.bottom()}},
           {DragHandle::BottomLeft, r.bottomLeft()},
           {DragHandle::Left, {r.left(), c.y()}}}};
}
}  // namespace

SelectionController::SelectionController(CanvasView* view, const GridSettings* grid, QObject* parent)
    : QObject(parent), view_(view), grid_(grid) {
  connect(view_, &CanvasView::mousePressed, this, &SelectionController::onPressed);
  connect(view_, &CanvasView::mouseMoved, this, &SelectionController::onMoved);
  connect(view_, &CanvasView::mouseReleased, this, &SelectionController::onReleased);
  // The view calls this overlay when it paints, so the frame and its handles are drawn over the
  // card in control pixels.
  view_->setOverlay([this](QPainter& p) { paintFrame(p); });
  watchCanvas();
}

// Drops any earlier layerRemoved link before making a new one; with no canvas the controller
// listens to nothing.
void SelectionController::watchCanvas() {
  disconnect(removedConnection_);
  if (!view_->canvas()) return;
  // A rebuilt or deleted layer leaves the frame; whoever replaced it selects the new one.
  removedConnection_ = connect(view_->canvas(), &TCanvas::layerRemoved, this, [this](const TPositionedLayer* l) {
    if (l != selection_) return;
    selection_ = nullptr;
    dragging_ = false;
  });
}

// Both the old and the new frame areas are repainted, so the old frame disappears and the new one
// appears; a started drag ends with any change.
void SelectionController::setSelection(TPositionedLayer* layer) {
  if (layer == selection_) return;
  if (selection_) view_->updateBitmapArea(selection_->location().toQRectF());
  selection_ = layer;
  dragging_ = false;
  if (selection_) view_->updateBitmapArea(selection_->location().toQRectF());
  Q_EMIT selectionChanged(selection_);
}

QRectF SelectionController::frameRect() const {
  if (!selection_ || !view_->canvas()) return {};
  const FloatRect& l = selection_->location();
  return QRectF(view_->bitmapToControl({l.left, l.top}), view_->bitmapToControl({l.right, l.bottom}));
}

// Each handle reacts within 3.5 + 5 = 8.5 control pixels of its point on both axes, so a grip just
// outside the frame still counts. Anywhere else inside the frame means Move.
std::optional<DragHandle> SelectionController::handleAt(QPointF p) const {
  if (!selection_) return std::nullopt;
  const QRectF r = frameRect();
  for (const auto& [h, pt] : handlePoints(r)) {
    const double reach = kHandle / 2 + kGrip;
    if (std::abs(p.x() - pt.x()) <= reach && std::abs(p.y() - pt.y()) <= reach) return h;
  }
  if (r.contains(p)) return DragHandle::Move;
  return std::nullopt;
}

// A solid white line under a dark dashed one keeps the frame visible on light and dark cards
// alike.
void SelectionController::paintFrame(QPainter& p) const {
  if (!selection_) return;
  const QRectF r = frameRect();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen dash(QColor(30, 30, 30), 1, Qt::DashLine);
  p.setPen(QPen(Qt::white, 1));
  p.drawRect(r);
  p.setPen(dash);
  p.drawRect(r);
  p.setPen(QPen(QColor(20, 80, 160), 1));
  p.setBrush(Qt::white);
  for (const auto& hp : handlePoints(r))
    p.drawRect(QRectF(hp.second.x() - kHandle / 2, hp.second.y() - kHandle / 2, kHandle, kHandle));
  p.restore();
}

// A press on a handle keeps the current selection even if another layer lies under it. Anywhere
// else the layer found by layerAt is selected, and a press on empty card clears the selection.
// Only the left button starts a drag.
void SelectionController::onPressed(QPointF bitmapPos, Qt::MouseButton button, Qt::KeyboardModifiers) {
  const QPointF control = view_->bitmapToControl(bitmapPos);
  if (hooks_.eyedropperActive && hooks_.eyedropperActive()) {
    Q_EMIT pressed(nullptr, bitmapPos, button);
    return;
  }
  TPositionedLayer* hit = nullptr;
  std::optional<DragHandle> h = handleAt(control);
  if (h) {
    hit = selection_;
  } else {
    hit = view_->canvas()->layerAt(bitmapPos);
    h = DragHandle::Move;
  }
  setSelection(hit);
  if (hit && button == Qt::LeftButton) {
    dragging_ = true;
    handle_ = *h;
    startLocation_ = hit->location();
    startBitmap_ = bitmapPos;
    startControl_ = control;
    currentControl_ = control;
  }
  Q_EMIT pressed(hit, bitmapPos, button);
}

// Each move works from the location and pointer at press time plus the whole offset since, so
// small steps do not add up rounding. The resizing rule also gets the grid, the bitmap size, Ctrl
// and, for handles, the picture aspect.
void SelectionController::onMoved(QPointF bitmapPos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  const TCanvas* canvas = view_->canvas();
  currentControl_ = view_->bitmapToControl(bitmapPos);
  Q_EMIT hovered(bitmapPos);
  if (!dragging_ || !selection_ || !(buttons & Qt::LeftButton)) {
    updateCursor(currentControl_);
    return;
  }
  const bool proportional = hooks_.proportional && hooks_.proportional(*selection_);
  ResizeInputs in;
  in.oldLocation = selection_->location();
  in.proposed = proposeDrag(startLocation_, handle_, bitmapPos - startBitmap_, proportional);
  in.handle = handle_;
  // Only a move, never a resize, counts as dragging a fixed object.
  in.fixActive = handle_ == DragHandle::Move && hooks_.fixActive && hooks_.fixActive();
  in.start = startControl_;
  in.current = currentControl_;
  if (grid_) in.grid = *grid_;
  in.bitmapSize = canvas->bitmap().size();
  in.ctrl = mods & Qt::ControlModifier;
  if (handle_ != DragHandle::Move && hooks_.pictureAspect) {
    const double a = hooks_.pictureAspect(*selection_);
    if (a > 0) in.pictureAspect = a;
  }
  const ResizeOutcome out = applyResizingRule(in);
  // Sent on every move while a fixed object is dragged; onReleased hides it again.
  if (in.fixActive) Q_EMIT fixWarning(true);
  if (out.unfix) Q_EMIT unfixed(selection_);
  // Nothing is applied or signalled when the rule leaves the location as it is.
  if (!(out.location == selection_->location())) {
    if (hooks_.relocate)
      hooks_.relocate(*selection_, out.location);
    else
      selection_->setLocation(out.location);
    Q_EMIT relocated(selection_);
  }
}

// The warning is hidden on every release. released goes out after a drag or while anything is
// selected.
void SelectionController::onReleased(QPointF, Qt::MouseButton, Qt::KeyboardModifiers) {
  const bool wasDragging = dragging_;
  dragging_ = false;
  Q_EMIT fixWarning(false);
  if (wasDragging || selection_) Q_EMIT released(selection_);
}

// While the eyedropper is active the cursor is left to it.
void SelectionController::updateCursor(QPointF controlPos) {
  if (hooks_.eyedropperActive && hooks_.eyedropperActive()) return;
  const auto h = handleAt(controlPos);
  if (h)
    view_->setCursor(cursorFor(*h));
  else
    view_->unsetCursor();
}

}  // namespace tisnar
