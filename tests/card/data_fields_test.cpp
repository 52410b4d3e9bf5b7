// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/data_fields.h"

#include <gtest/gtest.h>

#include "documents/card_samples.h"
#include "card/flatten.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

class DataFields : public ::testing::Test {
 protected:
  void SetUp() override {
    card.settings.sizeChoice = SizeChoice::vsRus;
    samples::buildFullCard(card,
                           samples::writePicture(test::scratchDir() + QStringLiteral("/p.png")));
  }
  TPositionedLayer* text(DataField f) const {
    return card.canvas.layers().findByTag(dataFieldTag(f));
  }
  TCard card{CurrentDataRoots()};
};

TEST_F(DataFields, RefreshOnACompanyCardParksPersonAndJob) {
  card.settings.kind = CardKind::ckCompanyCard;
  const FloatRect companyAt = text(DataField::vnCompany)->location();
  updateDataTexts(card);
  for (DataField f : {DataField::vnPerson, DataField::vnJob}) {
    EXPECT_FALSE(text(f)->visible());
    EXPECT_EQ(text(f)->location(), kParkedLocation);
    EXPECT_LT(card.canvas.layers().indexOf(text(f)), 2);  // both sent to the bottom
  }
  EXPECT_TRUE(text(DataField::vnCompany)->visible());
  EXPECT_EQ(text(DataField::vnCompany)->location(), companyAt);
  // A parked text keeps its style: refreshing it again does not shrink it.
  const int size = card.styles[dataFieldTag(DataField::vnPerson)].size;
  updateDataTexts(card);
  EXPECT_EQ(card.styles[dataFieldTag(DataField::vnPerson)].size, size);
}

TEST_F(DataFields, RefreshKeepsTheZOrderOfEnabledTexts) {
  const std::vector<int> before = card.canvas.layers().tags();
  updateDataTexts(card);
  EXPECT_EQ(card.canvas.layers().tags(), before);
}

TEST_F(DataFields, ARecordFillsAllElevenFieldsEmptyOnesIncluded) {
  std::array<QString, kDataFieldCount> record;
  record.fill(QString());
  record[size_t(DataField::vnCompany)] = QStringLiteral("ЗАО «Новое»");
  record[size_t(DataField::vnPhone2)] = QStringLiteral("+7 000");
  const int oldWidth = int(text(DataField::vnCompany)->location().width());
  takeContactFields(card, record);
  EXPECT_EQ(card.dataTexts, record);
  EXPECT_TRUE(text(DataField::vnCompany)->visible());
  EXPECT_NE(int(text(DataField::vnCompany)->location().width()), oldWidth);
  EXPECT_TRUE(text(DataField::vnPhone2)->visible());
  EXPECT_FALSE(text(DataField::vnPerson)->visible());  // emptied: hidden, not removed
  EXPECT_EQ(card.canvas.layers().count(), 22);
}

TEST_F(DataFields, TypingRerendersTheBoundTextInPlace) {
  const FloatRect before = text(DataField::vnPhone1)->location();
  const int index = card.canvas.layers().indexOf(text(DataField::vnPhone1));
  TTextLayer* fresh =
      setDataFieldText(card, DataField::vnPhone1, QStringLiteral("+7 495 123-45-67 доб. 8"));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh, text(DataField::vnPhone1));
  EXPECT_EQ(fresh->location().left, before.left);
  EXPECT_EQ(fresh->location().top, before.top);
  EXPECT_GT(fresh->location().width(), before.width());
  EXPECT_EQ(card.canvas.layers().indexOf(fresh), index);

  // A field whose text the card does not have changes nothing on the card.
  card.canvas.layers().remove(text(DataField::vnEmail));
  const std::vector<int> tags = card.canvas.layers().tags();
  EXPECT_FALSE(setDataFieldText(card, DataField::vnEmail, QStringLiteral("x@y")));
  EXPECT_EQ(card.canvas.layers().tags(), tags);
  EXPECT_EQ(card.dataText(DataField::vnEmail), "x@y");
}

TEST_F(DataFields, CopyingGivesTheFlatCard) {
  const QImage copy = copyCardPicture(card);
  EXPECT_EQ(copy.size(), QSize(2126, 1182));
  // Probes where the sample card's layout puts one object alone, at 600 dpi without bleed
  // (x = pos × 2126 / 300, y = pos × 1182 / 300): the solid rectangle 901 at (50, 125)
  // between its picture and the title, and nothing but the white background at (295, 5).
  EXPECT_EQ(copy.pixel(354, 492), qRgb(0x20, 0x40, 0x80));
  EXPECT_EQ(copy.pixel(2090, 20), qRgb(255, 255, 255));
  // Half-transparent objects are blended, not pasted: the rounded rectangle 902 (opacity
  // 210 of a yellow-to-red gradient) over white keeps some of the white in its blue channel.
  const QRgb veiled = copy.pixel(1665, 256);
  EXPECT_EQ(qAlpha(veiled), 255);
  EXPECT_NEAR(qBlue(veiled), 255 - 210, 2);
}

}  // namespace
}  // namespace tisnar
