// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The card of a controller, to change as a test arranges it: no undo step is made and no view
// is told, just as when a test builds a TCard of its own. The program changes the card only
// through the controller's operations.

#include "documents/card_controller.h"

namespace tisnar {

struct CardControllerTestAccess {
  static TCard& card(CardController& controller) { return controller.card_; }
};

namespace test {

inline TCard& mutableCard(CardController& controller) { return CardControllerTestAccess::card(controller); }

}  // namespace test
}  // namespace tisnar
