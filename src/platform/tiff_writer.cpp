// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tiff_writer.h"

#include <tiffio.h>

#include <algorithm>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cmyk_converter.h"
#include "platform/image_write_support.h"

namespace tisnar {

namespace {

constexpr size_t kStripBytes = 1 << 20;
// More encoder threads than this gain nothing on a card: the strips are few.
constexpr unsigned kMaxEncoderThreads = 8;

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

// The tags that decide how strip data is laid out and encoded.
void setLayoutTags(TIFF* tif, int w, int h, int samples, uint32_t rowsPerStrip) {
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(w));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(h));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, samples == 4 ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // Differencing neighbours before LZW shrinks gradients and photographs to a fraction; every
  // TIFF reader of note undoes it.
  TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
}

TIFF* openTiff(const char* name, TiffSink* sink) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, onTiffError, sink);
  TIFFOpenOptionsSetWarningHandlerExtR(options, onTiffWarning, sink);
  TIFF* tif = TIFFClientOpenExt(name, "w", sink, tiffRead, tiffWrite, tiffSeek, tiffClose,
                                tiffSize, tiffMap, tiffUnmap, options);
  TIFFOpenOptionsFree(options);
  return tif;
}

// LZW as TIFF has it (codes of 9 to 12 bits, most significant bit first, the width growing one
// code early, Clear first and End of Information last, a Clear whenever the table is full),
// the same codes libtiff writes but for its extra Clears when the ratio falls. Each strip is
// encoded on its own, so strips are encoded on several threads. The string table is libtiff's
// open hash with each entry packed into 32 bits (the string's prefix code and last byte
// above, its code below), which keeps the whole table in the first-level cache.
class LzwEncoder {
 public:
  LzwEncoder() : table_(kTableSize) {}

  void encode(const uchar* data, size_t size, std::vector<uchar>& out) {
    // Every byte adds at most one code of at most 12 bits; the table restarts every 3836 codes.
    out.resize((size + size / 3836 + 8) * 3 / 2 + 8);
    uchar* op = out.data();
    uint64_t bits = 0;
    int pending = 0;
    int width = kMinBits;
    unsigned maxCode = (1u << kMinBits) - 1;
    unsigned next = kFirstCode;
    auto put = [&](unsigned code) {
      bits = (bits << width) | code;
      pending += width;
      while (pending >= 8) {
        pending -= 8;
        *op++ = static_cast<uchar>(bits >> pending);
      }
    };
    clear();
    put(kClear);
    if (size > 0) {
      unsigned prefix = data[0];
      for (size_t i = 1; i < size; ++i) {
        const unsigned c = data[i];
        const uint32_t key = (c << 12) | prefix;
        int h = static_cast<int>((c << kHashShift) ^ prefix);
        uint32_t entry = table_[size_t(h)];
        if ((entry >> 12) == key) {
          prefix = entry & 0xfffu;
          continue;
        }
        if (entry != kEmpty) {
          // Second probe sequence, as libtiff's.
          const int step = h == 0 ? 1 : kTableSize - h;
          bool found = false;
          do {
            if ((h -= step) < 0) h += kTableSize;
            entry = table_[size_t(h)];
            if ((entry >> 12) == key) {
              found = true;
              break;
            }
          } while (entry != kEmpty);
          if (found) {
            prefix = entry & 0xfffu;
            continue;
          }
        }
        put(prefix);
        prefix = c;
        table_[size_t(h)] = (key << 12) | next++;
        if (next == kTableFull) {
          put(kClear);
          clear();
          next = kFirstCode;
          width = kMinBits;
          maxCode = (1u << kMinBits) - 1;
        } else if (next > maxCode) {
          ++width;
          maxCode = (1u << width) - 1;
        }
      }
      // The reader adds a string after this code too, and widens its codes by that count.
      put(prefix);
      if (++next == kTableFull) {
        put(kClear);
        width = kMinBits;
      } else if (next > maxCode) {
        ++width;
      }
    }
    put(kEndOfInformation);
    if (pending > 0) *op++ = static_cast<uchar>(bits << (8 - pending));
    out.resize(static_cast<size_t>(op - out.data()));
  }

