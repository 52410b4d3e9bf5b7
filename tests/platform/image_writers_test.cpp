// SPDX-License-Identifier: GPL-3.0-or-later
// The writers' files are checked by independent readers (qpdf, poppler, libtiff's tools,
// pngcheck, ImageMagick) as well as read back through Qt, so that a file our own code would
// happily read but a print shop's software would refuse still fails here.
#include "platform/image_writers.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tiffio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>

#include "platform/cmyk_converter.h"
#include "support/tool_run.h"

namespace tisnar {
namespace {

using test::runTool;
using test::ToolRun;

// Runs the program with the listed arguments, then checks var.found through
// TISNAR_REQUIRE_INSTALLED; call sites wrap the brace list in parentheses, ({a, b}), so its commas
// do not split macro arguments and QStringList __VA_ARGS__ becomes QStringList({a, b}).
#define RUN_TOOL(var, program, ...)                                              \
  const ToolRun var = runTool(QStringLiteral(program), QStringList __VA_ARGS__); \
  TISNAR_REQUIRE_INSTALLED(var.found, program)

// A small card-like picture: a gradient, solid shapes with hard edges, a half-transparent
// band (which must come out laid on white) and a fully transparent corner. Odd sizes catch
// row padding mistakes.
QImage sampleCard(int w = 301, int h = 157) {
  // 301 × 3 = 903 bytes per RGB row, not a multiple of 4, so a writer that pads or strides wrongly
  // shifts every row.
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  // Starts fully transparent; the gradient stops 20 rows short of the bottom, leaving a
  // transparent strip.
  image.fill(Qt::transparent);
  QPainter p(&image);
  QLinearGradient gradient(0, 0, w, h);
  gradient.setColorAt(0, QColor(20, 60, 160));
  gradient.setColorAt(1, QColor(240, 200, 40));
  p.fillRect(QRect(0, 0, w, h - 20), gradient);
  p.fillRect(QRect(w / 5, h / 5, w / 4, h / 3), QColor(200, 0, 0));
  p.setBrush(QColor(0, 160, 60));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRect(w / 2, h / 4, w / 4, h / 3));
  // Black at alpha 128 over the gradient: the half-transparent band.
  p.fillRect(QRect(0, h / 2, w, 12), QColor(0, 0, 0, 128));
  // Clear mode sets the 30 × 30 top-right corner back to alpha 0, whatever was painted there.
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.fillRect(QRect(w - 30, 0, 30, 30), Qt::transparent);
  p.end();
  return image;
}

// Random pixels compress badly, so every format's output is far larger than the picture's
// description and its writing runs through many buffer refills.
QImage noise(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  // Fixed seed 42, so every run writes the same pixels.
  QRandomGenerator random(42);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Alpha forced to 0xff; only the low 24 bits are random.
    for (int x = 0; x < w; ++x) line[x] = 0xff000000u | (random.generate() & 0xffffffu);
  }
  return image;
}

// Reference picture: the source composited over white and flattened to 24-bit RGB, which is what
// every writer is expected to store.
QImage onWhite(const QImage& image) {
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, image);
  p.end();
  return flat.convertToFormat(QImage::Format_RGB888);
}

struct Difference {
  int max = 0;
  double mean = 0;
};

Difference compare(const QImage& a, const QImage& b) {
  // Both sides are converted to RGB888 first, so pictures of any formats compare byte for byte.
  const QImage x = a.convertToFormat(QImage::Format_RGB888);
  const QImage y = b.convertToFormat(QImage::Format_RGB888);
  Difference d;
  // Different sizes give 255 for both max and mean, so any tolerance fails.
  if (x.size() != y.size()) return {255, 255};
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const uchar* p = x.constScanLine(row);
    const uchar* q = y.constScanLine(row);
    for (int i = 0; i < x.width() * 3; ++i) {
      const int diff = std::abs(p[i] - q[i]);
      d.max = std::max(d.max, diff);
      sum += diff;
    }
  }
  // mean is per channel value: the sum over 3 × width × height bytes.
  d.mean = sum / (3.0 * x.width() * x.height());
  return d;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  // An unreadable file gives an empty array, which the content checks then treat as a mismatch.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ImageWritersTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  // Each test gets its own temporary folder, removed with the fixture.
  QTemporaryDir dir_;
};

