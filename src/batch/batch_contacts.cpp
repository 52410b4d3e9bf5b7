// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_contacts.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "batch/batch_arguments.h"
#include "batch/batch_report.h"
#include "database/contact_export.h"
#include "database/contact_import.h"
#include "database/record_store.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "startup/first_start.h"

namespace tisnar {

namespace {

// Shared by import-contacts and export-contacts, so both accept the same data folder, settings and
// verbose options.
QList<BatchOptionDeclaration> databaseOptions() {
  return {
      {{},
       QStringLiteral("--data-folder"),
       QStringLiteral("DIR"),
       QStringLiteral("the user data folder that holds Data/Base (default: the program's own, "
                      "~/.local/share/Tisnar Cards)")},
      {{},
       QStringLiteral("--settings"),
       QStringLiteral("FILE"),
       QStringLiteral("the settings file that holds the record counters (default: the "
                      "program's own)")},
      {QStringLiteral("-v"),
       QStringLiteral("--verbose"),
       {},
       QStringLiteral("print one summary line")},
  };
}

struct ContactOptions {
  QStringList files;
  QString dataFolder;
  QString settings;
  bool verbose = false;
};

// An empty data folder or settings path means it was not given and the program's own is used; a
// repeated option keeps its last value.
ContactOptions contactOptions(const BatchArguments& line) {
  ContactOptions o;
  o.files = line.positional;
  o.dataFolder = line.last(u"--data-folder").value_or(QString());
  o.settings = line.last(u"--settings").value_or(QString());
  o.verbose = line.has(u"--verbose");
  return o;
}

// `ownSettings` is declared before `store` so it is destroyed after the store that was built from
// it.
struct Database {
  std::unique_ptr<SettingsStore> ownSettings;
  std::unique_ptr<RecordStore> store;
};

// With --settings a settings store of its own is opened from that file and kept alive in the
// result; otherwise the user's shared settings store is used.
Database openDatabase(const ContactOptions& o) {
  Database db;
  SettingsStore* settings = &SettingsStore::user();
  if (!o.settings.isEmpty()) {
    db.ownSettings = std::make_unique<SettingsStore>(o.settings);
    settings = db.ownSettings.get();
  }
  db.store = std::make_unique<RecordStore>(
      *settings, o.dataFolder.isEmpty() ? UserDataFolder() : o.dataFolder);
  return db;
}

// The user's tree before the program has ever run is made the way the program's first start
// makes it (seeded, old records converted), never just by writing into it.
void runFirstStartOf(const ContactOptions& o) {
  // A separate settings store is opened here, closed again when this function returns.
  std::unique_ptr<SettingsStore> own;
  if (!o.settings.isEmpty()) own = std::make_unique<SettingsStore>(o.settings);
  const DataRoots roots{ProgramFolder(), o.dataFolder.isEmpty()
                                             ? UserDataFolder()
                                             : NormalizeFolderPath(o.dataFolder)};
  runFirstStartWithoutWindow(roots, own ? *own : SettingsStore::user());
}

}  // namespace

// Built once on the first call, like every command declaration.
const BatchCommandDeclaration& importContactsCommand() {
  static const BatchCommandDeclaration declaration = [] {
    BatchCommandDeclaration c;
    c.name = QStringLiteral("import-contacts");
    c.summary = QStringLiteral("vCard and CSV files into the contact database");
    c.synopsis = QStringLiteral("FILE... [options]");
    c.description = {
        QStringLiteral(
            "Adds the contacts of vCard files (2.1, 3.0, 4.0) and CSV files to the contact "
            "database; - reads one file from standard input. A contact with a company becomes an "
            "employee of that company (the company is created when no company has that exact "
            "name), one without becomes a private specialist. CSV files name their columns in "
            "the first line with the record keys (Company, Person, Job, Phone1 ...), the form's "
            "labels (Компания, Ф.И.О. ...) or the headers of Outlook, Google Contacts and "
            "Thunderbird exports."),
        QStringLiteral("Every file is read and checked first: when one cannot be read nothing "
                       "is added. A contact without a name, or one the database holds already, "
                       "is skipped.")};
    c.options = databaseOptions();
    c.exitStatus = QStringLiteral(
        "0 done, 2 usage error, 3 a file missing, unreadable or importing nothing, 4 the "
        "database cannot be written.");
    c.examples = {QStringLiteral("tisnar-batch import-contacts phone.vcf clients.csv"),
                  QStringLiteral("tisnar-batch import-contacts - < contacts.vcf")};
    return c;
  }();
  return declaration;
}

const BatchCommandDeclaration& exportContactsCommand() {
  static const BatchCommandDeclaration declaration = [] {
    BatchCommandDeclaration c;
    c.name = QStringLiteral("export-contacts");
    c.summary = QStringLiteral("the contact database as one vCard file");
    c.synopsis = QStringLiteral("OUT.vcf [options]");
    c.description = {QStringLiteral(
        "Writes the whole contact database as one vCard 4.0 file (UTF-8): one card per "
        "employee, per private specialist and per company with contacts of its own; - writes "
        "it to standard output.")};
    c.options = databaseOptions();
    c.exitStatus = QStringLiteral("0 done, 2 usage error, 4 the output cannot be written.");
    c.examples = {QStringLiteral("tisnar-batch export-contacts all.vcf"),
                  QStringLiteral("tisnar-batch export-contacts - | gzip > contacts.vcf.gz")};
    return c;
  }();
  return declaration;
}

namespace {

// The contacts of one file, or of standard input for "-".
Status readContacts(const QString& file, QList<ContactRecord>* contacts) {
  // Standard input is read whole, at most kMaxContactFileBytes, and parsed under the name "-".
  if (!isStandardStream(file)) return readContactFile(file, contacts);
  QByteArray bytes;
  if (Status s = readStandardInput(kMaxContactFileBytes, &bytes); !s) return s;
  return readContactBytes(bytes, file, contacts);
}

// The first start runs and every file is read before the database is opened, so an unreadable file
// ends the command with nothing added. Two "-" are refused because standard input can be drained
// only once.
int importContactFiles(const QStringList&, const BatchArguments& line, BatchReport& report) {
  const ContactOptions o = contactOptions(line);
  if (o.files.isEmpty()) return report.usage(QStringLiteral("no contact file given"));
  if (o.files.count(QStringLiteral("-")) > 1)
    return report.usage(QStringLiteral("standard input (-) can be read only once"));
  // This runs before any file is read, so even a failing import may leave the user's tree made.
  runFirstStartOf(o);

  QList<QList<ContactRecord>> read;
  for (const QString& file : o.files) {
    QList<ContactRecord> contacts;
    // The failing file's name leads the message, with the reader's details in parentheses when
    // there are any.
    if (Status s = readContacts(file, &contacts); !s) {
      QString message = file + QStringLiteral(": ") + s.message();
      if (!s.details().isEmpty()) message += QStringLiteral(" (") + s.details() + u')';
      return report.fail(kBatchBadInput, message);
    }
    read << contacts;
  }
  Database db = openDatabase(o);
  ImportSummary summary;
  int status = kBatchOk;
  // Files are imported one at a time; a write failure stops at once, and contacts of files before
  // it stay in the database.
  for (qsizetype i = 0; i < read.size(); ++i) {
    ImportSummary one;
    if (Status s = importContacts(*db.store, read[i], &one); !s) {
      QString message = s.message();
      if (!s.details().isEmpty()) message += QStringLiteral(" (") + s.details() + u')';
      return report.fail(kBatchCannotWrite, message);
    }
    // A file that neither adds nor merges any contact sets status 3 but does not stop the others,
    // and its counts still go into the totals.
    if (one.imported + one.merged == 0) {
      report.error(QStringLiteral("%1: nothing imported: %2 contacts skipped (without a name, "
                                  "or already in the database)")
                       .arg(o.files[i])
                       .arg(one.skipped));
      status = kBatchBadInput;
    }
    summary.companies += one.companies, summary.employees += one.employees,
        summary.specialists += one.specialists;
    summary.imported += one.imported, summary.merged += one.merged, summary.skipped += one.skipped;
  }
  // The verbose summary goes to the report's output, after all files are done.
  if (o.verbose) {
    report.out() << "imported " << o.files.size() << (o.files.size() == 1 ? " file: " : " files: ")
                 << summary.imported << " contacts imported, " << summary.merged << " merged, "
                 << summary.skipped << " skipped; " << summary.companies << " companies, "
                 << summary.employees << " employees, " << summary.specialists
                 << " private specialists added\n";
  }
  return status;
}

// Exactly one positional word, the output file or "-".
int exportContactDatabase(const QStringList&, const BatchArguments& line, BatchReport& report) {
  const ContactOptions o = contactOptions(line);
  if (o.files.size() != 1) return report.usage(QStringLiteral("give exactly one output file"));
  const QString& output = o.files.first();
  // A folder is refused before the database is opened; "-" always means standard output, even when
  // a folder of that name exists.
  if (QFileInfo(output).isDir() && !isStandardStream(output))
    return report.fail(kBatchCannotWrite,
                       output + QStringLiteral(": cannot write: it is a folder"));
  Database db = openDatabase(o);
  ExportSummary summary;
  // The report is told before the text is produced that standard output carries the data.
  if (isStandardStream(output)) {
    report.outputIsStandardOutput();
    const QByteArray text = exportContactsText(*db.store, &summary);
    if (!writeStandardOutput(text))
      return report.fail(kBatchCannotWrite, QStringLiteral("-: cannot write to standard output"));
  } else if (Status s = exportContacts(*db.store, output, &summary); !s) {
    return report.fail(kBatchCannotWrite,
                       output + QStringLiteral(": ") + s.message() + u' ' + s.details());
  }
  // Record files that could not be read only give a warning; the export still exits with 0.
  if (summary.skipped > 0)
    report.warn(
        QStringLiteral("%1 record files could not be read and were left out").arg(summary.skipped));
  if (o.verbose) report.info() << "exported " << summary.cards << " cards to " << output << "\n";
  return int(kBatchOk);
}

}  // namespace

// runAndReport is given the command's declaration along with the runner that does the import.
int runImportContacts(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  return runAndReport(importContactsCommand(), arguments, out, err, importContactFiles);
}

int runExportContacts(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  return runAndReport(exportContactsCommand(), arguments, out, err, exportContactDatabase);
}

}  // namespace tisnar
