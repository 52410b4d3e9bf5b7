// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/renderer.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tisnar {
namespace {

QImage transparentImage(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

/// Largest difference of any channel (premultiplied bytes) and the pixel where it is.
struct ImageDiff {
  int max = 0;
  int maxAlpha = 0;
  QPoint where;
  int pixelsOverOne = 0;
  std::vector<QPoint> overOne;
};
ImageDiff compareImages(const QImage& a, const QImage& b) {
  ImageDiff d;
  if (a.size() != b.size()) {
    d.max = 256;
    return d;
  }
  for (int y = 0; y < a.height(); ++y) {
    const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const int m = std::max({std::abs(qAlpha(la[x]) - qAlpha(lb[x])), std::abs(qRed(la[x]) - qRed(lb[x])),
                              std::abs(qGreen(la[x]) - qGreen(lb[x])), std::abs(qBlue(la[x]) - qBlue(lb[x]))});
      if (m > 1) ++d.pixelsOverOne, d.overOne.push_back(QPoint(x, y));
      d.maxAlpha = std::max(d.maxAlpha, std::abs(qAlpha(la[x]) - qAlpha(lb[x])));
      if (m > d.max) d.max = m, d.where = QPoint(x, y);
    }
  }
  return d;
}

CoverageMap textCoverage(const QFont& font, const QString& text, int o) {
  const QFont big = [&] {
    QFont f = font;
    f.setPixelSize(fontPixelHeight(font) * 2);
    return f;
  }();
  const QFontMetrics fm(big);
  const MaskGeometry g = maskGeometry(QSize(fm.horizontalAdvance(text + " "), fm.height()), 1, o);
  QImage mask(g.mask, QImage::Format_ARGB32_Premultiplied);
  mask.fill(0);
  QPainter p(&mask);
  p.setRenderHint(QPainter::Antialiasing);  // the underline too
  p.setFont(big);
  p.setPen(Qt::white);
  p.drawText(QPointF(g.origin, g.origin + fm.ascent()), text);
  p.end();
  return downscaleCoverage(mask, 1);
}

TEST(Renderer, ArialResolvesToAMetricCompatibleFace) {
  const QFont f = makeTextFont(QStringLiteral("Arial"), 112);
  EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(QFontInfo(makeTextFont(QStringLiteral("Times New Roman"), 40)).family(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(QFontInfo(makeTextFont(QStringLiteral("Courier New"), 40)).family(), QStringLiteral("Liberation Mono"));
}

// Glyphs drawn one by one and reused must look like the line drawn at once.
TEST(Renderer, ComposedGlyphsMatchTheTextDrawnAtOnce) {
  struct Case {
    const char* family;
    int size;
    bool bold, italic, underline;
    const char* text;
  } cases[] = {
      {"Arial", 112, false, false, false, "Генеральный директор, AV Ty"},
      {"Arial", 60, true, true, true, "Подчёркнутый курсив fj"},
      {"Times New Roman", 90, false, true, false, "Сфинкс «ёлка» — WAVE"},
      {"Courier New", 40, false, false, true, "+7 (495) 123-45-67"},
  };
  for (const Case& c : cases) {
    const QFont font = makeTextFont(QString::fromLatin1(c.family), c.size, c.bold, c.italic, c.underline);
    const QString text = QString::fromUtf8(c.text);
    const CoverageMap drawn = textCoverage(font, text, 0);  // QPainter::drawText, downscaled
    QFont big = font;
    big.setPixelSize(2 * c.size);
    const CoverageMap composed = downscaleCoverage(
        drawTextCoverage(big, QSize(drawn.width * 2, drawn.height * 2), 2, text), 1);
    ASSERT_EQ(composed.width, drawn.width);
    double diff = 0, ink = 0;
    int worst = 0;
    for (size_t i = 0; i < drawn.values.size(); ++i) {
      const int d = std::abs(int(drawn.values[i]) - int(composed.values[i]));
      diff += d;
      ink += drawn.values[i];
      worst = std::max(worst, d);
    }
    EXPECT_LT(diff / ink, 0.01) << c.text;
    EXPECT_LE(worst, 24) << c.text;
    // Drawn again from the glyph cache: the same coverage.
    EXPECT_EQ(downscaleCoverage(drawTextCoverage(big, QSize(drawn.width * 2, drawn.height * 2), 2, text), 1).values,
              composed.values);
  }
}

TEST(Renderer, ContourThicknessAndMaskGeometry) {
  EXPECT_EQ(contourThickness(3, 112), 2);  // round(2.24)
  EXPECT_EQ(contourThickness(2, 30), 0);   // round(0.4)
  EXPECT_EQ(contourThickness(7, 400), 19);
  EXPECT_EQ(contourThickness(0, 400), 0);
  EXPECT_EQ(contourThickness(3, 125), 2);  // 2.5: halves to even

  const MaskGeometry g = maskGeometry({100, 41}, 1, 0);
  EXPECT_EQ(g.mask, QSize(102, 42));
  EXPECT_EQ(g.stamp, QSize(51, 21));
  EXPECT_EQ(g.origin, 2);
  // The contour widens the mask by 2o before rounding; the origin clears the contour.
  const MaskGeometry c = maskGeometry({100, 41}, 1, 5);
  EXPECT_EQ(c.mask, QSize(112, 52));
  EXPECT_EQ(c.origin, 6);
  // Levels are clamped to -1..4; levels below 1 work at factor 1.
  EXPECT_EQ(maskGeometry({100, 41}, 9, 0).mask, QSize(112, 48));
  EXPECT_EQ(maskGeometry({100, 41}, -5, 0).mask, QSize(101, 42));
  EXPECT_EQ(clampAALevel(-7), -1);
  EXPECT_EQ(clampAALevel(7), 4);
}

TEST(Renderer, ScaleDownMaskAveragesTheBlueBytesOfEachBlock) {
  QImage mask(4, 2, QImage::Format_ARGB32_Premultiplied);
  const QRgb row0[] = {0xFF0000FF, 0x00000000, 0x10101010, 0x20202020};
  const QRgb row1[] = {0xFF000001, 0x00000002, 0x30303030, 0x41414141};
  std::copy(row0, row0 + 4, reinterpret_cast<QRgb*>(mask.scanLine(0)));
  std::copy(row1, row1 + 4, reinterpret_cast<QRgb*>(mask.scanLine(1)));
  const QImage out = ScaleDownMask(mask, 1, qRgb(255, 0, 0));
  ASSERT_EQ(out.size(), QSize(2, 1));
  // (255 + 0 + 1 + 2) >> 2 = 64; (0x10 + 0x20 + 0x30 + 0x41) >> 2 = 0x28.
  EXPECT_EQ(qUnpremultiply(out.pixel(0, 0)), qRgba(255, 0, 0, 64));
  EXPECT_EQ(qAlpha(out.pixel(1, 0)), 0x28);
}

TEST(Renderer, EmptyDestinationIsLeftAlone) {
  QImage empty;
  const QFont f = makeTextFont(QStringLiteral("Arial"), 40);
  RenderOutlinedText(empty, f, 1, 5, QStringLiteral("Текст"), 1, 0xFF000000, 3, 0xFFFF8040);
  RenderText(empty, f, 1, 5, QStringLiteral("Текст"), 1, 0xFF000000);
  EXPECT_TRUE(empty.isNull());
}

TEST(Renderer, ThinContourSettingOnSmallFontDrawsOnlyTheText) {
  const QFont f = makeTextFont(QStringLiteral("Arial"), 30);
  QImage dst = transparentImage(200, 50);
  RenderOutlinedText(dst, f, 1, 5, QStringLiteral("Hello"), 1, 0xFF000000, 2, 0xFFFF0000);
  int red = 0, ink = 0;
  for (int y = 0; y < dst.height(); ++y)
    for (int x = 0; x < dst.width(); ++x) {
      const QRgb px = dst.pixel(x, y);
      if (qAlpha(px)) ++ink;
      if (qRed(px) > 0) ++red;
    }
  EXPECT_GT(ink, 100);
  EXPECT_EQ(red, 0);
}

TEST(Renderer, TextColourAlphaIsTheOpacityOfContourAndText) {
  const QFont f = makeTextFont(QStringLiteral("Arial"), 112);
  const QString text = QStringLiteral("Ш");
  QImage opaque = transparentImage(200, 180), half = transparentImage(200, 180);
  RenderOutlinedText(opaque, f, 20, 20, text, 1, qRgba(0, 0, 255, 255), 7, qRgb(255, 0, 0));
  RenderOutlinedText(half, f, 20, 20, text, 1, qRgba(0, 0, 255, 128), 7, qRgb(255, 0, 0));
  int textPixels = 0, contourPixels = 0;
  for (int y = 0; y < opaque.height(); ++y)
    for (int x = 0; x < opaque.width(); ++x) {
      const QRgb full = opaque.pixel(x, y);
      if (qAlpha(full) != 255) continue;
      const QRgb h = qUnpremultiply(half.pixel(x, y));
      if (full == qRgb(0, 0, 255)) ++textPixels;
      if (full == qRgb(255, 0, 0)) ++contourPixels;
      if (full == qRgb(0, 0, 255) || full == qRgb(255, 0, 0)) {
        ASSERT_NEAR(qAlpha(h), 128, 1) << x << "," << y;
        ASSERT_EQ(h & 0xFFFFFF, full & 0xFFFFFF) << x << "," << y;
      }
    }
  EXPECT_GT(textPixels, 500);
  EXPECT_GT(contourPixels, 500);
}

TEST(Renderer, ContourSurroundsTheGlyphsByItsThickness) {
  // A vertical bar: the contour widens it by o on each side, square cornered.
  CoverageMap bar;
  bar.width = 20;
  bar.height = 30;
  bar.values.assign(600, 0);
  for (int y = 10; y < 20; ++y)
    for (int x = 8; x < 12; ++x) bar.values[size_t(y * 20 + x)] = 255;
  const int o = 3;
  const QImage u = contourUnionFast(bar, o, qRgb(0, 128, 0));
  ASSERT_EQ(u.size(), QSize(26, 36));
  // Bar at x 8..11, y 10..19 in stamp pixels = x 11..14, y 13..22 in union pixels; widened
  // by 3: x 8..17, y 10..25.
  for (int y = 0; y < u.height(); ++y)
    for (int x = 0; x < u.width(); ++x) {
      const bool inside = x >= 8 && x <= 17 && y >= 10 && y <= 25;
      ASSERT_EQ(u.pixel(x, y), inside ? qRgb(0, 128, 0) : 0u) << x << "," << y;
    }
}

// The fast union against (2o + 1)² real blends, on real glyph coverage. Blending into a
// 16-bit surface is the exact union up to one level. The 8-bit surface of the raster layers
// rounds after each of the blends: on the partly covered rim, where a window holds many
// faint pixels, the rounding accumulates (mostly in the premultiplied colour) and depends on
// the order of the blends, so no order-free method can stay within one level of it there.
struct UnionCase {
  const char* family;
  int size;
  int contourWidth;
  bool bold, italic;
  const char* text;
};
const UnionCase kUnionCases[] = {
    {"Arial", 112, 3, false, false, "Визитка Qg"},
    {"Arial", 60, 7, true, false, "Жёлтый W"},
    {"Times New Roman", 90, 5, false, true, "Сфинкс fj"},
    {"Courier New", 150, 4, false, false, "@#%"},
    {"DejaVu Sans", 200, 7, true, true, "Ёж&"},
    {"Arial", 400, 7, false, false, "Oy"},
};

TEST(Renderer, FastContourEqualsBlendedStampsWithinOneLevel) {
  for (const UnionCase& c : kUnionCases) {
    const QFont f = makeTextFont(QString::fromLatin1(c.family), c.size, c.bold, c.italic);
    const int o = contourThickness(c.contourWidth, c.size);
    const CoverageMap cov = textCoverage(f, QString::fromUtf8(c.text), o);
    const QImage fast = contourUnionFast(cov, o, qRgb(255, 128, 64));
    const QImage exact = contourUnionReference(cov, o, qRgb(255, 128, 64), QImage::Format_RGBA64_Premultiplied);
    const ImageDiff d = compareImages(fast, exact);
    EXPECT_LE(d.max, 1) << c.family << " " << c.size << " o=" << o << " at " << d.where.x() << "," << d.where.y();
  }
}

TEST(Renderer, EightBitBlendingDriftsFromTheUnionOnlyOnTheRim) {
  for (const UnionCase& c : kUnionCases) {
    if (c.size > 200) continue;  // (2o + 1)² 8-bit blends of a large stamp take long
    const QFont f = makeTextFont(QString::fromLatin1(c.family), c.size, c.bold, c.italic);
    const int o = contourThickness(c.contourWidth, c.size);
    const CoverageMap cov = textCoverage(f, QString::fromUtf8(c.text), o);
    const QImage fast = contourUnionFast(cov, o, qRgb(255, 128, 64));
    const QImage blended = contourUnionReference(cov, o, qRgb(255, 128, 64));
    const ImageDiff d = compareImages(fast, blended);
    const int pixels = fast.width() * fast.height();
    EXPECT_LE(d.maxAlpha, 2) << c.family << " " << c.size;
    EXPECT_LE(d.max, 6) << c.family << " " << c.size;
    EXPECT_LT(d.pixelsOverOne, pixels / 200) << c.family << " " << c.size;
    // Where a fully covered pixel lies under the window both are exactly the contour colour.
    for (const QPoint& p : d.overOne) {
      int most = 0;
      for (int dy = -o; dy <= o; ++dy)
        for (int dx = -o; dx <= o; ++dx) {
          const int sx = p.x() - o + dx, sy = p.y() - o + dy;
          if (sx >= 0 && sy >= 0 && sx < cov.width && sy < cov.height) most = std::max(most, int(cov.at(sx, sy)));
        }
      EXPECT_LT(most, 255) << c.family << " " << c.size << " at " << p.x() << "," << p.y();
    }
  }
}

}  // namespace
}  // namespace tisnar
