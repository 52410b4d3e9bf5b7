// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/status.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace tisnar {

/// An INI text file read whole into memory: language files, legacy cards and records.
///
/// Section and key names are matched without regard to case. The bytes are decoded by their
/// byte-order mark (UTF-8, UTF-16 LE or BE); without one they are UTF-8 when valid, else the
/// Russian Windows code page 1251. Lines that are neither a section, nor a key with "=", nor
/// a ";" comment are skipped, so any input gives some (possibly empty) content.
class IniFile {
 public:
  /// Files above this size are refused instead of read into memory.
  static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

  IniFile() = default;

  /// Parses a whole file's bytes.
  static IniFile fromBytes(const QByteArray& bytes);
  /// Parses text that is already decoded.
  static IniFile fromText(QStringView text);
  /// Decodes the bytes of an INI file by the rules above.
  static QString decode(const QByteArray& bytes);
  /// Decodes bytes known to be in the Windows code page 1251, whatever else they might pass for.
  static QString decodeWindows1251(QByteArrayView bytes);

  /// Replaces the content with the file's; a missing, unreadable or oversized file leaves the
  /// content empty and says why.
  Status load(const QString& path);

  /// The value of a key, or `defaultValue` when the section or the key is missing. When a
  /// key occurs twice in a section the first one counts.
  QString value(QStringView section, QStringView key, const QString& defaultValue = {}) const;
  bool hasKey(QStringView section, QStringView key) const;
  bool hasSection(QStringView section) const;

  /// Section names in file order, spelt as at their first occurrence.
  QStringList sections() const;
  /// Key names of a section in file order (a repeated key once).
  QStringList keys(QStringView section) const;

  bool isEmpty() const { return sections_.empty(); }

 private:
  struct Entry {
    QString key;
    QString value;
  };
  struct Section {
    QString name;
    std::vector<Entry> entries;
    QHash<QString, qsizetype> index;  // case-folded key -> position in entries
  };

  const Section* findSection(QStringView name) const;
  void addEntry(qsizetype section, QString key, QString value);

  std::vector<Section> sections_;
  QHash<QString, qsizetype> sectionIndex_;  // case-folded name -> position in sections_
};

}  // namespace tisnar
