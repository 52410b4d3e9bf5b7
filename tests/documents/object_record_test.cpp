// SPDX-License-Identifier: GPL-3.0-or-later
// One record per object and one builder: a record builds the layer it describes, and the
// loader, the 1200-dpi twin (here at the working resolution) and duplicate all build the
// same layer from the same record.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "documents/card_io.h"
#include "documents/card_samples.h"
#include "card/flatten.h"
#include "card/object_record.h"
#include "card/picture_layer.h"
#include "card/text_layers.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// The name becomes the test's suffix. make builds the record from the prepared card, because
// locations depend on its scale and texts read its data.
struct RecordCase {
  const char* name;
  std::function<ObjectRecord(const TCard&)> make;
};

// Opacity is 200 rather than 255, so the round trip proves opacity is carried instead of
// defaulted.
ObjectRecord shapeRecord(LayerKind kind, int tag, const FloatRect& at, const ShapeProps& p) {
  ObjectRecord r;
  r.kind = kind;
  r.tag = tag;
  r.location = at;
  r.shape = p;
  r.opacity = 200;
  return r;
}

// Built once and indexed by the test parameter. The Range below must cover exactly its eight
// cases.
const std::vector<RecordCase>& recordCases() {
  static const std::vector<RecordCase> cases = {
      {"rectangle",
       [](const TCard& card) {
         ShapeProps p;
         p.fillColor = 0xFF3060A0;
         p.outlineWidth = 6;
         // A location from samples::at is in canvas pixels converted from the 0..300 scale, so the
         // canvas must be sized before make runs.
         return shapeRecord(LayerKind::lkRectangle, 903, samples::at(card, 10, 20, 90, 80), p);
       }},
      {"rounded gradient rectangle",
       [](const TCard& card) {
         ShapeProps p;
         p.fillType = TFillType::ftGradient;
         p.gradientType = TGradientType::gtRadial;
         p.gradientColor1 = 0xFFFF8000;
         p.gradientColor2 = 0xFF004080;
         p.rounded = true;
         return shapeRecord(LayerKind::lkRectangle, 901, samples::at(card, 40, 40, 160, 140), p);
       }},
      {"circle without outline",
       [](const TCard& card) {
         ShapeProps p;
         p.outline = false;
         p.circle = true;
         p.fillColor = 0xFF10A040;
         return shapeRecord(LayerKind::lkOval, 502, samples::at(card, 130, 20, 190, 120), p);
       }},
      {"dashed line with arrows",
       [](const TCard& card) {
         ObjectRecord r;
         r.kind = LayerKind::lkLine;
         r.tag = 804;
         r.location = samples::at(card, 20, 120, 230, 150);
         r.line = LineProps{9, 12, 0xFF802020, false, 40, ArrowChoice::Both, 60};
         r.opacity = 180;
         return r;
       }},
      {"grey cropped picture",
       [](const TCard& card) {
         ObjectRecord r;
         r.kind = LayerKind::lkPicture;
         r.tag = 302;
         r.location = samples::at(card, 170, 60, 250, 140);
         r.picture.image = QDir(test::dataDir()).filePath("card/colours_4x2.png");
         r.picture.isGrayscale = true;
         r.picture.isCrop = true;
         r.picture.cropRect = {1, 0, 3, 2, 4, 2};
         r.picture.aspectProp = false;
         r.picture.fixedPlace = 2;
         r.opacity = 230;
         return r;
       }},
      {"data text",
       [](const TCard& card) {
         ObjectRecord r;
         r.kind = LayerKind::lkDataText;
         r.tag = 15;
         // The text is read from the card, so it matches the field the data text shows, set in
         // SetUp.
         r.text = card.dataText(DataField::vnPerson);
         r.style.size = 96;
         r.style.bold = 1;
         r.style.color = 0x00203040;
         // A zero-size box at the corner: a built text takes its natural size there, which the
         // first test checks.
         r.location = samples::at(card, 30, 60, 30, 60);
         return r;
       }},
      {"free text with contour",
       [](const TCard& card) {
         ObjectRecord r;
         r.kind = LayerKind::lkFreeText;
         r.tag = 21;
         r.text = QStringLiteral("Визитка");
         r.style = defaultFreeTextStyle();
         r.style.contourWidth = 4;
         r.style.contourColor = 0x0000C0FF;
         // Record and style opacity are set alike, so comparing styles after the round trip holds.
         r.opacity = r.style.opacity = 210;
         r.location = samples::at(card, 60, 160, 60, 160);
         return r;
       }},
      {"qr code of the site",
       [](const TCard& card) {
         ObjectRecord r;
         r.kind = LayerKind::lkQrCode;
         r.tag = kQrCodeTag;
         r.location = samples::at(card, 200, 100, 260, 250);
         r.qr = QrCodeProps{0xFF102030u, 0xFFF0F0E0u, true};
         // The code encodes the site field's text, which SetUp has filled.
         r.text = card.dataText(DataField::vnSite);
         r.opacity = 240;
         return r;
       }},
  };
  return cases;
}

class ObjectRecordTest : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override {
    card.settings.sizeChoice = SizeChoice::vsRus;
    // Every field gets the same non-empty text, so the data text and the QR code have content.
    for (DataField f : allDataFields()) card.setDataText(f, QStringLiteral("Анна Смирнова"));
    samples::prepareCanvas(card);
    // The canvas is prepared before make, because at() reads the canvas bitmap size.
    record = recordCases()[GetParam()].make(card);
  }
  static bool isText(const ObjectRecord& r) {
    return r.kind == LayerKind::lkDataText || r.kind == LayerKind::lkFreeText;
  }

  TCard card{CurrentDataRoots()};
  ObjectRecord record;
};

