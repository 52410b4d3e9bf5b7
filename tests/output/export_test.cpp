// SPDX-License-Identifier: GPL-3.0-or-later
// The export path: the card's picture per resolution, the extension rules and the files
// it writes, each file opened by independent tools.
#include "output/export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include "documents/card_io.h"
#include "card/flatten.h"
#include "card/shape_layers.h"
#include "output/file_checks.h"
#include "platform/cmyk_converter.h"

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
    ASSERT_GT(card.canvas.layers().count(), 5);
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
  card.canvas.setBitmapSize(card.settings.bitmapSizePx(), 0xFFFFFFFF);
  auto* square = card.canvas.layers().create<TShapesRectangle>();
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
  card.settings.bleedMm = 2;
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
  card.canvas.setBitmapSize(card.settings.bitmapSizePx(), 0x00000000);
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
  // The four picture formats and the print shop's PDF after them.
  const QStringList four = {QStringLiteral("JPEG (*.jpg)"), QStringLiteral("TIFF (RGB) (*.tif)"),
                            QStringLiteral("TIFF (CMYK) (*.tif)"), QStringLiteral("PNG (*.png)"),
                            QStringLiteral("PDF для типографии (PDF/X-1a, CMYK) (*.pdf)")};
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
      {ExportCommand::PdfX, 600, {QStringLiteral("PDF для типографии (PDF/X-1a, CMYK) (*.pdf)")}},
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
                         ::testing::Values(F::Jpeg, F::Png, F::TiffRgb, F::TiffCmyk, F::Pdf,
                                           F::PdfX),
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
                             case F::PdfX:
                               return "PdfX";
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


// ---------------------------------------------------------------- PDF for the print shop

/// The PDF's page in millimetres is the card with its bleed at every resolution; the trim box
/// is the card without it, the bleed box the page; the picture keeps every pixel.
TEST(ExportPdfPages, CardPageMeasuresTheCardOnPaper) {
  TISNAR_REQUIRE_TOOLS(test::toolsFor(F::Pdf));
  QTemporaryDir dir;
  for (int bleed : {0, 3}) {
    TCard card{CurrentDataRoots()};
    card.settings.sizeChoice = SizeChoice::vsRus;
    card.settings.widthMm = 90;
    card.settings.heightMm = 50;
    card.settings.bleedMm = bleed;
    ASSERT_TRUE(openCard(card, CardKind::ckBusinessCard, 5, {}, nullptr));
    for (int dpi : {300, 600, 1200}) {
      SCOPED_TRACE(testing::Message() << "bleed " << bleed << " mm, " << dpi << " dpi");
      const QString file = dir.filePath(QStringLiteral("card-%1-%2.pdf").arg(bleed).arg(dpi));
      QSize pixels;
      ASSERT_TRUE(exportCard(card, file, F::Pdf, dpi, &pixels));
      // qpdf's check, one page, the picture's full pixel count, 8 bits, DeviceRGB
      test::checkExportedFile(file, {F::Pdf, pixels, dpi});
      const test::PdfPageBoxes boxes = test::pdfPageBoxes(file);
      ASSERT_TRUE(boxes.ok);
      EXPECT_NEAR(boxes.media.width(), 90 + 2 * bleed, 0.2);
      EXPECT_NEAR(boxes.media.height(), 50 + 2 * bleed, 0.2);
      EXPECT_NEAR(boxes.trim.width(), 90, 0.2);
      EXPECT_NEAR(boxes.trim.height(), 50, 0.2);
      EXPECT_NEAR(boxes.trim.left, bleed, 0.01);
      EXPECT_NEAR(boxes.trim.bottom, bleed, 0.01);
      EXPECT_NEAR(boxes.bleed.width(), boxes.media.width(), 0.01);
      EXPECT_NEAR(boxes.bleed.height(), boxes.media.height(), 0.01);
    }
  }
}

