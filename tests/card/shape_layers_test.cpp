// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/shape_layers.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tisnar {
namespace {

using namespace shape_geometry;

constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

template <class T>
T* addShape(TCanvas& canvas, FloatRect where) {
  auto* s = canvas.layers().create<T>();
  s->setLocation(where);
  return s;
}

QRectF bounds(const TShapesLayer& s) { return s.Polygon().at(0).points.boundingRect(); }

// ---------------------------------------------------------------- geometry

TEST(ShapeGeometry, RoundedRectangleWithAHugeRadiusIsFourArcsWithoutEdges) {
  TCanvas canvas;
  auto* r = addShape<TShapesRectangle>(canvas, {0, 0, 401, 401});
  r->setRadius(1000);
  r->setRounded(true);
  const QPolygonF& c = r->Polygon().at(0).points;
  EXPECT_EQ(c.size(), 4 * 24);  // R = min(1000, 200, 200): no edge has positive length
  for (const QPointF& p : c) EXPECT_NEAR(std::hypot(p.x() - 200, p.y() - 200), 200, 1.0);
  // Fitting after the (zero) rotation stretches the chords out to the box.
  EXPECT_NEAR(bounds(*r).left(), 0, 1e-3);
  EXPECT_NEAR(bounds(*r).right(), 400, 1e-3);
}

TEST(ShapeGeometry, RoundedRectangleKeepsItsStraightEdges) {
  const QPolygonF c = rectangleContour(400, 200, true, 10);
  EXPECT_EQ(c.size(), 4 * 24 + 4 * 2);
  EXPECT_EQ(c.first(), QPointF(0, 10));
  EXPECT_EQ(c[1], QPointF(0, 190));
}

TEST(ShapeGeometry, CircleInAWideLayerIsCentredAndNotRotated) {
  TCanvas canvas;
  auto* o = addShape<TShapesOval>(canvas, {0, 0, 400, 200});
  o->setAngle(30);
  o->setCircle(true);
  const QPolygonF& c = o->Polygon().at(0).points;
  ASSERT_EQ(c.size(), 100);
  for (const QPointF& p : c) EXPECT_NEAR(std::hypot(p.x() - 199.5, p.y() - 99.5), 99.5, 1e-4);
}

TEST(ShapeGeometry, RotatedOvalIsFittedBackIntoItsBox) {
  TCanvas canvas;
  auto* o = addShape<TShapesOval>(canvas, {0, 0, 301, 101});
  o->setAngle(90);
  const QRectF b = bounds(*o);
  // Turned upright, it must shrink to the box's height: 100 / 300 of its former size.
  EXPECT_NEAR(b.height(), 100, 1e-3);
  EXPECT_NEAR(b.width(), 100.0 / 3, 0.05);
  EXPECT_NEAR(b.center().x(), 150, 1e-3);
}

TEST(ShapeGeometry, LinesRunThroughTheCentreAtTheirAngle) {
  struct Case {
    float angle;
    QPointF start, end;
  } cases[] = {
      {0, {0, 50}, {200, 50}},
      {90, {100, 0}, {100, 100}},
      {45, {50, 0}, {150, 100}},  // clipped by the top and bottom edges
  };
  TCanvas canvas;
  for (const Case& c : cases) {
    auto* l = addShape<TShapesLine>(canvas, {0, 0, 201, 101});
    l->setAngle(c.angle);
    const QPolygonF& p = l->Polygon().at(0).points;
    ASSERT_EQ(p.size(), 2);
    EXPECT_FALSE(l->Polygon().at(0).closed);
    EXPECT_NEAR(p[0].x(), c.start.x(), 1e-3) << c.angle;
    EXPECT_NEAR(p[0].y(), c.start.y(), 1e-3) << c.angle;
    EXPECT_NEAR(p[1].x(), c.end.x(), 1e-3) << c.angle;
    EXPECT_NEAR(p[1].y(), c.end.y(), 1e-3) << c.angle;
  }
}

TEST(ShapeGeometry, DiagonalLineInASquareRunsCornerToCorner) {
  TCanvas canvas;
  auto* l = addShape<TShapesLine>(canvas, {10, 10, 111, 111});
  l->setAngle(45);
  const QPolygonF& p = l->Polygon().at(0).points;
  EXPECT_NEAR(p[0].x(), 0, 1e-3);
  EXPECT_NEAR(p[0].y(), 0, 1e-3);
  EXPECT_NEAR(p[1].x(), 100, 1e-3);
  EXPECT_NEAR(p[1].y(), 100, 1e-3);
}

TEST(ShapeGeometry, OutcodeClipping) {
  QPointF a(-10, 5), b(30, 5);
  ASSERT_TRUE(clipSegment(a, b, 20, 10));
  EXPECT_EQ(a, QPointF(0, 5));
  EXPECT_EQ(b, QPointF(20, 5));
  QPointF c(-10, -10), d(-1, 20);  // wholly left of the rectangle
  EXPECT_FALSE(clipSegment(c, d, 20, 10));
  QPointF e(-5, -5), f(25, 15);  // from the top-left corner region out through the bottom
  ASSERT_TRUE(clipSegment(e, f, 20, 10));
  EXPECT_NEAR(e.x(), 2.5, 1e-9);
  EXPECT_NEAR(e.y(), 0, 1e-9);
  EXPECT_NEAR(f.x(), 17.5, 1e-9);
  EXPECT_NEAR(f.y(), 10, 1e-9);
}

TEST(ShapeGeometry, ArrowHeadsMoveTheLineEnds) {
  TCanvas canvas;
  auto* l = addShape<TShapesLine>(canvas, {0, 0, 201, 41});
  l->setArrowSize(30);
  l->setArrows({true, true});
  const QPolygonF& p = l->Polygon().at(0).points;
  EXPECT_NEAR(p[0].x(), 30, 1e-4);
  EXPECT_NEAR(p[1].x(), 170, 1e-4);
  // Both heads: tip at the old end, base 30 further in, half-base 10.
  const QRectF heads = l->ArrowsPoly().boundingRect();
  EXPECT_NEAR(heads.left(), 0, 1e-4);
  EXPECT_NEAR(heads.right(), 200, 1e-4);
  EXPECT_NEAR(heads.top(), 10, 1e-4);
  EXPECT_NEAR(heads.bottom(), 30, 1e-4);
}

TEST(ShapeGeometry, InsetOfAConvexContour) {
  const QPolygonF square = rectangleContour(100, 100, false, 0);
  EXPECT_EQ(insetConvex(square, 10).boundingRect(), QRectF(10, 10, 80, 80));
  EXPECT_TRUE(insetConvex(square, 60).isEmpty());  // nothing left past the middle
}

TEST(ShapeGeometry, DashesAlternateAlongTheContourAndKeepCorners) {
  // Runs of 10 along a 25 × 20 rectangle, starting down its left edge.
  const std::vector<QPolygonF> d = dashes(rectangleContour(25, 20, false, 0), true, 20);
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[0], QPolygonF({QPointF(0, 0), QPointF(0, 10)}));
  EXPECT_EQ(d[1], QPolygonF({QPointF(0, 20), QPointF(10, 20)}));
  // The third run (40..50 along the contour) turns the bottom-right corner with it.
  EXPECT_EQ(d[2], QPolygonF({QPointF(20, 20), QPointF(25, 20), QPointF(25, 15)}));
  // A zero dash length cannot hang: runs are at least a pixel long.
  EXPECT_LE(dashes(rectangleContour(30, 20, false, 0), true, 0).size(), 60u);
}

