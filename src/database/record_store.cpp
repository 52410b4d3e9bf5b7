// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/record_store.h"

#include <QDir>
#include <climits>
#include <QFile>
#include <QFileInfo>

#include "documents/project_file.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

using enum DataField;

// Every record file carries this suffix; listing, building paths and scanning for employee numbers
// all depend on it.
const QString kExtension = QStringLiteral(".bcdb");

// Maps a kind to its counter's key in the settings group. The return after the switch only serves
// values outside the enum.
QStringView counterName(RecordKind kind) {
  switch (kind) {
    case RecordKind::rkCompany: return u"Company";
    case RecordKind::rkPerson: return u"Person";
    case RecordKind::rkPrivate: return u"Private";
  }
  return u"Company";
}

// The files of a folder in the file system's own order: the lists and the search must agree
// on positions, so nothing here sorts.
QStringList recordFiles(const QString& folder) {
  QDir dir(folder);
  if (!dir.exists()) return {};
  QStringList paths;
  const QStringList names =
      dir.entryList({QStringLiteral("*") + kExtension}, QDir::Files | QDir::Hidden, QDir::Unsorted);
  for (const QString& name : names) paths << dir.filePath(name);
  return paths;
}

// Returns the first child of the root whose name is "Main" in any letter case, or null when there
// is no root or no such child.
const TElementDocXML* mainElement(const TProjectFile& file) {
  const TElementDocXML* root = file.GetRoot();
  if (!root) return nullptr;
  for (const auto& child : root->Elements())
    if (child->Name.compare(u"Main", Qt::CaseInsensitive) == 0) return child.get();
  return nullptr;
}

// The file name is set before the existence check, so the caller's file names the path on either
// outcome. The file is closed right after opening, and the root is still checked afterwards.
Status openRecord(const QString& path, TProjectFile& file) {
  file.SetFileName(path);
  if (!QFileInfo(path).isFile())
    return Status::failure(
        namedText(NamedText::MSG_RECORD_NOT_FOUND).arg(QDir::toNativeSeparators(path)));
  Status s = file.OpenFile(true);
  file.CloseFile();
  // A document that opens without error but has no root still counts as a failure, so a successful
  // return means GetRoot is non-null.
  if (s && !file.GetRoot()) s = Status::failure(QStringLiteral("empty document"));
  // The user-facing message names the path; the underlying error's text travels with it as a
  // detail.
  if (!s)
    return Status::failure(
        namedText(NamedText::MSG_RECORD_UNREADABLE).arg(QDir::toNativeSeparators(path)),
        s.message());
  return {};
}

}  // namespace

// The lists are static, so the returned reference outlives the call. Employees (rkPerson) keep no
// company, slogan, description, address or site.
const QList<DataField>& recordFields(RecordKind kind) {
  static const QList<DataField> company = {vnCompany, vnSlogan, vnDesc,   vnAdres, vnSite,
                                           vnPhone1,  vnPhone2, vnEmail, vnInfo2};
  static const QList<DataField> specialist = {vnPerson, vnJob,    vnSlogan, vnDesc,  vnAdres,
                                               vnSite,   vnPhone1, vnPhone2, vnEmail, vnInfo2};
  static const QList<DataField> person = {vnPerson, vnJob, vnPhone1, vnPhone2, vnEmail, vnInfo2};
  switch (kind) {
    case RecordKind::rkCompany: return company;
    case RecordKind::rkPrivate: return specialist;
    case RecordKind::rkPerson: return person;
  }
  return company;
}

DataField nameField(RecordKind kind) { return kind == RecordKind::rkCompany ? vnCompany : vnPerson; }

// Drops the first two characters of the field's key, so a key "vnPhone1" becomes "Phone1".
QString recordKey(DataField field) { return dataFieldKey(field).mid(2); }

// Uses the complete base name, so "12.bcdb" gives 12, while "12.old.bcdb" (base "12.old") and
// "copy.bcdb" both give 1.
int recordNumber(const QString& path) {
  bool ok = false;
  const int n = QFileInfo(path).completeBaseName().toInt(&ok);
  return ok ? n : 1;
}

RecordStore::RecordStore(SettingsStore& settings, QString userDataFolder)
    : settings_(settings), root_(NormalizeFolderPath(userDataFolder)) {}

