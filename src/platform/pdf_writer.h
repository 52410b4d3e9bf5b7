#pragma once

#include <QImage>
#include <QString>

#include "platform/status.h"

namespace tisnar {

/// Writes a one-page PDF whose page is as many points as image has pixels, holding the picture
/// as one uncompressed 8-bit DeviceRGB image at the top left.
Status writePdf(const QImage& image, const QString& path);

}  // namespace tisnar
