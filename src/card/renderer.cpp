// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/renderer.h"

#include "card/card_model.h"

#include <QCollator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>

namespace tisnar {

// ---------------------------------------------------------------- fonts

QStringList fontFamilyNames() {
  // Strips a trailing bracketed suffix and the spaces before it, so "C059 [UKWN]" is listed as
  // "C059".
  static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
  QStringList names;
  QSet<QString> seen;
  for (const QString& family : QFontDatabase::families()) {
    // Private families are left out of the list.
    if (QFontDatabase::isPrivateFamily(family)) continue;
    QString name = family;
    name.remove(foundry);
    name = name.trimmed();
    // Names are compared case-folded, so two foundries' copies of a family, or two spellings
    // differing only in case, give one entry: the first spelling met.
    if (name.isEmpty() || seen.contains(name.toCaseFolded())) continue;
    seen.insert(name.toCaseFolded());
    names << name;
  }
  // The collator sorts by the locale's rules, ignoring case, rather than by code point.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(names.begin(), names.end(),
            [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  return names;
}

bool fontWritesItsName(const QString& family) {
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
  // True if either writing system is listed for the family; any other family is false.
  return systems.contains(QFontDatabase::Latin) || systems.contains(QFontDatabase::Cyrillic);
}

void ensureFontSubstitutes() {
  // std::call_once runs the setup once per process, even when several threads call this at the
  // same time.
  static std::once_flag once;
  std::call_once(once, [] {
    // Cards name Windows families. fontconfig usually maps them already; where it does not,
    // point Qt at the metric-compatible Liberation faces so widths and layout stay the same.
    struct Pair {
      const char* windows;
      const char* liberation;
    };
    static const Pair pairs[] = {{"Arial", "Liberation Sans"},
                                 {"Times New Roman", "Liberation Serif"},
                                 {"Courier New", "Liberation Mono"}};
    const QStringList families = QFontDatabase::families();
    for (const Pair& p : pairs) {
      const QString windows = QString::fromLatin1(p.windows);
      const QString liberation = QString::fromLatin1(p.liberation);
      // Nothing is inserted if the Windows family is installed, or if the Liberation face is
      // missing.
      if (families.contains(windows, Qt::CaseInsensitive)) continue;
      if (!families.contains(liberation, Qt::CaseInsensitive)) continue;
      // The substitution is added only when Qt does not already resolve the Windows name to the
      // Liberation face.
      if (QFontInfo(QFont(windows)).family().compare(liberation, Qt::CaseInsensitive) != 0)
        QFont::insertSubstitution(windows, liberation);
    }
  });
}

QFont makeTextFont(const QString& family, int pixelHeight, bool bold, bool italic, bool underline) {
  ensureFontSubstitutes();
  QFont f(family);
  // Zero or negative heights become 1 pixel, since a pixel size must be positive.
  f.setPixelSize(std::max(1, pixelHeight));
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  // Cards are printed at several resolutions: unhinted outlines keep every size a faithful
  // scale of every other, which the stored text boxes rely on.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

void SetFontQuality(QFont& font, int quality) {
  // The "Default" rename happens before, and whatever, the quality value is.
  if (font.family() == QLatin1String("Default")) font.setFamily(QStringLiteral("MS Sans Serif"));
  switch (quality) {
    case 3: font.setStyleStrategy(QFont::NoAntialias); break;
    case 4: font.setStyleStrategy(QFont::PreferAntialias); break;
    default: font.setStyleStrategy(QFont::PreferDefault); break;
  }
}

int fontPixelHeight(const QFont& font) {
  // pixelSize() is -1 for a font set in points, so the engine's resolved pixel size is used then.
  if (font.pixelSize() > 0) return font.pixelSize();
  return QFontInfo(font).pixelSize();
}

// ---------------------------------------------------------------- geometry

int clampAALevel(int level) { return std::clamp(level, -1, 4); }

int contourThickness(int contourWidth, int fontPixelHeight) {
  // A contour width or font height of zero or less gives no contour.
  if (contourWidth <= 0 || fontPixelHeight <= 0) return 0;
  // Example: width 15 and height 20 give 15 / 150 × 20 = 2.0, so 2; width 10 and height 21 give
  // 1.4, so 1.
  return roundHalfEven(contourWidth / 150.0 * fontPixelHeight);
}

MaskGeometry maskGeometry(QSize measured, int level, int contour) {
  const int f = std::max(0, clampAALevel(level));
  // Rounds to the next multiple of 2^f strictly above c, so at least one pixel is always added:
  // with f = 2, both 8 and 9 become 12. With f = 0 it is c + 1.
  const auto up = [f](int c) { return ((c >> f) + 1) << f; };
  MaskGeometry g;
  // Example: measured 37 × 20, level 2, contour 3: 43 → 44 and 26 → 28, so the stamp is 11 × 7 and
  // the origin is ((3 >> 2) + 1) << 2 = 4.
  g.mask = QSize(up(std::max(0, measured.width()) + 2 * contour),
                 up(std::max(0, measured.height()) + 2 * contour));
  g.stamp = QSize(g.mask.width() >> f, g.mask.height() >> f);
  g.origin = ((contour >> f) + 1) << f;
  return g;
}

// ---------------------------------------------------------------- masks

CoverageMap downscaleCoverage(const QImage& mask, int level) {
  // Levels -1 and 0 both work at factor 1.
  const int f = std::max(0, clampAALevel(level));
  CoverageMap out;
  if (mask.isNull()) return out;
  // Coverage is read from the low byte of each 32-bit pixel, so formats other than these ARGB32
  // ones are converted first.
  const QImage src = mask.format() == QImage::Format_ARGB32_Premultiplied ||
                             mask.format() == QImage::Format_ARGB32 || mask.format() == QImage::Format_RGB32
                         ? mask
                         : mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The sizes are floored, so rows and columns past the last whole block are dropped.
  out.width = src.width() >> f;
  out.height = src.height() >> f;
  // An image smaller than one block gives an empty map.
  if (out.isEmpty()) return out;
  out.values.assign(size_t(out.width) * size_t(out.height), 0);
  const int n = 1 << f;
  // A block holds n² = 2^(2f) samples, so shifting the sum right by 2f gives their mean: at f = 2,
  // sixteen samples of 255 sum to 4080, and 4080 >> 4 = 255.
  const int shift = 2 * f;
  std::vector<uint32_t> sums(size_t(out.width));
  for (int y = 0; y < out.height; ++y) {
    std::fill(sums.begin(), sums.end(), 0u);
    for (int r = 0; r < n; ++r) {
      const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y * n + r));
      // Factor 2 gets an unrolled inner loop.
      if (n == 2) {
        for (int x = 0; x < out.width; ++x) sums[size_t(x)] += (line[2 * x] & 0xFF) + (line[2 * x + 1] & 0xFF);
      } else {
        for (int x = 0; x < out.width; ++x) {
          uint32_t s = 0;
          for (int c = 0; c < n; ++c) s += line[x * n + c] & 0xFF;  // the blue byte
          sums[size_t(x)] += s;
        }
      }
    }
    uint8_t* row = &out.values[size_t(y) * size_t(out.width)];
    for (int x = 0; x < out.width; ++x) row[x] = uint8_t(sums[size_t(x)] >> shift);
  }
  return out;
}

CoverageMap downscaleCoverage(const CoverageMap& mask, int level) {
  const int f = std::max(0, clampAALevel(level));
  // Factor 1 returns a copy of the input unchanged.
  if (f == 0 || mask.isEmpty()) return mask;
  CoverageMap out;
  out.width = mask.width >> f;
  out.height = mask.height >> f;
  // A map smaller than one block gives a default map with no values.
  if (out.isEmpty()) return CoverageMap();
  out.values.assign(size_t(out.width) * size_t(out.height), 0);
  const int n = 1 << f, shift = 2 * f;
  std::vector<uint32_t> sums(size_t(out.width));
  for (int y = 0; y < out.height; ++y) {
    std::fill(sums.begin(), sums.end(), 0u);
    uint8_t* row = &out.values[size_t(y) * size_t(out.width)];
    if (n == 2) {  // the text's own level: two rows of pairs
      const uint8_t* a = &mask.values[size_t(2 * y) * size_t(mask.width)];
      const uint8_t* b = a + mask.width;
#pragma omp simd
      for (int x = 0; x < out.width; ++x)
        row[x] = uint8_t((unsigned(a[2 * x]) + a[2 * x + 1] + b[2 * x] + b[2 * x + 1]) >> 2);
      continue;
    }
    // General factor: add up the n rows of each block, then take the mean.
    for (int r = 0; r < n; ++r) {
      const uint8_t* line = &mask.values[size_t(y * n + r) * size_t(mask.width)];
      for (int x = 0; x < out.width; ++x)
        for (int c = 0; c < n; ++c) sums[size_t(x)] += line[x * n + c];
    }
    for (int x = 0; x < out.width; ++x) row[x] = uint8_t(sums[size_t(x)] >> shift);
  }
  return out;
}

namespace {

/// Premultiplied pixels of `color` at every alpha.
std::array<QRgb, 256> premultipliedRamp(QRgb color) {
  std::array<QRgb, 256> ramp{};
  // Indexing by coverage gives the finished pixel, so each pixel costs one lookup. The colour's
  // own alpha is not used here; callers apply it as opacity.
  for (int a = 0; a < 256; ++a) ramp[size_t(a)] = qPremultiply(qRgba(qRed(color), qGreen(color), qBlue(color), a));
  return ramp;
}

}  // namespace

QImage colorizeCoverage(const CoverageMap& coverage, QRgb color) {
  // An empty map gives a null image.
  if (coverage.isEmpty()) return QImage();
  QImage out(coverage.width, coverage.height, QImage::Format_ARGB32_Premultiplied);
  const std::array<QRgb, 256> ramp = premultipliedRamp(color);
  for (int y = 0; y < coverage.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const uint8_t* cov = &coverage.values[size_t(y) * size_t(coverage.width)];
    // The alpha comes only from the coverage: a coverage of 0 gives a fully transparent pixel.
    for (int x = 0; x < coverage.width; ++x) line[x] = ramp[cov[x]];
  }
  return out;
}

QImage ScaleDownMask(const QImage& mask, int level, QRgb color) {
  // Coverage is averaged first and coloured afterwards, at the smaller size.
  return colorizeCoverage(downscaleCoverage(mask, level), color);
}

// ---------------------------------------------------------------- text output

namespace {

/// The measuring font: `font` at 2^s times its height, antialiased unless s is −1.
QFont supersampledFont(const QFont& font, int s) {
  QFont big = font;
  // Example: a 20-pixel font at s = 2 measures at 80 pixels; at s = -1 the shift is 0 and the
  // height is kept.
  big.setPixelSize(std::max(1, fontPixelHeight(font) << std::max(0, s)));
  // Only s = -1 turns antialiasing off; levels 0 and above keep it on.
  big.setStyleStrategy(s < 0 ? QFont::NoAntialias : QFont::PreferAntialias);
  return big;
}

QSize measureWithSpace(const QFont& big, const QString& text) {
  const QFontMetrics fm(big);
  // The advance of the text plus one space, so the width covers the trailing side bearing; the
  // height is the font's full line height.
  return QSize(fm.horizontalAdvance(text + QLatin1Char(' ')), fm.height());
}

/// A glyph's coverage at one sub-pixel phase, placed relative to the whole-pixel pen position.
struct GlyphMask {
  CoverageMap coverage;
  QPoint offset;
};

/// Coverage of glyphs already drawn. Large glyphs are filled as outlines, which costs far
/// more than a keystroke may; retyping a text redraws mostly the same glyphs, so each is
/// drawn once per font and phase and then copied.
class GlyphMaskCache {
 public:
  std::shared_ptr<const GlyphMask> get(const QString& fontKey, const QRawFont& raw, quint32 glyph, QPoint phase,
                                       bool antialias) {
    // The key holds the font, the glyph index, the quarter-pixel phase and the antialias flag; a
    // mask differing in any of these is drawn on its own.
    const QString key = fontKey + QLatin1Char('|') + QString::number(glyph) + QLatin1Char('|') +
                        QString::number(phase.x()) + QLatin1Char(',') + QString::number(phase.y()) +
                        (antialias ? QLatin1Char('a') : QLatin1Char('n'));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto it = masks_.constFind(key);
      // A hit returns the shared mask under the lock, without drawing.
      if (it != masks_.constEnd()) return *it;
    }
    // The lock is released while drawing, so two threads may draw the same glyph; the later insert
    // replaces the earlier one. The phase in quarters becomes a pixel offset: (1, 3) gives (0.25,
    // 0.75).
    auto mask = std::make_shared<GlyphMask>(draw(raw, glyph, QPointF(phase) / kPhases, antialias));
    std::lock_guard<std::mutex> lock(mutex_);
    bytes_ += mask->coverage.values.size();
    // Past the byte limit the whole cache is dropped and only the new mask counts. Callers still
    // holding a shared_ptr keep their mask alive.
    if (bytes_ > kMaxBytes) {
      masks_.clear();
      bytes_ = mask->coverage.values.size();
    }
    masks_.insert(key, mask);
    return mask;
  }

  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    masks_.clear();
    bytes_ = 0;
  }

