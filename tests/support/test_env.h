// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tisnar::test {

/// Folder of checked-in test fixtures (tests/data).
QString dataDir();

/// A picture, texture or vector fixture of the card tests (tests/data/card/NAME).
QString cardFixture(const char* name);

/// A fresh folder below the per-process scratch root; removed when the process ends.
QString scratchDir();

}  // namespace tisnar::test
