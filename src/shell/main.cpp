// Start-up: language and named texts first, so that every window is created with its texts;
// then the decimal comma and the data roots; then the main window, which the event loop
// serves until it closes.
#include "platform/settings_store.h"
#include "shell/ui/application.h"
#include "editor/ui/card_editor.h"
#include "output/ui/export_commands.h"
#include "output/ui/print_commands.h"
#include "shell/ui/editor_binding.h"
#include "shell/ui/main_window.h"
#include "shell/ui/startup.h"

int main(int argc, char** argv) {
  tisnar::TisnarApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Tisnar"));
  QCoreApplication::setApplicationName(QStringLiteral("Tisnar Cards"));

  const QString programFolder = tisnar::ProgramFolder();
  tisnar::loadLanguage(programFolder, 0);
  tisnar::useDecimalComma();
  const tisnar::DataRoots roots = tisnar::prepareDataRoots();

  tisnar::applyShellStyle(app);
  tisnar::installToolkitTranslations(app);
  tisnar::MainWindow window(tisnar::SettingsStore::user(), roots);
  auto* editor = new tisnar::CardEditor(&window);
  tisnar::bindEditor(window, *editor);
  tisnar::installExportCommands(window, *editor);
  tisnar::installPrintCommands(window, *editor);
  window.showInStoredState();
  return app.exec();
}
