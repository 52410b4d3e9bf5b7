// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The object page's part for a QR code: what it holds and its two colours.

#include "card/qr_code_layer.h"
#include "editor/object_page_part.h"

class QComboBox;

namespace tisnar {

class QrCodePart : public ObjectPagePart {
  Q_OBJECT
 public:
  QrCodePart();

  void load(const QrCodeProps& props);
  QrCodeProps props() const;

 private:
  ColorSwatch* dark_;
  ColorSwatch* light_;
  QComboBox* content_;
};

}  // namespace tisnar
