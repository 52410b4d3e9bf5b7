// SPDX-License-Identifier: GPL-3.0-or-later
// The length fields' model shared by the new-card wizard and the print window: the text in
// each unit, what a typed text is read as, ranges, steps and typed inches left standing.
#include "card/length_field_model.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace tisnar {
namespace {

using Notation = LengthFieldModel::Notation;

class LengthFieldModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale russian(QLocale::Russian, QLocale::Russia);
    russian.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(russian);
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(LengthFieldModelTest, ShowsAndReadsEachUnitInEachNotation) {
  const struct {
    Notation notation;
    bool inches;
    int mm;
    const char* shown;
    const char* typed;
    std::optional<int> read;
  } cases[] = {
      {Notation::Locale, false, 90, "90", "45,5", 46},       // halves to even
      {Notation::Locale, false, 90, "90", "44.5", 44},       // a point read as well
      {Notation::Locale, true, 10, "0,39", "2,5", 64},       // 63.5 → 64
      {Notation::Locale, true, 10, "0,39", "4", 102},
      {Notation::Locale, true, 10, "0,39", "2000000", std::nullopt},
      {Notation::Locale, false, 10, "10", "abc", std::nullopt},
      {Notation::DecimalComma, false, 10, "10", "-4", -4},   // held to the range when taken
      {Notation::DecimalComma, false, 10, "10", "2,5", std::nullopt},  // whole millimetres only
      {Notation::DecimalComma, true, 11, "0,43", "0.4", 10},
      {Notation::DecimalComma, true, 11, "0,43", "0,6", 15},
      {Notation::DecimalComma, true, 11, "0,43", "1001", std::nullopt},
  };
  for (const auto& c : cases) {
    const LengthFieldModel model(c.notation, c.inches);
    EXPECT_EQ(model.text(c.mm), QString::fromUtf8(c.shown)) << c.shown;
    EXPECT_EQ(model.read(QString::fromUtf8(c.typed)), c.read) << c.typed;
  }
}

TEST_F(LengthFieldModelTest, TypedInchesStandUntilTheUnitChangesAndValuesKeepTheirRanges) {
  LengthFieldModel model(Notation::DecimalComma);
  int value = 5;
  EXPECT_FALSE(model.take(value, 12, 0, 50));
  EXPECT_FALSE(model.keepsTypedInches());  // millimetres are always shown again
  model.setInches(true);
  EXPECT_TRUE(model.take(value, 70, 0, 50));
  EXPECT_EQ(value, 50);
  EXPECT_TRUE(model.keepsTypedInches());
  model.setInches(true);
  EXPECT_FALSE(model.keepsTypedInches());
  model.take(value, 20, 0, 50);
  model.forgetTypedInches();
  EXPECT_FALSE(model.keepsTypedInches());

  // Steps are whole millimetres and stop at the limits.
  value = 49;
  EXPECT_TRUE(LengthFieldModel::step(value, 3, 0, 50));
  EXPECT_EQ(value, 50);
  EXPECT_FALSE(LengthFieldModel::step(value, 1, 0, 50));
  value = 1;
  EXPECT_FALSE(LengthFieldModel::step(value, -2, 1, 5));
  EXPECT_EQ(value, 1);
}

}  // namespace
}  // namespace tisnar
