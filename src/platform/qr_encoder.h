// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Our thin layer over libqrencode: text in, a square of modules out. Error correction is
// always level M, the level a printed card needs against smudges without making the code
// needlessly dense.

#include <QByteArray>
#include <QImage>
#include <optional>
#include <vector>

namespace tisnar {

/// The modules of a code, row by row, without the quiet zone.
struct QrMatrix {
  int size = 0;
  std::vector<bool> dark;
  bool isDark(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};

/// Modules of the light border every code needs around it to be found by a scanner.
constexpr int kQrQuietZone = 4;

/// Encodes `data` (bytes, UTF-8 for text) in 8-bit mode at level M, the smallest version
/// that holds it. Nothing when the data is empty or does not fit the largest version.
std::optional<QrMatrix> encodeQr(const QByteArray& data);

/// One pixel per module, the quiet zone included: `dark` and `light` as given (ARGB).
QImage qrModuleImage(const QrMatrix& matrix, QRgb dark, QRgb light);

}  // namespace tisnar