// --- every format through the one entry point ---------------------------------------------

struct FormatCase {
  ImageFileFormat format;
  const char* extension;
  const char* magickName;  // what identify calls the file; ImageMagick may not read PDF
  // Lossless formats must read back within 1 of the reference; lossy ones are bounded by mean and
  // maximum instead.
  bool lossless;
};

// Lets gtest name a parameter by its extension in failure messages.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.extension; }

std::string formatName(const ::testing::TestParamInfo<FormatCase>& info) {
  // Indexed by the enumerator's integer value, so the array follows the order of ImageFileFormat.
  static const char* const names[] = {"Jpeg", "Png", "TiffRgb", "TiffCmyk", "Bmp", "Pdf"};
  return names[static_cast<int>(info.param.format)];
}

class EveryFormat : public ImageWritersTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(EveryFormat, WritesTheFormatAndReadsBackAsThePictureOnWhite) {
  const FormatCase c = GetParam();
  ASSERT_EQ(imageFileExtension(c.format), QString::fromLatin1(c.extension));
  const QImage card = sampleCard();
  const QString file = path(QStringLiteral("card") + imageFileExtension(c.format));
  const Status status = writeImageFile(card, file, c.format, 600);
  ASSERT_TRUE(status.ok()) << status.details().toStdString();

  // PDF is checked only through pdfinfo's page size and returns early.
  if (c.format == ImageFileFormat::Pdf) {
    // 301 × 157 pixels at 600 dpi: 36.12 × 18.84 points.
    RUN_TOOL(info, "pdfinfo", ({file}));
    EXPECT_TRUE(
        info.output.contains(QRegularExpression(QStringLiteral("Page size:\\s+36.12 x 18.84 pts"))))
        << info.output.toStdString();
    return;
  }
  RUN_TOOL(identify, "identify", ({QStringLiteral("-format"), QStringLiteral("%m %w %h\n"), file}));
  EXPECT_EQ(identify.exitCode, 0) << identify.output.toStdString();
  // identify's format name and pixel size must open its output; BMP is named BMP3.
  EXPECT_TRUE(identify.output.startsWith(QStringLiteral("%1 301 157").arg(c.magickName)))
      << identify.output.toStdString();
  if (c.format == ImageFileFormat::TiffCmyk) return;  // read back in the CMYK tests
  const QImage back(file);
  ASSERT_FALSE(back.isNull());
  const Difference d = compare(back, onWhite(card));
  if (c.lossless) {
    // Max 1 allows for rounding while compositing on white; JPEG gets a mean under 1.5 and no
    // channel off by more than 48.
    EXPECT_LE(d.max, 1);
  } else {
    EXPECT_LT(d.mean, 1.5);
    EXPECT_LE(d.max, 48);
  }
}

// Six cases, one per format; formatName turns each into a test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Formats, EveryFormat,
    ::testing::Values(FormatCase{ImageFileFormat::Jpeg, ".jpg", "JPEG", false},
                      FormatCase{ImageFileFormat::Png, ".png", "PNG", true},
                      FormatCase{ImageFileFormat::TiffRgb, ".tif", "TIFF", true},
                      FormatCase{ImageFileFormat::TiffCmyk, ".tif", "TIFF", false},
                      FormatCase{ImageFileFormat::Bmp, ".bmp", "BMP3", true},
                      FormatCase{ImageFileFormat::Pdf, ".pdf", "PDF", false}),
    formatName);

// --- any input format ----------------------------------------------------------------------

