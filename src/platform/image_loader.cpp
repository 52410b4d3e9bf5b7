// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_loader.h"
#include "platform/platform_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace tisnar {

namespace {

// Qt 6 refuses anything over 128 MB by default; the pixel cap below is the real guard, this
// only has to let every picture under the cap through.
constexpr int kAllocationLimitMb = 512;

QString displayName(const QString& path) { return QFileInfo(path).fileName(); }

// The message shown to the user names only the file, through displayName; the full path goes into
// the second argument as the details.
Status notFound(const QString& path) {
  return Status::failure(platformText(PlatformText::ImageFileNotFound).arg(displayName(path)), path);
}

// The user sees only the file name; the details carry the full path and the cause, as "path: why".
Status unreadable(const QString& path, const QString& why) {
  return Status::failure(
      platformText(PlatformText::ImageUnreadable)
          .arg(displayName(path)),
      QStringLiteral("%1: %2").arg(path, why));
}

// The last argument is the cap in millions of pixels: 100'000'000 / 1'000'000 gives 100.
Status tooLarge(const QString& path, QSize size) {
  return Status::failure(
      platformText(PlatformText::ImageTooLarge)
          .arg(displayName(path))
          .arg(size.width())
          .arg(size.height())
          .arg(kMaxImagePixels / 1'000'000),
      path);
}

// Sides of zero or less never fit. The product is taken in qint64 because two int sides can
// overflow int: 50000 × 50000 is 2.5e9. 10000 × 10000 is exactly the cap and fits; 10001 × 10000
// does not.
bool fitsPixelCap(QSize size) {
  return size.width() > 0 && size.height() > 0 && qint64(size.width()) * size.height() <= kMaxImagePixels;
}

// The static local runs its initialiser once per process, even with concurrent callers. This sets
// the Qt limit before any QImageReader here decodes.
void ensureAllocationLimit() {
  static const bool once = [] {
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    return true;
  }();
  (void)once;
}

QString lowerSuffix(const QString& path) { return QFileInfo(path).suffix().toLower(); }

/// The pixel size at which a vector picture of aspect `aspect` (width / height) is rendered.
QSize vectorTargetSize(QSizeF natural, int width, int height) {
  // A natural height of zero or less gives aspect 1.0, so nothing below divides by zero.
  const double aspect = natural.height() > 0 ? natural.width() / natural.height() : 1.0;
  // A width of zero or less gives the natural size rounded, and the requested height is ignored.
  if (width <= 0) return QSize(int(std::lround(natural.width())), int(std::lround(natural.height())));
  // Both sides given are used as they are, even if they change the picture's proportions.
  if (height > 0) return QSize(width, height);
  const double h = aspect > 0 ? width / aspect : width;
  // A height that would exceed the side cap (also NaN or infinity) becomes kMaxVectorSide + 1.
  // checkVectorTarget then refuses it, instead of the huge double being converted to int. Natural
  // 1×100 at width 300 gives aspect 0.01 and h = 30000, so 300×20001 is returned and refused.
  if (!(h < kMaxVectorSide + 1.0)) return QSize(width, kMaxVectorSide + 1);
  // A very flat picture still gets one row: natural 1000×1 at width 100 gives h = 0.1, which
  // rounds to 0 and is raised to 1.
  return QSize(width, std::max(1, int(std::lround(h))));
}

Status checkVectorTarget(const QString& path, QSize size) {
  // The side cap and the pixel cap are separate: 20000 × 20000 passes the side test but is 4e8
  // pixels and is refused. An empty size is refused through fitsPixelCap.
  if (size.width() > kMaxVectorSide || size.height() > kMaxVectorSide || !fitsPixelCap(size))
    return tooLarge(path, size);
  return {};
}

QImage renderSvg(QSvgRenderer& renderer, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A null image here means the pixel buffer could not be allocated; callers report that as out of
  // memory.
  if (image.isNull()) return image;
  // A new QImage's pixels are not initialised, so it is cleared before drawing; parts the drawing
  // leaves empty stay transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The drawing fills the whole image, from (0,0) to size.
  renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

Status readSmallFile(const QString& path, QByteArray* data) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return unreadable(path, f.errorString());
  // The size is checked after opening and before readAll, so a file over kMaxVectorFileBytes is
  // never read into memory.
  if (f.size() > kMaxVectorFileBytes)
    return Status::failure(platformText(PlatformText::VectorFileTooLarge).arg(displayName(path)),
                           path);
  *data = f.readAll();
  return {};
}

Status loadSvg(const QString& path, QImage* out, int width, int height) {
  QByteArray data;
  if (Status s = readSmallFile(path, &data); !s) return s;
  QSvgRenderer renderer(data);
  if (!renderer.isValid()) return unreadable(path, QStringLiteral("not a valid SVG document"));
  QSizeF natural = renderer.defaultSize();
  // The natural size is the document's default size, else its viewBox size, else 256×256.
  if (natural.isEmpty()) natural = renderer.viewBoxF().size();
  if (natural.isEmpty()) natural = QSizeF(256, 256);
  const QSize size = vectorTargetSize(natural, width, height);
  if (Status s = checkVectorTarget(path, size); !s) return s;
  QImage image = renderSvg(renderer, size);
  // *out is assigned only after every check passed, so any failure leaves it as it was.
  if (image.isNull()) return unreadable(path, QStringLiteral("out of memory"));
  *out = std::move(image);
  return {};
}

// ---------------------------------------------------------------- Windows metafiles

// libwmf allocates through these, so a hostile metafile cannot take unbounded memory.
struct WmfBudget {
  // Bytes currently handed out to libwmf. The allocator functions keep used ≤ limit, and each call
  // of wmfToSvg has its own budget.
  size_t used = 0;
  size_t limit = size_t(256) * 1024 * 1024;
};
constexpr size_t kWmfHeader = 16;  // keeps the returned block aligned like malloc's

void* wmfMalloc(void* context, size_t size) {
  auto* budget = static_cast<WmfBudget*>(context);
  // Written as limit - used rather than used + size, so the test cannot overflow. Because size is
  // then at most 256 MiB, size + kWmfHeader below cannot wrap either. With 250 MiB used, a 10 MiB
  // request fails, since 10 > 6.
  if (size > budget->limit - budget->used) return nullptr;
  auto* block = static_cast<char*>(std::malloc(size + kWmfHeader));
  if (!block) return nullptr;
  // The requested size is stored in the header in front of the returned block; wmfFree and
  // wmfRealloc read it back to keep used exact.
  std::memcpy(block, &size, sizeof size);
  budget->used += size;
  return block + kWmfHeader;
}

void wmfFree(void* context, void* mem) {
  if (!mem) return;
  auto* budget = static_cast<WmfBudget*>(context);
  char* block = static_cast<char*>(mem) - kWmfHeader;
  size_t size;
  std::memcpy(&size, block, sizeof size);
  // The size recorded at allocation is subtracted, so the budget is restored exactly.
  budget->used -= size;
  std::free(block);
}

void* wmfRealloc(void* context, void* mem, size_t size) {
  if (!mem) return wmfMalloc(context, size);
  auto* budget = static_cast<WmfBudget*>(context);
  char* block = static_cast<char*>(mem) - kWmfHeader;
  size_t old;
  std::memcpy(&old, block, sizeof old);
  // Only growth is charged against what remains; shrinking is always allowed.
  if (size > old && size - old > budget->limit - budget->used) return nullptr;
  auto* grown = static_cast<char*>(std::realloc(block, size + kWmfHeader));
  // On failure std::realloc leaves the old block as it was, and the budget is unchanged.
  if (!grown) return nullptr;
  std::memcpy(grown, &size, sizeof size);
  // used is at least old, so subtracting old first cannot underflow.
  budget->used = budget->used - old + size;
  return grown + kWmfHeader;
}

// libwmf prints its SVG numbers with printf: keep them in the C notation whatever the
// user's locale, without touching the process-wide locale.
class CNumericLocale {
 public:
  // If newlocale fails, nothing is switched and numbers follow the current locale. uselocale
  // affects only the calling thread.
  CNumericLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", locale_t(0))) {
    if (c_) old_ = uselocale(c_);
  }
  ~CNumericLocale() {
    if (c_) {
      // The thread's previous locale is restored before the C locale is freed, so a locale is
      // never freed while still in use.
      uselocale(old_);
      freelocale(c_);
    }
  }
  // Copying is refused so that one locale is never freed twice.
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

