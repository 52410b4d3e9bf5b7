// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "startup/start_card.h"

namespace tisnar {

class CardController;

/// Opens the start card once the main window is revealed: the card file the
/// program was started with, or the default card after a message saying why that file
/// could not be opened.
void openStartCard(CardController& controller, const StartCard& start);

}  // namespace tisnar