/// The picture is compressed without loss: the pixels read back are the pixels written, and
/// the file is far smaller than the raw picture.
TEST_F(ExportTest, PdfPictureIsFlateCompressedAndExact) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("pdfimages"));
  const QString file = path(QStringLiteral("card.pdf"));
  const QImage picture = exportPicture(card, 600);
  ASSERT_TRUE(writeExportFile(picture, file, F::Pdf, 600));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.contains("/Filter /FlateDecode"));
  EXPECT_LT(bytes.size(), qint64(picture.width()) * picture.height() * 3 / 4);
  ASSERT_EQ(test::runTool(QStringLiteral("pdfimages"),
                          {QStringLiteral("-png"), file, path(QStringLiteral("x"))})
                .exitCode,
            0);
  EXPECT_EQ(largestDifference(QImage(path(QStringLiteral("x-000.png"))), picture), 0);
}

QJsonObject objectOf(const QJsonObject& objects, const QJsonValue& reference) {
  return objects.value(QStringLiteral("obj:") + reference.toString()).toObject();
}

/// PDF/X-1a:2003 as a print shop's preflight reads it: the structure through qpdf's JSON.
TEST(ExportPdfX, OutputIntentProfileInfoAndCmykPicture) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("qpdf"), QStringLiteral("pdfinfo"));
  const auto converter = CmykConverter::shared();
  TISNAR_REQUIRE_INSTALLED(converter->usesProfile(), "a CMYK press profile (scribus-data)");
  QTemporaryDir dir;
  TCard card{CurrentDataRoots()};
  card.settings.sizeChoice = SizeChoice::vsRus;
  card.settings.widthMm = 90;
  card.settings.heightMm = 50;
  card.settings.bleedMm = 2;
  card.setDataText(DataField::vnCompany, QStringLiteral("ООО «Ромашка» (Москва)"));
  ASSERT_TRUE(openCard(card, CardKind::ckBusinessCard, 5, {}, nullptr));
  const QString file = dir.filePath(QStringLiteral("card.pdf"));
  QSize pixels;
  ASSERT_TRUE(exportCard(card, file, F::PdfX, 600, &pixels));
  test::checkExportedFile(file, {F::PdfX, pixels, 600});

  const test::ToolRun json = test::runTool(
      QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"),
                               QStringLiteral("--json-stream-data=none"), file});
  ASSERT_EQ(json.exitCode, 0) << json.output.toStdString();
  const QJsonArray qpdf = QJsonDocument::fromJson(json.output.toUtf8())
                              .object()
                              .value(QStringLiteral("qpdf"))
                              .toArray();
  ASSERT_EQ(qpdf.size(), 2);
  EXPECT_EQ(qpdf[0].toObject().value(QStringLiteral("pdfversion")).toString(),
            QStringLiteral("1.4"));
  const QJsonObject objects = qpdf[1].toObject();
  const QJsonObject trailer =
      objects.value(QStringLiteral("trailer")).toObject().value(QStringLiteral("value")).toObject();
  EXPECT_EQ(trailer.value(QStringLiteral("/ID")).toArray().size(), 2);

  const QJsonObject catalogue = objectOf(objects, trailer.value(QStringLiteral("/Root")))
                                    .value(QStringLiteral("value"))
                                    .toObject();
  const QJsonArray intents = catalogue.value(QStringLiteral("/OutputIntents")).toArray();
  ASSERT_EQ(intents.size(), 1);
  const QJsonObject intent = intents[0].toObject();
  EXPECT_EQ(intent.value(QStringLiteral("/S")).toString(), QStringLiteral("/GTS_PDFX"));
  EXPECT_EQ(intent.value(QStringLiteral("/OutputConditionIdentifier")).toString(),
            QStringLiteral("u:FOGRA39"));
  EXPECT_TRUE(intent.value(QStringLiteral("/Info")).toString().contains(QStringLiteral("ISO Coated v2")));
  const QJsonObject profile = objectOf(objects, intent.value(QStringLiteral("/DestOutputProfile")))
                                  .value(QStringLiteral("stream"))
                                  .toObject()
                                  .value(QStringLiteral("dict"))
                                  .toObject();
  EXPECT_EQ(profile.value(QStringLiteral("/N")).toInt(), 4);
  // The embedded profile is the one the CMYK TIFF separates through, byte for byte.
  QProcess icc;
  icc.start(QStandardPaths::findExecutable(QStringLiteral("qpdf")),
            {QStringLiteral("--show-object=") + intent.value(QStringLiteral("/DestOutputProfile"))
                                                    .toString()
                                                    .section(u' ', 0, 0),
             QStringLiteral("--filtered-stream-data"), file});
  ASSERT_TRUE(icc.waitForFinished(60000));
  EXPECT_TRUE(icc.readAllStandardOutput() == converter->profileData());

  const QJsonObject info = objectOf(objects, trailer.value(QStringLiteral("/Info")))
                               .value(QStringLiteral("value"))
                               .toObject();
  EXPECT_EQ(info.value(QStringLiteral("/GTS_PDFXVersion")).toString(),
            QStringLiteral("u:PDF/X-1a:2003"));
  EXPECT_EQ(info.value(QStringLiteral("/Trapped")).toString(), QStringLiteral("/False"));
  EXPECT_EQ(info.value(QStringLiteral("/Title")).toString(),
            QStringLiteral("u:ООО «Ромашка» (Москва)"));
  for (const char* key : {"/Creator", "/Producer", "/CreationDate", "/ModDate"})
    EXPECT_TRUE(info.contains(QString::fromLatin1(key))) << key;

  // Every picture is DeviceCMYK; nothing is transparent.
  int pictures = 0;
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    const QJsonObject o = it.value().toObject();
    const QJsonObject dict = o.contains(QStringLiteral("stream"))
                                 ? o.value(QStringLiteral("stream")).toObject().value(QStringLiteral("dict")).toObject()
                                 : o.value(QStringLiteral("value")).toObject();
    EXPECT_FALSE(dict.contains(QStringLiteral("/SMask"))) << it.key().toStdString();
    EXPECT_FALSE(dict.contains(QStringLiteral("/Group"))) << it.key().toStdString();
    if (dict.value(QStringLiteral("/Subtype")).toString() == u"/Image") {
      ++pictures;
      EXPECT_EQ(dict.value(QStringLiteral("/ColorSpace")).toString(), QStringLiteral("/DeviceCMYK"));
    }
  }
  EXPECT_EQ(pictures, 1);

  const test::PdfPageBoxes boxes = test::pdfPageBoxes(file);
  ASSERT_TRUE(boxes.ok);
  EXPECT_NEAR(boxes.media.width(), 94, 0.2);
  EXPECT_NEAR(boxes.trim.width(), 90, 0.2);
  EXPECT_NEAR(boxes.trim.height(), 50, 0.2);
  const test::ToolRun pdfinfo = test::runTool(QStringLiteral("pdfinfo"), {file});
  EXPECT_TRUE(pdfinfo.output.contains(QStringLiteral("PDF/X-1a:2003"))) << pdfinfo.output.toStdString();
}