TEST_F(ImageWritersTest, AnyQImageFormatIsWrittenAsItsColoursOnWhite) {
  // 97 × 53 keeps rows unaligned in every depth tested.
  const QImage card = sampleCard(97, 53);
  const QImage::Format formats[] = {QImage::Format_RGB888,   QImage::Format_RGB32,
                                    QImage::Format_ARGB32,   QImage::Format_ARGB32_Premultiplied,
                                    QImage::Format_RGBA8888, QImage::Format_RGBX64,
                                    QImage::Format_RGB16,    QImage::Format_Grayscale8,
                                    QImage::Format_Indexed8, QImage::Format_Mono};
  for (QImage::Format format : formats) {
    // Indexed8, Mono, Grayscale8 and RGB16 lose colour, so the expected picture is built from this
    // converted input rather than from card.
    const QImage input = card.convertToFormat(format);
    const QImage expected = onWhite(input);
    const QString png = path(QStringLiteral("f%1.png").arg(format));
    // PNG must match within 1 for every input format.
    ASSERT_TRUE(writePng(input, png, 300).ok()) << format;
    EXPECT_LE(compare(QImage(png), expected).max, 1) << "QImage format " << format;
    // JPEG takes 32-bit rows by another road.
    const QString jpeg = path(QStringLiteral("f%1.jpg").arg(format));
    ASSERT_TRUE(writeJpeg(input, jpeg, 300).ok()) << format;
    EXPECT_LT(compare(QImage(jpeg), expected).mean, 1.5) << "QImage format " << format;
  }
}

TEST_F(ImageWritersTest, RowsOfPicturesTallerThanOneConversionBandComeOutInOrder) {
  // Horizontal stripes whose colour encodes the row: a band or row mix-up shows at once.
  QImage image(7, 300, QImage::Format_Grayscale16);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<quint16*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = static_cast<quint16>((y % 256) * 257);
  }
  for (const char* name : {"stripes.bmp", "stripes.tif"}) {
    const QString file = path(QString::fromLatin1(name));
    // Both writers get dpi 0; only the rows matter here.
    const Status status = file.endsWith(QLatin1String(".bmp"))
                              ? writeBmp(image, file, 0)
                              : writeTiff(image, file, 0, TiffColour::Rgb);
    ASSERT_TRUE(status.ok());
    // Comparing with the 16-bit source converted to RGB888 catches rows out of order or repeated.
    EXPECT_LE(compare(QImage(file), image).max, 1) << name;
  }
}

TEST_F(ImageWritersTest, AnEmptyPictureIsRefused) {
  const QString file = path(QStringLiteral("empty.png"));
  for (ImageFileFormat format :
       {ImageFileFormat::Jpeg, ImageFileFormat::Png, ImageFileFormat::TiffRgb,
        ImageFileFormat::TiffCmyk, ImageFileFormat::Bmp, ImageFileFormat::Pdf}) {
    // A null QImage must fail with a nonempty message for every format.
    const Status status = writeImageFile(QImage(), file, format, 600);
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.message().isEmpty());
  }
  // All six attempts share one target name, and none left a file there.
  EXPECT_FALSE(QFile::exists(file));
}

// --- JPEG ---------------------------------------------------------------------------------

struct JpegFacts {
  int frameMarker = 0;   // the first SOFn marker
  int lumaSampling = 0;  // sampling byte of the first component
  // -1 until a JFIF segment is found, so "no JFIF" differs from unit 0.
  int densityUnit = -1;
  int xDensity = 0;
  int yDensity = 0;
};

// Walks the marker segments up to the scan.
JpegFacts jpegFacts(const QByteArray& data) {
  JpegFacts facts;
  const auto* b = reinterpret_cast<const uchar*>(data.constData());
  // Skips the two-byte SOI marker at the start.
  int i = 2;
  while (i + 4 <= data.size() && b[i] == 0xFF) {
    const int marker = b[i + 1];
    // Each segment is 0xFF, a marker byte and a big-endian length that counts its own two bytes
    // but not the marker, so the next one starts at i + 2 + length.
    const int length = qFromBigEndian<quint16>(b + i + 2);
    const uchar* body = b + i + 4;
    // JFIF APP0 body: 5-byte identifier, 2-byte version, units at 7, X and Y density at 8 and 10.
    if (marker == 0xE0 && length >= 16 && std::memcmp(body, "JFIF\0", 5) == 0) {
      facts.densityUnit = body[7];
      facts.xDensity = qFromBigEndian<quint16>(body + 8);
      facts.yDensity = qFromBigEndian<quint16>(body + 10);
    }
    // SOFn markers span 0xC0–0xCF except 0xC4, 0xC8 and 0xCC, which are not frame headers; only
    // the first one found counts.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC &&
        facts.frameMarker == 0) {
      facts.frameMarker = marker;
      // Frame body: precision, height, width, component count, then per component an id and its
      // sampling byte, so the first component's sampling sits at offset 7.
      facts.lumaSampling = body[7];
    }
    // Entropy-coded data follows SOS, so the walk stops there.
    if (marker == 0xDA) break;
    i += 2 + length;
  }
  return facts;
}

