// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The geometry of shapes, in a shape's own pixel coordinates: contours of rectangles and
// ovals, rotation, clipping of lines, insets and dashes.

#include <QPointF>
#include <QPolygonF>
#include <QSize>

#include <vector>

#include "card/canvas.h"

namespace tisnar {

namespace shape_geometry {
// The geometric steps, exposed for tests and for the card's other renderers.

/// Largest shape bitmap: a layer larger than this (only a damaged card file makes one)
/// draws nothing rather than taking the memory.
constexpr int kMaxSide = 20'000;
constexpr qint64 kMaxPixels = 64'000'000;
/// The bitmap size of a shape at `location`: ceiling of its width and height; empty when
/// the location is empty or beyond the limits above.
QSize bitmapSizeFor(const FloatRect& location);

/// Rounds to the 16.16 fixed-point grid the geometry lives on.
double toFixedGrid(double v);
/// The contour of a rectangle, rounded with `radius` or not, before rotation.
QPolygonF rectangleContour(double W, double H, bool rounded, double radius);
/// The 100-point contour of an oval, or of the largest centred circle.
QPolygonF ovalContour(double W, double H, bool circle);
/// Rotates by −`angleDeg` about the bounding box's centre and fits back into (0, 0, W, H).
QPolygonF rotateAndFit(const QPolygonF& contour, double angleDeg, double W, double H);
/// The line through the centre of (0, 0, W, H) at `angleDeg`, clipped to that rectangle;
/// false when nothing of it is left.
bool lineEnds(double W, double H, double angleDeg, QPointF* start, QPointF* end);
/// Cohen–Sutherland clipping of a segment to (0, 0, W, H), y edges first.
bool clipSegment(QPointF& a, QPointF& b, double W, double H);
/// The contour shrunk by `d` towards its inside (a convex contour; empty when nothing is
/// left).
QPolygonF insetConvex(const QPolygonF& contour, double d);
/// The smallest inset (in whole pixels, at least 1) that leaves nothing of a convex contour:
/// an inward band this deep covers the whole inside.
double insetDepth(const QPolygonF& contour);
/// A dash is never shorter than this part of its outline's width: the panel's thickest
/// line with its shortest dash is just that. Finer dashes of a broad line, which only a
/// damaged or hand-made card file can ask for, cannot be told apart at print resolution and
/// would cost the drawing a long piece per pixel of the line.
constexpr double kMinDashPerWidth = 1.0 / 20;
/// The broadest outline the panel makes (200) at the largest export scale (4×). Dashed
/// outlines broader than this come only from a damaged or hand-made card file; they are
/// drawn by a cheaper method, and a closed one reaches no deeper than the middle of its
/// contour.
constexpr double kWidestPanelOutline = 800;
/// The dash length drawn for `dashLength` on an outline `width` wide.
double visibleDashLength(double dashLength, double width);
/// The "on" runs of dashes along a contour, each run `dashLength` / 2 long.
std::vector<QPolygonF> dashes(const QPolygonF& contour, bool closed, double dashLength);

/// One "on" run of a dashed contour, with the inward offset direction of each point (unit
/// width), so that a wide outline can be built around it.
struct Dash {
  QPolygonF points;
  std::vector<QPointF> offsets;
};
std::vector<Dash> dashRuns(const QPolygonF& poly, bool closed, double dashLength);
}  // namespace shape_geometry

}  // namespace tisnar
