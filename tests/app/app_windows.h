// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every window of the program, made as start-up makes them: the main window with all its
// bindings (which create the dialogs it owns), plus the windows made where they are
// shown (about, first start, error report, print check).

#include "database/record_store.h"
#include "documents/card_controller.h"
#include "editor/card_editor.h"
#include "output/ui/preflight_window.h"
#include "output/ui/print_commands.h"
#include "platform/settings_store.h"
#include "startup/first_start.h"
#include "startup/start_card.h"
#include "app/about_dialog.h"
#include "app/application.h"
#include "app/catalogue_binding.h"
#include "app/editor_binding.h"
#include "app/error_report_window.h"
#include "app/first_start_window.h"
#include "app/main_window.h"
#include "app/picture_binding.h"
#include "app/preflight_binding.h"
#include "app/qr_binding.h"
#include "texts/window_texts.h"
#include "support/test_env.h"

#include <QDir>
#include <QDialog>

#include <memory>

namespace tisnar::test {

struct AppWindows {
  AppWindows()
      : settings(QDir(scratchDir()).filePath(QStringLiteral("Tisnar Cards.ini"))),
        roots(CurrentDataRoots()),
        records(settings, roots.userDataFolder),
        firstStart(roots, settings) {
    initShellResources();
    main = std::make_unique<MainWindow>(settings, roots);
    auto* controller = new CardController(roots, main.get());
    auto* editor = new CardEditor(*controller, controller->reporter(), controller->roots(), main.get());
    const StartCard start;
    bindEditor(*main, *editor, start);
    auto* exports = installExportCommands(*main, *controller);
    auto* prints = installPrintCommands(*main, *controller);
    prints->setRecordStore(&records);
    bindPreflight(*main, *controller, exports, prints);
    installDatabaseCommands(*main, *controller, records);
    bindCatalogues(*main, *controller, start);
    bindPictureCatalogues(*main, *controller, *editor);
    bindQrCode(*main, *controller);
    about = std::make_unique<AboutDialog>();
    firstStartWindow = std::make_unique<FirstStartWindow>(firstStart);
    errorReport = std::make_unique<ErrorReportWindow>();
    preflight = std::make_unique<PreflightWindow>(std::vector<PreflightProblem>{
        {0, 0, QStringLiteral("Фон"), QStringLiteral("разрешение 150 dpi")}});
  }

  /// Every window, in the order of the sections.
  QList<QWidget*> windows() const {
    QList<QWidget*> all{main.get(), about.get(), firstStartWindow.get(), errorReport.get(),
                        preflight.get()};
    for (QDialog* child : main->findChildren<QDialog*>()) all << child;
    QList<QWidget*> ordered;
    for (QStringView section : kWindowSections) {
      for (QWidget* w : all) {
        if (w->objectName() == section) ordered << w;
      }
    }
    for (QWidget* w : all) {
      if (!ordered.contains(w)) ordered << w;  // a window without a section: the test says so
    }
    return ordered;
  }

  SettingsStore settings;
  DataRoots roots;
  RecordStore records;
  FirstStart firstStart;
  std::unique_ptr<MainWindow> main;
  std::unique_ptr<AboutDialog> about;
  std::unique_ptr<FirstStartWindow> firstStartWindow;
  std::unique_ptr<ErrorReportWindow> errorReport;
  std::unique_ptr<PreflightWindow> preflight;
};

}  // namespace tisnar::test
