// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cubic_resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tisnar {

namespace {

/// Keys' cubic convolution kernel (a = −0.5).
double cubicWeight(double x) {
  // The weight is 1 at 0, 0 at 1 and at 2, and negative between 1 and 2. For example, x = 0.5
  // gives (0.75 − 2.5)·0.25 + 1 = 0.5625.
  x = std::abs(x);
  if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
  if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
  return 0;
}

struct Tap {
  int first = 0;
  std::vector<float> weights;
};

/// Weights of every output position along one axis; when shrinking, the kernel is widened
/// by the scale so that every source pixel contributes (no aliasing).
std::vector<Tap> cubicTaps(int from, int to) {
  std::vector<Tap> taps(size_t(std::max(0, to)));
  const double scale = double(to) / from;
  const double support = scale < 1 ? 2.0 / scale : 2.0;
  const double stretch = scale < 1 ? scale : 1.0;
  for (int i = 0; i < to; ++i) {
    // This maps the centre of output pixel i to source coordinates. For example, from 4 to 2
    // (scale 0.5), i = 0 gives 1 − 0.5 = 0.5.
    const double centre = (i + 0.5) / scale - 0.5;
    // Only pixels strictly inside ±support are taken, clipped to the source. For the example,
    // support 4 gives floor(−3.5)+1 = −3, so 0, to ceil(4.5)−1 = 4, so 3: every source pixel.
    const int lo = std::max(0, int(std::floor(centre - support)) + 1);
    const int hi = std::min(from - 1, int(std::ceil(centre + support)) - 1);
    Tap& t = taps[size_t(i)];
    t.first = lo;
    double sum = 0;
    for (int j = lo; j <= hi; ++j) {
      const double w = cubicWeight((j - centre) * stretch);
      t.weights.push_back(float(w));
      sum += w;
    }
    // Normalising makes the weights sum to 1, so taps cut off at an edge keep flat areas at their
    // level. A zero sum is left as it is.
    if (sum != 0)
      for (float& w : t.weights) w = float(w / sum);
  }
  return taps;
}

}  // namespace

QImage resampleCubic(const QImage& source, int width, int height) {
  if (source.isNull() || width <= 0 || height <= 0) return {};
  const QImage src = source.convertToFormat(QImage::Format_RGB888);
  const std::vector<Tap> xs = cubicTaps(src.width(), width), ys = cubicTaps(src.height(), height);

  // Horizontal pass into floats, then the vertical pass into the picture.
  std::vector<float> rows(size_t(src.height()) * size_t(width) * 3);
  for (int y = 0; y < src.height(); ++y) {
    const uchar* line = src.constScanLine(y);
    float* out = rows.data() + size_t(y) * size_t(width) * 3;
    for (int x = 0; x < width; ++x) {
      const Tap& t = xs[size_t(x)];
      float c[3] = {0, 0, 0};
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const uchar* px = line + size_t(t.first + int(k)) * 3;
        for (int ch = 0; ch < 3; ++ch) c[ch] += t.weights[k] * px[ch];
      }
      for (int ch = 0; ch < 3; ++ch) out[size_t(x) * 3 + size_t(ch)] = c[ch];
    }
  }
  QImage result(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y) {
    const Tap& t = ys[size_t(y)];
    uchar* line = result.scanLine(y);
    for (int x = 0; x < width * 3; ++x) {
      float c = 0;
      for (size_t k = 0; k < t.weights.size(); ++k)
        c += t.weights[k] * rows[size_t(t.first + int(k)) * size_t(width) * 3 + size_t(x)];
      // The negative lobes can overshoot past 0 or 255 beside sharp edges, so the result is
      // rounded and clamped.
      line[x] = uchar(std::clamp(int(std::lround(c)), 0, 255));
    }
  }
  return result;
}

}  // namespace tisnar
