// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exported files are opened by independent programs from Debian packages (qpdf, poppler's
// pdfinfo and pdfimages, libtiff's tiffinfo, pngcheck, ImageMagick's identify): a file our
// own reader accepts but a print shop's software refuses must still fail a test. A test
// states the tools it needs with TISNAR_REQUIRE_TOOLS(toolsFor(format)).

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "platform/image_writers.h"
#include "support/tool_run.h"

namespace tisnar::test {

/// What an exported file must be: its format, pixel size and recorded resolution.
struct ExpectedExport {
  ImageFileFormat format;
  QSize pixels;
  int dpi;
};

inline bool hasTools(const QStringList& programs) { return missingTools(programs).isEmpty(); }

/// The tools checkExportedFile needs for a format.
inline QStringList toolsFor(ImageFileFormat format) {
  switch (format) {
    case ImageFileFormat::Pdf:
    case ImageFileFormat::PdfX:
      return {QStringLiteral("qpdf"), QStringLiteral("pdfinfo"), QStringLiteral("pdfimages")};
    case ImageFileFormat::TiffRgb:
    case ImageFileFormat::TiffCmyk:
      return {QStringLiteral("tiffinfo"), QStringLiteral("identify")};
    case ImageFileFormat::Png:
      return {QStringLiteral("pngcheck"), QStringLiteral("identify")};
    default:
      return {QStringLiteral("identify")};
  }
}

/// The tools checkExportedFile needs for any format.
inline QStringList allExportTools() {
  return {QStringLiteral("qpdf"),     QStringLiteral("pdfinfo"),  QStringLiteral("pdfimages"),
          QStringLiteral("tiffinfo"), QStringLiteral("pngcheck"), QStringLiteral("identify")};
}

/// The first JPEG start-of-frame marker: 0xC0 baseline, 0xC2 progressive; 0 when none.
inline int jpegFrameMarker(const QByteArray& bytes) {
  for (qsizetype i = 2; i + 3 < bytes.size();) {
    if (uchar(bytes[i]) != 0xFF) return 0;
    const int marker = uchar(bytes[i + 1]);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return marker;
    const int length = (uchar(bytes[i + 2]) << 8) | uchar(bytes[i + 3]);
    i += 2 + length;
  }
  return 0;
}

/// A page box in millimetres as `pdfinfo -box` reads it: left, bottom, right, top.
struct PdfBoxMm {
  double left = 0, bottom = 0, right = 0, top = 0;
  double width() const { return right - left; }
  double height() const { return top - bottom; }
};

/// The boxes of a PDF's first page.
struct PdfPageBoxes {
  bool ok = false;
  PdfBoxMm media, bleed, trim;
};

inline PdfPageBoxes pdfPageBoxes(const QString& path) {
  PdfPageBoxes boxes;
  const ToolRun info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), path});
  auto read = [&](const char* name, PdfBoxMm* box) {
    const QRegularExpression row(QStringLiteral("%1:\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)")
                                     .arg(QLatin1String(name)));
    const QRegularExpressionMatch m = row.match(info.output);
    if (!m.hasMatch()) return false;
    constexpr double kMmPerPoint = 25.4 / 72;
    *box = {m.captured(1).toDouble() * kMmPerPoint, m.captured(2).toDouble() * kMmPerPoint,
            m.captured(3).toDouble() * kMmPerPoint, m.captured(4).toDouble() * kMmPerPoint};
    return true;
  };
  boxes.ok = info.exitCode == 0 && read("MediaBox", &boxes.media) &&
             read("BleedBox", &boxes.bleed) && read("TrimBox", &boxes.trim);
  return boxes;
}

