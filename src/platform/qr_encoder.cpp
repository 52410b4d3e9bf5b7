// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qr_encoder.h"

#include <qrencode.h>

#include <memory>

namespace tisnar {

std::optional<QrMatrix> encodeQr(const QByteArray& data) {
  if (data.isEmpty()) return std::nullopt;
  // Version 0 lets the library pick the smallest version that holds the data; the deleter frees
  // the code on every return path.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                        0, QR_ECLEVEL_M),
      &QRcode_free);
  // A null code means the data did not fit the largest version or encoding failed.
  if (!code || code->width <= 0) return std::nullopt;
  QrMatrix m;
  m.size = code->width;
  m.dark.resize(size_t(m.size) * size_t(m.size));
  // Each byte from libqrencode carries more than darkness; only its lowest bit marks a dark
  // module.
  for (size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = (code->data[i] & 1) != 0;
  return m;
}

QImage qrModuleImage(const QrMatrix& matrix, QRgb dark, QRgb light) {
  // Four light modules on each side: a 21-module code gives a 29-pixel square.
  const int side = matrix.size + 2 * kQrQuietZone;
  QImage image(side, side, QImage::Format_ARGB32);
  // Filling with light first means only dark modules need setting, each shifted by the quiet zone.
  image.fill(light);
  for (int y = 0; y < matrix.size; ++y)
    for (int x = 0; x < matrix.size; ++x)
      if (matrix.isDark(x, y)) image.setPixel(x + kQrQuietZone, y + kQrQuietZone, dark);
  return image;
}

}  // namespace tisnar
