// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/object_page_part.h"

#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

#include "editor/color_swatch.h"

namespace tisnar {

ObjectPagePart::ObjectPagePart(const QString& title, const char* objectName) : QGroupBox(title) {
  setObjectName(QString::fromLatin1(objectName));
}

// Does the plain wiring and adds the eyedropper; the lambda captures `target` so the page learns
// which colour is to be picked.
void ObjectPagePart::wireSwatch(ColorSwatch* swatch, DropperTarget target) {
  wireSwatch(swatch);
  connect(swatch, &ColorSwatch::dropperRequested, this, [this, target] { Q_EMIT dropperRequested(target); });
}

// Passes a press on to `swatchPressed` and an apply on to `applyRequested`; no dropper is offered.
void ObjectPagePart::wireSwatch(ColorSwatch* swatch) {
  connect(swatch, &ColorSwatch::pressed, this, &ObjectPagePart::swatchPressed);
  connect(swatch, &ColorSwatch::applyRequested, this, &ObjectPagePart::applyRequested);
}

namespace object_page_layout {

// Null `b` or `c` are skipped; the trailing stretch keeps the widgets at the left.
QHBoxLayout* row(QWidget* a, QWidget* b, QWidget* c) {
  auto* h = new QHBoxLayout;
  h->addWidget(a);
  if (b) h->addWidget(b);
  if (c) h->addWidget(c);
  h->addStretch();
  return h;
}

QLabel* label(const QString& text) { return new QLabel(text); }

// `std::lround` rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int roundedInt(float v) { return int(std::lround(v)); }

}  // namespace object_page_layout

}  // namespace tisnar
