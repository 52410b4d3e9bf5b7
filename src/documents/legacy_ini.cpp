// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/legacy_ini.h"

#include <QFileInfo>

#include "platform/paths.h"
#include "texts/named_texts.h"

namespace tisnar {

// Every failure returns with `ini` already reset to an empty IniFile, because the caller's object
// is cleared before any check and replaced only at the end.
Status loadLegacyIni(const QString& path, IniFile* ini) {
  *ini = IniFile();
  const QFileInfo info(path);
  if (!info.isFile()) return Status::failure(namedText(NamedText::MSG_INI_FILE_MISSING).arg(path));
  // The size comes from the directory entry before any byte is read, so an oversized file costs no
  // memory; its byte count goes into the failure details.
  if (info.size() > kMaxLegacyFileBytes)
    return Status::failure(
        namedText(NamedText::MSG_INI_FILE_TOO_LARGE).arg(path),
        QStringLiteral("%1 bytes").arg(info.size()));
  // The file is loaded into a local first, so a load that fails halfway never leaves partial
  // content in the caller's object.
  IniFile read;
  if (Status s = read.load(path); !s) return s;
  if (read.isEmpty())
    return Status::failure(namedText(NamedText::MSG_NOT_INI_FILE).arg(path),
                           QStringLiteral("no [section] in it"));
  *ini = std::move(read);
  return {};
}

std::optional<int> parseLegacyInteger(QStringView text) {
  text = text.trimmed();
  if (text.isEmpty()) return std::nullopt;
  bool ok = false;
  // "$" marks hexadecimal with one to eight digits, so "$1F" gives 31; a sign after "$" is refused
  // so that only bare digits count.
  if (text.front() == u'$') {
    const QStringView digits = text.sliced(1);
    if (digits.isEmpty() || digits.size() > 8 || digits.front() == u'+' || digits.front() == u'-')
      return std::nullopt;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return int(value);  // "$FFFFFFFF" is -1, as a 32-bit integer reads it
  }
  // The decimal form fails on text outside the int range, such as "3000000000", which gives
  // nothing.
  const int value = text.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

QString legacyTargetPath(const QString& path, QStringView extension) {
  const QFileInfo info(path);
  // QFileInfo::path() is "." when `path` has no directory part, so "a.vdf" gives a result starting
  // with "./".
  return info.path() + u'/' + ExtractBareFileName(path) + extension.toString();
}

}  // namespace tisnar
