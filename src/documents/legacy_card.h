// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cards of earlier versions (".kzr", INI text) converted into card files (".prgi"). The
// values are carried over as the old file holds them (positions on the 0..300 scale, text
// sizes, colour texts); the card loader reads the result like any card, with the stroke
// sizes doubled since no `Koef` is written.

#include <QString>

#include "platform/ini_file.h"
#include "platform/status.h"

namespace tisnar {

/// What a conversion did.
struct LegacyConversion {
  /// Failure: the target could not be written (nothing was replaced).
  Status written;
  /// Why the source could not be read, when it could not (the target then holds the
  /// defaults, or was kept); or what of it was left out. Empty when all of it was read.
  QString sourceProblem;
  /// The source could not be read at all.
  bool sourceUnreadable = false;
  /// The source could not be read and a file of the target's name was there: it is kept as
  /// it was and nothing is written. Defaults never replace a file that exists.
  bool targetKept = false;
};

/// Reads the legacy file `source` into `ini` for a conversion into `target`. When it cannot
/// be read, says why in `result`; and when `target` exists, marks it kept and returns true:
/// the conversion then writes nothing.
bool readSourceOrKeepTarget(const QString& source, const QString& target, IniFile* ini,
                            LegacyConversion* result);

/// Converts the card `kzrPath` into `prgiPath` (default: the same path with ".prgi"),
/// replacing an existing file. A source that is missing, oversized or not INI gives the
/// card of defaults: `Back` with kind "None", eight layer elements with `LayID` 0 only and
/// the eleven data texts with default keys; but when `prgiPath` exists it is kept and
/// nothing is written (`targetKept`). The source is left in place.
LegacyConversion ConvertKzrCard(const QString& kzrPath, const QString& prgiPath = {});

}  // namespace tisnar
