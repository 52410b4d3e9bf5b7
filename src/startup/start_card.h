// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which card the editor opens at start: the card file named on the command line (as a file
// manager passes it), else the default business card.

#include <QString>
#include <QStringList>

#include "card/card_model.h"

namespace tisnar {

struct StartCard {
  CardKind kind = CardKind::ckBusinessCard;
  /// The blank opened when no file is: blank 5 of business cards.
  int blank = 5;
  /// The card file to open instead; empty for the blank.
  QString path;
  /// The file carries data fields or a card size, so it opens as a saved project does.
  bool isProject = false;
  /// Why the file named could not be opened, for a message; the blank opens then.
  QString problem;
  /// No file was named: the start window offers the ways to begin instead of the blank.
  bool startWindow = false;
};

/// The card kind a card file belongs to by the folder it lies in (a blank, template or
/// project folder of a kind); a business card for any other folder.
CardKind cardKindOfFolder(const QString& path);

/// Decides the start card from the program's arguments (the program name first). The first
/// argument that is not an option names the card file; a missing file, or one that is not a
/// card, gives the default card with a `problem` that says so.
StartCard chooseStartCard(const QStringList& arguments);

}  // namespace tisnar
