// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/grid.h"

#include "card/canvas.h"
#include "card/card_model.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace tisnar {
namespace {

// The spacing is the rounded quotient: 2126 / 20 = 106.3 gives 106, and 2139 / 20 = 106.95 gives
// 107. Only lines that fit inside the size are counted: 106 × 20 = 2120 ≤ 2126 gives 20 lines, but
// 107 × 20 = 2140 exceeds 2139 and gives 19.
TEST(Grid, SpacingAndLineCount) {
  EXPECT_EQ(gridSpacing(2126, 20), 106);
  EXPECT_EQ(gridLinesDrawn(2126, 20), 20);  // last line at 2120
  EXPECT_EQ(gridSpacing(2139, 20), 107);
  EXPECT_EQ(gridLinesDrawn(2139, 20), 19);  // 107 × 20 = 2140 > 2139
}

// Snapping works while the lines are not shown. With a spacing of 106: 220 is 8 away from 212 and
// snaps, 230 is 18 away and stays, 199 is 13 away and snaps, 197 is exactly 15 away and stays, and
// 5 snaps to 0.
TEST(Grid, SnapsTheChosenEdgeWithin15PixelsEvenWhenHidden) {
  GridSettings g;
  g.snapVertical = true;  // lines not shown
  const QSize card(2126, 1182);
  struct Case {
    double left;
    double snappedLeft;
  } cases[] = {{220, 212}, {230, 230}, {199, 212}, {197, 197}, {5, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(snapToGrid(QRectF(c.left, 300, 100, 50), card, g).left(), c.snappedLeft) << c.left;

  // A box from 100 with width 110 ends at 210. Its right edge moves 2 to the line at 212, and the
  // whole box shifts by 2, keeping its width.
  g.snapRight = true;  // the right edge snaps now; size kept
  const QRectF r = snapToGrid(QRectF(100, 300, 110, 50), card, g);
  EXPECT_EQ(r.right(), 212);
  EXPECT_EQ(r.width(), 110);

  g.snapHorizontal = true;  // 1182 / 20 → 59
  // With a row spacing of 59, top 110 is 8 from 118 and snaps to it.
  EXPECT_EQ(snapToGrid(QRectF(0, 110, 10, 10), card, g).top(), 118);
}

// The grid layer is created after a bitmap layer but still lands at index 0. It takes no mouse
// events. A second update returns the same layer. clearToWhite removes it, and the next update
// creates it again.
TEST(Grid, LayerSitsAtTheBottomTakesNoClicksAndIsRecreatedAfterBlanking) {
  TCanvas canvas;
  canvas.setBitmapSize({2126, 1182});
  canvas.layers().create<TBitmapLayer>()->setLocation({0, 0, 10, 10});
  GridSettings g;
  TPositionedLayer* grid = updateGridLayer(canvas, g);
  EXPECT_EQ(canvas.layers().indexOf(grid), 0);
  EXPECT_EQ(grid->tag(), kGridTag);
  EXPECT_FALSE(grid->mouseEvents());
  EXPECT_EQ(updateGridLayer(canvas, g), grid);
  canvas.clearToWhite();
  EXPECT_EQ(canvas.layers().findByTag(kGridTag), nullptr);
  EXPECT_NE(updateGridLayer(canvas, g), nullptr);
}

TEST(Grid, DrawsStippledLinesAtTheSpacing) {
  TCanvas canvas;
  canvas.setBitmapSize({200, 100});
  GridSettings g;
  // With 4 lines over 200 px the spacing is 50, so the first vertical line is at column 50.
  g.lineCount = 4;  // spacing 50
  g.showVertical = true;
  CreateGridLayer(canvas, g);
  QImage out(200, 100, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  canvas.render(p, QRectF(0, 0, 200, 100));
  p.end();
  int grey = 0;
  // Along rows 0..7 of column 50 the dash pattern is two grey pixels on and two off, giving four
  // grey pixels. Column 75, between the lines, is white.
  for (int y = 0; y < 8; ++y) grey += out.pixel(50, y) == qRgb(0xBF, 0xBF, 0xBF);
  EXPECT_EQ(grey, 4);  // 2 on, 2 off
  EXPECT_EQ(out.pixel(75, 1), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tisnar
