#include "platform/image_write_support.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tisnar::imagewrite {

namespace {

// Rows converted at once for formats that go through Qt's converters: large enough to keep
// the per-call overhead small, small enough to stay a few megabytes on the widest sheet.
constexpr int kBandRows = 64;

}  // namespace

RgbRowReader::RgbRowReader(const QImage& image) : image_(image) {
  switch (image_.format()) {
    case QImage::Format_RGB888:
      path_ = Path::Direct;
      break;
    case QImage::Format_RGB32:
      path_ = Path::Rgb32;
      break;
    case QImage::Format_ARGB32_Premultiplied:
      path_ = Path::Premultiplied;
      break;
    case QImage::Format_ARGB32:
      path_ = Path::Straight;
      break;
    default:
      path_ = Path::Band;
      break;
  }
  if (path_ != Path::Direct) buffer_.resize(static_cast<size_t>(image_.width()) * 3);
}

const uchar* RgbRowReader::row(int y) {
  const int w = image_.width();
  uchar* out = buffer_.data();
  switch (path_) {
    case Path::Direct:
      return image_.constScanLine(y);
    case Path::Rgb32: {
      const auto* in = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
      for (int x = 0; x < w; ++x, out += 3) {
        const QRgb p = in[x];
        out[0] = static_cast<uchar>(p >> 16);
        out[1] = static_cast<uchar>(p >> 8);
        out[2] = static_cast<uchar>(p);
      }
      return buffer_.data();
    }
    case Path::Premultiplied: {
      // Over white, a premultiplied channel c with coverage a becomes c + (255 - a).
      const auto* in = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
      for (int x = 0; x < w; ++x, out += 3) {
        const QRgb p = in[x];
        const unsigned rest = 255u - (p >> 24);
        out[0] = static_cast<uchar>(((p >> 16) & 0xff) + rest);
        out[1] = static_cast<uchar>(((p >> 8) & 0xff) + rest);
        out[2] = static_cast<uchar>((p & 0xff) + rest);
      }
      return buffer_.data();
    }
    case Path::Straight: {
      const auto* in = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
      for (int x = 0; x < w; ++x, out += 3) {
        const QRgb p = in[x];
        const unsigned a = p >> 24;
        const unsigned white = 255u * (255u - a) + 127u;
        out[0] = static_cast<uchar>((((p >> 16) & 0xff) * a + white) / 255u);
        out[1] = static_cast<uchar>((((p >> 8) & 0xff) * a + white) / 255u);
        out[2] = static_cast<uchar>(((p & 0xff) * a + white) / 255u);
      }
      return buffer_.data();
    }
    case Path::Band:
      return bandRow(y);
  }
  return nullptr;
}

const uchar* RgbRowReader::bandRow(int y) {
  if (bandStart_ < 0 || y < bandStart_ || y >= bandStart_ + band_.height()) {
    bandStart_ = y - y % kBandRows;
    const int rows = std::min(kBandRows, image_.height() - bandStart_);
    const QImage part = image_.copy(0, bandStart_, image_.width(), rows);
    // Opaque formats go straight to packed RGB; anything with alpha goes through the
    // premultiplied form so that it can be laid on white below.
    band_ = part.convertToFormat(part.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                        : QImage::Format_RGB888);
  }
  const uchar* line = band_.constScanLine(y - bandStart_);
  if (band_.format() == QImage::Format_RGB888) return line;
  const auto* in = reinterpret_cast<const QRgb*>(line);
  uchar* out = buffer_.data();
  for (int x = 0; x < band_.width(); ++x, out += 3) {
    const QRgb p = in[x];
    const unsigned rest = 255u - (p >> 24);
    out[0] = static_cast<uchar>(((p >> 16) & 0xff) + rest);
    out[1] = static_cast<uchar>(((p >> 8) & 0xff) + rest);
    out[2] = static_cast<uchar>((p & 0xff) + rest);
  }
  return buffer_.data();
}

std::uint32_t pixelsPerMetre(int dpi) {
  if (dpi <= 0) return 0;
  return static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
}

Status writeFailure(const QString& path, const QString& details) {
  return Status::failure(
      QStringLiteral("Не удалось сохранить файл «%1».").arg(QDir::toNativeSeparators(path)),
      details);
}

Status checkWritable(const QImage& image, const QString& path) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    return writeFailure(path, QStringLiteral("The picture is empty."));
  return {};
}

}  // namespace tisnar::imagewrite
