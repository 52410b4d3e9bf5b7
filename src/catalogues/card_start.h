// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starting a card from a template, a saved project or a blank, with the format the new-card
// wizard holds, and the default card the editor falls back on so that it never stays empty.

#include <QString>
#include <array>
#include <optional>

#include "card/card_model.h"
#include "platform/status.h"

namespace tisnar {

class CardController;

/// What the new-card wizard holds for the next card.
struct CardFormat {
  SizeChoice size = SizeChoice::vsUSA;
  int widthMm = 89;
  int heightMm = 51;
  int bleedMm = 2;
  bool useBleed = false;
  /// The data typed in the wizard ("Ввести сейчас"), poured into the card when set.
  std::optional<std::array<QString, kDataFieldCount>> data;
};

/// Opens the template behind a catalogue thumbnail as a card of `kind` in `format`. A
/// missing or damaged card file is refused and the open card stays.
Status openTemplate(CardController& controller, CardKind kind, const QString& thumbnail,
                    const CardFormat& format);

/// Opens the saved project behind a thumbnail as a card of `kind`, with its own data, size
/// and bleed.
Status openSavedProject(CardController& controller, CardKind kind, const QString& thumbnail);

/// The default business card (blank 5).
void loadDefaultCard(CardController& controller);

/// Whether the editor's canvas holds no object at all.
bool canvasEmpty(const CardController& controller);

}  // namespace tisnar
