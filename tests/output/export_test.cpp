// The export path: the card's picture per resolution, the extension rules and the files
// it writes, each file opened by independent tools.
#include "output/export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include "documents/card_io.h"
#include "editor/flatten.h"
#include "editor/shape_layers.h"
#include "output/file_checks.h"

namespace tisnar {
namespace {

using F = ImageFileFormat;

/// The default business card (blank 5 of the shipped tree): 90 × 50 mm, no bleed.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    card.settings.sizeChoice = SizeChoice::vsRus;
    card.settings.widthMm = 90;
    card.settings.heightMm = 50;
    ASSERT_TRUE(openCard(card, CardKind::ckBusinessCard, 5, {}, nullptr));
    ASSERT_GT(card.imaga.layers().count(), 5);
  }
  QString path(const QString& name) const { return dir.filePath(name); }

  TCard card{CurrentDataRoots()};
  QTemporaryDir dir;
};

int dpiOf(const QImage& image) { return int(std::lround(image.dotsPerMeterX() * 0.0254)); }

/// The 300-dpi rule worked by hand: each pixel is the mean of its 2 × 2 block, per channel.
/// Only for even sizes, where halving by linear resampling is exactly that mean.
QImage halvedByHand(const QImage& picture) {
  const QImage src = picture.convertToFormat(QImage::Format_RGB888);
  QImage half(src.width() / 2, src.height() / 2, QImage::Format_RGB888);
  for (int y = 0; y < half.height(); ++y)
    for (int x = 0; x < half.width(); ++x) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const QRgb px = src.pixel(2 * x + dx, 2 * y + dy);
          r += qRed(px), g += qGreen(px), b += qBlue(px);
        }
      half.setPixel(x, y, qRgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
    }
  return half;
}

/// Largest difference of any colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                       std::abs(qBlue(p) - qBlue(q))});
    }
  return most;
}

TEST_F(ExportTest, PicturePerResolution) {
  const QImage p600 = exportPicture(card, 600);
  EXPECT_EQ(p600.size(), QSize(2126, 1182));
  EXPECT_EQ(p600.format(), QImage::Format_RGB888);
  EXPECT_EQ(dpiOf(p600), 600);

  // The economy resolution is the working picture halved, not a new rendering: 2126 × 1182
  // halves exactly, so linear resampling is the mean of each 2 × 2 block.
  const QImage p300 = exportPicture(card, 300);
  EXPECT_EQ(p300.size(), QSize(1063, 591));
  EXPECT_EQ(dpiOf(p300), 300);
  EXPECT_LE(largestDifference(p300, halvedByHand(p600)), 1);

  const QImage p1200 = exportPicture(card, 1200);
  EXPECT_EQ(p1200.size(), QSize(4252, 2364));
  EXPECT_EQ(p1200.format(), QImage::Format_RGB888);
  EXPECT_EQ(dpiOf(p1200), 1200);

  EXPECT_TRUE(exportPicture(card, 72).isNull());
}

// How much of pixel column (or row) x a solid shape spanning pixels first..last covers: its
// contour runs through the centres of its edge pixels, so those are half covered.
double coverage(int x, int first, int last) {
  if (x > first && x < last) return 1;
  return x == first || x == last ? 0.5 : 0;
}

// A white card with one pure blue 10 × 10 square at (101, 201): every resolution's pixels
// follow from the square's place alone, as blue laid over white by the covered share.
TEST(ExportPicture, AKnownSquareLandsWhereTheResolutionPutsIt) {
  TCard card;
  card.settings.sizeChoice = SizeChoice::vsRus;
  card.imaga.setBitmapSize(card.settings.bitmapSizePx(), 0xFFFFFFFF);
  auto* square = card.imaga.layers().create<TShapesRectangle>();
  square->setTag(901);
  square->setFillType(TFillType::ftSolid);
  square->setFillColor(0xFF0000FF);
  square->setOutline(false);
  square->setLocation({101, 201, 111, 211});

  // `share(x, y)` is the part of the output pixel that is blue.
  const auto expectSquare = [](const QImage& picture, QRect around, auto share) {
    for (int y = around.top(); y <= around.bottom(); ++y)
      for (int x = around.left(); x <= around.right(); ++x) {
        const double white = 255 * (1 - share(x, y));
        const QRgb px = picture.pixel(x, y);
        EXPECT_NEAR(qRed(px), white, 1.5) << x << "," << y;
        EXPECT_NEAR(qGreen(px), white, 1.5) << x << "," << y;
        EXPECT_EQ(qBlue(px), 255) << x << "," << y;
      }
  };

  const QImage p600 = exportPicture(card, 600);
  ASSERT_EQ(p600.size(), QSize(2126, 1182));
  expectSquare(p600, QRect(95, 195, 22, 22), [](int x, int y) {
    return coverage(x, 101, 110) * coverage(y, 201, 210);
  });
  EXPECT_EQ(p600.pixel(105, 205), qRgb(0, 0, 255));
  EXPECT_EQ(p600.pixel(1500, 900), qRgb(255, 255, 255));

  // At 300 dpi each pixel is the mean of a 2 × 2 block of the 600-dpi one.
  const QImage p300 = exportPicture(card, 300);
  ASSERT_EQ(p300.size(), QSize(1063, 591));
  expectSquare(p300, QRect(47, 97, 12, 12), [](int x, int y) {
    return (coverage(2 * x, 101, 110) + coverage(2 * x + 1, 101, 110)) / 2 *
           (coverage(2 * y, 201, 210) + coverage(2 * y + 1, 201, 210)) / 2;
  });

  // At 1200 dpi the card is rendered anew with every place doubled: (202, 402) – (222, 422).
  const QImage p1200 = exportPicture(card, 1200);
  ASSERT_EQ(p1200.size(), QSize(4252, 2364));
  expectSquare(p1200, QRect(196, 396, 32, 32), [](int x, int y) {
    return coverage(x, 202, 221) * coverage(y, 402, 421);
  });
}