 private:
  static constexpr unsigned kClear = 256, kEndOfInformation = 257, kFirstCode = 258;
  static constexpr unsigned kTableFull = 4094;  // libtiff's limit: the reader's table is 4096
  static constexpr int kMinBits = 9;
  static constexpr int kTableSize = 9001;  // prime, above the 8192 first probes
  static constexpr int kHashShift = 5;
  static constexpr uint32_t kEmpty = 0xffffffffu;  // no entry packs to it: codes stay below 4095

  void clear() { std::fill(table_.begin(), table_.end(), kEmpty); }

  std::vector<uint32_t> table_;
};

// The picture's rows for one strip, as 8-bit RGB or converted to CMYK.
class StripSource {
 public:
  StripSource(const QImage& image, const CmykConverter* cmyk, const CmykOptions& options,
              int samples, uint32_t rowsPerStrip)
      : rows_(image), cmyk_(cmyk), options_(options), samples_(samples),
        rowsPerStrip_(rowsPerStrip) {}

  /// Fills `raw` with the rows of `strip`, each differenced from its left neighbour as the
  /// horizontal predictor does when `difference`.
  void fill(uint32_t strip, std::vector<uchar>& raw, bool difference = false) {
    const int w = rows_.width();
    const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(samples_);
    const int first = static_cast<int>(strip * rowsPerStrip_);
    const int last = std::min<int>(rows_.height(), first + static_cast<int>(rowsPerStrip_));
    raw.resize(rowBytes * static_cast<size_t>(last - first));
    uchar* out = raw.data();
    for (int y = first; y < last; ++y, out += rowBytes) {
      const uchar* rgb = rows_.row(y);
      const auto s = static_cast<size_t>(samples_);
      if (cmyk_) {
        cmyk_->convert(rgb, out, w, options_);
        if (difference)
          for (size_t i = rowBytes - 1; i >= s; --i) out[i] = static_cast<uchar>(out[i] - out[i - s]);
      } else if (difference) {
        std::memcpy(out, rgb, s);
        for (size_t i = s; i < rowBytes; ++i) out[i] = static_cast<uchar>(rgb[i] - rgb[i - s]);
      } else {
        std::memcpy(out, rgb, rowBytes);
      }
    }
  }

 private:
  imagewrite::RgbRowReader rows_;
  const CmykConverter* cmyk_;
  CmykOptions options_;
  int samples_;
  uint32_t rowsPerStrip_;
};

// Encodes the strips on `threads` threads and hands them to `write` in order; at most a few
// strips per thread wait to be written, so memory stays small for any picture.
bool encodeStripsInParallel(const QImage& image, const CmykConverter* cmyk,
                            const CmykOptions& options, int samples, uint32_t rowsPerStrip,
                            uint32_t strips, int threads,
                            const std::function<bool(uint32_t, std::vector<uchar>&)>& write,
                            QString* error) {
  const uint32_t window = static_cast<uint32_t>(threads) * 2;
  struct Slot {
    std::vector<uchar> data;
    bool done = false;
  };
  std::vector<Slot> slots(window);
  std::mutex mutex;
  std::condition_variable changed;
  uint32_t next = 0;     // the next strip a worker takes
  uint32_t written = 0;  // strips handed to `write`
  bool failed = false;
  QString failure;

  auto work = [&] {
    try {
      StripSource source(image, cmyk, options, samples, rowsPerStrip);
      LzwEncoder encoder;
      std::vector<uchar> raw, encoded;
      for (;;) {
        uint32_t strip = 0;
        {
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return failed || next >= strips || next < written + window; });
          if (failed || next >= strips) return;
          strip = next++;
        }
        source.fill(strip, raw, true);
        encoder.encode(raw.data(), raw.size(), encoded);
        std::lock_guard lock(mutex);
        slots[strip % window].data.swap(encoded);
        slots[strip % window].done = true;
        changed.notify_all();
      }
    } catch (const std::exception& e) {  // out of memory
      std::lock_guard lock(mutex);
      failed = true;
      if (failure.isEmpty()) failure = QString::fromLocal8Bit(e.what());
      changed.notify_all();
    }
  };

  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(threads));
  for (int i = 0; i < threads; ++i) workers.emplace_back(work);

  std::vector<uchar> data;
  bool ok = true;
  for (uint32_t strip = 0; ok && strip < strips; ++strip) {
    {
      std::unique_lock lock(mutex);
      Slot& slot = slots[strip % window];
      changed.wait(lock, [&] { return failed || slot.done; });
      if (!slot.done) {
        ok = false;
        break;
      }
      data.swap(slot.data);
      slot.done = false;
    }
    ok = write(strip, data);
    std::lock_guard lock(mutex);
    written = strip + 1;
    if (!ok) failed = true;
    changed.notify_all();
  }
  {
    std::lock_guard lock(mutex);
    if (!ok) failed = true;
    changed.notify_all();
  }
  for (std::thread& t : workers) t.join();
  if (!ok && error && error->isEmpty()) *error = failure;
  return ok;
}

