// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/ui/database_commands.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>

#include "database/contact_export.h"
#include "database/contact_import.h"
#include "database/ui/database_window.h"
#include "database/ui/search_window.h"
#include "texts/named_texts.h"

namespace tisnar {

// Builds one database window and one search window under the given widget, keeps them for its own
// lifetime, and turns the menu commands into calls on them. Hooks stand in for modal showing and
// for the file dialogs, and the constructor installs the defaults through setHooks. The search
// window's openDatabase hook leads back into showDatabase, so a record found by search reaches
// apply_ by the same accepted-close path. Import reads every chosen file before storing anything,
// export writes one file, and both tell their outcome through the reporter.
DatabaseCommands::DatabaseCommands(RecordStore& store, const Reporter& reporter, QWidget* window, Apply apply)
    : QObject(window), store_(store), reporter_(reporter), window_(window), apply_(std::move(apply)) {
  database_ = new DatabaseWindow(store_, reporter_, window_);
  search_ = new SearchWindow(store_, *database_, reporter_, window_);
  // Must come after both windows exist, because setHooks also installs a hook on search_.
  setHooks({});
}

void DatabaseCommands::setHooks(Hooks hooks) {
  hooks_ = std::move(hooks);
  // An empty hook gets its default, so a caller may replace only one of them, such as exec in a
  // test.
  if (!hooks_.exec) hooks_.exec = [](QDialog* d) { return d->exec(); };
  if (!hooks_.chooseImportFiles)
    hooks_.chooseImportFiles = [this] {
      return QFileDialog::getOpenFileNames(window_, namedText(NamedText::CAPTION_IMPORT_CONTACTS),
                                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                           namedText(NamedText::CAPTION_CONTACT_FILES));
    };
  if (!hooks_.chooseExportFile)
    hooks_.chooseExportFile = [this] {
      return QFileDialog::getSaveFileName(
          window_, namedText(NamedText::CAPTION_EXPORT_CONTACTS),
          QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("contacts.vcf")),
          QStringLiteral("vCard (*.vcf)"));
    };
  // The search window's hooks are replaced as a whole, with only openDatabase set.
  SearchWindow::Hooks searchHooks;
  searchHooks.openDatabase = [this] { showDatabase(); };
  search_->setHooks(std::move(searchHooks));
}

void DatabaseCommands::showDatabase() {
  // The fields go to apply_ only on Accepted and only when apply_ is set; a close with "Закрыть"
  // passes nothing.
  if (hooks_.exec(database_) == QDialog::Accepted && apply_) apply_(database_->fields());
}

void DatabaseCommands::openDatabase() { showDatabase(); }

void DatabaseCommands::newRecord() {
  // The list is rebuilt first so that the new entry is added to the current records of the view.
  database_->loadLists();
  database_->createRecord();
  showDatabase();
}

// The dialog result is ignored; a confirmed hit opens the database through the search hook.
void DatabaseCommands::findRecords() { hooks_.exec(search_); }

void DatabaseCommands::importContactFiles() {
  const QStringList files = hooks_.chooseImportFiles();
  // A cancelled dialog imports nothing and shows no message.
  if (files.isEmpty()) return;
  Status status;
  ImportSummary summary;
  {
    // every record is a file written safely, so a large address book takes a few seconds
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out of this block.
    struct Restore {
      ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    QList<ContactRecord> all;
    for (const QString& file : files) {
      QList<ContactRecord> contacts;
      status = readContactFile(file, &contacts);
      // The first file that cannot be read stops the loop, keeps its failure in status and leaves
      // all empty of imports.
      if (!status) break;
      all += contacts;
    }
    if (status) {
      status = importContacts(store_, all, &summary);
      // Runs only after a successful import.
      database_->loadLists();  // what was added shows the next time the window opens
    }
  }
  if (!status) {
    reporter_.failure(status);
    return;
  }
  QString message = namedText(NamedText::MSG_CONTACTS_IMPORTED)
                        .arg(summary.companies)
                        .arg(summary.employees)
                        .arg(summary.specialists);
  // The merged and skipped sentences are added only when nonzero: 3 merged and 0 skipped add one
  // sentence.
  if (summary.merged > 0)
    message += u' ' + namedText(NamedText::MSG_CONTACTS_MERGED).arg(summary.merged);
  if (summary.skipped > 0)
    message += u' ' + namedText(NamedText::MSG_CONTACTS_SKIPPED).arg(summary.skipped);
  reporter_.information(message);
}

void DatabaseCommands::exportContactFile() {
  const QString path = hooks_.chooseExportFile();
  if (path.isEmpty()) return;
  ExportSummary summary;
  // A failed export reports its status and shows no summary.
  if (Status s = exportContacts(store_, path, &summary); !s) {
    reporter_.failure(s);
    return;
  }
  QString message = namedText(NamedText::MSG_CONTACTS_EXPORTED).arg(summary.cards);
  if (summary.skipped > 0)
    message += u' ' + namedText(NamedText::MSG_RECORDS_SKIPPED).arg(summary.skipped);
  reporter_.information(message);
}

}  // namespace tisnar
