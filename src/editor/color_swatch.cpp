// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/color_swatch.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace tisnar {

namespace {
// The picker is a function-local static, so one replacement through setPicker serves every swatch.
// The default wraps the colour dialog and turns its invalid result on cancel into nothing.
ColorSwatch::Picker& picker() {
  static ColorSwatch::Picker p = [](const QColor& current, QWidget* parent) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(current, parent);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  return p;
}
}  // namespace

// Every press calls picker() again, so a new picker also reaches swatches created before this
// call.
void ColorSwatch::setPicker(Picker p) { picker() = std::move(p); }

ColorSwatch::ColorSwatch(QWidget* parent, bool withDropper) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setMinimumSize(44, 22);
  // A page shorter than the panel's tallest must not stretch its swatches into bars.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setToolTip(QStringLiteral("Выбрать цвет"));
  if (withDropper) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    dropper_ = new QToolButton(this);
    dropper_->setIcon(QIcon(QStringLiteral(":/icons/dropper.svg")));
    dropper_->setToolTip(QStringLiteral("Пипетка: взять цвет с экрана"));
    dropper_->setAutoRaise(true);
    dropper_->setFixedSize(22, 22);
    row->addWidget(dropper_);
    connect(dropper_, &QToolButton::clicked, this, &ColorSwatch::dropperRequested);
    // The dropper's hint is keyed by the swatch's name, which its page gives after creation.
    connect(this, &QObject::objectNameChanged, dropper_,
            [this](const QString& name) { dropper_->setObjectName(name + QStringLiteral("Dropper")); });
  }
}

void ColorSwatch::setColor(const QColor& c) {
  // An equal colour returns early and skips the repaint.
  if (c == color_) return;
  color_ = c;
  update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect().adjusted(1, 1, -2, -2);
  // With a dropper, the painted rectangle ends 4 px left of the button so the swatch never runs
  // under it.
  if (dropper_) r.setRight(dropper_->geometry().left() - 4);
  p.setPen(QColor(110, 110, 110));
  p.setBrush(color_);
  p.drawRoundedRect(r, 3, 3);
}

void ColorSwatch::mousePressEvent(QMouseEvent* e) {
  // A press inside the dropper button's area returns before any signal, so the colour dialog does
  // not open.
  if (dropper_ && dropper_->geometry().contains(e->pos())) return;
  Q_EMIT pressed();
  if (const auto c = picker()(color_, this)) setColor(*c);
  // This is emitted even when the picker gave nothing; the colour then stays as it was and the
  // page re-applies its current values.
  Q_EMIT applyRequested();
}

}  // namespace tisnar
