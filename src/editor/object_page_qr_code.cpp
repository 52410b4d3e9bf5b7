// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/object_page_qr_code.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/color_swatch.h"
#include "texts/window_texts.h"

namespace tisnar {

using object_page_layout::label;
using object_page_layout::row;

// Builds the content choice and the dark and light swatches; any user change raises
// `applyRequested`.
QrCodePart::QrCodePart() : ObjectPagePart(QStringLiteral("QR-код"), "QrBox") {
  auto* v = new QVBoxLayout(this);
  content_ = new QComboBox;
  content_->setObjectName(QStringLiteral("qrContent"));
  // Index 0 is vCard and index 1 is site only; `load` and `props` both rely on this order.
  content_->addItems({QStringLiteral("vCard"), QStringLiteral("только сайт")});
  v->addLayout(row(named(label(QStringLiteral("Содержание")), "QrContentLabel"), content_));
  dark_ = named(new ColorSwatch(nullptr, false), "QrDark");
  dark_->setObjectName(QStringLiteral("qrDark"));
  // These defaults are shown until the first `load`.
  dark_->setColor(Qt::black);
  light_ = named(new ColorSwatch(nullptr, false), "QrLight");
  light_->setObjectName(QStringLiteral("qrLight"));
  light_->setColor(Qt::white);
  v->addLayout(row(named(label(QStringLiteral("Тёмный")), "QrDarkLabel"), dark_));
  v->addLayout(row(named(label(QStringLiteral("Светлый")), "QrLightLabel"), light_));
  connect(content_, &QComboBox::activated, this, &QrCodePart::applyRequested);
  // These swatches are wired without a target, so they offer no eyedropper.
  for (ColorSwatch* s : {dark_, light_}) wireSwatch(s);
}

// Blocks the combo box and both swatches so that filling them emits nothing.
void QrCodePart::load(const QrCodeProps& props) {
  const QSignalBlocker b1(content_), b2(dark_), b3(light_);
  content_->setCurrentIndex(props.siteOnly ? 1 : 0);
  dark_->setColor(QColor::fromRgb(props.dark));
  light_->setColor(QColor::fromRgb(props.light));
}

QrCodeProps QrCodePart::props() const {
  // The initializer follows the field order of `QrCodeProps`: dark, light, then whether only the
  // site is encoded (index 1).
  return QrCodeProps{dark_->color().rgb(), light_->color().rgb(), content_->currentIndex() == 1};
}

}  // namespace tisnar
