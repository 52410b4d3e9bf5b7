// The export path: the card's picture per resolution, the extension rules and the files
// it writes, each file opened by independent tools.
#include "output/export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include "documents/card_io.h"
#include "editor/flatten.h"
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

TEST_F(ExportTest, PicturePerResolution) {
  const QImage flat = FlattenSave(card.imaga);
  ASSERT_EQ(flat.size(), QSize(2126, 1182));

  const QImage p600 = exportPicture(card, 600);
  EXPECT_EQ(p600.size(), QSize(2126, 1182));
  EXPECT_EQ(p600.format(), QImage::Format_RGB888);
  EXPECT_EQ(dpiOf(p600), 600);
  EXPECT_EQ(p600.pixel(1000, 100), QColor::fromRgba(flat.pixel(1000, 100)).rgb());

  // The economy resolution is the working picture halved, not a new rendering.
  const QImage p300 = exportPicture(card, 300);
  EXPECT_EQ(p300.size(), QSize(1063, 591));
  EXPECT_EQ(dpiOf(p300), 300);
  EXPECT_EQ(p300, halvedPicture(p600));

  const QImage p1200 = exportPicture(card, 1200);
  EXPECT_EQ(p1200.size(), QSize(4252, 2364));
  EXPECT_EQ(p1200.format(), QImage::Format_RGB888);
  EXPECT_EQ(dpiOf(p1200), 1200);

  EXPECT_TRUE(exportPicture(card, 72).isNull());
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
  if (!test::hasTools(test::toolsFor(format))) GTEST_SKIP() << "tools missing";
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
  if (!test::hasTools(
          {QStringLiteral("identify"), QStringLiteral("pngcheck"), QStringLiteral("tiffinfo")}))
    GTEST_SKIP() << "tools missing";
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
