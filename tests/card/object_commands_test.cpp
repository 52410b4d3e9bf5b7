// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/object_commands.h"

#include <gtest/gtest.h>

namespace tisnar {
namespace {

// add appends a 10 × 10 bitmap layer at the origin with the given tag, on top of the existing
// layers.
class ObjectCommands : public ::testing::Test {
 protected:
  TPositionedLayer* add(int tag) {
    auto* l = card.canvas.layers().create<TBitmapLayer>();
    l->setTag(tag);
    l->setLocation({0, 0, 10, 10});
    return l;
  }
  std::vector<int> tags() const { return card.canvas.layers().tags(); }
  TCard card{CurrentDataRoots()};
};

// Tags 10..20 are taken here, yet the first free text still gets 21. Once 21..30 are also taken,
// no free-text tag is left, while a line still gets 801.
TEST_F(ObjectCommands, FirstFreeTextIs21AndTheEleventhIsRefused) {
  for (int t = 10; t <= 20; ++t) add(t);
  EXPECT_EQ(newObjectTag(card.canvas, LayerKind::lkFreeText), 21);
  for (int t = 21; t <= 30; ++t) add(t);
  EXPECT_FALSE(newObjectTag(card.canvas, LayerKind::lkFreeText));
  EXPECT_EQ(newObjectTag(card.canvas, LayerKind::lkLine), 801);
}

// Deleting 803 renumbers the later lines down, 804 to 803 and 805 to 804, so the line tags stay
// contiguous. 901 is untouched.
TEST_F(ObjectCommands, DeletingALineClosesTheGap) {
  for (int t = 801; t <= 805; ++t) add(t);
  add(901);
  deleteObject(card, card.canvas.layers().findByTag(803));
  EXPECT_EQ(tags(), (std::vector<int>{801, 802, 803, 804, 901}));
}

// Deleting free text 22 renumbers 23 and 24 down to 22 and 23. Their texts and styles move with
// them, so styles[22] now holds size 23.
TEST_F(ObjectCommands, DeletingAFreeTextMovesStringsAndStylesDown) {
  for (int t = 21; t <= 24; ++t) {
    add(t);
    card.setFreeText(t, QString::number(t));
    card.styles[t].size = t;
  }
  deleteObject(card, card.canvas.layers().findByTag(22));
  EXPECT_EQ(tags(), (std::vector<int>{21, 22, 23}));
  EXPECT_EQ(card.layerTexts, (QStringList{"21", "23", "24"}));
  EXPECT_EQ(card.styles[22].size, 23);
  EXPECT_EQ(card.styles[23].size, 24);
}

// Index 1 is the lowest place DownOne reaches, so b at index 1 is refused. c moves from 2 to 1,
// which leaves b on top. ToTop and ToBottom then leave a with no move up or down respectively.
TEST_F(ObjectCommands, OneLevelDownStopsAtIndexOne) {
  auto* a = add(901);
  auto* b = add(902);
  auto* c = add(903);
  EXPECT_FALSE(changeZOrder(card.canvas, b, ZOrder::DownOne));
  EXPECT_EQ(card.canvas.layers().indexOf(b), 1);
  EXPECT_TRUE(changeZOrder(card.canvas, c, ZOrder::DownOne));
  EXPECT_EQ(tags(), (std::vector<int>{901, 903, 902}));
  EXPECT_FALSE(changeZOrder(card.canvas, b, ZOrder::UpOne));  // already on top
  EXPECT_TRUE(changeZOrder(card.canvas, a, ZOrder::ToTop));
  EXPECT_FALSE(canMoveUp(card.canvas, a));
  EXPECT_TRUE(changeZOrder(card.canvas, a, ZOrder::ToBottom));
  EXPECT_FALSE(canMoveDown(card.canvas, a));
}

// The rect is 400 × 400 and the margin is 71. Canvas centre gives (2126 − 400) / 2 = 863 and (1182
// − 400) / 2 = 391. Right gives 2126 − 71 = 2055, and Bottom gives 1182 − 71 = 1111. Middle moves
// only across and Centre only down.
TEST(Align, CommandsOnA2126x1182Card) {
  const QSize W(2126, 1182);
  const FloatRect r{10, 20, 410, 420};
  struct Case {
    Align align;
    FloatRect expected;
  } cases[] = {
      {Align::CanvasCentre, {863, 391, 1263, 791}}, {Align::Left, {71, 20, 471, 420}},
      {Align::Right, {1655, 20, 2055, 420}},         {Align::Top, {10, 71, 410, 471}},
      {Align::Bottom, {10, 711, 410, 1111}},         {Align::Middle, {863, 20, 1263, 420}},
      {Align::Centre, {10, 391, 410, 791}},
  };
  for (const Case& c : cases) EXPECT_EQ(alignedLocation(r, c.align, W, 71), c.expected) << int(c.align);
  // Fixed place 2 puts the right edge at the margin, like Align::Right. Place 4 leaves the rect as
  // it is.
  EXPECT_EQ(fixedLocation(r, 2, W, 71).right, 2055);
  EXPECT_EQ(fixedLocation(r, 4, W, 71), r);
}

}  // namespace
}  // namespace tisnar
