// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts from outside (the language file, contact records, card and file names) shown where
// the toolkit takes a text for markup when it looks like markup: a tool tip, an automatic
// label. Shown as markup, such a text could load any local file as a picture.

#include <QString>

namespace tisnar {

/// `text` in the form a tool tip shows exactly as written: the text itself when the toolkit
/// would show it as plain text anyway, else the text escaped into a paragraph of markup (its
/// line breaks kept), so that no tag in it takes effect.
QString plainToolTip(const QString& text);

}  // namespace tisnar
