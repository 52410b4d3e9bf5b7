/*
 * Wires the debug command that regenerates the template previews from the Localization folder
 * under the program folder, confirms with a message box, and enables the command once it is
 * connected.
 */
#include "shell/ui/debug_binding.h"

#include "documents/card_controller.h"
#include "shell/ui/application.h"
#include "shell/ui/main_window.h"
#include "shell/ui/message_box.h"

#include <QAction>
#include <QString>

namespace tisnar {

QString templateLocalizationFolder(const MainWindow& window) {
  // The folder name is appended directly, so the result is a folder path only when programFolder
  // ends in a separator.
  return window.roots().programFolder + QStringLiteral("Localization/");
}

void bindDebugCommands(MainWindow& window, CardController& controller) {
  QAction* action = window.actions().debugLocalizeTemplates;
  QObject::connect(action, &QAction::triggered, &controller, [&window, &controller] {
    runGuarded([&] {
      controller.regenerateTemplatePreviews(templateLocalizationFolder(window));
      // Shown only after the regeneration call has returned.
      showMessage(QMessageBox::Information, QStringLiteral("Done!"));
      return true;
    });
  });
  action->setEnabled(true);
}

}  // namespace tisnar
