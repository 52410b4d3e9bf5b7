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
#include "editor/card_model.h"
#include "platform/status.h"

class QDialog;
class QWidget;

namespace tisnar {

class DatabaseWindow;
class SearchWindow;
struct MainActions;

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
    /// A notice with an OK button.
    std::function<void(const QString& message)> inform;
    /// A failure for the error window.
    std::function<void(const Status& status)> error;
  };
  using Apply = std::function<void(const std::array<QString, kDataFieldCount>& fields)>;

  DatabaseCommands(RecordStore& store, QWidget* window, Apply apply);

  void setHooks(Hooks hooks);
  /// Connects the database actions of the main window and enables them.
  void connectActions(const MainActions& actions);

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
  QWidget* window_;
  Apply apply_;
  Hooks hooks_;
  DatabaseWindow* database_ = nullptr;
  SearchWindow* search_ = nullptr;
};

}  // namespace tisnar
