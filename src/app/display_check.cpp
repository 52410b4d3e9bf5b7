// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_check.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tisnar {

namespace {

/// Whether the toolkit will draw through X11: the platform asked for, or the default one
/// (a Wayland session without X is the toolkit's own business).
bool usesX11() {
  // An explicit QT_QPA_PLATFORM decides on its own, with "xcb" or anything starting with it
  // meaning X11. Without it, a set DISPLAY, or the absence of WAYLAND_DISPLAY, counts as X11.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty()) return platform.startsWith("xcb");
  return qEnvironmentVariableIsSet("DISPLAY") || !qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

constexpr char kAttemptVariable[] = "TISNAR_DISPLAY_ATTEMPT";
constexpr int kAttempts = 20;

// This is shared between the handler and the two public functions. It is non-null only between
// restartIfTheToolkitLosesTheDisplay and toolkitStarted, and the handler restarts only while it is
// set.
char** restartArguments = nullptr;
QtMessageHandler previousHandler = nullptr;

void restartOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Non-fatal messages, and every message once toolkitStarted has cleared the arguments, go to the
  // handler installed before, or to stderr when there was none.
  if (type != QtFatalMsg || !restartArguments) {
    if (previousHandler) previousHandler(type, context, message);
    else std::fprintf(stderr, "%s\n", qPrintable(message));
    return;
  }
  // The counter lives in the environment, which the restarted process inherits through execv;
  // unset, it reads 0. The first fatal message sets it to 1 and restarts. Once it reaches 20, the
  // message is printed and the program exits.
  const int attempt = qEnvironmentVariableIntValue(kAttemptVariable);
  if (attempt < kAttempts) {
    qputenv(kAttemptVariable, QByteArray::number(attempt + 1));
    QThread::msleep(200);
    ::execv("/proc/self/exe", restartArguments);  // returns only on failure
  }
  std::fprintf(stderr, "tisnar: cannot connect to the display %s: %s\n",
               qgetenv("DISPLAY").constData(), qPrintable(message));
  // _Exit ends the process at once, without atexit handlers and without returning to the toolkit's
  // abort.
  std::_Exit(1);
}

bool connects() {
  // A null display name makes xcb connect to $DISPLAY. xcb_connect returns a connection object
  // even on failure, and that object is still disconnected.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
}

}  // namespace

bool displayReachable(std::chrono::milliseconds patience, QString* why) {
  if (!usesX11()) return true;
  const QString display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) {
    *why = QStringLiteral("no display: DISPLAY is not set");
    return false;
  }
  QElapsedTimer waited;
  waited.start();
  // The loop always tries at least once, even with zero patience, then retries every 100 ms until
  // the elapsed time reaches patience. A patience of 1000 ms allows about eleven attempts.
  for (;;) {
    if (connects()) return true;
    if (waited.elapsed() >= patience.count()) break;
    QThread::msleep(100);
  }
  *why = QStringLiteral("cannot connect to the display %1").arg(display);
  return false;
}

void restartIfTheToolkitLosesTheDisplay(char** argv) {
  restartArguments = argv;
  // The previous handler is kept both to forward non-fatal messages and to be restored by
  // toolkitStarted.
  previousHandler = qInstallMessageHandler(restartOnFatal);
}

void toolkitStarted() {
  restartArguments = nullptr;
  qInstallMessageHandler(previousHandler);
  // Clearing the counter keeps processes this program starts later from inheriting a count.
  qunsetenv(kAttemptVariable);
}

}  // namespace tisnar
