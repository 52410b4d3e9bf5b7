// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/paths.h"
#include "app/main_actions.h"

#include <QMainWindow>
#include <QSize>

#include <functional>

class QLabel;

namespace tisnar {

class DataStrip;
class PropertyPanel;
class SettingsStore;
class ShellCommands;

/// The main editor window as a window: its parts (toolbar, menu, canvas slot, property panel,
/// data strip, status field), its size and state kept between runs, the reveal after start,
/// the close question, and the shell's own commands. The editor plugs its canvas, pages and
/// commands into the parts this class exposes; editor behaviour lives elsewhere.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kRevealDelayMs = 100;
  static constexpr int kStatusFieldWidth = 200;

  MainWindow(SettingsStore& settings, DataRoots roots, QWidget* parent = nullptr);
  ~MainWindow() override;

  const MainActions& actions() const { return actions_; }
  ShellCommands* shellCommands() const { return commands_; }
  PropertyPanel* propertyPanel() const { return panel_; }
  DataStrip* dataStrip() const { return strip_; }
  const DataRoots& roots() const { return roots_; }
  SettingsStore& settings() const { return settings_; }

  /// Puts the canvas control in the centre, replacing the placeholder; the window takes it.
  void setCanvasWidget(QWidget* canvas);
  QWidget* canvasWidget() const { return canvas_; }

  /// The card kind caption of the status bar ("Визитная карта"); empty until a card is loaded.
  void setStatusCaption(const QString& caption);
  QString statusCaption() const;

  /// Shows the window in the state read from the settings (normal, minimized or maximized).
  void showInStoredState();
  /// The client size and window state read from the settings at creation.
  QSize storedClientSize() const { return storedSize_; }
  int storedWindowState() const { return storedState_; }

  /// Whether resizes are written to the settings (on from the end of the first activation).
  bool sizePersistence() const { return sizePersistence_; }

  /// Whether the open card has changes; without it the close question is always asked.
  void setUnsavedChangesCheck(std::function<bool()> check) { hasUnsavedChanges_ = std::move(check); }
  bool hasUnsavedChanges() const { return !hasUnsavedChanges_ || hasUnsavedChanges_(); }
  /// The save question "Сохранить текущий проект?" (Да, Нет, Отмена) before the open card is
  /// closed or replaced. True when the card may go: "Нет", or "Да" and the save left no
  /// unsaved changes; false for "Отмена" and for a save that did not happen (its name window
  /// cancelled, a refused name or a failure), so the card stays.
  bool askToSave();

 Q_SIGNALS:
  /// The first activation: the editor fits its canvas to the wizard's current size here.
  void firstActivated();
  /// The window has become opaque after start; the start window is shown from here.
  void revealed();
  /// The close question was answered Yes or No; the editor releases its work before the
  /// data-field texts are stored.
  void closing();

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildLayout();
  void loadSettings();
  void storeDataFields();
  void persistGeometry();
  void reveal();

  SettingsStore& settings_;
  DataRoots roots_;
  MainActions actions_;
  ShellCommands* commands_ = nullptr;
  PropertyPanel* panel_ = nullptr;
  DataStrip* strip_ = nullptr;
  QWidget* canvasSlot_ = nullptr;
  QWidget* canvas_ = nullptr;
  QLabel* statusField_ = nullptr;
  QSize storedSize_;
  int storedState_ = 2;
  bool sizePersistence_ = false;
  bool activated_ = false;
  int lastWrittenState_ = -1;
  QSize lastWrittenSize_;
  std::function<bool()> hasUnsavedChanges_;
};

}  // namespace tisnar