 private:
  locale_t c_;
  locale_t old_ = locale_t(0);
};

/// Plays a metafile into SVG text; the natural size (96 dpi) comes back in `natural`.
Status wmfToSvg(const QString& path, QByteArray data, QByteArray* svg, QSizeF* natural, QSize target) {
  // Declared first so that the C notation holds through wmf_play, where the SVG text is printed.
  CNumericLocale cLocale;
  // The budget must outlive the api. Every return path below destroys the api first: the failure
  // branch, the fail lambda, and the end.
  WmfBudget budget;
  wmfAPI_Options options{};
  options.context = &budget;
  options.malloc = wmfMalloc;
  options.realloc = wmfRealloc;
  options.free = wmfFree;
  options.function = wmf_svg_function;
  // WMF_OPT_ALLOC and WMF_OPT_FUNCTION make libwmf take the allocator and the SVG device from
  // options. The other flags keep it going past non-fatal errors and keep it from printing error
  // and debug messages.
  const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR |
                              WMF_OPT_NO_DEBUG;
  wmfAPI* api = nullptr;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None || !api) {
    if (api) wmf_api_destroy(api);
    return unreadable(path, QStringLiteral("libwmf could not start"));
  }
  auto fail = [&](const char* stage) {
    // The error code is read before wmf_api_destroy, after which api cannot be touched.
    const int err = int(api->err);
    wmf_api_destroy(api);
    return unreadable(path, QStringLiteral("libwmf %1 failed (error %2)").arg(QLatin1String(stage)).arg(err));
  };
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(data.data()), long(data.size())) != wmf_E_None)
    return fail("open");
  wmfD_Rect bbox;
  if (wmf_scan(api, 0, &bbox) != wmf_E_None) return fail("scan");
  unsigned int dw = 0, dh = 0;
  if (wmf_display_size(api, &dw, &dh, 96, 96) != wmf_E_None) return fail("size");
  // The proportions come from the picture's own extent; the bounding box of what it draws
  // adds half a pen all round, and the display size is rounded to whole pixels.
  float uw = 0, uh = 0;
  double bw = double(bbox.BR.x) - bbox.TL.x, bh = double(bbox.BR.y) - bbox.TL.y;
  if (wmf_size(api, &uw, &uh) == wmf_E_None && uw > 0 && uh > 0) {
    bw = uw;
    bh = uh;
  }
  // The negated comparison also catches NaN.
  if (!(bw > 0) || !(bh > 0)) return fail("size");
  *natural = dw > 0 ? QSizeF(dw, dw * bh / bw) : QSizeF(bw, bh);
  // On the first pass no target is given, so the natural size is used, rounded. A natural size of
  // 0.3×0.3 rounds to an empty size and fails below.
  if (target.isEmpty()) target = vectorTargetSize(*natural, 0, 0);
  if (target.isEmpty()) return fail("size");

  auto* device = WMF_SVG_GetData(api);
  // Output goes to a stream in memory; wmf_stream_destroy hands its text back through buffer and
  // length.
  device->out = wmf_stream_create(api, nullptr);
  if (!device->out) return fail("output");
  device->bbox = bbox;
  device->width = unsigned(target.width());
  // The SVG is written for the target pixel size and the scanned bounding box.
  device->height = unsigned(target.height());
  // Bitmaps inside the metafile go into the SVG text, never into files beside it.
  device->flags |= WMF_SVG_INLINE_IMAGES;
  const wmf_error_t played = wmf_play(api, 0, &bbox);
  char* buffer = nullptr;
  unsigned long length = 0;
  // The stream is closed before the result of playing is checked, so it is closed on success and
  // on failure alike.
  wmf_stream_destroy(api, device->out, &buffer, &length);
  if (played != wmf_E_None || !buffer) return fail("play");
  *svg = QByteArray(buffer, qsizetype(length));
  // QByteArray(const char*, size) makes its own copy, so svg stays valid after the api is
  // destroyed.
  wmf_api_destroy(api);
  return {};
}

