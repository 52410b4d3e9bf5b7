// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/object_page_shape.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/color_swatch.h"
#include "editor/numeric_edit.h"
#include "texts/window_texts.h"

namespace tisnar {

using object_page_layout::label;
using object_page_layout::roundedInt;
using object_page_layout::row;

// Builds the fill, gradient, outline and corner controls. User clicks, choices and numeric applies
// all raise `applyRequested`, while `updateFillControls` keeps the gradient controls enabled only
// for a gradient fill.
ShapePart::ShapePart() : ObjectPagePart(QStringLiteral("Фигура"), "ShapeBox") {
  auto* v = new QVBoxLayout(this);
  solid_ = named(new QRadioButton(QStringLiteral("Однотонный")), "ShapeSolid");
  gradient_ = named(new QRadioButton(QStringLiteral("Градиент")), "ShapeGradient");
  // The exclusive group lets `props` decide the fill type from `gradient_` alone.
  auto* fillKind = new QButtonGroup(this);
  fillKind->addButton(solid_);
  fillKind->addButton(gradient_);
  solid_->setChecked(true);
  fill_ = named(new ColorSwatch, "ShapeFill");
  fill_->setColor(QColor(192, 192, 192));
  v->addLayout(row(solid_, fill_));
  v->addWidget(gradient_);
  grad1_ = named(new ColorSwatch(nullptr, false), "ShapeGrad1");
  grad1_->setColor(Qt::black);
  grad2_ = named(new ColorSwatch(nullptr, false), "ShapeGrad2");
  grad2_->setColor(Qt::white);
  v->addLayout(row(named(label(QStringLiteral("Цвета")), "ShapeGrad1Label"), grad1_, grad2_));
  gradStyle_ = named(new QComboBox, "GradStyle");
  // The item order must match `TGradientType`, because `load` and `props` convert between the
  // index and the enum by casting.
  gradStyle_->addItems({QStringLiteral("Горизонтальный"), QStringLiteral("Вертикальный"),
                        QStringLiteral("Радиальный")});
  v->addLayout(row(named(label(QStringLiteral("Стиль")), "GradStyleLabel"), gradStyle_));
  outline_ = named(new QCheckBox(QStringLiteral("Использовать контур")), "Outline");
  outline_->setChecked(true);
  v->addWidget(outline_);
  outlineWidth_ = new NumericEdit(1, 50, 1, 200, 3);
  outlineColor_ = named(new ColorSwatch(nullptr, false), "OutlineColor");
  v->addLayout(row(named(label(QStringLiteral("Толщина")), "OutlineWidthLabel"), outlineWidth_));
  v->addLayout(row(named(label(QStringLiteral("Цвет")), "OutlineColorLabel"), outlineColor_));
  rounded_ = named(new QCheckBox(QStringLiteral("Закруглённые края")), "Rounded");
  circle_ = named(new QCheckBox(QStringLiteral("Круг (сохранять пропорции)")), "Circle");
  v->addWidget(rounded_);
  v->addWidget(circle_);

  // `clicked` comes only from the user, so the `setChecked` calls in `load` do not request an
  // apply.
  for (QAbstractButton* b :
       std::initializer_list<QAbstractButton*>{solid_, gradient_, outline_, rounded_, circle_})
    connect(b, &QAbstractButton::clicked, this, &ShapePart::applyRequested);
  // `toggled` fires for `solid_` both when it is checked and when it is unchecked, so this one
  // connection follows either radio button.
  connect(solid_, &QRadioButton::toggled, this, &ShapePart::updateFillControls);
  connect(gradStyle_, &QComboBox::activated, this, &ShapePart::applyRequested);
  connect(outlineWidth_, &NumericEdit::applied, this, &ShapePart::applyRequested);
  // Only the solid fill swatch offers the eyedropper; the gradient and outline swatches only
  // apply.
  wireSwatch(fill_, DropperTarget::ShapeFill);
  for (ColorSwatch* s : {grad1_, grad2_, outlineColor_}) wireSwatch(s);
  // Sets the initial state: solid is checked, so the gradient swatches and style start disabled.
  updateFillControls();
}

// Exactly one of the two checkboxes is visible. The hidden one still keeps its checked state, and
// `props` reports it.
void ShapePart::showCornerChoice(bool rectangle) {
  rounded_->setVisible(rectangle);
  circle_->setVisible(!rectangle);
}

// The solid fill swatch stays enabled in both modes; only the gradient controls follow the choice.
void ShapePart::updateFillControls() {
  const bool gradient = gradient_->isChecked();
  grad1_->setEnabled(gradient);
  grad2_->setEnabled(gradient);
  gradStyle_->setEnabled(gradient);
}

// Blocks the buttons and the combo box for the whole load; the swatches and the width edit are
// filled without blockers.
void ShapePart::load(const ShapeProps& p) {
  const QSignalBlocker b1(solid_), b2(gradient_), b3(gradStyle_), b4(outline_), b5(rounded_),
      b6(circle_);
  (p.fillType == TFillType::ftGradient ? gradient_ : solid_)->setChecked(true);
  fill_->setColor(QColor::fromRgb(p.fillColor));
  grad1_->setColor(QColor::fromRgb(p.gradientColor1));
  grad2_->setColor(QColor::fromRgb(p.gradientColor2));
  gradStyle_->setCurrentIndex(int(p.gradientType));
  outline_->setChecked(p.outline);
  outlineWidth_->load(roundedInt(p.outlineWidth));
  outlineColor_->setColor(QColor::fromRgb(p.outlineColor));
  rounded_->setChecked(p.rounded);
  circle_->setChecked(p.circle);
  // Needed because the blocked `solid_` did not emit the `toggled` signal that would otherwise
  // update the enabled state.
  updateFillControls();
}

ShapeProps ShapePart::props() const {
  ShapeProps p;
  p.fillType = gradient_->isChecked() ? TFillType::ftGradient : TFillType::ftSolid;
  p.fillColor = fill_->color().rgb();
  // This is the inverse of the cast in `load`.
  p.gradientType = TGradientType(gradStyle_->currentIndex());
  p.gradientColor1 = grad1_->color().rgb();
  p.gradientColor2 = grad2_->color().rgb();
  p.outline = outline_->isChecked();
  p.outlineWidth = float(outlineWidth_->value());
  p.outlineColor = outlineColor_->color().rgb();
  p.rounded = rounded_->isChecked();
  p.circle = circle_->isChecked();
  return p;
}

}  // namespace tisnar
