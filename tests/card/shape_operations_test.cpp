// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/shape_operations.h"

#include "card/card_document.h"
#include "card/object_record.h"

#include <gtest/gtest.h>

namespace tisnar {
namespace {

// Builds one record of each kind around the same centre (700, 450) at 600 dpi and checks where
// each layer lands and what state it starts in.
TEST(ShapeOperations, NewObjectsAreCreatedAroundTheGivenCentre) {
  TCanvas canvas;
  canvas.setBitmapSize({2126, 1182});
  const QPointF c(700, 450);
  TCard card{CurrentDataRoots()};
  auto* rect = static_cast<TShapesRectangle*>(buildLayer(card, newRectangleRecord(c), canvas, 600));
  auto* oval = static_cast<TShapesOval*>(buildLayer(card, newOvalRecord(c), canvas, 600));
  auto* line = static_cast<TShapesLine*>(buildLayer(card, newLineRecord(c, LineCommand::Line), canvas, 600));
  EXPECT_EQ(canvas.layers().tags(), (std::vector<int>{901, 501, 801}));
  // A 400 × 400 box centred on c: 700 − 200 = 500 and 450 − 200 = 250 for the top-left, 700 + 200
  // = 900 and 450 + 200 = 650 for the bottom-right.
  EXPECT_EQ(rect->location(), (FloatRect{500, 250, 900, 650}));
  // The line's box is much wider than it is high: 1600 × 200 against the 400 × 400 of the
  // rectangle and the oval.
  EXPECT_EQ(line->location().width(), 1600);
  EXPECT_EQ(line->location().height(), 200);
  EXPECT_EQ(rect->shapeFix(), kNotFixed);
  EXPECT_EQ(rect->bitmap().size(), QSize(400, 400));
  EXPECT_EQ(rect->paintCount(), 1);  // attributes first, then one rasterisation at the size
  EXPECT_TRUE(rect->mouseEvents());
  EXPECT_EQ(oval->location().height(), 400);
}

// Each add command starts its layer with its own defaults: a solid fill for the rectangle, a
// gradient for the oval, and an outline width of 3 for both.
TEST(ShapeOperations, AddCommandDefaults) {
  TCanvas canvas;
  canvas.setBitmapSize({2126, 1182});
  TCard card{CurrentDataRoots()};
  auto* rect = static_cast<TShapesRectangle*>(buildLayer(card, newRectangleRecord({600, 500}), canvas, 600));
  EXPECT_EQ(rect->FillColor(), 0x004080FFu);
  EXPECT_EQ(rect->FillType(), TFillType::ftSolid);
  EXPECT_EQ(rect->OutlineWidth(), 3);
  auto* oval = static_cast<TShapesOval*>(buildLayer(card, newOvalRecord({600, 500}), canvas, 600));
  EXPECT_EQ(oval->FillType(), TFillType::ftGradient);
  EXPECT_EQ(oval->OutlineWidth(), 3);
  // Expected line defaults for each line command. All three share an outline width of 6, and only
  // Dashed sets a dash length. Arrow turns on the first arrow flag only and raises the arrow size
  // from 2 to 100.
  struct Case {
    LineCommand command;
    TOutlineType type;
    float dash, arrowSize;
    TArrows arrows;
  } cases[] = {
      {LineCommand::Line, TOutlineType::otSolid, 0, 2, {}},
      {LineCommand::Arrow, TOutlineType::otSolid, 0, 100, {true, false}},
      {LineCommand::Dashed, TOutlineType::otDashed, 50, 100, {}},
  };
  // Every line is built on the same card and canvas, so each case adds one more layer.
  for (const Case& c : cases) {
    auto* line = static_cast<TShapesLine*>(buildLayer(card, newLineRecord({600, 500}, c.command), canvas, 600));
    EXPECT_EQ(line->OutlineWidth(), 6);
    EXPECT_EQ(line->OutlineType(), c.type);
    EXPECT_EQ(line->DashLength(), c.dash);
    EXPECT_EQ(line->ArrowSize(), c.arrowSize);
    EXPECT_EQ(line->Arrows(), c.arrows);
  }
}

// applyShapeProps writes every field of the panel to the shape, and shapePropsOf reads the same
// fields back.
TEST(ShapeOperations, ApplyShapePropsCopiesThePanel) {
  TCanvas canvas;
  auto* rect = canvas.layers().create<TShapesRectangle>();
  rect->setLocation({0, 0, 300, 100});
  ShapeProps p;
  p.fillType = TFillType::ftGradient;
  p.gradientType = TGradientType::gtRadial;
  p.gradientColor1 = 0xFF112233;
  p.gradientColor2 = 0xFF445566;
  p.fillColor = 0xFF778899;
  p.outline = false;
  p.outlineWidth = 7;
  p.rounded = true;
  // The call returns true because a rectangle takes shape props.
  ASSERT_TRUE(applyShapeProps(rect, p));
  EXPECT_EQ(shapePropsOf(*rect), p);
  EXPECT_FLOAT_EQ(rect->Radius(), 15);  // 5 % of the width

  // A solid fill keeps the gradient settings the shape had.
  p.fillType = TFillType::ftSolid;
  // This gradient type comes with a solid fill, so it is not applied and the shape keeps gtRadial.
  p.gradientType = TGradientType::gtVertical;
  ASSERT_TRUE(applyShapeProps(rect, p));
  EXPECT_EQ(rect->GradientType(), TGradientType::gtRadial);

  // The circle flag is checked on an oval only.
  auto* oval = canvas.layers().create<TShapesOval>();
  p.circle = true;
  ASSERT_TRUE(applyShapeProps(oval, p));
  EXPECT_TRUE(oval->Circle());

  // A line and a null layer both make the call return false. The line keeps its initial outline
  // width of 1, not the 7 from p, so the failed call wrote nothing.
  auto* line = canvas.layers().create<TShapesLine>();
  EXPECT_FALSE(applyShapeProps(line, p));
  EXPECT_FALSE(applyShapeProps(nullptr, p));
  EXPECT_EQ(line->OutlineWidth(), 1);
}

// applyLineProps writes the line panel to the layer, and linePropsOf reads it back.
TEST(ShapeOperations, ApplyLinePropsCopiesThePanel) {
  TCanvas canvas;
  auto* line = canvas.layers().create<TShapesLine>();
  line->setLocation({0, 0, 400, 100});
  LineProps p;
  p.width = 8;
  p.angle = 30;
  p.color = 0xFF0000FF;
  p.solid = false;
  p.dashLength = 40;
  p.arrows = ArrowChoice::Both;
  p.arrowSize = 60;
  ASSERT_TRUE(applyLineProps(line, p));
  EXPECT_EQ(linePropsOf(*line), p);

  // "Сплошная" keeps the dash length; "Нет" keeps the arrow size.
  p.solid = true;
  // These two values come with the solid and None choices, so the layer keeps its earlier 40 and
  // 60.
  p.dashLength = 99;
  p.arrows = ArrowChoice::None;
  p.arrowSize = 120;
  ASSERT_TRUE(applyLineProps(line, p));
  EXPECT_EQ(line->OutlineType(), TOutlineType::otSolid);
  EXPECT_EQ(line->DashLength(), 40);
  EXPECT_TRUE(line->Arrows().empty());
  EXPECT_EQ(line->ArrowSize(), 60);

  // Each arrow choice, its pair of arrow flags and its file code. Left sets the first flag and
  // Right the second, and the codes fit first × 2 + second: Right 1, Left 2, Both 3.
  struct Case {
    ArrowChoice choice;
    TArrows arrows;
    int fileCode;
  } cases[] = {{ArrowChoice::None, {}, 0},
               {ArrowChoice::Right, {false, true}, 1},
               {ArrowChoice::Left, {true, false}, 2},
               {ArrowChoice::Both, {true, true}, 3}};
  // The arrow conversions run both ways: choice to flags and back, flags to file code and back.
  for (const Case& c : cases) {
    EXPECT_EQ(arrowsOf(c.choice), c.arrows);
    EXPECT_EQ(arrowChoiceOf(c.arrows), c.choice);
    EXPECT_EQ(c.arrows.fileCode(), c.fileCode);
    EXPECT_EQ(TArrows::fromFileCode(c.fileCode), c.arrows);
  }

  auto* rect = canvas.layers().create<TShapesRectangle>();
  // A rectangle rejects line props, the mirror of the line rejecting shape props above.
  EXPECT_FALSE(applyLineProps(rect, p));
}

}  // namespace
}  // namespace tisnar
