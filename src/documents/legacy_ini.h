// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading the INI files of earlier versions (".kzr" cards, ".vdf" records): both converters
// read them the same way and keep a damaged or foreign file from costing much.

#include <QString>
#include <QStringView>
#include <optional>

#include "platform/ini_file.h"
#include "platform/status.h"

namespace tisnar {

/// Legacy cards and records are a few kilobytes; anything much larger is not one of them.
inline constexpr qint64 kMaxLegacyFileBytes = 1024 * 1024;

/// Reads a legacy INI file into `ini` (left empty on failure). Fails for a missing,
/// unreadable or oversized file, and for one with no section at all (a binary or foreign
/// file), with a message saying which.
Status loadLegacyIni(const QString& path, IniFile* ini);

/// An integer as earlier versions wrote it: decimal with an optional sign, or "$" followed by
/// hexadecimal digits (read as a 32-bit pattern). Nothing when the text is neither or the
/// value does not fit 32 bits.
std::optional<int> parseLegacyInteger(QStringView text);

/// The path beside `path` with its extension replaced by `extension` (".prgi", ".bcdb").
QString legacyTargetPath(const QString& path, QStringView extension);

}  // namespace tisnar
