// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The first start of a user: the user's Data tree is seeded from the shipped one, the
// database counters from the shipped "Confyg.ini", and the contact records of earlier
// versions found there are converted. Nothing here shows a window: the first-start window
// drives the conversions and shows their progress.
//
// Nothing is ever written under the program folder, which is read-only once installed: the
// shipped legacy working cards are converted straight into the user's tree.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/paths.h"

namespace tisnar {

class SettingsStore;

Q_DECLARE_LOGGING_CATEGORY(lcFirstStart)

/// Copies the folder tree `source` into `destination` (every missing level of the
/// destination is made). A file whose target exists is skipped unless `overwrite`; a file
/// named "Confyg.ini" is never copied, its "Main" keys seed the database counters of
/// `settings` instead. With `stopAtFailure` the walk ends at the first failed step. Returns
/// whether the last step succeeded (false when the source is missing, the destination
/// cannot be made, or nothing was done). Every failed step is logged and, when `failures`
/// is given, appended to it.
bool CopyFolderTree(const QString& source, const QString& destination, bool overwrite,
                    bool stopAtFailure, SettingsStore& settings, QStringList* failures = nullptr);

/// Writes the counters `Company`, `Person`, `Private` and `BaseIndex` from the "Main" keys
/// "Comp", "Defa", "Priva" and "DefComp" of a "Confyg.ini" (defaults 1, 1, 1, 0).
void seedCountersFromConfyg(const QString& confygPath, SettingsStore& settings);

/// The ".vdf" files of `folder` and all its subfolders, and with `includeKzr` the ".kzr"
/// files of `folder` itself (subfolders are always counted without them).
int CountLegacyFiles(const QString& folder, bool includeKzr);

/// Converts every ".vdf" file of `folder` and its subfolders into a record file beside it,
/// and with `includeKzr` every ".kzr" card (at every level) into a card file beside it.
/// `beforeEach` is called before each conversion. Problems are logged and appended to
/// `failures` when it is given.
void ConvertLegacyFiles(const QString& folder, bool includeKzr,
                        const std::function<void()>& beforeEach = {},
                        QStringList* failures = nullptr);

/// The file in the user folder that says a first start has begun and not yet ended.
inline constexpr char kUnfinishedFirstStart[] = "first-start.unfinished";

/// The first start of a user, in its two halves: `prepare` at every start (the creation
/// step of the first-start window) and `convertAndCopy` when the window is shown.
class FirstStart {
 public:
  FirstStart(DataRoots roots, SettingsStore& settings);

  /// When the user's tree is missing, makes the user folder and seeds it; then tells
  /// whether the window must be shown (some ".vdf" record to convert). An existing user
  /// folder, or any of the seeded folders, means this is not a first start, unless a first
  /// start was cut short there: that one is done again (missing files copied, records
  /// converted again). The mark of an unfinished first start stays until the end of
  /// `convertAndCopy` (or of `prepare` when no window is needed).
  bool prepare();

  bool isFirstStart() const { return firstStart_; }
  /// True when this is a first start and the seeded tree holds ".vdf" records.
  bool FirstStartNeeded() const { return needed_; }
  /// The number of ".vdf" records under the user's Data tree (the progress maximum).
  int legacyRecordCount() const;

  /// Converts the records (`beforeEach` before each one), then makes the working copies of
  /// "Data/Blank/MyTemp.prgi" and "Data/Temp/MyTemp.prgi" in the user's tree, never
  /// replacing one that exists.
  void convertAndCopy(const std::function<void()>& beforeEach = {});

  const DataRoots& roots() const { return roots_; }
  /// Every step that failed, for the log and for tests.
  const QStringList& failures() const { return failures_; }

 private:
  void makeWorkingCopy(const QString& folder);
  void finish();

  DataRoots roots_;
  SettingsStore& settings_;
  bool firstStart_ = false;
  bool needed_ = false;
  QStringList failures_;
};

/// The first start as the program makes it, without its window (seeding, then the
/// conversions and working copies when there are records to convert): every entry point that
/// writes into the user's tree runs it first, so that writing there before the program's
/// first run does not stand in for that run. Returns whether it was a first start.
bool runFirstStartWithoutWindow(const DataRoots& roots, SettingsStore& settings);

}  // namespace tisnar
