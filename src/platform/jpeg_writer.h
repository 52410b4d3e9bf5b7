// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include "platform/status.h"

namespace tisnar {

/// Writes image as a baseline JPEG of the given quality (1..100) recording dpi as its density
/// (dpi <= 0 records none); at quality 90 and above colour is kept at full resolution (4:4:4).
Status writeJpeg(const QImage& image, const QString& path, int dpi, int quality = 100);

}  // namespace tisnar
