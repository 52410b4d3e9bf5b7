// SPDX-License-Identifier: GPL-3.0-or-later
// The full-screen preview and the print commands over a real card editor: the waiting panel
// while the card is flattened, the fitted card, Esc and a click closing it and nothing else,
// black on closing, and the edited card on the next opening. With TISNAR_SCREENSHOT_DIR set,
// it saves the preview there.
#include "output/ui/full_screen_preview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "documents/card_io.h"
#include "card/background.h"
#include "card/flatten.h"
#include "documents/card_controller.h"
#include "editor/card_editor.h"
#include "output/ui/print_commands.h"
#include "output/ui/print_window.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "texts/named_texts.h"
#include "app/application.h"
#include "app/editor_binding.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "support/card_access.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

QImage filled(QColor colour, QSize size = {2126, 1182}) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

void shoot(QWidget& widget, const QString& name) {
  const QString out = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
  if (out.isEmpty()) return;
  QApplication::processEvents();
  widget.grab().save(QDir(out).filePath(name + QStringLiteral(".png")));
}

TEST(FullScreenPreview, ShowsTheWaitingPanelThenTheFittedCard) {
  FullScreenPreview preview;
  bool panelShownWhileBuilding = false;
  preview.present([&] {
    panelShownWhileBuilding = preview.buildingPanel()->isVisible();
    return filled(Qt::red);
  });
  EXPECT_TRUE(panelShownWhileBuilding);
  EXPECT_EQ(preview.buildingPanel()->text(), QStringLiteral("Идёт построение визитки..."));
  EXPECT_EQ(preview.buildingPanel()->size(), QSize(433, 65));
  EXPECT_FALSE(preview.buildingPanel()->isVisible());
  EXPECT_TRUE(preview.isVisible());
  EXPECT_TRUE(preview.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(preview.picture().pixel(10, 10), QColor(Qt::red).rgb());

  // Fitted with its proportions, centred.
  auto* view = preview.findChild<FittedPicture*>();
  ASSERT_NE(view, nullptr);
  view->resize(1000, 1000);
  const QRect shown = view->pictureRect();
  EXPECT_EQ(shown.width(), 1000);
  EXPECT_EQ(shown.height(), 555);  // 1182 × 1000 / 2126 = 555.97
  EXPECT_EQ(shown.top(), (1000 - 555) / 2);
  const QImage grabbed = view->grab().toImage();
  EXPECT_EQ(grabbed.pixelColor(500, 500), QColor(Qt::red));
  EXPECT_EQ(grabbed.pixelColor(500, 10), QColor(Qt::black));
}

// Its contents ask for no size: the window must cover the screen by its own geometry, since
// without a window manager nobody acts on "maximized" (a window of no size is never mapped).
TEST(FullScreenPreview, CoversTheScreenByItsOwnGeometry) {
  QWidget owner;
  FullScreenPreview preview(&owner);
  preview.present([] { return filled(Qt::red); });
  ASSERT_NE(preview.screen(), nullptr);
  EXPECT_EQ(preview.normalGeometry(), preview.screen()->geometry());
  EXPECT_FALSE(preview.testAttribute(Qt::WA_OutsideWSRange));
  preview.reject();
}

TEST(FullScreenPreview, EscAndAClickCloseItOtherKeysDoNothing) {
  FullScreenPreview preview;
  preview.present([] { return filled(Qt::green); });
  for (Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Space, Qt::Key_F})
    QTest::keyClick(&preview, key);
  EXPECT_TRUE(preview.isVisible());
  QTest::keyClick(&preview, Qt::Key_Escape);
  EXPECT_FALSE(preview.isVisible());
  EXPECT_TRUE(preview.picture().isNull());  // cleared: black until the next card
  // F11 closes it as it opened it
  preview.present([] { return filled(Qt::green); });
  QTest::keyClick(&preview, Qt::Key_F11);
  EXPECT_FALSE(preview.isVisible());

  preview.present([] { return filled(Qt::blue); });
  EXPECT_EQ(preview.picture().pixel(0, 0), QColor(Qt::blue).rgb());
  auto* view = preview.findChild<FittedPicture*>();
  QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
  EXPECT_FALSE(preview.isVisible());
  EXPECT_TRUE(preview.picture().isNull());
}

class PrintCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TCard& card = test::mutableCard(controller);
    card.settings.sizeChoice = SizeChoice::vsRus;
    for (DataField f : allDataFields()) card.setDataText(f, dataFieldSampleText(dataFieldKey(f)));
    ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 5));
    commands.setModal(false);
  }
  CardController controller{CurrentDataRoots()};
  CardEditor editor{controller, controller.reporter(), controller.roots()};
  PrintCommands commands{controller, controller.reporter(), controller.roots(), nullptr};
};