/// The dashes along the middle row of a horizontal line's bitmap: the length of each "on"
/// run, in pixels.
std::vector<int> dashRunsAlongTheMiddle(const QImage& image) {
  std::vector<int> runs;
  const int y = image.height() / 2;
  int run = 0;
  for (int x = 0; x < image.width(); ++x) {
    if (qAlpha(image.pixel(x, y)) >= 128) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  if (run > 0) runs.push_back(run);
  return runs;
}

TEST(ShapeLayer, DashesTooFineForTheirLineAreDrawnCoarserAndVisibleOnesAsStored) {
  // A card file may hold a line 2000 wide with dashes 2 long: a piece per pixel of length,
  // each as long as the line is broad. Such dashes are drawn a twentieth of the width long;
  // the panel's extremes (width 100 with dashes of 10, or thin lines) stay as they were.
  struct Case {
    float width, dashLength;
    int run;  ///< the "on" run expected along the line
  } cases[] = {{400, 2, 20}, {2000, 2, 100}, {100, 10, 5}, {100, 200, 100}, {3, 10, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << ", dash " << c.dashLength);
    EXPECT_DOUBLE_EQ(visibleDashLength(c.dashLength, c.width), std::max<double>(c.dashLength, 2.0 * c.run));
    TCanvas canvas;
    auto* l = canvas.layers().create<TShapesLine>();
    l->setOutlineType(TOutlineType::otDashed);
    l->setOutlineWidth(c.width);
    l->setDashLength(c.dashLength);
    l->setLocation({0, 0, 1001, std::max(21.0f, c.width + 1)});
    const std::vector<int> runs = dashRunsAlongTheMiddle(l->bitmap());
    ASSERT_GE(runs.size(), 2u);
    EXPECT_LE(runs.size(), size_t(1000 / (2 * c.run) + 1));
    for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_NEAR(runs[i], c.run, 1) << "dash " << i;
  }
}

TEST(ShapeLayer, BitmapIsTheCeilingOfTheLocation) {
  TCanvas canvas;
  auto* r = addShape<TShapesRectangle>(canvas, {10, 10, 110.2f, 60});
  EXPECT_EQ(r->bitmap().size(), QSize(101, 50));
  r->setLocation({10.5f, 10, 110.7f, 60});  // same pixel size: moved, not re-rasterised
  EXPECT_EQ(r->paintCount(), 1);
  r->setLocation({0, 0, 0, 10});  // empty: no bitmap, nothing drawn
  EXPECT_TRUE(r->bitmap().isNull());
  r->setLocation({0, 0, 1e9f, 1e9f});  // far beyond reason (a damaged file)
  EXPECT_TRUE(r->bitmap().isNull());
}

TEST(ShapeLayer, UnchangedPropertiesNeitherRebuildNorRepaint) {
  TCanvas canvas;
  auto* r = addShape<TShapesRectangle>(canvas, {0, 0, 50, 50});
  QSignalSpy spy(&canvas, &TCanvas::changed);
  const int painted = r->paintCount();
  r->setFillColor(r->FillColor());
  r->setOutlineWidth(1.0f);
  r->setAngle(0);
  r->setRounded(false);
  r->setLocation(r->location());
  EXPECT_EQ(r->paintCount(), painted);
  EXPECT_EQ(spy.count(), 0);
  r->setOutlineWidth(2.5f);
  EXPECT_EQ(r->paintCount(), painted + 1);
  EXPECT_EQ(spy.count(), 1);
}

TEST(ShapeLayer, AttributesFromADamagedFileStillDrawSomethingSane) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  TCanvas canvas;
  auto* l = canvas.layers().create<TShapesLine>();
  l->setAngle(nan);
  l->setOutlineType(TOutlineType::otDashed);
  l->setOutlineWidth(inf);
  l->setDashLength(nan);
  l->setArrowSize(inf);
  l->setArrows({true, true});
  l->setLocation({0, 0, 300, 50});
  EXPECT_EQ(l->bitmap().size(), QSize(300, 50));
  auto* r = canvas.layers().create<TShapesRectangle>();
  r->setRounded(true);
  r->setRadius(nan);
  r->setAngle(inf);
  r->setOutlineWidth(-5);
  r->setLocation({0, 0, 100, 100});
  EXPECT_EQ(r->bitmap().size(), QSize(100, 100));
  for (const QPointF& p : r->Polygon().at(0).points) EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
}

