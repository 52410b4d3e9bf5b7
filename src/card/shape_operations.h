// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editor's operations on shapes and pictures: creating them on a canvas, and copying a
// set of shape properties into a shape. The property panel, the card loader and the
// high-resolution rendering all call these with explicit values; none reads a widget.

#include "card/picture_layer.h"
#include "card/shape_layers.h"

namespace tisnar {

/// The values of the shape panel (rectangles and ovals). Colours are opaque ARGB.
struct ShapeProps {
  TFillType fillType = TFillType::ftSolid;
  QRgb fillColor = 0xFFC0C0C0;
  TGradientType gradientType = TGradientType::gtHorisontal;
  QRgb gradientColor1 = 0xFF000000;
  QRgb gradientColor2 = 0xFFFFFFFF;
  bool outline = true;
  float outlineWidth = 3;
  QRgb outlineColor = 0xFF000000;
  bool rounded = false;  ///< rectangles: "Закруглённые края"
  bool circle = false;   ///< ovals: "Круг (сохранять пропорции)"
  bool operator==(const ShapeProps&) const = default;
};

/// The items of the line panel's list "Стрелка".
enum class ArrowChoice { None = 0, Right = 1, Left = 2, Both = 3 };

/// The values of the line panel. Colours are opaque ARGB.
struct LineProps {
  float width = 3;
  float angle = 0;
  QRgb color = 0xFF000000;
  bool solid = true;  ///< "Сплошная"; else "Пунктир"
  float dashLength = 20;
  ArrowChoice arrows = ArrowChoice::None;
  float arrowSize = 30;
  bool operator==(const LineProps&) const = default;
};

/// The arrow heads of a list item, and the item of a set of heads.
TArrows arrowsOf(ArrowChoice choice);
ArrowChoice arrowChoiceOf(TArrows arrows);

/// The attributes the add commands give a new object.
void setupNewRectangle(TShapesRectangle& shape);
void setupNewOval(TShapesOval& shape);
enum class LineCommand { Line, Arrow, Dashed };  ///< "Линия", "Стрелка", "Пунктир"
void setupNewLine(TShapesLine& line, LineCommand command);

/// Copies the shape panel into a rectangle or an oval; false (nothing changed) for any
/// other layer. A rounded rectangle's radius is 5 % of its width.
bool applyShapeProps(TPositionedLayer* selection, const ShapeProps& props);
/// Copies the line panel into a line; false for any other layer. Without arrows the arrow
/// size is kept; a solid line keeps its dash length.
bool applyLineProps(TPositionedLayer* selection, const LineProps& props);

/// Gives a rectangle or an oval every value of `props`, as a card file holds them: unlike
/// applyShapeProps nothing of the shape's old values is kept. The radius of a rounded rectangle
/// depends on its width and is left to the caller.
void setShapeProps(TShapesLayer& shape, const ShapeProps& props);
/// Gives a line every value of `props`: the dash length and the arrow size also when the line
/// is solid or has no arrows.
void setLineProps(TShapesLine& line, const LineProps& props);

/// The panel values that show a shape or a line (what selecting it loads).
ShapeProps shapePropsOf(const TShapesLayer& shape);
LineProps linePropsOf(const TShapesLine& line);

}  // namespace tisnar
