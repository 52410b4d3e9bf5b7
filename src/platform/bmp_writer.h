// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include "platform/status.h"

namespace tisnar {

/// Writes image as an uncompressed 24-bit BMP with a version 3 header (BITMAPINFOHEADER),
/// recording dpi as pixels per metre (dpi <= 0 records none).
Status writeBmp(const QImage& image, const QString& path, int dpi);

}  // namespace tisnar
