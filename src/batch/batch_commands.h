// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands of `tisnar-batch`: each is its command line (name, summary, options and help,
// batch_arguments.h) and a runner. A new command adds one row to the table in
// batch_commands.cpp.

#include <QString>
#include <QStringList>

#include "batch/batch_arguments.h"

class QTextStream;

namespace tisnar {

struct BatchCommand {
  const BatchCommandDeclaration& (*declaration)();
  /// Runs the command with every argument, its own name first; returns the exit status.
  int (*run)(const QStringList& arguments, QTextStream& out, QTextStream& err);
};

/// Every command, in the order `tisnar-batch --help` lists them.
const QList<BatchCommand>& batchCommands();

/// The text of `tisnar-batch --version`.
QString batchVersionText();

/// The text of `tisnar-batch --help`: the usage, the list of commands, then every command's
/// help.
QString batchProgramHelp();

/// Runs the command named by the first argument; `--help` alone prints batchProgramHelp,
/// `--version` batchVersionText.
int runBatchCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace tisnar
