#include "platform/tiff_writer.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/cmyk_converter.h"
#include "platform/image_write_support.h"

namespace tisnar {

namespace {

constexpr size_t kStripBytes = 1 << 20;

// libtiff writes through these procedures into a SafeFileWriter, so the TIFF appears at its
// name only once it is complete.
struct TiffSink {
  imagewrite::SafeFileWriter* file;
  QString error;
};

tmsize_t tiffRead(thandle_t, void*, tmsize_t) { return -1; }  // a fresh file is never read

tmsize_t tiffWrite(thandle_t handle, void* data, tmsize_t size) {
  return static_cast<TiffSink*>(handle)->file->write(data, size) ? size : -1;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
  imagewrite::SafeFileWriter* file = static_cast<TiffSink*>(handle)->file;
  qint64 target = static_cast<qint64>(offset);
  if (whence == SEEK_CUR) target += file->pos();
  if (whence == SEEK_END) target += file->size();
  if (target < 0 || !file->seek(target)) return static_cast<toff_t>(-1);
  return static_cast<toff_t>(target);
}

int tiffClose(thandle_t) { return 0; }  // the writer commits the file

toff_t tiffSize(thandle_t handle) {
  return static_cast<toff_t>(static_cast<TiffSink*>(handle)->file->size());
}

int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}

int onTiffError(TIFF*, void* user, const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  auto* sink = static_cast<TiffSink*>(user);
  if (sink->error.isEmpty())
    sink->error = QString::fromLocal8Bit(module ? module : "") + QStringLiteral(": ") +
                  QString::fromLocal8Bit(text);
  return 1;  // handled: keep libtiff from printing to stderr
}

int onTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

Status writeTiffFile(const QImage& image, const QString& path, int dpi, const CmykConverter* cmyk) {
  if (Status s = imagewrite::checkWritable(image, path); !s) return s;

  imagewrite::SafeFileWriter file(path);
  if (!file.open()) return imagewrite::writeFailure(path, file.errorString());
  TiffSink sink{&file, {}};

  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, onTiffError, &sink);
  TIFFOpenOptionsSetWarningHandlerExtR(options, onTiffWarning, &sink);
  TIFF* tif = TIFFClientOpenExt(path.toLocal8Bit().constData(), "w", &sink, tiffRead, tiffWrite,
                                tiffSeek, tiffClose, tiffSize, tiffMap, tiffUnmap, options);
  TIFFOpenOptionsFree(options);
  if (!tif) return imagewrite::writeFailure(path, sink.error);

  const int w = image.width();
  const int h = image.height();
  const int samples = cmyk ? 4 : 3;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(w));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(h));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // Differencing neighbours before LZW shrinks gradients and photographs to a fraction; every
  // TIFF reader of note undoes it.
  TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  if (cmyk) {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
    if (!cmyk->profileData().isEmpty())
      TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(cmyk->profileData().size()),
                   cmyk->profileData().constData());
  } else {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  }
  if (dpi > 0) {
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
  } else {
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_NONE);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 1.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 1.0f);
  }
  TIFFSetField(tif, TIFFTAG_SOFTWARE, "Tisnar");
  // LZW starts a fresh table in every strip: strips of about a megabyte compress a quarter
  // better than libtiff's default of 8 KB, and any reader holds one easily.
  const uint32_t rowsPerStrip = std::max<uint32_t>(
      1, static_cast<uint32_t>(kStripBytes / (static_cast<size_t>(w) * samples)));
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
               std::min<uint32_t>(rowsPerStrip, static_cast<uint32_t>(h)));

  imagewrite::RgbRowReader rows(image);
  // The predictor differences the row in place, so libtiff gets a row of its own rather than
  // one that may be the caller's picture.
  std::vector<uchar> line(static_cast<size_t>(w) * static_cast<size_t>(samples));
  bool ok = true;
  for (int y = 0; ok && y < h; ++y) {
    const uchar* rgb = rows.row(y);
    if (cmyk)
      cmyk->convert(rgb, line.data(), w);
    else
      std::memcpy(line.data(), rgb, line.size());
    ok = TIFFWriteScanline(tif, line.data(), static_cast<uint32_t>(y), 0) == 1;
  }
  ok = ok && TIFFWriteDirectory(tif) == 1;
  TIFFClose(tif);

  if (ok && sink.error.isEmpty() && file.commit()) return {};
  return imagewrite::writeFailure(path, sink.error.isEmpty() ? file.errorString() : sink.error);
}

}  // namespace

Status writeTiff(const QImage& image, const QString& path, int dpi, TiffColour colour) {
  if (colour == TiffColour::Cmyk) {
    const std::shared_ptr<const CmykConverter> converter = CmykConverter::shared();
    return writeTiffFile(image, path, dpi, converter.get());
  }
  return writeTiffFile(image, path, dpi, nullptr);
}

Status writeCmykTiff(const QImage& image, const QString& path, int dpi,
                     const CmykConverter& converter) {
  return writeTiffFile(image, path, dpi, &converter);
}

}  // namespace tisnar
