// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text renderer: one line of text drawn into a 32-bit ARGB bitmap, antialiased by
// supersampling, optionally with a contour (a band of a second colour round every glyph).
// Bitmaps are QImage ARGB32 premultiplied, blended source-over (correct compositing onto
// transparent pixels as well as opaque ones). A font's height is its pixel size.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

namespace tisnar {

// ---------------------------------------------------------------- fonts

/// Makes sure the Windows family names cards use ("Arial", "Times New Roman", "Courier New")
/// resolve to the metric-compatible Liberation faces. Idempotent; needs a QGuiApplication.
void ensureFontSubstitutes();

/// The font families the user chooses from: each family once under its own name, without the
/// foundry Qt appends ("C059 [UKWN]") when two foundries ship one family, alphabetically.
QStringList fontFamilyNames();
/// Whether a family can write its own name (Latin or Cyrillic): a list shows a family in its
/// own face only then, so symbol fonts stay readable by name.
bool fontWritesItsName(const QString& family);

/// The font of a card text: family, height in pixels, bold, italic, underline; antialiased
/// and unhinted, so glyph shapes and advances scale exactly with the height.
QFont makeTextFont(const QString& family, int pixelHeight, bool bold = false, bool italic = false,
                   bool underline = false);

/// Output quality of a font: 0 default, 3 not antialiased, 4 antialiased (other values as 0).
/// A font named "Default" becomes "MS Sans Serif", which fontconfig maps to a sans face.
void SetFontQuality(QFont& font, int quality);

/// Height of a font in pixels (its pixel size, or what the engine resolves a point size to).
int fontPixelHeight(const QFont& font);

// ---------------------------------------------------------------- geometry

/// The supersampling level limited to -1..4. Level s draws the mask at 2^s times the size;
/// 0 draws it at 1x antialiased, -1 at 1x without antialiasing.
int clampAALevel(int level);

/// Contour thickness o in destination pixels: round(contourWidth / 150 × font height).
int contourThickness(int contourWidth, int fontPixelHeight);

/// Largest supersampled mask (in pixels) the renderer draws; bigger drawings are refused, so
/// that no text, however long or large, can take unbounded memory.
constexpr qint64 kMaxMaskPixels = qint64(32) << 20;

/// Sizes of one supersampled drawing, from the measurement of the text and one space with
/// the 2^s font.
struct MaskGeometry {
  QSize mask;      ///< measurement + 2o, each side rounded up to the next multiple of 2^s above
  QSize stamp;     ///< mask / 2^s: what lands on the destination
  int origin = 0;  ///< glyph origin p inside the mask (both axes): ((o >> s) + 1) << s
};
/// `level` is clamped; levels below 1 work at factor 1.
MaskGeometry maskGeometry(QSize measured, int level, int contour);

// ---------------------------------------------------------------- masks

/// Coverage of one mask: width × height bytes, row by row.
struct CoverageMap {
  int width = 0, height = 0;
  std::vector<uint8_t> values;

  bool isEmpty() const { return width <= 0 || height <= 0; }
  uint8_t at(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
};

/// Means of the blue bytes of each 2^s × 2^s block (sum shifted right by 2s). The mask holds
/// white glyphs on a cleared bitmap, so its blue channel is the glyph coverage.
CoverageMap downscaleCoverage(const QImage& mask, int level);
/// The same for a coverage map (blocks averaged, sum shifted right by 2s).
CoverageMap downscaleCoverage(const CoverageMap& mask, int level);

/// White glyphs of one line of `text` in `font` on a cleared mask of `size`, the text cell's
/// top-left at (origin, origin), as coverage: laid out like QPainter::drawText, with the
/// font's underline. Glyphs are drawn once per font and sub-pixel phase and then reused.
CoverageMap drawTextCoverage(const QFont& font, QSize size, int origin, const QString& text, bool antialias = true);
/// Forgets the glyphs drawTextCoverage keeps (for measurements of first renderings).
void clearGlyphCache();

/// A bitmap 2^s times smaller than `mask`: every pixel has the red, green and blue of `color`
/// and, as alpha, the mean of the blue bytes of its 2^s × 2^s block.
QImage ScaleDownMask(const QImage& mask, int level, QRgb color);

/// A bitmap of `coverage`'s size in `color` with the coverage as alpha.
QImage colorizeCoverage(const CoverageMap& coverage, QRgb color);

// ---------------------------------------------------------------- contour

/// How the contour union is computed. Both give the union of the stamp drawn at every
/// offset (dx, dy) in [-o, o]²; Reference blends (2o + 1)² stamps one after the other.
enum class ContourMethod { Fast, Reference };

/// The contour of a coverage stamp: a bitmap (stamp size + 2o on each axis, placed o pixels
/// left of and above the stamp) in `color` whose alpha is what (2o + 1)² source-over blends
/// of the stamp give, 1 − Π(1 − coverage) over the (2o + 1)² window, at a cost that does not
/// depend on o.
QImage contourUnionFast(const CoverageMap& stamp, int o, QRgb color);

/// The same by blending the coloured stamp (2o + 1)² times, dx outer and dy inner, onto a
/// cleared surface of `surfaceFormat` (ARGB32 premultiplied as the raster layers, or RGBA64
/// premultiplied to blend without 8-bit rounding). Returned as ARGB32 premultiplied.
QImage contourUnionReference(const CoverageMap& stamp, int o, QRgb color,
                             QImage::Format surfaceFormat = QImage::Format_ARGB32_Premultiplied);

// ---------------------------------------------------------------- text output

/// Antialiased text without contour: `text` drawn with its cell's top-left at (x, y) of
/// `dst`, supersampled at `aaLevel`, in the colour of `textColor`, whose alpha is the
/// opacity. An empty `dst` is left alone, and so is a drawing whose mask would exceed
/// kMaxMaskPixels.
void RenderText(QImage& dst, const QFont& font, int x, int y, const QString& text, int aaLevel,
                QRgb textColor);

/// Text with a contour of `contourWidth` (the text style's thickness setting; 0 none) in
/// `contourColor` (alpha ignored). The alpha of `textColor` is the opacity of the whole
/// drawing: contour and text are composed at full strength and blended once, so a half
/// transparent colour gives a half transparent contour and text. An empty `dst`, or a mask
/// over kMaxMaskPixels, leaves `dst` alone.
void RenderOutlinedText(QImage& dst, const QFont& font, int x, int y, const QString& text,
                        int aaLevel, QRgb textColor, int contourWidth, QRgb contourColor,
                        ContourMethod method = ContourMethod::Fast);

/// The mask RenderOutlinedText (with `contourWidth` > 0) or RenderText (with 0) would draw.
MaskGeometry textMaskGeometry(const QFont& font, const QString& text, int aaLevel, int contourWidth);

/// The pixels RenderOutlinedText (with `contourWidth` > 0) or RenderText (with 0) may ink,
/// relative to the (x, y) it is given: a slightly generous bound of glyphs, contour and the
/// antialiasing fringe. Callers that size a bitmap to the text grow it by what falls outside.
QRect outlinedTextInkRect(const QFont& font, const QString& text, int aaLevel, int contourWidth);

}  // namespace tisnar
