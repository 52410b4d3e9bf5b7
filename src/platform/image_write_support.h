#pragma once

// Pieces shared by the image file writers; not for use outside src/platform/.

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

#include "platform/status.h"

namespace tisnar::imagewrite {

/// Hands out the rows of any QImage as packed 8-bit R,G,B, one at a time, so that a writer never
/// holds a second full copy of a big picture. Transparent parts are flattened onto white: every
/// file format we write is opaque, and white is the paper the card is printed on.
class RgbRowReader {
 public:
  explicit RgbRowReader(const QImage& image);

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }

  /// Row y (0 = top) as width()*3 bytes; valid until the next call.
  const uchar* row(int y);

 private:
  enum class Path { Direct, Rgb32, Premultiplied, Straight, Band };

  const uchar* bandRow(int y);

  QImage image_;
  Path path_ = Path::Band;
  QImage band_;
  int bandStart_ = -1;
  std::vector<uchar> buffer_;
};

/// Pixels per metre for a resolution in dots per inch, as PNG and BMP record it.
std::uint32_t pixelsPerMetre(int dpi);

/// The failure of writing path, with the cause for the error report.
Status writeFailure(const QString& path, const QString& details);

/// Refuses what no writer can handle: a null or empty picture.
Status checkWritable(const QImage& image, const QString& path);

}  // namespace tisnar::imagewrite
