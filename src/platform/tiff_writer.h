// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include "platform/cmyk_converter.h"
#include "platform/status.h"

namespace tisnar {

/// Colour model of a written TIFF.
enum class TiffColour { Rgb, Cmyk };

/// Writes image as an LZW-compressed 8-bit TIFF with dpi as its resolution (dpi <= 0 records
/// none); Cmyk converts through CmykConverter::shared() with cmykOptions and embeds the press
/// profile. Strips are compressed on every core.
Status writeTiff(const QImage& image, const QString& path, int dpi, TiffColour colour,
                 const CmykOptions& cmykOptions = {});

/// Writes a separated (CMYK, 4 samples) TIFF converted by converter; embeds its profile if any.
Status writeCmykTiff(const QImage& image, const QString& path, int dpi,
                     const CmykConverter& converter, const CmykOptions& cmykOptions = {});

}  // namespace tisnar
