// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "База данных" commands of the main window: "Открыть базу", "Новая запись", "Поиск
// записей", "Импорт контактов..." and "Экспорт контактов...". The database and search
// windows are created once here and kept for the run; a record chosen in them reaches the
// card through the `Apply` function the shell hands in.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "database/record_store.h"
#include "card/card_model.h"
#include "platform/reporter.h"
#include "platform/status.h"

class QDialog;
class QWidget;

namespace tisnar {

class DatabaseWindow;
class SearchWindow;

class DatabaseCommands : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    /// Shows a window modally and returns its result (default: exec).
    std::function<int(QDialog* dialog)> exec;
    /// The files to import; empty when cancelled.
    std::function<QStringList()> chooseImportFiles;
    /// The file to export to; empty when cancelled.
    std::function<QString()> chooseExportFile;
  };
  using Apply = std::function<void(const std::array<QString, kDataFieldCount>& fields)>;

  /// Notices, questions and failures of the commands and their windows go to `reporter`,
  /// which outlives them.
  DatabaseCommands(RecordStore& store, const Reporter& reporter, QWidget* window, Apply apply);

  void setHooks(Hooks hooks);

  DatabaseWindow* databaseWindow() const { return database_; }
  SearchWindow* searchWindow() const { return search_; }

  /// "Открыть базу".
  void openDatabase();
  /// "Новая запись": the lists loaded, a new record of the current view started, then shown.
  void newRecord();
  /// "Поиск записей".
  void findRecords();
  /// "Импорт контактов...": every chosen file is read first; a bad one adds nothing.
  void importContactFiles();
  /// "Экспорт контактов...".
  void exportContactFile();

 private:
  void showDatabase();

  RecordStore& store_;
  const Reporter& reporter_;
  QWidget* window_;
  Apply apply_;
  Hooks hooks_;
  DatabaseWindow* database_ = nullptr;
  SearchWindow* search_ = nullptr;
};

}  // namespace tisnar
