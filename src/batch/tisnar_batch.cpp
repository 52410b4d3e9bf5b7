// SPDX-License-Identifier: GPL-3.0-or-later
// tisnar-batch: exports card files to pictures and PDF files without a window, for print
// shops and scripts. See `tisnar-batch --help`.
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "batch/batch_commands.h"

namespace {

bool gVerbose = false;

/// Qt's own warnings (fonts, image plugins) would bury the one line a script reads on
/// standard error: they are shown only with --verbose.
void messageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (!gVerbose && type != QtCriticalMsg && type != QtFatalMsg) return;
  std::fprintf(stderr, "tisnar-batch: qt: %s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
  // Texts need fonts, and fonts need a GUI application; no display is needed for that.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  gVerbose =
      arguments.contains(QStringLiteral("-v")) || arguments.contains(QStringLiteral("--verbose"));
  qInstallMessageHandler(messageHandler);

  QGuiApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Tisnar"));
  QCoreApplication::setApplicationName(QStringLiteral("Tisnar Cards"));

  QTextStream out(stdout);
  QTextStream err(stderr);
  return tisnar::runBatchCommand(arguments, out, err);
}