Status loadWmf(const QString& path, QImage* out, int width, int height) {
  QByteArray data;
  if (Status s = readSmallFile(path, &data); !s) return s;
  // First pass for the picture's proportions, second at the size wanted.
  QByteArray svg;
  QSizeF natural;
  if (Status s = wmfToSvg(path, data, &svg, &natural, {}); !s) return s;
  const QSize size = vectorTargetSize(natural, width, height);
  if (Status s = checkVectorTarget(path, size); !s) return s;
  // The second pass overwrites svg and natural from the first pass.
  if (Status s = wmfToSvg(path, data, &svg, &natural, size); !s) return s;
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return unreadable(path, QStringLiteral("the metafile gave no drawing"));
  QImage image = renderSvg(renderer, size);
  if (image.isNull()) return unreadable(path, QStringLiteral("out of memory"));
  *out = std::move(image);
  return {};
}

// ---------------------------------------------------------------- raster pictures

Status loadRaster(const QString& path, QImage* out) {
  // The limit must be in place before the reader decodes anything.
  ensureAllocationLimit();
  QImageReader reader(path);
  reader.setAutoTransform(true);
  if (!reader.canRead()) return unreadable(path, reader.errorString());
  // A compressed SVG under another extension is caught here, by the format the reader detects.
  if (reader.format() == "svgz") return unreadable(path, QStringLiteral("compressed SVG is not read"));
  const QSize size = reader.size();
  // Formats that cannot tell their size up front are still bounded by the allocation limit.
  if (size.isValid() && !fitsPixelCap(size)) return tooLarge(path, size);
  QImage image;
  if (!reader.read(&image) || image.isNull()) return unreadable(path, reader.errorString());
  // Checked again after decoding, because the size may not have been known beforehand.
  if (!fitsPixelCap(image.size())) return tooLarge(path, image.size());
  *out = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return {};
}

}  // namespace

