// SPDX-License-Identifier: GPL-3.0-or-later
// The new-card wizard as a user drives it: the first showing in inches, the standard sizes,
// typed sizes read and clamped, the horizontal-only rule, and the canvas each choice gives.
#include "catalogues/ui/new_card_wizard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "catalogues/ui/thumbnail_view.h"
#include "documents/card_controller.h"
#include "texts/named_texts.h"
#include "app/message_box.h"
#include "app/startup.h"
#include "support/card_access.h"

namespace tisnar {
namespace {

// Drives the new-card wizard through its widgets, which are found by object name, and checks what
// it shows and the card the controller ends up with. SetUp switches to decimal commas, records
// every message, and prepares and shows the wizard, so each test starts on the first page with the
// default size. type() edits a line like a user does and commits it with Return; next() moves page
// by page, and createCard() walks through all the pages to the final create step. After creation,
// the tests read the canvas size, bleed, kind and data back from the controller and check them
// against sizes computed at 300 and 600 dpi.
class NewCardWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Decimal commas make values show as "3,50" rather than "3.50", which the text checks rely on.
    useDecimalComma();
    controller.setReporter(messageBoxReporter());
    setMessageResponder([this](const MessageRequest& r) {
      said << r.text;
      return QMessageBox::Ok;
    });
    wizard.prepare();
    wizard.show();
    // Lets the shown wizard settle its layout and visibility before tests query tab or panel
    // visibility.
    QApplication::processEvents();
  }
  void TearDown() override { setMessageResponder({}); }

