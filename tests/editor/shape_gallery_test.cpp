// A whole card with one shape of every kind and outline type, pictures with alpha and
// vector pictures, composed through the canvas's one drawing path. Set TISNAR_GALLERY_PNG
// to a file name to keep the picture for a look.
#include "editor/background.h"
#include "editor/shape_operations.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace tisnar {
namespace {

QString fixture(const char* name) { return test::dataDir() + QStringLiteral("/editor/") + QLatin1String(name); }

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

TEST(ShapeGallery, EveryKindAndOutlineTypeRendersOnACard) {
  CardSettings s;
  s.sizeChoice = SizeChoice::vsRus;
  s.back = {BackKind::Two, colors::clWhite, 0x00F8F0E8, 0x00D8E8F0, TwoColorStyle::GradHorizontal, {}};
  s.useFrame = true;
  s.frameColor = 0x00604020;
  TCanvas canvas;
  canvas.setBitmapSize(s.bitmapSizePx());
  ASSERT_TRUE(SetVisaBack(canvas, s));

  std::vector<TBitmapLayer*> layers;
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
    auto* p = CreatePicLayer(canvas);
    p->setLocation(cellRect({column++, 3}));
    p->Image = fixture(name);
    const Status st = OpenForPics(*p, {});
    ASSERT_TRUE(st) << name << ": " << st.details().toStdString();
    layers.push_back(p);
  }
  // A half-transparent shape over the pictures: master alpha.
  auto* veil = canvas.layers().create<TShapesOval>();
  veil->setFillColor(0xFFFF0000);
  veil->setOutline(false);
  veil->setOpacity(100);
  veil->setLocation({1300, 900, 1700, 1160});

  for (TBitmapLayer* l : layers) EXPECT_TRUE(hasInk(l->bitmap())) << l->tag();

  QImage card(canvas.bitmap().size(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&card);
  canvas.render(p, QRectF(card.rect()));
  p.end();
  // The veil's red shows through at 100/255 over whatever lies below it.
  const QRgb veiled = card.pixel(1500, 1030);
  EXPECT_GT(qRed(veiled), qGreen(veiled));
  EXPECT_EQ(qAlpha(card.pixel(1, 1)), 255);

  EXPECT_TRUE(card.save(test::scratchDir() + QStringLiteral("/gallery.png")));
  const QString keep = qEnvironmentVariable("TISNAR_GALLERY_PNG");
  if (!keep.isEmpty()) EXPECT_TRUE(card.save(keep));
}

}  // namespace
}  // namespace tisnar
