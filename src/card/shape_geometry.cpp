// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/shape_geometry.h"

#include <algorithm>
#include <cmath>

namespace tisnar {

namespace {

// The angle step of arcs and ovals, as the drawing has always used it (π/50, rounded).
constexpr double kArcStep = 0.06283186;
// Twenty-four steps of kArcStep turn about 1.508 rad, a little short of a quarter turn (about
// 1.571), so each rounded corner's last arc point stops just before the next straight edge.
constexpr int kArcPoints = 24;
// A hundred steps of kArcStep come to about 2π, so the oval's points go once round, the last one a
// step short of the first.
constexpr int kOvalPoints = 100;
constexpr double kPi = 3.14159265358979323846;
// Dashes shorter than this would only make a grey haze and millions of polygons.
constexpr double kMinDashRun = 1.0;

// Shoelace formula with the wrap-around edge included. Traced on rectangleContour's order
// (0,0),(0,1),(1,1),(1,0), the terms are 0, −1, −1 and 0, giving −1. An empty polygon gives 0.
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
  // Only a closed contour with positive area flips. With orient 1, edge (0,0)→(0,1) of the square
  // above gets normal (1,0), which points into it.
  const double orient = (closed && signedArea(poly) > 0) ? -1.0 : 1.0;
  // For an empty open path edges is −1, which would otherwise be an invalid vector size.
  std::vector<QPointF> normals(size_t(std::max(edges, 0)));
  QPointF last(0, 0);
  for (int i = 0; i < edges; ++i) {
    const QPointF d = poly[(i + 1) % n] - poly[i];
    const double len = std::hypot(d.x(), d.y());
    // A zero-length edge leaves `last` unchanged, so it repeats the previous edge's normal.
    if (len > 0) last = QPointF(d.y(), -d.x()) * (orient / len);
    normals[size_t(i)] = last;
  }
  // Leading degenerate edges take the first real normal.
  for (int i = 0; i < edges && normals[size_t(i)] == QPointF(0, 0); ++i) normals[size_t(i)] = last;
  return normals;
}

/// Direction and length of a mitred offset at a vertex between edges of normals a and b.
QPointF miter(QPointF a, QPointF b) {
  // The result has a unit projection on both normals: (a+b)·a/(1+a·b) = 1. For a=(1,0) and
  // b=(0,1), k is 1 and the mitre is (1,1), which is √2 long.
  const double k = 1.0 + a.x() * b.x() + a.y() * b.y();
  // Normals almost opposite (a turn near 180°) drive k to 0 and the mitre to infinity; b's plain
  // normal is used instead.
  if (k < 1e-6) return b;
  return (a + b) / k;
}

}  // namespace

namespace shape_geometry {

// Example: dash 10 on a 400-wide outline gives max(10, 2·400/20) = 40.
double visibleDashLength(double dashLength, double width) {
  // A dash length is the period of "on" and "off", each half of it.
  return std::max(dashLength, 2 * std::abs(width) * kMinDashPerWidth);
}

std::vector<Dash> dashRuns(const QPolygonF& poly, bool closed, double dashLength) {
  std::vector<Dash> out;
  const int n = int(poly.size());
  if (n < 2) return out;
  // Each "on" or "off" run is half the period, but never under kMinDashRun. So 10 gives runs of 5,
  // and 1 gives runs of 1.
  const double run = std::max(dashLength / 2, kMinDashRun);
  const std::vector<QPointF> normals = edgeNormals(poly, closed);
  const int edges = int(normals.size());
  // Interior vertices get mitred offsets. The ends of an open path keep their edge's plain normal,
  // and a closed contour wraps to edge 0 or the last edge.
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
    // The test is strict, so a cut falling exactly on an edge's end is made at position 0 of the
    // next edge. Example: an edge 12 long with runs of 5, starting "on", is cut at 5 (the dash
    // ends) and at 10 (a new dash starts); 3 of the next run is then left over.
    while (len - pos > remaining) {
      pos += remaining;
      const QPointF p = a + (b - a) * (pos / len);
      if (on) {
        current.points.append(p);
        current.offsets.push_back(normal);
        // A cut inside an "on" run ends the dash. Cut points take the edge's own normal, since
        // they lie mid-edge.
        out.push_back(std::move(current));
        current = Dash();
      } else {
        // `current` was reset at the last cut, so this point starts the next dash.
        current.points.append(p);
        current.offsets.push_back(normal);
      }
      on = !on;
      remaining = run;
    }
    // The unused part of the run carries over to the next edge.
    remaining -= len - pos;
    // Vertices are recorded only inside a dash.
    if (on) {
      current.points.append(b);
      current.offsets.push_back(vertexOffset(i, true));
    }
  }
  // A last "on" run holding only its starting point is dropped. On a closed contour the final dash
  // is not joined to the first.
  if (on && current.points.size() >= 2) out.push_back(std::move(current));
  return out;
}

