// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/shape_layers.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

namespace tisnar {

namespace {

/// How far beyond its bitmap a piece of outline is drawn as it is; a piece reaching further
/// is cut at this distance.
constexpr double kPieceReach = 256;


/// Attributes come from card files too: a value that is not a finite, sane number is drawn
/// as `fallback` instead of hanging or flooding the rasteriser.
double sane(double v, double fallback, double limit = 100'000) {
  return std::isfinite(v) ? std::clamp(v, -limit, limit) : fallback;
}

QPolygonF onFixedGrid(QPolygonF poly) {
  for (QPointF& p : poly) p = QPointF(shape_geometry::toFixedGrid(p.x()), shape_geometry::toFixedGrid(p.y()));
  return poly;
}

using shape_geometry::Dash;
using shape_geometry::dashRuns;

QPainterPath strokeOf(const QPainterPath& path, double width) {
  if (!(width > 0)) return {};
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(Qt::FlatCap);
  stroker.setJoinStyle(Qt::MiterJoin);
  QPainterPath s = stroker.createStroke(path);
  s.setFillRule(Qt::WindingFill);
  return s;
}

QPainterPath openPath(const QPolygonF& points) {
  QPainterPath p;
  p.addPolygon(points);
  return p;
}

/// The band of width `width` inside a closed contour (and further bands for the double
/// outline): the contour and its insets, filled even-odd.
QPainterPath nestedBands(const QPolygonF& contour, std::initializer_list<double> insets) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  path.addPolygon(contour);
  path.closeSubpath();
  for (double d : insets) {
    const QPolygonF inner = shape_geometry::insetConvex(contour, d);
    if (inner.size() < 3) continue;
    path.addPolygon(inner);
    path.closeSubpath();
  }
  return path;
}

/// For each vertex of a closed contour, the radius of the circle its two edges approximate
/// there: half their lengths over the angle the contour turns by at the vertex.
std::map<std::pair<double, double>, double> vertexCurvatureRadii(const QPolygonF& contour) {
  std::map<std::pair<double, double>, double> radii;
  const int n = int(contour.size());
  for (int i = 0; i < n; ++i) {
    const QPointF p = contour[(i + n - 1) % n], v = contour[i], q = contour[(i + 1) % n];
    const QPointF a = v - p, b = q - v;
    const double la = std::hypot(a.x(), a.y()), lb = std::hypot(b.x(), b.y());
    if (!(la > 0) || !(lb > 0)) continue;
    const double turn = std::abs(std::atan2(a.x() * b.y() - a.y() * b.x(), a.x() * b.x() + a.y() * b.y()));
    if (turn > 1e-9) radii[{v.x(), v.y()}] = (la + lb) / 2 / turn;
  }
  return radii;
}

/// The unit normal of a dash's part i (points i to i + 1) that points into the shape; nothing
/// for a part of no length.
std::optional<QPointF> inwardNormal(const Dash& d, int i) {
  const QPointF a = d.points[i], b = d.points[i + 1];
  const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
  if (!(len > 0)) return std::nullopt;
  QPointF n(b.y() - a.y(), a.x() - b.x());
  n /= len;
  const QPointF inward = d.offsets[size_t(i)] + d.offsets[size_t(i + 1)];
  if (n.x() * inward.x() + n.y() * inward.y() < 0) n = -n;
  return n;
}

void buildClosedOutline(const QPolygonF& contour, TOutlineType type, double w, double dashLength,
                        TOutlineGeometry& out) {
  switch (type) {
    case TOutlineType::otSolid:
      if (w == 1) {
        out.lines.push_back({contour, true});
      } else {
        out.area.addPath(nestedBands(contour, {w}));
      }
      break;
    case TOutlineType::otDouble:
      if (w == 3) {
        out.lines.push_back({contour, true});
        const QPolygonF inner = shape_geometry::insetConvex(contour, 2);
        if (inner.size() >= 3) out.lines.push_back({inner, true});
      } else {
        out.area.addPath(nestedBands(contour, {w / 3, 2 * w / 3, w}));
      }
      break;
    case TOutlineType::otDashed: {
      const std::vector<Dash> runs = dashRuns(contour, true, dashLength);
      if (w == 1) {
        for (const Dash& d : runs) out.lines.push_back({d.points, false});
      } else if (w > shape_geometry::kWidestPanelOutline) {
        const double inset = shape_geometry::insetDepth(contour);
        if (w >= inset) {
          // The outline covers the whole inside: each dash is its sector from the centre,
          // and the gaps' sectors keep the fill. Sectors meet without overlapping, so the
          // dashes cost half of the solid outline's area. A sector stops a pixel short of
          // the contour, where a bar two pixels wide gives the dash the shape's smooth edge
          // (on a convex contour its ends stay inside).
          const QPointF centre = contour.boundingRect().center();
          for (const Dash& d : runs) {
            QPolygonF sector;
            for (const QPointF& pt : d.points) {
              const QPointF towards = centre - pt;
              const double len = std::hypot(towards.x(), towards.y());
              sector.append(len > 1 ? pt + towards / len : centre);
            }
            sector.append(centre);
            out.sectors.push_back(std::move(sector));
            for (int i = 0; i + 1 < int(d.points.size()); ++i) {
              const std::optional<QPointF> n = inwardNormal(d, i);
              if (n) out.bars.push_back({QLineF(d.points[i] + *n, d.points[i + 1] + *n), 2});
            }
          }
          break;
        }
        // Deeper than the middle a band only covers what the opposite side's band covers,
        // or reaches out of the shape. Each straight part of a dash is a bar; on a convex
        // contour the bars of a dash that turns a corner overlap there instead of meeting
        // at the mitre, which no eye tells apart on a band this broad.
        // Along a curve a bar stops at the centre of its curvature: further in, the bars of
        // an arc would fan out into spokes over what the straight sides' bars cover.
        const double depth = w;
        const std::map<std::pair<double, double>, double> curvatureRadius = vertexCurvatureRadii(contour);
        auto reachAt = [&](QPointF p) {
          const auto it = curvatureRadius.find({p.x(), p.y()});
          return it == curvatureRadius.end() ? depth : std::min(depth, it->second);
        };
        for (const Dash& d : runs)
          for (int i = 0; i + 1 < int(d.points.size()); ++i) {
            const std::optional<QPointF> n = inwardNormal(d, i);
            if (!n) continue;
            const QPointF a = d.points[i], b = d.points[i + 1];
            const double reach = std::max(1.0, std::min(reachAt(a), reachAt(b)));
            out.bars.push_back({QLineF(a + *n * (reach / 2), b + *n * (reach / 2)), reach});
          }
      } else {
        for (const Dash& d : runs) {
          QPolygonF band = d.points;
          for (int i = int(d.points.size()) - 1; i >= 0; --i)
            band.append(d.points[i] + d.offsets[size_t(i)] * w);
          out.pieces.push_back(std::move(band));
        }
      }
      break;
    }
  }
}

void buildOpenOutline(const QPolygonF& path, TOutlineType type, double w, double dashLength,
                      TOutlineGeometry& out) {
  switch (type) {
    case TOutlineType::otSolid:
      if (w == 1)
        out.lines.push_back({path, false});
      else
        out.area = strokeOf(openPath(path), w);
      break;
    case TOutlineType::otDouble:
      if (w == 3) {
        for (const QPolygonF& ring : strokeOf(openPath(path), 2).toFillPolygons())
          out.lines.push_back({ring, true});
      } else {
        // A band 2w/3 wide whose edge is stroked w/3 wide: two parallel strokes.
        out.area = strokeOf(strokeOf(openPath(path), 2 * w / 3), w / 3);
      }
      break;
    case TOutlineType::otDashed: {
      const std::vector<Dash> runs = dashRuns(path, false, dashLength);
      if (w == 1) {
        for (const Dash& d : runs) out.lines.push_back({d.points, false});
      } else if (w > shape_geometry::kWidestPanelOutline) {
        for (const Dash& d : runs) {
          if (d.points.size() == 2) {
            out.bars.push_back({QLineF(d.points[0], d.points[1]), w});
            continue;
          }
          for (const QPolygonF& piece : strokeOf(openPath(d.points), w).toFillPolygons())
            out.pieces.push_back(piece);
        }
      } else {
        for (const Dash& d : runs)
          for (const QPolygonF& piece : strokeOf(openPath(d.points), w).toFillPolygons())
            out.pieces.push_back(piece);
      }
      break;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- the shape layer

void TShapesLayer::setFillType(TFillType v) { assign(FFillType, v); }
void TShapesLayer::setFillColor(QRgb v) { assign(FFillColor, v); }
void TShapesLayer::setGradientColor1(QRgb v) { assign(FGradientColor1, v); }
void TShapesLayer::setGradientColor2(QRgb v) { assign(FGradientColor2, v); }
void TShapesLayer::setGradientType(TGradientType v) { assign(FGradientType, v); }
void TShapesLayer::setOutline(bool v) { assign(FOutline, v); }
void TShapesLayer::setOutlineWidth(float v) { assign(FOutlineWidth, v); }
void TShapesLayer::setOutlineType(TOutlineType v) { assign(FOutlineType, v); }
void TShapesLayer::setOutlineColor(QRgb v) { assign(FOutlineColor, v); }
void TShapesLayer::setDashLength(float v) { assign(FDashLength, v); }
void TShapesLayer::setAngle(float v) { assign(FAngle, v); }

void TShapesLayer::setLocation(const FloatRect& r) {
  TBitmapLayer::setLocation(r);
  const QSize size = shape_geometry::bitmapSizeFor(location());
  if (size == size_) return;
  size_ = size;
  rebuild();
}

void TShapesLayer::rebuild() {
  BuildShape();
  PaintShape();
}

void TShapesLayer::BuildShape() {
  FOutlinePoly = TOutlineGeometry();
  FOutlinePoly.area.setFillRule(Qt::OddEvenFill);
  if (!FOutline) return;
  const double w = sane(FOutlineWidth, 1);
  const double dashLength = shape_geometry::visibleDashLength(sane(FDashLength, 10), w);
  for (const TContour& c : FPolygon) {
    if (c.points.size() < 2) continue;
    if (c.closed)
      buildClosedOutline(c.points, FOutlineType, w, dashLength, FOutlinePoly);
    else
      buildOpenOutline(c.points, FOutlineType, w, dashLength, FOutlinePoly);
  }
}

void TShapesLayer::PaintShape() {
  if (!hasGeometry()) {
    if (!bitmap().isNull()) setBitmap(QImage());
    return;
  }
  ++paintCount_;
  editBitmap([this](QImage& image) {
    if (image.size() != size_ || image.format() != QImage::Format_ARGB32_Premultiplied)
      image = QImage(size_, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return;
    // Geometry names pixel centres; the painter's pixel centres lie half a pixel further.
    const QPointF half(0.5, 0.5);
    const bool closed = !FPolygon.empty() && FPolygon.front().closed;
    QPainterPath shape;
    shape.setFillRule(Qt::OddEvenFill);
    if (closed)
      for (const TContour& c : FPolygon) {
        shape.addPolygon(c.points.translated(half));
        shape.closeSubpath();
      }

    const bool gradient = closed && FFillType == TFillType::ftGradient;
    if (gradient) {
      // The gradient goes straight into the bitmap, and what lies outside the shape is
      // erased by its antialiased complement: one pass over the pixels instead of a
      // textured fill from a second card-sized image.
      QRectF bounds;
      for (const TContour& c : FPolygon) bounds |= c.points.boundingRect();
      FFiller.MyType = FGradientType;
      FFiller.Rect = bounds;
      FFiller.Color1 = FGradientColor1;
      FFiller.Color2 = FGradientColor2;
      FFiller.renderInto(image);
    } else {
      image.fill(0);
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (gradient) {
      QPainterPath outside;
      outside.setFillRule(Qt::OddEvenFill);
      outside.addRect(QRectF(image.rect()).adjusted(-1, -1, 1, 1));
      outside.addPath(shape);
      p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
      p.fillPath(outside, Qt::black);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (closed) {
      p.fillPath(shape, QColor::fromRgb(opaque(FFillColor)));
    }

    const QColor outline = QColor::fromRgb(opaque(FOutlineColor));
    if (!FArrowsPoly.isEmpty()) p.fillPath(FArrowsPoly.translated(half), outline);
    if (!FOutlinePoly.area.isEmpty()) p.fillPath(FOutlinePoly.area.translated(half), outline);
    // A piece reaching far beyond the bitmap (only an outline far broader than any the panel
    // makes does) is cut to it first, which spares the rasteriser most of its rows.
    const QRectF reach = QRectF(image.rect()).adjusted(-kPieceReach, -kPieceReach, kPieceReach, kPieceReach);
    for (const QPolygonF& piece : FOutlinePoly.pieces) {
      QPainterPath path;
      path.setFillRule(Qt::WindingFill);
      const QPolygonF at = piece.translated(half);
      path.addPolygon(reach.contains(at.boundingRect()) ? at : at.intersected(QPolygonF(reach)));
      p.fillPath(path, outline);
    }
    if (!FOutlinePoly.sectors.empty()) {
      // Sample each pixel's centre: the antialiasing rasteriser would cost each long
      // slanted edge of a sector many times its length.
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(Qt::NoPen);
      p.setBrush(outline);
      for (const QPolygonF& sector : FOutlinePoly.sectors) p.drawPolygon(sector.translated(half));
      p.setBrush(Qt::NoBrush);
      p.setRenderHint(QPainter::Antialiasing, true);
    }
    for (const TOutlineGeometry::Bar& bar : FOutlinePoly.bars) {
      QPen pen(outline, bar.width);
      pen.setCapStyle(Qt::FlatCap);
      p.setPen(pen);
      p.drawLine(bar.centre.translated(half));
    }
    if (!FOutlinePoly.lines.empty()) {
      QPen pen(outline, 1.0);
      pen.setCapStyle(Qt::FlatCap);
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      for (const TContour& c : FOutlinePoly.lines) {
        if (c.closed)
          p.drawPolygon(c.points.translated(half));
        else
          p.drawPolyline(c.points.translated(half));
      }
    }
  });
}

// ---------------------------------------------------------------- the three shapes

void TShapesRectangle::BuildShape() {
  FPolygon.clear();
  FArrowsPoly = QPainterPath();
  if (hasGeometry()) {
    const double W = geometryW(), H = geometryH();
    QPolygonF c = shape_geometry::rectangleContour(W, H, Rounded(), sane(Radius(), 0));
    c = shape_geometry::rotateAndFit(c, sane(Angle(), 0), W, H);
    FPolygon.push_back({onFixedGrid(c), true});
  }
  TShapesLayer::BuildShape();
}

void TShapesOval::BuildShape() {
  FPolygon.clear();
  FArrowsPoly = QPainterPath();
  if (hasGeometry()) {
    const double W = geometryW(), H = geometryH();
    QPolygonF c = shape_geometry::ovalContour(W, H, Circle());
    if (!Circle()) c = shape_geometry::rotateAndFit(c, sane(Angle(), 0), W, H);
    FPolygon.push_back({onFixedGrid(c), true});
  }
  TShapesLayer::BuildShape();
}

void TShapesLine::BuildShape() {
  FPolygon.clear();
  FArrowsPoly = QPainterPath();
  FArrowsPoly.setFillRule(Qt::WindingFill);
  QPointF start, end;
  if (hasGeometry() && shape_geometry::lineEnds(geometryW(), geometryH(), sane(Angle(), 0), &start, &end)) {
    const double size = sane(ArrowSize(), 10);
    auto head = [&](QPointF& tip, QPointF towards) {
      const QPointF d = towards - tip;
      const double len = std::hypot(d.x(), d.y());
      if (!(len > 0)) return;
      const QPointF u = d / len;
      const QPointF base = tip + u * size;
      const QPointF side = QPointF(u.y(), -u.x()) * (size / 3);
      QPolygonF triangle;
      triangle << tip << base + side << base - side;
      FArrowsPoly.addPolygon(onFixedGrid(triangle));
      FArrowsPoly.closeSubpath();
      tip = base;
    };
    // Both heads are measured on the clipped line, before either end moves.
    const QPointF s0 = start, e0 = end;
    if (FArrows.origin) head(start, e0);
    if (FArrows.tail) head(end, s0);
    QPolygonF path;
    path << start << end;
    FPolygon.push_back({onFixedGrid(path), false});
  }
  TShapesLayer::BuildShape();
}

}  // namespace tisnar