  /// Sub-pixel positions are rounded to quarters of a mask pixel.
  static constexpr int kPhases = 4;

 private:
  static GlyphMask draw(const QRawFont& raw, quint32 glyph, QPointF phase, bool antialias) {
    GlyphMask m;
    const QRectF bounds = raw.boundingRect(glyph).translated(phase);
    // A glyph with no ink, such as a space, gets an empty coverage and no image.
    if (bounds.isEmpty()) return m;
    // Two pixels of margin on each side catch the antialiasing fringe beyond the outline box.
    const QRect area = bounds.toAlignedRect().adjusted(-2, -2, 2, 2);
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    {
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing, antialias);
      p.setRenderHint(QPainter::TextAntialiasing, antialias);
      // White ink on a cleared image makes the low byte of each pixel equal to the coverage, as
      // downscaleCoverage expects.
      p.setPen(QColor(Qt::white));
      QGlyphRun run;
      run.setRawFont(raw);
      run.setGlyphIndexes({glyph});
      run.setPositions({QPointF(0, 0)});
      // The pen sits at the sub-pixel phase inside the padded area.
      p.drawGlyphRun(phase - QPointF(area.topLeft()), run);
    }
    m.coverage = downscaleCoverage(image, 0);
    // The offset is the area's corner relative to the whole-pixel pen position; callers add it to
    // place the mask.
    m.offset = area.topLeft();
    return m;
  }

  // 48 MiB of coverage bytes.
  static constexpr size_t kMaxBytes = 48u << 20;
  std::mutex mutex_;
  QHash<QString, std::shared_ptr<const GlyphMask>> masks_;
  size_t bytes_ = 0;
};

