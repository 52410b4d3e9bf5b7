// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>

#include "platform/cmyk_converter.h"
#include "platform/status.h"

namespace tisnar {

/// How the pictures of a PDF are stored.
enum class PdfColour {
  Rgb,     ///< DeviceRGB, as on screen
  PdfX1a,  ///< PDF/X-1a:2003 for the print shop: DeviceCMYK through the press profile, which
           ///< is embedded as the output intent
};

/// What a PDF says about itself.
struct PdfDocumentSettings {
  PdfColour colour = PdfColour::Rgb;
  /// The document's title (the company or person of a card); may be empty for RGB files.
  QString title;
  /// The CMYK separation of a PDF/X file; by default the one the CMYK TIFF uses
  /// (CmykConverter::shared()).
  std::shared_ptr<const CmykConverter> converter;
  /// How that separation treats greys and black.
  CmykOptions cmyk;
};

/// One page: the picture at `dpi` (page = pixels × 72 / dpi points, so it measures on paper
/// what the picture does; dpi <= 0 counts a pixel a point), and the bleed band on each side of
/// the picture in millimetres: TrimBox is the page less the bleed, BleedBox the whole page.
/// A page size in millimetres, when given, is the page instead (a print sheet is its paper)
/// and the picture is stretched to fill it.
struct PdfPageSettings {
  int dpi = 0;
  double bleedMm = 0;
  QSizeF pageMm;
};

/// Writes a one-page PDF of image filling the page: every pixel kept, 8 bits per component,
/// Flate-compressed (lossless). The file is written whole or not at all.
Status writePdf(const QImage& image, const QString& path, const PdfPageSettings& page = {},
                const PdfDocumentSettings& document = {});

/// A PDF of many pages written one page at a time, so that only the page being added is held
/// in memory. Each page is as writePdf makes it. The file replaces `path` only when finish()
/// succeeds; a writer dropped before that leaves the target as it was.
class PdfPagesWriter {
 public:
  explicit PdfPagesWriter(QString path, PdfDocumentSettings document = {});
  ~PdfPagesWriter();
  PdfPagesWriter(const PdfPagesWriter&) = delete;
  PdfPagesWriter& operator=(const PdfPagesWriter&) = delete;

  /// Appends a page; after a failure every call returns that failure.
  Status addPage(const QImage& image, const PdfPageSettings& page = {});
  /// Writes the page list and the trailer and puts the file in place; no page is a failure.
  Status finish();
  int pages() const { return pages_; }

 private:
  struct State;
  QString path_;
  PdfDocumentSettings document_;
  std::unique_ptr<State> state_;
  int pages_ = 0;
  Status failure_;
};

}  // namespace tisnar
