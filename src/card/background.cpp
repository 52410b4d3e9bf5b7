// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/background.h"

#include "card/canvas.h"
#include "card/card_document.h"
#include "platform/image_loader.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

namespace tisnar {

namespace {


/// Pictures with transparency are laid on white: the working bitmap stays opaque.
QImage onWhite(const QImage& picture) {
  // Opaque pictures are returned unchanged. Others are drawn with the painter's default blending
  // over a white image of the same size.
  if (!picture.hasAlphaChannel()) return picture;
  QImage flat(picture.size(), QImage::Format_ARGB32_Premultiplied);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, picture);
  return flat;
}

// Requires a regular file, so an empty path or a directory counts as missing.
bool fileExists(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

// Rows are written as QRgb, so the bitmap must have 32 bits per pixel. x1 is exclusive, and both
// ends are clipped to the bitmap.
void fillColumns(QImage& bitmap, int x0, int x1, QRgb color) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, bitmap.width());
  if (x1 <= x0) return;
  for (int y = 0; y < bitmap.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    std::fill(row + x0, row + x1, color);
  }
}

}  // namespace

// For width 1000: Split11 gives 500, Split23 667, Split32 1000 − 667 = 333, Split34 750 and
// Split43 250. Each x-2 style mirrors the matching 2-x style.
int twoColorSplitX(TwoColorStyle style, int width) {
  const double w = width;
  switch (style) {
    case TwoColorStyle::Split11: return roundHalfEven(w / 2);
    case TwoColorStyle::Split23: return roundHalfEven(w / 3 * 2);
    case TwoColorStyle::Split32: return width - roundHalfEven(w / 3 * 2);
    case TwoColorStyle::Split34: return roundHalfEven(w / 4 * 3);
    case TwoColorStyle::Split43: return width - roundHalfEven(w / 4 * 3);
    case TwoColorStyle::GradHorizontal:
    case TwoColorStyle::GradVertical: return -1;
  }
  // Reached only for a value outside the enum.
  return -1;
}

void GradFull(QImage& bitmap, QRgb c1, QRgb c2, bool vertical) {
  if (bitmap.isNull()) return;
  std::array<QRgb, 256> pattern;
  for (int i = 0; i < 256; ++i) {
    // This equals a + (b − a)·i/255, rounded half away from zero; the ±255 keeps rounding
    // symmetric because integer division truncates toward zero. For a=0, b=255: i=0 gives 0, i=128
    // gives 65535/510 = 128, and i=255 gives 255.
    auto channel = [i](int a, int b) { return a + ((b - a) * i * 2 + (b >= a ? 255 : -255)) / 510; };
    pattern[size_t(i)] = qRgb(channel(qRed(c1), qRed(c2)), channel(qGreen(c1), qGreen(c2)),
                              channel(qBlue(c1), qBlue(c2)));
  }
  const int w = bitmap.width(), h = bitmap.height();
  if (!vertical) {
    auto* first = reinterpret_cast<QRgb*>(bitmap.scanLine(0));
    // Column x takes step x·256/w, in 64 bits so the product cannot overflow. For w=1062, x=1061
    // gives 255. The first row is computed once and copied to the others.
    for (int x = 0; x < w; ++x) first[x] = pattern[size_t(qint64(x) * 256 / w)];
    for (int y = 1; y < h; ++y) std::memcpy(bitmap.scanLine(y), first, size_t(w) * sizeof(QRgb));
  } else {
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
      std::fill(row, row + w, pattern[size_t(qint64(y) * 256 / h)]);
    }
  }
}

Status tileTexture(const QString& fileName, QImage& bitmap) {
  // A null bitmap succeeds without even loading the file.
  if (bitmap.isNull()) return {};
  QImage texture;
  if (Status s = loadImageFile(fileName, &texture); !s) return s;
  texture = onWhite(texture);
  // For a 2124-pixel-wide bitmap f is 2, so a 300×200 texture becomes a 600×400 tile. The floor of
  // 1 keeps the divisions by tw and th below from dividing by zero.
  const double f = bitmap.width() / kTextureReferenceWidth;
  const int tw = std::max(1, roundHalfEven(f * texture.width()));
  const int th = std::max(1, roundHalfEven(f * texture.height()));
  QPainter p(&bitmap);
  // Source mode replaces pixels instead of blending them over the old background.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  // nx and ny count whole tiles. The loops run up to and including them, so the partial tiles at
  // the right and bottom edges are drawn too.
  const int nx = bitmap.width() / tw, ny = bitmap.height() / th;
  // A tile of at most a quarter of kMaxImagePixels is scaled once and reused; larger ones are
  // scaled by the painter for each placement.
  if (qint64(tw) * th <= kMaxImagePixels / 4) {
    const QImage tile = texture.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) p.drawImage(i * tw, j * th, tile);
  } else {
    // A tile far larger than the card: let the painter scale only what lands on the bitmap.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) p.drawImage(QRect(i * tw, j * th, tw, th), texture);
  }
  return {};
}

