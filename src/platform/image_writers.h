// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The image files Tisnar writes: exported cards, print sheets and card thumbnails. Every writer
// takes any QImage (transparent parts are laid on white, as on paper), writes 8 bits per
// channel, and writes the file whole or not at all: a failed write leaves an existing file at
// the target untouched.

#include <QImage>
#include <QString>

#include "platform/bmp_writer.h"
#include "platform/jpeg_writer.h"
#include "platform/pdf_writer.h"
#include "platform/png_writer.h"
#include "platform/status.h"
#include "platform/tiff_writer.h"

namespace tisnar {

/// A file format of an exported card or print sheet. PdfX is PDF/X-1a in CMYK for the print
/// shop.
enum class ImageFileFormat { Jpeg, Png, TiffRgb, TiffCmyk, Bmp, Pdf, PdfX };

/// Writes image to path in format, recording dpi where the format has a resolution field
/// (dpi <= 0 records none; a PDF page measures the picture at dpi); jpegQuality (1..100)
/// applies to Jpeg only, cmyk to the CMYK formats only.
Status writeImageFile(const QImage& image, const QString& path, ImageFileFormat format, int dpi,
                      int jpegQuality = 100, const CmykOptions& cmyk = {});

/// Whether format is one of the CMYK files for the print shop (TIFF CMYK, PDF/X).
inline bool isCmykFormat(ImageFileFormat format) {
  return format == ImageFileFormat::TiffCmyk || format == ImageFileFormat::PdfX;
}
/// Whether format is a PDF (plain or PDF/X).
inline bool isPdfFormat(ImageFileFormat format) {
  return format == ImageFileFormat::Pdf || format == ImageFileFormat::PdfX;
}

/// The extension of format's files, with its dot: ".jpg", ".png", ".tif", ".bmp" or ".pdf".
QString imageFileExtension(ImageFileFormat format);

}  // namespace tisnar
