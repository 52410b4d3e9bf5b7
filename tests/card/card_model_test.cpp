// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/card_model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tisnar {
namespace {

TEST(CardGeometry, PresetAndCustomSizesAt600And1200Dpi) {
  struct Case {
    SizeChoice choice;
    int wMm, hMm, dpi;
    QSize expected;
  } cases[] = {
      {SizeChoice::vsRus, 0, 0, 600, {2126, 1182}},  {SizeChoice::vsUSA, 0, 0, 600, {2100, 1200}},
      {SizeChoice::vsCred, 0, 0, 600, {2022, 1276}}, {SizeChoice::vsA8, 0, 0, 600, {1748, 1228}},
      {SizeChoice::vsRus, 0, 0, 1200, {4252, 2364}}, {SizeChoice::vaPro, 90, 50, 600, {2122, 1179}},
      {SizeChoice::vaPro, 100, 70, 300, {1179, 825}},
  };
  // The vsRus preset doubles exactly at 1200 dpi. The custom vaPro size of 90 × 50 mm gives 2122 ×
  // 1179, so it is not converted like the preset.
  for (const Case& c : cases)
    EXPECT_EQ(trimmedSizePx(c.choice, c.wMm, c.hMm, c.dpi), c.expected) << int(c.choice) << " " << c.dpi;
}

TEST(CardGeometry, BleedMarginAndFrame) {
  EXPECT_EQ(bleedPx(0, 600), 0);
  EXPECT_EQ(bleedPx(2, 600), 47);       // 47.16
  EXPECT_EQ(marginPx(3, 0, 600), 71);   // 70.87
  // The margin counts from the bitmap edge and includes the bleed: 71 + 47 = 118.
  EXPECT_EQ(marginPx(3, 2, 600), 118);  // 118.1
  EXPECT_EQ(frameBandPx(1, 0, 600), 24);  // 23.6; the frame is b + 1 = 25 px wide

  CardSettings s;
  s.sizeChoice = SizeChoice::vsRus;
  s.bleedMm = 2;
  // Bleed is added on both sides: 2 × 47 = 94 in each direction.
  EXPECT_EQ(s.bitmapSizePx(), QSize(2126 + 94, 1182 + 94));
}

TEST(CardGeometry, RoundsHalfToEven) {
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(3.5), 4);
  EXPECT_EQ(roundHalfEven(-2.5), -2);
  // Only an exact tie goes to even; a value just above .5 rounds up.
  EXPECT_EQ(roundHalfEven(2.5000001), 3);
}

TEST(Tags, NextTagPerKindWithTheTenObjectLimit) {
  // Each layer kind has its own tag band, and tags of other kinds are ignored. Free texts start at
  // 21 and pictures at 301, even when 10, 11 and 700 are present. The next tag is the highest in
  // the band plus one, not the first gap: 901 and 905 give 906.
  EXPECT_EQ(nextTag(LayerKind::lkFreeText, {}), 21);
  EXPECT_EQ(nextTag(LayerKind::lkPicture, {10, 11, 700}), 301);
  EXPECT_EQ(nextTag(LayerKind::lkLine, {801, 802, 803}), 804);
  EXPECT_EQ(nextTag(LayerKind::lkRectangle, {901, 905}), 906);  // highest plus one

  std::vector<int> tenTexts;
  for (int t = 21; t <= 30; ++t) tenTexts.push_back(t);
  // Ten free texts, 21 to 30, fill the band, so no tag is given even when loader slots are
  // allowed.
  EXPECT_FALSE(nextTag(LayerKind::lkFreeText, tenTexts));
  EXPECT_EQ(nextTag(LayerKind::lkFreeText, tenTexts, /*loaderSlots=*/true), std::nullopt);  // texts stop at 30

  std::vector<int> tenOvals;
  for (int t = 501; t <= 510; ++t) tenOvals.push_back(t);
  EXPECT_FALSE(nextTag(LayerKind::lkOval, tenOvals));
  // Ovals may pass ten only when loader slots are allowed, which gives 511.
  EXPECT_EQ(nextTag(LayerKind::lkOval, tenOvals, true), 511);
}

TEST(Tags, DeleteRenumbersTheKindAbove) {
  // Deleting free text 25 of 21..30 moves 26..30 down; one more text then fits as 30.
  std::vector<int> tags;
  for (int t = 21; t <= 30; ++t)
    if (t != 25) tags.push_back(tagAfterDelete(t, 25));
  EXPECT_EQ(tags, (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28, 29}));
  EXPECT_EQ(nextTag(LayerKind::lkFreeText, tags), 30);
  // Tags of the same kind above the deleted one move down by one; lower tags keep their value.
  EXPECT_EQ(tagAfterDelete(805, 803), 804);
  EXPECT_EQ(tagAfterDelete(802, 803), 802);
  EXPECT_EQ(tagAfterDelete(901, 803), 901);  // 98 above: another kind
}

