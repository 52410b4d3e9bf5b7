// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/catalogue_binding.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "startup/start_card.h"

#include <QString>

#include <memory>

namespace tisnar {

class CardController;
class CardEditor;
class CatalogueCommands;
class DatabaseCommands;
class ExportCommands;
class MainWindow;
class PrintCommands;
class RecordStore;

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

/// What wiring the main window made; every part is owned by the window.
struct MainWindowParts {
  CardController* controller = nullptr;
  CardEditor* editor = nullptr;
  ExportCommands* exports = nullptr;
  PrintCommands* prints = nullptr;
  DatabaseCommands* database = nullptr;
  CatalogueWindows catalogues;
  CatalogueCommands* pictures = nullptr;
};

/// Gives the main window its card controller and editor and binds every command, window and
/// check to them: the editor (which opens `start` once the window is revealed), export,
/// print and the print check, the contact database in `records` (which must outlive the
/// window), the catalogues, the pictures, the QR code, the debug commands and the error
/// report. The program and the tests' main window are wired by this one function.
MainWindowParts wireMainWindow(MainWindow& window, const DataRoots& roots, RecordStore& records,
                               const StartCard& start);

}  // namespace tisnar