Status writeTiffFile(const QImage& image, const QString& path, int dpi, const CmykConverter* cmyk,
                     const CmykOptions& cmykOptions) {
  if (Status s = imagewrite::checkWritable(image, path); !s) return s;

  imagewrite::SafeFileWriter file(path);
  if (!file.open()) return imagewrite::writeFailure(path, file.errorString());
  TiffSink sink{&file, {}};
  TIFF* tif = openTiff(path.toLocal8Bit().constData(), &sink);
  if (!tif) return imagewrite::writeFailure(path, sink.error);

  const int w = image.width();
  const int h = image.height();
  const int samples = cmyk ? 4 : 3;
  // LZW starts a fresh table in every strip: strips of about a megabyte compress a quarter
  // better than libtiff's default of 8 KB, and any reader holds one easily.
  const uint32_t rowsPerStrip = std::min<uint32_t>(
      static_cast<uint32_t>(h),
      std::max<uint32_t>(1, static_cast<uint32_t>(kStripBytes / (static_cast<size_t>(w) * samples))));
  setLayoutTags(tif, w, h, samples, rowsPerStrip);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  if (cmyk) {
    TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
    if (!cmyk->profileData().isEmpty())
      TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(cmyk->profileData().size()),
                   cmyk->profileData().constData());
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

  // Strips are independent: each is converted and compressed on its own thread, and the
  // file gets them in order.
  const uint32_t strips = TIFFNumberOfStrips(tif);
  const int threads = static_cast<int>(std::min<uint32_t>(
      strips, std::clamp(std::thread::hardware_concurrency(), 1u, kMaxEncoderThreads)));
  bool ok = true;
  QString encoderError;
  if (threads <= 1) {
    StripSource source(image, cmyk, cmykOptions, samples, rowsPerStrip);
    std::vector<uchar> raw;
    for (uint32_t strip = 0; ok && strip < strips; ++strip) {
      source.fill(strip, raw);
      ok = TIFFWriteEncodedStrip(tif, strip, raw.data(), static_cast<tmsize_t>(raw.size())) >= 0;
    }
  } else {
    ok = encodeStripsInParallel(
        image, cmyk, cmykOptions, samples, rowsPerStrip, strips, threads,
        [tif](uint32_t strip, std::vector<uchar>& data) {
          return TIFFWriteRawStrip(tif, strip, data.data(), static_cast<tmsize_t>(data.size())) >= 0;
        },
        &encoderError);
  }
  ok = ok && TIFFWriteDirectory(tif) == 1;
  TIFFClose(tif);

  if (sink.error.isEmpty() && !encoderError.isEmpty()) sink.error = encoderError;
  if (ok && sink.error.isEmpty() && file.commit()) return {};
  return imagewrite::writeFailure(path, sink.error.isEmpty() ? file.errorString() : sink.error);
}

}  // namespace

Status writeTiff(const QImage& image, const QString& path, int dpi, TiffColour colour,
                 const CmykOptions& cmykOptions) {
  if (colour == TiffColour::Cmyk) {
    const std::shared_ptr<const CmykConverter> converter = CmykConverter::shared();
    return writeTiffFile(image, path, dpi, converter.get(), cmykOptions);
  }
  return writeTiffFile(image, path, dpi, nullptr, cmykOptions);
}

Status writeCmykTiff(const QImage& image, const QString& path, int dpi,
                     const CmykConverter& converter, const CmykOptions& cmykOptions) {
  return writeTiffFile(image, path, dpi, &converter, cmykOptions);
}

}  // namespace tisnar
