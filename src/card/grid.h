// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The guide grid: a layer (tag 700) over the whole working bitmap that draws dashed lines
// at equal spacing, and the snapping of object edges to those lines.

#include <QRectF>

namespace tisnar {

class TCanvas;
class TPositionedLayer;

struct GridSettings {
  int lineCount = 20;  ///< 15..50 from the arrows, 1..50 typed
  bool showHorizontal = false;
  bool showVertical = false;
  bool snapHorizontal = false;
  bool snapVertical = false;
  bool snapBottom = false;  ///< horizontal lines take the bottom edge instead of the top
  bool snapRight = false;   ///< vertical lines take the right edge instead of the left

  bool operator==(const GridSettings&) const = default;
};

/// Spacing of the lines across `extent` pixels: round(extent / n).
int gridSpacing(int extent, int lineCount);
/// How many lines are drawn: n, or n − 1 when n lines would not fit.
int gridLinesDrawn(int extent, int lineCount);

/// Creates the grid layer at the bottom of the canvas; it paints by `settings`, which must
/// outlive the layer.
TPositionedLayer* CreateGridLayer(TCanvas& canvas, const GridSettings& settings);
/// Repaints the grid layer, creating it when the canvas has none.
TPositionedLayer* updateGridLayer(TCanvas& canvas, const GridSettings& settings);

/// Moves `rect` so its chosen edges sit on the nearest grid line closer than 15 px, by the
/// snapping switches of `settings`; the size is kept.
QRectF snapToGrid(const QRectF& rect, QSize bitmapSize, const GridSettings& settings);

}  // namespace tisnar
