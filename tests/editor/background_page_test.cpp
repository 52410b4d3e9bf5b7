// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/background_page.h"

#include "card/card_document.h"
#include "editor/color_swatch.h"
#include "editor/numeric_edit.h"
#include "texts/named_texts.h"
#include "documents/card_controller.h"
#include "support/card_access.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tisnar {
namespace {

// Opaque ARGB values that pixels read back from the canvas bitmap are compared against.
constexpr QRgb kRedArgb = 0xFFFF0000, kBlueArgb = 0xFF0000FF;

/// A 2126 × 1182 card with a page on it; messages are answered and recorded.
class BackgroundPageTest : public ::testing::Test {
 protected:
  // The size choice is set before the bitmap is sized because bitmapSizePx is derived from the
  // settings. The opaque fill 0xFF00FF00 lets a test tell a pixel left as it was from one that has
  // been repainted.
  void SetUp() override {
    card.settings.sizeChoice = SizeChoice::vsRus;
    card.canvas.setBitmapSize(card.settings.bitmapSizePx(), 0xFF00FF00);
    Reporter reporter;
    // Warnings go into messages and failures into failures, so each test can check exactly how
    // many of each kind arrived.
    reporter.warn = [this](const QString& m) { messages.append(m); };
    reporter.fail = [this](const Status& s) { failures.push_back(s); };
    controller.setReporter(reporter);
  }
  // setPicker is called on the class, so the picker is shared by every swatch; clearing it here
  // keeps one test's lambda from answering in the next test.
  void TearDown() override { ColorSwatch::setPicker({}); }

