// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where card files live and what they are called: the shipped blanks by kind and number,
// the user's project and template folders, the number a new template gets, and the check
// of a typed project name. Nothing here writes a file.

#include <QString>

#include "card/card_document.h"
#include "platform/status.h"

namespace tisnar {

/// The file of blank `num` of a kind: the program folder + the kind's blank folder + num +
/// ".prgi".
QString blankPath(const QString& programFolder, CardKind kind, int num);

/// 2 + the number of ".prgi" files in a folder (the stem a new template is given).
int firstTemplateNumber(const QString& folder);
/// The stem of a new template in `folder`: firstTemplateNumber, or the next number after it whose
/// card and picture are both free, so that no template is ever replaced.
QString newTemplateStem(const QString& folder);

/// Checks the name typed for a project: a file name, not a path. Surrounding blanks and a
/// typed ".prgi" are dropped; an empty name, "." or "..", a path separator, a character that
/// Windows cannot store (files travel there), a trailing dot, a device name or an overlong name is
/// refused with a message for the name window. `*cleaned` receives the name to use.
Status checkProjectName(const QString& typed, QString* cleaned = nullptr);

/// The project folder of a kind under the user's data folder.
QString projectFolder(const DataRoots& roots, CardKind kind);
/// The user's own template folder of a kind ("…/Z-Custom/").
QString userTemplateFolder(const DataRoots& roots, CardKind kind);

/// The card file a project saved under `typedName` is written to; empty for a refused name.
QString projectFileOf(const TCard& card, const QString& typedName);

}  // namespace tisnar
