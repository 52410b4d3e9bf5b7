// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Before the window system starts: the toolkit ends the program with an abort when its one
// connection to the display fails, and an X server that is starting, busy or taking many
// connections at once resets one now and then (seen here: one in eight under quick
// succession). The editor asks first, gives a busy display a moment, and when there is no
// display at all ends with a sentence and a failure status instead of a core dump; should the
// toolkit's own connection still be reset, the program starts itself again.

#include <QString>

#include <chrono>

namespace tisnar {

/// True when the program will reach its display: at once for a window system other than
/// X11; for X11, once a connection to $DISPLAY succeeds within `patience` (tried every
/// 100 ms). Otherwise false and `why` says which display could not be reached.
bool displayReachable(std::chrono::milliseconds patience, QString* why);

/// Until `toolkitStarted`: when the toolkit gives up on the display while the application
/// object is made, the program runs itself again with the same arguments (at most twenty
/// times, 200 ms apart) instead of aborting; after that it ends with a sentence and status 1. Nothing
/// has been read or written by then, so running again is safe.
void restartIfTheToolkitLosesTheDisplay(char** argv);
/// The application object is made: fatal messages are the toolkit's own again.
void toolkitStarted();

}  // namespace tisnar
