// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/canvas.h"
#include "card/view_transform.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>

namespace tisnar {
namespace {

// Each case fits the bitmap, enlarged by 1.1, into the client. 600 × 400 enlarged to 660 × 440
// fits inside 700 × 500, so the scale stays 1.0. With 460 in height, 506 exceeds 500, so the
// smaller ratio divided by 1.1 applies, giving just under 1. An empty bitmap gives no scale.
TEST(Canvas, AdaptiveFitScalesLargeCardsAndKeepsSmallOnesAt100) {
  struct Case {
    QSize bitmap, client;
    double scale;
  } cases[] = {
      {{2126, 1182}, {800, 700}, 800.0 / 2126 / 1.1},
      {{600, 400}, {700, 500}, 1.0},
      {{600, 460}, {700, 500}, 500.0 / 460 / 1.1},  // height limits
  };
  for (const Case& c : cases) EXPECT_NEAR(*ViewTransform::fittingScale(c.bitmap, c.client), c.scale, 1e-12);
  EXPECT_FALSE(ViewTransform::fittingScale({}, {800, 600}));
}

TEST(Canvas, ControlToBitmapForACentredBitmap) {
  ViewTransform view{0.5, QRect(0, 0, 800, 600), QSize(1000, 500)};  // 500 × 250 shown, offsets 150 and 175
  EXPECT_EQ(view.bitmapOffset(), QPointF(150, 175));
  // The shown size is 1000 × 500 × 0.5 = 500 × 250. The centring offsets are (800 − 500) / 2 = 150
  // and (600 − 250) / 2 = 175.
  EXPECT_EQ(view.controlToBitmap(QPointF(150, 175)), QPointF(0, 0));
  EXPECT_EQ(view.controlToBitmap(QPointF(400, 300)), QPointF(500, 250));
  // The far bitmap corner maps to 1000 × 0.5 + 150 = 650 and 500 × 0.5 + 175 = 425.
  EXPECT_EQ(view.bitmapToControl(QPointF(1000, 500)), QPointF(650, 425));
  EXPECT_EQ(view.viewCentre(), QPointF(500, 250));
  view.scale = 2;  // larger than the client: no negative offset
  EXPECT_EQ(view.bitmapOffset(), QPointF(0, 0));
}

TEST(Canvas, BlankRemovesLayersAndClearsToWhite) {
  TCanvas canvas;
  canvas.setBitmapSize({100, 50}, 0xFF102030);
  canvas.layers().create<TBitmapLayer>()->setTag(700);
  // Clearing removes every layer and overwrites the 0xFF102030 fill with white.
  canvas.clearToWhite();
  EXPECT_EQ(canvas.layers().count(), 0);
  EXPECT_EQ(canvas.bitmap().pixel(5, 5), 0xFFFFFFFFu);
}

// layerAt returns the last-created layer that contains the point. A layer with mouse events off is
// skipped, even though it covers everything. An invisible layer is still hit. The point (−185,
// −290) lies inside the parked layer's corner coordinates, yet it returns nullptr.
TEST(Canvas, HitTestTakesTheTopmostLayerWithMouseEventsHiddenIncluded) {
  TCanvas canvas;
  canvas.setBitmapSize({200, 200});
  auto* grid = canvas.layers().create<TPositionedLayer>();
  grid->setLocation({0, 0, 200, 200});
  grid->setMouseEvents(false);
  auto* low = canvas.layers().create<TBitmapLayer>();
  low->setLocation({10, 10, 100, 100});
  auto* high = canvas.layers().create<TBitmapLayer>();
  high->setLocation({50, 50, 150, 150});
  high->setVisible(false);
  EXPECT_EQ(canvas.layerAt({60, 60}), high);
  EXPECT_EQ(canvas.layerAt({20, 20}), low);
  EXPECT_EQ(canvas.layerAt({180, 180}), nullptr);
  auto* parked = canvas.layers().create<TBitmapLayer>();
  parked->setLocation({-200, -300, -170, -280});
  EXPECT_EQ(canvas.layerAt({-185, -290}), nullptr);
  canvas.layers().sendToBack(high);
  EXPECT_EQ(canvas.layerAt({60, 60}), low);
  // sendToBack moves the layer to index 0, below the layer it used to cover.
  EXPECT_EQ(canvas.layers().indexOf(high), 0);
}

TEST(Canvas, RenderBlendsVisibleLayersWithMasterAlpha) {
  TCanvas canvas;
  canvas.setBitmapSize({20, 10});
  auto* layer = canvas.layers().create<TBitmapLayer>();
  QImage red(2, 2, QImage::Format_ARGB32);
  red.fill(qRgb(255, 0, 0));
  layer->setBitmap(red);
  layer->setLocation({0, 0, 10, 10});
  layer->setMasterAlpha(128);
  auto* hidden = canvas.layers().create<TBitmapLayer>();
  hidden->setBitmap(red);
  hidden->setLocation({10, 0, 20, 10});
  hidden->setVisible(false);

  QImage out(20, 10, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  canvas.render(p, QRectF(0, 0, 20, 10));
  p.end();
  const QRgb blended = out.pixel(5, 5);
  // A master alpha of 128 blends red over white, so green ≈ 255 × (1 − 128/255) ≈ 127, while red
  // stays 255.
  EXPECT_NEAR(qRed(blended), 255, 1);
  EXPECT_NEAR(qGreen(blended), 127, 2);
  // The hidden layer is not drawn, so its area shows the canvas bitmap as white.
  EXPECT_EQ(out.pixel(15, 5), 0xFFFFFFFFu);
}

TEST(Canvas, LayerChangesReportTheirArea) {
  TCanvas canvas;
  canvas.setBitmapSize({200, 200});
  auto* layer = canvas.layers().create<TBitmapLayer>();
  layer->setLocation({0, 0, 10, 10});
  QSignalSpy spy(&canvas, &TCanvas::changed);
  layer->setLocation({20, 20, 30, 30});
  ASSERT_EQ(spy.count(), 1);
  // Moving a layer reports the union of its old and new rectangles: (0,0,10,10) and (20,20,30,30)
  // give (0,0,30,30).
  EXPECT_EQ(spy.at(0).at(0).toRectF(), QRectF(0, 0, 30, 30));
  // Setting the alpha to its current value, 255, emits no change.
  layer->setMasterAlpha(255);  // unchanged: no repaint
  EXPECT_EQ(spy.count(), 1);
}

}  // namespace
}  // namespace tisnar
