// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The card's contact data on the card: the eleven data fields feed the data texts (tags
// 10..20). These are the model's operations behind the data strip; the strip's edits show
// card.dataTexts and call them.

#include <QImage>
#include <array>

#include "card/card_document.h"

namespace tisnar {

class TTextLayer;

/// Re-renders every data text (tags 10..20) from its field and stored style, in collection
/// order, each keeping its place in the z-order; the texts of fields the card kind does not
/// use are hidden, sent to the bottom and parked outside the card. The caller clears the
/// selection afterwards. "Обновить данные на визитке" runs this.
void updateDataTexts(TCard& card);

/// Takes the fields of a contact record (tag order, empty values included) into the card's
/// data fields and refreshes the data texts. The contact database calls this when its
/// window closed with OK.
void takeContactFields(TCard& card, const std::array<QString, kDataFieldCount>& fields);

/// One data field edited: stores the text and re-renders the field's text on the card, if
/// the card has one (the edit's key release). Returns the new layer, or null.
TTextLayer* setDataFieldText(TCard& card, DataField field, const QString& text);

/// "Копировать визитку": the flat card picture to put on the clipboard.
QImage copyCardPicture(const TCard& card);

}  // namespace tisnar