  // Looks a child up by its object name. A null result records a non-fatal failure that names the
  // object, and the pointer is returned as found.
  template <class W>
  W* find(BackgroundPage& page, const char* name) {
    auto* w = page.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Reads one ARGB pixel of the card's bitmap, in bitmap coordinates.
  QRgb pixel(int x, int y) const { return card.canvas.bitmap().pixel(x, y); }

  // Members are initialised in declaration order, so the controller exists before card binds a
  // reference into it.
  CardController controller{CurrentDataRoots()};
  TCard& card = test::mutableCard(controller);
  QStringList messages;
  std::vector<Status> failures;
};

// The settings are written straight into the card before the page is built, and the spy counts
// canvas changes from that moment. A count of zero shows that construction only reads the settings
// into the controls.
TEST_F(BackgroundPageTest, LoadsFromTheCardWithoutRepainting) {
  card.settings.back = {BackKind::Two, 0, 0x0000FF, 0xFF0000, TwoColorStyle::Split34, {}};
  card.settings.useFrame = true;
  card.settings.backFrame = 7;
  card.settings.marginMm = 12;
  QSignalSpy repaints(&card.canvas, &TCanvas::changed);
  BackgroundPage page(controller, controller.reporter(), controller.roots());
  EXPECT_EQ(repaints.count(), 0);
  EXPECT_TRUE(find<QRadioButton>(page, "Two")->isChecked());
  // The Split34 style must show as combo index 3.
  EXPECT_EQ(find<QComboBox>(page, "vbTwoKind")->currentIndex(), 3);
  EXPECT_TRUE(find<QComboBox>(page, "vbTwoKind")->isEnabled());
  // With the Two kind, the texture button and the file edit stay disabled.
  EXPECT_FALSE(find<QPushButton>(page, "ChooseTexture")->isEnabled());
  EXPECT_FALSE(find<QLineEdit>(page, "TextReady")->isEnabled());
  EXPECT_EQ(find<ColorSwatch>(page, "Shape2")->color(), QColor(Qt::red));
  EXPECT_TRUE(find<QCheckBox>(page, "UseFrame")->isChecked());
  EXPECT_EQ(find<NumericEdit>(page, "FrameWidth")->value(), 7);
  EXPECT_EQ(find<NumericEdit>(page, "Polem")->value(), 12);
  EXPECT_EQ(find<QLineEdit>(page, "TextReady")->maxLength(), 255);
}

TEST_F(BackgroundPageTest, ChoosingAKindEnablesItsControlsAndRepaints) {
  BackgroundPage page(controller, controller.reporter(), controller.roots());
  page.show();
  ColorSwatch::setPicker([](const QColor&, QWidget*) { return std::optional<QColor>(Qt::red); });
  QTest::mouseClick(find<ColorSwatch>(page, "Shape2"), Qt::LeftButton);
  ColorSwatch::setPicker([](const QColor&, QWidget*) { return std::optional<QColor>(Qt::blue); });
  QTest::mouseClick(find<ColorSwatch>(page, "Shape3"), Qt::LeftButton);
  // Picking colours only stores them; with the single-colour kind still chosen, the canvas stays
  // white.
  EXPECT_EQ(pixel(10, 10), 0xFFFFFFFFu);  // still "Однотонный": white

  QTest::mouseClick(find<QRadioButton>(page, "Two"), Qt::LeftButton);
  EXPECT_EQ(card.settings.back.kind, BackKind::Two);
  EXPECT_TRUE(find<QComboBox>(page, "vbTwoKind")->isEnabled());
  // With the default two-colour style the 2126-wide bitmap is split in half: columns 0–1062 take
  // the first colour and column 1063 onward takes the second.
  EXPECT_EQ(pixel(1062, 10), kRedArgb);
  EXPECT_EQ(pixel(1063, 10), kBlueArgb);

  // Changing the index repaints at once: two thirds of 2126 is 1417.3, so column 1416 is the last
  // in the first colour.
  find<QComboBox>(page, "vbTwoKind")->setCurrentIndex(1);  // 2:3, split at 1417
  EXPECT_EQ(pixel(1416, 10), kRedArgb);
  EXPECT_EQ(pixel(1417, 10), kBlueArgb);
}

TEST_F(BackgroundPageTest, CatalogueButtonsUseTheirWindowsAndPaintTheChoice) {
  BackgroundPage page(controller, controller.reporter(), controller.roots());
  page.show();
  int asked = 0;
  // The chooser counts how often it is asked and returns a fixture path, so no real window opens.
  page.setTextureChooser([&](QWidget*) -> std::optional<QString> {
    ++asked;
    return test::cardFixture("texture_100x50.png");
  });
  // Returning nullopt is how a chooser reports a cancelled window.
  page.setPictureChooser([](QWidget*) -> std::optional<QString> { return std::nullopt; });  // cancelled

  QTest::mouseClick(find<QRadioButton>(page, "Texture"), Qt::LeftButton);
  ASSERT_TRUE(find<QPushButton>(page, "ChooseTexture")->isEnabled());
  QTest::mouseClick(find<QPushButton>(page, "ChooseTexture"), Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(card.settings.back.file, test::cardFixture("texture_100x50.png"));
  // The two sample points lie either side of x = 100, which is the fixture's width.
  EXPECT_EQ(pixel(50, 20), kRedArgb);
  EXPECT_EQ(pixel(150, 20), kBlueArgb);

  // The whole background settings are kept, so the check after a cancel covers every field and not
  // just the kind.
  const BackgroundSettings before = card.settings.back;
  page.choosePicture();  // "Выбрать фон из каталога", cancelled: nothing changes
  EXPECT_EQ(card.settings.back, before);
  // A chooser that returns a file switches the kind to Picture and checks the matching radio
  // button along with it.
  page.setPictureChooser([](QWidget*) -> std::optional<QString> { return test::cardFixture("shape.svg"); });
  page.choosePicture();
  EXPECT_EQ(card.settings.back.kind, BackKind::Picture);
  EXPECT_TRUE(find<QRadioButton>(page, "Picture")->isChecked());
  EXPECT_EQ(pixel(500, 500), kRedArgb);
}

TEST_F(BackgroundPageTest, FileEditWarnsOfAMissingFileAndReportsAnUnreadableOne) {
  BackgroundPage page(controller, controller.reporter(), controller.roots());
  page.show();
  QTest::mouseClick(find<QRadioButton>(page, "File"), Qt::LeftButton);
  auto* edit = find<QLineEdit>(page, "TextReady");
  ASSERT_TRUE(edit->isEnabled());
  EXPECT_TRUE(messages.isEmpty());  // an empty edit is not complained about on the radio

  edit->setText(test::cardFixture("missing.png"));
  // Return commits the edit's text; only setting the text does not apply it.
  QTest::keyClick(edit, Qt::Key_Return);
  // A missing file produces exactly one warning carrying the named text.
  EXPECT_EQ(messages, QStringList{namedText(NamedText::MSG_FILE_NOT_FOUND)});
  EXPECT_EQ(pixel(10, 10), 0xFF00FF00u);  // repainted, keeping the previous pixels

  // An unreadable file goes through the fail path instead: the warning count stays at 1 and a
  // single status that names the file is added.
  edit->setText(test::cardFixture("broken.png"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(messages.size(), 1);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(failures.at(0).message().contains(QStringLiteral("broken.png")));

  // The browse button hands its result straight to the edit and applies it without a Return key;
  // the failure count stays at 1 afterwards.
  page.setFileBrowser([](QWidget*, const QString&) -> std::optional<QString> { return test::cardFixture("logo_alpha.png"); });
  QTest::mouseClick(find<QToolButton>(page, "TextReadyBrowse"), Qt::LeftButton);
  EXPECT_EQ(edit->text(), test::cardFixture("logo_alpha.png"));
  EXPECT_EQ(pixel(300, 600), 0xFF00C800u);
  EXPECT_EQ(failures.size(), 1u);
}

TEST_F(BackgroundPageTest, FrameAndMarginControls) {
  BackgroundPage page(controller, controller.reporter(), controller.roots());
  page.show();
  ColorSwatch::setPicker([](const QColor&, QWidget*) { return std::optional<QColor>(Qt::red); });
  // A frame colour chosen while the frame is off changes no pixels.
  QTest::mouseClick(find<ColorSwatch>(page, "FrameCol"), Qt::LeftButton);
  EXPECT_EQ(pixel(5, 5), 0xFFFFFFFFu);  // the frame is off still

  // Turning the frame on paints a band of the default width: columns 0–24 are red and column 25 is
  // white.
  QTest::mouseClick(find<QCheckBox>(page, "UseFrame"), Qt::LeftButton);
  EXPECT_EQ(pixel(24, 500), kRedArgb);
  EXPECT_EQ(pixel(25, 500), 0xFFFFFFFFu);

  auto* width = find<NumericEdit>(page, "FrameWidth");
  // selectAll makes the typed digits replace the old value, and Return commits them.
  width->edit()->selectAll();
  QTest::keyClicks(width->edit(), "2");
  QTest::keyClick(width->edit(), Qt::Key_Return);
  EXPECT_EQ(card.settings.backFrame, 2);
  // 47.24 px for 2 mm is 23.62 px per mm. At that rate the 10 mm margin below comes to 236.2,
  // which is stored as 236.
  EXPECT_EQ(pixel(47, 500), kRedArgb);  // b = round(47.24) = 47

  QSignalSpy repaints(&card.canvas, &TCanvas::changed);
  auto* margin = find<NumericEdit>(page, "Polem");
  margin->edit()->selectAll();
  QTest::keyClicks(margin->edit(), "10");
  QTest::keyClick(margin->edit(), Qt::Key_Return);
  EXPECT_EQ(card.settings.marginMm, 10);
  EXPECT_EQ(card.MarginPx(), 236);
  // The margin only moves layout, so the canvas is not repainted.
  EXPECT_EQ(repaints.count(), 0);
}

TEST_F(BackgroundPageTest, ANewMarginMovesFixedTexts) {
  BackgroundPage page(controller, controller.reporter(), controller.roots());
  TPositionedLayer* text = controller.addText();
  ASSERT_NE(text, nullptr);
  // A text fixed to the left margin starts at the margin's pixel offset.
  controller.setFixed(text, 1);  // the left margin
  EXPECT_EQ(controller.selection()->location().left, float(card.MarginPx()));
  auto* margin = find<NumericEdit>(page, "Polem");
  margin->edit()->selectAll();
  QTest::keyClicks(margin->edit(), "10");
  QTest::keyClick(margin->edit(), Qt::Key_Return);
  // The fixed text follows the new 236 px margin even though the page was never shown.
  EXPECT_EQ(controller.selection()->location().left, 236.0f);
}

TEST_F(BackgroundPageTest, DroppersAskTheCanvasAndApplyThePick) {
  BackgroundPage page(controller, controller.reporter(), controller.roots());
  page.show();
  QSignalSpy asks(&page, &BackgroundPage::dropperRequested);
  // The dropper button does not pick a colour itself; it emits dropperRequested with the target it
  // serves.
  QTest::mouseClick(find<ColorSwatch>(page, "Shape1")->dropperButton(), Qt::LeftButton);
  ASSERT_EQ(asks.count(), 1);
  EXPECT_EQ(asks.at(0).at(0).value<BackgroundPage::DropTarget>(), BackgroundPage::DropTarget::Background);
  // The test delivers the pick through applyPickedColor, the way an answer from the canvas would
  // arrive, and the single-colour background is repainted with that colour.
  page.applyPickedColor(BackgroundPage::DropTarget::Background, 0x0000FF);
  EXPECT_EQ(pixel(500, 500), kRedArgb);

  QTest::mouseClick(find<QRadioButton>(page, "Two"), Qt::LeftButton);
  // Once the two-colour kind is chosen, the single-colour dropper is disabled.
  EXPECT_FALSE(find<ColorSwatch>(page, "Shape1")->dropperButton()->isEnabled());
}

}  // namespace
}  // namespace tisnar
