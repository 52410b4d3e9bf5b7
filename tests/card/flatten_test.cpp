// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/flatten.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

#include "documents/card_samples.h"
#include "card/grid.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// Each test starts from a fresh 90 × 50 mm card and a sample photo written to the scratch folder.
// The 600 dpi sizes expected below (2126 × 1182) follow from this size.
class Flatten : public ::testing::Test {
 protected:
  void SetUp() override {
    card.settings.sizeChoice = SizeChoice::vsRus;
    card.settings.widthMm = 90;
    card.settings.heightMm = 50;
    picture = samples::writePicture(test::scratchDir() + QStringLiteral("/photo.png"));
  }
  TCard card{CurrentDataRoots()};
  QString picture;
};

/// Mean absolute difference per channel between two pictures of one size.
double meanDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32),
               y = b.convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col)
      sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
             std::abs(qBlue(p[col]) - qBlue(q[col]));
  }
  // The sum is divided by three channels times the pixel count.
  return sum / (3.0 * x.width() * x.height());
}

TEST_F(Flatten, SizesAt600And1200Dpi) {
  samples::buildFullCard(card, picture);
  // The 1200 dpi picture is exactly twice the 600 dpi one on each side.
  EXPECT_EQ(flattenCanvas(card.canvas).size(), QSize(2126, 1182));
  EXPECT_EQ(flattenAt1200(card).size(), QSize(4252, 2364));

  card.settings.bleedMm = 2;
  // The canvas is prepared again so that the new bleed takes effect before flattening.
  samples::prepareCanvas(card);
  // At 600 dpi a 2 mm bleed adds 94 px to each dimension in all, 47 a side. For example, 2126 + 94
  // = 2220 across.
  EXPECT_EQ(flattenCanvas(card.canvas).size(), QSize(2126 + 94, 1182 + 94));
  EXPECT_EQ(flattenAt1200(card).size(),
            QSize(4252 + 2 * 94, 2364 + 2 * 94));  // bleed at 1200 dpi: 94 a side
}

// A black 10 × 10 bitmap is stretched over the box 100..200 on both axes and drawn at master alpha
// 128 over the white card, so its middle comes out near 255 × (1 − 128/255) = 127. A pixel outside
// the box stays opaque white, and hiding the layer brings back white.
TEST_F(Flatten, LayersAreBlendedWithTheirMasterAlpha) {
  samples::prepareCanvas(card);
  auto* layer = card.canvas.layers().create<TBitmapLayer>();
  layer->setTag(301);
  QImage black(10, 10, QImage::Format_ARGB32_Premultiplied);
  black.fill(Qt::black);
  layer->setBitmap(black);
  layer->setLocation({100, 100, 200, 200});
  layer->setMasterAlpha(128);
  const QImage flat = flattenCanvas(card.canvas);
  EXPECT_NEAR(qRed(flat.pixel(150, 150)), 127, 1);
  EXPECT_EQ(flat.pixel(50, 50), 0xFFFFFFFF);
  layer->setVisible(false);
  EXPECT_EQ(flattenCanvas(card.canvas).pixel(150, 150), 0xFFFFFFFF);
}

TEST_F(Flatten, TheGridIsNeverDrawnAndKeepsItsSettings) {
  samples::buildFullCard(card, picture);
  // The card is flattened before and after the grid is created, and the two results must be
  // identical.
  const QImage without = flattenCanvas(card.canvas);
  GridSettings grid;
  grid.showHorizontal = grid.showVertical = true;
  CreateGridLayer(card.canvas, grid);
  const QImage flat = flattenCanvas(card.canvas);
  EXPECT_EQ(flat, without);
  EXPECT_EQ(flattenAt1200(card).size(), QSize(4252, 2364));

  // The editor's own view of the canvas still shows the grid after both flattenings: it
  // differs from the flat card, and only on the grid's lines, every 106 px across and every
  // 59 px down (round(2126 / 20), round(1182 / 20)).
  QImage shown(flat.size(), QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::transparent);
  QPainter painter(&shown);
  // The editor view is rendered into a transparent picture of the flat card's size, so the two can
  // be compared pixel by pixel.
  card.canvas.render(painter, QRectF(shown.rect()));
  painter.end();
  int onLines = 0, elsewhere = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != flat.pixel(x, y)) ++(x % 106 == 0 || y % 59 == 0 ? onLines : elsewhere);
  // This lower bound shows that the editor view really drew the grid.
  EXPECT_GT(onLines, 1000);
  EXPECT_EQ(elsewhere, 0);
}

