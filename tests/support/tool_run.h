#pragma once

// Runs an outside program (qpdf, tiffinfo, identify ...) and keeps what it printed. A program
// that is not installed is reported as not found, so the test that needs it can skip.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace tisnar::test {

struct ToolRun {
  bool found = false;
  int exitCode = -1;
  QString output;
};

inline ToolRun runTool(const QString& program, const QStringList& arguments) {
  ToolRun run;
  const QString exe = QStandardPaths::findExecutable(program);
  if (exe.isEmpty()) return run;
  run.found = true;
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(exe, arguments);
  process.waitForFinished(120000);
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = QString::fromLocal8Bit(process.readAll());
  return run;
}

}  // namespace tisnar::test
