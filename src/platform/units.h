// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Units of length: millimetres, inches, points and pixels, in one place. Two measures of
// the inch are in use and both are kept on purpose, for the sizes they give are those that
// cards and sheets have always had: the card measures its size and bleed with 0.0393 inch
// per millimetre, the print sheet its papers, margins and spacing with 0.0394. Everything
// else (the card's margin and frame, PDF pages, the inch fields of the wizard and the print
// window, preflight) uses the true 25.4 millimetres per inch. Pixels are inches × dpi.
// The conversions below keep the order of their operations, so results stay bit for bit.
// Everything lives in `units::`.

namespace tisnar::units {

/// Millimetres per inch.
constexpr double kMmPerInch = 25.4;
/// PostScript and PDF points per inch.
constexpr double kPointsPerInch = 72.0;
/// Metres per inch (pixels per metre in picture files).
constexpr double kMetresPerInch = 0.0254;

/// Inches per millimetre for the card's size and bleed (not 1/25.4).
constexpr double kCardInchPerMm = 0.0393;
/// Inches per millimetre on the print sheet (papers, margins, spacing): not 1/25.4.
constexpr double kSheetInchPerMm = 0.0394;
/// Inches per millimetre of the card's bleed on the sheet: the card's own measure.
constexpr double kSheetBleedInchPerMm = kCardInchPerMm;

/// Millimetres in true inches: mm / 25.4.
constexpr double mmToInches(double mm) { return mm / kMmPerInch; }
/// Millimetres in points: mm × 72 / 25.4.
constexpr double mmToPoints(double mm) { return mm * kPointsPerInch / kMmPerInch; }
/// Pixels at `dpi` in points: px / dpi × 72.
constexpr double pixelsToPoints(double px, double dpi) { return px / dpi * kPointsPerInch; }
/// Pixels at `dpi` in millimetres: px / dpi × 25.4.
constexpr double pixelsToMm(double px, double dpi) { return px / dpi * kMmPerInch; }

}  // namespace tisnar::units
