// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Before the window system starts: the toolkit ends the program with an abort when it cannot
// reach the display, and a display that is still starting or very busy refuses a connection
// now and then. The editor asks first, gives a busy display a moment, and when there is no
// display at all ends with a sentence and a failure status instead of a core dump.

#include <QString>

#include <chrono>

namespace tisnar {

/// True when the program will reach its display: at once for a window system other than
/// X11; for X11, once a connection to $DISPLAY succeeds within `patience` (tried every
/// 100 ms). Otherwise false and `why` says which display could not be reached.
bool displayReachable(std::chrono::milliseconds patience, QString* why);

}  // namespace tisnar
