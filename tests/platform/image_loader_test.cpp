// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_loader.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

namespace tisnar {
namespace {

TEST(ImageLoader, RasterKeepsItsAlpha) {
  QImage img;
  ASSERT_TRUE(loadImageFile(test::cardFixture("logo_alpha.png"), &img));
  EXPECT_EQ(img.size(), QSize(40, 20));
  EXPECT_EQ(img.format(), QImage::Format_ARGB32_Premultiplied);
  // pixel() gives non-premultiplied ARGB: opaque pure green of 200 at (5,5), half alpha at (20,5),
  // none at (30,5).
  EXPECT_EQ(img.pixel(5, 5), 0xFF00C800u);
  EXPECT_EQ(qAlpha(img.pixel(20, 5)), 128);
  EXPECT_EQ(qAlpha(img.pixel(30, 5)), 0);
}

TEST(ImageLoader, SvgIsRenderedAtTheWidthAskedWithItsProportions) {
  QImage img;
  // Asked for 600 wide, the 2:1 drawing comes back 600 × 300; with no width it is 200 × 100, and
  // with both sides given the proportions are dropped.
  ASSERT_TRUE(loadImageFile(test::cardFixture("shape.svg"), &img, 600));
  EXPECT_EQ(img.size(), QSize(600, 300));
  EXPECT_EQ(img.pixel(100, 150), 0xFFFF0000u);
  EXPECT_EQ(img.pixel(450, 150), 0xFF0000FFu);
  EXPECT_EQ(qAlpha(img.pixel(599, 0)), 0);  // outside the circle: transparent
  ASSERT_TRUE(loadImageFile(test::cardFixture("shape.svg"), &img));
  EXPECT_EQ(img.size(), QSize(200, 100));
  ASSERT_TRUE(loadImageFile(test::cardFixture("shape.svg"), &img, 50, 70));  // stretched
  EXPECT_EQ(img.size(), QSize(50, 70));
}

TEST(ImageLoader, MetafileIsRenderedAtTheWidthAskedWithAlpha) {
  QImage img;
  const Status s = loadImageFile(test::cardFixture("tiny.wmf"), &img, 400);
  // On failure the message and details are printed to help trace the metafile renderer.
  ASSERT_TRUE(s) << s.message().toStdString() << " " << s.details().toStdString();
  // Width must be exactly 400; the height may stray by 2 pixels from the 2:1 proportion.
  EXPECT_NEAR(img.width(), 400, 0);
  EXPECT_NEAR(img.height(), 200, 2);
  EXPECT_EQ(img.pixel(100, 150), 0xFFFF0000u);   // the red triangle
  EXPECT_EQ(img.pixel(310, 120), 0xFF0000FFu);   // the blue rectangle
  EXPECT_EQ(qAlpha(img.pixel(5, 5)), 0);          // no background painted
}

// Each bad file must fail with a message holding the expected fragment and the file's own name,
// and must leave img as it was.
TEST(ImageLoader, BadFilesAreRefusedAndLeaveTheImageAlone) {
  const QImage before(3, 3, QImage::Format_ARGB32_Premultiplied);
  struct Case {
    const char* name;
    const char* messagePart;
  } cases[] = {
      {"broken.png", "Не удалось прочитать"},
      {"broken.wmf", "Не удалось прочитать"},
      {"no-such-file.png", "не найден"},
      {"bomb.png", "слишком велико"},
  };
  for (const Case& c : cases) {
    QImage img = before;
    const Status s = loadImageFile(test::cardFixture(c.name), &img);
    EXPECT_FALSE(s) << c.name;
    EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.messagePart))) << s.message().toStdString();
    EXPECT_TRUE(s.message().contains(QString::fromLatin1(c.name))) << c.name;
    // An equal cacheKey means img still shares before's data, so the loader never assigned to it.
    EXPECT_EQ(img.cacheKey(), before.cacheKey()) << c.name;
  }
}

TEST(ImageLoader, DecompressionBombIsRefusedBeforeDecoding) {
  // 60000 × 60000 declared: decoding would need 14 GB; the refusal must come from the header.
  QElapsedTimer t;
  t.start();
  QImage img;
  EXPECT_FALSE(loadImageFile(test::cardFixture("bomb.png"), &img));
  // A 2-second bound: decoding 60000 × 60000 would take far longer, so only a header check fits.
  EXPECT_LT(t.elapsed(), 2000);
  // imageFileSize must report the declared size without decoding the pixels.
  EXPECT_EQ(imageFileSize(test::cardFixture("bomb.png")), QSize(60000, 60000));
}

TEST(ImageLoader, VectorPicturesCannotAskForAHugeBitmap) {
  QImage img;
  // 19000 × 19000, 30000 wide and a million wide for the metafile are all refused; img stays null
  // because it is never assigned.
  EXPECT_FALSE(loadImageFile(test::cardFixture("shape.svg"), &img, 19000, 19000));
  EXPECT_FALSE(loadImageFile(test::cardFixture("shape.svg"), &img, 30000));
  EXPECT_FALSE(loadImageFile(test::cardFixture("tiny.wmf"), &img, 1'000'000));
  EXPECT_TRUE(img.isNull());
}

TEST(ImageLoader, DialogFilterNamesTheVectorFormats) {
  const QString filter = imageFileDialogFilter();
  EXPECT_TRUE(filter.startsWith(QStringLiteral("Изображения (")));
  for (const char* s : {"*.png", "*.jpg", "*.svg", "*.wmf", "*.bmp"}) EXPECT_TRUE(filter.contains(QLatin1String(s))) << s;
  // Compressed SVG must not be offered among the patterns.
  EXPECT_FALSE(filter.contains(QLatin1String("*.svgz")));
}

}  // namespace
}  // namespace tisnar
