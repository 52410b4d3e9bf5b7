// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "startup/start_card.h"

namespace tisnar {

class CardController;
class CardEditor;
class DatabaseCommands;
class ExportCommands;
class PrintCommands;
class RecordStore;
class MainWindow;

/// Plugs the card editor into the main window: its canvas into the centre, its pages into the
/// property panel, the menu, toolbar, context-menu and data-strip commands into its
/// operations, and its questions into the program's message boxes. `start` is the card
/// opened once the window is revealed.
void bindEditor(MainWindow& window, CardEditor& editor, const StartCard& start = {});

/// Creates the export commands of the open card and ties them to the window's menu, the
/// "Сохранить как..." button and the panel.
ExportCommands* installExportCommands(MainWindow& window, CardController& controller);

/// Creates the print commands (print window, print layout, full-screen preview) and ties them
/// to the window's menu and toolbar.
PrintCommands* installPrintCommands(MainWindow& window, CardController& controller);

/// Creates the database commands and ties them to the window's "База данных" menu and data
/// panel; a chosen record is poured into the card. The store must outlive the window.
DatabaseCommands* installDatabaseCommands(MainWindow& window, CardController& controller, RecordStore& store);

}  // namespace tisnar
