// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rewriting the thumbnails of shipped cards: every card file under a folder is loaded, made
// flat and written beside itself as the 150-pixel JPEG the catalogues and the wizard show.
// Run after the cards of a translation are edited, so that their pictures show the new texts.

#include <QString>
#include <QStringList>

#include <optional>

#include "card/card_document.h"
#include "card/card_model.h"

namespace tisnar {

/// The kind a card's folder stands for: "Templates" 1, "Temp_pers" 2, "Temp_comp" 3,
/// "Temp_badge" 4, "Blank" 1, "BlankPriv" 2, "BlankComp" 3, "BlankBedg" 4, tested in that
/// order on the whole folder path, the last match deciding; nothing when none matches.
std::optional<CardKind> cardKindFromFolder(const QString& folderPath);

/// The thumbnail of a card file: its name with the first ".prgi" replaced by ".jpg".
QString thumbnailPathOf(const QString& cardPath);

struct PreviewRegeneration {
  QStringList written;  ///< thumbnails written, in the order of the walk
  QStringList skipped;  ///< cards that could not be loaded or whose picture was not written
};

/// Walks `folder` and its subfolders, linked ones too as long as they lie inside `folder`
/// (a link whose target lies outside is not followed, nor is a card or thumbnail linked from
/// outside read or written), for ".prgi" files (sorted, so that runs are repeatable; a card
/// reached twice through links counts once)
/// and for each: prepares `card`'s canvas empty at its current size, sets the kind from the
/// folder (keeping the previous one when the folder names none), loads the card, flattens
/// it and writes the thumbnail, whole or not at all. A card that fails to load is skipped
/// and its thumbnail left as it was. The card holds the last one loaded afterwards.
PreviewRegeneration regenerateTemplatePreviews(TCard& card, const QString& folder);

}  // namespace tisnar
