// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Contact records of earlier versions (".vdf", INI text) converted into record files
// (".bcdb"): every section becomes an element of `DataBase` and every key a text in it, in
// the order of the old file.

#include <QString>

#include "documents/legacy_card.h"

namespace tisnar {

/// Converts the record `vdfPath` into the ".bcdb" beside it, replacing an existing one. A
/// source that is missing, oversized or not INI gives a record with an empty `DataBase`,
/// unless a ".bcdb" of that name exists: that one is kept and nothing is written.
/// Sections and keys whose names could not be read back as element names (blank, or holding
/// "<" or ">", or read as a closing tag or header) are left out. The source stays in place.
LegacyConversion ConvertVdfRecord(const QString& vdfPath);

/// True when `name` reads back as the same element name from a written document.
bool isStorableElementName(QStringView name);

}  // namespace tisnar