TEST_P(ObjectRecordTest, ARecordBuildsTheLayerItDescribes) {
  // Texts compare their corner, style and text, since the built width differs from the record's
  // zero width. Other kinds compare their fileRecord forms.
  TPositionedLayer* layer = buildLayer(card, record, card.canvas, card.settings.workingDpi);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->tag(), record.tag);
  EXPECT_EQ(layerKindOf(*layer), record.kind);
  const std::optional<ObjectRecord> back = recordOf(card, *layer);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->opacity, record.opacity);
  if (isText(record)) {
    // A text takes its natural size at the record's corner.
    EXPECT_EQ(back->location.left, record.location.left);
    EXPECT_EQ(back->location.top, record.location.top);
    EXPECT_GT(back->location.width(), 100);
    EXPECT_EQ(back->style, record.style);
    EXPECT_EQ(back->text, record.text);
    EXPECT_TRUE(back->box600.has_value());
  } else {
    EXPECT_EQ(fileRecord(*back), fileRecord(record));
    // Non-text layers are treated as bitmap layers here, and a built one must have pixels.
    EXPECT_FALSE(static_cast<TBitmapLayer*>(layer)->bitmap().isNull());
  }
  // The record of a built layer builds it again, pixel for pixel.
  ObjectRecord again = *back;
  again.tag = isText(record) ? record.tag : again.tag;
  // The first layer is removed so the rebuilt one is alone on the canvas, and its record must
  // equal the one read back.
  card.canvas.layers().remove(layer);
  TPositionedLayer* rebuilt = buildLayer(card, again, card.canvas, card.settings.workingDpi);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(recordOf(card, *rebuilt), back);
}

TEST_P(ObjectRecordTest, LoaderTwinAndDuplicateBuildTheSameLayer) {
  TPositionedLayer* built = buildLayer(card, record, card.canvas, card.settings.workingDpi);
  ASSERT_NE(built, nullptr);
  const ObjectRecord made = *recordOf(card, *built);
  const QImage flat = flattenCanvas(card.canvas);

  // The loader: the card saved and opened again.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("card"));
  ASSERT_TRUE(saveCardFiles(card, path, false, true, true).ok());
  TCard loaded{CurrentDataRoots()};
  // Settings and data texts are copied so the loaded canvas has the same size and the data text
  // the same content.
  loaded.settings = card.settings;
  loaded.dataTexts = card.dataTexts;
  samples::prepareCanvas(loaded);
  ASSERT_TRUE(CreateCardFromXML(loaded, 0, 0, path + QStringLiteral(".prgi")).ok());
  ASSERT_EQ(loaded.canvas.layers().count(), 1);
  ObjectRecord fromFile = *recordOf(loaded, *loaded.canvas.layers().item(0));
  // A file keeps the colours of the fill a shape uses; the others come back as defaults.
  if (made.shape.fillType == TFillType::ftSolid) {
    fromFile.shape.gradientColor1 = made.shape.gradientColor1;
    fromFile.shape.gradientColor2 = made.shape.gradientColor2;
  } else {
    fromFile.shape.fillColor = made.shape.fillColor;
  }
  EXPECT_EQ(fileRecord(fromFile), fileRecord(made));
  // The loaded card must flatten to exactly the same pixels.
  EXPECT_TRUE(flattenCanvas(loaded.canvas) == flat);

  // The twin, built at the working resolution.
  buildPreviewCanvas(card, card.settings.workingDpi);
  ASSERT_EQ(card.previewImage.layers().count(), 1);
  EXPECT_TRUE(flattenCanvas(card.previewImage) == flat);

  // A duplicate is the same object ten pixels on, and never fixed.
  const ObjectRecord copy = duplicateRecord(made);
  EXPECT_EQ(copy.location.left, made.location.left + kDuplicateOffset);
  EXPECT_EQ(copy.location.bottom, made.location.bottom + kDuplicateOffset);
  // The duplicate is built on the preview canvas, leaving card.canvas unchanged. Moving the object
  // must not change its rendered bitmap.
  TPositionedLayer* twin = buildLayer(card, copy, card.previewImage, card.settings.workingDpi);
  ASSERT_NE(twin, nullptr);
  EXPECT_TRUE(static_cast<TBitmapLayer*>(twin)->bitmap() == static_cast<TBitmapLayer*>(built)->bitmap());
  // Every kind of fixed placement is cleared on a duplicate.
  EXPECT_EQ(copy.shapeFix, kNotFixed);
  EXPECT_EQ(copy.picture.fixedPlace, kNotFixed);
  EXPECT_EQ(copy.style.fixedPlace, TextFix::fxaNone);
}

// Range is end-exclusive, giving parameters 0..7, one for each entry of recordCases().
INSTANTIATE_TEST_SUITE_P(EveryKind, ObjectRecordTest, ::testing::Range<size_t>(0, 8),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           // Characters other than letters and digits become '_', so "qr code of
                           // the site" gives "qr_code_of_the_site", a name gtest accepts.
                           std::string name = recordCases()[info.param].name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace tisnar