GlyphMaskCache& glyphMaskCache() {
  // One cache serves every caller in the process. Its initialisation is thread-safe, and get and
  // clear hold its mutex.
  static GlyphMaskCache cache;
  return cache;
}

/// Lays `glyph` coverage over `target` at (x, y): coverages unite as alpha does.
void uniteCoverage(CoverageMap& target, const CoverageMap& glyph, int x, int y) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  // Clipped to the target, so glyphs hanging over any edge are cut off, not written out of bounds.
  const int x1 = std::min(target.width, x + glyph.width), y1 = std::min(target.height, y + glyph.height);
  for (int ty = y0; ty < y1; ++ty) {
    uint8_t* dst = &target.values[size_t(ty) * size_t(target.width)];
    const uint8_t* src = &glyph.values[size_t(ty - y) * size_t(glyph.width)];
    // No test for a clear glyph pixel: g = 0 leaves m as it is, and the loop stays vector.
#pragma omp simd
    for (int tx = x0; tx < x1; ++tx) {
      const int g = src[tx - x];
      const int m = dst[tx];
      // Rounded form of m + g − m·g/255: m = g = 128 gives 256 − (16384 + 127) / 255 = 256 − 64 =
      // 192.
      dst[tx] = uint8_t(m + g - (m * g + 127) / 255);
    }
  }
}

}  // namespace

