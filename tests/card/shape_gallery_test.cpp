// SPDX-License-Identifier: GPL-3.0-or-later
// A whole card with one shape of every kind and outline type, pictures with alpha and
// vector pictures, composed through the canvas's one drawing path and probed where the
// cells put each object. DISABLED_WriteGallery keeps the picture for a look.
#include "card/background.h"
#include "card/shape_operations.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace tisnar {
namespace {

struct Cell {
  int column, row;
};

FloatRect cellRect(Cell c, float inset = 20) {
  const float w = 2126.0f / 6, h = 1182.0f / 4;
  return {c.column * w + inset, c.row * h + inset, (c.column + 1) * w - inset, (c.row + 1) * h - inset};
}

bool hasInk(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) > 0) return true;
  return false;
}

struct Gallery {
  TCanvas canvas;
  std::vector<TBitmapLayer*> layers;
  TShapesOval* veil = nullptr;
};

/// Six columns by four rows of cells on a 90 × 50 mm card with a frame.
void buildGallery(Gallery& g) {
  TCanvas& canvas = g.canvas;
  std::vector<TBitmapLayer*>& layers = g.layers;
  CardSettings s;
  s.sizeChoice = SizeChoice::vsRus;
  s.back = {BackKind::Two, colors::clWhite, 0x00F8F0E8, 0x00D8E8F0, TwoColorStyle::GradHorizontal, {}};
  s.useFrame = true;
  s.frameColor = 0x00604020;
  canvas.setBitmapSize(s.bitmapSizePx());
  ASSERT_TRUE(paintBackground(canvas, s));

  int column = 0;
  // Row 0: rectangles, one per outline type and width.
  struct Outline {
    TOutlineType type;
    float width;
  } outlines[] = {{TOutlineType::otSolid, 1}, {TOutlineType::otSolid, 10},  {TOutlineType::otDouble, 3},
                  {TOutlineType::otDouble, 15}, {TOutlineType::otDashed, 1}, {TOutlineType::otDashed, 8}};
  for (const Outline& o : outlines) {
    auto* r = canvas.layers().create<TShapesRectangle>();
    r->setFillColor(0xFFFFD080);
    r->setOutlineColor(0xFF203060);
    r->setOutlineType(o.type);
    r->setOutlineWidth(o.width);
    r->setDashLength(30);
    r->setRounded(column % 2 == 1);
    r->setRadius(30);
    r->setLocation(cellRect({column++, 0}));
    layers.push_back(r);
  }
  // Row 1: ovals with the three gradients, a circle, a turned oval, a dashed one.
  column = 0;
  for (int i = 0; i < 6; ++i) {
    auto* o = canvas.layers().create<TShapesOval>();
    o->setFillType(TFillType::ftGradient);
    o->setGradientType(TGradientType(i % 3));
    o->setGradientColor1(0xFF1040C0);
    o->setGradientColor2(0xFFFFFFFF);
    o->setOutlineWidth(i == 5 ? 6 : 3);
    o->setOutlineType(i == 5 ? TOutlineType::otDashed : TOutlineType::otSolid);
    o->setCircle(i == 3);
    o->setAngle(i == 4 ? 30 : 0);
    o->setLocation(cellRect({column++, 1}));
    layers.push_back(o);
  }
  // Row 2: lines at several angles, widths and types, with arrow heads.
  column = 0;
  struct LineCase {
    float angle, width;
    TOutlineType type;
    TArrows arrows;
  } lines[] = {{0, 6, TOutlineType::otSolid, {true, true}},   {20, 6, TOutlineType::otDashed, {}},
               {45, 1, TOutlineType::otSolid, {false, true}}, {90, 3, TOutlineType::otDouble, {}},
               {135, 15, TOutlineType::otDouble, {}},         {160, 1, TOutlineType::otDashed, {true, false}}};
  for (const LineCase& l : lines) {
    auto* line = canvas.layers().create<TShapesLine>();
    line->setOutlineColor(0xFF802020);
    line->setOutlineType(l.type);
    line->setOutlineWidth(l.width);
    line->setDashLength(40);
    line->setArrows(l.arrows);
    line->setArrowSize(40);
    line->setAngle(l.angle);
    line->setLocation(cellRect({column++, 2}));
    layers.push_back(line);
  }
  // Row 3: a rounded rectangle with a radial gradient, pictures with alpha and vectors.
  auto* rr = canvas.layers().create<TShapesRectangle>();
  rr->setFillType(TFillType::ftGradient);
  rr->setGradientType(TGradientType::gtRadial);
  rr->setGradientColor1(0xFFFFFFFF);
  rr->setGradientColor2(0xFF008040);
  rr->setRounded(true);
  rr->setRadius(60);
  rr->setOutline(false);
  rr->setLocation(cellRect({0, 3}));
  layers.push_back(rr);
  column = 1;
  for (const char* name : {"logo_alpha.png", "shape.svg", "tiny.wmf", "texture_100x50.png"}) {
    auto* p = canvas.layers().create<TPicturesLayer>();
    p->setLocation(cellRect({column++, 3}));
    p->Image = test::cardFixture(name);
    const Status st = loadLayerPicture(*p, {});
    ASSERT_TRUE(st) << name << ": " << st.details().toStdString();
    layers.push_back(p);
  }
  // A half-transparent shape over the pictures: master alpha.
  auto* veil = g.veil = canvas.layers().create<TShapesOval>();
  veil->setFillColor(0xFFFF0000);
  veil->setOutline(false);
  veil->setOpacity(100);
  veil->setLocation({1300, 900, 1700, 1160});

}

