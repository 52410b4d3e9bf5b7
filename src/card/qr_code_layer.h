// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The card's QR code: the contact data as a vCard 3.0 (or the site address alone), encoded
// at level M with a quiet zone of four modules. The layer holds one pixel per module and,
// at the card's resolution and above, draws each module as a whole number of device pixels
// without smoothing, so the code stays crisp in every export; a smaller view shows that same
// square scaled down.

#include <QRgb>
#include <QString>

#include "card/canvas.h"

namespace tisnar {

class TCard;

/// What the user chooses for a code.
struct QrCodeProps {
  QRgb dark = 0xFF000000u;
  QRgb light = 0xFFFFFFFFu;
  /// Only the site address instead of the whole vCard.
  bool siteOnly = false;
  bool operator==(const QrCodeProps&) const = default;
};

class TQrCodeLayer : public TBitmapLayer {
 public:
  LayerKind classKind() const override { return LayerKind::lkQrCode; }

  const QrCodeProps& props() const { return props_; }
  /// The text encoded (empty or too long: the layer shows the light colour only).
  const QString& payload() const { return payload_; }
  /// Modules per side, quiet zone included; 0 when nothing could be encoded.
  int moduleCount() const { return bitmap().isNull() ? 0 : bitmap().width(); }
  /// Encodes again when the text or the colours differ from what the layer shows.
  void setCode(const QString& payload, const QrCodeProps& props);

  void paint(QPainter& p, const QRectF& target) const override;

 private:
  QString payload_;
  QrCodeProps props_;
  bool encoded_ = false;
};

/// The card's contact fields as a vCard 3.0 (CRLF lines; empty fields and the fields the
/// card kind does not use are left out; the "E-mail:" label a sample text carries is not
/// part of the address, nor is a "Phone:" or "Факс:" label part of a number, which keeps
/// only what a dialer takes and goes as a fax when its label says so). A card that shows no
/// person is the company's: the company is its FN as well as its ORG.
QString vCardText(const TCard& card);
/// What a code of the card encodes: the vCard, or the site address alone.
QString qrPayload(const TCard& card, bool siteOnly);
/// Encodes every QR code of the editor's canvas again from the card's data.
void refreshQrCodes(TCard& card);

/// Contrast ratio of two colours (1..21), from their relative luminance.
double contrastRatio(QRgb a, QRgb b);
/// Scanners need dark modules on a light ground with clear contrast.
constexpr double kMinQrContrast = 4.0;
bool qrColoursScannable(QRgb dark, QRgb light);
/// The refusal shown when they are not.
QString qrLowContrastMessage();

/// Side of one module in device pixels when `target` is drawn with `deviceScale`: the
/// whole number of pixels that fits, at least 1.
int qrModulePixels(double targetSide, double deviceScale, int moduleCount);

}  // namespace tisnar
