// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

namespace tisnar {

namespace {

// The registry branch becomes a QSettings group below the file that stands for
// kSettingsBranch: "Tisnar\Tisnar Cards\Base" -> "Base". A branch outside ours keeps its
// whole path as the group, so nothing written under it can land on one of our own values.
QString groupOf(QStringView branch) {
  QString path = branch.toString();
  path.replace(u'/', u'\\');
  while (path.startsWith(u'\\')) path.remove(0, 1);
  while (path.endsWith(u'\\')) path.chop(1);
  QString group;
  if (path.compare(kSettingsBranch, Qt::CaseInsensitive) == 0) {
    group.clear();
  } else if (path.startsWith(kSettingsBranch.toString() + u'\\', Qt::CaseInsensitive)) {
    group = path.mid(kSettingsBranch.size() + 1);
  } else {
    group = path;
  }
  group.replace(u'\\', u'/');
  return group;
}

// A value as QSettings hands it back from an INI file: an unquoted text with commas comes
// back as a list, and "@..." texts as other types. Anything that is not a plain text in
// the end counts as missing.
bool textOf(const QVariant& value, QString* out) {
  if (!value.isValid()) return false;
  switch (value.typeId()) {
    case QMetaType::QString:
      *out = value.toString();
      return true;
    case QMetaType::QStringList:
      *out = value.toStringList().join(u", ");
      return true;
    case QMetaType::QByteArray:
      *out = QString::fromUtf8(value.toByteArray());
      return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
      *out = value.toString();
      return true;
    default:
      return false;
  }
}

QVariant readValue(const QString& file, QStringView branch, QStringView name) {
  QSettings settings(file, QSettings::IniFormat);
  if (settings.status() == QSettings::AccessError) return {};
  const QString group = groupOf(branch);
  if (!group.isEmpty()) settings.beginGroup(group);
  return settings.value(name.toString());
}

void writeValue(const QString& file, QStringView branch, QStringView name, const QVariant& value) {
  QSettings settings(file, QSettings::IniFormat);
  const QString group = groupOf(branch);
  if (!group.isEmpty()) settings.beginGroup(group);
  settings.setValue(name.toString(), value);
  if (!group.isEmpty()) settings.endGroup();
  settings.sync();  // status deliberately ignored: a lost write is not reported
}

}  // namespace

SettingsStore::SettingsStore()
    : path_(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                .filePath(QStringLiteral("Tisnar/Tisnar Cards.ini"))) {}

SettingsStore::SettingsStore(QString iniFilePath) : path_(std::move(iniFilePath)) {}

SettingsStore& SettingsStore::user() {
  static SettingsStore store;
  return store;
}

int SettingsStore::RegReadInteger(QStringView branch, QStringView name, int defaultValue) const {
  QString text;
  if (!textOf(readValue(path_, branch, name), &text)) return defaultValue;
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : defaultValue;
}

void SettingsStore::RegWriteInteger(QStringView branch, QStringView name, int value) {
  writeValue(path_, branch, name, value);
}

QString SettingsStore::RegReadString(QStringView branch, QStringView name,
                                     const QString& defaultValue) const {
  QString text;
  return textOf(readValue(path_, branch, name), &text) ? text : defaultValue;
}

void SettingsStore::RegWriteString(QStringView branch, QStringView name, const QString& value) {
  writeValue(path_, branch, name, value);
}

}  // namespace tisnar