TEST_F(ImageWritersTest, JpegIsBaselineWithItsDensityAndQuality) {
  struct Case {
    int quality;
    int dpi;
    int sampling;  // full colour resolution (0x11) at high quality, halved (0x22) below
  };
  // Quality 100 keeps full chroma resolution at both 1200 and 300 dpi; 80 and 60 halve it.
  for (const Case c :
       {Case{100, 1200, 0x11}, Case{100, 300, 0x11}, Case{80, 600, 0x22}, Case{60, 600, 0x22}}) {
    // The quality goes into the file name, so each case writes its own file.
    const QString file = path(QStringLiteral("q%1.jpg").arg(c.quality));
    ASSERT_TRUE(writeJpeg(sampleCard(), file, c.dpi, c.quality).ok());
    const JpegFacts facts = jpegFacts(readAll(file));
    // SOF0 is baseline; a progressive file would carry 0xC2.
    EXPECT_EQ(facts.frameMarker, 0xC0) << "SOF0, baseline";
    EXPECT_EQ(facts.lumaSampling, c.sampling);
    // Unit 1 means dots per inch.
    EXPECT_EQ(facts.densityUnit, 1);
    EXPECT_EQ(facts.xDensity, c.dpi);
    EXPECT_EQ(facts.yDensity, c.dpi);

    RUN_TOOL(identify, "identify",
             ({QStringLiteral("-format"), QStringLiteral("%Q %[interlace] %x %y %U"), file}));
    // ImageMagick must agree: the quality estimate, no interlace and the density in pixels per
    // inch.
    EXPECT_EQ(identify.output,
              QStringLiteral("%1 None %2 %2 PixelsPerInch").arg(c.quality).arg(c.dpi))
        << identify.output.toStdString();
  }
}

TEST_F(ImageWritersTest, JpegWithoutResolutionRecordsOnlyTheAspect) {
  const QString file = path(QStringLiteral("plain.jpg"));
  // dpi 0 means no resolution at all.
  ASSERT_TRUE(writeJpeg(sampleCard(), file, 0).ok());
  const JpegFacts facts = jpegFacts(readAll(file));
  // Unit 0 leaves only the aspect ratio; density 1 makes it 1:1.
  EXPECT_EQ(facts.densityUnit, 0);
  EXPECT_EQ(facts.xDensity, 1);
}

// --- PNG ----------------------------------------------------------------------------------

