/*
 * Turns shape layers into pixels: a rectangle, oval or line is built as contours in the layer's
 * pixel space, outlines are derived from them either as one-pixel lines or as filled areas, and
 * the bitmap is painted with a plain or gradient fill under them. setLocation rebuilds only when
 * the pixel size changes, and rebuild runs BuildShape then PaintShape in that order. Each shape's
 * BuildShape fills FPolygon and FArrowsPoly before the base BuildShape derives FOutlinePoly from
 * FPolygon, and PaintShape reads all three. Contours and arrow heads are snapped to a 1/65536 grid
 * and shifted half a pixel when painted. TGradientPolygonFiller paints linear or radial gradients
 * with integer arithmetic and a shared square-root table.
 */
#include "editor/shape_layers.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tisnar {

namespace {

// The angle step of arcs and ovals, as the drawing has always used it (π/50, rounded).
constexpr double kArcStep = 0.06283186;
// Each rounded corner adds this many points, one angle step apart, starting one step past its
// start angle.
constexpr int kArcPoints = 24;
// 100 steps of about π/50 make one full turn, so an oval has a point about every 3.6 degrees.
constexpr int kOvalPoints = 100;
constexpr double kPi = 3.14159265358979323846;
// Dashes shorter than this would only make a grey haze and millions of polygons.
constexpr double kMinDashRun = 1.0;

QRgb opaque(QRgb c) { return c | 0xFF000000u; }

/// Attributes come from card files too: a value that is not a finite, sane number is drawn
/// as `fallback` instead of hanging or flooding the rasteriser.
double sane(double v, double fallback, double limit = 100'000) {
  // For example NaN gives the fallback, 1e9 becomes 100000 and −3 stays −3.
  return std::isfinite(v) ? std::clamp(v, -limit, limit) : fallback;
}

QPolygonF onFixedGrid(QPolygonF poly) {
  for (QPointF& p : poly) p = QPointF(shape_geometry::toFixedGrid(p.x()), shape_geometry::toFixedGrid(p.y()));
  return poly;
}

// Shoelace sum. In the y-down pixel space the rectangle contour (0,0),(0,1),(1,1),(1,0) gives −1,
// and edgeNormals uses the sign to turn its normals inward.
double signedArea(const QPolygonF& poly) {
  double a = 0;
  for (int i = 0, n = int(poly.size()); i < n; ++i) {
    const QPointF& p = poly[i];
    const QPointF& q = poly[(i + 1) % n];
    a += p.x() * q.y() - q.x() * p.y();
  }
  return a / 2;
}

/// Unit normals of the edges that point to the inside of a closed contour (for an open path
/// the side that a closed contour of the same turn would call inside). Degenerate edges
/// take their predecessor's normal.
std::vector<QPointF> edgeNormals(const QPolygonF& poly, bool closed) {
  const int n = int(poly.size());
  const int edges = closed ? n : n - 1;
  // A positive-area closed contour turns the other way, so its normals are flipped to still point
  // inside.
  const double orient = (closed && signedArea(poly) > 0) ? -1.0 : 1.0;
  std::vector<QPointF> normals(size_t(std::max(edges, 0)));
  QPointF last(0, 0);
  for (int i = 0; i < edges; ++i) {
    const QPointF d = poly[(i + 1) % n] - poly[i];
    const double len = std::hypot(d.x(), d.y());
    // The edge direction (dx, dy) is turned to (dy, −dx) and scaled to unit length. For the
    // rectangle's first edge (0,0)→(0,H) this gives (1,0), into the shape.
    if (len > 0) last = QPointF(d.y(), -d.x()) * (orient / len);
    normals[size_t(i)] = last;
  }
  // Leading degenerate edges take the first real normal.
  for (int i = 0; i < edges && normals[size_t(i)] == QPointF(0, 0); ++i) normals[size_t(i)] = last;
  return normals;
}

/// Direction and length of a mitred offset at a vertex between edges of normals a and b.
QPointF miter(QPointF a, QPointF b) {
  // k is 1 plus the cosine between the normals. Equal normals give k = 2 and return a.
  // Perpendicular ones give a + b of length √2, the corner of a unit-wide band. A near reversal
  // returns b instead of dividing by almost zero.
  const double k = 1.0 + a.x() * b.x() + a.y() * b.y();
  if (k < 1e-6) return b;
  return (a + b) / k;
}

struct Dash {
  QPolygonF points;
  std::vector<QPointF> offsets;  ///< inward offset direction of each point, unit width
};

// Cuts a path into alternating drawn and skipped runs, each half the dash length but at least one
// pixel, and carries what is left of a run across vertices. Example: dash length 10 gives runs of
// 5. On an edge 12 long a dash covers 0..5 and a gap 5..10, and the next dash starts at 10 with 3
// still owed to the next edge.
std::vector<Dash> dashRuns(const QPolygonF& poly, bool closed, double dashLength) {
  std::vector<Dash> out;
  const int n = int(poly.size());
  if (n < 2) return out;
  const double run = std::max(dashLength / 2, kMinDashRun);
  const std::vector<QPointF> normals = edgeNormals(poly, closed);
  const int edges = int(normals.size());
  auto vertexOffset = [&](int edge, bool atEnd) {
    // The vertex at the end of `edge` (atEnd) or at its start.
    if (atEnd) {
      if (edge + 1 < edges) return miter(normals[size_t(edge)], normals[size_t(edge + 1)]);
      return closed ? miter(normals[size_t(edge)], normals[0]) : normals[size_t(edge)];
    }
    if (edge > 0) return miter(normals[size_t(edge - 1)], normals[size_t(edge)]);
    return closed ? miter(normals[size_t(edges - 1)], normals[0]) : normals[0];
  };

  bool on = true;
  double remaining = run;
  Dash current;
  current.points.append(poly[0]);
  current.offsets.push_back(vertexOffset(0, false));
  for (int i = 0; i < edges; ++i) {
    const QPointF a = poly[i], b = poly[(i + 1) % n];
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF normal = normals[size_t(i)];
    double pos = 0;
    // The test is strictly greater, so a run ending exactly on a vertex is finished on the
    // following edge, at pos 0.
    while (len - pos > remaining) {
      pos += remaining;
      const QPointF p = a + (b - a) * (pos / len);
      if (on) {
        current.points.append(p);
        current.offsets.push_back(normal);
        out.push_back(std::move(current));
        current = Dash();
      } else {
        // In a gap the point reached is where the next dash begins, so it opens the new, still
        // empty run.
        current.points.append(p);
        current.offsets.push_back(normal);
      }
      on = !on;
      remaining = run;
    }
    remaining -= len - pos;
    // Vertices are kept only inside dashes, with the mitred offset so that a widened dash turns
    // the corner.
    if (on) {
      current.points.append(b);
      current.offsets.push_back(vertexOffset(i, true));
    }
  }
  // For a closed contour the last edge ends at the first point. A dash still open there is kept if
  // it has a length, but it is not joined to the first dash.
  if (on && current.points.size() >= 2) out.push_back(std::move(current));
  return out;
}

QPainterPath strokeOf(const QPainterPath& path, double width) {
  // Zero, negative and NaN widths give no stroke.
  if (!(width > 0)) return {};
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(Qt::FlatCap);
  stroker.setJoinStyle(Qt::MiterJoin);
  QPainterPath s = stroker.createStroke(path);
  // Winding fill, so that overlapping parts of the stroke at sharp turns do not cancel each other.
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
  // Filled even-odd, the area between the contour and the first inset is inside, the next ring
  // outside, and so on. Insets w/3, 2w/3 and w with w = 6 fill the bands 0..2 and 4..6 pixels in
  // and leave 2..4 empty.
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

void buildClosedOutline(const QPolygonF& contour, TOutlineType type, double w, double dashLength,
                        TOutlineGeometry& out) {
  switch (type) {
    case TOutlineType::otSolid:
      // Width 1 is drawn as a one-pixel pen line on the contour; any other width becomes a band of
      // that width inside the contour.
      if (w == 1) {
        out.lines.push_back({contour, true});
      } else {
        out.area.addPath(nestedBands(contour, {w}));
      }
      break;
    case TOutlineType::otDouble:
      // At width 3 the two outlines are one-pixel lines two pixels apart, the inner one drawn on
      // the contour inset by 2.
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
      } else {
        // Each dash becomes a polygon that runs along its points and back along the same points
        // moved inward by w, so a widened dash lies inside the contour like the solid band.
        out.area.setFillRule(Qt::WindingFill);
        for (const Dash& d : runs) {
          QPolygonF band = d.points;
          for (int i = int(d.points.size()) - 1; i >= 0; --i)
            band.append(d.points[i] + d.offsets[size_t(i)] * w);
          out.area.addPolygon(band);
          out.area.closeSubpath();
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
      // An open path has no inside, so a wide solid outline is centred on the path.
      if (w == 1)
        out.lines.push_back({path, false});
      else
        out.area = strokeOf(openPath(path), w);
      break;
    case TOutlineType::otDouble:
      // The boundary rings of a two-pixel stroke are drawn as one-pixel lines, one on each side of
      // the path.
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
      } else {
        QPainterPath all;
        for (const Dash& d : runs) all.addPolygon(d.points);
        // The dashes are added as separate open subpaths and stroked together, centred on the
        // path.
        out.area = strokeOf(all, w);
      }
      break;
    }
  }
}

// Built once, on first use. Entry [y][x] is √(x² + y²) rounded and capped at 255, so [3][4] is 5
// and [200][200] is 255.
const std::array<std::array<quint8, 256>, 256>& radialTable() {
  static const auto table = [] {
    std::array<std::array<quint8, 256>, 256> t{};
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        t[size_t(y)][size_t(x)] = quint8(std::min(255, roundHalfEven(std::sqrt(double(x * x + y * y)))));
    return t;
  }();
  return table;
}

int clampChannel(int v) { return std::clamp(v, 0, 255); }

}  // namespace

