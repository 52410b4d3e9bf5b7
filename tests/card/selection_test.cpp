// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/selection.h"

#include <gtest/gtest.h>

namespace tisnar {
namespace {

// Builds inputs for a plain move by (dx, dy), over a bitmap of 2126 × 1182; tests set any other
// fields on the result.
ResizeInputs moveBy(const FloatRect& from, double dx, double dy) {
  ResizeInputs in;
  in.oldLocation = from;
  in.proposed = proposeDrag(from, DragHandle::Move, {dx, dy}, false);
  in.bitmapSize = {2126, 1182};
  return in;
}

TEST(ResizingRule, GridSnapsTheLeftEdgeKeepingTheSize) {
  struct Case {
    float left, expectedLeft;
  } cases[] = {{220, 212}, {230, 230}, {100, 106}};
  for (const Case& c : cases) {
    ResizeInputs in = moveBy({0, 0, 50, 40}, c.left, 300);
    in.grid.snapVertical = true;  // 20 lines: g = 106
    const FloatRect r = applyResizingRule(in).location;
    EXPECT_EQ(r.left, c.expectedLeft);
    EXPECT_EQ(r.width(), 50);
    EXPECT_EQ(r.top, 300);  // horizontal lines not snapping
  }
}

// With the object fixed, a control move of 80 sideways keeps left at 10, while 150 either way
// clears the fix and moves it fully; the warning shows in all three cases and top always follows
// the 30 down.
TEST(ResizingRule, FixedObjectMovesOnlyVerticallyUntilDraggedFarSideways) {
  struct Case {
    double controlDx;
    bool unfix;
    float left;
  } cases[] = {{80, false, 10}, {150, true, 160}, {-150, true, -140}};
  for (const Case& c : cases) {
    ResizeInputs in = moveBy({10, 10, 60, 60}, c.controlDx, 30);  // scale 1: control = bitmap
    in.fixActive = true;
    in.start = {500, 500};
    in.current = {500 + c.controlDx, 530};
    const ResizeOutcome out = applyResizingRule(in);
    EXPECT_TRUE(out.showFixWarning);
    EXPECT_EQ(out.unfix, c.unfix);
    EXPECT_EQ(out.location.left, c.left);
    EXPECT_EQ(out.location.top, 40);
  }
}

// Dragging the right edge out by 20 moves the left edge out by 20 too, keeping the centre at 150.
TEST(ResizingRule, CtrlResizesSymmetricallyAboutTheCentre) {
  ResizeInputs in;
  in.oldLocation = {100, 100, 200, 150};
  in.handle = DragHandle::Right;
  in.proposed = proposeDrag(in.oldLocation, in.handle, {20, 0}, false);
  in.ctrl = true;
  EXPECT_EQ(applyResizingRule(in).location, (FloatRect{80, 100, 220, 150}));

  in.handle = DragHandle::Left;  // past the centre: half-extent at least 2
  in.proposed = proposeDrag(in.oldLocation, in.handle, {80, 0}, false);
  // The left edge dragged to 180 crosses the centre at 150, so the width collapses to the minimum
  // of 4 about that centre.
  EXPECT_EQ(applyResizingRule(in).location, (FloatRect{148, 100, 152, 150}));
}

TEST(ResizingRule, PictureKeepsItsBitmapAspect) {
  ResizeInputs in;
  in.oldLocation = {0, 0, 200, 100};
  in.pictureAspect = 2.0;
  in.handle = DragHandle::BottomRight;
  in.proposed = proposeDrag(in.oldLocation, in.handle, {100, 7}, false);
  FloatRect r = applyResizingRule(in).location;
  EXPECT_EQ(r.width() / r.height(), 2.0f);
  // A bottom-edge drag of 50 makes the height 150, so the width follows to 300 from the fixed left
  // edge.
  in.handle = DragHandle::Bottom;
  in.proposed = proposeDrag(in.oldLocation, in.handle, {0, 50}, false);
  r = applyResizingRule(in).location;
  EXPECT_EQ(r, (FloatRect{0, 0, 300, 150}));
}

TEST(ProposeDrag, ProportionalHandlesKeepTheAspectAndSizesStayPositive) {
  const FloatRect s{0, 0, 100, 50};
  EXPECT_EQ(proposeDrag(s, DragHandle::Right, {100, 0}, true), (FloatRect{0, 0, 200, 100}));
  // Of the two deltas, the larger relative move (−100 on width 100) sets the scale, so the height
  // grows by 50, not by 10.
  EXPECT_EQ(proposeDrag(s, DragHandle::TopLeft, {-100, -10}, true), (FloatRect{-100, -50, 100, 50}));
  // A left edge pushed past the right one stops a pixel short, leaving width 1.
  EXPECT_EQ(proposeDrag(s, DragHandle::Left, {500, 0}, false), (FloatRect{99, 0, 100, 50}));
}

}  // namespace
}  // namespace tisnar
