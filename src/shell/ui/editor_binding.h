#pragma once

namespace tisnar {

class CardEditor;
class MainWindow;

/// Plugs the card editor into the main window: its canvas into the centre, its pages into the
/// property panel, the menu, toolbar, context-menu and data-strip commands into its
/// operations, and its questions into the program's message boxes.
void bindEditor(MainWindow& window, CardEditor& editor);

}  // namespace tisnar