// Example: 0.3 · 65536 = 19660.8, which rounds to 19661, giving 0.30000305.
double toFixedGrid(double v) { return std::round(v * 65536.0) / 65536.0; }

QSize bitmapSizeFor(const FloatRect& location) {
  const float fw = location.right - location.left, fh = location.bottom - location.top;
  // The negated comparisons also reject NaN.
  if (!(fw > 0) || !(fh > 0) || !(fw <= kMaxSide) || !(fh <= kMaxSide)) return {};
  const int w = int(std::ceil(fw)), h = int(std::ceil(fh));
  // The product is taken in 64 bits. 20000 × 20000 = 400,000,000 exceeds kMaxPixels, so a layer at
  // both side limits is still refused.
  if (qint64(w) * h > kMaxPixels) return {};
  return {w, h};
}

QPolygonF rectangleContour(double W, double H, bool rounded, double radius) {
  QPolygonF c;
  if (!rounded) {
    c << QPointF(0, 0) << QPointF(0, H) << QPointF(W, H) << QPointF(W, 0);
    return c;
  }
  // Example: radius 10 on W=15, H=40 gives R=7.5.
  const double R = std::max(0.0, std::min({radius, W / 2, H / 2}));
  // An edge the corners use up entirely adds no points.
  auto edge = [&](QPointF a, QPointF b, bool positive) {
    if (positive) c << a << b;
  };
  // Arc points are (cx + R·sin a, cy − R·cos a), stepping a downwards from `start`. For the first
  // arc, a=−π/2 is (0, H−R) and a=−π would be (R, H).
  auto arc = [&](double cx, double cy, double start) {
    if (!(R > 0)) return;
    double a = start;
    for (int i = 0; i < kArcPoints; ++i) {
      a -= kArcStep;
      c << QPointF(cx + R * std::sin(a), cy - R * std::cos(a));
    }
  };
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

QPolygonF ovalContour(double W, double H, bool circle) {
  QPolygonF c;
  c.reserve(kOvalPoints);
  const double rx = circle ? std::min(W / 2, H / 2) : W / 2;
  const double ry = circle ? rx : H / 2;
  double a = 0;
  for (int i = 0; i < kOvalPoints; ++i) {
    // The contour starts at the bottom middle, (W/2, H/2 + ry).
    c << QPointF(W / 2 + rx * std::sin(a), H / 2 + ry * std::cos(a));
    a += kArcStep;
  }
  return c;
}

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
  // A contour with no width or height (or NaN extents) is returned rotated but unscaled, avoiding
  // a division by zero.
  if (!(b.width() > 0) || !(b.height() > 0)) return r;
  // A uniform scale keeps proportions and may enlarge. Example: a 100-square turned 45° spans
  // 141.4, so k≈0.707.
  const double k = std::min(W / b.width(), H / b.height());
  const QPointF bc = b.center(), target(W / 2, H / 2);
  for (QPointF& p : r) p = (p - bc) * k + target;
  return r;
}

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
  for (int guard = 0; guard < 8; ++guard) {
    if ((ca | cb) == 0) return true;
    // Both ends lie beyond the same edge, so nothing of the segment is visible.
    if (ca & cb) return false;
    const int out = ca ? ca : cb;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    QPointF p;
    // Here the other end is not beyond the same y edge, so dy is nonzero. The same holds for dx in
    // the x branches.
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
  // The guard limits the loop to eight endpoint moves.
  return (ca | cb) == 0;
}

