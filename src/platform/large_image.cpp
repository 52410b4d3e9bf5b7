// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/large_image.h"

#include <sys/mman.h>

#include <limits>

namespace tisnar {

namespace {

struct Mapping {
  void* address;
  size_t bytes;
};

void unmap(void* info) {
  auto* m = static_cast<Mapping*>(info);
  munmap(m->address, m->bytes);
  delete m;
}

}  // namespace

QImage allocateLargeImage(QSize size, QImage::Format format) {
  if (size.isEmpty()) return {};
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  // Rows are padded to whole 32-bit words: 3 pixels at 24 bits make 72 bits, rounded up to 96, so
  // 12 bytes a row.
  const qint64 bytesPerLine = ((qint64(size.width()) * depth + 31) / 32) * 4;
  const qint64 bytes = bytesPerLine * size.height();
  if (depth <= 0 || bytesPerLine > std::numeric_limits<int>::max() || bytes <= 0) return {};
#ifdef MADV_HUGEPAGE
  void* address =
      mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (address != MAP_FAILED) {
    // Only advice; the mapping works with ordinary pages too.
    madvise(address, size_t(bytes), MADV_HUGEPAGE);
    // The QImage owns the Mapping and calls unmap when its last copy goes.
    auto* mapping = new Mapping{address, size_t(bytes)};
    QImage image(static_cast<uchar*>(address), size.width(), size.height(), qsizetype(bytesPerLine),
                 format, unmap, mapping);
    if (!image.isNull()) return image;
    // A null image took no ownership, so the mapping is released here.
    unmap(mapping);
  }
#endif
  return QImage(size, format);
}

}  // namespace tisnar