bool isVectorImageFile(const QString& path) {
  const QString s = lowerSuffix(path);
  // The test is by extension only, case-insensitively, and covers only "svg" and "wmf".
  return s == u"svg" || s == u"wmf";
}

Status loadImageFile(const QString& path, QImage* out, int vectorWidth, int vectorHeight) {
  const QFileInfo info(path);
  // An empty path, a missing path and a directory all count as not found.
  if (path.isEmpty() || !info.exists() || !info.isFile()) return notFound(path);
  const QString suffix = lowerSuffix(path);
  if (suffix == u"wmf") return loadWmf(path, out, vectorWidth, vectorHeight);
  if (suffix == u"svg") return loadSvg(path, out, vectorWidth, vectorHeight);
  if (suffix == u"svgz") return unreadable(path, QStringLiteral("compressed SVG is not read"));
  // Every other extension goes to QImageReader.
  return loadRaster(path, out);
}

QSize imageFileSize(const QString& path) {
  // Vector files have no fixed pixel size, so they give an invalid size.
  if (isVectorImageFile(path)) return {};
  ensureAllocationLimit();
  QImageReader reader(path);
  reader.setAutoTransform(true);
  return reader.size();
}

QStringList readableImageSuffixes() {
  QStringList result;
  for (const QByteArray& f : QImageReader::supportedImageFormats()) {
    const QString s = QString::fromLatin1(f).toLower();
    if (s == u"svgz") continue;  // compressed SVG could unpack without bound
    // Qt may list one format in several cases; after lowering, only one copy of each is kept.
    if (!result.contains(s)) result.append(s);
  }
  // svg and wmf are added even when Qt does not list them, since loadImageFile reads them itself.
  for (const char* s : {"svg", "wmf"})
    if (!result.contains(QLatin1String(s))) result.append(QLatin1String(s));
  result.sort();
  return result;
}

QString imageFileDialogFilter() {
  QStringList patterns;
  for (const QString& s : readableImageSuffixes()) patterns.append(QStringLiteral("*.") + s);
  // The patterns are joined with spaces, as in "*.bmp *.jpg", and put into the translated filter
  // text.
  return platformText(PlatformText::ImageFileFilter).arg(patterns.join(u' '));
}

}  // namespace tisnar
