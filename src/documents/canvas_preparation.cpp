// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/canvas_preparation.h"

namespace tisnar {

// Sizes the bitmap from the settings alone; the margin is not passed in separately.
void sizeCanvas(const CardSettings& settings, TCanvas& sender) {
  sender.setBitmapSize(settings.bitmapSizePx(), 0xFFFFFFFF);
}

// Passes the card's own settings and canvas, so the editor's bitmap matches them.
void sizeCanvas(TCard& card) { sizeCanvas(card.settings, card.canvas); }

}  // namespace tisnar
