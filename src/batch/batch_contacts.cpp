// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_contacts.h"
#include "batch/batch_arguments.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "database/contact_export.h"
#include "database/contact_import.h"
#include "database/record_store.h"
#include "batch/batch_export.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "startup/first_start.h"

namespace tisnar {

namespace {

constexpr const char* kProgram = "tisnar-batch";

const char* kCommonOptions =
    "Options:\n"
    "      --data-folder DIR  the user data folder that holds Data/Base (default: the\n"
    "                         program's own, %1)\n"
    "      --settings FILE    the settings file that holds the record counters (default:\n"
    "                         the program's own)\n"
    "  -v, --verbose          print one summary line\n"
    "  -h, --help             show this help\n";

struct ContactOptions {
  QStringList files;
  QString dataFolder;
  QString settings;
  bool verbose = false;
  bool help = false;
  QString error;
};

ContactOptions parse(const QStringList& arguments) {
  ContactOptions o;
  const BatchArguments line = splitBatchArguments(
      arguments, 1, {QStringLiteral("-v"), QStringLiteral("--verbose")},
      [](const QString& name) { return name == u"--data-folder" || name == u"--settings"; });
  o.help = line.help;
  o.error = line.error;
  o.files = line.positional;
  for (const BatchOption& option : line.options) {
    if (!option.value)
      o.verbose = true;
    else
      (option.name == u"--data-folder" ? o.dataFolder : o.settings) = *option.value;
  }
  return o;
}

int usage(QTextStream& err, const QString& message) {
  err << kProgram << ": " << message << " (see " << kProgram << " --help)\n";
  err.flush();
  return kBatchUsage;
}

struct Database {
  std::unique_ptr<SettingsStore> ownSettings;
  std::unique_ptr<RecordStore> store;
};

Database openDatabase(const ContactOptions& o) {
  Database db;
  SettingsStore* settings = &SettingsStore::user();
  if (!o.settings.isEmpty()) {
    db.ownSettings = std::make_unique<SettingsStore>(o.settings);
    settings = db.ownSettings.get();
  }
  db.store = std::make_unique<RecordStore>(*settings, o.dataFolder.isEmpty() ? UserDataFolder() : o.dataFolder);
  return db;
}

// The user's tree before the program has ever run is made the way the program's first start
// makes it (seeded, old records converted), never just by writing into it.
void runFirstStartOf(const ContactOptions& o) {
  std::unique_ptr<SettingsStore> own;
  if (!o.settings.isEmpty()) own = std::make_unique<SettingsStore>(o.settings);
  const DataRoots roots{ProgramFolder(), o.dataFolder.isEmpty() ? UserDataFolder()
                                                                : NormalizeFolderPath(o.dataFolder)};
  runFirstStartWithoutWindow(roots, own ? *own : SettingsStore::user());
}

}  // namespace

QString importContactsHelpText() {
  return QStringLiteral(
             "Usage: tisnar-batch import-contacts FILE... [options]\n"
             "\n"
             "Adds the contacts of vCard files (2.1, 3.0, 4.0) and CSV files to the contact\n"
             "database. A contact with a company becomes an employee of that company (the\n"
             "company is created when no company has that exact name), one without becomes a\n"
             "private specialist. CSV files name their columns in the first line with the record\n"
             "keys (Company, Person, Job, Phone1 ...), the form's labels (Компания, Ф.И.О. ...)\n"
             "or the headers of Outlook, Google Contacts and Thunderbird exports.\n"
             "Every file is read and checked first: when one cannot be read nothing is added.\n"
             "A contact without a name, or one the database holds already, is skipped.\n"
             "Exit status: 0 done, 2 usage, 3 a file missing, unreadable or importing nothing,\n"
             "4 the database cannot be written.\n"
             "\n") +
         QString::fromLatin1(kCommonOptions).arg(QStringLiteral("~/.local/share/Tisnar Cards"));
}

QString exportContactsHelpText() {
  return QStringLiteral(
             "Usage: tisnar-batch export-contacts OUT.vcf [options]\n"
             "\n"
             "Writes the whole contact database as one vCard 4.0 file (UTF-8): one card per\n"
             "employee, per private specialist and per company with contacts of its own.\n"
             "Exit status: 0 done, 2 usage, 4 the output cannot be written.\n"
             "\n") +
         QString::fromLatin1(kCommonOptions).arg(QStringLiteral("~/.local/share/Tisnar Cards"));
}

int runImportContacts(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const ContactOptions o = parse(arguments);
  if (o.help) {
    out << importContactsHelpText();
    out.flush();
    return kBatchOk;
  }
  if (!o.error.isEmpty()) return usage(err, o.error);
  if (o.files.isEmpty()) return usage(err, QStringLiteral("no contact file given"));
  runFirstStartOf(o);

  QList<QList<ContactRecord>> read;
  for (const QString& file : o.files) {
    QList<ContactRecord> contacts;
    if (Status s = readContactFile(file, &contacts); !s) {
      err << kProgram << ": " << file << ": " << s.message();
      if (!s.details().isEmpty()) err << " (" << s.details() << ")";
      err << "\n";
      err.flush();
      return kBatchBadInput;
    }
    read << contacts;
  }
  Database db = openDatabase(o);
  ImportSummary summary;
  int status = kBatchOk;
  for (qsizetype i = 0; i < read.size(); ++i) {
    ImportSummary one;
    if (Status s = importContacts(*db.store, read[i], &one); !s) {
      err << kProgram << ": " << s.message();
      if (!s.details().isEmpty()) err << " (" << s.details() << ")";
      err << "\n";
      err.flush();
      return kBatchCannotWrite;
    }
    if (one.imported + one.merged == 0) {
      err << kProgram << ": " << o.files[i] << ": nothing imported: " << one.skipped
          << " contacts skipped (without a name, or already in the database)\n";
      status = kBatchBadInput;
    }
    summary.companies += one.companies, summary.employees += one.employees, summary.specialists += one.specialists;
    summary.imported += one.imported, summary.merged += one.merged, summary.skipped += one.skipped;
  }
  err.flush();
  if (o.verbose) {
    out << "imported " << o.files.size() << (o.files.size() == 1 ? " file: " : " files: ") << summary.imported
        << " contacts imported, " << summary.merged << " merged, " << summary.skipped << " skipped; "
        << summary.companies << " companies, " << summary.employees << " employees, " << summary.specialists
        << " private specialists added\n";
    out.flush();
  }
  return status;
}

int runExportContacts(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const ContactOptions o = parse(arguments);
  if (o.help) {
    out << exportContactsHelpText();
    out.flush();
    return kBatchOk;
  }
  if (!o.error.isEmpty()) return usage(err, o.error);
  if (o.files.size() != 1) return usage(err, QStringLiteral("give exactly one output file"));
  const QString& output = o.files.first();
  if (QFileInfo(output).isDir()) {
    err << kProgram << ": " << output << ": cannot write: it is a folder\n";
    err.flush();
    return kBatchCannotWrite;
  }
  Database db = openDatabase(o);
  ExportSummary summary;
  if (Status s = exportContacts(*db.store, output, &summary); !s) {
    err << kProgram << ": " << output << ": " << s.message() << " " << s.details() << "\n";
    err.flush();
    return kBatchCannotWrite;
  }
  if (summary.skipped > 0) {
    err << kProgram << ": warning: " << summary.skipped << " record files could not be read and were left out\n";
    err.flush();
  }
  if (o.verbose) {
    out << "exported " << summary.cards << " cards to " << output << "\n";
    out.flush();
  }
  return kBatchOk;
}

}  // namespace tisnar