TEST_F(ImageWritersTest, PngIsUnfilteredNonInterlacedRgbWithItsResolution) {
  const QString file = path(QStringLiteral("card.png"));
  ASSERT_TRUE(writePng(sampleCard(), file, 600).ok());

  // -vv makes pngcheck print the chunk details and the filter of each row.
  RUN_TOOL(check, "pngcheck", ({QStringLiteral("-vv"), file}));
  EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
  EXPECT_TRUE(check.output.contains(QStringLiteral("301 x 157 image, 24-bit RGB, non-interlaced")))
      << check.output.toStdString();
  // 600 dpi is 600 / 0.0254 ≈ 23622.05 pixels per metre, stored as 23622; identify shows the same
  // as 236.22 per centimetre.
  EXPECT_TRUE(check.output.contains(QStringLiteral("23622x23622 pixels/meter (600 dpi)")))
      << check.output.toStdString();
  EXPECT_TRUE(check.output.contains(QStringLiteral("No errors detected")));
  // -vv lists the filter of every row; all must be 0 (none).
  const QRegularExpression filters(QStringLiteral("row filters \\(0 none.*?\\):\\s*([0-9 \\n]+)"),
                                   QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = filters.match(check.output);
  ASSERT_TRUE(m.hasMatch()) << check.output.toStdString();
  const QStringList used =
      m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  // One filter per row, 157 rows, and none of the four real filter types 1 to 4 may appear.
  EXPECT_EQ(used.size(), 157);
  EXPECT_EQ(used.filter(QRegularExpression(QStringLiteral("^[1-4]$"))).size(), 0);

  RUN_TOOL(identify, "identify", ({QStringLiteral("-verbose"), file}));
  EXPECT_TRUE(identify.output.contains(QStringLiteral("Geometry: 301x157+0+0")));
  EXPECT_TRUE(identify.output.contains(QStringLiteral("Resolution: 236.22x236.22")));
  EXPECT_TRUE(identify.output.contains(QStringLiteral("Interlace: None")));
}

TEST_F(ImageWritersTest, PngCompressionLevelIsFive) {
  // zlib records the class of its level in the stream header: levels 2 to 5 are class 1,
  // libpng's default level 6 is class 2.
  const QString file = path(QStringLiteral("level.png"));
  ASSERT_TRUE(writePng(sampleCard(), file, 600).ok());
  const QByteArray data = readAll(file);
  // The chunk type is followed by its data, whose first bytes are the zlib header: idat + 4 is CMF
  // and idat + 5 is FLG, whose top two bits hold the level class.
  const int idat = data.indexOf("IDAT");
  ASSERT_GT(idat, 0);
  const auto flags = static_cast<uchar>(data[idat + 5]);
  EXPECT_EQ(flags >> 6, 1);
}

// --- TIFF ---------------------------------------------------------------------------------

TEST_F(ImageWritersTest, RgbTiffIsLzwWithItsResolution) {
  const QString file = path(QStringLiteral("card.tif"));
  // LZW RGB TIFF at 600 dpi, checked only through tiffinfo's text.
  ASSERT_TRUE(writeTiff(sampleCard(), file, 600, TiffColour::Rgb).ok());
  RUN_TOOL(info, "tiffinfo", ({file}));
  EXPECT_EQ(info.exitCode, 0);
  EXPECT_TRUE(info.output.contains(QStringLiteral("Image Width: 301 Image Length: 157")));
  EXPECT_TRUE(info.output.contains(QStringLiteral("Compression Scheme: LZW")));
  EXPECT_TRUE(info.output.contains(QStringLiteral("Photometric Interpretation: RGB color")));
  EXPECT_TRUE(info.output.contains(QStringLiteral("Samples/Pixel: 3")));
  EXPECT_TRUE(info.output.contains(QStringLiteral("Bits/Sample: 8")));
  EXPECT_TRUE(info.output.contains(QStringLiteral("Resolution: 600, 600 pixels/inch")))
      << info.output.toStdString();
  // Any libtiff warning about the header fails the test.
  EXPECT_FALSE(info.output.contains(QStringLiteral("Warning")));
  // Decoding every strip proves the LZW data is sound, not only the header.
  RUN_TOOL(decode, "tiffinfo", ({QStringLiteral("-D"), file}));
  EXPECT_EQ(decode.exitCode, 0);
  EXPECT_FALSE(decode.output.contains(QStringLiteral("rror"))) << decode.output.toStdString();
}

// Every strip of a TIFF, decoded by libtiff, row after row.
std::vector<uchar> tiffRows(const QString& file, uint32_t* strips) {
  std::vector<uchar> rows;
  TIFF* tif = TIFFOpen(file.toLocal8Bit().constData(), "r");
  if (!tif) return rows;
  uint32_t h = 0;
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  *strips = TIFFNumberOfStrips(tif);
  const auto line = static_cast<size_t>(TIFFScanlineSize(tif));
  rows.resize(line * h);
  for (uint32_t y = 0; y < h; ++y)
    if (TIFFReadScanline(tif, rows.data() + y * line, y, 0) != 1) rows.clear();
  TIFFClose(tif);
  return rows;
}

TEST_F(ImageWritersTest, TiffStripsCompressedSideBySideDecodeToThePictureExactly) {
  // Many strips of a picture LZW cannot shrink (its code table fills and restarts again and
  // again) above a smooth one, and a last strip shorter than the others.
  QImage picture = noise(1531, 1103).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, 1531, 0);
    gradient.setColorAt(0, QColor(250, 246, 236));
    // The gradient fades to alpha 160, so its right side also tests compositing on white before
    // conversion.
    gradient.setColorAt(1, QColor(30, 60, 120, 160));
    p.fillRect(QRect(0, 600, 1531, 503), gradient);
  }
  const CmykConverter converter(QStringLiteral("/usr/share/scribus/profiles/ISOcoated_v2_300_bas.icc"));
  // The reference is flattened once; for CMYK the expected rows are this RGB converted row by row,
  // so the writer must flatten before it converts.
  const QImage rgb = onWhite(picture);
  for (bool cmyk : {false, true}) {
    SCOPED_TRACE(cmyk ? "CMYK" : "RGB");
    // Both passes write the same name, the second replacing the first.
    const QString file = path(QStringLiteral("strips.tif"));
    ASSERT_TRUE((cmyk ? writeCmykTiff(picture, file, 600, converter)
                      : writeTiff(picture, file, 600, TiffColour::Rgb))
                    .ok());
    uint32_t strips = 0;
    const std::vector<uchar> rows = tiffRows(file, &strips);
    // At least four strips, so separately encoded strips must join in order.
    EXPECT_GE(strips, 4u);
    // Rows are packed, 3 or 4 bytes per pixel with no padding, matching the converter's row
    // output.
    const size_t line = size_t(rgb.width()) * (cmyk ? 4 : 3);
    ASSERT_EQ(rows.size(), line * size_t(rgb.height()));
    std::vector<uchar> expected(line);
    for (int y = 0; y < rgb.height(); ++y) {
      if (cmyk)
        converter.convert(rgb.constScanLine(y), expected.data(), rgb.width());
      else
        std::memcpy(expected.data(), rgb.constScanLine(y), line);
      // Byte-exact per row; ASSERT stops at the first row that differs.
      ASSERT_EQ(std::memcmp(rows.data() + size_t(y) * line, expected.data(), line), 0)
          << "row " << y;
    }
    RUN_TOOL(decode, "tiffinfo", ({QStringLiteral("-D"), file}));
    EXPECT_EQ(decode.exitCode, 0);
    EXPECT_FALSE(decode.output.contains(QStringLiteral("rror"))) << decode.output.toStdString();
  }
}

