// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every window of the program, made as start-up makes them: the main window wired whole
// (its bindings create the dialogs it owns), plus the windows made where they are shown
// (about, first start, error report, print check).

#include "output/ui/preflight_window.h"
#include "platform/settings_store.h"
#include "startup/first_start.h"
#include "app/about_dialog.h"
#include "app/error_report_window.h"
#include "app/first_start_window.h"
#include "app/main_window.h"
#include "texts/window_texts.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"

#include <QDir>
#include <QDialog>

#include <memory>

namespace tisnar::test {

struct AppWindows : MainWindowFixture {
  AppWindows() : roots(CurrentDataRoots()) {
    makeWindow(roots);
    wireAll();
    firstStart = std::make_unique<FirstStart>(roots, *settings);
    about = std::make_unique<AboutDialog>();
    firstStartWindow = std::make_unique<FirstStartWindow>(*firstStart);
    errorReport = std::make_unique<ErrorReportWindow>();
    preflight = std::make_unique<PreflightWindow>(std::vector<PreflightProblem>{
        {0, 0, QStringLiteral("Фон"), QStringLiteral("разрешение 150 dpi")}});
  }

  /// Every window, in the order of the sections.
  QList<QWidget*> windows() const {
    QList<QWidget*> all{window.get(), about.get(), firstStartWindow.get(), errorReport.get(),
                        preflight.get()};
    for (QDialog* child : window->findChildren<QDialog*>()) all << child;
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

  DataRoots roots;
  std::unique_ptr<FirstStart> firstStart;
  std::unique_ptr<AboutDialog> about;
  std::unique_ptr<FirstStartWindow> firstStartWindow;
  std::unique_ptr<ErrorReportWindow> errorReport;
  std::unique_ptr<PreflightWindow> preflight;
};

}  // namespace tisnar::test
