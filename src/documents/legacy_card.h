#pragma once

// Cards of earlier versions (".kzr", INI text) converted into card files (".prgi"). The
// values are carried over as the old file holds them (positions on the 0..300 scale, text
// sizes, colour texts); the card loader reads the result like any card, with the stroke
// sizes doubled since no `Koef` is written.

#include <QString>

#include "platform/status.h"

namespace tisnar {

/// What a conversion did.
struct LegacyConversion {
  /// Failure: the target could not be written (nothing was replaced).
  Status written;
  /// Why the source could not be read, when it could not; the target then holds the
  /// defaults. Empty when the source was read.
  QString sourceProblem;
};

/// Converts the card `kzrPath` into `prgiPath` (default: the same path with ".prgi"),
/// replacing an existing file. A source that is missing, oversized or not INI gives the
/// card of defaults: `Back` with kind "None", eight layer elements with `LayID` 0 only and
/// the eleven data texts with default keys. The source is left in place.
LegacyConversion ConvertKzrCard(const QString& kzrPath, const QString& prgiPath = {});

}  // namespace tisnar
