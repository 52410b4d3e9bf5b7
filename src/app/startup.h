// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ini_file.h"
#include "platform/paths.h"

#include <QString>

#include <memory>

namespace tisnar {

/// The language file's name for a language code (0 and unknown codes: "English.ini").
QString languageFileName(int code);

/// Loads "Lang/<name>" under the program folder when it exists, fills the named texts from it
/// (or from the built-in values) and keeps the file for the whole run. A missing or damaged
/// file leaves every text at its built-in value.
void loadLanguage(const QString& programFolder, int code);

/// The language file loaded at start-up, or nullptr when there is none.
const IniFile* languageFile();

/// Numbers shown to the user use the decimal comma from here on; the C locale of the process
/// is left alone so that libraries keep reading "." in their own files.
void useDecimalComma();

/// Computes both data roots and makes sure the user's folder exists.
DataRoots prepareDataRoots();

}  // namespace tisnar
