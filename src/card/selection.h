// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Moving and resizing the selected object: how a drag of the selection frame becomes the
// object's new location (proportional handles, grid snapping, fixed positions, Ctrl for
// symmetric resizing, the aspect lock of pictures).

#include "card/canvas.h"
#include "card/grid.h"

#include <QPointF>
#include <QSize>

#include <optional>

namespace tisnar {

/// What part of the selection frame is dragged.
enum class DragHandle { Move, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

/// The location a frame drag proposes before the resizing rule: the dragged edges follow
/// the pointer (`delta` in bitmap pixels); with `proportional` the aspect of `start` is kept.
/// Width and height never fall below 1.
FloatRect proposeDrag(const FloatRect& start, DragHandle handle, QPointF delta, bool proportional);

struct ResizeInputs {
  FloatRect oldLocation;
  FloatRect proposed;
  DragHandle handle = DragHandle::Move;
  /// "Фиксировать положение" is checked and shown, an object is selected and being dragged.
  bool fixActive = false;
  /// Where the press was and where the pointer is, in control pixels.
  QPointF start, current;
  GridSettings grid;
  QSize bitmapSize;
  bool ctrl = false;
  /// Bitmap width / height of a picture whose proportions are kept.
  std::optional<double> pictureAspect;
};

struct ResizeOutcome {
  FloatRect location;
  bool showFixWarning = false;
  /// The drag went far enough sideways to release the fixed position.
  bool unfix = false;
};

/// Sideways travel (control pixels) that releases a fixed object.
constexpr double kFixReleaseDistance = 100.0;

ResizeOutcome applyResizingRule(const ResizeInputs& in);

}  // namespace tisnar