// ---------------------------------------------------------------- geometry

namespace shape_geometry {

// Snaps to multiples of 1/65536; for example 0.1 becomes 6554/65536.
double toFixedGrid(double v) { return std::round(v * 65536.0) / 65536.0; }

QSize bitmapSizeFor(const FloatRect& location) {
  const float fw = location.right - location.left, fh = location.bottom - location.top;
  // The negated comparisons also turn NaN sides into an empty size.
  if (!(fw > 0) || !(fh > 0) || !(fw <= kMaxSide) || !(fh <= kMaxSide)) return {};
  // Fractional sides round up, so 10.2 × 3 becomes 11 × 3.
  const int w = int(std::ceil(fw)), h = int(std::ceil(fh));
  if (qint64(w) * h > kMaxPixels) return {};
  return {w, h};
}

QPolygonF rectangleContour(double W, double H, bool rounded, double radius) {
  QPolygonF c;
  if (!rounded) {
    c << QPointF(0, 0) << QPointF(0, H) << QPointF(W, H) << QPointF(W, 0);
    return c;
  }
  // The radius never exceeds half of either side and never drops below 0, so R = 50 on a 40 × 100
  // box becomes 20.
  const double R = std::max(0.0, std::min({radius, W / 2, H / 2}));
  auto edge = [&](QPointF a, QPointF b, bool positive) {
    if (positive) c << a << b;
  };
  // Each arc steps the angle down from `start`. The first arc, centred at (R, H − R) and starting
  // at −π/2, runs from the left side toward the bottom.
  auto arc = [&](double cx, double cy, double start) {
    if (!(R > 0)) return;
    double a = start;
    for (int i = 0; i < kArcPoints; ++i) {
      a -= kArcStep;
      c << QPointF(cx + R * std::sin(a), cy - R * std::cos(a));
    }
  };
  // Straight edges are added only when they have length. With R equal to half the height the
  // vertical sides vanish and the arcs meet.
  edge({0, R}, {0, H - R}, R < H - R);
  arc(R, H - R, -kPi / 2);
  edge({R, H}, {W - R, H}, W - R > R);
  arc(W - R, H - R, -kPi);
  edge({W, H - R}, {W, R}, H - R > R);
  arc(W - R, R, -3 * kPi / 2);
  edge({W - R, 0}, {R, 0}, W - R > R);
  arc(R, R, 0);
  return c;
}

// a = 0 is the bottom point (W/2, H/2 + ry) in y-down space. For a circle the radius is half the
// smaller side, and the circle stays centred in the box.
QPolygonF ovalContour(double W, double H, bool circle) {
  QPolygonF c;
  c.reserve(kOvalPoints);
  const double rx = circle ? std::min(W / 2, H / 2) : W / 2;
  const double ry = circle ? rx : H / 2;
  double a = 0;
  for (int i = 0; i < kOvalPoints; ++i) {
    c << QPointF(W / 2 + rx * std::sin(a), H / 2 + ry * std::cos(a));
    a += kArcStep;
  }
  return c;
}

// Rotates about the bounding-box centre, then scales uniformly and recentres so that the rotated
// bounds just fit W × H. A 10 × 10 square at 45° spans about 14.14, so k ≈ 0.707 and the diamond
// touches all four sides.
QPolygonF rotateAndFit(const QPolygonF& contour, double angleDeg, double W, double H) {
  if (contour.isEmpty()) return contour;
  const QPointF c0 = contour.boundingRect().center();
  const double t = -angleDeg * kPi / 180;
  const double cs = std::cos(t), sn = std::sin(t);
  QPolygonF r;
  r.reserve(contour.size());
  for (const QPointF& p : contour) {
    const QPointF d = p - c0;
    r << QPointF(c0.x() + d.x() * cs - d.y() * sn, c0.y() + d.x() * sn + d.y() * cs);
  }
  const QRectF b = r.boundingRect();
  // A contour with no width or no height is returned rotated but not fitted.
  if (!(b.width() > 0) || !(b.height() > 0)) return r;
  const double k = std::min(W / b.width(), H / b.height());
  const QPointF bc = b.center(), target(W / 2, H / 2);
  for (QPointF& p : r) p = (p - bc) * k + target;
  return r;
}

// Cohen–Sutherland clipping to 0..W × 0..H that moves the ends in place. It returns false when the
// segment lies wholly outside one border.
bool clipSegment(QPointF& a, QPointF& b, double W, double H) {
  enum { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
  auto code = [&](QPointF p) {
    int c = 0;
    if (p.y() < 0) c |= kTop;
    else if (p.y() > H) c |= kBottom;
    if (p.x() < 0) c |= kLeft;
    else if (p.x() > W) c |= kRight;
    return c;
  };
  int ca = code(a), cb = code(b);
  // Each pass moves one end onto a border. Eight passes bound the loop, and the final test still
  // reports whether both ends finished inside.
  for (int guard = 0; guard < 8; ++guard) {
    if ((ca | cb) == 0) return true;
    if (ca & cb) return false;
    const int out = ca ? ca : cb;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    QPointF p;
    if (out & kTop) p = QPointF(a.x() + dx * (0 - a.y()) / dy, 0);
    else if (out & kBottom) p = QPointF(a.x() + dx * (H - a.y()) / dy, H);
    else if (out & kLeft) p = QPointF(0, a.y() + dy * (0 - a.x()) / dx);
    else p = QPointF(W, a.y() + dy * (W - a.x()) / dx);
    if (out == ca) {
      a = p;
      ca = code(a);
    } else {
      b = p;
      cb = code(b);
    }
  }
  return (ca | cb) == 0;
}

// The line passes through the box centre and reaches half the diagonal each way before clipping.
// Angle 0 gives (0, H/2)–(W, H/2); angle 90 gives (W/2, 0)–(W/2, H).
bool lineEnds(double W, double H, double angleDeg, QPointF* start, QPointF* end) {
  const double cx = W / 2, cy = H / 2;
  const double g = std::hypot(cx, cy);
  const double theta = kPi / 2 - angleDeg * kPi / 180;
  QPointF a(cx - g * std::sin(theta), cy - g * std::cos(theta));
  QPointF b(cx + g * std::sin(theta), cy + g * std::cos(theta));
  if (!clipSegment(a, b, W, H)) return false;
  *start = a;
  *end = b;
  return true;
}

// Clips a copy of the contour by each edge's line moved d inward, keeping the side its normal
// points to; the result is an inset only for convex contours. Example: a 10 × 10 square inset by 2
// gives the square from (2,2) to (8,8).
QPolygonF insetConvex(const QPolygonF& contour, double d) {
  const int n = int(contour.size());
  if (n < 3) return {};
  const std::vector<QPointF> normals = edgeNormals(contour, true);
  QPolygonF poly = contour;
  for (int i = 0; i < n && poly.size() >= 3; ++i) {
    const QPointF a = contour[i];
    const QPointF nrm = normals[size_t(i)];
    // A zero normal comes only from a contour whose edges all have no length; such an edge cannot
    // clip.
    if (nrm == QPointF(0, 0)) continue;
    auto side = [&](QPointF p) { return (p.x() - a.x()) * nrm.x() + (p.y() - a.y()) * nrm.y() - d; };
    QPolygonF clipped;
    clipped.reserve(poly.size() + 1);
    for (int j = 0, m = int(poly.size()); j < m; ++j) {
      const QPointF cur = poly[j], prev = poly[(j + m - 1) % m];
      const double fc = side(cur), fp = side(prev);
      if (fc >= 0) {
        // The crossing lies where side is 0, at the fraction fp / (fp − fc) of the way from prev
        // to cur.
        if (fp < 0) clipped << prev + (cur - prev) * (fp / (fp - fc));
        clipped << cur;
      } else if (fp >= 0) {
        clipped << prev + (cur - prev) * (fp / (fp - fc));
      }
    }
    poly = std::move(clipped);
  }
  // An inset wider than the shape leaves too few points or no area, and callers then get an empty
  // polygon.
  if (poly.size() < 3 || std::abs(signedArea(poly)) < 1e-9) return {};
  return poly;
}

// Only the dash points are returned; their inward offsets are dropped.
std::vector<QPolygonF> dashes(const QPolygonF& contour, bool closed, double dashLength) {
  std::vector<QPolygonF> out;
  for (Dash& d : dashRuns(contour, closed, dashLength)) out.push_back(std::move(d.points));
  return out;
}

}  // namespace shape_geometry

// ---------------------------------------------------------------- gradient filler

struct TGradientPolygonFiller::Setup {
  int left, top, width, height, cx, cy, m;
};

// Example: Rect 0,0 100 × 40 gives cx 50, cy 20 and m 50. m is at least 1, so radialIndex never
// divides by zero.
TGradientPolygonFiller::Setup TGradientPolygonFiller::setup() const {
  Setup s;
  s.left = int(std::lround(Rect.left()));
  s.top = int(std::lround(Rect.top()));
  s.width = int(std::lround(Rect.width()));
  s.height = int(std::lround(Rect.height()));
  const int right = s.left + s.width, bottom = s.top + s.height;
  s.cx = (s.left + right) / 2;
  s.cy = (s.top + bottom) / 2;
  s.m = std::max(1, std::max(s.width / 2, s.height / 2));
  return s;
}

namespace {

/// c1 + t·(c2 − c1) / d per channel, truncating toward zero.
QRgb linearColor(QRgb c1, QRgb c2, int t, int d) {
  // Callers divide by the side plus one, so the far end stops just short of c2. For width 100 and
  // a channel going from 0 to 255, x = 100 gives 25500 / 101 = 252. Points before the start are
  // clamped into 0..255.
  auto ch = [&](int a, int b) { return clampChannel(a + t * (b - a) / d); };
  return qRgb(ch(qRed(c1), qRed(c2)), ch(qGreen(c1), qGreen(c2)), ch(qBlue(c1), qBlue(c2)));
}

/// c1 + (c2 − c1)·r / 256 per channel, truncating toward zero.
QRgb radialColor(QRgb c1, QRgb c2, int r) {
  // The largest index is 255, so a channel going from 0 to 255 ends at 254.
  auto ch = [&](int a, int b) { return clampChannel(a + (b - a) * r / 256); };
  return qRgb(ch(qRed(c1), qRed(c2)), ch(qGreen(c1), qGreen(c2)), ch(qBlue(c1), qBlue(c2)));
}

// Scales the distance from the centre so that m maps to 255; farther points stay at 255.
int radialIndex(int delta, int m) { return std::min(255, int(qint64(std::abs(delta)) * 255 / m)); }

}  // namespace

QRgb TGradientPolygonFiller::colorAt(int x, int y) const {
  const Setup s = setup();
  switch (MyType) {
    // Uses the same formulas as renderInto, for one pixel only; setup is redone on every call.
    case TGradientType::gtHorisontal: return linearColor(Color1, Color2, x - s.left, s.width + 1);
    case TGradientType::gtVertical: return linearColor(Color1, Color2, y - s.top, s.height + 1);
    case TGradientType::gtRadial: {
      const int dx = radialIndex(x - s.cx, s.m), dy = radialIndex(s.cy - y, s.m);
      return radialColor(Color1, Color2, radialTable()[size_t(dy)][size_t(dx)]);
    }
  }
  // Reached only for a type value outside the three cases.
  return opaque(Color1);
}

QImage TGradientPolygonFiller::render(QSize size) const {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  renderInto(image);
  return image;
}

void TGradientPolygonFiller::renderInto(QImage& image) const {
  // Only non-null ARGB32 premultiplied images are written; any other image is left as it is. qRgb
  // colours are opaque, so writing them as premultiplied pixels needs no scaling.
  if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied) return;
  const Setup s = setup();
  const int w = image.width(), h = image.height();
  switch (MyType) {
    case TGradientType::gtHorisontal: {
      // A horizontal gradient is the same on every row, so one row is computed and then copied
      // down.
      auto* first = reinterpret_cast<QRgb*>(image.scanLine(0));
      for (int x = 0; x < w; ++x) first[x] = linearColor(Color1, Color2, x - s.left, s.width + 1);
      for (int y = 1; y < h; ++y) std::memcpy(image.scanLine(y), first, size_t(w) * sizeof(QRgb));
      break;
    }
    case TGradientType::gtVertical:
      for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row, row + w, linearColor(Color1, Color2, y - s.top, s.height + 1));
      }
      break;
    case TGradientType::gtRadial: {
      // The 256 possible colours and each column's index are computed once, leaving one table
      // lookup per pixel.
      std::array<QRgb, 256> colors;
      for (int r = 0; r < 256; ++r) colors[size_t(r)] = radialColor(Color1, Color2, r);
      std::vector<quint8> column(static_cast<size_t>(w));
      for (int x = 0; x < w; ++x) column[size_t(x)] = quint8(radialIndex(x - s.cx, s.m));
      const auto& table = radialTable();
      for (int y = 0; y < h; ++y) {
        const auto& tableRow = table[size_t(radialIndex(s.cy - y, s.m))];
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = colors[tableRow[column[size_t(x)]]];
      }
      break;
    }
  }
}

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

