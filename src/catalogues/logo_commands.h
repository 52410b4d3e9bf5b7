// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The logo commands: the last picture layer of the card in layer order is its logo. A logo
// comes from the logo catalogue (a group and a file name) or from any picture file; it is
// added when the card has no picture yet and replaces the logo's picture otherwise.

#include "documents/card_controller.h"
#include "card/picture_layer.h"

namespace tisnar {

/// Where a picture comes from: a catalogue group and the picture's full path in it, or a
/// file (empty group).
struct PictureSource {
  QString path;
  QString group;  ///< the logo catalogue group; empty for a file
  bool fromCatalogue() const { return !group.isEmpty(); }
};

/// The card's logo: its last picture layer in layer order, or null.
TPicturesLayer* logoLayer(const TCard& card);

/// Puts a logo on the card: replaces the logo's picture, or adds a new picture layer with
/// the picture's proportions. Returns the logo layer, null when the picture could not be
/// read (reported; the card is left as it was).
TPositionedLayer* placeLogo(CardController& controller, const PictureSource& source);

/// Shows another picture in a picture layer, one undo step: crop and grey are dropped, the
/// layer keeps its left, top and right edges and takes the new picture's proportions. A
/// picture that cannot be read is reported and leaves the layer as it was.
bool replacePictureFrom(CardController& controller, TPositionedLayer* layer,
                        const PictureSource& source);

/// "Нет": removes the logo; a card without pictures is left as it is.
void removeLogo(CardController& controller);

}  // namespace tisnar
