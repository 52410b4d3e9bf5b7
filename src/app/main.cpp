// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: language and named texts first, so that every window is created with its texts;
// then the decimal comma, the data roots and the first start; then the card controller and
// the main window, which the event loop serves until it closes.
#include "database/record_store.h"
#include "platform/settings_store.h"
#include "app/application.h"
#include "app/display_check.h"
#include "app/first_start_window.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/window_localizer.h"
#include "tisnar_version.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kHelp =
    "Usage: tisnar [CARD.prgi]\n"
    "  or:  tisnar --help | --version\n"
    "\n"
    "Tisnar designs business cards, contact cards, company cards and badges on a layered\n"
    "canvas, prints them many to a sheet with cutting marks and exports them for the print\n"
    "shop. Its windows are in Russian.\n"
    "\n"
    "Arguments:\n"
    "  CARD.prgi            a card file to open at start; without it the start window\n"
    "                       offers the templates, the saved projects and a new card\n"
    "\n"
    "Options:\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 when the main window is closed; not 0 when the program cannot start\n"
    "(for example, without a display).\n"
    "\n"
    "The command-line tool tisnar-batch exports, prints and checks cards without a window.\n";

/// Answers --help and --version before any window system is needed; true when it did.
bool answeredCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs("tisnar " TISNAR_VERSION "\nCopyright (C) 2026 The Tisnar developers.\n"
                            TISNAR_VERSION_NOTICE, stdout);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (answeredCommandLine(argc, argv)) return 0;
  if (QString why; !tisnar::displayReachable(std::chrono::seconds(3), &why)) {
    std::fprintf(stderr, "tisnar: %s\n", qPrintable(why));
    return 1;
  }
  tisnar::restartIfTheToolkitLosesTheDisplay(argv);
  tisnar::TisnarApplication app(argc, argv);
  tisnar::toolkitStarted();
  QCoreApplication::setOrganizationName(QStringLiteral("Tisnar"));
  QCoreApplication::setApplicationName(QStringLiteral("Tisnar Cards"));

  const QString programFolder = tisnar::ProgramFolder();
  tisnar::loadLanguage(programFolder, 0);
  tisnar::useDecimalComma();
  const tisnar::DataRoots roots = tisnar::CurrentDataRoots();

  tisnar::applyShellStyle(app);
  tisnar::installToolkitTranslations(app);
  tisnar::runFirstStart(roots, tisnar::SettingsStore::user());
  tisnar::StartCard startCard = tisnar::chooseStartCard(QCoreApplication::arguments());
  startCard.startWindow = startCard.path.isEmpty() && startCard.problem.isEmpty();
  tisnar::RecordStore records(tisnar::SettingsStore::user(), roots.userDataFolder);
  tisnar::MainWindow window(tisnar::SettingsStore::user(), roots);
  tisnar::wireMainWindow(window, roots, records, startCard);
  // Every window exists now; each takes its texts from the language file before any is shown.
  tisnar::localizeWindowTree(&window, tisnar::languageFile());
  tisnar::localizeWindowsAsShown(&app, tisnar::languageFile());
  window.showInStoredState();
  return app.exec();
}