// ---------------------------------------------------------------- painting

TShapesRectangle* whiteSquare(TCanvas& canvas, float outlineWidth, TOutlineType type = TOutlineType::otSolid) {
  auto* r = canvas.layers().create<TShapesRectangle>();
  r->setFillColor(kWhite);
  r->setOutlineColor(kBlack);
  r->setOutlineType(type);
  r->setOutlineWidth(outlineWidth);
  r->setDashLength(20);
  r->setLocation({0, 0, 101, 101});
  return r;
}

TEST(ShapePainting, OutlineWidthOneIsAOnePixelLineWhileOneAndAHalfIsABand) {
  TCanvas canvas;
  const QImage thin = whiteSquare(canvas, 1)->bitmap();
  EXPECT_EQ(thin.pixel(0, 50), kBlack);
  EXPECT_EQ(thin.pixel(1, 50), kWhite);
  const QImage band = whiteSquare(canvas, 1.5f)->bitmap();
  EXPECT_NE(band.pixel(0, 50), kBlack);  // the band's outer half pixel only
  EXPECT_EQ(band.pixel(1, 50), kBlack);
  EXPECT_EQ(band.pixel(2, 50), kWhite);
}

TEST(ShapePainting, EveryOutlineTypeOfAClosedShape) {
  struct Case {
    TOutlineType type;
    float width;
    std::vector<std::pair<QPoint, bool>> black;  // pixel, whether it is outline black
  } cases[] = {
      {TOutlineType::otSolid, 9, {{{4, 50}, true}, {{8, 50}, true}, {{10, 50}, false}}},
      // Double 3: two one-pixel lines at 0 and 2.
      {TOutlineType::otDouble, 3, {{{0, 50}, true}, {{1, 50}, false}, {{2, 50}, true}, {{3, 50}, false}}},
      // Double 9: bands 0..3 and 6..9 from the edge.
      {TOutlineType::otDouble, 9, {{{2, 50}, true}, {{4, 50}, false}, {{7, 50}, true}, {{10, 50}, false}}},
      // Dashed, runs of 10 down the left edge: on 0..10, off 10..20, on 20..30.
      {TOutlineType::otDashed, 1, {{{0, 5}, true}, {{0, 15}, false}, {{0, 25}, true}, {{1, 5}, false}}},
      // Widened dashes grow inwards only.
      {TOutlineType::otDashed, 6, {{{1, 5}, true}, {{4, 5}, true}, {{8, 5}, false}, {{2, 15}, false}}},
  };
  for (const Case& c : cases) {
    TCanvas canvas;
    const QImage img = whiteSquare(canvas, c.width, c.type)->bitmap();
    for (auto [p, black] : c.black)
      EXPECT_EQ(img.pixel(p) == kBlack, black) << int(c.type) << " " << c.width << " at " << p.x() << "," << p.y();
    EXPECT_EQ(img.pixel(50, 50), kWhite);
  }
}