/// The picture of a PDF/X is the CMYK TIFF's separation, pixel for pixel.
TEST_F(ExportTest, PdfXSeparatesAsTheCmykTiff) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("pdfimages"));
  const QImage picture = exportPicture(card, 300);
  const QString pdf = path(QStringLiteral("card.pdf"));
  const QString tif = path(QStringLiteral("card.tif"));
  ASSERT_TRUE(writeExportFile(picture, pdf, F::PdfX, 300));
  ASSERT_TRUE(writeExportFile(picture, tif, F::TiffCmyk, 300));
  ASSERT_EQ(test::runTool(QStringLiteral("pdfimages"),
                          {QStringLiteral("-tiff"), pdf, path(QStringLiteral("x"))})
                .exitCode,
            0);
  // Both as raw C,M,Y,K through ImageMagick, which reads the separated TIFFs alike.
  TISNAR_REQUIRE_TOOLS(QStringLiteral("convert"));
  const auto raw = [&](const QString& in, const QString& out) {
    EXPECT_EQ(test::runTool(QStringLiteral("convert"), {in, QStringLiteral("cmyk:") + out}).exitCode, 0);
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray fromPdf = raw(path(QStringLiteral("x-000.tif")), path(QStringLiteral("a.cmyk")));
  const QByteArray fromTiff = raw(tif, path(QStringLiteral("b.cmyk")));
  ASSERT_EQ(fromPdf.size(), qint64(picture.width()) * picture.height() * 4);
  EXPECT_TRUE(fromPdf == fromTiff);
}

}  // namespace
}  // namespace tisnar