TEST_F(ExportTest, BleedIsPartOfThePicture) {
  card.settings.backObrez = 2;
  ASSERT_TRUE(openCard(card, CardKind::ckBusinessCard, 5, {}, nullptr));
  EXPECT_EQ(exportPicture(card, 600).size(), QSize(2126 + 94, 1182 + 94));
  EXPECT_EQ(exportPicture(card, 300).size(), QSize(1110, 638));
}

TEST(ExportPicture, HalvingBlendsLinearlyAndRoundsHalvesToEven) {
  // Black and white columns: a blend gives grey where picking pixels would give either.
  QImage stripes(2125, 1181, QImage::Format_RGB888);
  for (int x = 0; x < stripes.width(); ++x)
    for (int y = 0; y < stripes.height(); ++y)
      stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  const QImage half = halvedPicture(stripes);
  EXPECT_EQ(half.size(), QSize(1062, 590));  // 1062.5 and 590.5 go to the even neighbour
  const int grey = qRed(half.pixel(500, 300));
  EXPECT_GT(grey, 90);
  EXPECT_LT(grey, 165);
  EXPECT_EQ(halvedPicture(QImage(2127, 3, QImage::Format_RGB888)).size(), QSize(1064, 2));
  EXPECT_EQ(halvedPicture(QImage(1, 1, QImage::Format_RGB888)).size(), QSize(1, 1));
}

TEST(ExportPicture, TransparentPartsAreWhite) {
  TCard card{CurrentDataRoots()};
  card.settings.sizeChoice = SizeChoice::vsRus;
  card.imaga.setBitmapSize(card.settings.bitmapSizePx(), 0x00000000);
  const QImage p = exportPicture(card, 600);
  EXPECT_EQ(p.pixel(10, 10), qRgb(255, 255, 255));
}