TEST(ShapePainting, NoOutlineAndTheFillIsOpaqueWhateverTheColoursAlpha) {
  TCanvas canvas;
  auto* r = canvas.layers().create<TShapesRectangle>();
  r->setOutline(false);
  r->setFillColor(0x004080FF);  // the add command's colour: alpha byte 0
  r->setLocation({0, 0, 20, 20});
  EXPECT_EQ(r->bitmap().pixel(10, 10), 0xFF4080FFu);
  // The edge pixel is covered by half: antialiased.
  EXPECT_GT(qAlpha(r->bitmap().pixel(0, 10)), 0);
  EXPECT_LT(qAlpha(r->bitmap().pixel(0, 10)), 255);
}

TEST(ShapePainting, EveryOutlineTypeOfALine) {
  struct Case {
    TOutlineType type;
    float width;
    std::vector<std::pair<QPoint, bool>> inked;
  } cases[] = {
      {TOutlineType::otSolid, 1, {{{50, 20}, true}, {{50, 19}, false}}},
      {TOutlineType::otSolid, 6, {{{50, 18}, true}, {{50, 22}, true}, {{50, 24}, false}}},
      // Double 3: the outline of a 2-pixel stroke, drawn as a closed one-pixel line.
      {TOutlineType::otDouble, 3, {{{50, 19}, true}, {{50, 20}, false}, {{50, 21}, true}}},
      // Double 9: strokes 3 wide on both sides, the middle left clear.
      {TOutlineType::otDouble, 9, {{{50, 16}, true}, {{50, 20}, false}, {{50, 24}, true}}},
      // Dashes of 25 from the start: on 0..25, off 25..50.
      {TOutlineType::otDashed, 1, {{{10, 20}, true}, {{35, 20}, false}, {{60, 20}, true}}},
      {TOutlineType::otDashed, 6, {{{10, 18}, true}, {{35, 20}, false}, {{60, 22}, true}}},
  };
  for (const Case& c : cases) {
    TCanvas canvas;
    auto* l = canvas.layers().create<TShapesLine>();
    l->setOutlineType(c.type);
    l->setOutlineWidth(c.width);
    l->setDashLength(50);
    l->setLocation({0, 0, 201, 41});
    for (auto [p, inked] : c.inked)
      EXPECT_EQ(qAlpha(l->bitmap().pixel(p)) > 128, inked)
          << int(c.type) << " " << c.width << " at " << p.x() << "," << p.y();
  }
}

/// Whether the pixels met walking from `a` to `b` are inked (alpha ≥ 128), as runs: the
/// length of each run of equal pixels, in steps of one pixel, the half-covered end pixels
/// left out.
std::vector<int> runsAlong(const QImage& image, QPointF a, QPointF b, bool* firstInked) {
  std::vector<int> runs;
  const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
  bool last = false;
  for (int t = 1; t < int(len); ++t) {
    const QPointF p = a + (b - a) * (t / len);
    const bool inked = qAlpha(image.pixel(std::clamp(int(std::lround(p.x())), 0, image.width() - 1),
                                          std::clamp(int(std::lround(p.y())), 0, image.height() - 1))) >= 128;
    if (runs.empty()) *firstInked = inked;
    if (runs.empty() || inked != last) runs.push_back(0);
    ++runs.back();
    last = inked;
  }
  return runs;
}

