// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/picture_layer.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace tisnar {
namespace {

/// A program folder whose logo catalogue holds the fixtures in the group "Misc".
QString catalogueFolder() {
  // The trailing slash is part of the root, because paths are built by appending
  // Data/Logo/<group>/<image> to it.
  const QString root = test::scratchDir() + u'/';
  QDir().mkpath(root + QStringLiteral("Data/Logo/Misc"));
  for (const char* name : {"logo_alpha.png", "tiny.wmf", "shape.svg"})
    QFile::copy(test::cardFixture(name), root + QStringLiteral("Data/Logo/Misc/") + QLatin1String(name));
  return root;
}

// A layer that is not from the catalogue loads its Image path directly, so the program folder
// "/nowhere/" is not used. The fully transparent pixel at (30, 10) shows that alpha is kept.
TEST(PictureLayer, LoadsAFileWithItsAlpha) {
  TCanvas canvas;
  auto* p = canvas.layers().create<TPicturesLayer>();
  p->Image = test::cardFixture("logo_alpha.png");
  ASSERT_TRUE(loadLayerPicture(*p, DataRoots{QStringLiteral("/nowhere/"), {}}));
  EXPECT_EQ(p->bitmap().size(), QSize(40, 20));
  EXPECT_EQ(qAlpha(p->bitmap().pixel(30, 10)), 0);
  EXPECT_EQ(layerKindOf(*p), LayerKind::lkPicture);
}

TEST(PictureLayer, CataloguePicturesComeFromTheirGroupAndVectorsFollowTheLayerWidth) {
  const DataRoots root{catalogueFolder(), {}};
  TCanvas canvas;
  auto* p = canvas.layers().create<TPicturesLayer>();
  p->FromCatalogue = true;
  p->CatalogueGroup = QStringLiteral("Misc");
  p->Image = QStringLiteral("logo_alpha.png");
  ASSERT_TRUE(loadLayerPicture(*p, root));
  EXPECT_EQ(p->bitmap().size(), QSize(40, 20));

  // Vector pictures are rendered at 1.5 times the layer width: 500.4 − 100 = 400.4, and 400.4 ×
  // 1.5 = 600.6, which rounds to 601.
  p->setLocation({100, 100, 500.4f, 300});  // round(1.5 × 400.4) = 601
  for (const char* vector : {"tiny.wmf", "shape.svg"}) {
    p->Image = QLatin1String(vector);
    const Status s = loadLayerPicture(*p, root);
    ASSERT_TRUE(s) << s.details().toStdString();
    EXPECT_EQ(p->bitmap().width(), 601) << vector;
    EXPECT_NEAR(p->bitmap().height(), 300, 2) << vector;  // both pictures are 2:1
  }
}

TEST(PictureLayer, CatalogueNamesCannotLeaveTheCatalogue) {
  const DataRoots root{catalogueFolder(), {}};
  struct Case {
    const char* group;
    const char* image;
  } cases[] = {{"..", "secret.png"}, {"Misc", "../../x.png"}, {"Misc/..", "logo_alpha.png"},
               {"Misc", "..\\x.png"}, {"", "logo_alpha.png"}};
  for (const Case& c : cases) {
    TPicturesLayer p;
    p.FromCatalogue = true;
    p.CatalogueGroup = QLatin1String(c.group);
    p.Image = QLatin1String(c.image);
    QString path;
    EXPECT_FALSE(pictureFilePath(p, root, &path)) << c.group << " " << c.image;
    EXPECT_FALSE(loadLayerPicture(p, root));
  }
}

TEST(PictureLayer, TheUsersOwnGroupIsReadFromTheUserDataFolder) {
  const DataRoots roots{QStringLiteral("/opt/prog/"), QStringLiteral("/home/u/data/")};
  TPicturesLayer p;
  p.FromCatalogue = true;
  p.Image = QStringLiteral("a.png");
  QString path;
  p.CatalogueGroup = QStringLiteral("Z-Custom");
  // The group "Z-Custom" is resolved under the user data folder, while "Misc" is resolved under
  // the program folder.
  ASSERT_TRUE(pictureFilePath(p, roots, &path));
  EXPECT_EQ(path, QStringLiteral("/home/u/data/Data/Logo/Z-Custom/a.png"));
  p.CatalogueGroup = QStringLiteral("Misc");
  ASSERT_TRUE(pictureFilePath(p, roots, &path));
  EXPECT_EQ(path, QStringLiteral("/opt/prog/Data/Logo/Misc/a.png"));
}

TEST(PictureLayer, AFailedLoadLeavesTheLayerAsItWas) {
  TCanvas canvas;
  auto* p = canvas.layers().create<TPicturesLayer>();
  p->Image = test::cardFixture("logo_alpha.png");
  ASSERT_TRUE(loadLayerPicture(*p, {}));
  // An unchanged cache key shows that the bitmap was not replaced. Each failure must also carry a
  // non-empty message.
  const qint64 key = p->bitmap().cacheKey();
  for (const char* bad : {"broken.png", "bomb.png", "broken.wmf", "missing.png"}) {
    p->Image = test::cardFixture(bad);
    const Status s = loadLayerPicture(*p, {});
    EXPECT_FALSE(s) << bad;
    EXPECT_FALSE(s.message().isEmpty());
    EXPECT_EQ(p->bitmap().cacheKey(), key) << bad;
  }
}

// The grey value is (61·r + 174·g + 21·b) >> 8, and the weights sum to 256. For the last pixel:
// 200·61 + 100·174 + 50·21 = 30650, and 30650 >> 8 = 119.
TEST(PictureLayer, GreyFollowsTheFormulaAndKeepsAlpha) {
  QImage src(4, 1, QImage::Format_ARGB32);
  src.setPixel(0, 0, qRgba(255, 0, 0, 255));
  src.setPixel(1, 0, qRgba(0, 255, 0, 255));
  src.setPixel(2, 0, qRgba(0, 0, 255, 255));
  src.setPixel(3, 0, qRgba(200, 100, 50, 255));
  const QImage g = grayscaled(src);
  EXPECT_EQ(g.pixel(0, 0), qRgb(60, 60, 60));     // 61·255 >> 8
  EXPECT_EQ(g.pixel(1, 0), qRgb(173, 173, 173));  // 174·255 >> 8
  EXPECT_EQ(g.pixel(2, 0), qRgb(20, 20, 20));     // 21·255 >> 8
  EXPECT_EQ(g.pixel(3, 0), qRgb(119, 119, 119));  // (12200 + 17400 + 1050) >> 8
  QImage half(1, 1, QImage::Format_ARGB32);
  half.setPixel(0, 0, qRgba(0, 255, 0, 128));
  EXPECT_EQ(qAlpha(grayscaled(half).pixel(0, 0)), 128);
}

TEST(PictureLayer, GreyOffReloadsAndCropsAgain) {
  TCanvas canvas;
  auto* p = canvas.layers().create<TPicturesLayer>();
  p->Image = test::cardFixture("colours_4x2.png");
  ASSERT_TRUE(loadLayerPicture(*p, {}));
  p->IsCrop = true;
  p->CropRect = {1, 0, 3, 2};
  // Crop columns 1..3 of the 4 × 2 fixture give a 2 × 2 part whose top-left pixel is green.
  ApplyCropTo(*p);
  ASSERT_EQ(p->bitmap().size(), QSize(2, 2));
  ASSERT_TRUE(setGrayscale(*p, true, {}));
  EXPECT_TRUE(p->IsGrayscale);
  EXPECT_EQ(p->bitmap().pixel(0, 0), qRgb(173, 173, 173));
  // Turning grey off reloads the file and applies the crop again, so the original green pixels and
  // the 2 × 2 size come back.
  ASSERT_TRUE(setGrayscale(*p, false, {}));
  EXPECT_FALSE(p->IsGrayscale);
  EXPECT_EQ(p->bitmap().size(), QSize(2, 2));
  EXPECT_EQ(p->bitmap().pixel(0, 0), 0xFF00FF00u);
}

TEST(PictureLayer, CropTakesThePartAndStaysInsideTheBitmap) {
  struct Case {
    TCropRect crop;
    QSize size;
    QRgb topLeft;
  } cases[] = {
      {{1, 0, 3, 2}, {2, 2}, 0xFF00FF00},
      {{3, 2, 1, 0}, {2, 2}, 0xFF00FF00},              // given the other way round
      {{2, 1, 1000000, 2000000000}, {2, 1}, 0xFFFFFFFF},  // limited to the picture
      {{-2147483647, -5, 2147483647, 1}, {4, 1}, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    TPicturesLayer p;
    p.Image = test::cardFixture("colours_4x2.png");
    ASSERT_TRUE(loadLayerPicture(p, {}));
    p.CropRect = c.crop;
    ApplyCropTo(p);
    EXPECT_EQ(p.bitmap().size(), c.size);
    EXPECT_EQ(p.bitmap().pixel(0, 0), c.topLeft);
  }
  {
    // A rectangle taken from the picture at 8 × 4 means the same part at 4 × 2.
    TPicturesLayer p;
    p.Image = test::cardFixture("colours_4x2.png");
    ASSERT_TRUE(loadLayerPicture(p, {}));
    // The last two values give the size the rectangle was taken at. At 8 × 4, the part 2..6 × 0..4
    // halves to 1..3 × 0..2 on the 4 × 2 bitmap.
    p.CropRect = {2, 0, 6, 4, 8, 4};
    ApplyCropTo(p);
    EXPECT_EQ(p.bitmap().size(), QSize(2, 2));
    EXPECT_EQ(p.bitmap().pixel(0, 0), 0xFF00FF00);
  }
  TPicturesLayer p;
  p.Image = test::cardFixture("colours_4x2.png");
  ASSERT_TRUE(loadLayerPicture(p, {}));
  p.CropRect = {10, 10, 20, 20};  // wholly outside: nothing to show, so nothing changes
  ApplyCropTo(p);
  EXPECT_EQ(p.bitmap().size(), QSize(4, 2));
}

}  // namespace
}  // namespace tisnar
