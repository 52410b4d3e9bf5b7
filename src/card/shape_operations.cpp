// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/shape_operations.h"

#include <cmath>

namespace tisnar {

// Each choice maps to a pair of heads {origin, tail}: Right sets only the tail, Left only the
// origin and Both sets both. arrowChoiceOf below reverses this for all four pairs, so a round trip
// gives back the same item.
TArrows arrowsOf(ArrowChoice choice) {
  switch (choice) {
    case ArrowChoice::None: return {};
    case ArrowChoice::Right: return {false, true};
    case ArrowChoice::Left: return {true, false};
    case ArrowChoice::Both: return {true, true};
  }
  // Reached only for a value outside the four enumerators, which then gets no heads.
  return {};
}

// Both heads are tested first, so {true, true} gives Both and not Right.
ArrowChoice arrowChoiceOf(TArrows arrows) {
  if (arrows.origin && arrows.tail) return ArrowChoice::Both;
  if (arrows.tail) return ArrowChoice::Right;
  if (arrows.origin) return ArrowChoice::Left;
  return ArrowChoice::None;
}

// Gives a new rectangle a solid, opaque, sharp-cornered fill with a black outline.
void setupNewRectangle(TShapesRectangle& shape) {
  shape.setFillType(TFillType::ftSolid);
  shape.setFillColor(0x004080FF);
  shape.setOutline(true);
  // 3 pixels at 600 dpi is 0.36 pt, as the oval has: 2 would be 0.24 pt, under the 0.25 pt
  // a press holds a contour to.
  shape.setOutlineWidth(3);
  shape.setOutlineColor(0xFF000000);
  shape.setRounded(false);
  shape.setOpacity(255);
}

void setupNewOval(TShapesOval& shape) {
  shape.setFillType(TFillType::ftGradient);
  shape.setGradientType(TGradientType::gtHorisontal);
  shape.setGradientColor1(0xFF0000FF);
  shape.setGradientColor2(0xFFFFFFFF);
  shape.setOutline(true);
  shape.setOutlineWidth(3);
  shape.setOutlineColor(0xFF000000);
  shape.setCircle(false);
  shape.setOpacity(255);
}

// Every command starts from a 6-wide, black, opaque line at angle 0. Arrow sets only the origin
// head, which linePropsOf reads back as ArrowChoice::Left. The plain line still sets an arrow size
// of 2, which shows only if heads are added later.
void setupNewLine(TShapesLine& line, LineCommand command) {
  line.setOutlineWidth(6);
  line.setAngle(0);
  line.setOutlineColor(0xFF000000);
  line.setOpacity(255);
  switch (command) {
    case LineCommand::Line:
      line.setOutlineType(TOutlineType::otSolid);
      line.setDashLength(0);
      line.setArrows({});
      line.setArrowSize(2);
      break;
    case LineCommand::Arrow:
      line.setOutlineType(TOutlineType::otSolid);
      line.setDashLength(0);
      line.setArrows({true, false});
      line.setArrowSize(100);
      break;
    case LineCommand::Dashed:
      line.setOutlineType(TOutlineType::otDashed);
      line.setDashLength(50);
      line.setArrows({});
      line.setArrowSize(100);
      break;
  }
}

bool applyShapeProps(TPositionedLayer* selection, const ShapeProps& props) {
  auto* shape = dynamic_cast<TShapesLayer*>(selection);
  auto* rectangle = dynamic_cast<TShapesRectangle*>(selection);
  auto* oval = dynamic_cast<TShapesOval*>(selection);
  // Both casts must succeed: a shapes layer that is neither a rectangle nor an oval is left
  // unchanged.
  if (!shape || (!rectangle && !oval)) return false;
  // A solid fill leaves the gradient values as they are, so switching back to a gradient shows the
  // earlier colours again.
  if (props.fillType == TFillType::ftSolid) {
    shape->setFillType(TFillType::ftSolid);
  } else {
    shape->setFillType(TFillType::ftGradient);
    shape->setGradientType(props.gradientType);
    shape->setGradientColor1(props.gradientColor1);
    shape->setGradientColor2(props.gradientColor2);
  }
  // The fill colour is written for either fill type.
  shape->setFillColor(props.fillColor);
  shape->setOutline(props.outline);
  shape->setOutlineWidth(props.outlineWidth);
  shape->setOutlineColor(props.outlineColor);
  if (rectangle) {
    rectangle->setRounded(props.rounded);
    // The radius is set even when `rounded` is false. std::abs handles a location stored right to
    // left: left 300 and right 100 give 0.05 × 200 = 10.
    rectangle->setRadius(float(0.05 * std::abs(double(shape->location().right) - shape->location().left)));
  } else {
    oval->setCircle(props.circle);
  }
  return true;
}

bool applyLineProps(TPositionedLayer* selection, const LineProps& props) {
  auto* line = dynamic_cast<TShapesLine*>(selection);
  if (!line) return false;
  line->setOutlineWidth(props.width);
  line->setAngle(props.angle);
  line->setOutlineColor(props.color);
  if (props.solid) {
    line->setOutlineType(TOutlineType::otSolid);
  } else {
    // The dash length is written only for a dashed line, so a solid line keeps its old length.
    line->setDashLength(props.dashLength);
    line->setOutlineType(TOutlineType::otDashed);
  }
  line->setArrows(arrowsOf(props.arrows));
  // With no heads, the line keeps the arrow size it already had.
  if (props.arrows != ArrowChoice::None) line->setArrowSize(props.arrowSize);
  return true;
}

void setShapeProps(TShapesLayer& shape, const ShapeProps& p) {
  shape.setFillType(p.fillType);
  shape.setFillColor(p.fillColor);
  shape.setGradientType(p.gradientType);
  shape.setGradientColor1(p.gradientColor1);
  shape.setGradientColor2(p.gradientColor2);
  shape.setOutline(p.outline);
  shape.setOutlineWidth(p.outlineWidth);
  shape.setOutlineColor(p.outlineColor);
  // The cast chooses the subclass field to set; any other shapes layer gets only the common
  // values.
  if (auto* rectangle = dynamic_cast<TShapesRectangle*>(&shape)) rectangle->setRounded(p.rounded);
  if (auto* oval = dynamic_cast<TShapesOval*>(&shape)) oval->setCircle(p.circle);
}

void setLineProps(TShapesLine& line, const LineProps& p) {
  line.setOutlineWidth(p.width);
  line.setAngle(p.angle);
  line.setOutlineColor(p.color);
  line.setOutlineType(p.solid ? TOutlineType::otSolid : TOutlineType::otDashed);
  line.setDashLength(p.dashLength);
  line.setArrows(arrowsOf(p.arrows));
  line.setArrowSize(p.arrowSize);
}

ShapeProps shapePropsOf(const TShapesLayer& shape) {
  ShapeProps p;
  p.fillType = shape.FillType();
  p.fillColor = shape.FillColor();
  p.gradientType = shape.GradientType();
  p.gradientColor1 = shape.GradientColor1();
  p.gradientColor2 = shape.GradientColor2();
  p.outline = shape.Outline();
  p.outlineWidth = shape.OutlineWidth();
  p.outlineColor = shape.OutlineColor();
  // For a shape that is neither subclass, `rounded` and `circle` keep their defaults of false.
  if (auto* r = dynamic_cast<const TShapesRectangle*>(&shape)) p.rounded = r->Rounded();
  if (auto* o = dynamic_cast<const TShapesOval*>(&shape)) p.circle = o->Circle();
  return p;
}

LineProps linePropsOf(const TShapesLine& line) {
  LineProps p;
  p.width = line.OutlineWidth();
  p.angle = line.Angle();
  p.color = line.OutlineColor();
  // Any outline type other than otDashed counts as solid, so setLineProps turns such a line into
  // otSolid.
  p.solid = line.OutlineType() != TOutlineType::otDashed;
  p.dashLength = line.DashLength();
  p.arrows = arrowChoiceOf(line.Arrows());
  p.arrowSize = line.ArrowSize();
  return p;
}

}  // namespace tisnar
