// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `tisnar-batch sheet CARD --company N`: one sheet per employee of a company, each card
// filled with the company's and that employee's contact data.

#include <QList>
#include <QString>
#include <optional>

#include "batch/batch_arguments.h"

namespace tisnar {

class BatchReport;
struct BatchSheetOptions;
struct CompanyStaff;

/// The staff options of `export` and `sheet` (--company, --data-folder, --settings), with
/// what --company makes of it told by `companyHelp`.
QList<BatchOptionDeclaration> staffOptionDeclarations(const QString& companyHelp);

/// Where `export` and `sheet` find a company's staff: --company N, --data-folder DIR and
/// --settings FILE, read into the command's own fields.
struct StaffOptionFields {
  std::optional<int>& company;
  QString& dataFolder;
  QString& settingsFile;
};

/// Takes option `name` with `value` when it is one of the staff options: returns true and sets
/// *error for a bad value; returns false for any other option.
bool applyStaffOption(const QString& name, const QString& value, StaffOptionFields fields,
                      QString* error);

/// Reads the employees of company `company` from the contact database the options name,
/// warning of each record skipped. On failure (no such company, or no employees) says why and
/// returns the exit status; else returns 0.
int readStaffForBatch(int company, const QString& dataFolder, const QString& settingsFile,
                      BatchReport& report, CompanyStaff* staff);

/// Runs `sheet` with --company given, writing to `path` (the output, or the temporary file
/// of standard output); returns the exit status of `sheet`.
int runStaffSheets(const BatchSheetOptions& options, const QString& path, BatchReport& report);

}  // namespace tisnar
