// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_writers.h"
#include "platform/platform_texts.h"

namespace tisnar {

Status writeImageFile(const QImage& image, const QString& path, ImageFileFormat format, int dpi,
                      int jpegQuality, const CmykOptions& cmyk) {
  // Each format goes to its own writer. jpegQuality reaches only the JPEG writer, and cmyk only
  // TIFF CMYK and PDF/X. Both PDF formats pass dpi in the same page settings; PDF/X also passes
  // PdfColour::PdfX1a with cmyk.
  switch (format) {
    case ImageFileFormat::Jpeg:
      return writeJpeg(image, path, dpi, jpegQuality);
    case ImageFileFormat::Png:
      return writePng(image, path, dpi);
    case ImageFileFormat::TiffRgb:
      return writeTiff(image, path, dpi, TiffColour::Rgb);
    case ImageFileFormat::TiffCmyk:
      return writeTiff(image, path, dpi, TiffColour::Cmyk, cmyk);
    case ImageFileFormat::Bmp:
      return writeBmp(image, path, dpi);
    case ImageFileFormat::Pdf:
      return writePdf(image, path, {dpi, 0, {}});
    case ImageFileFormat::PdfX:
      return writePdf(image, path, {dpi, 0, {}}, {PdfColour::PdfX1a, {}, {}, cmyk});
  }
  // Reached only for a value outside the enumerators, for instance one cast from an integer.
  return Status::failure(platformText(PlatformText::UnknownFileFormat));
}

QString imageFileExtension(ImageFileFormat format) {
  switch (format) {
    case ImageFileFormat::Jpeg:
      return QStringLiteral(".jpg");
    case ImageFileFormat::Png:
      return QStringLiteral(".png");
    case ImageFileFormat::TiffRgb:
    // Both TIFF variants share ".tif" and both PDFs share ".pdf"; the colour model is not shown in
    // the extension.
    case ImageFileFormat::TiffCmyk:
      return QStringLiteral(".tif");
    case ImageFileFormat::Bmp:
      return QStringLiteral(".bmp");
    case ImageFileFormat::Pdf:
    case ImageFileFormat::PdfX:
      return QStringLiteral(".pdf");
  }
  // A value outside the enumerators gives an empty string.
  return {};
}

}  // namespace tisnar