// The layer is rebuilt only when its pixel size changes. Widths 10.2 and 10.8 both give 11 pixels,
// so that change skips the rebuild.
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
  // The outline is reset first, so turning it off or emptying FPolygon leaves no old outline
  // behind.
  FOutlinePoly = TOutlineGeometry();
  FOutlinePoly.area.setFillRule(Qt::OddEvenFill);
  if (!FOutline) return;
  // Unusable widths fall back to 1, and unusable dash lengths to 10.
  const double w = sane(FOutlineWidth, 1);
  const double dashLength = sane(FDashLength, 10);
  for (const TContour& c : FPolygon) {
    // A single point has no edge to outline.
    if (c.points.size() < 2) continue;
    if (c.closed)
      buildClosedOutline(c.points, FOutlineType, w, dashLength, FOutlinePoly);
    else
      buildOpenOutline(c.points, FOutlineType, w, dashLength, FOutlinePoly);
  }
}

void TShapesLayer::PaintShape() {
  // Without geometry the bitmap is emptied instead of painted.
  if (!hasGeometry()) {
    if (!bitmap().isNull()) setBitmap(QImage());
    return;
  }
  ++paintCount_;
  editBitmap([this](QImage& image) {
    // The image is reallocated when its size or format does not match. A failed allocation leaves
    // it null, and then nothing is painted.
    if (image.size() != size_ || image.format() != QImage::Format_ARGB32_Premultiplied)
      image = QImage(size_, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return;
    // Geometry names pixel centres; the painter's pixel centres lie half a pixel further.
    const QPointF half(0.5, 0.5);
    // The first contour alone decides whether the shape is filled, so a line's open contour gets
    // no fill.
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
      // The rectangle grown by one pixel, with the shape cut out of it even-odd, covers everything
      // outside the shape. DestinationOut with this path erases the gradient there, antialiased at
      // the edge.
      outside.addRect(QRectF(image.rect()).adjusted(-1, -1, 1, 1));
      outside.addPath(shape);
      p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
      p.fillPath(outside, Qt::black);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (closed) {
      // Without a gradient, the cleared image gets the shape in its fill colour, forced opaque.
      p.fillPath(shape, QColor::fromRgb(opaque(FFillColor)));
    }

    // Arrows, wide outlines and one-pixel outline lines all use the outline colour, and they are
    // drawn after the fill so they lie on top of it.
    const QColor outline = QColor::fromRgb(opaque(FOutlineColor));
    if (!FArrowsPoly.isEmpty()) p.fillPath(FArrowsPoly.translated(half), outline);
    if (!FOutlinePoly.area.isEmpty()) p.fillPath(FOutlinePoly.area.translated(half), outline);
    if (!FOutlinePoly.lines.empty()) {
      QPen pen(outline, 1.0);
      pen.setCapStyle(Qt::FlatCap);
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      // Closed lines are drawn as polygons with no brush, so only the pen line shows.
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
    // The contour is rotated and refitted into the box before snapping; the base class then builds
    // the outline from it.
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
    // Only an ellipse is rotated; a circle keeps the contour as built.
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
    // Adds a triangle whose tip is at the line end, whose base lies `size` pixels along the line
    // and whose half-width is size / 3, then moves the end to the base so the line stops inside
    // the head. On (0,5)–(100,5) with size 10 the origin head spans (0,5), (10,1.67) and
    // (10,8.33), and the line then starts at (10,5).
    auto head = [&](QPointF& tip, QPointF towards) {
      const QPointF d = towards - tip;
      const double len = std::hypot(d.x(), d.y());
      // A zero-length line gets no head.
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
    // The line is an open contour, so it gets an open outline and no fill.
    FPolygon.push_back({onFixedGrid(path), false});
  }
  TShapesLayer::BuildShape();
}

}  // namespace tisnar
