// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/numeric_edit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace tisnar {
namespace {

// Going by these cases, text above max becomes max ("500" to "400"), a negative number becomes min
// ("-5" to "1"), leading zeros and a comma's tail are dropped ("007" to "7", "12,7" to "12"),
// while text below a positive min ("3" with 15), empty text and a lone "-" stay as typed.
TEST(NumericText, CorrectionRule) {
  struct Case {
    const char* typed;
    int min, max;
    // nullopt means the typed text stands unchanged.
    std::optional<QString> shown;
  } cases[] = {
      {"500", 15, 400, "400"}, {"3", 15, 400, std::nullopt}, {"007", 15, 400, "7"},
      {"", 15, 400, std::nullopt}, {"-", 1, 50, std::nullopt}, {"-5", 1, 50, "1"},
      {"12,7", 1, 50, "12"}, {"40", 1, 50, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(correctNumericText(c.typed, c.min, c.max), c.shown) << c.typed;
}

TEST(NumericEdit, TypingIsCorrectedAndEnterApplies) {
  NumericEdit size(15, 400, 5, 400, 112);
  size.show();
  QSignalSpy applied(&size, &NumericEdit::applied);
  size.edit()->selectAll();
  QTest::keyClicks(size.edit(), "500");
  // The edit corrects "500" to the maximum 400 while typing, before Enter.
  EXPECT_EQ(size.edit()->text(), "400");
  QTest::keyClick(size.edit(), Qt::Key_Return);
  // Enter emits applied once, carrying the corrected value.
  ASSERT_EQ(applied.count(), 1);
  EXPECT_EQ(applied.at(0).at(0).toInt(), 400);

  size.edit()->selectAll();
  QTest::keyClicks(size.edit(), "007");
  EXPECT_EQ(size.edit()->text(), "7");
  QTest::keyClick(size.edit(), Qt::Key_Return);
  EXPECT_EQ(size.value(), 7);  // below the arrows' 15 but kept as typed
  // Ten steps down from 7 end at 5, not at -3.
  size.stepBy(-10);
  EXPECT_EQ(size.value(), 5);  // the arrows stop at their minimum
}

}  // namespace
}  // namespace tisnar
