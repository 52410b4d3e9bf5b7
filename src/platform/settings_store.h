// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace tisnar {

/// The branch of every per-user setting, as the registry-era program named it.
inline constexpr QStringView kSettingsBranch = u"Tisnar\\Tisnar Cards";

/// The branch of the contact database counters (SettingsBranch + "\Base").
inline constexpr QStringView kSettingsBaseBranch = u"Tisnar\\Tisnar Cards\\Base";

/// The per-user key/value store of the program: one INI file kept by QSettings.
///
/// A branch names a registry-style key below "Software\". The file itself stands for
/// `kSettingsBranch`; a deeper branch such as `kSettingsBaseBranch` becomes the group "Base".
/// Every failure of the store is silent: a read that cannot be served yields the default,
/// a write that cannot be done is lost. Nothing here ever throws or shows a message.
class SettingsStore {
 public:
  /// The user's store: $XDG_CONFIG_HOME/Tisnar/Tisnar Cards.conf.
  SettingsStore();
  /// A store kept in the given file (tests and tools use their own).
  explicit SettingsStore(QString iniFilePath);

  /// The process-wide user store, for code that has no store handed to it.
  static SettingsStore& user();

  /// The stored integer, or `defaultValue` when it is missing, unreadable or not an integer.
  int RegReadInteger(QStringView branch, QStringView name, int defaultValue) const;
  /// Stores an integer, creating the branch when needed.
  void RegWriteInteger(QStringView branch, QStringView name, int value);
  /// The stored string, or `defaultValue` when it is missing or unreadable.
  QString RegReadString(QStringView branch, QStringView name,
                        const QString& defaultValue) const;
  /// Stores a string, creating the branch when needed.
  void RegWriteString(QStringView branch, QStringView name, const QString& value);

  /// The INI file behind the store.
  const QString& filePath() const { return path_; }

 private:
  QString path_;
};

}  // namespace tisnar