TEST_F(ImageWritersTest, WritingDoesNotChangeTheCallersPicture) {
  // libtiff's predictor works in place on the rows it is given.
  const QImage card = sampleCard().convertToFormat(QImage::Format_RGB888);
  // copy() is a deep copy, so the comparison is against the original pixels even if a writer wrote
  // into data shared with card.
  const QImage before = card.copy();
  ASSERT_TRUE(writeTiff(card, path(QStringLiteral("a.tif")), 600, TiffColour::Rgb).ok());
  ASSERT_TRUE(writeJpeg(card, path(QStringLiteral("a.jpg")), 600).ok());
  ASSERT_TRUE(writePng(card, path(QStringLiteral("a.png")), 600).ok());
  // The same picture passes through three writers before the one check.
  EXPECT_EQ(card, before);
}

// --- BMP ----------------------------------------------------------------------------------

TEST_F(ImageWritersTest, BmpHasTheVersion3HeaderAnd24BitRows) {
  const QString file = path(QStringLiteral("sheet.bmp"));
  ASSERT_TRUE(writeBmp(sampleCard(), file, 600).ok());
  const QByteArray data = readAll(file);
  const auto* b = reinterpret_cast<const uchar*>(data.constData());
  // 54 = a 14-byte file header plus the 40-byte info header.
  ASSERT_GE(data.size(), 54);
  EXPECT_EQ(data.left(2), QByteArray("BM"));
  // Offset 2 holds the whole file size.
  EXPECT_EQ(qFromLittleEndian<quint32>(b + 2), static_cast<quint32>(data.size()));
  EXPECT_EQ(qFromLittleEndian<quint32>(b + 10), 54u);
  EXPECT_EQ(qFromLittleEndian<quint32>(b + 14), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(qFromLittleEndian<qint32>(b + 18), 301);
  // Positive height: rows stored bottom-up.
  EXPECT_EQ(qFromLittleEndian<qint32>(b + 22), 157);
  EXPECT_EQ(qFromLittleEndian<quint16>(b + 28), 24);
  EXPECT_EQ(qFromLittleEndian<quint32>(b + 30), 0u);  // uncompressed
  // 600 dpi as pixels per metre, as for PNG.
  EXPECT_EQ(qFromLittleEndian<quint32>(b + 38), 23622u);
  // 903 bytes of pixels per row plus one pad byte give 904; the 157 rows follow the header with
  // nothing after them.
  EXPECT_EQ(data.size(), 54 + 904 * 157);  // rows padded to 4 bytes

  RUN_TOOL(identify, "identify", ({QStringLiteral("-verbose"), file}));
  EXPECT_TRUE(identify.output.contains(QStringLiteral("Microsoft Windows bitmap image (V3)")))
      << identify.output.toStdString();
}

// --- PDF ----------------------------------------------------------------------------------

TEST_F(ImageWritersTest, PdfPassesQpdfAndHasOnePageOfThePicturesSizeInPoints) {
  const QString file = path(QStringLiteral("card.pdf"));
  // No dpi is given, so the page measures one point per pixel, 301 × 157 pts.
  ASSERT_TRUE(writePdf(sampleCard(), file).ok());

  RUN_TOOL(check, "qpdf", ({QStringLiteral("--check"), file}));
  EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
  EXPECT_TRUE(check.output.contains(QStringLiteral("No syntax or stream encoding errors found")))
      << check.output.toStdString();

  RUN_TOOL(info, "pdfinfo", ({file}));
  // Exactly one page.
  EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
  EXPECT_TRUE(
      info.output.contains(QRegularExpression(QStringLiteral("Page size:\\s+301 x 157 pts"))))
      << info.output.toStdString();
  EXPECT_FALSE(info.output.contains(QStringLiteral("Error"))) << info.output.toStdString();

  RUN_TOOL(images, "pdfimages", ({QStringLiteral("-list"), file}));
  QStringList rows = images.output.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GE(rows.size(), 3) << images.output.toStdString();
  // pdfimages -list prints a header line and a dashed rule before the image rows; dropping them
  // must leave exactly one image.
  rows = rows.mid(2);
  ASSERT_EQ(rows.size(), 1) << images.output.toStdString();
  const QStringList f = rows[0].split(u' ', Qt::SkipEmptyParts);
  // page num type width height color comp bpc enc ...
  ASSERT_GE(f.size(), 9);
  EXPECT_EQ(f[2], QStringLiteral("image"));
  EXPECT_EQ(f[3], QStringLiteral("301"));
  EXPECT_EQ(f[4], QStringLiteral("157"));
  // RGB, 3 components of 8 bits each.
  EXPECT_EQ(f[5], QStringLiteral("rgb"));
  EXPECT_EQ(f[6], QStringLiteral("3"));
  EXPECT_EQ(f[7], QStringLiteral("8"));
  EXPECT_EQ(f[8], QStringLiteral("image"));  // lossless (Flate); a JPEG would show "jpeg"
}

TEST_F(ImageWritersTest, PdfHoldsThePixelsExactlyAndShowsThemUprightAtTheTopLeft) {
  const QImage card = sampleCard();
  const QString file = path(QStringLiteral("card.pdf"));
  ASSERT_TRUE(writePdf(card, file).ok());

  // pdfimages -png names its first image x-000.png.
  RUN_TOOL(extract, "pdfimages", ({QStringLiteral("-png"), file, path(QStringLiteral("x"))}));
  ASSERT_EQ(extract.exitCode, 0);
  // The embedded pixels must match the on-white reference within 1.
  EXPECT_LE(compare(QImage(path(QStringLiteral("x-000.png"))), onWhite(card)).max, 1);

  // At 72 dpi a point is a pixel: the rendered page is the picture itself, not flipped.
  RUN_TOOL(render, "pdftoppm",
           ({QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), file, path(QStringLiteral("page"))}));
  ASSERT_EQ(render.exitCode, 0) << render.output.toStdString();
  const Difference d = compare(QImage(path(QStringLiteral("page.png"))), onWhite(card));
  // Rendering may smooth edges, so only the mean difference is bounded.
  EXPECT_LT(d.mean, 2.0);
}

