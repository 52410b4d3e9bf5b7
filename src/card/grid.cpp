// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/grid.h"

#include "card/canvas.h"
#include "card/card_model.h"

#include <QPainter>

#include <cmath>

namespace tisnar {

namespace {
// In bitmap pixels, compared against the distance from an edge to its nearest line.
constexpr double kSnapDistance = 15.0;
const QColor kGridColor(0xBF, 0xBF, 0xBF);

// The nearest multiple of `spacing` when it is closer than the snap distance.
double snapped(double edge, int spacing) {
  // A zero spacing (line count 0 or less) never snaps.
  if (spacing <= 0) return edge;
  const double line = std::round(edge / spacing) * spacing;
  return std::abs(line - edge) < kSnapDistance ? line : edge;
}

// Maps the target into device coordinates and uses the horizontal scale m11 for both axes, then
// draws in untransformed device space.
void PaintGrid32(QPainter& p, const QRectF& target, QSize bitmapSize, const GridSettings& g) {
  // Lines are drawn in device pixels so the stipple stays 2 on, 2 off at any view scale.
  const QTransform t = p.worldTransform();
  const QRectF r = t.mapRect(target);
  const double s = t.m11();
  p.save();
  p.resetTransform();
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(kGridColor, 1);
  pen.setCosmetic(true);
  pen.setDashPattern({2, 2});
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  if (g.showVertical) {
    const int c = gridSpacing(bitmapSize.width(), g.lineCount);
    for (int i = 1, n = gridLinesDrawn(bitmapSize.width(), g.lineCount); i <= n; ++i) {
      // Flooring and adding 0.5 centres the 1-px line on a device pixel, so it stays crisp with
      // antialiasing off.
      const double x = std::floor(r.left() + s * c * i) + 0.5;
      p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
  }
  if (g.showHorizontal) {
    const int c = gridSpacing(bitmapSize.height(), g.lineCount);
    for (int i = 1, n = gridLinesDrawn(bitmapSize.height(), g.lineCount); i <= n; ++i) {
      const double y = std::floor(r.top() + s * c * i) + 0.5;
      p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
  }
  // Gives back the world transform reset above.
  p.restore();
}
}  // namespace

// Rounds half to even: 2126 px over 20 lines gives 106 (106.3), and 2130 over 20 also gives 106
// (106.5).
int gridSpacing(int extent, int lineCount) {
  return lineCount > 0 ? roundHalfEven(double(extent) / lineCount) : 0;
}

// 2110 over 20 gives spacing 106 (105.5 rounded to even), and 106 · 20 = 2120 lies past the edge,
// so 19 lines are drawn.
int gridLinesDrawn(int extent, int lineCount) {
  if (lineCount <= 0) return 0;
  return gridSpacing(extent, lineCount) * lineCount > extent ? lineCount - 1 : lineCount;
}

TPositionedLayer* CreateGridLayer(TCanvas& canvas, const GridSettings& settings) {
  // The location covers the bitmap as sized now, while the paint handler reads the bitmap size
  // anew on each paint.
  auto* layer = canvas.layers().create<TPositionedLayer>();
  layer->setTag(kGridTag);
  layer->setMouseEvents(false);
  const QSize size = canvas.bitmap().size();
  layer->setLocation({0, 0, float(size.width()), float(size.height())});
  TCanvas* owner = &canvas;
  // `settings` is held by reference, so later changes to it show at the next repaint.
  layer->setPaintHandler([owner, &settings](QPainter& p, const QRectF& target) {
    PaintGrid32(p, target, owner->bitmap().size(), settings);
  });
  // At the bottom, so every object paints over the grid.
  canvas.layers().sendToBack(layer);
  return layer;
}

TPositionedLayer* updateGridLayer(TCanvas& canvas, const GridSettings& settings) {
  // An existing layer keeps painting from the settings it was created with; `settings` is used
  // only when the layer has to be created.
  if (TPositionedLayer* grid = canvas.layers().findByTag(kGridTag)) {
    canvas.notifyChanged(grid->location().toQRectF());
    return grid;
  }
  return CreateGridLayer(canvas, settings);
}

// For each axis, only one edge is tested (left or right, top or bottom), and the rectangle moves
// as a whole, so its size is unchanged.
QRectF snapToGrid(const QRectF& rect, QSize bitmapSize, const GridSettings& g) {
  QRectF r = rect;
  if (g.snapVertical) {
    const int c = gridSpacing(bitmapSize.width(), g.lineCount);
    if (g.snapRight)
      r.moveRight(snapped(r.right(), c));
    else
      r.moveLeft(snapped(r.left(), c));
  }
  if (g.snapHorizontal) {
    const int c = gridSpacing(bitmapSize.height(), g.lineCount);
    if (g.snapBottom)
      r.moveBottom(snapped(r.bottom(), c));
    else
      r.moveTop(snapped(r.top(), c));
  }
  return r;
}

}  // namespace tisnar
