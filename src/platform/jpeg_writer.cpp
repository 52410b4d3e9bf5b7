// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jpeg_writer.h"

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h uses FILE and size_t without declaring them
#include <vector>

#include "platform/image_write_support.h"

namespace tisnar {

namespace {

constexpr qint64 kOptimizeLimitBytes = 32 << 20;

// libjpeg reports a fatal error by calling error_exit, which must not return: we jump back to
// the writer, which discards the half-written temporary file.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onJpegError(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings and traces would go to stderr; a writer has nothing to tell there.
void onJpegMessage(j_common_ptr) {}

struct JpegDestination {
  jpeg_destination_mgr mgr;
  imagewrite::SafeFileWriter* file;
  JOCTET* buffer;
  size_t size;
  bool writeFailed;
};

bool flushDestination(JpegDestination* dest, size_t bytes) {
  if (dest->file->write(dest->buffer, static_cast<qint64>(bytes))) return true;
  dest->writeFailed = true;
  return false;
}

void initDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  dest->mgr.next_output_byte = dest->buffer;
  dest->mgr.free_in_buffer = dest->size;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  if (!flushDestination(dest, dest->size)) ERREXIT(cinfo, JERR_FILE_WRITE);
  dest->mgr.next_output_byte = dest->buffer;
  dest->mgr.free_in_buffer = dest->size;
  return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  if (!flushDestination(dest, dest->size - dest->mgr.free_in_buffer))
    ERREXIT(cinfo, JERR_FILE_WRITE);
}

}  // namespace

Status writeJpeg(const QImage& image, const QString& path, int dpi, int quality) {
  if (Status s = imagewrite::checkWritable(image, path); !s) return s;
  if (image.width() > JPEG_MAX_DIMENSION || image.height() > JPEG_MAX_DIMENSION)
    return imagewrite::writeFailure(path,
                                    QStringLiteral("JPEG cannot hold a picture of %1 x %2 pixels.")
                                        .arg(image.width())
                                        .arg(image.height()));

  imagewrite::SafeFileWriter file(path);
  if (!file.open()) return imagewrite::writeFailure(path, file.errorString());

  imagewrite::RgbRowReader rows(image);
  std::vector<JOCTET> buffer(1 << 16);
  JpegDestination dest{};
  dest.file = &file;
  dest.buffer = buffer.data();
  dest.size = buffer.size();
  dest.mgr.init_destination = initDestination;
  dest.mgr.empty_output_buffer = emptyOutputBuffer;
  dest.mgr.term_destination = termDestination;

  jpeg_compress_struct cinfo{};
  JpegError error{};
  cinfo.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = onJpegError;
  error.mgr.output_message = onJpegMessage;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&cinfo);
    return imagewrite::writeFailure(
        path, dest.writeFailed ? file.errorString() : QString::fromLocal8Bit(error.message));
  }

  jpeg_create_compress(&cinfo);
  cinfo.dest = &dest.mgr;
  cinfo.image_width = static_cast<JDIMENSION>(rows.width());
  cinfo.image_height = static_cast<JDIMENSION>(rows.height());
  // 32-bit pictures, the usual case, go to libjpeg-turbo row by row as they are: it converts
  // from that layout itself, faster than a repacking pass of ours.
  const bool bgrx = rows.hasBgrxRows();
  cinfo.input_components = bgrx ? 4 : 3;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  cinfo.in_color_space = bgrx ? JCS_EXT_BGRX : JCS_RGB;
#else
  cinfo.in_color_space = bgrx ? JCS_EXT_XRGB : JCS_RGB;
#endif
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  // Halving the colour resolution at high quality would waste the quality asked for: thin
  // coloured lines and small coloured text of a card blur at the edges.
  if (quality >= 90) {
    cinfo.comp_info[0].h_samp_factor = 1;
    cinfo.comp_info[0].v_samp_factor = 1;
  }
  // Huffman tables fitted to the picture make the file about an eighth smaller, but libjpeg
  // then keeps every DCT coefficient of the picture (two bytes a sample) for a second pass
  // and takes nearly three times as long. Worth it for cards at 600 dpi and thumbnails; big
  // pictures (1200-dpi cards, print sheets) are streamed with the standard tables.
  const qint64 coefficientBytes = qint64{rows.width()} * rows.height() * 3 * 2;
  cinfo.optimize_coding = coefficientBytes <= kOptimizeLimitBytes ? TRUE : FALSE;
  cinfo.write_JFIF_header = TRUE;
  if (dpi > 0) {
    cinfo.density_unit = 1;  // dots per inch
    cinfo.X_density = static_cast<UINT16>(std::min(dpi, 65535));
    cinfo.Y_density = cinfo.X_density;
  } else {
    cinfo.density_unit = 0;  // aspect ratio only
    cinfo.X_density = 1;
    cinfo.Y_density = 1;
  }

  jpeg_start_compress(&cinfo, TRUE);
  for (int y = 0; y < rows.height(); ++y) {
    auto* line = const_cast<JSAMPLE*>(bgrx ? rows.bgrxRow(y) : rows.row(y));
    jpeg_write_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);

  if (!file.commit()) return imagewrite::writeFailure(path, file.errorString());
  return {};
}

}  // namespace tisnar