void stretchOver(const QImage& src, QImage& dst) {
  if (src.isNull() || dst.isNull()) return;
  // When the sizes already match, the source is drawn without rescaling.
  const QImage scaled = src.size() == dst.size()
                            ? src
                            : src.scaled(dst.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPainter p(&dst);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, scaled);
}

// For w=10 and band=2, rows 0–2 and 7–9 are filled whole; the other rows get columns 0–2 and 7–9.
// The max() stops the right fill from starting left of the left fill on narrow bitmaps.
void drawFrame(QImage& bitmap, int band, QRgb color) {
  if (bitmap.isNull() || band < 0) return;
  const int w = bitmap.width(), h = bitmap.height();
  // Every one-pixel outline (i, i)–(W − i, H − i) for i = 0..band together cover the pixels
  // no farther than `band` from an edge.
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    if (std::min(y, h - 1 - y) <= band) {
      std::fill(row, row + w, color);
      continue;
    }
    const int left = std::min(band + 1, w);
    std::fill(row, row + left, color);
    std::fill(row + std::max(left, w - 1 - band), row + w, color);
  }
}

Status paintBackground(TCanvas& sender, const CardSettings& settings) {
  QImage& bitmap = sender.bitmap();
  if (bitmap.isNull()) return {};
  const BackgroundSettings& back = settings.back;
  Status status;
  switch (back.kind) {
    case BackKind::Solid:
      // opaque() forces full alpha so the working bitmap stays opaque.
      bitmap.fill(opaque(argbFromSystemColor(back.color)));
      break;
    case BackKind::Two: {
      const QRgb first = opaque(argbFromSystemColor(back.color1));
      const QRgb second = opaque(argbFromSystemColor(back.color2));
      const int split = twoColorSplitX(back.gradType, bitmap.width());
      if (split >= 0) {
        bitmap.fill(second);
        fillColumns(bitmap, 0, split, first);
      } else {
        GradFull(bitmap, first, second, back.gradType == TwoColorStyle::GradVertical);
      }
      break;
    }
    case BackKind::Texture:
      // A missing texture leaves the bitmap's earlier pixels and no error.
      if (fileExists(back.file)) status = tileTexture(back.file, bitmap);
      break;
    case BackKind::Picture:
    case BackKind::File:
      if (fileExists(back.file)) {
        QImage picture;
        status = loadImageFile(back.file, &picture, bitmap.width(), bitmap.height());
        // The picture is stretched only when loading succeeded; otherwise the bitmap keeps its
        // previous pixels and `status` carries the failure.
        if (status) stretchOver(onWhite(picture), bitmap);
      }
      break;
  }
  // What the picture painted lacks, for export and the check before printing.
  const bool hasFile = back.kind == BackKind::Texture || back.kind == BackKind::Picture ||
                       back.kind == BackKind::File;
  // A missing file is checked before a failed load, so it reports Missing. Solid and two-colour
  // backgrounds always clear the fault to None.
  sender.setBackgroundFault(!hasFile                  ? PictureFault::None
                            : !fileExists(back.file) ? PictureFault::Missing
                            : !status                ? PictureFault::Unreadable
                                                     : PictureFault::None);
  // The frame is painted even when the picture failed, over whatever the bitmap holds.
  if (settings.useFrame)
    drawFrame(bitmap, frameBandPx(settings.backFrame, settings.bleedMm, settings.workingDpi),
              opaque(argbFromSystemColor(settings.frameColor)));
  // One signal covers the whole bitmap after every step above.
  sender.bitmapChanged();
  return status;
}

// `programFolder` is joined without a separator, so it must end with one.
QString defaultTexturePath(const QString& programFolder) { return programFolder + QStringLiteral("Data/Images/Textures/sky.jpg"); }

QString defaultPicturePath(const QString& programFolder) { return programFolder + QStringLiteral("Data/Images/Pictures/05.jpg"); }

Status applyBackground(TCard& card, const BackgroundSettings& back) {
  card.settings.back = back;
  return paintBackground(card.canvas, card.settings);
}

Status applyFrame(TCard& card, bool useFrame, int backFrameMm, TColor frameColor) {
  card.settings.useFrame = useFrame;
  // 0 becomes 1 and 20 becomes 15.
  card.settings.backFrame = std::clamp(backFrameMm, 1, 15);
  card.settings.frameColor = frameColor;
  return paintBackground(card.canvas, card.settings);
}

void applyMargin(TCard& card, int marginMm, const std::function<void(TCard&)>& replaceFixedTexts) {
  card.settings.marginMm = std::clamp(marginMm, 1, 50);
  // The margin is only stored; nothing is repainted here.
  if (replaceFixedTexts) replaceFixedTexts(card);
}

}  // namespace tisnar