TEST(ShapePainting, ALineBroaderThanThePanelMakesKeepsItsDashesInsideItsStroke) {
  // Width 1600 and dash 2 (a hand-made file): dashes of 80 on and 80 off along the line,
  // with square ends and nothing outside the solid stroke of the same width.
  auto draw = [](TCanvas& canvas, TOutlineType type) {
    auto* l = canvas.layers().create<TShapesLine>();
    l->setAngle(30);
    l->setOutlineType(type);
    l->setOutlineWidth(1600);
    l->setDashLength(2);
    l->setLocation({0, 0, 3001, 1601});
    return l;
  };
  TCanvas canvas;
  const QImage solid = draw(canvas, TOutlineType::otSolid)->bitmap();
  TShapesLine* dashed = draw(canvas, TOutlineType::otDashed);
  const QImage image = dashed->bitmap();
  ASSERT_EQ(image.size(), solid.size());
  int inked = 0, outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) < 128) continue;
      ++inked;
      if (qAlpha(solid.pixel(x, y)) == 0) ++outside;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inked, 0);
  const QPolygonF& centre = dashed->Polygon().at(0).points;
  bool firstInked = false;
  const std::vector<int> runs = runsAlong(image, centre.first(), centre.last(), &firstInked);
  EXPECT_TRUE(firstInked);
  ASSERT_GE(runs.size(), 10u);
  for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_NEAR(runs[i], 80, 2) << "run " << i;
}

TEST(ShapePainting, AClosedOutlineBroaderThanThePanelMakesStaysInsideItsShape) {
  // An outline 2000 wide on a shape 1500 × 900: dashes of 100 around the contour, growing
  // inwards no further than the middle, and nothing painted outside the shape.
  for (bool oval : {true, false}) {
    SCOPED_TRACE(oval ? "oval" : "turned rectangle");
    TCanvas canvas;
    TShapesLayer* shape = nullptr;
    if (oval) {
      shape = canvas.layers().create<TShapesOval>();
    } else {
      auto* r = canvas.layers().create<TShapesRectangle>();
      r->setAngle(30);
      shape = r;
    }
    shape->setFillColor(kWhite);
    shape->setOutlineColor(kBlack);
    shape->setOutlineType(TOutlineType::otDashed);
    shape->setOutlineWidth(2000);
    shape->setDashLength(2);
    shape->setLocation({0, 0, 1501, 901});
    const QImage image = shape->bitmap();
    QPainterPath inside;
    inside.addPolygon(shape->Polygon().at(0).points);
    int outside = 0;
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3) {
        // Two pixels clear of the contour, for the antialiased edge.
        const QRectF around(x - 2, y - 2, 4, 4);
        if (!inside.intersects(around) && qAlpha(image.pixel(x, y)) != 0) ++outside;
      }
    EXPECT_EQ(outside, 0);
    // Just inside the contour, from one point of it halfway round: black dashes and gaps.
    const QPolygonF& c = shape->Polygon().at(0).points;
    const QPointF middle(750, 450);
    int dashes = 0, gaps = 0;
    bool last = false;
    for (int i = 0; i < c.size(); ++i) {
      const QPointF a = middle + (c[i] - middle) * 0.97, b = middle + (c[(i + 1) % c.size()] - middle) * 0.97;
      const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
      for (int t = 0; t < int(len); ++t) {
        const QPointF p = a + (b - a) * (t / len);
        const bool black = image.pixel(int(std::lround(p.x())), int(std::lround(p.y()))) == kBlack;
        if (black && !last) ++dashes;
        if (!black && last) ++gaps;
        last = black;
      }
    }
    EXPECT_GE(dashes, 10);
    EXPECT_GE(gaps, 10);
  }
}