// buildPreviewCanvas fills card.previewImage with twins of the editor's layers at twice the scale.
// This test checks that the twins follow the layer order and visibility without the grid, and that
// the editor's card is left untouched.
TEST_F(Flatten, HighResolutionKeepsTheZOrderAndVisibilityAndLeavesTheCardAlone) {
  samples::buildFullCard(card, picture);
  GridSettings grid;
  CreateGridLayer(card.canvas, grid);
  // Move a text below the shapes, and park a data text as a disabled field would be.
  card.canvas.layers().move(card.canvas.layers().indexOf(card.canvas.layers().findByTag(21)), 1);
  parkLayer(*card.canvas.layers().findByTag(16));
  card.canvas.layers().findByTag(16)->setVisible(false);

  // Locations, tags, styles and settings are taken before the preview is built, so that each can
  // be compared afterwards.
  std::vector<FloatRect> locations;
  for (const auto& l : card.canvas.layers()) locations.push_back(l->location());
  const std::vector<int> tags = card.canvas.layers().tags();
  // The array has 31 entries so that style tags 10..30 index it directly.
  std::array<TextStyle, 31> styles;
  for (int t = 10; t <= 30; ++t) styles[size_t(t)] = card.styles[t];
  const CardSettings settings = card.settings;

  buildPreviewCanvas(card);
  std::vector<int> objectTags;
  // The twins are expected in the editor's order, with the grid's tag left out.
  for (int t : tags)
    if (t != kGridTag) objectTags.push_back(t);
  EXPECT_EQ(card.previewImage.layers().tags(), objectTags);
  for (const auto& twin : card.previewImage.layers()) {
    const TPositionedLayer* original = card.canvas.layers().findByTag(twin->tag());
    EXPECT_EQ(twin->visible(), original->visible()) << twin->tag();
    const FloatRect o = original->location(), t = twin->location();
    // Each edge of a twin is twice the editor's coordinate, within 1e-3.
    EXPECT_NEAR(t.left, 2 * o.left, 1e-3) << twin->tag();
    EXPECT_NEAR(t.top, 2 * o.top, 1e-3) << twin->tag();
    EXPECT_NEAR(t.right, 2 * o.right, 1e-3) << twin->tag();
    EXPECT_NEAR(t.bottom, 2 * o.bottom, 1e-3) << twin->tag();
  }
  // Strokes are doubled; texts are drawn at twice the size into twice their box.
  const auto* line = dynamic_cast<const TShapesLine*>(card.previewImage.layers().findByTag(801));
  ASSERT_TRUE(line);
  EXPECT_EQ(
      line->OutlineWidth(),
      2 * dynamic_cast<const TShapesLine*>(card.canvas.layers().findByTag(801))->OutlineWidth());
  const auto* text = dynamic_cast<const TBitmapLayer*>(card.previewImage.layers().findByTag(15));
  const auto* editorText = dynamic_cast<const TTextLayer*>(card.canvas.layers().findByTag(15));
  ASSERT_TRUE(text && editorText);
  // A text twin is a bitmap layer whose bitmap is twice the editor text's 600 dpi box.
  EXPECT_EQ(text->bitmap().size(), editorText->box600() * 2);

  // The editor's card is as it was: locations, z-order, styles (fixed places, contours,
  // opacity) and settings.
  std::vector<FloatRect> after;
  for (const auto& l : card.canvas.layers()) after.push_back(l->location());
  EXPECT_EQ(after, locations);
  EXPECT_EQ(card.canvas.layers().tags(), tags);
  for (int t = 10; t <= 30; ++t) EXPECT_EQ(card.styles[t], styles[size_t(t)]) << t;
  EXPECT_EQ(card.settings, settings);
  // The sample's left-fixed place, margin position and contour width for tag 15 survive the
  // preview build.
  EXPECT_EQ(card.styles[15].fixedPlace, TextFix::fxaLeft);
  EXPECT_EQ(card.canvas.layers().findByTag(15)->location().left, card.MarginPx());
  EXPECT_EQ(card.styles[15].contourWidth, 3);
}

// Bleed and a silver frame are switched on so that both are covered. The 1200 dpi flattening,
// halved with smooth scaling, must stay within a mean of 3 out of 255 per channel of the 600 dpi
// one.
TEST_F(Flatten, HalvedHighResolutionMatchesTheWorkingResolution) {
  card.settings.bleedMm = 2;
  card.settings.useFrame = true;
  card.settings.frameColor = colors::clSilver;
  samples::buildFullCard(card, picture);
  const QImage at600 = flattenCanvas(card.canvas);
  const QImage at1200 = flattenAt1200(card);
  ASSERT_EQ(at1200.size(), at600.size() * 2);
  const QImage halved =
      at1200.scaled(at600.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const double diff = meanDifference(halved, at600);
  // The measured difference is written into the test report as a property.
  RecordProperty("MeanDifference", QString::number(diff, 'f', 3).toStdString());
  EXPECT_LT(diff, 3.0);
  // The card itself is intact: its twins are gone and its own bitmap is 600 dpi.
  EXPECT_EQ(card.previewImage.layers().count(), 0);
  EXPECT_EQ(flattenCanvas(card.canvas), at600);
}

TEST_F(Flatten, HiddenTextsStayHidden) {
  samples::prepareCanvas(card);
  TextStyle style;
  style.size = 120;
  // The field tagged 18 is given empty text and is expected to stay hidden. The text tagged 21 is
  // hidden explicitly.
  samples::addText(card, 18, QString(), 100, 100, style);  // an empty field: hidden
  samples::addText(card, 21, QStringLiteral("Скрыт"), 100, 100, style);
  card.canvas.layers().findByTag(21)->setVisible(false);
  // Only every third pixel in each direction is checked, which is enough for 120-size text.
  const auto allWhite = [](const QImage& img) {
    for (int y = 0; y < img.height(); y += 3)
      for (int x = 0; x < img.width(); x += 3)
        if (img.pixel(x, y) != 0xFFFFFFFF) return false;
    return true;
  };
  EXPECT_TRUE(allWhite(flattenCanvas(card.canvas)));
  EXPECT_TRUE(allWhite(flattenAt1200(card)));
}

// parkLayer puts the layer at index 0 and at the fixed 30 × 20 box (-200, -300)–(-170, -280), off
// the card.
TEST_F(Flatten, ParkLayerSendsItToTheBottom) {
  samples::buildFullCard(card, picture);
  TPositionedLayer* layer = card.canvas.layers().findByTag(502);
  parkLayer(*layer);
  EXPECT_EQ(card.canvas.layers().indexOf(layer), 0);
  EXPECT_EQ(layer->location(), (FloatRect{-200, -300, -170, -280}));
}

}  // namespace
}  // namespace tisnar
