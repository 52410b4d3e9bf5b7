// SPDX-License-Identifier: GPL-3.0-or-later
// The editor inside the main window, as a user meets it: a card opens, clicking its objects
// brings up their panel groups, the menus follow the selection. With TISNAR_SCREENSHOT_DIR
// set, the window is saved as a picture at each step.
#include "card/picture_layer.h"
#include "card/shape_layers.h"
#include "card/text_layers.h"
#include "editor/canvas_view.h"
#include "editor/card_editor.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "app/application.h"
#include "app/data_strip.h"
#include "app/editor_binding.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/property_panel.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>

namespace tisnar {
namespace {

// Builds the main window, then a controller and an editor parented to it, binds the editor, shows
// the window and waits for it to reveal. Each test therefore starts on the default card at
// 1400x900.
class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initShellResources();
    settings = std::make_unique<SettingsStore>(QDir(test::scratchDir()).filePath("Tisnar Cards.ini"));
    // Every message is recorded in `asked` and answered Yes without a dialog, so confirmations go
    // ahead and the test can check the question afterwards.
    setMessageResponder([this](const MessageRequest& r) {
      asked << r.text;
      return QMessageBox::Yes;
    });
    window = std::make_unique<MainWindow>(*settings, CurrentDataRoots());
    // The controller and editor are raw pointers owned by the window as their Qt parent;
    // destroying the window frees them.
    controller = new CardController(CurrentDataRoots(), window.get());
    editor = new CardEditor(*controller, controller->reporter(), controller->roots(), window.get());
    bindEditor(*window, *editor);
    window->resize(1400, 900);
    // Once revealed, the window opens on the default business card.
    QSignalSpy revealed(window.get(), &MainWindow::revealed);
    window->show();
    // The card is opened only once the window reveals, so setup waits up to two seconds for that
    // signal and fails if it never comes.
    ASSERT_TRUE(revealed.wait(2000));
    QApplication::processEvents();
  }
  // The responder captures `this`, so it is cleared before the fixture goes away.
  void TearDown() override { setMessageResponder({}); }

  void shoot(const QString& name) {
    const QString dir = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
    // Without the variable no picture is saved, and the test runs the same.
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    window->grab().save(QDir(dir).filePath(name + ".png"));
  }

  void clickOn(const TPositionedLayer* layer) {
    CanvasView* view = editor->canvasView();
    // Aims at the centre of the layer's rectangle in bitmap coordinates, mapped to the view's
    // widget coordinates, so the click lands on the layer whatever the view's mapping.
    const QPoint at = editor->canvasView()->bitmapToControl(layer->location().toQRectF().center()).toPoint();
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    // The events go straight to the view in order. The release carries no held buttons, because
    // the left button is no longer down.
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
  }

  QString objectTabCaption() const {
    return window->propertyPanel()->tabs()->tabText(PropertyPanel::ObjectPage);
  }

  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<MainWindow> window;
  CardController* controller = nullptr;
  CardEditor* editor = nullptr;
  QStringList asked;
};

TEST_F(EditorWindowTest, SelectingObjectsShowsTheirPanels) {
  EXPECT_EQ(window->statusCaption(), "Визитная карта");
  shoot("editor-card");

  // Tag 10 is the layer the data strip links to the vnCompany field, as the checks below show.
  TPositionedLayer* company = editor->card().canvas.layers().findByTag(10);
  ASSERT_NE(company, nullptr);
  clickOn(company);
  EXPECT_EQ(editor->selection(), company);
  EXPECT_TRUE(window->propertyPanel()->isObjectTabVisible());
  EXPECT_EQ(objectTabCaption(), "Текст");
  EXPECT_EQ(window->dataStrip()->highlightedField(), "vnCompany");
  EXPECT_EQ(window->propertyPanel()->currentPage(), PropertyPanel::ObjectPage);
  EXPECT_EQ(editor->objectPage()->textStyle().fontName, editor->card().styles[10].fontName);
  shoot("editor-text-selected");

  // A data text is never deleted: the Del key and the menu leave it.
  QTest::keyClick(editor->canvasView(), Qt::Key_Delete);
  // Emitting aboutToShow by hand makes the menu update its actions' enabled state without opening
  // it.
  Q_EMIT window->actions().objectMenu->aboutToShow();
  EXPECT_FALSE(window->actions().deleteObject->isEnabled());
  // The Delete key press above did not remove the layer either.
  EXPECT_NE(editor->card().canvas.layers().findByTag(10), nullptr);

  window->actions().addOval->trigger();
  TPositionedLayer* oval = editor->selection();
  ASSERT_NE(dynamic_cast<TShapesOval*>(oval), nullptr);
  // addOval already selects the new oval, so the selection is cleared to make the click do the
  // selecting.
  editor->setSelection(nullptr);
  clickOn(oval);
  EXPECT_EQ(editor->selection(), oval);
  EXPECT_EQ(objectTabCaption(), "Фигура");
  // A shape has no data field, so nothing in the strip is highlighted.
  EXPECT_TRUE(window->dataStrip()->highlightedField().isEmpty());
  shoot("editor-shape-selected");

  // addPicture leaves the new picture selected, which is how `picture` is obtained.
  ASSERT_TRUE(editor->addPicture(QDir(test::dataDir()).filePath("card/logo_alpha.png")));
  TPositionedLayer* picture = editor->selection();
  EXPECT_EQ(objectTabCaption(), "Картинка");
  shoot("editor-picture-selected");

  // Deleting through the menu asks first.
  Q_EMIT window->actions().objectMenu->aboutToShow();
  EXPECT_TRUE(window->actions().deleteObject->isEnabled());
  window->actions().deleteObject->trigger();
  // The responder answered Yes, so the layer is removed and the object tab is hidden.
  EXPECT_EQ(asked.last(), "Удалить выделенный слой?");
  EXPECT_EQ(editor->card().canvas.layers().indexOf(picture), -1);
  EXPECT_FALSE(window->propertyPanel()->isObjectTabVisible());
}

TEST_F(EditorWindowTest, TypingInTheDataStripShowsOnTheCard) {
  QLineEdit* person = window->dataStrip()->edit(u"vnPerson");
  ASSERT_NE(person, nullptr);
  QTest::mouseClick(person, Qt::LeftButton);
  // The existing text is selected so the typed keys replace it rather than append to it.
  person->selectAll();
  QTest::keyClicks(person, "Ivan Petrov");
  EXPECT_EQ(editor->card().dataText(DataField::vnPerson), "Ivan Petrov");
  ASSERT_NE(editor->selection(), nullptr);
  // Typing into a field also selects the card layer bound to it, here the one tagged 15.
  EXPECT_EQ(editor->selection()->tag(), 15);
  EXPECT_EQ(window->dataStrip()->highlightedField(), "vnPerson");
  shoot("editor-typing");
}

}  // namespace
}  // namespace tisnar
