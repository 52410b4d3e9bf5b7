// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/data_fields.h"

#include <vector>

#include "card/flatten.h"
#include "card/text_layers.h"

namespace tisnar {

namespace {

bool isDataTextLayer(const TPositionedLayer* layer) {
  return isTextLayer(layer) && layer->tag() >= kFirstDataTextTag &&
         layer->tag() <= kLastDataTextTag;
}

/// Re-renders a data text from its field and style, in place.
TTextLayer* rerender(TCard& card, TPositionedLayer* layer) {
  const int tag = layer->tag();
  TextStyle style = card.styles[tag];
  style.opacity = static_cast<TBitmapLayer*>(layer)->masterAlpha();
  // A parked text is not stretched, only out of sight: re-rendering it as a stretched one
  // would shrink its style to the smallest size.
  if (layer->location() == kParkedLocation) {
    TextRenderRequest request = textRequestFromStyle(card, tag);
    request.style = style;
    request.target = layer->canvas();
    return ApplyText(card, request, layer);
  }
  return refreshText(card, layer, style, RefreshTrigger::ApplyButton).layer;
}

}  // namespace

void updateDataTexts(TCard& card) {
  // Re-rendering replaces layers and hiding reorders them: walk a list made beforehand.
  std::vector<TPositionedLayer*> texts;
  for (const auto& layer : card.canvas.layers())
    if (isDataTextLayer(layer.get())) texts.push_back(layer.get());
  for (TPositionedLayer* layer : texts) {
    const int tag = layer->tag();
    TPositionedLayer* fresh = rerender(card, layer);
    if (!fresh) continue;
    const DataField field = *dataFieldFromTag(tag);
    if (field != DataField::vnInfo2 && !isDataFieldEnabled(card.settings.kind, field)) {
      fresh->setVisible(false);
      parkLayer(*fresh);
    }
  }
}

void takeContactFields(TCard& card, const std::array<QString, kDataFieldCount>& fields) {
  for (DataField f : allDataFields()) card.setDataText(f, fields[size_t(f)]);
  updateDataTexts(card);
}

TTextLayer* setDataFieldText(TCard& card, DataField field, const QString& text) {
  card.setDataText(field, text);
  TPositionedLayer* layer = card.canvas.layers().findByTag(dataFieldTag(field));
  if (!isDataTextLayer(layer)) return nullptr;
  return rerender(card, layer);
}

QImage copyCardPicture(const TCard& card) { return flattenCanvas(card.canvas); }

}  // namespace tisnar