void clearGlyphCache() { glyphMaskCache().clear(); }

CoverageMap drawTextCoverage(const QFont& big, QSize size, int origin, const QString& text, bool antialias) {
  CoverageMap mask;
  mask.width = size.width();
  mask.height = size.height();
  // Negative sizes count as zero, so the allocation stays valid.
  mask.values.assign(size_t(std::max(0, mask.width)) * size_t(std::max(0, mask.height)), 0);
  if (mask.isEmpty() || text.isEmpty()) return mask;

  QString line = text;
  // Tabs and line breaks become spaces, so the layout has one line.
  for (QChar& c : line)
    if (c.unicode() < 0x20) c = QLatin1Char(' ');  // one line: no breaks, no tabs
  QTextLayout layout(line, big);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine textLine = layout.createLine();
  if (!textLine.isValid()) return mask;
  // The huge width means the line never wraps.
  textLine.setLineWidth(1e9);
  layout.endLayout();

  const QFontMetricsF fm(big);
  // The integer ascent places the baseline on a whole mask pixel below the cell's top.
  const double baseline = origin + QFontMetrics(big).ascent();
  const QString fontKey = big.key();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    // The run key names the raw font as well, because runs may use fallback fonts that big.key()
    // alone does not tell apart.
    const QString runKey = fontKey + QLatin1Char('|') + raw.familyName() + QLatin1Char('|') + raw.styleName();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    // Bounded by both lists, so a run whose two lists differ in length is not read out of range.
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
      const double x = origin + positions[i].x();
      // Layout positions have their baseline at textLine.ascent(); subtracting it moves each glyph
      // onto this mask's baseline.
      const double y = baseline + positions[i].y() - textLine.ascent();
      const int px = int(std::floor(x)), py = int(std::floor(y));
      const int n = GlyphMaskCache::kPhases;
      QPoint phase(int(std::lround((x - px) * n)), int(std::lround((y - py) * n)));
      int wholeX = px, wholeY = py;
      // A fraction that rounds up to a whole pixel moves to the next pixel: x = 10.9 gives 0.9 × 4
      // = 3.6 → 4, so phase 0 at pixel 11.
      if (phase.x() == n) phase.rx() = 0, ++wholeX;
      if (phase.y() == n) phase.ry() = 0, ++wholeY;
      const auto glyph = glyphMaskCache().get(runKey, raw, glyphs[i], phase, antialias);
      if (!glyph->coverage.isEmpty())
        uniteCoverage(mask, glyph->coverage, wholeX + glyph->offset.x(), wholeY + glyph->offset.y());
    }
  }

  if (big.underline()) {
    // A flat line a little below the baseline, kept inside the descent.
    double offset = std::ceil(fm.underlinePos()) + 0.5;
    // Example: underlinePos 2.3 gives an offset of 3.5; with a descent of 3 this is limited to
    // 2.5.
    if (fm.underlinePos() <= fm.descent()) offset = std::min(offset, fm.descent() - 0.5);
    const double thickness = std::max(1.0, fm.lineWidth());
    const double left = std::floor(double(origin)), right = std::floor(origin + fm.horizontalAdvance(line));
    // The bar spans the full mask width, two pixels of margin above and below the line, so an
    // antialiased edge is not clipped.
    QImage bar(mask.width, int(std::ceil(thickness)) + 4, QImage::Format_ARGB32_Premultiplied);
    bar.fill(0);
    const double top = baseline + offset - thickness / 2;
    const int barTop = int(std::floor(top)) - 2;
    {
      QPainter p(&bar);
      p.setRenderHint(QPainter::Antialiasing, antialias);
      // The rectangle is drawn relative to the bar image, whose top row is barTop in the mask.
      p.fillRect(QRectF(left, top - barTop, right - left, thickness), Qt::white);
    }
    // The bar is united like a glyph, so where it crosses descenders the coverages merge as alpha.
    uniteCoverage(mask, downscaleCoverage(bar, 0), 0, barTop);
  }
  return mask;
}

