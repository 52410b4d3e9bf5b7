// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/flatten.h"

#include <QPainter>
#include <cmath>
#include <vector>

#include "card/background.h"
#include "card/object_record.h"

namespace tisnar {

bool isEditingAid(const TPositionedLayer& layer) {
  return layerKindOf(layer) == LayerKind::lkGrid;
}

QImage flattenCanvas(const TCanvas& canvas) {
  const QImage& bitmap = canvas.bitmap();
  if (bitmap.isNull()) return {};
  QImage flat(bitmap.size(), QImage::Format_ARGB32_Premultiplied);
  flat.fill(Qt::transparent);
  QPainter p(&flat);
  canvas.render(p, QRectF(flat.rect()), [](const TPositionedLayer& l) { return isEditingAid(l); });
  p.end();
  return flat;
}

void buildPreviewCanvas(TCard& card, int dpi) {
  // Only the rendering's own copy of the settings changes resolution: the editor's margins,
  // bleed and other 600-dpi distances stay as they are.
  CardSettings settings = card.settings;
  settings.workingDpi = dpi;

  TCanvas& preview = card.previewImage;
  preview.clearToWhite();
  preview.setBitmapSize(settings.bitmapSizePx());
  paintBackground(preview, settings);

  // Twins are built bottom to top, each from its object's record, so each lands on top in
  // the editor's z-order.
  for (const auto& layer : card.canvas.layers()) {
    const std::optional<ObjectRecord> record = recordOf(card, *layer);
    if (!record) continue;
    TPositionedLayer* twin = buildLayer(card, *record, preview, dpi);
    if (!twin) continue;
    twin->setVisible(layer->visible());
    twin->setMouseEvents(false);
  }
}

QImage flattenAt1200(TCard& card) {
  buildPreviewCanvas(card, kPreviewDpi);
  QImage flat = flattenCanvas(card.previewImage);
  // The rendering is taken; the twins and the large bitmap are not needed until the next one.
  card.previewImage.layers().clear();
  card.previewImage.setBitmapSize(QSize());
  return flat;
}

void parkLayer(TPositionedLayer& layer) {
  if (TCanvas* canvas = layer.canvas()) canvas->layers().sendToBack(&layer);
  layer.setLocation(kParkedLocation);
}

}  // namespace tisnar