TEST(TextStyles, StylesMoveWithTheirTexts) {
  TextStyles styles;
  for (int t = 21; t <= 24; ++t) styles[t].size = t;
  // Deleting the style of text 22 shifts the styles above it down by one, and the freed top slot
  // 24 becomes a default TextStyle.
  styles.renumberAfterDelete(22);
  EXPECT_EQ(styles[21].size, 21);
  EXPECT_EQ(styles[22].size, 23);
  EXPECT_EQ(styles[23].size, 24);
  EXPECT_EQ(styles[24], TextStyle{});
}

TEST(CardKinds, EnabledFieldsFoldersAndNames) {
  int badgeFields = 0;
  for (DataField f : allDataFields()) badgeFields += isDataFieldEnabled(CardKind::ckBadge, f);
  // A badge enables exactly four of the data fields, company among them.
  EXPECT_EQ(badgeFields, 4);
  EXPECT_TRUE(isDataFieldEnabled(CardKind::ckBadge, DataField::vnCompany));
  EXPECT_FALSE(isDataFieldEnabled(CardKind::ckContactCard, DataField::vnCompany));
  EXPECT_FALSE(isDataFieldEnabled(CardKind::ckCompanyCard, DataField::vnJob));
  for (CardKind k : kAllCardKinds) {
    EXPECT_TRUE(isDataFieldEnabled(k, DataField::vnInfo2));
    EXPECT_EQ(cardKindFromName(cardKindName(k)), k);
  }
  EXPECT_EQ(cardKindInfo(CardKind::ckBadge).projectFolder, "Data/Projects/Badge/");
  EXPECT_EQ(dataFieldFromKey("vnPhone2"), DataField::vnPhone2);
  EXPECT_EQ(dataFieldTag(DataField::vnInfo2), 20);
  // Tag 20 is the last data-field tag, and 21 begins the free-text band.
  EXPECT_EQ(layerKindOfTag(20), LayerKind::lkDataText);
  EXPECT_EQ(layerKindOfTag(21), LayerKind::lkFreeText);
  EXPECT_EQ(layerKindOfTag(700), LayerKind::lkGrid);
}

// The fields are tabled once (kDataFields): the enum, the keys, labels and tags, and the
// settings order all come from that table.
TEST(DataFields, KeysLabelsTagsAndSettingsOrderComeFromTheOneTable) {
  // Checks that the table has one row per enum value, so indexing it with size_t(f) stays in
  // range.
  ASSERT_EQ(int(kDataFields.size()), kDataFieldCount);
  for (DataField f : allDataFields()) {
    const DataFieldInfo& info = kDataFields[size_t(f)];
    EXPECT_EQ(dataFieldKey(f), info.key);
    EXPECT_EQ(dataFieldLabel(f), info.label);
    EXPECT_EQ(dataFieldTag(f), info.tag);
    EXPECT_EQ(dataFieldFromKey(info.key.toString()), f);
    EXPECT_EQ(dataFieldFromTag(info.tag), f);
  }
  EXPECT_EQ(dataFieldLabel(DataField::vnPerson), "Ф.И.О.");
  const auto& order = dataFieldSettingsOrder();
  for (int i = 0; i < kDataFieldCount; ++i)
    EXPECT_EQ(dataFieldKey(order[size_t(i)]), kDataFieldSettingsOrder[size_t(i)]);
  EXPECT_EQ(order[2], DataField::vnAdres);
  // The settings order may differ from the enum order, but it must hold each field exactly once.
  EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), allDataFields().begin()));
}

TEST(Colors, TextFormAndArgbConversion) {
  struct Case {
    TColor value;
    const char* text;
  } cases[] = {{0x000000, "clBlack"}, {0xF0CAA6, "clSkyBlue"}, {0x004080FF, "$004080FF"},
               {0x00123456, "$00123456"}};
  for (const Case& c : cases) {
    // Named colours print as their names, and any other value prints as "$" plus eight hex digits.
    EXPECT_EQ(colorToText(c.value), c.text);
    EXPECT_EQ(colorFromText(c.text), c.value);
  }
  // Name lookup ignores case. Unrecognised text yields no value.
  EXPECT_EQ(colorFromText("Clblack"), 0u);
  EXPECT_EQ(colorFromText("CLMONEYGREEN"), 0xC0DCC0u);
  EXPECT_FALSE(colorFromText("no colour"));
  EXPECT_EQ(argbFromSystemColor(0x004080FF), qRgb(255, 128, 64));
  // Alpha is dropped, and the low byte of the result holds red.
  EXPECT_EQ(systemColorFromArgb(qRgba(255, 128, 64, 10)), 0x004080FFu);
  EXPECT_EQ(argbFromSystemColor(*colorFromText("clBtnFace")), qRgb(240, 240, 240));
}

}  // namespace
}  // namespace tisnar
