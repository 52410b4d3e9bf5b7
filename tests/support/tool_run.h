// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs an outside program (qpdf, tiffinfo, identify ...) and keeps what it printed. A test
// that needs a program or an installed file states it with TISNAR_REQUIRE_TOOLS or
// TISNAR_REQUIRE_INSTALLED: on a developer's machine without it the test skips, but under CI
// (the CI variable set) it fails, so that a forgotten install step cannot pass green.

#include <gtest/gtest.h>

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

/// The programs of the list that are not on the PATH, joined for a message; empty when all are.
inline QString missingTools(const QStringList& programs) {
  QStringList missing;
  for (const QString& p : programs)
    if (QStandardPaths::findExecutable(p).isEmpty()) missing << p;
  return missing.join(QStringLiteral(", "));
}

/// Whether something missing from the machine fails a test rather than skipping it.
inline bool installsAreRequired() { return !qEnvironmentVariableIsEmpty("CI"); }

}  // namespace tisnar::test

/// Ends the current test when `available` is false: a failure under CI, a skip elsewhere.
/// `what` names what is missing (something that streams into a gtest message).
#define TISNAR_REQUIRE_INSTALLED(available, what)                                         \
  do {                                                                                    \
    if (!(available)) {                                                                   \
      if (::tisnar::test::installsAreRequired())                                          \
        FAIL() << "not installed: " << what                                               \
               << " (CI is set, so a missing install step fails instead of skipping)";    \
      else                                                                                \
        GTEST_SKIP() << "not installed: " << what;                                        \
    }                                                                                     \
  } while (0)

/// TISNAR_REQUIRE_INSTALLED for programs looked up on the PATH: a list of names or a
/// QStringList.
#define TISNAR_REQUIRE_TOOLS(...)                                                         \
  do {                                                                                    \
    const QString tisnarMissingTools_ = ::tisnar::test::missingTools(QStringList{__VA_ARGS__}); \
    TISNAR_REQUIRE_INSTALLED(tisnarMissingTools_.isEmpty(), tisnarMissingTools_.toStdString()); \
  } while (0)
