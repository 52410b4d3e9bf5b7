// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What undo and redo bring back: the card's settings, its texts and the record of every
// object, each under the object's identity. A state holds no pixels of its own (a picture's
// bitmap is shared with its layer), so keeping one per step costs little.

#include <QStringList>

#include <array>
#include <vector>

#include "card/card_document.h"
#include "card/object_record.h"

namespace tisnar {

struct CardState {
  struct Entry {
    quint64 id = 0;
    ObjectRecord record;
    bool operator==(const Entry&) const = default;
  };

  CardSettings settings;
  std::array<QString, kDataFieldCount> dataTexts;
  QStringList freeTexts;
  /// Objects bottom to top.
  std::vector<Entry> objects;

  bool operator==(const CardState&) const = default;
};

/// Gives every object layer of the editor's canvas that has none an identity of its own.
void assignObjectIds(TCanvas& canvas, quint64& nextId);

/// The card as it stands. Objects need identities (assignObjectIds) first.
CardState captureCardState(const TCard& card);

/// Makes the card what `state` describes, touching only what differs: objects that are gone
/// are removed, objects that came back or changed are rebuilt from their records (a move is
/// only a move), and the z-order is restored. Background and frame are repainted when they
/// differ. Layers that are no objects (the grid) stay where they are.
void restoreCardState(TCard& card, const CardState& state);

}  // namespace tisnar
