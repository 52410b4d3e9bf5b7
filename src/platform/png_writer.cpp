// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/png_writer.h"

#include <png.h>

#include <cstring>

#include "platform/image_write_support.h"

namespace tisnar {

namespace {

// libpng reports fatal errors through png_error, which jumps back to the writer; the message
// is kept here for the error report.
struct PngSink {
  imagewrite::SafeFileWriter* file;
  // Set only by writePngData, so the error path can report the file's own error instead of
  // libpng's generic message.
  bool writeFailed;
  char message[256];
};

void onPngError(png_structp png, png_const_charp text) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  // strncpy leaves no terminator when the text fills the buffer, hence the explicit last byte
  // below; a null text becomes empty.
  std::strncpy(sink->message, text ? text : "", sizeof sink->message - 1);
  sink->message[sizeof sink->message - 1] = '\0';
  // Does not return: jumps back to the setjmp in writePng, which destroys the structs and reports
  // the kept message.
  png_longjmp(png, 1);
}

// Warnings are dropped; only errors end the write.
void onPngWarning(png_structp, png_const_charp) {}

void writePngData(png_structp png, png_bytep data, size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  if (!sink->file->write(data, static_cast<qint64>(length))) {
    sink->writeFailed = true;
    png_error(png, "write failed");
  }
}

void flushPngData(png_structp) {}

}  // namespace

Status writePng(const QImage& image, const QString& path, int dpi) {
  if (Status s = imagewrite::checkWritable(image, path); !s) return s;

  imagewrite::SafeFileWriter file(path);
  if (!file.open()) return imagewrite::writeFailure(path, file.errorString());

  imagewrite::RgbRowReader rows(image);
  PngSink sink{};
  sink.file = &file;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
  if (!png) return imagewrite::writeFailure(path, QStringLiteral("Out of memory."));
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return imagewrite::writeFailure(path, QStringLiteral("Out of memory."));
  }
  // Every libpng failure after this point lands here through png_longjmp, and the function returns
  // before file.commit() is reached.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return imagewrite::writeFailure(
        path, sink.writeFailed ? file.errorString() : QString::fromLocal8Bit(sink.message));
  }

  // Output goes through writePngData into the SafeFileWriter rather than a C file handle, and a
  // failed write there becomes a png_error.
  png_set_write_fn(png, &sink, writePngData, flushPngData);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width()),
               static_cast<png_uint_32>(rows.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 5);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  if (dpi > 0) {
    // pHYs stores pixels per metre, not per inch, so dpi is converted and the same value is used
    // for both axes.
    const png_uint_32 ppm = imagewrite::pixelsPerMetre(dpi);
    png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  for (int y = 0; y < rows.height(); ++y) png_write_row(png, rows.row(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);

  // A commit failure is reported the same way as any other write failure, with the file's error
  // text.
  if (!file.commit()) return imagewrite::writeFailure(path, file.errorString());
  return {};
}

}  // namespace tisnar