/// Checks a written file with the independent tools; adds a failure for every difference. A
/// PDF's page measures the picture at its resolution.
inline void checkExportedFile(const QString& path, const ExpectedExport& e) {
  SCOPED_TRACE(path.toStdString());
  ASSERT_TRUE(QFile::exists(path));
  const QString w = QString::number(e.pixels.width()), h = QString::number(e.pixels.height());
  if (isPdfFormat(e.format)) {
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << info.output.toStdString();
    const PdfPageBoxes boxes = pdfPageBoxes(path);
    ASSERT_TRUE(boxes.ok);
    EXPECT_NEAR(boxes.media.width(), e.pixels.width() * 25.4 / e.dpi, 0.01);
    EXPECT_NEAR(boxes.media.height(), e.pixels.height() * 25.4 / e.dpi, 0.01);
    const ToolRun images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    const QStringList rows = images.output.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 1) << images.output.toStdString();
    const QStringList cols = rows[0].simplified().split(u' ');
    ASSERT_GE(cols.size(), 8);
    EXPECT_EQ(cols[3], w);
    EXPECT_EQ(cols[4], h);
    const bool cmyk = e.format == ImageFileFormat::PdfX;
    EXPECT_EQ(cols[5], cmyk ? QStringLiteral("cmyk") : QStringLiteral("rgb"));
    EXPECT_EQ(cols[7], QStringLiteral("8"));
    EXPECT_EQ(cols[8], QStringLiteral("image"));  // Flate shows as "image"; lossy would not
    return;
  }

  // Size, resolution in pixels per inch, colour space and interlacing as ImageMagick reads them.
  const ToolRun id =
      runTool(QStringLiteral("identify"),
              {QStringLiteral("-units"), QStringLiteral("PixelsPerInch"), QStringLiteral("-format"),
               QStringLiteral("%m %w %h %[fx:round(resolution.x)] %[fx:round(resolution.y)] "
                              "%[colorspace] %[interlace]"),
               path});
  const QString format = e.format == ImageFileFormat::Jpeg  ? QStringLiteral("JPEG")
                         : e.format == ImageFileFormat::Png ? QStringLiteral("PNG")
                                                            : QStringLiteral("TIFF");
  const QString colour =
      e.format == ImageFileFormat::TiffCmyk ? QStringLiteral("CMYK") : QStringLiteral("sRGB");
  EXPECT_EQ(id.output.trimmed(),
            QStringLiteral("%1 %2 %3 %4 %4 %5 None").arg(format, w, h).arg(e.dpi).arg(colour));

  if (e.format == ImageFileFormat::Jpeg) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(jpegFrameMarker(file.readAll()), 0xC0) << "not a baseline JPEG";
  } else if (e.format == ImageFileFormat::Png) {
    const ToolRun check = runTool(QStringLiteral("pngcheck"), {QStringLiteral("-v"), path});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    EXPECT_TRUE(check.output.contains(
        QStringLiteral("%1 x %2 image, 24-bit RGB, non-interlaced").arg(w, h)))
        << check.output.toStdString();
    EXPECT_TRUE(check.output.contains(QStringLiteral("(%1 dpi)").arg(e.dpi)))
        << check.output.toStdString();
  } else {
    const ToolRun info = runTool(QStringLiteral("tiffinfo"), {path});
    const std::string out = info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QStringLiteral("Image Width: %1 Image Length: %2").arg(w, h)))
        << out;
    EXPECT_TRUE(info.output.contains(QStringLiteral("Compression Scheme: LZW"))) << out;
    EXPECT_TRUE(info.output.contains(QStringLiteral("Resolution: %1, %1 pixels/inch").arg(e.dpi)))
        << out;
    EXPECT_TRUE(info.output.contains(QStringLiteral("Bits/Sample: 8"))) << out;
    if (e.format == ImageFileFormat::TiffCmyk) {
      EXPECT_TRUE(info.output.contains(QStringLiteral("Photometric Interpretation: separated")))
          << out;
      EXPECT_TRUE(info.output.contains(QStringLiteral("Samples/Pixel: 4"))) << out;
    } else {
      EXPECT_TRUE(info.output.contains(QStringLiteral("Photometric Interpretation: RGB color")))
          << out;
      EXPECT_TRUE(info.output.contains(QStringLiteral("Samples/Pixel: 3"))) << out;
    }
  }
}

}  // namespace tisnar::test
