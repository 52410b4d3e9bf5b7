// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/card_state.h"

#include <QHash>

#include "card/background.h"
#include "card/object_record.h"
#include "card/shape_layers.h"

namespace tisnar {

void assignObjectIds(TCanvas& canvas, quint64& nextId) {
  for (const auto& layer : canvas.layers())
    if (layer->objectId() == 0 && layerKindOf(*layer) != LayerKind::lkGrid) layer->setObjectId(nextId++);
}

CardState captureCardState(const TCard& card) {
  CardState state;
  state.settings = card.settings;
  state.dataTexts = card.dataTexts;
  state.freeTexts = card.layerTexts;
  for (const auto& layer : card.canvas.layers())
    if (std::optional<ObjectRecord> record = recordOf(card, *layer))
      state.objects.push_back({layer->objectId(), std::move(*record)});
  return state;
}

namespace {

bool sameButLocation(ObjectRecord a, const ObjectRecord& b) {
  a.location = b.location;
  return a == b;
}

}  // namespace

void restoreCardState(TCard& card, const CardState& state) {
  TCanvas& canvas = card.canvas;
  // What each object shows now, read before the card's texts and styles change under it: a
  // text layer shows the text and style it was rendered with, not the ones restored below.
  QHash<quint64, ObjectRecord> shown;
  for (const auto& layer : canvas.layers())
    if (std::optional<ObjectRecord> record = recordOf(card, *layer)) shown.insert(layer->objectId(), *record);

  const bool backChanged = card.settings != state.settings;
  card.settings = state.settings;
  card.dataTexts = state.dataTexts;
  card.layerTexts = state.freeTexts;
  for (const CardState::Entry& e : state.objects)
    if (e.record.kind == LayerKind::lkDataText || e.record.kind == LayerKind::lkFreeText)
      card.styles[e.record.tag] = e.record.style;
  if (backChanged) (void)paintBackground(canvas, card.settings);

  QHash<quint64, const CardState::Entry*> wanted;
  for (const CardState::Entry& e : state.objects) wanted.insert(e.id, &e);

  // Objects that are gone go first, and the others take their tags back before anything is
  // built: a text is built in place of whatever layer holds its tag.
  std::vector<TPositionedLayer*> gone;
  for (const auto& layer : canvas.layers())
    if (layerKindOf(*layer) != LayerKind::lkGrid && !wanted.contains(layer->objectId()))
      gone.push_back(layer.get());
  for (TPositionedLayer* layer : gone) canvas.layers().remove(layer);
  for (const auto& layer : canvas.layers())
    if (const CardState::Entry* e = wanted.value(layer->objectId())) layer->setTag(e->record.tag);

  std::vector<TPositionedLayer*> order;
  for (const CardState::Entry& e : state.objects) {
    TPositionedLayer* layer = nullptr;
    for (const auto& l : canvas.layers())
      if (l->objectId() == e.id && layerKindOf(*l) != LayerKind::lkGrid) layer = l.get();
    if (layer) {
      std::optional<ObjectRecord> now;
      if (shown.contains(e.id)) {
        now = shown.value(e.id);
        now->tag = e.record.tag;  // renumbering alone changes nothing drawn
      }
      if (now && *now == e.record) {
        order.push_back(layer);
        continue;
      }
      if (now && sameButLocation(*now, e.record)) {
        layer->setLocation(e.record.location);
        // A rounded rectangle's corners follow its width, as when it is built.
        if (auto* rect = dynamic_cast<TShapesRectangle*>(layer); rect && rect->Rounded())
          rect->setRadius(cornerRadius(e.record.location));
        order.push_back(layer);
        continue;
      }
      canvas.layers().remove(layer);
    }
    TPositionedLayer* built = buildLayer(card, e.record, canvas, card.settings.workingDpi);
    if (!built) continue;
    built->setObjectId(e.id);
    built->setVisible(e.record.visible);
    order.push_back(built);
  }
  // Objects bottom to top in the state's order; layers that are no objects keep their place
  // above them.
  for (int p = 0; p < int(order.size()); ++p) canvas.layers().move(canvas.layers().indexOf(order[size_t(p)]), p);
}

}  // namespace tisnar
