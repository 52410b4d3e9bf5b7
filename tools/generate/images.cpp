// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the shipped textures (seamless tiles, Data/Images/Textures) and pictures (card
// backgrounds at 600 dpi, Data/Images/Pictures). Everything is computed from fixed seeds with
// our own hash, so a run gives the same files on any machine.

#include "generate/generators.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace tisnar::generate {
namespace {

// Single-precision π; every periodic pattern below is written as sin(2π·x), so a whole number of
// periods across u or v in [0, 1) is what makes a tile seamless.
constexpr float kPi = 3.14159265f;
// Edge length in pixels of every square texture tile.
constexpr int kTile = 512;
// The ratio of 2126 to 1182 is about 1.8, which is why makePicture doubles the noise cells across
// (ax = 2) to keep noise features roughly round.
constexpr int kPictureWidth = 2126, kPictureHeight = 1182;  // 90 × 50 mm at 600 dpi

// ---------------------------------------------------------------- colour

struct Rgb {
  // Channels are floats on the 0–255 scale, so intermediate results may leave that range; only
  // toQRgb clamps them.
  float r, g, b;
};

// Unpacks 0xRRGGBB and ignores any bits above 24, so 0x4A86C8 gives {74, 134, 200}.
Rgb rgb(uint32_t hex) {
  return {float((hex >> 16) & 255), float((hex >> 8) & 255), float(hex & 255)};
}
Rgb mix(Rgb a, Rgb b, float t) {
  // The weight is clamped, so callers may pass out-of-range values such as n·1.4 − 0.2 and get a
  // saturated end colour rather than an extrapolated one.
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
// Divides by 255 so white leaves a colour unchanged and darker factors only darken; watercolour
// relies on this to layer inks.
Rgb multiply(Rgb a, Rgb b) { return {a.r * b.r / 255, a.g * b.g / 255, a.b * b.b / 255}; }
QRgb toQRgb(Rgb c) {
  // Adding 0.5 before truncation rounds to the nearest level, and the clamp keeps overshooting
  // channels inside 0–255.
  auto ch = [](float v) { return int(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
  return qRgb(ch(c.r), ch(c.g), ch(c.b));
}
// Hermite smoothstep. e0 may be larger than e1 to make a falling edge, so smooth(0.08, 0, d) is 1
// at d = 0 and 0 from d = 0.08 on.
float smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
// The result lies in [0, 1) for negative inputs too, for example fract(−0.25) = 0.75, which keeps
// the band and line patterns continuous across zero.
float fract(float x) { return x - std::floor(x); }

// ---------------------------------------------------------------- noise

uint32_t hash(int x, int y, uint32_t seed) {
  // Mixes the lattice coordinates and the seed with unsigned, wrapping arithmetic, so negative
  // coordinates hash as well as positive ones and the result depends on nothing but its arguments.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps the low 24 bits and divides by 2^24, giving a value in [0, 1) that a float holds exactly.
float unit(int x, int y, uint32_t seed) { return float(hash(x, y, seed) & 0xFFFFFF) / 16777216.0f; }
// A modulo that is never negative, so wrap(−1, 4) = 3 where plain % would give −1.
int wrap(int v, int period) { return ((v % period) + period) % period; }

/// Smooth value noise on a lattice that repeats every px × py cells.
float valueNoise(float x, float y, int px, int py, uint32_t seed) {
  // The integer cell holding the sample point; fx and fy become its fractional position, eased by
  // smoothstep so the slope stays continuous across cell borders.
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  // Corner indices wrap by the period, so with px = 4 and x = 3.5 the right corner is cell 0 again
  // and the noise repeats every px cells.
  auto at = [&](int dx, int dy) { return unit(wrap(x0 + dx, px), wrap(y0 + dy, py), seed); };
  const float a = at(0, 0) + (at(1, 0) - at(0, 0)) * fx;
  const float b = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
  return a + (b - a) * fy;
}

/// Fractal noise over the unit square, seamless in both directions: octave k has
/// fx·2^k × fy·2^k cells.
float fbm(float u, float v, int fx, int fy, int octaves, uint32_t seed, float gain = 0.5f) {
  // Each octave uses fx·2^k by fy·2^k cells, always a whole number per unit length, so every
  // octave and hence the sum repeats over the unit square.
  float sum = 0, amp = 1, norm = 0;
  for (int k = 0; k < octaves; ++k) {
    const int cx = fx << k, cy = fy << k;
    // The seed changes by 101 per octave so the octaves do not repeat one another's lattice
    // values.
    sum += amp * valueNoise(u * cx, v * cy, cx, cy, seed + uint32_t(k) * 101u);
    norm += amp;
    amp *= gain;
  }
  // Dividing by the summed amplitudes keeps the result in [0, 1); with gain 0.5 and five octaves
  // the divisor is 1.9375. Callers subtract 0.5 to centre it.
  return sum / norm;
}

// ---------------------------------------------------------------- canvas

/// An image being painted; `ax` is the number of noise cells across per cell down, so
/// that noise stays round on a wide picture and seamless on a tile.
struct Canvas {
  // Format_RGB32 in both factories, which shade and grain rely on when they treat a scanline as an
  // array of QRgb.
  QImage image;
  int ax = 1;
  bool tile = true;

  // Scales a cell count across by ax, so fx(4) means 4 cells across a tile and 8 across a picture,
  // while the count down stays as given.
  int fx(int f) const { return f * ax; }
  // Samples f at pixel centres, so u and v run from 0.5/width to just under 1 and never reach the
  // seam itself; each call overwrites every pixel.
  void shade(const std::function<Rgb(float u, float v)>& f) {
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < w; ++x) line[x] = toQRgb(f((x + 0.5f) / w, (y + 0.5f) / h));
    }
  }
  /// Per-pixel grain, so that flat areas do not band.
  void grain(float amount, uint32_t seed) {
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const float d = (unit(x, y, seed) - 0.5f) * amount;
        const QRgb p = line[x];
        line[x] = toQRgb({qRed(p) + d, qGreen(p) + d, qBlue(p) + d});
      }
    }
  }
};

// Tiles keep one noise cell across per cell down and use the seamless variants of each material.
Canvas makeTile() { return {QImage(kTile, kTile, QImage::Format_RGB32), 1, true}; }
Canvas makePicture() {
  // Pictures double the cells across for their wide shape and set tile to false, which switches
  // off wrapping and periodic sky and gradient bands.
  return {QImage(kPictureWidth, kPictureHeight, QImage::Format_RGB32), 2, false};
}

// ---------------------------------------------------------------- materials

void paper(Canvas& c, Rgb base, uint32_t seed, float fibres = 1) {
  c.shade([&](float u, float v) {
    // Low-frequency cloud of about ±3% brightness; fibre uses cells eight times taller than wide,
    // so its streaks run down the sheet, and fibres scales its share.
    const float cloud = fbm(u, v, c.fx(4), 4, 5, seed) - 0.5f;
    const float fibre = fbm(u, v, c.fx(48), 6, 2, seed + 7) - 0.5f;
    return scale(base, 1 + cloud * 0.06f + fibre * 0.05f * fibres);
  });
  c.grain(6, seed);
}

void linen(Canvas& c, Rgb base, uint32_t seed) {
  // On a tile, 128 threads give whole sine periods across and down; a picture uses 300 down and,
  // through ax, 600 across.
  const int threads = c.tile ? 128 : 300;
  c.shade([&](float u, float v) {
    const float across = 0.5f + 0.5f * std::sin(2 * kPi * u * threads * c.ax);
    const float down = 0.5f + 0.5f * std::sin(2 * kPi * v * threads);
    // One noise cell per thread across in slubV and per thread down in slubU, so each thread gets
    // its own slow thickening along its length; slubV modulates the vertical threads and slubU the
    // horizontal ones.
    const float slubU = fbm(u, v, c.fx(2), threads, 2, seed) - 0.5f;
    const float slubV = fbm(u, v, c.fx(threads), 2, 2, seed + 3) - 0.5f;
    const float weave = 0.5f * (across * (1 + slubV) + down * (1 + slubU));
    const float cloud = fbm(u, v, c.fx(3), 3, 4, seed + 9) - 0.5f;
    // The weave term stays roughly in [0, 1], so the base colour is scaled from about 0.9 to 1.04,
    // plus ±3% cloud.
    return scale(base, 0.9f + 0.14f * weave + 0.06f * cloud);
  });
  c.grain(5, seed);
}

void concrete(Canvas& c, Rgb base, uint32_t seed) {
  c.shade([&](float u, float v) {
    // A gain of 0.6 keeps more weight in the fine octaves than the default 0.5, for a rougher
    // surface.
    const float n = fbm(u, v, c.fx(6), 6, 6, seed, 0.6f) - 0.5f;
    const float pits = valueNoise(u * c.fx(90), v * 90, c.fx(90), 90, seed + 5);
    // Only value-noise peaks above 0.86 form pits; they are fully formed by 0.95 and darken by up
    // to 25%.
    const float pit = smooth(0.86f, 0.95f, pits);
    return scale(base, 1 + 0.22f * n - 0.25f * pit);
  });
  c.grain(14, seed);
}

void marble(Canvas& c, Rgb base, Rgb vein, uint32_t seed, float density = 3) {
  c.shade([&](float u, float v) {
    const float warp = fbm(u, v, c.fx(3), 3, 6, seed, 0.55f);
    // The u term is multiplied by ax and the warp noise is periodic, so the bands meet at the tile
    // edges only when density is whole; the tile entries pass 3, 3 and 2.
    const float t = std::sin(2 * kPi * (u * density * c.ax + v * density + 1.6f * warp));
    const float fine = std::sin(2 * kPi * (u * 2 * density * c.ax - v * density + 2.4f * warp));
    // exp(−|t|·9) is 1 where the sine crosses zero and about 0.1 at |t| = 0.25, so the veins stay
    // thin; the finer set is sharper and fainter.
    const float veins = std::exp(-std::abs(t) * 9) + 0.4f * std::exp(-std::abs(fine) * 14);
    const float cloud = fbm(u, v, c.fx(5), 5, 4, seed + 11) - 0.5f;
    // Vein weight is capped at 1 after the 0.8 factor, so the strongest veins reach the full vein
    // colour.
    return mix(scale(base, 1 + 0.08f * cloud), vein, std::min(1.0f, veins * 0.8f));
  });
  c.grain(4, seed);
}

void wood(Canvas& c, Rgb light, Rgb dark, uint32_t seed, int rings = 9) {
  c.shade([&](float u, float v) {
    const float bend = fbm(u, v, c.fx(1), 2, 4, seed);
    // Rings are whole periods down v when rings is an integer, and the sine has one period across,
    // so wood tiles repeat; bend shifts the ring phase by up to 0.9 of a ring.
    const float ring = fract(v * rings + 0.9f * bend + 0.12f * std::sin(2 * kPi * u * c.ax));
    // Early wood darkens slowly through the year and ends in a sharp late-wood line.
    const float band = 1 - std::pow(ring, 5.0f);
    // Streak cells are 3 across by 160 down, so the streaks are long horizontally and run along
    // the rings.
    const float streak = fbm(u, v, c.fx(3), 160, 3, seed + 4) - 0.5f;
    const float fibre = fbm(u, v, c.fx(1), 400, 2, seed + 8) - 0.5f;
    // The band weight is mapped into [0.3, 1], so even the late-wood line keeps 30% of the light
    // colour.
    return scale(mix(dark, light, band * 0.7f + 0.3f), 1 + 0.25f * streak + 0.12f * fibre);
  });
  c.grain(5, seed);
}

/// Soft overlapping pigment washes, with the darker rims pigment leaves where it dries.
void watercolour(Canvas& c, Rgb paperColour, std::initializer_list<uint32_t> pigments,
                 uint32_t seed) {
  std::vector<Rgb> inks;
  // Ink colours are unpacked once, outside the per-pixel function.
  for (uint32_t p : pigments) inks.push_back(rgb(p));
  c.shade([&](float u, float v) {
    Rgb out = scale(paperColour, 1 + 0.04f * (fbm(u, v, c.fx(40), 40, 2, seed) - 0.5f));
    for (size_t i = 0; i < inks.size(); ++i) {
      // Each ink gets its own seed, 31 apart, so the washes lie in different places.
      const uint32_t s = seed + uint32_t(i) * 31u;
      const float shape = fbm(u, v, c.fx(2), 2, 6, s, 0.55f);
      // The wash covers where its shape noise rises from 0.5 to 0.62.
      const float cover = smooth(0.5f, 0.62f, shape);
      // A narrow bump that peaks at shape = 0.52, where cover is still only about 0.07, so the rim
      // sits at the outer edge of the wash.
      const float rim = smooth(0.49f, 0.52f, shape) * (1 - smooth(0.52f, 0.58f, shape));
      const float depth = 0.35f + 0.3f * fbm(u, v, c.fx(6), 6, 3, s + 1);
      // Each ink is blended from white by its coverage and multiplied in, so overlapping washes
      // darken one another as pigments do and bare paper stays unchanged.
      out = multiply(out, mix(rgb(0xFFFFFF), inks[i], cover * depth + rim * 0.35f));
    }
    return out;
  });
  c.grain(4, seed);
}

void clouds(Canvas& c, Rgb top, Rgb horizon, uint32_t seed, float amount = 0.5f) {
  c.shade([&](float u, float v) {
    // A tile uses a sine of v so its top and bottom rows match; a picture darkens from top to
    // horizon by v^1.4.
    const Rgb sky = c.tile ? mix(top, horizon, 0.25f + 0.1f * std::sin(2 * kPi * v))
                           : mix(top, horizon, std::pow(v, 1.4f));
    const float n = fbm(u, v, c.fx(3), 3, 7, seed, 0.52f);
    // The amount sets the cover threshold: 0.55 gives smooth(0.45, 0.775, n), and larger amounts
    // cover more sky.
    const float cover = smooth(1 - amount, 1.05f - amount * 0.5f, n);
    // The same noise sampled slightly higher minus the noise here; where the cloud thickens
    // downward the difference is negative and the cloud is shaded by 1.5 times that difference.
    const float under = fbm(u, v - 0.02f, c.fx(3), 3, 5, seed, 0.52f) - n;
    const Rgb cloud = scale(rgb(0xFFFFFF), 1 - std::max(0.0f, -under) * 1.5f);
    return mix(sky, cloud, cover);
  });
  c.grain(3, seed);
}

/// Out-of-focus lights over a blurred two-colour ground; a tile wraps its lights.
void bokeh(Canvas& c, Rgb ground1, Rgb ground2, std::initializer_list<uint32_t> lights,
           uint32_t seed, int count = 60) {
  c.shade([&](float u, float v) {
    const float n = fbm(u, v, c.fx(1), 1, 3, seed);
    // Stretching n by 1.4 and shifting by 0.2 pushes parts of the ground to each pure colour,
    // since mix clamps the weight.
    return mix(ground1, ground2, n * 1.4f - 0.2f);
  });
  std::vector<QColor> colours;
  for (uint32_t l : lights) colours.push_back(QColor::fromRgb(l));
  QPainter p(&c.image);
  p.setRenderHint(QPainter::Antialiasing);
  // Screen composition only brightens, so overlapping lights add up toward white and never darken
  // the ground.
  p.setCompositionMode(QPainter::CompositionMode_Screen);
  p.setPen(Qt::NoPen);
  const int w = c.image.width(), h = c.image.height();
  for (int i = 0; i < count; ++i) {
    // Every property of light i comes from unit(i, k, seed) with its own k, so the layout depends
    // on nothing but the seed and count.
    const float x = unit(i, 1, seed) * w, y = unit(i, 2, seed) * h;
    // The product of two uniform values favours small radii: radii run from 3% to 12% of the
    // height, most near the low end.
    const float r = h * (0.03f + 0.09f * unit(i, 3, seed) * unit(i, 4, seed));
    QColor colour = colours[size_t(hash(i, 5, seed) % colours.size())];
    // Alpha from 40 to 150; the rim adds 40 more, capped at 255.
    colour.setAlpha(int(40 + 110 * unit(i, 6, seed)));
    QColor rim = colour;
    rim.setAlpha(std::min(255, colour.alpha() + 40));
    QColor clear = colour;
    clear.setAlpha(0);
    // On a tile each light is drawn nine times, shifted by a whole width or height, so a light
    // that crosses an edge comes back on the opposite side; a picture draws only the unshifted
    // copy.
    for (int dx : {-w, 0, w})
      for (int dy : {-h, 0, h}) {
        if (!c.tile && (dx || dy)) continue;
        const QPointF centre(x + dx, y + dy);
        QRadialGradient g(centre, r);
        // Flat colour out to 86% of the radius, a brighter ring at 94%, then a fade to transparent
        // at the edge.
        g.setColorAt(0, colour);
        g.setColorAt(0.86, colour);
        g.setColorAt(0.94, rim);
        g.setColorAt(1, clear);
        p.setBrush(g);
        p.drawEllipse(centre, r, r);
      }
  }
  // The painter is ended before grain reads and writes the scanlines directly.
  p.end();
  c.grain(3, seed);
}

void gradient(Canvas& c, std::initializer_list<uint32_t> stops, float angleDeg, uint32_t seed) {
  std::vector<Rgb> colours;
  for (uint32_t s : stops) colours.push_back(rgb(s));
  // The angle is converted once; v grows downward, so a positive angle tilts the colour axis
  // toward the bottom right.
  const float a = angleDeg * kPi / 180, ca = std::cos(a), sa = std::sin(a);
  const float aspect = float(c.image.width()) / float(c.image.height());
  c.shade([&](float u, float v) {
    float t;
    if (c.tile) {
      // A tile ignores the angle so that the band stays seamless.
      t = 0.5f - 0.5f * std::cos(2 * kPi * v);  // a band that returns to its start
    } else {
      // Centred coordinates in units of the height, so x spans ±aspect/2.
      const float x = (u - 0.5f) * aspect, y = v - 0.5f;
      // Dividing by half the rectangle's extent along the direction sends the farthest corners to
      // 0 and 1: at 0° with aspect 1.8, x of ±0.9 divided by 0.9 gives ±1, mapped to 0 and 1.
      t = std::clamp(
          (x * ca + y * sa) / (0.5f * (aspect * std::abs(ca) + std::abs(sa))) * 0.5f + 0.5f, 0.0f,
          1.0f);
    }
    // Adds up to ±0.02 of noise to t, which breaks up banding along the gradient.
    t += 0.04f * (fbm(u, v, c.fx(2), 2, 3, seed) - 0.5f);
    // With three stops, t = 0.75 gives pos = 1.5 and a half mix of stops 1 and 2; the min keeps t
    // = 1 at stop index 1 with a weight of 1, so two or more stops are needed.
    const float pos = std::clamp(t, 0.0f, 1.0f) * float(colours.size() - 1);
    const size_t i = std::min(size_t(pos), colours.size() - 2);
    return mix(colours[i], colours[i + 1], pos - float(i));
  });
  c.grain(3, seed);
}

/// Interlaced sine bands, like the engraved pattern of a banknote.
void guillocheTile(Canvas& c, Rgb ground, Rgb ink, uint32_t seed, int bands = 6) {
  c.shade([&](float u, float v) {
    float line = 0;
    for (int k = 0; k < 3; ++k) {
      const float phase = float(k) / 3;
      // Three copies of one wavy line family, each a third of a period out of phase; the u terms
      // make 2 and 6 whole periods, so the tile stays seamless for any whole number of bands.
      const float y = v * bands + 0.35f * std::sin(2 * kPi * (u * 2 + phase)) +
                      0.15f * std::sin(2 * kPi * (u * 6 - phase));
      // Four lines per band; d is 0 mid-period and 0.5 at the period edges.
      const float d = std::abs(fract(y * 4) - 0.5f);
      // Lights up where d is near 0.45, a thin line just either side of each period edge, fading
      // out 0.08 away.
      line = std::max(line, smooth(0.08f, 0.0f, std::abs(d - 0.45f)));
    }
    return mix(ground, ink, line * 0.85f);
  });
  c.grain(3, seed);
}

/// A rosette of epitrochoid-like curves centred on a soft ground.
void guillocheRosette(Canvas& c, Rgb ground1, Rgb ground2, QColor ink, uint32_t seed,
                      int petals = 18, bool centred = true) {
  c.shade([&](float u, float v) {
    // Scaling v by 0.56, about height over width, measures distance in picture widths, so the
    // ground's rings are round in pixels.
    return mix(ground1, ground2, std::hypot(u - 0.5f, (v - 0.5f) * 0.56f) * 1.6f);
  });
  QPainter p(&c.image);
  p.setRenderHint(QPainter::Antialiasing);
  const float w = float(c.image.width()), h = float(c.image.height());
  // The off-centre variant sits at 82% of the width with a larger radius.
  const QPointF centre = centred ? QPointF(w / 2, h / 2) : QPointF(w * 0.82, h * 0.5);
  const float radius = h * (centred ? 0.42f : 0.62f);
  ink.setAlpha(110);
  // Translucent ink with a pen width of one six-hundredth of the height, about 2 pixels on a
  // picture.
  p.setPen(QPen(ink, h / 600.0));
  for (int ring = 0; ring < 3; ++ring) {
    // Three rings, each 22% smaller in radius than the previous one.
    const float r0 = radius * (1 - 0.22f * float(ring));
    for (int k = 0; k < 24; ++k) {
      QPainterPath path;
      // The 24 curves of a ring are spread over one petal period, so they interleave rather than
      // overlap.
      const float phase = 2 * kPi * float(k) / 24 / float(petals);
      for (int i = 0; i <= 2000; ++i) {
        const float t = 2 * kPi * float(i) / 2000;
        // The radius swings between 0.6 and 0.96 of r0; with whole petal counts, point 2000
        // coincides with point 0 and each curve closes on itself.
        const float r = r0 * (0.78f + 0.12f * std::sin(petals * t + phase) +
                              0.06f * std::sin((petals * 3 + 1) * t - phase * 3));
        const QPointF pt(centre.x() + r * std::cos(t), centre.y() + r * std::sin(t));
        if (i == 0)
          path.moveTo(pt);
        else
          path.lineTo(pt);
      }
      p.drawPath(path);
    }
  }
  p.end();
  c.grain(3, seed);
}

/// Low-polygon facets shaded across a gradient.
void facets(Canvas& c, Rgb from, Rgb to, uint32_t seed, int cols = 14) {
  const int w = c.image.width(), h = c.image.height();
  // Rows keep the cells near square, using integer division, and there are at least 2: 14 columns
  // on a picture give 14·1182/2126 = 7 rows.
  const int rows = std::max(2, cols * h / w);
  auto point = [&](int i, int j) {
    // Only interior lattice points are jittered, by up to ±0.35 of a cell, so the outer edges stay
    // straight and the triangles cover the whole image.
    const float jx = (i > 0 && i < cols) ? (unit(i, j, seed) - 0.5f) * 0.7f : 0;
    const float jy = (j > 0 && j < rows) ? (unit(i, j, seed + 1) - 0.5f) * 0.7f : 0;
    // Jitter depends only on (i, j), so neighbouring cells compute the same shared corners and
    // leave no gaps.
    return QPointF((i + jx) * w / cols, (j + jy) * h / rows);
  };
  QPainter p(&c.image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      const QPointF a = point(i, j), b = point(i + 1, j), d = point(i, j + 1),
                    e = point(i + 1, j + 1);
      // One hash bit per cell picks which diagonal splits the quad.
      const bool flip = hash(i, j, seed + 2) & 1;
      const QPolygonF tris[2] = {flip ? QPolygonF{a, b, e} : QPolygonF{a, b, d},
                                 flip ? QPolygonF{a, e, d} : QPolygonF{b, e, d}};
      for (int t = 0; t < 2; ++t) {
        const QPointF m = (tris[t][0] + tris[t][1] + tris[t][2]) / 3;
        // The centroid's position sets the gradient weight, 70% from left to right and 30% from
        // top to bottom.
        const float k = float(m.x() / w * 0.7 + m.y() / h * 0.3);
        // Each triangle gets its own brightness of ±8%; index i·2 + t keeps the two halves of a
        // cell apart.
        const Rgb col = scale(mix(from, to, k), 0.92f + 0.16f * unit(i * 2 + t, j, seed + 3));
        const QColor q = QColor::fromRgb(toQRgb(col));
        // Outlining in the fill colour covers the hairline seams that antialiased edges would
        // leave between neighbours.
        p.setPen(QPen(q, 1));
        p.setBrush(q);
        p.drawPolygon(tris[t]);
      }
    }
  p.end();
  c.grain(3, seed);
}

/// A repeating geometric motif for tiles.
void diamonds(Canvas& c, Rgb ground, Rgb ink, int repeats) {
  c.shade([&](float u, float v) {
    // The distance x + y from the cell centre is constant on diamonds, drawn as an outline at 0.4
    // and a fainter inner one at 0.25.
    const float x = std::abs(fract(u * repeats) - 0.5f), y = std::abs(fract(v * repeats) - 0.5f);
    const float d = x + y;
    const float edge = smooth(0.03f, 0.0f, std::abs(d - 0.4f));
    const float inner = smooth(0.02f, 0.0f, std::abs(d - 0.25f)) * 0.6f;
    return mix(ground, ink, std::max(edge, inner));
  });
  // These motifs take no seed and use a fixed grain seed instead.
  c.grain(3, 5);
}

void dots(Canvas& c, Rgb ground, Rgb ink, int repeats) {
  c.shade([&](float u, float v) {
    auto dot = [&](float ox, float oy) {
      // Two lattices offset by half a cell place the dots in a staggered pattern; each dot has a
      // soft edge between 0.17 and 0.2 of a cell.
      const float x = fract(u * repeats + ox) - 0.5f, y = fract(v * repeats + oy) - 0.5f;
      return smooth(0.2f, 0.17f, std::hypot(x, y));
    };
    return mix(ground, ink, std::max(dot(0, 0), dot(0.5f, 0.5f)));
  });
  c.grain(3, 6);
}

void chevrons(Canvas& c, Rgb ground, Rgb ink, int repeats) {
  c.shade([&](float u, float v) {
    const float x = std::abs(fract(u * repeats) - 0.5f);
    // Adding the distance from the column centre bends the horizontal bands into V shapes; the ink
    // fills band values between about 0.45 and 0.75.
    const float band = fract(v * repeats + x);
    return mix(ground, ink, smooth(0.45f, 0.48f, band) * (1 - smooth(0.72f, 0.75f, band)));
  });
  c.grain(3, 7);
}

/// Flowing parallel lines over a gradient.
void waves(Canvas& c, Rgb from, Rgb to, QColor ink, uint32_t seed) {
  // Ground weighted 80% left to right and 20% top to bottom.
  c.shade([&](float u, float v) { return mix(from, to, u * 0.8f + v * 0.2f); });
  QPainter p(&c.image);
  p.setRenderHint(QPainter::Antialiasing);
  const float w = float(c.image.width()), h = float(c.image.height());
  for (int k = 0; k < 40; ++k) {
    QPainterPath path;
    for (int i = 0; i <= 400; ++i) {
      const float x = w * float(i) / 400;
      // Lines stack 0.6% of the height apart and shift phase with k; 1.2 and 2.7 are not whole
      // periods, so this motif is not seamless.
      const float y = h * (0.55f + 0.006f * float(k)) +
                      h * 0.16f * std::sin(2 * kPi * (x / w * 1.2f + 0.01f * float(k))) +
                      h * 0.06f * std::sin(2 * kPi * (x / w * 2.7f - 0.02f * float(k)));
      if (i == 0)
        path.moveTo(x, y);
      else
        path.lineTo(x, y);
    }
    QColor line = ink;
    // Alpha cycles from 40 to 76 every ten lines.
    line.setAlpha(40 + 4 * (k % 10));
    p.setPen(QPen(line, h / 500.0));
    p.drawPath(path);
  }
  p.end();
  c.grain(3, seed);
}

/// Layered hills fading into the distance under an evening sky.
void hills(Canvas& c, Rgb skyTop, Rgb skyLow, Rgb nearHill, uint32_t seed) {
  c.shade([&](float u, float v) {
    // The sky reaches skyLow by about v = 0.77.
    Rgb out = mix(skyTop, skyLow, v * 1.3f);
    for (int layer = 0; layer < 4; ++layer) {
      // Layers start at 45%, 58%, 71% and 84% of the height; each later layer overwrites the
      // earlier ones below its ridge, so nearer hills hide farther ones.
      const float base = 0.45f + 0.13f * float(layer);
      const float ridge =
          base - 0.12f * fbm(u, 0.3f * float(layer), c.fx(2), 1, 5, seed + uint32_t(layer) * 17u);
      // Hill colour moves from 35% of the way toward nearHill for the farthest layer to the full
      // colour for the nearest (0.35 + 0.66, clamped).
      if (v > ridge) out = mix(skyLow, nearHill, 0.35f + 0.22f * float(layer));
    }
    return out;
  });
  c.grain(3, seed);
}

// ---------------------------------------------------------------- catalogue

struct Item {
  // Used as the file name without extension.
  const char* name;
  std::function<void(Canvas&)> paint;
};

// Each of these is painted on a tile canvas.
std::vector<Item> textures() {
  return {
      {"sky", [](Canvas& c) { clouds(c, rgb(0x4A86C8), rgb(0x9CC4EA), 11, 0.55f); }},
      {"paper_cream", [](Canvas& c) { paper(c, rgb(0xF4EEDF), 21); }},
      {"paper_white", [](Canvas& c) { paper(c, rgb(0xF7F7F4), 22, 0.6f); }},
      {"paper_kraft", [](Canvas& c) { paper(c, rgb(0xC8A37A), 23, 1.6f); }},
      {"linen_natural", [](Canvas& c) { linen(c, rgb(0xE6DCC8), 31); }},
      {"linen_blue", [](Canvas& c) { linen(c, rgb(0xA9BCD4), 32); }},
      {"linen_grey", [](Canvas& c) { linen(c, rgb(0xC9C9C6), 33); }},
      {"concrete", [](Canvas& c) { concrete(c, rgb(0xB4B2AE), 41); }},
      {"concrete_dark", [](Canvas& c) { concrete(c, rgb(0x6E6D6A), 42); }},
      {"marble_white", [](Canvas& c) { marble(c, rgb(0xF1F0EC), rgb(0x8E9196), 51); }},
      {"marble_green", [](Canvas& c) { marble(c, rgb(0x2F5B4C), rgb(0xD9E6DF), 52); }},
      {"marble_black", [](Canvas& c) { marble(c, rgb(0x24262A), rgb(0xC9B88A), 53, 2); }},
      {"wood_oak", [](Canvas& c) { wood(c, rgb(0xD8B07A), rgb(0xA87842), 61); }},
      {"wood_walnut", [](Canvas& c) { wood(c, rgb(0x7A5232), rgb(0x4A2E1A), 62, 7); }},
      {"wood_birch", [](Canvas& c) { wood(c, rgb(0xEBD9B8), rgb(0xCDB48C), 63, 11); }},
      {"watercolour_rose",
       [](Canvas& c) {
         watercolour(c, rgb(0xFBF8F3), {0xE8A0B0, 0xF2C9A0}, 71);
       }},
      {"watercolour_blue",
       [](Canvas& c) {
         watercolour(c, rgb(0xFAFAF7), {0x8CB4DC, 0xA8D8D0}, 72);
       }},
      {"watercolour_lilac",
       [](Canvas& c) {
         watercolour(c, rgb(0xFBF9F6), {0xB8A0D8, 0xE0B0C8}, 73);
       }},
      {"bokeh_gold",
       [](Canvas& c) {
         bokeh(c, rgb(0x2A1A0C), rgb(0x5A3A14), {0xFFD27A, 0xFFB347}, 81, 40);
       }},
      {"bokeh_blue",
       [](Canvas& c) {
         bokeh(c, rgb(0x0C1A34), rgb(0x1E3C6A), {0x7AB8FF, 0xB8E0FF}, 82, 40);
       }},
      {"clouds_pink", [](Canvas& c) { clouds(c, rgb(0xE8A0B4), rgb(0xF8D8C8), 12, 0.5f); }},
      {"guilloche_green", [](Canvas& c) { guillocheTile(c, rgb(0xEEF4EC), rgb(0x4C7A5C), 91); }},
      {"guilloche_blue", [](Canvas& c) { guillocheTile(c, rgb(0xEDF1F7), rgb(0x3C5A8A), 92, 4); }},
      {"diamonds", [](Canvas& c) { diamonds(c, rgb(0xF3F1EC), rgb(0xB8A47A), 8); }},
      {"dots", [](Canvas& c) { dots(c, rgb(0xEFF3F6), rgb(0xB8C8D8), 16); }},
      {"chevrons", [](Canvas& c) { chevrons(c, rgb(0xF4F4F2), rgb(0xD0D6DC), 8); }},
      {"gradient_dawn",
       [](Canvas& c) {
         gradient(c, {0xFBE3D4, 0xF6F0E8}, 0, 93);
       }},
  };
}

/// Named by number: "05" is the catalogue's first picture.
std::vector<Item> pictures() {
  // Each of these is painted on a picture canvas.
  return {
      {"01",
       [](Canvas& c) {
         watercolour(c, rgb(0xFBF8F3), {0xE8A0B0, 0xF2C9A0, 0xC8D8A8}, 101);
       }},
      {"02",
       [](Canvas& c) {
         watercolour(c, rgb(0xFAFAF7), {0x8CB4DC, 0xA8D8D0}, 102);
       }},
      {"03",
       [](Canvas& c) {
         bokeh(c, rgb(0x1A1008), rgb(0x4A3014), {0xFFD27A, 0xFFB347}, 103);
       }},
      {"04",
       [](Canvas& c) {
         bokeh(c, rgb(0x081428), rgb(0x1E3C6A), {0x7AB8FF, 0xC8A8FF}, 104);
       }},
      {"05", [](Canvas& c) { clouds(c, rgb(0x3B78C2), rgb(0xBFD9F2), 105, 0.5f); }},
      {"06", [](Canvas& c) { clouds(c, rgb(0x5A4A8A), rgb(0xF6B88A), 106, 0.4f); }},
      {"07", [](Canvas& c) { marble(c, rgb(0xF1F0EC), rgb(0x8E9196), 107, 1.5f); }},
      {"08", [](Canvas& c) { marble(c, rgb(0x24262A), rgb(0xC9B88A), 108, 1.2f); }},
      {"09", [](Canvas& c) { wood(c, rgb(0xD8B07A), rgb(0xA87842), 109, 6); }},
      {"10", [](Canvas& c) { wood(c, rgb(0x7A5232), rgb(0x4A2E1A), 110, 5); }},
      {"11", [](Canvas& c) { paper(c, rgb(0xF4EEDF), 111); }},
      {"12", [](Canvas& c) { linen(c, rgb(0xE6DCC8), 112); }},
      {"13", [](Canvas& c) { concrete(c, rgb(0xB4B2AE), 113); }},
      {"14",
       [](Canvas& c) {
         gradient(c, {0x1F4E84, 0x3A8CC8, 0x9CD8E8}, 20, 114);
       }},
      {"15",
       [](Canvas& c) {
         gradient(c, {0xFF7E5F, 0xFEB47B, 0xFFE8C8}, -15, 115);
       }},
      {"16",
       [](Canvas& c) {
         gradient(c, {0x0F2027, 0x203A43, 0x2C5364}, 35, 116);
       }},
      {"17",
       [](Canvas& c) {
         guillocheRosette(c, rgb(0xF4F1E6), rgb(0xD8E6D4), QColor(0x2E, 0x6A, 0x4A), 117);
       }},
      {"18",
       [](Canvas& c) {
         guillocheRosette(c, rgb(0xEEF2F8), rgb(0xC8D4E8), QColor(0x2A, 0x46, 0x80), 118, 24,
                          false);
       }},
      {"19", [](Canvas& c) { facets(c, rgb(0x1F4E84), rgb(0x6FB8D8), 119); }},
      {"20", [](Canvas& c) { facets(c, rgb(0xF2E6D8), rgb(0xD8C0A8), 120, 18); }},
      {"21",
       [](Canvas& c) { waves(c, rgb(0xF6F8FB), rgb(0xDCE8F4), QColor(0x3A, 0x7B, 0xD5), 121); }},
      {"22",
       [](Canvas& c) { waves(c, rgb(0x14202E), rgb(0x24384E), QColor(0xE0, 0xB0, 0x40), 122); }},
      {"23", [](Canvas& c) { hills(c, rgb(0xF2B880), rgb(0xFBE3C8), rgb(0x3E2A4A), 123); }},
      {"24", [](Canvas& c) { hills(c, rgb(0x8CC0E8), rgb(0xE4F0F8), rgb(0x2E5A48), 124); }},
  };
}

}  // namespace

bool writeTexturesAndPictures(const QString& dataRoot) {
  const QString root = dataRoot + QStringLiteral("Images/");
  // The catalogue lists are built once per folder, and make picks the canvas shape.
  for (const auto& [folder, items, make] :
       {std::tuple{QStringLiteral("Textures/"), textures(), &makeTile},
        std::tuple{QStringLiteral("Pictures/"), pictures(), &makePicture}}) {
    // A folder that cannot be made stops the whole run.
    if (!QDir().mkpath(root + folder)) {
      std::fprintf(stderr, "tisnar-generate: %s: cannot make the folder\n",
                   qUtf8Printable(root + folder));
      return false;
    }
    for (const Item& item : items) {
      // Each item gets a fresh canvas from its folder's factory.
      Canvas canvas = make();
      item.paint(canvas);
      const QString path = root + folder + QLatin1String(item.name) + QStringLiteral(".jpg");
      // JPEG at quality 84; the first failure returns false and leaves the files already written
      // in place.
      if (!canvas.image.save(path, "JPEG", 84)) {
        std::fprintf(stderr, "tisnar-generate: %s: cannot write the picture\n",
                     qUtf8Printable(path));
        return false;
      }
    }
  }
  return true;
}

}  // namespace tisnar::generate
