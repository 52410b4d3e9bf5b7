#pragma once

#include <QImage>
#include <QString>

#include "platform/status.h"

namespace tisnar {

class CmykConverter;

/// Colour model of a written TIFF.
enum class TiffColour { Rgb, Cmyk };

/// Writes image as an LZW-compressed 8-bit TIFF with dpi as its resolution (dpi <= 0 records
/// none); Cmyk converts through CmykConverter::shared() and embeds the press profile.
Status writeTiff(const QImage& image, const QString& path, int dpi, TiffColour colour);

/// Writes a separated (CMYK, 4 samples) TIFF converted by converter; embeds its profile if any.
Status writeCmykTiff(const QImage& image, const QString& path, int dpi,
                     const CmykConverter& converter);

}  // namespace tisnar