TEST_F(PrintCommandsTest, FullScreenShowsTheEditedCardEachTime) {
  commands.openFullScreen();
  FullScreenPreview& preview = *commands.fullScreenPreview();
  const QImage first = preview.picture();
  EXPECT_EQ(first.size(), QSize(2126, 1182));
  EXPECT_EQ(first, flattenCanvas(editor.card().canvas));
  preview.resize(1280, 800);
  shoot(preview, QStringLiteral("full_screen_preview"));
  QTest::keyClick(&preview, Qt::Key_Escape);

  // Edited: another background.
  TCard& card = test::mutableCard(controller);
  card.canvas.clearBitmap(0xFF203060);
  card.canvas.bitmapChanged();
  commands.openFullScreen();
  EXPECT_NE(preview.picture(), first);
  EXPECT_EQ(preview.picture(), flattenCanvas(card.canvas));
  QTest::keyClick(&preview, Qt::Key_Escape);
}

TEST_F(PrintCommandsTest, PrintWindowComposesTheCardAndSavesInBoldWithoutPrinting) {
  test::mutableCard(controller).settings.bleedMm = 0;
  commands.openPrintWindow(false);
  PrintWindow& window = *commands.printWindow();
  if (window.sheet().isNull()) {
    QSignalSpy shown(&window, &PrintWindow::sheetShown);
    ASSERT_TRUE(shown.wait(20000));
  }
  EXPECT_EQ(window.sheetCards(), 10);
  EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("print"))->isEnabled());
  EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("saveLayout"))->font().bold());
  // The card's own pixels, the first card at 307, 236.
  const QImage flat = flattenCanvas(editor.card().canvas);
  for (QPoint p : {QPoint(20, 20), QPoint(1063, 591), QPoint(2000, 1100)})
    EXPECT_EQ(window.sheet().pixel(p + QPoint(307, 236)) | 0xFF000000, flat.pixel(p) | 0xFF000000)
        << p.x() << ", " << p.y();
  window.reject();
  EXPECT_TRUE(window.sheet().isNull());  // the sheet's memory is given back on closing

  commands.openPrintWindow(true);
  EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("print"))->isEnabled());
  EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("saveLayout"))->font().bold());
  window.reject();
}

// The commands bound to the main window: enabled, and Ctrl+F's action showing the preview
// modally until Esc: the main window takes no input meanwhile (Ctrl+F does not enter it
// again), and afterwards the program is as it was (closing with changes asks first).
TEST(PrintCommandsInMainWindow, ActionsAreEnabledAndTheFullScreenActionShowsThePreview) {
  QStringList asked;
  setMessageResponder([&asked](const MessageRequest& r) {
    asked << r.text;
    return QMessageBox::Cancel;
  });
  test::MainWindowFixture app;
  app.makeWindow();
  app.makeEditor();
  MainWindow& window = *app.window;
  CardController* controller = app.controller;
  PrintCommands* commands = installPrintCommands(window, *controller);
  const MainActions& a = window.actions();
  EXPECT_TRUE(a.printCards->isEnabled());
  EXPECT_TRUE(a.savePrintLayout->isEnabled());
  EXPECT_TRUE(a.fullScreenPreview->isEnabled());
  EXPECT_EQ(a.fullScreenPreview->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
  ASSERT_NO_FATAL_FAILURE(app.reveal());
  ASSERT_TRUE(controller->openCard(CardKind::ckBusinessCard, 5));

  QSignalSpy entered(a.fullScreenPreview, &QAction::triggered);
  bool shownModal = false;
  QTimer::singleShot(300, [&] {
    FullScreenPreview* preview = commands->fullScreenPreview();
    shownModal = preview->isVisible() && QApplication::activeModalWidget() == preview;
    // the main window is blocked: its shortcut does not reach the action again
    QTest::keyClick(window.windowHandle(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(preview, Qt::Key_Escape);
  });
  a.fullScreenPreview->trigger();  // returns when the preview closes
  EXPECT_TRUE(shownModal);
  EXPECT_EQ(entered.count(), 1);
  EXPECT_FALSE(commands->fullScreenPreview()->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  controller->addRectangle();
  window.close();
  EXPECT_EQ(asked, QStringList{namedText(NamedText::MSG_SAVE_PROJECT)});
  EXPECT_TRUE(window.isVisible());  // "Отмена": the program goes on with its card
  setMessageResponder({});
}

}  // namespace
}  // namespace tisnar