namespace {

void blendOnto(QImage& dst, int x, int y, const QImage& src, int alpha) {
  // A null source or zero alpha draws nothing.
  if (src.isNull() || alpha <= 0) return;
  QPainter p(&dst);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The colour's alpha becomes the painter's opacity; the stamp itself carries only coverage.
  p.setOpacity(alpha / 255.0);
  p.drawImage(x, y, src);
}

bool maskTooLarge(const MaskGeometry& g) {
  // Computed in 64 bits, so large widths times heights do not overflow int before the comparison.
  return qint64(g.mask.width()) * qint64(g.mask.height()) > kMaxMaskPixels;
}

}  // namespace

MaskGeometry textMaskGeometry(const QFont& font, const QString& text, int aaLevel, int contourWidth) {
  const int s = clampAALevel(aaLevel);
  // With no contour the origin offset and the padding are zero, as in RenderText.
  const int o = contourWidth > 0 ? contourThickness(contourWidth, fontPixelHeight(font)) : 0;
  return maskGeometry(measureWithSpace(supersampledFont(font, s), text), s, o);
}

void RenderText(QImage& dst, const QFont& font, int x, int y, const QString& text, int aaLevel,
                QRgb textColor) {
  if (dst.isNull()) return;
  const int s = clampAALevel(aaLevel);
  const QFont big = supersampledFont(font, s);
  const MaskGeometry g = maskGeometry(measureWithSpace(big, text), s, 0);
  if (maskTooLarge(g)) return;
  // RenderText draws with origin 0, and antialiases only at levels 0 and above.
  const QImage stamp = colorizeCoverage(downscaleCoverage(drawTextCoverage(big, g.mask, 0, text, s >= 0), s), textColor);
  blendOnto(dst, x, y, stamp, qAlpha(textColor));
}

