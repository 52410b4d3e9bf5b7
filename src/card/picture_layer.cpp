// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/picture_layer.h"

#include "platform/image_loader.h"
#include "platform/paths.h"
#include "texts/named_texts.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace tisnar {

namespace {

/// A catalogue name is one plain folder or file name: nothing that climbs out of the
/// catalogue or points elsewhere.
bool isPlainName(const QString& name) {
  // Rejects empty names, "." and "..", either slash, and NUL. A group such as "../x" or an image
  // such as "a/b.png" is not a plain name.
  return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\') &&
         !name.contains(QChar(0));
}

}  // namespace

QString logoGroupFolder(const DataRoots& roots, const QString& group) {
  // Only a group equal to kCustomLogoGroup lives under the user data folder. Every other group,
  // known or not, is looked up under the program folder.
  const QString& base = group == QStringView(kCustomLogoGroup) ? roots.userDataFolder : roots.programFolder;
  return NormalizeFolderPath(base) + QStringLiteral("Data/Logo/") + group + u'/';
}

Status pictureFilePath(const TPicturesLayer& layer, const DataRoots& roots, QString* path) {
  // A file picture's stored path is used as it stands. Only catalogue names are checked.
  if (!layer.FromCatalogue) {
    *path = layer.Image;
    return {};
  }
  // Both names are checked before they are joined. The message names the image, and the detail
  // names the group and the image.
  if (!isPlainName(layer.CatalogueGroup) || !isPlainName(layer.Image))
    return Status::failure(namedText(NamedText::MSG_CATALOGUE_PICTURE_INVALID).arg(layer.Image),
                           QStringLiteral("group \"%1\", image \"%2\"").arg(layer.CatalogueGroup, layer.Image));
  *path = logoGroupFolder(roots, layer.CatalogueGroup) + layer.Image;
  return {};
}

Status loadLayerPicture(TPicturesLayer& layer, const DataRoots& roots) {
  QString path;
  // A bad catalogue name counts as a missing file, and the bitmap is left untouched.
  if (Status s = pictureFilePath(layer, roots, &path); !s) {
    layer.fault = PictureFault::Missing;
    return s;
  }
  int vectorWidth = 0, partWidth = 0;
  // Raster files keep both widths at 0, so the loop goes straight to the single load with width 0.
  if (isVectorImageFile(path)) {
    // The absolute value keeps mirrored layers positive. For example, a layer 200 wide gives 300,
    // capped at kMaxVectorSide.
    const double width = 1.5 * std::abs(double(layer.location().right) - layer.location().left);
    vectorWidth = std::min(roundHalfEven(width), kMaxVectorSide);
    // The layer shows the part of a cropped picture: that part gets the width.
    const TCropRect& c = layer.CropRect;
    const int part = std::abs(c.right - c.left);
    if (layer.IsCrop && c.hasSize() && part > 0)
      partWidth = int(std::clamp<double>(std::round(width * c.fromWidth / part), 0, kMaxVectorSide));
  }
  QImage picture;
  // A part so small that the whole picture would be too large to draw is drawn from the
  // picture at the layer's width instead.
  if (partWidth <= vectorWidth || !loadImageFile(path, &picture, partWidth).ok()) {
    if (Status s = loadImageFile(path, &picture, vectorWidth); !s) {
      // An existing file that cannot be read is told apart from an absent one. The previous bitmap
      // stays.
      layer.fault = QFileInfo(path).isFile() ? PictureFault::Unreadable : PictureFault::Missing;
      return s;
    }
  }
  layer.fault = PictureFault::None;
  layer.setBitmap(std::move(picture));
  return {};
}

PictureFault printFault(const TPicturesLayer& layer) {
  // A layer still showing an older bitmap is not reported, even after a failed reload.
  if (!layer.bitmap().isNull()) return PictureFault::None;
  // A layer that was never loaded has no fault recorded yet, so it counts as Missing.
  return layer.fault == PictureFault::None ? PictureFault::Missing : layer.fault;
}

