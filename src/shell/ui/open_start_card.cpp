/*
 * Opens the card chosen at start-up: any warning is shown first, then either a blank card, a saved
 * project or a card read from its path.
 */
#include "shell/ui/open_start_card.h"

#include "editor/ui/card_editor.h"
#include "shell/ui/message_box.h"

namespace tisnar {

void openStartCard(CardEditor& editor, const StartCard& start) {
  if (!start.problem.isEmpty()) showMessage(QMessageBox::Warning, start.problem);
  if (start.path.isEmpty())
    editor.openCard(start.kind, start.blank);
  else if (start.isProject)
    editor.openProject(start.kind, start.path);
  else
    editor.openCard(start.kind, 1, start.path);
}

}  // namespace tisnar
