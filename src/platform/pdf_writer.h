#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "platform/status.h"

namespace tisnar {

/// Writes a one-page PDF whose page is as many points as image has pixels, holding the picture
/// as one uncompressed 8-bit DeviceRGB image at the top left.
Status writePdf(const QImage& image, const QString& path);

/// A PDF of many pages written one page at a time, so that only the page being added is held
/// in memory. Each page is as writePdf makes it. The file replaces `path` only when finish()
/// succeeds; a writer dropped before that leaves the target as it was.
class PdfPagesWriter {
 public:
  explicit PdfPagesWriter(QString path);
  ~PdfPagesWriter();
  PdfPagesWriter(const PdfPagesWriter&) = delete;
  PdfPagesWriter& operator=(const PdfPagesWriter&) = delete;

  /// Appends a page; after a failure every call returns that failure.
  Status addPage(const QImage& image);
  /// Writes the page list and the trailer and puts the file in place; no page is a failure.
  Status finish();
  int pages() const { return pages_; }

 private:
  struct State;
  QString path_;
  std::unique_ptr<State> state_;
  int pages_ = 0;
  Status failure_;
};

}  // namespace tisnar
