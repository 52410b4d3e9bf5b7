// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Resampling a picture with a cubic filter (Keys' kernel, a = −0.5), in two passes: rows
// into floating point, then columns into the result. When shrinking, the kernel is widened
// by the scale so that every source pixel contributes and nothing aliases. The card's
// thumbnail is made with it.

#include <QImage>

namespace tisnar {

/// `source` resampled to `width` × `height` pixels in 24-bit colour (RGB888; any other format
/// is converted first). Null for a null source or a size that is not positive.
QImage resampleCubic(const QImage& source, int width, int height);

}  // namespace tisnar