QImage render(const TCanvas& canvas) {
  QImage card(canvas.bitmap().size(), QImage::Format_ARGB32_Premultiplied);
  card.fill(Qt::transparent);
  QPainter p(&card);
  canvas.render(p, QRectF(card.rect()));
  p.end();
  return card;
}

QPoint centreOf(Cell c) { return cellRect(c).toQRectF().center().toPoint(); }

/// Whether `px` is `color` within `tolerance` levels a channel, and opaque.
::testing::AssertionResult isColour(QRgb px, QRgb color, int tolerance = 2) {
  if (qAlpha(px) == 255 && std::abs(qRed(px) - qRed(color)) <= tolerance &&
      std::abs(qGreen(px) - qGreen(color)) <= tolerance &&
      std::abs(qBlue(px) - qBlue(color)) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hex << px << " is not " << color;
}

TEST(ShapeGallery, EveryKindAndOutlineTypeShowsWhereItIsPlaced) {
  Gallery g;
  ASSERT_NO_FATAL_FAILURE(buildGallery(g));
  for (TBitmapLayer* l : g.layers) EXPECT_TRUE(hasInk(l->bitmap())) << l->tag();
  const QImage card = render(g.canvas);
  ASSERT_EQ(card.size(), QSize(2126, 1182));
  const QRgb fill = qRgb(0xFF, 0xD0, 0x80), outline = qRgb(0x20, 0x30, 0x60);

  // The frame's colour (the system colour 0x00604020 is blue 0x60, green 0x40, red 0x20).
  EXPECT_TRUE(isColour(card.pixel(1, 1), qRgb(0x20, 0x40, 0x60)));

  // Row 0: every rectangle is filled at its centre, whatever its outline.
  for (int column = 0; column < 6; ++column)
    EXPECT_TRUE(isColour(card.pixel(centreOf({column, 0})), fill)) << column;
  // The 10-px solid band lies inside the left edge (374.3); the 15-px double outline of the
  // cell at 1083 is two 5-px bands with the fill between them.
  const int y0 = centreOf({0, 0}).y();
  EXPECT_TRUE(isColour(card.pixel(379, y0), outline));
  EXPECT_TRUE(isColour(card.pixel(390, y0), fill));
  EXPECT_TRUE(isColour(card.pixel(1085, y0), outline));
  EXPECT_TRUE(isColour(card.pixel(1090, y0), fill));
  EXPECT_TRUE(isColour(card.pixel(1095, y0), outline));
  EXPECT_TRUE(isColour(card.pixel(1101, y0), fill));

  // Row 1: gradients from (16, 64, 192) to white. A radial one starts at its centre; the
  // horizontal and vertical ones are half way there at the centre and run along their axis.
  const QRgb first = qRgb(16, 64, 192), halfWay = qRgb(135, 159, 223);
  for (int column : {2, 5}) EXPECT_TRUE(isColour(card.pixel(centreOf({column, 1})), first)) << column;
  for (int column : {0, 1, 3})
    EXPECT_TRUE(isColour(card.pixel(centreOf({column, 1})), halfWay, 4)) << column;
  const QPoint c0 = centreOf({0, 1}), c1 = centreOf({1, 1});
  EXPECT_LT(qRed(card.pixel(c0 - QPoint(100, 0))), qRed(card.pixel(c0)) - 60);
  EXPECT_GT(qRed(card.pixel(c0 + QPoint(100, 0))), qRed(card.pixel(c0)) + 60);
  EXPECT_TRUE(isColour(card.pixel(c0 + QPoint(0, 60)), card.pixel(c0), 1));  // no change down
  EXPECT_LT(qRed(card.pixel(c1 - QPoint(0, 60))), qRed(card.pixel(c1)) - 40);
  EXPECT_TRUE(isColour(card.pixel(c1 + QPoint(60, 0)), card.pixel(c1), 1));  // no change across

  // Row 2, first cell: a 6-px horizontal line through the middle, with an arrow head at each
  // end 40 px long and 2 × 40 / 3 px wide at its base: 8 px off the line, 30 px from the tip,
  // lies inside the head and outside the stroke.
  const QRgb line = qRgb(0x80, 0x20, 0x20);
  const FloatRect lineCell = cellRect({0, 2});
  const int ly = int((lineCell.top + lineCell.bottom) / 2);
  EXPECT_TRUE(isColour(card.pixel(centreOf({0, 2})), line));
  EXPECT_FALSE(isColour(card.pixel(centreOf({0, 2}) + QPoint(0, 8)), line, 60));
  EXPECT_TRUE(isColour(card.pixel(int(lineCell.left) + 30, ly + 8), line));
  EXPECT_TRUE(isColour(card.pixel(int(lineCell.right) - 30, ly - 8), line));

  // Row 3, first cell: a radial gradient from white at the centre to (0, 128, 64) outward.
  const QPoint r = centreOf({0, 3});
  EXPECT_TRUE(isColour(card.pixel(r), qRgb(255, 255, 255)));
  EXPECT_LT(qRed(card.pixel(r - QPoint(140, 0))), 60);
  EXPECT_GT(qGreen(card.pixel(r - QPoint(140, 0))), qRed(card.pixel(r - QPoint(140, 0))) + 60);

  // The half-transparent veil: red at 100/255 over what the card shows without it.
  g.veil->setVisible(false);
  const QRgb below = render(g.canvas).pixel(1500, 1030);
  const QRgb veiled = card.pixel(1500, 1030);
  EXPECT_NEAR(qRed(veiled), (255 * 100 + qRed(below) * 155) / 255.0, 2);
  EXPECT_NEAR(qGreen(veiled), qGreen(below) * 155 / 255.0, 2);
  EXPECT_NEAR(qBlue(veiled), qBlue(below) * 155 / 255.0, 2);
}

// Not a check: writes the gallery as PNG for a look, to TISNAR_GALLERY_PNG or gallery.png in
// the build folder. Run with --gtest_also_run_disabled_tests.
TEST(ShapeGallery, DISABLED_WriteGallery) {
  Gallery g;
  ASSERT_NO_FATAL_FAILURE(buildGallery(g));
  const QString named = qEnvironmentVariable("TISNAR_GALLERY_PNG");
  const QString out = named.isEmpty() ? QStringLiteral(TISNAR_BINARY_DIR "/gallery.png") : named;
  ASSERT_TRUE(render(g.canvas).save(out)) << out.toStdString();
  std::printf("gallery written to %s\n", qPrintable(out));
}

}  // namespace
}  // namespace tisnar