  template <class T>
  T* child(const char* name) {
    T* w = wizard.findChild<T*>(QString::fromLatin1(name));
    // A missing object name fails the test and reports the name; callers still dereference the
    // result.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString text(const char* edit) { return child<QLineEdit>(edit)->text(); }
  void type(const char* edit, const QString& value) {
    QLineEdit* e = child<QLineEdit>(edit);
    // Selecting everything first makes the typed keys replace the old text; Return then makes the
    // wizard read and clamp it.
    e->selectAll();
    QTest::keyClicks(e, value);
    QTest::keyClick(e, Qt::Key_Return);
  }
  void choose(const char* radio) { child<QRadioButton>(radio)->click(); }
  // Index 0 of the size-unit box is millimetres ("мм"), so typed sizes are read as whole
  // millimetres.
  void millimetres() { child<QComboBox>("SizeUnit")->setCurrentIndex(0); }
  // Through every page to "Создать визитку".
  void createCard() {
    wizard.prepare();
    if (!wizard.isVisible()) wizard.show();
    // Four steps lead from the first page to the composition page. There the Next button must read
    // as the create-card caption, and the fifth step creates the card.
    for (int i = 0; i < 4; ++i) wizard.next();
    ASSERT_EQ(wizard.pages()->currentIndex(), NewCardWizard::CompositionPage);
    ASSERT_EQ(wizard.nextButton()->text(), namedText(NamedText::CAPTION_CREATE_CARD));
    wizard.next();
  }
  QSize canvas() const { return controller.card().canvas.bitmap().size(); }

  CardController controller{CurrentDataRoots()};
  // Declared after controller so the controller exists when the wizard takes a reference to it.
  NewCardWizard wizard{controller, controller.reporter(), controller.roots()};
  QStringList said;
};

TEST_F(NewCardWizardTest, FirstShowingIsTheUsSizeInInches) {
  QRadioButton* us = child<QRadioButton>("vsUSA");
  QRadioButton* rus = child<QRadioButton>("vsRus");
  EXPECT_TRUE(us->isChecked());
  QLayout* sizes = us->parentWidget()->layout();
  // The US size must come before the Russian one in its group's layout.
  EXPECT_LT(sizes->indexOf(us), sizes->indexOf(rus));
  EXPECT_EQ(child<QComboBox>("SizeUnit")->currentText(), QStringLiteral("дюймы"));
  EXPECT_EQ(child<QComboBox>("BleedUnit")->currentText(), QStringLiteral("дюймы"));
  // The US default is 3,50 × 2,01 inches with a 0,08-inch bleed, all shown in inches.
  EXPECT_EQ(text("sProWD"), QStringLiteral("3,50"));
  EXPECT_EQ(text("sProHT"), QStringLiteral("2,01"));
  EXPECT_EQ(text("sVizObrez"), QStringLiteral("0,08"));
  EXPECT_EQ(wizard.nextButton()->text(), namedText(NamedText::CAPTION_NEXT));
  // Only the first page's tab shows until "Далее >>" reveals the next.
  EXPECT_TRUE(wizard.pages()->isTabVisible(0));
  EXPECT_FALSE(wizard.pages()->isTabVisible(1));
  wizard.next();
  EXPECT_TRUE(wizard.pages()->isTabVisible(1));
  EXPECT_FALSE(wizard.pages()->isTabVisible(2));
  EXPECT_EQ(wizard.pages()->currentIndex(), NewCardWizard::FormatPage);
}

TEST_F(NewCardWizardTest, RussianSizeSwitchesBothUnitsToMillimetres) {
  choose("vsRus");
  EXPECT_EQ(child<QComboBox>("SizeUnit")->currentText(), QStringLiteral("мм"));
  EXPECT_EQ(child<QComboBox>("BleedUnit")->currentText(), QStringLiteral("мм"));
  EXPECT_EQ(text("sProWD"), QStringLiteral("90"));
  EXPECT_EQ(text("sProHT"), QStringLiteral("50"));
  EXPECT_EQ(text("sVizObrez"), QStringLiteral("2"));
}

TEST_F(NewCardWizardTest, TypedValuesAreClamped) {
  millimetres();
  const struct {
    const char* edit;
    const char* typed;
    const char* shown;
  } cases[] = {{"sProWD", "200", "150"}, {"sProWD", "10", "30"},  {"sProHT", "151", "150"},
               {"sVizObrez", "0", "1"},  {"sVizObrez", "9", "5"}, {"sProHT", "45", "45"}};
  for (const auto& c : cases) {
    type(c.edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(text(c.edit), QString::fromLatin1(c.shown)) << c.edit << " " << c.typed;
  }
  // Typing a size is expected to select the custom-size option, and typing a bleed to turn the
  // bleed on.
  EXPECT_TRUE(child<QRadioButton>("vaPro")->isChecked());
  EXPECT_TRUE(child<QCheckBox>("UseObrez")->isChecked());
  EXPECT_EQ(wizard.heightMm(), 45);

  // Leaving the edit reads it as Enter does.
  QLineEdit* width = child<QLineEdit>("sProWD");
  width->setFocus();
  width->setText(QStringLiteral("250"));
  // A direct focus-out event reads the edit just as Return does: 250 becomes 150.
  QEvent out(QEvent::FocusOut);
  QApplication::sendEvent(width, &out);
  EXPECT_EQ(wizard.widthMm(), 150);

  // The spin buttons stop at the limits.
  QTest::mouseClick(child<QToolButton>("sProWDUp"), Qt::LeftButton);
  EXPECT_EQ(wizard.widthMm(), 150);
  QTest::mouseClick(child<QToolButton>("sProWDDown"), Qt::LeftButton);
  // Up at the 150 mm limit changes nothing, while down steps one millimetre to 149.
  EXPECT_EQ(text("sProWD"), QStringLiteral("149"));
}

TEST_F(NewCardWizardTest, InchesAreStoredAsWholeMillimetres) {
  millimetres();
  // The two unit boxes are linked: setting the bleed unit to inches also switches the size unit to
  // inches.
  child<QComboBox>("BleedUnit")->setCurrentIndex(1);
  EXPECT_EQ(child<QComboBox>("SizeUnit")->currentText(), QStringLiteral("дюймы"));
  type("sProWD", QStringLiteral("4"));
  // 4 in is 101.6 mm, stored as 102; 2,5 in is 63.5 mm, stored as 64. The edit keeps the inch
  // text.
  EXPECT_EQ(wizard.widthMm(), 102);
  EXPECT_EQ(text("sProWD"), QStringLiteral("4"));  // what was typed stays while shown in inches
  type("sProHT", QStringLiteral("2,5"));
  EXPECT_EQ(wizard.heightMm(), 64);
}

TEST_F(NewCardWizardTest, OnlyHorizontalCardsPass) {
  millimetres();
  type("sProWD", QStringLiteral("50"));
  type("sProHT", QStringLiteral("90"));
  wizard.pages()->setCurrentIndex(NewCardWizard::KindPage);
  // A card 50 wide and 90 high is refused with the vertical-card message, and the page does not
  // advance.
  wizard.next();
  EXPECT_EQ(said, QStringList{namedText(NamedText::MSG_VERTICAL_CARD)});
  EXPECT_EQ(wizard.pages()->currentIndex(), NewCardWizard::KindPage);
  type("sProWD", QStringLiteral("60"));
  // A square card passes: only a width smaller than the height is refused.
  type("sProHT", QStringLiteral("60"));
  wizard.next();
  EXPECT_EQ(said.size(), 1);
  EXPECT_EQ(wizard.pages()->currentIndex(), NewCardWizard::FormatPage);
}

TEST_F(NewCardWizardTest, ClosingOnAnEmptyCanvasOpensTheDefaultCard) {
  ASSERT_EQ(controller.card().canvas.layers().count(), 0);
  QTest::mouseClick(wizard.closeButton(), Qt::LeftButton);
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_GT(controller.card().canvas.layers().count(), 0);
  // Closing with nothing on the canvas falls back to opening the default blank card 5.
  EXPECT_TRUE(controller.origin().path.endsWith(QStringLiteral("Data/Blank/5.prgi")));

  // With a card open, closing changes nothing.
  ASSERT_TRUE(controller.openCard(CardKind::ckContactCard, 2));
  wizard.show();
  wizard.close();
  EXPECT_EQ(controller.origin().num, 2);
}

TEST_F(NewCardWizardTest, CreatedCardTakesTheFormatAndData) {
  choose("vsRus");
  child<QCheckBox>("UseObrez")->setChecked(false);
  // The second kind button is expected to be the contact card.
  child<QRadioButton>("Kind2")->click();
  ASSERT_EQ(wizard.cardKind(), CardKind::ckContactCard);
  wizard.next();
  wizard.next();
  ASSERT_EQ(wizard.pages()->currentIndex(), NewCardWizard::DataPage) << said.join(u'|').toStdString();
  child<QRadioButton>("DataNow")->click();
  // Choosing to enter data now reveals the data panel, and text typed there goes into the created
  // card.
  EXPECT_TRUE(child<QWidget>("DataPanel")->isVisible());
  child<QLineEdit>("vnPerson")->setText(QStringLiteral("Иванов Пётр"));
  wizard.next();
  wizard.next();
  // The composition page shows the contact-card blanks.
  EXPECT_TRUE(wizard.thumbnails()->firstFolder().endsWith(QStringLiteral("Data/BlankPriv")));
  wizard.next();
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_EQ(controller.card().settings.kind, CardKind::ckContactCard);
  EXPECT_EQ(controller.card().settings.bleedMm, 0);
  // The Russian size gives 1063 × 591 at 300 dpi; the factor dpi/300 scales this to 2126 × 1182 at
  // 600 dpi.
  EXPECT_EQ(canvas(), QSize(1063, 591) * (controller.card().settings.workingDpi / 300));
  EXPECT_EQ(controller.dataField(DataField::vnPerson), QStringLiteral("Иванов Пётр"));
  // The next showing starts with the data typed in the editor.
  wizard.prepare();
  // After creation, the data lives in the editor, so the next showing does not preselect entering
  // data in the wizard.
  EXPECT_FALSE(child<QRadioButton>("DataNow")->isChecked());
}

TEST_F(NewCardWizardTest, CreatesTheLayoutTheUserClicked) {
  for (int i = 0; i < 4; ++i) wizard.next();
  ASSERT_EQ(wizard.pages()->currentIndex(), NewCardWizard::CompositionPage);
  ThumbnailView* blanks = wizard.thumbnails();
  ASSERT_GE(blanks->count(), 3);
  const QRect third = blanks->visualItemRect(blanks->item(2));
  // Clicks the centre of the third thumbnail's rectangle, as a user would, rather than choosing it
  // through the API.
  QTest::mouseClick(blanks->viewport(), Qt::LeftButton, {}, third.center());
  const QString chosen = blanks->chosenFile();
  ASSERT_EQ(chosen, blanks->files().at(2));
  QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
  EXPECT_FALSE(wizard.isVisible());
  // The new card is built from the blank with the chosen thumbnail's base name.
  EXPECT_EQ(QFileInfo(controller.origin().path).completeBaseName(),
            QFileInfo(chosen).completeBaseName());
}

TEST_F(NewCardWizardTest, EveryStandardSizeGivesItsCanvas) {
  child<QCheckBox>("UseObrez")->setChecked(false);
  const struct {
    const char* choice;
    QSize at300;
  } sizes[] = {{"vsUSA", {1050, 600}},
               {"vsRus", {1063, 591}},
               {"vsCred", {1011, 638}},
               {"vsA8", {874, 614}}};
  for (const auto& s : sizes)
    for (int dpi : {300, 600}) {
      // The dpi is set before each creation; dpi/300 gives the factor 1 or 2 applied to the
      // 300-dpi size.
      test::mutableCard(controller).settings.workingDpi = dpi;
      wizard.show();
      choose(s.choice);
      createCard();
      EXPECT_EQ(canvas(), s.at300 * (dpi / 300)) << s.choice << " at " << dpi;
    }

  // 90 × 50 with a 2 mm bleed at 600 dpi: b = round(2 × 0.0393 × 600) × 2 = 94.
  test::mutableCard(controller).settings.workingDpi = 600;
  wizard.show();
  choose("vsRus");
  type("sVizObrez", QStringLiteral("2"));
  createCard();
  EXPECT_EQ(controller.card().settings.bleedMm, 2);
  // The bleed is added on both sides of the fixed Russian size at 600 dpi: 1063 × 2 + 94 = 2220
  // and 591 × 2 + 94 = 1276.
  EXPECT_EQ(canvas(), QSize(2220, 1276));

  // A custom size: round(60 × 0.0393 × 300) = 707 each way.
  test::mutableCard(controller).settings.workingDpi = 300;
  wizard.show();
  // The bleed was turned on for the previous card, so it is cleared again to get the bare 707 ×
  // 707 canvas.
  child<QCheckBox>("UseObrez")->setChecked(false);
  millimetres();
  type("sProWD", QStringLiteral("60"));
  type("sProHT", QStringLiteral("60"));
  createCard();
  EXPECT_EQ(canvas(), QSize(707, 707));
}

}  // namespace
}  // namespace tisnar