QString RecordStore::folder(RecordKind kind, int companyNumber) const {
  switch (kind) {
    case RecordKind::rkCompany: return root_ + QStringLiteral("Data/Base/Company/");
    case RecordKind::rkPrivate: return root_ + QStringLiteral("Data/Base/Private/");
    case RecordKind::rkPerson:
      // Each company has its own employees' folder, named by the company's number: company 3 gives
      // root_ + "Data/Base/Person/3/".
      return root_ + QStringLiteral("Data/Base/Person/") + QString::number(companyNumber) + u'/';
  }
  return root_;
}

QString RecordStore::recordPath(RecordKind kind, int number, int companyNumber) const {
  return folder(kind, companyNumber) + QString::number(number) + kExtension;
}

// The company's number comes from its file name, so a company file not named by a number maps to
// the employees of company 1.
QString RecordStore::employeeFolder(const QString& companyPath) const {
  return folder(RecordKind::rkPerson, recordNumber(companyPath));
}

// A file that fails to open goes into the failures and is skipped, so one damaged file hides
// nothing else. A readable file without the name key is listed as ITEM_NEW. Entries keep the
// folder's unsorted order.
RecordListing RecordStore::listFolder(RecordKind kind, const QString& dir) const {
  RecordListing listing;
  const QString key = recordKey(nameField(kind));
  for (const QString& path : recordFiles(dir)) {
    TProjectFile file;
    if (Status s = openRecord(path, file); !s) {
      listing.failures << s;
      continue;
    }
    QString name = file.ReadString(key, namedText(NamedText::ITEM_NEW), mainElement(file));
    listing.entries << RecordEntry{name, path, recordNumber(path)};
  }
  return listing;
}

RecordListing RecordStore::list(RecordKind kind, int companyNumber) const {
  return listFolder(kind, folder(kind, companyNumber));
}

RecordListing RecordStore::listEmployees(const QString& companyPath) const {
  return listFolder(RecordKind::rkPerson, employeeFolder(companyPath));
}

// The search runs over a fresh listing. Unreadable files silently drop out of it, and the result
// is the record's number, not its position in the list.
int RecordStore::findByName(RecordKind kind, const QString& name, int companyNumber) const {
  int found = -1;
  for (const RecordEntry& e : list(kind, companyNumber).entries)
    if (e.name == name) found = e.number;  // the last match wins, as it always has
  return found;
}

// The record is reset first, so a failed read leaves it empty. Every field is read whatever the
// kind, and absent keys become empty. IsLogo values other than "Custom" and "Cat" leave NoLogo.
Status RecordStore::read(const QString& path, ContactRecord* record) {
  *record = ContactRecord{};
  TProjectFile file;
  if (Status s = openRecord(path, file); !s) return s;
  const TElementDocXML* main = mainElement(file);
  for (DataField f : allDataFields()) (*record)[f] = file.ReadString(recordKey(f), QString(), main);
  const QString logo = file.ReadString(u"IsLogo", QStringLiteral("No"), main);
  if (logo == u"Custom") {
    record->logoMode = LogoMode::FileLogo;
    record->logoRef = file.ReadString(u"File", QString(), main);
  } else if (logo == u"Cat") {
    record->logoMode = LogoMode::CatLogo;
    record->logoRef = file.ReadString(u"Cat", QString(), main);
  }
  return {};
}

// The document is built from scratch as DataBase/Main, so fields the kind does not keep are
// dropped from the file. When FlushXML fails, the code returns before CloseFile.
Status RecordStore::write(const QString& path, RecordKind kind, const ContactRecord& record) {
  const QString dir = QFileInfo(path).absolutePath();
  if (!ForceFolders(dir))
    return Status::failure(
        namedText(NamedText::MSG_FOLDER_NOT_CREATED).arg(QDir::toNativeSeparators(dir)));
  TProjectFile file;
  file.SetFileName(path);
  if (Status s = file.OpenFile(false); !s) return s;
  TElementDocXML* root = file.AddElementXML(QStringLiteral("DataBase"));
  TElementDocXML* main = file.AddElementXML(QStringLiteral("Main"), root);
  for (DataField f : recordFields(kind)) file.WriteString(recordKey(f), record[f], main);
  // This is the pair read() expects: FileLogo writes IsLogo=Custom plus File, and CatLogo writes
  // IsLogo=Cat plus Cat. Employees never get a logo.
  if (kind != RecordKind::rkPerson && record.logoMode != LogoMode::NoLogo) {
    const bool fromFile = record.logoMode == LogoMode::FileLogo;
    file.WriteString(QStringLiteral("IsLogo"), fromFile ? QStringLiteral("Custom") : QStringLiteral("Cat"), main);
    file.WriteString(fromFile ? QStringLiteral("File") : QStringLiteral("Cat"), record.logoRef, main);
  }
  if (Status s = file.FlushXML(); !s) return s;
  return file.CloseFile();
}

