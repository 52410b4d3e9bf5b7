// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/visual_crop.h"

#include <algorithm>
#include <cmath>

#include "texts/named_texts.h"

namespace tisnar {

// The image is converted to ARGB32 so each scanline holds QRgb values. Each colour channel c
// becomes c + amount * c / 255, clamped to 0..255: amount 50 turns 200 into 239, black stays
// black, and a negative amount darkens. Alpha is kept.
QImage brightened(const QImage& image, int amount) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  auto step = [amount](int c) { return std::clamp(c + amount * c / 255, 0, 255); };
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb c = row[x];
      row[x] = qRgba(step(qRed(c)), step(qGreen(c)), step(qBlue(c)), qAlpha(c));
    }
  }
  return out;
}

// The picture is fitted by its limiting side, then shrunk by 1.1 to leave a margin. For example,
// 400x200 in 300x300 has a ratio of 2 against 1, so the scale is 300 / 400 = 0.75, returned as
// about 0.68. An empty size gives 1.0.
double cropFitScale(QSize picture, QSize client) {
  if (picture.isEmpty() || client.isEmpty()) return 1.0;
  const double scale =
      double(picture.width()) / picture.height() >= double(client.width()) / client.height()
          ? double(client.width()) / picture.width()
          : double(client.height()) / picture.height();
  return scale / 1.1;
}

// Left and top are clamped into the picture, and right and bottom are capped at its edges; max
// keeps the size from going negative. For example, (-10,5)-(120,50) in 100x100 becomes
// (0,5)-(100,50).
QRectF clampCropRect(const QRectF& rect, QSize picture) {
  const QRectF r = rect.normalized();
  const double left = std::clamp(r.left(), 0.0, double(picture.width()));
  const double top = std::clamp(r.top(), 0.0, double(picture.height()));
  const double right = std::min(double(picture.width()), r.right());
  const double bottom = std::min(double(picture.height()), r.bottom());
  return QRectF(QPointF(left, top), QPointF(std::max(left, right), std::max(top, bottom)));
}

// An uncropped layer's bitmap already is the whole picture. A cropped layer's source is reloaded
// into a copy, so the layer itself is untouched, and grayscale is applied again. On failure the
// status is returned and *picture is not set.
Status fullPictureOf(const TPicturesLayer& layer, const DataRoots& roots, QImage* picture) {
  if (!layer.IsCrop) {
    *picture = layer.bitmap();
    return {};
  }
  TPicturesLayer copy;
  copyPictureSettings(layer, copy);
  copy.setLocation(layer.location());
  if (Status st = loadLayerPicture(copy, roots); !st) return st;
  *picture = layer.IsGrayscale ? grayscaled(copy.bitmap()) : copy.bitmap();
  return {};
}

// A stored crop is in the pixels of the size it was taken from. It is scaled to the current
// picture: left 50 taken at width 200 becomes 100 at width 400. An empty result falls back to the
// whole picture.
QRectF startCropRect(const TPicturesLayer& layer, QSize picture) {
  const QRectF whole(QPointF(0, 0), QSizeF(picture));
  if (!layer.IsCrop || picture.isEmpty()) return whole;
  const TCropRect& c = layer.CropRect;
  const double kx = c.hasSize() ? double(picture.width()) / c.fromWidth : 1.0;
  const double ky = c.hasSize() ? double(picture.height()) / c.fromHeight : 1.0;
  const QRectF crop = clampCropRect(QRectF(QPointF(c.left * kx, c.top * ky), QPointF(c.right * kx, c.bottom * ky)), picture);
  return crop.isEmpty() ? whole : crop;
}

void applyVisualCrop(CardController& controller, TPositionedLayer* layer, const QImage& fullPicture,
                     const QRectF& rect) {
  auto* picture = dynamic_cast<TPicturesLayer*>(layer);
  if (!picture || fullPicture.isNull() || picture->bitmap().isNull()) return;
  const QRectF r = clampCropRect(rect, fullPicture.size());
  // The rectangle is rounded to whole pixels; a crop that rounds to zero width or height returns
  // without adding an undo step.
  const int left = int(std::lround(r.left())), top = int(std::lround(r.top()));
  const int width = std::abs(int(std::lround(r.right() - r.left())));
  const int height = std::abs(int(std::lround(r.bottom() - r.top())));
  if (width <= 0 || height <= 0) return;
  // The bitmap, crop and location change together inside a single controller edit.
  controller.edit(namedText(NamedText::CAPTION_UNDO_PROPERTIES), int(MergeKey::None), [&](TCard&) {
    // The scale at which the layer shows its picture now, taken before the bitmap changes.
    const FloatRect loc = picture->location();
    // For example, a layer 200 units wide showing a 400-pixel bitmap gives kx = 0.5, so a
    // 100-pixel crop becomes 50 units wide, keeping its left and top.
    const double kx = std::abs(double(loc.right) - loc.left) / picture->bitmap().width();
    const double ky = std::abs(double(loc.top) - loc.bottom) / picture->bitmap().height();
    picture->setBitmap(fullPicture.copy(left, top, width, height));
    // The full picture's size is stored with the crop, so startCropRect can rescale it later.
    picture->CropRect = {left, top, left + width, top + height, fullPicture.width(), fullPicture.height()};
    picture->IsCrop = true;
    picture->setLocation(
        {loc.left, loc.top, float(loc.left + width * kx), float(loc.top + height * ky)});
  });
  controller.select(picture);
}

}  // namespace tisnar
