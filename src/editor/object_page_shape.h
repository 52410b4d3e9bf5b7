// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The object page's part for a shape: solid or gradient fill, the outline, and rounded
// corners for a rectangle or the circle choice for an ellipse.

#include "card/shape_operations.h"
#include "editor/object_page_part.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tisnar {

class NumericEdit;

class ShapePart : public ObjectPagePart {
  Q_OBJECT
 public:
  ShapePart();

  void load(const ShapeProps& props);
  ShapeProps props() const;
  /// "Закруглённые края" for a rectangle, "Круг" for an ellipse.
  void showCornerChoice(bool rectangle);
  ColorSwatch* fillSwatch() const { return fill_; }

 private:
  void updateFillControls();

  QRadioButton* solid_;
  QRadioButton* gradient_;
  ColorSwatch* fill_;
  ColorSwatch* grad1_;
  ColorSwatch* grad2_;
  QComboBox* gradStyle_;
  QCheckBox* outline_;
  NumericEdit* outlineWidth_;
  ColorSwatch* outlineColor_;
  QCheckBox* rounded_;
  QCheckBox* circle_;
};

}  // namespace tisnar