TEST(ShapePainting, ABroadDashedOutlineCoveringItsShapePaintsEachPartOfItOnce) {
  // Width 4000 on a shape 4252 × 2364 (the largest card at 1200 dpi): the band covers the
  // whole inside, so the dashes cover half of it. What the drawing fills (pieces, bars and
  // sectors together) stays near that half: pieces of dashes overlapping one another cost
  // more than the solid outline.
  auto polygonArea = [](const QPolygonF& poly) {
    double a = 0;
    for (int i = 0, n = int(poly.size()); i < n; ++i)
      a += poly[i].x() * poly[(i + 1) % n].y() - poly[(i + 1) % n].x() * poly[i].y();
    return std::abs(a) / 2;
  };
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    TCanvas canvas;
    TShapesLayer* shape = nullptr;
    if (kind == 2) {
      shape = canvas.layers().create<TShapesOval>();
    } else {
      auto* r = canvas.layers().create<TShapesRectangle>();
      r->setAngle(kind == 1 ? 30 : 0);
      shape = r;
    }
    shape->setOutlineType(TOutlineType::otDashed);
    shape->setOutlineWidth(4000);
    shape->setDashLength(4);
    shape->setLocation({0, 0, 4252, 2364});
    const TOutlineGeometry& g = shape->OutlinePoly();
    double drawn = 0;
    for (const QPolygonF& piece : g.pieces) drawn += polygonArea(piece);
    for (const QPolygonF& sector : g.sectors) drawn += polygonArea(sector);
    for (const TOutlineGeometry::Bar& bar : g.bars) drawn += bar.centre.length() * bar.width;
    const double area = polygonArea(shape->Polygon().at(0).points);
    EXPECT_GT(drawn, 0.45 * area);
    EXPECT_LT(drawn, 0.55 * area);
  }
}

TEST(ShapePainting, ArrowHeadsArePaintedInTheOutlineColour) {
  TCanvas canvas;
  auto* l = canvas.layers().create<TShapesLine>();
  l->setOutlineColor(0xFFFF0000);
  l->setArrowSize(30);
  l->setArrows({true, false});
  l->setLocation({0, 0, 201, 41});
  EXPECT_EQ(l->bitmap().pixel(25, 25), 0xFFFF0000u);  // inside the head, off the line
}

// ---------------------------------------------------------------- gradient colours

TEST(GradientFiller, ColoursFollowTheIntegerFormulas) {
  // 300 × 200 layer: W = 299, H = 199; colours (200, 0, 50) to (0, 255, 60).
  struct Case {
    TGradientType type;
    QPoint pixel;
    QRgb expected;
  } cases[] = {
      // t = 100, D = 300: 200 − 66 (toward zero), 85, 53.
      {TGradientType::gtHorisontal, {100, 50}, qRgb(134, 85, 53)},
      {TGradientType::gtHorisontal, {1, 10}, qRgb(200, 0, 50)},  // t = 1: every step below one
      // t = 50, D = 200.
      {TGradientType::gtVertical, {10, 50}, qRgb(150, 63, 52)},
      // Centre (149, 99), m = 149: dx = 87, dy = 118, r = round(146.6) = 147.
      {TGradientType::gtRadial, {200, 30}, qRgb(86, 146, 55)},
      {TGradientType::gtRadial, {149, 99}, qRgb(200, 0, 50)},
  };
  for (const Case& c : cases) {
    TCanvas canvas;
    auto* r = canvas.layers().create<TShapesRectangle>();
    r->setOutline(false);
    r->setFillType(TFillType::ftGradient);
    r->setGradientType(c.type);
    r->setGradientColor1(0x00C80032);  // alpha bytes are ignored
    r->setGradientColor2(0x0000FF3C);
    r->setLocation({0, 0, 300, 200});
    EXPECT_EQ(r->Filler().colorAt(c.pixel.x(), c.pixel.y()), c.expected) << int(c.type);
    EXPECT_EQ(r->bitmap().pixel(c.pixel), c.expected) << int(c.type);
  }
}

TEST(GradientFiller, RadialCornersStayInsideTheTable) {
  TGradientPolygonFiller f;
  f.MyType = TGradientType::gtRadial;
  f.Color1 = kBlack;
  f.Color2 = kWhite;
  f.Rect = QRectF(0, 0, 100, 20);
  // Far corner: dx = dy = 255 → r = 255 → 255 * 255 / 256 = 254.
  EXPECT_EQ(f.colorAt(0, 0), qRgb(254, 254, 254));
  EXPECT_EQ(f.colorAt(1000, -1000), qRgb(254, 254, 254));
  f.Rect = QRectF(5, 5, 0, 0);  // degenerate: no division by zero
  EXPECT_EQ(f.render(QSize(3, 3)).size(), QSize(3, 3));
}

}  // namespace
}  // namespace tisnar
