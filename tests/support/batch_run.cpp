// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/batch_run.h"

#include <QProcess>
#include <QTextStream>

#include "batch/batch_commands.h"

namespace tisnar::test {

// Starts the program from the build folder. A run left at its defaults (exit code -1, nothing
// read) means it did not start within 30 s or did not finish within timeoutMs.
ProgramRun runBuiltProgram(const QString& program, const QStringList& arguments,
                           const ProgramRunOptions& options) {
  QProcess p;
  p.setProcessEnvironment(options.environment);
  p.start(QStringLiteral(TISNAR_BINARY_DIR "/") + program, arguments);
  ProgramRun run;
  if (!p.waitForStarted(30000)) return run;
  if (!options.input.isEmpty()) p.write(options.input);
  // Closing standard input lets a program that reads it see its end instead of waiting.
  p.closeWriteChannel();
  if (!p.waitForFinished(options.timeoutMs)) {
    // On time-out the process is killed and waited for, so it does not outlive the QProcess.
    p.kill();
    p.waitForFinished();
    return run;
  }
  // A crash gives -1 rather than whatever exit code Qt reports.
  run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.outBytes = p.readAllStandardOutput();
  // The output is decoded with the local 8-bit codec, as a shell would show it.
  run.out = QString::fromLocal8Bit(run.outBytes);
  run.err = QString::fromLocal8Bit(p.readAllStandardError());
  return run;
}

ProgramRun runBatchProgram(const QStringList& arguments, const ProgramRunOptions& options) {
  return runBuiltProgram(QStringLiteral("tisnar-batch"), arguments, options);
}

// Both text streams write straight into the run's strings. No process is started, so outBytes
// stays empty.
ProgramRun runBatchInProcess(const QStringList& arguments) {
  ProgramRun run;
  QTextStream out(&run.out), err(&run.err);
  run.exitCode = runBatchCommand(arguments, out, err);
  return run;
}

}  // namespace tisnar::test
