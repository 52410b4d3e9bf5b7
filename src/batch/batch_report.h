// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How every command of `tisnar-batch` runs and reports: its command line parsed by its
// option table, "--help" answered, and each problem one line on standard error
// ("tisnar-batch: ..."), ending in one of the exit statuses below. "-" as a command's output
// is standard output: the file is written beside in a temporary folder and its bytes copied
// out whole, and the command's own lines go to standard error instead.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "batch/batch_arguments.h"
#include "platform/status.h"

class QTextStream;

namespace tisnar {

/// Exit statuses of `tisnar-batch`.
enum BatchExit : int {
  kBatchOk = 0,
  kBatchUsage = 2,        ///< a bad or missing option
  kBatchBadInput = 3,     ///< the input is missing or not what the command takes
  kBatchCannotWrite = 4,  ///< the output cannot be written
  kBatchProblems = 5,     ///< `check`: the card has problems
};

/// "-": standard input or output in place of a file.
bool isStandardStream(const QString& name);

/// The lines of one command run.
class BatchReport {
 public:
  BatchReport(const QString& command, QTextStream& out, QTextStream& err);

  /// "tisnar-batch: MESSAGE (see tisnar-batch COMMAND --help)"; returns kBatchUsage.
  int usage(const QString& message);
  /// "tisnar-batch: MESSAGE" on one line; returns `code`.
  int fail(int code, const QString& message);
  /// "tisnar-batch: MESSAGE" on one line; the command goes on.
  void error(const QString& message);
  /// "tisnar-batch: warning: MESSAGE" on one line.
  void warn(const QString& message);
  /// Where the command tells what it did (--verbose): standard output, or standard error
  /// once standard output carries a file.
  QTextStream& info();
  /// Standard output carries the command's file from now on.
  void outputIsStandardOutput() { infoToErr_ = true; }
  QTextStream& err() { return err_; }
  QTextStream& out() { return out_; }

 private:
  QString command_;
  QTextStream& out_;
  QTextStream& err_;
  bool infoToErr_ = false;
};

/// What a command does once its line is split: `arguments` as given (its name first),
/// `line` split by its option table. Returns the exit status.
using BatchCommandBody = int (*)(const QStringList& arguments, const BatchArguments& line,
                                 BatchReport& report);

/// Runs a command: its line split by `declaration`'s options ("--help" prints the help and returns
/// 0, a wrong line is a usage error), then `body`. Flushes both streams.
int runAndReport(const BatchCommandDeclaration& declaration, const QStringList& arguments, QTextStream& out,
             QTextStream& err, BatchCommandBody body);

/// Where a command writes its file: the name given, or for "-" a file in a temporary
/// folder whose bytes `finish` copies to standard output.
class BatchOutput {
 public:
  /// `name` as given; `suffix` (".png") names the temporary file for "-".
  BatchOutput(const QString& name, const QString& suffix);
  bool toStandardOutput() const { return temporary_ != nullptr; }
  /// The file to write.
  QString path() const { return path_; }
  /// For "-": copies the written file to standard output; a failure when it was not
  /// written or standard output refuses it. Nothing to do for a named file.
  Status finish();

 private:
  QString path_;
  std::unique_ptr<QTemporaryDir> temporary_;
};

/// Bytes written to standard output; false when it refuses them.
bool writeStandardOutput(const QByteArray& bytes);

/// Standard input read whole, up to `maxBytes`; a failure when it holds more or cannot be read.
Status readStandardInput(qint64 maxBytes, QByteArray* bytes);

}  // namespace tisnar
