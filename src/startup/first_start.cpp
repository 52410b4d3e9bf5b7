// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/first_start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "documents/legacy_card.h"
#include "documents/legacy_ini.h"
#include "documents/legacy_record.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"

namespace tisnar {

// Every failure noted below is also logged as a warning under this category.
Q_LOGGING_CATEGORY(lcFirstStart, "tisnar.firststart")

namespace {

// The failure is always logged; it is kept in the list only when a list is given.
void noteFailure(QStringList* failures, const QString& what) {
  qCWarning(lcFirstStart).noquote() << what;
  if (failures) failures->append(what);
}

/// The entries of a folder, sorted by name so that every run walks them alike. Folders
/// reached through a symbolic link are left out: a link back up the tree would never end.
QFileInfoList folderEntries(const QString& folder) {
  // Hidden and system entries are included so that they are copied and counted too.
  QFileInfoList entries = QDir(folder).entryInfoList(
      QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
  // A link to a file stays, and isFile follows it, so the linked file's contents are copied.
  entries.removeIf([](const QFileInfo& e) { return e.isDir() && e.isSymLink(); });
  return entries;
}

/// Copies a file so that the target is either the whole source or left as it was.
bool copyFileWhole(const QString& from, const QString& to, QString* why) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) {
    *why = in.errorString();
    return false;
  }
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure or
  // cancelWriting leaves the target as it was.
  QSaveFile out(to);
  if (!out.open(QIODevice::WriteOnly)) {
    *why = out.errorString();
    return false;
  }
  // A 64 KiB buffer (65536 bytes), left uninitialised since each read fills it before it is
  // written.
  QByteArray buffer(1 << 16, Qt::Uninitialized);
  for (;;) {
    const qint64 n = in.read(buffer.data(), buffer.size());
    if (n < 0) {
      *why = in.errorString();
      out.cancelWriting();
      return false;
    }
    if (n == 0) break;
    // A short write counts as a failure just like an error.
    if (out.write(buffer.constData(), n) != n) {
      *why = out.errorString();
      out.cancelWriting();
      return false;
    }
  }
  if (!out.commit()) {
    *why = out.errorString();
    return false;
  }
  return true;
}

// The suffix is compared without case, so "CARD.VDF" counts as vdf; only regular files qualify.
bool isLegacy(const QFileInfo& e, QStringView suffix) {
  return e.isFile() && e.suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

}  // namespace

void seedCountersFromConfyg(const QString& confygPath, SettingsStore& settings) {
  IniFile ini;
  // A load failure is only logged; the loop still writes every counter, taking its fallback
  // wherever no number is parsed.
  if (Status s = ini.load(confygPath); !s)
    qCWarning(lcFirstStart).noquote() << s.message() << s.details();
  static const struct {
    const char16_t* key;
    int fallback;
    const char16_t* counter;
  } kCounters[] = {{u"Comp", 1, u"Company"},
                   {u"Defa", 1, u"Person"},
                   {u"Priva", 1, u"Private"},
                   {u"DefComp", 0, u"BaseIndex"}};
  for (const auto& c : kCounters) {
    // Each key of section Main goes to its own counter: with no number for Comp, Company becomes
    // 1; with none for DefComp, BaseIndex becomes 0.
    const std::optional<int> value = parseLegacyInteger(ini.value(u"Main", c.key));
    settings.RegWriteInteger(kSettingsBaseBranch, c.counter, value.value_or(c.fallback));
  }
}

// Returns the outcome of the last entry handled (an empty source gives false); with stopAtFailure
// that is the first failure, otherwise earlier failures show only in failures.
bool CopyFolderTree(const QString& source, const QString& destination, bool overwrite,
                    bool stopAtFailure, SettingsStore& settings, QStringList* failures) {
  const QString from = NormalizeFolderPath(source);
  const QString to = NormalizeFolderPath(destination);
  // A missing source folder gives false and is not noted as a failure.
  if (!QFileInfo(from).isDir()) return false;
  if (!ForceFolders(to)) {
    noteFailure(failures, QStringLiteral("cannot create the folder %1").arg(to));
    return false;
  }
  bool result = false;
  for (const QFileInfo& entry : folderEntries(from)) {
    const QString name = entry.fileName();
    // The normalised destination is joined to the name directly, so it has to end in a separator.
    const QString target = to + name;
    if (entry.isDir()) {
      result =
          CopyFolderTree(entry.filePath(), target, overwrite, stopAtFailure, settings, failures);
    } else if (!entry.isFile()) {
      // A pipe or device would block or never end; a dangling link has nothing to copy.
      result = false;
      noteFailure(failures,
                  QStringLiteral("cannot copy %1: not a regular file").arg(entry.filePath()));
    } else if (!overwrite && QFileInfo::exists(target)) {
      // An existing target left alone counts as success; a resumed first start relies on this to
      // keep the files already there.
      result = true;
    } else if (name == u"Confyg.ini") {
      // Confyg.ini is not copied: its numbers seed the settings instead, and result keeps the
      // previous entry's value.
      seedCountersFromConfyg(entry.filePath(), settings);
    } else {
      QString why;
      result = copyFileWhole(entry.filePath(), target, &why);
      if (!result)
        noteFailure(failures,
                    QStringLiteral("cannot copy %1 to %2: %3").arg(entry.filePath(), target, why));
    }
    if (stopAtFailure && !result) break;
  }
  return result;
}

// includeKzr applies to this folder alone: subfolders are counted with it off, so only vdf files
// are counted below the top.
int CountLegacyFiles(const QString& folder, bool includeKzr) {
  int count = 0;
  for (const QFileInfo& entry : folderEntries(folder)) {
    if (entry.isDir())
      count += CountLegacyFiles(entry.filePath(), false);
    else if (isLegacy(entry, u"vdf") || (includeKzr && isLegacy(entry, u"kzr")))
      ++count;
  }
  return count;
}

// includeKzr is passed down to every subfolder; with it off, beforeEach runs exactly as often as
// CountLegacyFiles counts.
void ConvertLegacyFiles(const QString& folder, bool includeKzr,
                        const std::function<void()>& beforeEach, QStringList* failures) {
  for (const QFileInfo& entry : folderEntries(folder)) {
    if (entry.isDir()) {
      ConvertLegacyFiles(entry.filePath(), includeKzr, beforeEach, failures);
      continue;
    }
    const bool record = isLegacy(entry, u"vdf");
    if (!record && !(includeKzr && isLegacy(entry, u"kzr"))) continue;
    if (beforeEach) beforeEach();
    const LegacyConversion done =
        record ? ConvertVdfRecord(entry.filePath()) : ConvertKzrCard(entry.filePath());
    // The three notes are for a file that was not written, an unreadable source whose earlier
    // conversion is kept, and a conversion that fell back to defaults.
    if (!done.written)
      noteFailure(failures,
                  QStringLiteral("cannot convert %1: %2 %3")
                      .arg(entry.filePath(), done.written.message(), done.written.details()));
    else if (done.targetKept)
      noteFailure(failures, QStringLiteral("%1 cannot be read (%2); the file converted before is kept")
                                .arg(entry.filePath(), done.sourceProblem));
    else if (!done.sourceProblem.isEmpty())
      noteFailure(failures, QStringLiteral("%1 converted with defaults: %2")
                                .arg(entry.filePath(), done.sourceProblem));
  }
}

FirstStart::FirstStart(DataRoots roots, SettingsStore& settings)
    : roots_(std::move(roots)), settings_(settings) {}

// Returns true when legacy records wait to be converted; the caller must then call convertAndCopy,
// which finishes; otherwise finish has already run here.
bool FirstStart::prepare() {
  firstStart_ = needed_ = false;
  const QString& user = roots_.userDataFolder;
  static const QStringList kSeeded = {QStringLiteral("Data/Base/"),
                                      QStringLiteral("Data/Projects/"),
                                      QStringLiteral("Data/Templates/Z-Custom"),
                                      QStringLiteral("Data/Temp_badge/Z-Custom"),
                                      QStringLiteral("Data/Temp_comp/Z-Custom"),
                                      QStringLiteral("Data/Temp_pers/Z-Custom")};
  // A first start that was cut short (the program killed, the power gone) left its mark:
  // it is done again, copying what is missing; the files already there are whole.
  const QString unfinished = user + QLatin1String(kUnfinishedFirstStart);
  const bool resumed = QFileInfo::exists(unfinished);
  if (!resumed) {
    // Without the mark, an existing user folder or any seeded subfolder means this is not a first
    // start.
    if (QFileInfo::exists(user)) return false;
    for (const QString& folder : kSeeded)
      if (QFileInfo::exists(user + folder)) return false;
  }

  firstStart_ = true;
  if (!ForceFolders(user))
    noteFailure(&failures_, QStringLiteral("cannot create the folder %1").arg(user));
  if (!resumed) {
    // The empty mark is committed before anything is copied, so an interruption from here on makes
    // the next run resume.
    QSaveFile mark(unfinished);
    if (!mark.open(QIODevice::WriteOnly) || !mark.commit())
      noteFailure(&failures_, QStringLiteral("cannot write %1: %2").arg(unfinished, mark.errorString()));
  }
  for (const QString& folder : kSeeded) {
    const QString source = roots_.programFolder + folder;
    if (!QFileInfo(source).isDir()) continue;  // nothing shipped there: made when first saved into
    // A fresh start overwrites; a resumed one keeps what exists; stopAtFailure is off so every
    // entry is tried.
    CopyFolderTree(source, user + folder, !resumed, false, settings_, &failures_);
  }
  if (!failures_.isEmpty())
    qCWarning(lcFirstStart).noquote() << "seeding" << user << "from" << roots_.programFolder
                                      << "was incomplete:" << failures_.size() << "failed steps";
  // Only vdf records count here; kzr files under Data/ neither make conversion needed nor get
  // converted.
  needed_ = legacyRecordCount() >= 1;
  if (!needed_) finish();
  return needed_;
}

void FirstStart::finish() {
  const QString unfinished = roots_.userDataFolder + QLatin1String(kUnfinishedFirstStart);
  // If the mark cannot be removed, the next run treats the start as unfinished and resumes it.
  if (QFileInfo::exists(unfinished) && !QFile::remove(unfinished))
    noteFailure(&failures_, QStringLiteral("cannot remove %1").arg(unfinished));
}

int FirstStart::legacyRecordCount() const {
  return CountLegacyFiles(roots_.userDataFolder + QStringLiteral("Data/"), false);
}

// The mark is removed only after conversion and both working copies, so an interruption anywhere
// here repeats it all on the next start.
void FirstStart::convertAndCopy(const std::function<void()>& beforeEach) {
  ConvertLegacyFiles(roots_.userDataFolder + QStringLiteral("Data/"), false, beforeEach,
                     &failures_);
  makeWorkingCopy(QStringLiteral("Data/Blank/"));
  makeWorkingCopy(QStringLiteral("Data/Temp/"));
  finish();
}

void FirstStart::makeWorkingCopy(const QString& folder) {
  const QString userFolder = roots_.userDataFolder + folder;
  if (!ForceFolders(userFolder)) {
    noteFailure(&failures_, QStringLiteral("cannot create the folder %1").arg(userFolder));
    return;
  }
  const QString target = userFolder + QStringLiteral("MyTemp.prgi");
  // An existing working card is never replaced.
  if (QFileInfo::exists(target)) return;
  // A shipped legacy card stands for the shipped card file; it is converted into the user's
  // tree, since the program folder is not ours to write.
  const QString legacy = roots_.programFolder + folder + QStringLiteral("MyTemp.kzr");
  const QString shipped = roots_.programFolder + folder + QStringLiteral("MyTemp.prgi");
  // A legacy card that cannot be read stands for nothing: the shipped card file is copied
  // instead, and the card of defaults is made only when there is none.
  IniFile probe;
  // Probed even when the legacy file is absent; the test below checks that it exists.
  const bool legacyReadable = loadLegacyIni(legacy, &probe).ok();
  // A legacy card present and readable is converted; present but unreadable, it is converted only
  // with no shipped card, else the shipped card is copied; with neither, nothing is made.
  if (QFileInfo(legacy).isFile() && (legacyReadable || !QFileInfo(shipped).isFile())) {
    const LegacyConversion done = ConvertKzrCard(legacy, target);
    if (!done.written)
      noteFailure(&failures_, QStringLiteral("cannot convert %1 to %2: %3")
                                  .arg(legacy, target, done.written.message()));
    else if (done.sourceUnreadable)
      noteFailure(&failures_, QStringLiteral("%1 converted with defaults: %2")
                                  .arg(legacy, done.sourceProblem));
  } else if (QFileInfo(shipped).isFile()) {
    if (QFileInfo(legacy).isFile())
      noteFailure(&failures_,
                  QStringLiteral("%1 cannot be read; %2 copied instead").arg(legacy, shipped));
    QString why;
    if (!copyFileWhole(shipped, target, &why))
      noteFailure(&failures_, QStringLiteral("cannot copy %1 to %2: %3").arg(shipped, target, why));
  }
}

// Runs the whole first start with no per-file callback; returns whether this was a first start,
// even when nothing needed converting.
bool runFirstStartWithoutWindow(const DataRoots& roots, SettingsStore& settings) {
  FirstStart start(roots, settings);
  if (start.prepare()) start.convertAndCopy();
  return start.isFirstStart();
}

}  // namespace tisnar
