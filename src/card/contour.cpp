// SPDX-License-Identifier: GPL-3.0-or-later
// The contour of a text: the union of its coverage stamp moved over a square of offsets,
// computed with sliding products, and the painter's own union it is checked against.

#include "card/renderer.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace tisnar {

namespace {

/// Products of every run of `w` consecutive values of `e` (length n ≥ w), written to
/// out[0 .. n − w], with three multiplications per value whatever w: within blocks of w
/// values, a window is a suffix of one block times a prefix of the next.
void slidingProducts(const float* e, int n, int w, float* prefix, float* suffix, float* out) {
  for (int b = 0; b < n; b += w) {
    const int end = std::min(n, b + w);
    prefix[b] = e[b];
    for (int k = b + 1; k < end; ++k) prefix[k] = prefix[k - 1] * e[k];
    suffix[end - 1] = e[end - 1];
    for (int k = end - 2; k >= b; --k) suffix[k] = suffix[k + 1] * e[k];
  }
  for (int b = 0; b + w <= n; b += w) {
    out[b] = suffix[b];
    const int end = std::min(n - w + 1, b + w);
    for (int j = b + 1; j < end; ++j) out[j] = suffix[j] * prefix[j + w - 1];
  }
}

/// 255 × (1 − clear) rounded to the nearest integer, halves to even, as lrint does: adding
/// and taking away 2^23 leaves a float in [0, 255] rounded in the current (nearest-even)
/// mode, and unlike lrint the compiler can do eight of these at once.
inline uint8_t alphaOfClear(float clear) {
  constexpr float kRounder = 8388608.0f;  // 2^23
  const float alpha = 255.0f * (1.0f - clear);
  return uint8_t(int((alpha + kRounder) - kRounder));
}

/// Alpha of the union: 255 × (1 − Π(1 − c/255)) over the (2o + 1)² window of every output
/// pixel. Blending one colour with alphas a1, a2, ... leaves 1 − Π(1 − ai) of it, whatever
/// the order; the product of a square window is a product of row products, so two passes
/// of sliding products give it.
CoverageMap contourCoverageFast(const CoverageMap& stamp, int o) {
  CoverageMap out;
  if (stamp.isEmpty() || o < 0) return out;
  const int sw = stamp.width, sh = stamp.height, w = 2 * o + 1;
  out.width = sw + 2 * o;
  out.height = sh + 2 * o;
  out.values.assign(size_t(out.width) * size_t(out.height), 0);

  std::array<float, 256> transparency{};
  for (int c = 0; c < 256; ++c) transparency[size_t(c)] = 1.0f - float(c) / 255.0f;

  // Rows: each stamp row padded with 2o clear pixels on both sides.
  const int rowLen = sw + 4 * o;
  // Only inked rows are filled and read, so the buffer starts uninitialised.
  const std::unique_ptr<float[]> rows(new float[size_t(sh) * size_t(out.width)]);
  std::vector<uint8_t> rowInked(size_t(sh), 0);
  {
    std::vector<float> e(size_t(rowLen), 1.0f);
    std::vector<float> prefix(size_t(rowLen), 1.0f), suffix(size_t(rowLen), 1.0f);
    for (int y = 0; y < sh; ++y) {
      const uint8_t* cov = &stamp.values[size_t(y) * size_t(sw)];
      bool inked = false;
      for (int x = 0; x < sw; ++x) {
        e[size_t(2 * o + x)] = transparency[cov[x]];
        inked = inked || cov[x] != 0;
      }
      rowInked[size_t(y)] = inked;
      if (inked) slidingProducts(e.data(), rowLen, w, prefix.data(), suffix.data(), &rows[size_t(y) * size_t(out.width)]);
    }
  }

  // Columns, in strips so the per-column buffers stay in cache. The column values are read
  // straight from the row products; a row with no ink is all ones.
  constexpr int kStrip = 64;
  const int colLen = sh + 4 * o;
  const size_t stripSize = size_t(colLen) * kStrip;
  std::vector<float> prefix(stripSize), suffix(stripSize);
  for (int x0 = 0; x0 < out.width; x0 += kStrip) {
    const int n = std::min(kStrip, out.width - x0);
    const auto values = [&](int k) -> const float* {
      const int y = k - 2 * o;
      if (y < 0 || y >= sh || !rowInked[size_t(y)]) return nullptr;
      return &rows[size_t(y) * size_t(out.width) + size_t(x0)];
    };
    for (int k = 0; k < colLen; ++k) {
      float* p = &prefix[size_t(k) * kStrip];
      const float* v = values(k);
      if (k % w == 0) {
        if (v) std::copy(v, v + n, p);
        else std::fill(p, p + n, 1.0f);
      } else {
        const float* prev = p - kStrip;
        if (v) {
#pragma omp simd
          for (int i = 0; i < n; ++i) p[i] = prev[i] * v[i];
        } else {
          std::copy(prev, prev + n, p);
        }
      }
    }
    for (int k = colLen - 1; k >= 0; --k) {
      float* s = &suffix[size_t(k) * kStrip];
      const float* v = values(k);
      if (k % w == w - 1 || k == colLen - 1) {
        if (v) std::copy(v, v + n, s);
        else std::fill(s, s + n, 1.0f);
      } else {
        const float* next = s + kStrip;
        if (v) {
#pragma omp simd
          for (int i = 0; i < n; ++i) s[i] = next[i] * v[i];
        } else {
          std::copy(next, next + n, s);
        }
      }
    }
    for (int j = 0; j < out.height; ++j) {
      const float* s = &suffix[size_t(j) * kStrip];
      const float* p = &prefix[size_t(j + w - 1) * kStrip];
      uint8_t* dst = &out.values[size_t(j) * size_t(out.width) + size_t(x0)];
      if (j % w == 0) {
#pragma omp simd
        for (int i = 0; i < n; ++i) dst[i] = alphaOfClear(s[i]);
      } else {
#pragma omp simd
        for (int i = 0; i < n; ++i) dst[i] = alphaOfClear(s[i] * p[i]);
      }
    }
  }
  return out;
}

}  // namespace

QImage contourUnionFast(const CoverageMap& stamp, int o, QRgb color) {
  return colorizeCoverage(contourCoverageFast(stamp, o), color);
}

QImage contourUnionReference(const CoverageMap& stamp, int o, QRgb color, QImage::Format surfaceFormat) {
  if (stamp.isEmpty() || o < 0) return QImage();
  // The stamp is premultiplied in the surface's own precision, so a 16-bit surface carries
  // no 8-bit rounding into the blends.
  QImage straight(stamp.width, stamp.height, QImage::Format_ARGB32);
  for (int y = 0; y < stamp.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(straight.scanLine(y));
    for (int x = 0; x < stamp.width; ++x) line[x] = qRgba(qRed(color), qGreen(color), qBlue(color), stamp.at(x, y));
  }
  const QImage stampImage = straight.convertToFormat(surfaceFormat);
  QImage surface(stamp.width + 2 * o, stamp.height + 2 * o, surfaceFormat);
  surface.fill(Qt::transparent);
  {
    QPainter p(&surface);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int dx = -o; dx <= o; ++dx)
      for (int dy = -o; dy <= o; ++dy) p.drawImage(o + dx, o + dy, stampImage);
  }
  return surface.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace tisnar