void RenderOutlinedText(QImage& dst, const QFont& font, int x, int y, const QString& text,
                        int aaLevel, QRgb textColor, int contourWidth, QRgb contourColor,
                        ContourMethod method) {
  if (dst.isNull()) return;
  const int s = clampAALevel(aaLevel);
  const int a = qAlpha(textColor);
  // o is in destination pixels; maskGeometry pads the mask by o on each side and places the glyph
  // origin past it.
  const int o = contourThickness(contourWidth, fontPixelHeight(font));
  const QFont big = supersampledFont(font, s);
  const MaskGeometry g = maskGeometry(measureWithSpace(big, text), s, o);
  if (maskTooLarge(g)) return;
  // The contour mask and the text mask are the same drawing: draw it once.
  const CoverageMap coverage = downscaleCoverage(drawTextCoverage(big, g.mask, g.origin, text, s >= 0), s);
  const QImage textStamp = colorizeCoverage(coverage, textColor);
  // Without a contour only the text stamp is blended.
  if (o < 1) {
    blendOnto(dst, x, y, textStamp, a);
    return;
  }
  // The contour image is o pixels larger on each side than the stamp, so the text stamp is laid at
  // (o, o) over it.
  QImage drawing = method == ContourMethod::Fast ? contourUnionFast(coverage, o, contourColor)
                                                 : contourUnionReference(coverage, o, contourColor);
  {
    QPainter p(&drawing);
    // Source-over, so the text covers the contour where both ink.
    p.drawImage(o, o, textStamp);
  }
  // Moving back by o lines the text up with the place RenderText would use; a single blend gives
  // contour and text the same opacity.
  blendOnto(dst, x - o, y - o, drawing, a);
}

QRect outlinedTextInkRect(const QFont& font, const QString& text, int aaLevel, int contourWidth) {
  const int s = clampAALevel(aaLevel);
  const int f = std::max(0, s);
  const int o = contourWidth > 0 ? contourThickness(contourWidth, fontPixelHeight(font)) : 0;
  const QFont big = supersampledFont(font, s);
  const QFontMetrics fm(big);
  // maskGeometry is called with an empty size only to get the origin offset for this level and
  // contour.
  const int origin = contourWidth > 0 ? maskGeometry(QSize(), s, o).origin : 0;
  // Glyph boxes in mask pixels, one pixel more for the antialiasing fringe.
  QRect ink = fm.boundingRect(text).translated(origin, origin + fm.ascent()).adjusted(-1, -1, 1, 1);
  if (ink.isEmpty()) return QRect();
  const int n = 1 << f;
  // Floor division that is also right for negatives: n = 4, v = −5 gives −((5 + 3) / 4) = −2, the
  // floor of −1.25.
  const auto floorDiv = [n](int v) { return v >= 0 ? v / n : -((-v + n - 1) / n); };
  const int left = floorDiv(ink.left()), top = floorDiv(ink.top());
  // ink.right() is inclusive, so floorDiv(right + n) is the ceiling of (right + 1) / n. Example n
  // = 4, left −3, right 9: stamp columns −1 up to 3, exclusive.
  const int right = floorDiv(ink.right() + n), bottom = floorDiv(ink.bottom() + n);  // exclusive
  // Grown by the contour on every side; subtracting 1 turns the exclusive ends back into QRect's
  // inclusive corners.
  return QRect(QPoint(left - o, top - o), QPoint(right + o - 1, bottom + o - 1));
}

}  // namespace tisnar
