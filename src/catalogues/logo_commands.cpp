// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/logo_commands.h"

namespace tisnar {

// Each picture layer found overwrites the previous one, so the result is the last one in layer
// order, or null when the card has none.
TPicturesLayer* logoLayer(const TCard& card) {
  TPicturesLayer* last = nullptr;
  for (const auto& layer : card.canvas.layers())
    if (auto* picture = dynamic_cast<TPicturesLayer*>(layer.get())) last = picture;
  return last;
}

TPositionedLayer* placeLogo(CardController& controller, const PictureSource& source) {
  if (TPicturesLayer* logo = logoLayer(controller.card())) {
    controller.select(logo);
    // The logo is selected before its picture is replaced, so on success the controller's
    // selection is returned as the layer placed; a failed replacement yields null.
    return replacePictureFrom(controller, logo, source) ? controller.selection() : nullptr;
  }
  // A card with no picture layer gets a new one, and the controller's result is returned as is.
  return controller.addPicture(source.path, source.fromCatalogue(), source.group);
}

bool replacePictureFrom(CardController& controller, TPositionedLayer* layer,
                        const PictureSource& source) {
  return controller.replacePicture(layer, source.path, source.fromCatalogue(), source.group);
}

void removeLogo(CardController& controller) {
  TPicturesLayer* logo = logoLayer(controller.card());
  if (!logo) return;
  controller.deleteObject(logo);
}

}  // namespace tisnar