void fitToPictureAspect(TPicturesLayer& layer) {
  const QImage& bitmap = layer.bitmap();
  // An empty bitmap leaves the location alone and avoids dividing by zero.
  if (bitmap.width() <= 0 || bitmap.height() <= 0) return;
  FloatRect r = layer.location();
  const double aspect = double(bitmap.width()) / bitmap.height();
  // For a layer 300 wide and a 600×400 bitmap, the aspect is 1.5, so the bottom is the top + 200.
  r.bottom = float(r.top + std::abs(double(r.right) - r.left) / aspect);
  layer.setLocation(r);
}

QImage grayscaled(const QImage& image) {
  // ARGB32 makes every scanline an array of QRgb, whatever the input format.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb c = row[x];
      // The weights sum to 256, so white stays at 255 and the grey stays within 0..255.
      const int g = (61 * qRed(c) + 174 * qGreen(c) + 21 * qBlue(c)) >> 8;
      row[x] = qRgba(g, g, g, qAlpha(c));
    }
  }
  return out;
}

Status setGrayscale(TPicturesLayer& layer, bool on, const DataRoots& roots) {
  if (on) {
    // Greys the current bitmap, crop included, without reading the file again.
    layer.IsGrayscale = true;
    layer.setBitmap(grayscaled(layer.bitmap()));
    return {};
  }
  // If the reload fails, IsGrayscale stays true and the grey bitmap stays. The reload yields the
  // whole picture, so it is cropped again.
  if (Status s = loadLayerPicture(layer, roots); !s) return s;
  layer.IsGrayscale = false;
  if (layer.IsCrop) ApplyCropTo(layer);
  return {};
}

void copyPictureSettings(const TPicturesLayer& from, TPicturesLayer& to) {
  to.Image = from.Image;
  to.FromCatalogue = from.FromCatalogue;
  to.CatalogueGroup = from.CatalogueGroup;
  to.IsCrop = from.IsCrop;
  to.CropRect = from.CropRect;
  to.IsGrayscale = from.IsGrayscale;
  to.AspectProp = from.AspectProp;
  to.FixedPlace = from.FixedPlace;
}

Status openStoredPicture(TPicturesLayer& layer, const DataRoots& roots) {
  const Status st = loadLayerPicture(layer, roots);
  if (!st) return st;
  if (layer.IsGrayscale) layer.setBitmap(grayscaled(layer.bitmap()));
  if (layer.IsCrop) ApplyCropTo(layer);
  return st;
}

void ApplyCropTo(TPicturesLayer& layer) {
  TCropRect& c = layer.CropRect;
  const int w = layer.bitmap().width(), h = layer.bitmap().height();
  if (w <= 0 || h <= 0) return;
  // The rectangle is written back into the layer, so from here on kx and ky are 1 for this bitmap.
  if (!c.hasSize()) {
    c.fromWidth = w;
    c.fromHeight = h;
  }
  // If the rectangle was taken from a picture 1000 wide and the bitmap is now 300 wide, kx is 0.3,
  // so a left edge of 100 becomes 30.
  const double kx = double(w) / c.fromWidth, ky = double(h) / c.fromHeight;
  auto at = [](double v, double k, int limit) {
    return qint64(std::clamp(std::round(v * k), 0.0, double(limit)));
  };
  // A damaged file's rectangle is limited to what the bitmap holds.
  const qint64 x0 = at(std::min(c.left, c.right), kx, w), x1 = at(std::max(c.left, c.right), kx, w);
  const qint64 y0 = at(std::min(c.top, c.bottom), ky, h), y1 = at(std::max(c.top, c.bottom), ky, h);
  // A rectangle of zero width or height leaves the bitmap uncropped.
  if (x1 <= x0 || y1 <= y0) return;
  layer.setBitmap(layer.bitmap().copy(int(x0), int(y0), int(x1 - x0), int(y1 - y0)));
}

}  // namespace tisnar
