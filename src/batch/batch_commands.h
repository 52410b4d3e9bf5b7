// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands of `tisnar-batch`: each is a name, a one-line summary, a runner and its help.
// A new command adds one row to the table in batch_commands.cpp.

#include <QString>
#include <QStringList>

class QTextStream;

namespace tisnar {

struct BatchCommand {
  const char* name;
  const char* summary;
  /// Runs the command with every argument, its own name first; returns the exit status.
  int (*run)(const QStringList& arguments, QTextStream& out, QTextStream& err);
  QString (*help)();
};

/// Every command, in the order `tisnar-batch --help` lists them.
const QList<BatchCommand>& batchCommands();

/// Runs the command named by the first argument; `--help` alone lists every command's help.
int runBatchCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace tisnar
