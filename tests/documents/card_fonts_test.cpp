// SPDX-License-Identifier: GPL-3.0-or-later
// The families the shipped cards name are installed and draw both Russian and Latin
// letters with their own glyphs, not with a fallback face.

#include "documents/card_fonts.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>

namespace tisnar {
namespace {

/// Pixels a text covers when drawn black on white.
int inkedPixels(const QFont& font, const QString& text) {
  QImage image(600, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(10, 90, text);
  p.end();
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) inked += qGray(image.pixel(x, y)) < 128;
  return inked;
}

TEST(CardFonts, EveryFamilyIsInstalledAndDrawsRussianAndLatin) {
  const QString russian = QStringLiteral("Визитная карточка ЖЩЮЯ ёжикъ");
  const QString latin = QStringLiteral("Business card QWXZ");
  const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
  for (const QString& family : samples::cardFontFamilies()) {
    SCOPED_TRACE(family.toStdString());
    ASSERT_TRUE(QFontDatabase::hasFamily(family)) << "install it with scripts/setup.sh";
    EXPECT_TRUE(cyrillic.contains(family));
    QFont font(family);
    font.setPixelSize(48);
    // Matched by the family itself, so the card does not silently change its look.
    EXPECT_EQ(QFontInfo(font).family(), family);
    const QRawFont raw = QRawFont::fromFont(font);
    for (const QString& text : {russian, latin})
      for (QChar c : text)
        if (!c.isSpace()) EXPECT_TRUE(raw.supportsCharacter(c)) << QString(c).toStdString();
    EXPECT_GT(inkedPixels(font, russian), 500);
    EXPECT_GT(inkedPixels(font, latin), 500);
  }
}

TEST(CardFonts, AMissingFamilyStillDrawsWithAFallback) {
  QFont font(QStringLiteral("No Such Family Tisnar"));
  font.setPixelSize(48);
  EXPECT_GT(inkedPixels(font, QStringLiteral("Визитка")), 300);
}

}  // namespace
}  // namespace tisnar
