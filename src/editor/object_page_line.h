// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The object page's part for a line: width, angle, colour, solid or dashed, and arrows.

#include "card/shape_operations.h"
#include "editor/object_page_part.h"

class QComboBox;
class QRadioButton;

namespace tisnar {

class NumericEdit;

class LinePart : public ObjectPagePart {
  Q_OBJECT
 public:
  LinePart();

  void load(const LineProps& props);
  LineProps props() const;
  ColorSwatch* colorSwatch() const { return color_; }

 private:
  NumericEdit* width_;
  NumericEdit* angle_;
  ColorSwatch* color_;
  QRadioButton* solid_;
  QRadioButton* dashed_;
  NumericEdit* dashLength_;
  QComboBox* arrowKind_;
  NumericEdit* arrowSize_;
};

}  // namespace tisnar
