// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_write_support.h"
#include "platform/platform_texts.h"

#include <QDir>
#include <algorithm>
#ifdef __linux__
#include <fcntl.h>
#endif
#include <cmath>
#include <cstring>

#include "platform/units.h"

namespace tisnar::imagewrite {

namespace {

// Rows converted at once for formats that go through Qt's converters: large enough to keep
// the per-call overhead small, small enough to stay a few megabytes on the widest sheet.
constexpr int kBandRows = 64;

// Few enough system calls for big pictures, small beside the picture itself.
constexpr size_t kWriteBufferBytes = 256 * 1024;

// The file is made durable before it replaces the target (QSaveFile syncs it on commit). For
// big files the disk is set to work every few megabytes while the rest is still being made,
// so that the final sync has little left to wait for.
constexpr qint64 kWritebackBytes = 4 << 20;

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

const uchar* RgbRowReader::bgrxRow(int y) {
  const auto* in = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
  const int w = image_.width();
  if (path_ == Path::Rgb32) return image_.constScanLine(y);
  QRgb all = 0xff000000u;
  for (int x = 0; x < w; ++x) all &= in[x];
  if ((all >> 24) == 0xffu) return image_.constScanLine(y);

  bgrx_.resize(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) {
    const QRgb p = in[x];
    const unsigned a = p >> 24;
    if (path_ == Path::Premultiplied) {
      const unsigned rest = 255u - a;
      bgrx_[static_cast<size_t>(x)] = 0xff000000u | ((((p >> 16) & 0xff) + rest) << 16) |
                                      ((((p >> 8) & 0xff) + rest) << 8) | ((p & 0xff) + rest);
    } else {
      const unsigned white = 255u * (255u - a) + 127u;
      bgrx_[static_cast<size_t>(x)] =
          0xff000000u | (((((p >> 16) & 0xff) * a + white) / 255u) << 16) |
          (((((p >> 8) & 0xff) * a + white) / 255u) << 8) | (((p & 0xff) * a + white) / 255u);
    }
  }
  return reinterpret_cast<const uchar*>(bgrx_.data());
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

SafeFileWriter::SafeFileWriter(const QString& path) : file_(path) {}

bool SafeFileWriter::open() {
  if (file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    buffer_.reserve(kWriteBufferBytes);
    return true;
  }
  fail(QStringLiteral("Cannot create the file."));
  return false;
}

void SafeFileWriter::fail(const QString& fallback) {
  if (!error_.isEmpty()) return;
  error_ = file_.error() != QFileDevice::NoError ? file_.errorString() : fallback;
  if (error_.isEmpty()) error_ = fallback;
}

bool SafeFileWriter::flushBuffer() {
  if (buffer_.empty() || !ok()) return ok();
  const auto n = static_cast<qint64>(buffer_.size());
  // A short count without an error flag is how a full disk shows up here.
  if (file_.write(buffer_.data(), n) != n)
    fail(QStringLiteral("Not all data could be written: the disk may be full."));
  buffer_.clear();
  if (ok()) wrote(n);
  return ok();
}

void SafeFileWriter::wrote(qint64 bytes) {
  unflushed_ += bytes;
  if (unflushed_ < kWritebackBytes) return;
  unflushed_ = 0;
#ifdef __linux__
  // Only starts the writing; failures show in the sync on commit.
  (void)::sync_file_range(file_.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool SafeFileWriter::write(const void* data, qint64 size) {
  if (!ok()) return false;
  if (size <= 0) return true;
  const auto* bytes = static_cast<const char*>(data);
  if (buffer_.size() + static_cast<size_t>(size) > kWriteBufferBytes) {
    if (!flushBuffer()) return false;
    if (size >= static_cast<qint64>(kWriteBufferBytes)) {
      if (file_.write(bytes, size) != size) {
        fail(QStringLiteral("Not all data could be written: the disk may be full."));
        return false;
      }
      wrote(size);
      pos_ += size;
      size_ = std::max(size_, pos_);
      return true;
    }
  }
  buffer_.insert(buffer_.end(), bytes, bytes + size);
  pos_ += size;
  size_ = std::max(size_, pos_);
  return true;
}

bool SafeFileWriter::seek(qint64 offset) {
  if (!flushBuffer()) return false;
  if (offset < 0 || !file_.seek(offset)) {
    fail(QStringLiteral("Cannot move in the file."));
    return false;
  }
  pos_ = offset;
  return true;
}

bool SafeFileWriter::commit() {
  if (!flushBuffer()) {
    file_.cancelWriting();
    return false;
  }
  if (!file_.commit()) {
    fail(QStringLiteral("Cannot replace the file."));
    return false;
  }
  return true;
}

std::uint32_t pixelsPerMetre(int dpi) {
  if (dpi <= 0) return 0;
  return static_cast<std::uint32_t>(std::lround(dpi / units::kMetresPerInch));
}

Status writeFailure(const QString& path, const QString& details) {
  return Status::failure(
      platformText(PlatformText::FileNotSaved).arg(QDir::toNativeSeparators(path)),
      details);
}

Status checkWritable(const QImage& image, const QString& path) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    return writeFailure(path, QStringLiteral("The picture is empty."));
  return {};
}

}  // namespace tisnar::imagewrite
