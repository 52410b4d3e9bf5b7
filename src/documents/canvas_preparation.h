// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Preparing a canvas before a card is loaded onto it: the working bitmap sized for the
// card's settings and cleared to white.

#include "card/card_document.h"

namespace tisnar {

/// Sizes `sender`'s working bitmap for a card of `settings` (size choice, millimetres,
/// bleed, resolution) and clears it to opaque white. The margin in pixels follows from the
/// settings.
void sizeCanvas(const CardSettings& settings, TCanvas& sender);
/// The same for the editor's canvas.
void sizeCanvas(TCard& card);

}  // namespace tisnar
