// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/object_page_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "card/renderer.h"
#include "editor/color_swatch.h"
#include "editor/numeric_edit.h"
#include "texts/window_texts.h"

namespace tisnar {

using object_page_layout::label;

// Builds the free-text row, font list, size, colour, style checkboxes and contour controls. User
// edits raise `applyRequested`; typing in the free text also raises `freeTextEdited` as each
// character changes.
TextPart::TextPart() : ObjectPagePart(QStringLiteral("Текст"), "TextBox") {
  auto* form = new QFormLayout(this);
  freeText_ = new QLineEdit;
  freeText_->setObjectName(QStringLiteral("eTextForLayer"));
  // The label and the line edit are wrapped in one widget so that `load` can hide the whole row
  // for texts that are not free text.
  freeTextRow_ = new QWidget;
  auto* textRow = new QHBoxLayout(freeTextRow_);
  textRow->setContentsMargins(0, 0, 0, 0);
  textRow->addWidget(named(label(QStringLiteral("Текст")), "FreeTextLabel"));
  textRow->addWidget(freeText_, 1);
  form->addRow(freeTextRow_);
  font_ = new QComboBox;
  font_->setObjectName(QStringLiteral("FontName"));
  // Each family once, by its own name, shown in its own face.
  for (const QString& family : fontFamilyNames()) {
    font_->addItem(family);
    // Only families for which `fontWritesItsName` holds get their own face as `FontRole`; the
    // others are listed in the combo box's default face.
    if (fontWritesItsName(family)) font_->setItemData(font_->count() - 1, QFont(family), Qt::FontRole);
  }
  font_->setProperty(kDataTextProperty, true);
  font_->setMaxVisibleItems(20);
  form->addRow(named(new QLabel(QStringLiteral("Тип шрифта")), "FontLabel"), font_);
  size_ = new NumericEdit(15, 400, 5, 400, 5);
  size_->setObjectName(QStringLiteral("FoSize"));
  form->addRow(named(new QLabel(QStringLiteral("Размер")), "TextSizeLabel"), size_);
  color_ = named(new ColorSwatch, "TextColor");
  form->addRow(named(new QLabel(QStringLiteral("Цвет")), "TextColorLabel"), color_);
  bold_ = named(new QCheckBox(QStringLiteral("Жирный")), "Bold");
  italic_ = named(new QCheckBox(QStringLiteral("Курсив")), "Italic");
  underline_ = named(new QCheckBox(QStringLiteral("Подчёркнутый")), "Underline");
  auto* styles = new QHBoxLayout;
  styles->addWidget(bold_);
  styles->addWidget(italic_);
  styles->addWidget(underline_);
  form->addRow(styles);
  contour_ = named(new QCheckBox(QStringLiteral("Контур")), "Contour");
  contourColor_ = named(new ColorSwatch, "ContourColor");
  contourColor_->setSystemColor(0x004080FF);
  form->addRow(contour_, contourColor_);
  contourWidth_ = new NumericEdit(2, 7, 2, 7, 3);
  form->addRow(named(new QLabel(QStringLiteral("Толщина")), "ContourWidthLabel"), contourWidth_);

  // `textEdited` fires only on user typing, not on the `setText` in `load`; the text is applied
  // when Return is pressed.
  connect(freeText_, &QLineEdit::textEdited, this, &TextPart::freeTextEdited);
  connect(freeText_, &QLineEdit::returnPressed, this, &TextPart::applyRequested);
  connect(font_, &QComboBox::activated, this, &TextPart::applyRequested);
  connect(size_, &NumericEdit::applied, this, &TextPart::applyRequested);
  connect(contourWidth_, &NumericEdit::applied, this, &TextPart::applyRequested);
  // `contour_` is in this list as well as on `toggled` below: a click applies, while the toggle
  // only updates which controls are enabled.
  for (QCheckBox* c : {bold_, italic_, underline_, contour_})
    connect(c, &QCheckBox::clicked, this, &TextPart::applyRequested);
  connect(contour_, &QCheckBox::toggled, this, &TextPart::updateContourControls);
  wireSwatch(color_, DropperTarget::Text);
  wireSwatch(contourColor_, DropperTarget::Contour);
  // Sets the enabled state to match the contour checkbox before anything is loaded.
  updateContourControls();
}

// The contour colour and width are usable only while the contour is on.
void TextPart::updateContourControls() {
  const bool on = contour_->isChecked();
  contourColor_->setEnabled(on);
  contourWidth_->setEnabled(on);
}

// The size edit and the swatches are not in the blocker list; they are filled through `load` and
// `setSystemColor`.
void TextPart::load(const TextStyle& style, bool freeText, const QString& freeTextString) {
  const QSignalBlocker b1(freeText_), b2(font_), b3(bold_), b4(italic_), b5(underline_), b6(contour_);
  freeTextRow_->setVisible(freeText);
  // A hidden row is cleared so that no earlier text remains in it.
  freeText_->setText(freeText ? freeTextString : QString());
  // The last item equal to the font name. A family the system only substitutes (a card's
  // "Arial" rendered by Liberation Sans) is not listed: it is added, so that applying the
  // panel keeps the card's font instead of whatever the list happened to show.
  int found = -1;
  // Scans from the end and stops at the first match, so if the name is at indexes 3 and 10,
  // `found` is 10.
  for (int i = font_->count() - 1; i >= 0 && found < 0; --i)
    if (font_->itemText(i) == style.fontName) found = i;
  // With an empty font name and no match, the selection is left as it was, and `style()` reports
  // that font.
  if (found < 0 && !style.fontName.isEmpty()) {
    // The inserted item stays in the list, so a later load of the same name finds it instead of
    // inserting it again.
    font_->insertItem(0, style.fontName);
    // The added item's face is built by `makeTextFont` at the pixel size of the combo box's own
    // font.
    font_->setItemData(0, makeTextFont(style.fontName, font_->fontInfo().pixelSize()), Qt::FontRole);
    found = 0;
  }
  if (found >= 0) font_->setCurrentIndex(found);
  size_->load(style.size);
  color_->setSystemColor(style.color);
  bold_->setChecked(style.bold != 0);
  italic_->setChecked(style.italic != 0);
  underline_->setChecked(style.underline != 0);
  // Only a positive width counts as a contour; zero or less leaves it unchecked.
  contour_->setChecked(style.contourWidth > 0);
  // Without a contour the width shown stays, for when the contour is switched on again.
  if (style.contourWidth > 0) {
    contourWidth_->load(style.contourWidth);
    contourColor_->setSystemColor(style.contourColor);
  }
  // Needed because `contour_` was blocked, so its `toggled` signal did not update the enabled
  // controls.
  updateContourControls();
}

TextStyle TextPart::style() const {
  TextStyle s;
  s.size = size_->value();
  s.fontName = font_->currentText();
  s.bold = bold_->isChecked() ? 1 : 0;
  s.italic = italic_->isChecked() ? 1 : 0;
  s.underline = underline_->isChecked() ? 1 : 0;
  s.color = color_->systemColor();
  // An unchecked contour yields a width of 0 whatever the width edit shows, for example 5. The
  // colour is still reported.
  s.contourWidth = contour_->isChecked() ? contourWidth_->value() : 0;
  s.contourColor = contourColor_->systemColor();
  return s;
}

}  // namespace tisnar