// An empty path succeeds without doing anything. A record file that is already gone is not an
// error, so a company's employees' folder is still removed.
Status RecordStore::remove(RecordKind kind, const QString& path) {
  if (path.isEmpty()) return {};
  if (QFileInfo::exists(path) && !QFile::remove(path))
    return Status::failure(
        namedText(NamedText::MSG_RECORD_NOT_DELETED).arg(QDir::toNativeSeparators(path)));
  // A company file whose name is not its number would point at another company's employees
  // (such names count as number 1), so only a proper number takes the folder with it.
  const QString stem = QFileInfo(path).completeBaseName();
  // For "7.bcdb" the stem "7" equals "7", so Person/7/ is removed. For "007.bcdb" the stem "007"
  // differs from "7", so the folder stays.
  if (kind == RecordKind::rkCompany && stem == QString::number(recordNumber(path))) {
    QDir employees(employeeFolder(path));
    if (employees.exists() && !employees.removeRecursively())
      return Status::failure(namedText(NamedText::MSG_STAFF_FOLDER_NOT_DELETED)
                                 .arg(QDir::toNativeSeparators(employees.path())));
  }
  return {};
}

Status RecordStore::remove(RecordKind kind, int number, int companyNumber) {
  // -1 is what findByName returns for no match, so its result can be passed in directly.
  if (number == -1) return {};
  return remove(kind, recordPath(kind, number, companyNumber));
}

void RecordStore::startNew(RecordKind kind) {
  // The counter is read and then written as two separate settings calls.
  settings_.RegWriteInteger(kSettingsBaseBranch, counterName(kind), currentNumber(kind) + 1);
}

int RecordStore::currentNumber(RecordKind kind) const {
  return settings_.RegReadInteger(kSettingsBaseBranch, counterName(kind), 1);
}

bool RecordStore::numberTaken(RecordKind kind, int number, int companyNumber) const {
  // Companies and specialists ignore companyNumber; their path uses the default 0.
  if (kind != RecordKind::rkPerson) return QFileInfo::exists(recordPath(kind, number));
  if (QFileInfo::exists(recordPath(kind, number, companyNumber))) return true;
  // One counter serves the employees of every company, so a number is taken anywhere.
  const QDir persons(root_ + QStringLiteral("Data/Base/Person/"));
  const QString name = QString::number(number) + kExtension;
  for (const QString& sub : persons.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (QFileInfo::exists(persons.filePath(sub + u'/' + name))) return true;
  return false;
}

// The counter is only rewritten when its number is taken. The search walks upward to a free number
// or INT_MAX. With counter 5 and files 5.bcdb and 6.bcdb present, 7 is stored and its path
// returned. A free number leaves the counter as it is; startNew advances it.
QString RecordStore::claimNewPath(RecordKind kind, int companyNumber) {
  int number = currentNumber(kind);
  if (numberTaken(kind, number, companyNumber)) {
    while (number < INT_MAX && numberTaken(kind, number, companyNumber)) ++number;
    settings_.RegWriteInteger(kSettingsBaseBranch, counterName(kind), number);
  }
  return recordPath(kind, number, companyNumber);
}

// Employees share one counter, so their numbers are gathered from every company subfolder. A file
// name that is not a number counts as 1.
QSet<int> RecordStore::takenNumbers(RecordKind kind) const {
  QSet<int> taken;
  QStringList folders;
  if (kind == RecordKind::rkPerson) {
    const QDir persons(root_ + QStringLiteral("Data/Base/Person/"));
    for (const QString& sub : persons.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) folders << persons.filePath(sub);
  } else {
    folders << folder(kind);
  }
  for (const QString& f : folders)
    for (const QString& path : recordFiles(f)) taken.insert(recordNumber(path));
  return taken;
}

void RecordStore::setCurrentNumber(RecordKind kind, int number) {
  // The value is stored as given, without checking it against files that exist.
  settings_.RegWriteInteger(kSettingsBaseBranch, counterName(kind), number);
}

// Returns 0 when no index has been stored.
int RecordStore::baseIndex() const { return settings_.RegReadInteger(kSettingsBaseBranch, u"BaseIndex", 0); }

void RecordStore::setBaseIndex(int index) { settings_.RegWriteInteger(kSettingsBaseBranch, u"BaseIndex", index); }

}  // namespace tisnar