bool lineEnds(double W, double H, double angleDeg, QPointF* start, QPointF* end) {
  const double cx = W / 2, cy = H / 2;
  const double g = std::hypot(cx, cy);
  const double theta = kPi / 2 - angleDeg * kPi / 180;
  // This equals the centre minus g·(cos angle, sin angle). A half-diagonal g always reaches the
  // border. Example: W=100, H=60, angle 0 gives (−8.3, 30)–(108.3, 30), clipped to (0, 30)–(100,
  // 30).
  QPointF a(cx - g * std::sin(theta), cy - g * std::cos(theta));
  QPointF b(cx + g * std::sin(theta), cy + g * std::cos(theta));
  if (!clipSegment(a, b, W, H)) return false;
  *start = a;
  *end = b;
  return true;
}

QPolygonF insetConvex(const QPolygonF& contour, double d) {
  const int n = int(contour.size());
  if (n < 3) return {};
  const std::vector<QPointF> normals = edgeNormals(contour, true);
  QPolygonF poly = contour;
  // Sutherland–Hodgman clipping against each edge's half-plane, moved d inward.
  for (int i = 0; i < n && poly.size() >= 3; ++i) {
    const QPointF a = contour[i];
    const QPointF nrm = normals[size_t(i)];
    if (nrm == QPointF(0, 0)) continue;
    auto side = [&](QPointF p) { return (p.x() - a.x()) * nrm.x() + (p.y() - a.y()) * nrm.y() - d; };
    QPolygonF clipped;
    clipped.reserve(poly.size() + 1);
    for (int j = 0, m = int(poly.size()); j < m; ++j) {
      const QPointF cur = poly[j], prev = poly[(j + m - 1) % m];
      const double fc = side(cur), fp = side(prev);
      if (fc >= 0) {
        // The crossing lies where side() is zero. For fp=−1 and fc=3 that is a quarter of the way
        // from prev.
        if (fp < 0) clipped << prev + (cur - prev) * (fp / (fp - fc));
        clipped << cur;
      } else if (fp >= 0) {
        clipped << prev + (cur - prev) * (fp / (fp - fc));
      }
    }
    poly = std::move(clipped);
  }
  if (poly.size() < 3 || std::abs(signedArea(poly)) < 1e-9) return {};
  return poly;
}

double insetDepth(const QPolygonF& contour) {
  const QRectF b = contour.boundingRect();
  // Nothing of a convex contour is left after half its smaller extent; bisect below that.
  double lo = 0, hi = std::ceil(std::min(b.width(), b.height()) / 2) + 1;
  // This also catches a NaN extent.
  if (!(hi < kMaxSide)) hi = kMaxSide;
  while (hi - lo > 1) {
    const double mid = std::floor((lo + hi) / 2);
    (insetConvex(contour, mid).isEmpty() ? hi : lo) = mid;
  }
  return std::max(hi, 1.0);
}

std::vector<QPolygonF> dashes(const QPolygonF& contour, bool closed, double dashLength) {
  std::vector<QPolygonF> out;
  // Only the points are kept; the offsets are dropped.
  for (Dash& d : dashRuns(contour, closed, dashLength)) out.push_back(std::move(d.points));
  return out;
}

}  // namespace shape_geometry

}  // namespace tisnar