// --- failures leave the target alone ------------------------------------------------------

const ImageFileFormat kAllFormats[] = {ImageFileFormat::Jpeg,    ImageFileFormat::Png,
                                       ImageFileFormat::TiffRgb, ImageFileFormat::TiffCmyk,
                                       ImageFileFormat::Bmp,     ImageFileFormat::Pdf};

TEST_F(ImageWritersTest, AMissingFolderGivesAFailure) {
  // The folder chain does not exist; each format must fail with the file name in its message.
  const QString file = path(QStringLiteral("no/such/folder/card"));
  for (ImageFileFormat format : kAllFormats) {
    const Status status = writeImageFile(sampleCard(), file, format, 600);
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(status.message().contains(QStringLiteral("card")));
  }
  // Writers must not create the missing folders.
  EXPECT_FALSE(QDir(path(QStringLiteral("no"))).exists());
}

TEST_F(ImageWritersTest, AFolderInTheWayOfTheTargetGivesAFailure) {
  const QString target = path(QStringLiteral("taken.png"));
  // A folder with a child occupies the target path, so no file can replace it.
  ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
  for (ImageFileFormat format : kAllFormats)
    EXPECT_FALSE(writeImageFile(sampleCard(), target, format, 600).ok());
  EXPECT_TRUE(QDir(target + QStringLiteral("/inside")).exists());
  // Only that folder remains in dir_, so no temporary file is left behind.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(ImageWritersTest, AReadOnlyFolderGivesAFailureAndKeepsTheOldFile) {
  const QString folder = path(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = folder + QStringLiteral("/card.out");
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }
  // The owner may read and enter the folder but not write to it.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // Privileged users can still write; then permissions are restored and the test is skipped.
  if (access(folder.toLocal8Bit().constData(), W_OK) == 0) {
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    GTEST_SKIP() << "running with rights that ignore folder permissions";
  }
  for (ImageFileFormat format : kAllFormats)
    EXPECT_FALSE(writeImageFile(sampleCard(), file, format, 600).ok());
  // Write permission is restored before the checks, so the temporary folder can be removed
  // afterwards.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(readAll(file), QByteArray("old contents"));
  // Hidden files are counted too, so a leftover temporary file would show.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A disk that fills up in the middle of a picture: the limit on file size makes every write
// past it fail, whoever runs the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The saved limit is put back by the destructor.
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    // Only the soft limit changes; the hard limit stays as saved.
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // Restores the limit first, then the previous signal handler.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(ImageWritersTest, AWriteFailingHalfwayGivesAFailureAndKeepsTheOldFile) {
  const QImage picture = noise(640, 400);  // about 750 KB in every format
  // A small limit fails on the last flush, when the file is committed; a larger one in the
  // middle of the picture.
  for (rlim_t bytes : {rlim_t{10 * 1024}, rlim_t{400 * 1024}}) {
    for (ImageFileFormat format : kAllFormats) {
      // Names depend on the format only, so both limits rewrite the same six files.
      const QString file = path(
          QStringLiteral("full%1%2").arg(static_cast<int>(format)).arg(imageFileExtension(format)));
      {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
      }
      Status status;
      {
        // The limit covers only the write; the old file is made before it and read back after it.
        FileSizeLimit limit(bytes);
        status = writeImageFile(picture, file, format, 600);
      }
      EXPECT_FALSE(status.ok()) << "format " << static_cast<int>(format) << ", limit " << bytes;
      EXPECT_FALSE(status.details().isEmpty());
      // The old contents survive, so the writer must not truncate the target before the new file
      // is complete.
      EXPECT_EQ(readAll(file), QByteArray("old contents"));
    }
  }
  // Nothing half-written is left beside the targets.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

TEST_F(ImageWritersTest, ASuccessfulWriteReplacesTheOldFile) {
  const QString file = path(QStringLiteral("card.png"));
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }
  // The old 12-byte file is replaced by a readable PNG.
  ASSERT_TRUE(writePng(sampleCard(), file, 600).ok());
  EXPECT_EQ(QImage(file).size(), QSize(301, 157));
  // No second file beside it, hidden or not.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

}  // namespace
}  // namespace tisnar
