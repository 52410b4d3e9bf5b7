// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include "platform/status.h"

namespace tisnar {

/// Writes image as an 8-bit RGB PNG: compression level 5, no row filter, not interlaced, with dpi
/// in its pHYs chunk (dpi <= 0 writes no pHYs).
Status writePng(const QImage& image, const QString& path, int dpi);

}  // namespace tisnar
