// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pieces shared by the image file writers; not for use outside src/platform/.

#include <QImage>
#include <QSaveFile>
#include <QString>
#include <algorithm>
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

  /// True for 32-bit pictures, whose rows bgrxRow() hands out without repacking.
  bool hasBgrxRows() const {
    return path_ == Path::Rgb32 || path_ == Path::Premultiplied || path_ == Path::Straight;
  }
  /// Row y of a 32-bit picture as 4 bytes a pixel in memory order B,G,R,X (X,R,G,B on
  /// big-endian machines), laid on white: the picture's own row when it is opaque.
  const uchar* bgrxRow(int y);

 private:
  enum class Path { Direct, Rgb32, Premultiplied, Straight, Band };

  const uchar* bandRow(int y);

  QImage image_;
  Path path_ = Path::Band;
  QImage band_;
  int bandStart_ = -1;
  std::vector<uchar> buffer_;
  std::vector<QRgb> bgrx_;
};

/// A file written beside its target and moved over it only when complete and without error.
/// QSaveFile alone is not enough: with its own buffering, a write that fails when the buffer is
/// flushed on commit or on a seek (disk full, file size limit) leaves commit() reporting success
/// over a truncated file. So QSaveFile runs unbuffered here, every write is checked, and the
/// buffering is done in this class, which remembers the first failure.
class SafeFileWriter {
 public:
  explicit SafeFileWriter(const QString& path);

  /// Creates the temporary file beside the target.
  bool open();
  bool write(const void* data, qint64 size);
  bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
  /// Moves to an absolute offset; writing there overwrites or extends the file.
  bool seek(qint64 offset);
  qint64 pos() const { return pos_; }
  qint64 size() const { return std::max(size_, pos_); }
  /// False once any operation failed.
  bool ok() const { return error_.isEmpty(); }
  /// The first failure, for the error report.
  const QString& errorString() const { return error_; }
  /// Writes what is buffered and replaces the target; on any earlier failure it replaces
  /// nothing and removes the temporary file.
  bool commit();

 private:
  bool flushBuffer();
  void fail(const QString& fallback);
  /// Counts bytes handed to the system and starts their writing to disk now and then.
  void wrote(qint64 bytes);

  QSaveFile file_;
  std::vector<char> buffer_;
  qint64 pos_ = 0;   // logical position, buffered bytes included
  qint64 size_ = 0;  // end of the data written so far
  qint64 unflushed_ = 0;  // handed to the system since writing was last started
  QString error_;
};

/// Pixels per metre for a resolution in dots per inch, as PNG and BMP record it.
std::uint32_t pixelsPerMetre(int dpi);

/// The failure of writing path, with the cause for the error report.
Status writeFailure(const QString& path, const QString& details);

/// Refuses what no writer can handle: a null or empty picture.
Status checkWritable(const QImage& image, const QString& path);

}  // namespace tisnar::imagewrite
