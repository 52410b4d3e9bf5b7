// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The contact database: one small project file per record, one folder per table, the file's
// number as its key and a counter per kind in the settings group "Base". Nothing is kept in
// memory between calls: every list, lookup and read opens the files again.

#include <QList>
#include <QSet>
#include <QString>
#include <array>

#include "card/card_model.h"
#include "platform/status.h"

namespace tisnar {

class SettingsStore;

/// The three tables of the database.
enum class RecordKind { rkCompany, rkPerson, rkPrivate };

/// Where a record's logo comes from; kept with companies and private specialists only.
enum class LogoMode { NoLogo, FileLogo, CatLogo };

/// One record's contents: the eleven contact fields in tag order (those the kind does not
/// keep stay empty) and the logo reference, an opaque text.
struct ContactRecord {
  std::array<QString, kDataFieldCount> fields;
  LogoMode logoMode = LogoMode::NoLogo;
  QString logoRef;

  QString& operator[](DataField f) { return fields[size_t(f)]; }
  const QString& operator[](DataField f) const { return fields[size_t(f)]; }
  bool operator==(const ContactRecord&) const = default;
};

/// One entry of a table as the lists show it, tied to its file.
struct RecordEntry {
  QString name;  ///< the name field, or ITEM_NEW when the file has none
  QString path;
  int number = 1;
};

/// A table's entries in the file system's order, and the files that could not be read
/// (skipped, so one damaged file does not hide the rest).
struct RecordListing {
  QList<RecordEntry> entries;
  QList<Status> failures;
};

/// The fields a kind keeps, in the order its files hold them.
const QList<DataField>& recordFields(RecordKind kind);
/// The field shown in lists: `Company` for companies, `Person` for the others.
DataField nameField(RecordKind kind);
/// The key of a field in record files: the field key without "vn" ("Company", "Phone1").
QString recordKey(DataField field);
/// A record's number from its file name: the bare name as a number, 1 when it is none.
int recordNumber(const QString& path);

class RecordStore {
 public:
  /// The counters live in `settings` (group "Base"); the tables under `userDataFolder`.
  RecordStore(SettingsStore& settings, QString userDataFolder);

  /// The folder of a table, ending with "/"; employees need their company's number.
  QString folder(RecordKind kind, int companyNumber = 0) const;
  QString recordPath(RecordKind kind, int number, int companyNumber = 0) const;
  /// The employees' folder of a company file.
  QString employeeFolder(const QString& companyPath) const;

  /// Every record file of a table (a missing folder lists nothing).
  RecordListing list(RecordKind kind, int companyNumber = 0) const;
  /// Same, for the employees of a company file.
  RecordListing listEmployees(const QString& companyPath) const;
  /// The number of the last record (in the file system's order) named exactly `name`, or -1.
  int findByName(RecordKind kind, const QString& name, int companyNumber = 0) const;

  /// Reads a record; element names are matched without regard to case.
  static Status read(const QString& path, ContactRecord* record);
  /// Writes the whole file: every field of the kind, empty ones too, then the logo pair.
  /// Missing folders are created.
  static Status write(const QString& path, RecordKind kind, const ContactRecord& record);

  /// Deletes a record file; a company takes its employees' folder with it.
  Status remove(RecordKind kind, const QString& path);
  /// Deletes by number; -1 deletes nothing.
  Status remove(RecordKind kind, int number, int companyNumber = 0);

  /// Advances the kind's counter: a new record is started.
  void startNew(RecordKind kind);
  /// The counter's value: the number a new record gets at its first save.
  int currentNumber(RecordKind kind) const;
  /// The file the first save of a new record goes to: the current number, or, when a file
  /// already has that number (counters lost or reset), the next free one, which the counter
  /// then takes so that later saves and new records follow it.
  QString claimNewPath(RecordKind kind, int companyNumber = 0);

  /// Every number a file of the kind has (employees: in any company's folder).
  QSet<int> takenNumbers(RecordKind kind) const;
  /// Sets the kind's counter: the number the last new record got (imports number many
  /// records at once and store the counter once).
  void setCurrentNumber(RecordKind kind, int number);

  /// The company last chosen in the employees view.
  int baseIndex() const;
  void setBaseIndex(int index);

  const QString& userDataFolder() const { return root_; }

 private:
  bool numberTaken(RecordKind kind, int number, int companyNumber) const;
  RecordListing listFolder(RecordKind kind, const QString& folder) const;

  SettingsStore& settings_;
  QString root_;
};

}  // namespace tisnar
