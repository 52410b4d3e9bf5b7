// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/grid.h"
#include "card/selection.h"

#include <QObject>
#include <QPointF>

#include <functional>

namespace tisnar {

class CanvasView;
class TCanvas;
class TPositionedLayer;

/// The selection frame of the canvas: picks the layer under a click, draws the frame and its
/// handles over the card, and turns drags into moves and resizes through the resizing rule.
/// What a selection means for panels and menus is left to the listeners of its signals.
class SelectionController : public QObject {
  Q_OBJECT
 public:
  /// Questions the frame asks the editor about the selected object.
  struct Hooks {
    /// Whether "Фиксировать положение" is on (and shown) for the selection.
    std::function<bool()> fixActive;
    /// Bitmap aspect of a picture whose proportions are kept; 0 otherwise.
    std::function<double(const TPositionedLayer&)> pictureAspect;
    /// Whether the frame keeps the aspect while resizing with handles (texts, kept pictures).
    std::function<bool(const TPositionedLayer&)> proportional;
    /// Applies a new location (shapes re-rasterise here).
    std::function<void(TPositionedLayer&, const FloatRect&)> relocate;
    /// Whether a click goes to the eyedropper instead of selecting.
    std::function<bool()> eyedropperActive;
  };

  SelectionController(CanvasView* view, const GridSettings* grid, QObject* parent = nullptr);

  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  TPositionedLayer* selection() const { return selection_; }
  /// Selects `layer` (or nothing); nothing happens when it is already selected.
  void setSelection(TPositionedLayer* layer);
  bool dragging() const { return dragging_; }

  /// Which part of the frame lies under a control point.
  std::optional<DragHandle> handleAt(QPointF controlPos) const;

 Q_SIGNALS:
  void selectionChanged(TPositionedLayer* layer);
  /// A press on the canvas: on an object (`layer`) or on the empty card (null).
  void pressed(TPositionedLayer* layer, QPointF bitmapPos, Qt::MouseButton button);
  void released(TPositionedLayer* layer);
  /// The pointer moved over the canvas (the eyedropper follows it).
  void hovered(QPointF bitmapPos);
  /// A fixed object was dragged far enough sideways to lose its fixed position.
  void unfixed(TPositionedLayer* layer);
  /// While a fixed object is dragged, the warning next to the fix controls shows.
  void fixWarning(bool shown);
  /// The selected layer moved or was resized (the panel's coordinates follow).
  void relocated(TPositionedLayer* layer);

 private:
  void onPressed(QPointF bitmapPos, Qt::MouseButton button, Qt::KeyboardModifiers mods);
  void onMoved(QPointF bitmapPos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
  void onReleased(QPointF bitmapPos, Qt::MouseButton button, Qt::KeyboardModifiers mods);
  void paintFrame(QPainter& p) const;
  QRectF frameRect() const;
  void updateCursor(QPointF controlPos);
  void watchCanvas();

  CanvasView* view_;
  const GridSettings* grid_;
  Hooks hooks_;
  TPositionedLayer* selection_ = nullptr;
  bool dragging_ = false;
  DragHandle handle_ = DragHandle::Move;
  FloatRect startLocation_;
  QPointF startBitmap_, startControl_, currentControl_;
  QMetaObject::Connection removedConnection_;
};

}  // namespace tisnar
