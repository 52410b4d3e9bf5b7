// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/shape_layers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tisnar {

namespace {


// Distance from the centre in table steps: entry [y][x] is √(x² + y²) rounded half to even and
// capped at 255, built once on the first call and shared after that. For example, [4][3] is 5, and
// [255][255] (about 361) is capped to 255.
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

// The linear colour goes below c1 or past c2 for pixels outside Rect, where t is negative or
// larger than d, so every channel is held to 0..255.
int clampChannel(int v) { return std::clamp(v, 0, 255); }

}  // namespace

// Rect rounded to whole pixels, its centre, and m, the larger half-extent, which is the radius
// that reaches table step 255.
struct TGradientPolygonFiller::Setup {
  int left, top, width, height, cx, cy, m;
};

TGradientPolygonFiller::Setup TGradientPolygonFiller::setup() const {
  Setup s;
  s.left = int(std::lround(Rect.left()));
  s.top = int(std::lround(Rect.top()));
  s.width = int(std::lround(Rect.width()));
  s.height = int(std::lround(Rect.height()));
  const int right = s.left + s.width, bottom = s.top + s.height;
  // Integer centre: left 10 and width 101 give right 111 and cx 60.
  s.cx = (s.left + right) / 2;
  s.cy = (s.top + bottom) / 2;
  // m is never below 1, so radialIndex never divides by zero for an empty Rect. For example, width
  // 200 and height 50 give m 100.
  s.m = std::max(1, std::max(s.width / 2, s.height / 2));
  return s;
}

namespace {

/// c1 + t·(c2 − c1) / d per channel, truncating toward zero.
QRgb linearColor(QRgb c1, QRgb c2, int t, int d) {
  // Dividing by width + 1 (see colorAt) keeps the last pixel of Rect just short of c2. With width
  // 99, t 99 and d 100, a channel going from 0 to 255 ends at 252.
  auto ch = [&](int a, int b) { return clampChannel(a + t * (b - a) / d); };
  return qRgb(ch(qRed(c1), qRed(c2)), ch(qGreen(c1), qGreen(c2)), ch(qBlue(c1), qBlue(c2)));
}

/// c1 + (c2 − c1)·r / 256 per channel, truncating toward zero.
QRgb radialColor(QRgb c1, QRgb c2, int r) {
  auto ch = [&](int a, int b) { return clampChannel(a + (b - a) * r / 256); };
  return qRgb(ch(qRed(c1), qRed(c2)), ch(qGreen(c1), qGreen(c2)), ch(qBlue(c1), qBlue(c2)));
}

// Maps |delta| from 0..m onto 0..255 and caps it beyond m; the 64-bit product keeps |delta| · 255
// from overflowing. For example, delta −50 and m 100 give 127.
int radialIndex(int delta, int m) { return std::min(255, int(qint64(std::abs(delta)) * 255 / m)); }

}  // namespace

// Works out one pixel the same way renderInto fills it, recomputing the setup on each call.
QRgb TGradientPolygonFiller::colorAt(int x, int y) const {
  const Setup s = setup();
  switch (MyType) {
    case TGradientType::gtHorisontal: return linearColor(Color1, Color2, x - s.left, s.width + 1);
    case TGradientType::gtVertical: return linearColor(Color1, Color2, y - s.top, s.height + 1);
    case TGradientType::gtRadial: {
      const int dx = radialIndex(x - s.cx, s.m), dy = radialIndex(s.cy - y, s.m);
      return radialColor(Color1, Color2, radialTable()[size_t(dy)][size_t(dx)]);
    }
  }
  // Only reached for a type value outside the three cases.
  return opaque(Color1);
}

QImage TGradientPolygonFiller::render(QSize size) const {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  renderInto(image);
  return image;
}

void TGradientPolygonFiller::renderInto(QImage& image) const {
  // Other formats are left untouched. The colours written are opaque, so they are valid
  // premultiplied values as they stand.
  if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied) return;
  const Setup s = setup();
  const int w = image.width(), h = image.height();
  switch (MyType) {
    case TGradientType::gtHorisontal: {
      // A horizontal gradient depends only on x, so the first row is computed and every other row
      // is copied from it.
      auto* first = reinterpret_cast<QRgb*>(image.scanLine(0));
      for (int x = 0; x < w; ++x) first[x] = linearColor(Color1, Color2, x - s.left, s.width + 1);
      for (int y = 1; y < h; ++y) std::memcpy(image.scanLine(y), first, size_t(w) * sizeof(QRgb));
      break;
    }
    case TGradientType::gtVertical:
      for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // A vertical gradient has one colour per row.
        std::fill(row, row + w, linearColor(Color1, Color2, y - s.top, s.height + 1));
      }
      break;
    case TGradientType::gtRadial: {
      std::array<QRgb, 256> colors;
      // The colour for each of the 256 radial steps is computed once, so each pixel needs only
      // lookups.
      for (int r = 0; r < 256; ++r) colors[size_t(r)] = radialColor(Color1, Color2, r);
      std::vector<quint8> column(static_cast<size_t>(w));
      // The table column for each x is the same on every row.
      for (int x = 0; x < w; ++x) column[size_t(x)] = quint8(radialIndex(x - s.cx, s.m));
      const auto& table = radialTable();
      // Rows on the same table row (neighbours, and the mirror rows across the centre) are the
      // same pixels: each is worked out once and copied after that.
      std::array<const QRgb*, 256> done{};
      for (int y = 0; y < h; ++y) {
        const int index = radialIndex(s.cy - y, s.m);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The column indices are the same on every row, so two rows with the same row index come
        // out identical.
        if (const QRgb* same = done[size_t(index)]) {
          std::memcpy(row, same, size_t(w) * sizeof(QRgb));
          continue;
        }
        const auto& tableRow = table[size_t(index)];
        for (int x = 0; x < w; ++x) row[x] = colors[tableRow[column[size_t(x)]]];
        done[size_t(index)] = row;
      }
      break;
    }
  }
}

}  // namespace tisnar
