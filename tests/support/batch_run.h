// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs a program of this build (tisnar-batch, tisnar) as a user's shell would, or a
// tisnar-batch command in the test's own process, and keeps what it printed: the one runner
// of every test that runs the programs.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tisnar::test {

struct ProgramRun {
  int exitCode = -1;    ///< -1 when it crashed or did not finish in time
  QByteArray outBytes;  ///< standard output as written
  QString out;          ///< the same as text
  QString err;          ///< standard error as text
};

struct ProgramRunOptions {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QByteArray input;  ///< written to standard input, which is then closed
  int timeoutMs = 300000;
};

/// Runs `program` (a file name in the build folder: "tisnar-batch", "tisnar").
ProgramRun runBuiltProgram(const QString& program, const QStringList& arguments,
                           const ProgramRunOptions& options = {});

/// Runs the built tisnar-batch.
ProgramRun runBatchProgram(const QStringList& arguments, const ProgramRunOptions& options = {});

/// Runs a tisnar-batch command in this process (runBatchCommand), for a test that needs
/// neither the program nor standard input and output; `outBytes` stays empty.
ProgramRun runBatchInProcess(const QStringList& arguments);

}  // namespace tisnar::test
