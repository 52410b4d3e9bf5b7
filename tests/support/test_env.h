// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tisnar::test {

/// Folder of checked-in test fixtures (tests/data).
QString dataDir();

/// A picture, texture or vector fixture of the card tests (tests/data/card/NAME).
QString cardFixture(const char* name);

/// A fresh folder below the per-process scratch root; removed when the process ends.
QString scratchDir();

/// Writes `bytes` to `path`, making its folder first; a file that cannot be written fails
/// the test.
void writeBytes(const QString& path, const QByteArray& bytes);

/// The whole content of the file at `path`; empty when it cannot be read.
QByteArray readBytes(const QString& path);

}  // namespace tisnar::test
