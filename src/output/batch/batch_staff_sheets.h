// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `tisnar-batch sheet CARD --company N`: one sheet per employee of a company, each card
// filled with the company's and that employee's contact data.

class QTextStream;

namespace tisnar {

struct BatchSheetOptions;

/// Runs `sheet` with --company given; returns the exit status of `sheet`.
int runStaffSheets(const BatchSheetOptions& options, QTextStream& out, QTextStream& err);

}  // namespace tisnar
