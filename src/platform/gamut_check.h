// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How far the colours of a picture move when printed through a press profile: each colour
// taken sRGB → press CMYK → Lab and compared with its own Lab (Little CMS, relative
// colorimetric, as the CMYK export converts). Colours that move further than a tolerance
// are out of the press's gamut.

#include <QImage>
#include <QRgb>
#include <QString>

namespace tisnar {

struct GamutReport {
  /// Distinct colours (of those looked at) beyond the tolerance.
  int outOfGamut = 0;
  /// The largest ΔE (CIE 1976) found, and its colour.
  double maxDeltaE = 0;
  QRgb worst = 0;
  /// False when the profile could not be used (no report then).
  bool checked = false;
};

/// ΔE above which a colour counts as out of gamut.
constexpr double kGamutTolerance = 6.0;

/// Checks the distinct colours of `image` (at most 4096 of them, the rest sampled) through
/// the CMYK output profile at `profilePath`. Near-neutral colours are passed over.
GamutReport checkGamut(const QImage& image, const QString& profilePath);

}  // namespace tisnar