TEST(ExportNames, ExtensionFixing) {
  const struct {
    const char* typed;
    F format;
    const char* expected;
  } cases[] = {
      {"/tmp/card", F::Jpeg, "/tmp/card.jpg"},
      {"/tmp/card.png", F::Jpeg, "/tmp/card.jpg"},
      {"/tmp/card.JPEG", F::Png, "/tmp/card.png"},
      {"/tmp/card.tiff", F::TiffCmyk, "/tmp/card.tif"},
      {"/tmp/card.jpg", F::Pdf, "/tmp/card.pdf"},
      {"/tmp/card.pdf", F::Pdf, "/tmp/card.pdf"},
      {"/tmp/card.", F::Png, "/tmp/card.png"},
      // A dot that is part of a name is kept.
      {"/tmp/Петров И.И", F::TiffRgb, "/tmp/Петров И.И.tif"},
      {"/tmp/card 12.05", F::Jpeg, "/tmp/card 12.05.jpg"},
      {"/tmp/my.cards/front", F::Png, "/tmp/my.cards/front.png"},
      // A hidden-file name is a name, not an extension.
      {"/tmp/.png", F::Jpeg, "/tmp/.png.jpg"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fixExportFileName(QString::fromUtf8(c.typed), c.format),
              QString::fromUtf8(c.expected))
        << c.typed;
}

TEST(ExportNames, FormatsOfExtensions) {
  EXPECT_EQ(exportFormatFromExtension(QStringLiteral(".JPEG")), F::Jpeg);
  EXPECT_EQ(exportFormatFromExtension(QStringLiteral("jpg")), F::Jpeg);
  EXPECT_EQ(exportFormatFromExtension(QStringLiteral("tiff")), F::TiffRgb);
  EXPECT_EQ(exportFormatFromExtension(QStringLiteral(".png")), F::Png);
  EXPECT_EQ(exportFormatFromExtension(QStringLiteral(".pdf")), F::Pdf);
  EXPECT_FALSE(exportFormatFromExtension(QStringLiteral(".bmp")));
  EXPECT_FALSE(exportFormatFromExtension(QString()));
}

TEST(ExportCommandTable, ResolutionsAndDialogFilters) {
  const QStringList four = {QStringLiteral("JPEG (*.jpg)"), QStringLiteral("TIFF (RGB) (*.tif)"),
                            QStringLiteral("TIFF (CMYK) (*.tif)"), QStringLiteral("PNG (*.png)")};
  const struct {
    ExportCommand command;
    int dpi;
    QStringList filters;
  } cases[] = {
      {ExportCommand::CardPdf, 600, {QStringLiteral("PDF (*.pdf)")}},
      {ExportCommand::Image300, 300, four},
      {ExportCommand::Image600, 600, four},
      {ExportCommand::Image1200, 1200, four},
      {ExportCommand::Jpeg, 600, {QStringLiteral("JPEG (*.jpg)")}},
      {ExportCommand::Pdf, 600, {QStringLiteral("PDF (*.pdf)")}},
      {ExportCommand::Png, 600, {QStringLiteral("PNG (*.png)")}},
      {ExportCommand::TiffRgb, 600, {QStringLiteral("TIFF (RGB) (*.tif)")}},
      {ExportCommand::TiffCmyk, 600, {QStringLiteral("TIFF (CMYK) (*.tif)")}},
  };
  for (const auto& c : cases) {
    const ExportCommandInfo& info = exportCommandInfo(c.command);
    EXPECT_EQ(info.dpi, c.dpi);
    QStringList filters;
    for (F f : info.formats) filters << exportFormatFilter(f);
    EXPECT_EQ(filters, c.filters);
  }
}

// Every format at the working resolution, opened by the independent tools.
class ExportFiles : public ExportTest, public ::testing::WithParamInterface<F> {};

TEST_P(ExportFiles, WrittenFileIsWhatPrintShopsRead) {
  const F format = GetParam();
  TISNAR_REQUIRE_TOOLS(test::toolsFor(format));
  const QString file = path(QStringLiteral("card") + imageFileExtension(format));
  QSize size;
  ASSERT_TRUE(exportCard(card, file, format, 600, &size));
  EXPECT_EQ(size, QSize(2126, 1182));
  test::checkExportedFile(file, {format, size, 600});
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportFiles,
                         ::testing::Values(F::Jpeg, F::Png, F::TiffRgb, F::TiffCmyk, F::Pdf),
                         [](const ::testing::TestParamInfo<F>& info) {
                           switch (info.param) {
                             case F::Jpeg:
                               return "Jpeg";
                             case F::Png:
                               return "Png";
                             case F::TiffRgb:
                               return "TiffRgb";
                             case F::TiffCmyk:
                               return "TiffCmyk";
                             case F::Pdf:
                               return "Pdf";
                             default:
                               return "Other";
                           }
                         });

TEST_F(ExportTest, EconomyAndMaximumResolutionsAreRecorded) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("identify"), QStringLiteral("pngcheck"),
                       QStringLiteral("tiffinfo"));
  ASSERT_TRUE(exportCard(card, path(QStringLiteral("e.png")), F::Png, 300));
  test::checkExportedFile(path(QStringLiteral("e.png")), {F::Png, {1063, 591}, 300});
  ASSERT_TRUE(exportCard(card, path(QStringLiteral("e.jpg")), F::Jpeg, 300));
  test::checkExportedFile(path(QStringLiteral("e.jpg")), {F::Jpeg, {1063, 591}, 300});
  ASSERT_TRUE(exportCard(card, path(QStringLiteral("m.tif")), F::TiffCmyk, 1200));
  test::checkExportedFile(path(QStringLiteral("m.tif")), {F::TiffCmyk, {4252, 2364}, 1200});
}

TEST_F(ExportTest, FailedWriteNamesTheFileAndLeavesTheOldOne) {
  const QString missing = path(QStringLiteral("no/such/folder/card.png"));
  const Status s = exportCard(card, missing, F::Png, 600);
  EXPECT_FALSE(s);
  EXPECT_TRUE(s.message().contains(QStringLiteral("card.png"))) << s.message().toStdString();

  // An export that cannot be made (no such resolution) does not touch a file already there.
  const QString existing = path(QStringLiteral("old.png"));
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  EXPECT_FALSE(exportCard(card, existing, F::Png, 450));
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old"));
}

}  // namespace
}  // namespace tisnar
