// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bmp_writer.h"

#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/image_write_support.h"

namespace tisnar {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;  // BITMAPINFOHEADER, the version 3 header
// About one megabyte of packed rows is filled before each write.
constexpr size_t kBlockBytes = 1 << 20;

void put16(uchar* at, std::uint16_t v) { qToLittleEndian(v, at); }
void put32(uchar* at, std::uint32_t v) { qToLittleEndian(v, at); }

}  // namespace

Status writeBmp(const QImage& image, const QString& path, int dpi) {
  if (Status s = imagewrite::checkWritable(image, path); !s) return s;

  // Each row is 3 bytes a pixel, rounded up to a multiple of 4 as BMP requires. For example, width
  // 5 gives 15 bytes, and (15 + 3) & ~3 = 16.
  const std::uint64_t stride = (static_cast<std::uint64_t>(image.width()) * 3 + 3) & ~3ull;
  const std::uint64_t pixelBytes = stride * static_cast<std::uint64_t>(image.height());
  const std::uint64_t fileBytes = kFileHeaderSize + kInfoHeaderSize + pixelBytes;
  // The header keeps the file size in 32 bits, so a larger file cannot be described.
  if (fileBytes > std::numeric_limits<std::uint32_t>::max())
    return imagewrite::writeFailure(path,
                                    QStringLiteral("BMP cannot hold a picture of %1 x %2 pixels.")
                                        .arg(image.width())
                                        .arg(image.height()));

  imagewrite::SafeFileWriter file(path);
  if (!file.open()) return imagewrite::writeFailure(path, file.errorString());

  uchar header[kFileHeaderSize + kInfoHeaderSize] = {};
  header[0] = 'B';
  header[1] = 'M';
  // Offset 2 holds the whole file size. Offset 10 holds where the pixels start, right after the 54
  // header bytes.
  put32(header + 2, static_cast<std::uint32_t>(fileBytes));
  put32(header + 10, kFileHeaderSize + kInfoHeaderSize);
  uchar* info = header + kFileHeaderSize;
  put32(info + 0, kInfoHeaderSize);
  put32(info + 4, static_cast<std::uint32_t>(image.width()));
  put32(info + 8, static_cast<std::uint32_t>(image.height()));  // positive: rows bottom-up
  put16(info + 12, 1);                                          // planes
  put16(info + 14, 24);                                         // bits per pixel
  put32(info + 16, 0);                                          // BI_RGB, uncompressed
  put32(info + 20, static_cast<std::uint32_t>(pixelBytes));
  // The same value is written for both axes, so pixels stay square.
  const std::uint32_t ppm = imagewrite::pixelsPerMetre(dpi);
  put32(info + 24, ppm);
  put32(info + 28, ppm);
  bool ok = file.write(header, sizeof header);

  // Rows are packed straight from the picture into blocks of about a megabyte, which go to
  // the file without another copy.
  imagewrite::RgbRowReader rows(image);
  const int w = rows.width();
  const int h = rows.height();
  const size_t rowBytes = static_cast<size_t>(stride);
  // For example, width 1000 gives a 3000-byte stride and 349 rows a block. A row wider than a
  // megabyte still gets a block of one row.
  const int blockRows = std::max<int>(1, static_cast<int>(kBlockBytes / rowBytes));
  // The block is zero-filled once, and the loops never touch the padding bytes past 3·w, so
  // padding stays zero in every row.
  std::vector<uchar> block(rowBytes * static_cast<size_t>(std::min(blockRows, h)), 0);
  // A 32-bit pixel lies in memory as B,G,R,X only on little-endian machines; other machines take
  // the RGB path.
  const bool bgrx = rows.hasBgrxRows() && QSysInfo::ByteOrder == QSysInfo::LittleEndian;
  for (int top = h - 1; ok && top >= 0; top -= blockRows) {
    // The last block takes the rows that remain. For example, h = 1000 and 349 rows a block give
    // blocks of 349, 349 and 302 rows, from row 999 down to row 0.
    const int count = std::min(blockRows, top + 1);
    uchar* out = block.data();
    for (int y = top; y > top - count; --y, out += rowBytes) {
      if (bgrx) {
        // In memory a 32-bit pixel is B,G,R,X: the BMP's order already.
        const uchar* in = rows.bgrxRow(y);
        uchar* o = out;
        for (int x = 0; x < w; ++x, in += 4, o += 3) {
          o[0] = in[0];
          o[1] = in[1];
          o[2] = in[2];
        }
      } else {
        const uchar* rgb = rows.row(y);
        uchar* o = out;
        for (int x = 0; x < w; ++x, rgb += 3, o += 3) {
          // R,G,B is reversed to B,G,R, the BMP's byte order.
          o[0] = rgb[2];
          o[1] = rgb[1];
          o[2] = rgb[0];
        }
      }
    }
    ok = file.write(block.data(), static_cast<qint64>(rowBytes * static_cast<size_t>(count)));
  }

  // The file is committed only when every write succeeded; otherwise commit is not attempted.
  if (!ok || !file.commit()) return imagewrite::writeFailure(path, file.errorString());
  return {};
}

}  // namespace tisnar
