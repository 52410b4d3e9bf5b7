// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

namespace tisnar {

/// A QImage for a picture of a hundred megabytes or more (a print sheet), its pixels
/// uninitialised. The memory is asked of the system in huge pages where it offers them: a
/// fresh A4 sheet at 600 dpi otherwise costs tens of thousands of page faults, more than the
/// composition itself. Falls back to an ordinary QImage; null when there is no memory.
QImage allocateLargeImage(QSize size, QImage::Format format);

}  // namespace tisnar
