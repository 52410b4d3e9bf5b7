// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/object_page_line.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include "editor/color_swatch.h"
#include "editor/numeric_edit.h"
#include "texts/window_texts.h"

namespace tisnar {

using object_page_layout::roundedInt;

// Builds the part's form. Every control forwards to `applyRequested` only through signals raised
// by the user or by `NumericEdit::applied`, so filling the controls from code does not trigger an
// apply.
LinePart::LinePart() : ObjectPagePart(QStringLiteral("Линия"), "LineBox") {
  auto* form = new QFormLayout(this);
  width_ = new NumericEdit(1, 100, 1, 100, 3);
  angle_ = new NumericEdit(0, 180, 0, 180, 0);
  color_ = named(new ColorSwatch, "LineColor");
  form->addRow(named(new QLabel(QStringLiteral("Толщина")), "LineWidthLabel"), width_);
  form->addRow(named(new QLabel(QStringLiteral("Угол")), "LineAngleLabel"), angle_);
  form->addRow(named(new QLabel(QStringLiteral("Цвет")), "LineColorLabel"), color_);
  solid_ = named(new QRadioButton(QStringLiteral("Сплошная")), "LineSolid");
  dashed_ = named(new QRadioButton(QStringLiteral("Пунктир")), "LineDashed");
  // The button group, owned by this part, makes the two radio buttons exclusive, so `props()` can
  // read `solid` from one button alone.
  auto* kind = new QButtonGroup(this);
  kind->addButton(solid_);
  kind->addButton(dashed_);
  // Starts solid so the kind is defined before the first `load`.
  solid_->setChecked(true);
  auto* kindRow = new QHBoxLayout;
  kindRow->addWidget(solid_);
  kindRow->addWidget(dashed_);
  form->addRow(named(new QLabel(QStringLiteral("Тип линии")), "KindRowLabel"), kindRow);
  dashLength_ = new NumericEdit(10, 200, 10, 200, 20);
  form->addRow(named(new QLabel(QStringLiteral("Длина штриха")), "DashLengthLabel"), dashLength_);
  arrowKind_ = named(new QComboBox, "ArrowKind");
  // The item order must match `ArrowChoice`, because `load` sets the index from `int(p.arrows)`
  // and `props` casts the index back; reordering the items changes what a saved line means.
  arrowKind_->addItems({QStringLiteral("Нет"), QStringLiteral("Правая"), QStringLiteral("Левая"),
                        QStringLiteral("Обе стороны")});
  form->addRow(named(new QLabel(QStringLiteral("Стрелка")), "ArrowKindLabel"), arrowKind_);
  arrowSize_ = new NumericEdit(30, 200, 30, 200, 30);
  form->addRow(named(new QLabel(QStringLiteral("Размер")), "ArrowSizeLabel"), arrowSize_);

  for (NumericEdit* e : {width_, angle_, dashLength_, arrowSize_})
    connect(e, &NumericEdit::applied, this, &LinePart::applyRequested);
  // `clicked` fires only on a user click, never on the `setChecked` in `load`.
  for (QRadioButton* r : {solid_, dashed_})
    connect(r, &QRadioButton::clicked, this, &LinePart::applyRequested);
  // `activated` is used rather than `currentIndexChanged` because it fires only on a user choice.
  connect(arrowKind_, &QComboBox::activated, this, &LinePart::applyRequested);
  // The line colour swatch applies, ends the dropper on press, and offers the eyedropper for
  // `DropperTarget::Line`.
  wireSwatch(color_, DropperTarget::Line);
}

// The blockers cover the radio buttons and the combo box until the end of `load`; the numeric
// edits are filled through their own `load`.
void LinePart::load(const LineProps& p) {
  const QSignalBlocker b1(solid_), b2(dashed_), b3(arrowKind_);
  // Fractional model values are shown rounded by `roundedInt`: a width of 2.5 shows as 3, so a
  // later apply writes 3.
  width_->load(roundedInt(p.width));
  angle_->load(roundedInt(p.angle));
  color_->setColor(QColor::fromRgb(p.color));
  (p.solid ? solid_ : dashed_)->setChecked(true);
  dashLength_->load(roundedInt(p.dashLength));
  arrowKind_->setCurrentIndex(int(p.arrows));
  arrowSize_->load(roundedInt(p.arrowSize));
}

LineProps LinePart::props() const {
  LineProps p;
  p.width = float(width_->value());
  p.angle = float(angle_->value());
  p.color = color_->color().rgb();
  p.solid = solid_->isChecked();
  p.dashLength = float(dashLength_->value());
  // This is the inverse of the index set in `load`, so it relies on the same item order.
  p.arrows = ArrowChoice(arrowKind_->currentIndex());
  p.arrowSize = float(arrowSize_->value());
  return p;
}

}  // namespace tisnar
