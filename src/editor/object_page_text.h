// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The object page's part for a text: a free text's words, the font, size, colour, bold,
// italic, underline and the contour.

#include "card/text_layers.h"
#include "editor/object_page_part.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tisnar {

class NumericEdit;

class TextPart : public ObjectPagePart {
  Q_OBJECT
 public:
  TextPart();

  /// Shows a text's style (all but its opacity); the contour width shown stays while the
  /// style has no contour.
  void load(const TextStyle& style, bool freeText, const QString& freeTextString);
  /// The style the controls show, without opacity or fixed place.
  TextStyle style() const;
  QLineEdit* freeTextEdit() const { return freeText_; }
  NumericEdit* sizeEdit() const { return size_; }
  ColorSwatch* colorSwatch() const { return color_; }
  ColorSwatch* contourSwatch() const { return contourColor_; }

 Q_SIGNALS:
  void freeTextEdited(const QString& text);

 private:
  void updateContourControls();

  QWidget* freeTextRow_;
  QLineEdit* freeText_;
  QComboBox* font_;
  NumericEdit* size_;
  ColorSwatch* color_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QCheckBox* underline_;
  QCheckBox* contour_;
  ColorSwatch* contourColor_;
  NumericEdit* contourWidth_;
};

}  // namespace tisnar
