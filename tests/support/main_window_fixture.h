// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window of the widget tests, made as start-up makes it. A test fixture takes it in
// beside ::testing::Test and keeps the usual names (`window`, `controller`, `editor`):
//
//   makeWindow();  wireAll();           // wired whole, by the program's own wireMainWindow
//   makeWindow();  makeEditor(start);   // the controller and the editor only; the test binds
//                                       // the commands it is about itself
//   makeWindow();  makeController();    // the controller alone (no editor opens a card)
//
// then reveal() shows it and waits until its first activation has opened the start card.
// The window is destroyed before the settings and records it holds; a fixture that gives it
// a settings store or records of its own resets `window` in its TearDown. Widget tests only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSignalSpy>

#include <memory>

#include "app/application.h"
#include "app/editor_binding.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "database/record_store.h"
#include "documents/card_controller.h"
#include "editor/card_editor.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "startup/start_card.h"
#include "support/test_env.h"

namespace tisnar::test {

struct MainWindowFixture {
  /// Makes the main window over `roots`, with `store` or else with a settings file of its own
  /// in a scratch folder.
  void makeWindow(const DataRoots& roots = CurrentDataRoots(), SettingsStore* store = nullptr) {
    initShellResources();
    if (!store) {
      settings = std::make_unique<SettingsStore>(
          QDir(scratchDir()).filePath(QStringLiteral("Tisnar Cards.ini")));
      store = settings.get();
    }
    windowSettings = store;
    window = std::make_unique<MainWindow>(*store, roots);
  }

  /// Gives the window its card controller, over the window's roots.
  void makeController() { controller = new CardController(window->roots(), window.get()); }

  /// Gives the window its card controller and the card editor bound to it; `start` opens once
  /// the window is revealed.
  void makeEditor(const StartCard& start = {}) {
    makeController();
    editor = new CardEditor(*controller, controller->reporter(), window->roots(), window.get());
    bindEditor(*window, *editor, start);
  }

  /// Wires the window as the program does, with a contact database over the window's
  /// settings and user folder.
  void wireAll(const StartCard& start = {}) {
    records = std::make_unique<RecordStore>(*windowSettings, window->roots().userDataFolder);
    parts = wireMainWindow(*window, window->roots(), *records, start);
    controller = parts.controller;
    editor = parts.editor;
  }

  /// Shows the window (at `size`, when given) and waits for its first reveal: the start card
  /// is open then.
  void reveal(QSize size = {}) {
    if (size.isValid()) window->resize(size);
    QSignalSpy revealed(window.get(), &MainWindow::revealed);
    window->show();
    ASSERT_TRUE(revealed.wait(2000));
    QApplication::processEvents();
  }

  std::unique_ptr<SettingsStore> settings;  ///< the window's own, unless it was given one
  SettingsStore* windowSettings = nullptr;  ///< the store the window was made with
  std::unique_ptr<RecordStore> records;     ///< the contact database of wireAll
  std::unique_ptr<MainWindow> window;
  CardController* controller = nullptr;
  CardEditor* editor = nullptr;
  MainWindowParts parts;  ///< what wireAll made
};

}  // namespace tisnar::test
