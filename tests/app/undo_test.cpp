// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo as a user meets them in the main window: every kind of change is undone to
// the very same card picture and redone to the very same changed one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "documents/card_controller.h"
#include "documents/card_state.h"
#include "card/flatten.h"
#include "card/picture_layer.h"
#include "card/shape_layers.h"
#include "card/text_layers.h"
#include "editor/background_page.h"
#include "editor/canvas_view.h"
#include "editor/card_editor.h"
#include "editor/color_swatch.h"
#include "editor/numeric_edit.h"
#include "editor/object_page.h"
#include "editor/opacity_gauge.h"
#include "platform/settings_store.h"
#include "app/application.h"
#include "app/data_strip.h"
#include "app/editor_binding.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "support/card_access.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// Fixture that drives the main window as a user would. It sends synthetic mouse events to the
// canvas, clicks panel controls, and fixes the picture chooser to a test file so adding a picture
// opens no dialog.
class UndoTest : public ::testing::Test, public test::MainWindowFixture {
 public:
  void SetUp() override {
    setMessageResponder([](const MessageRequest&) { return QMessageBox::Yes; });
    makeWindow();
    makeEditor();
    editor->setPictureChooser([] { return QDir(test::dataDir()).filePath("card/logo_alpha.png"); });
    reveal({1400, 900});
  }
  void TearDown() override {
    setMessageResponder({});
    // The colour picker hook is set by some cases and must not leak into the next test.
    ColorSwatch::setPicker({});
  }

  const MainActions& a() const { return window->actions(); }
  TCanvas& canvas() { return test::mutableCard(*controller).canvas; }
  // The flattened canvas is the picture that undo and redo must reproduce exactly.
  QImage flat() { return flattenCanvas(canvas()); }
  // Maps card coordinates to the view's control pixels, rounded to whole points.
  QPoint toControl(QPointF bitmap) { return editor->canvasView()->bitmapToControl(bitmap).toPoint(); }

  // `buttons` is the held state and `button` the one that changed. The global position comes from
  // `mapToGlobal`, and the event is delivered at once with `sendEvent`.
  void send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button) {
    CanvasView* view = editor->canvasView();
    QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  }
  /// A drag of `steps` mouse moves from `from` by `by` control pixels.
  void drag(QPoint from, QPoint by, int steps = 4) {
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= steps; ++step)
      send(QEvent::MouseMove, from + by * step / steps, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonRelease, from + by, Qt::NoButton, Qt::LeftButton);
  }
  /// A command of the "Объект" menu, which the menu enables as it opens.
  void objectCommand(QAction* action) {
    // Without the menu's opening signal the action may still be disabled, and `trigger` on a
    // disabled action does nothing.
    Q_EMIT a().objectMenu->aboutToShow();
    action->trigger();
  }
  QPoint centreOf(const TPositionedLayer* l) { return toControl(l->location().toQRectF().center()); }

  template <class W>
  W* childWithText(QWidget* parent, const QString& text) {
    for (W* w : parent->findChildren<W*>())
      if (w->text() == text) return w;
    ADD_FAILURE() << "no control " << text.toStdString();
    return nullptr;
  }

};

// `prepare` runs before the undo count and pictures are taken; an empty `prepare` is skipped.
struct UndoCase {
  const char* name;
  /// Gets the card ready (not part of the step).
  std::function<void(UndoTest&)> prepare;
  /// The change, made as the user makes it.
  std::function<void(UndoTest&)> change;
};

// Selects the layer with this tag in the editor, or nothing when no layer has it.
void selectTag(UndoTest& t, int tag) { t.editor->setSelection(t.canvas().layers().findByTag(tag)); }

const std::vector<UndoCase>& undoCases() {
  // Built once on first use and shared by every run of the test below.
  static const std::vector<UndoCase> cases = {
      {"add text", {}, [](UndoTest& t) { t.a().addText->trigger(); }},
      {"add rectangle", {}, [](UndoTest& t) { t.a().addRectangle->trigger(); }},
      {"add oval", {}, [](UndoTest& t) { t.a().addOval->trigger(); }},
      {"add line", {}, [](UndoTest& t) { t.a().addLine->trigger(); }},
      {"add arrow", {}, [](UndoTest& t) { t.a().addArrow->trigger(); }},
      {"add dashed line", {}, [](UndoTest& t) { t.a().addDashedLine->trigger(); }},
      {"add picture", {}, [](UndoTest& t) { t.a().addPictureFromFile->trigger(); }},
      {"duplicate", [](UndoTest& t) { t.a().addOval->trigger(); }, [](UndoTest& t) { t.objectCommand(t.a().duplicate); }},
      {"delete", [](UndoTest& t) { t.a().addRectangle->trigger(); },
       [](UndoTest& t) { t.objectCommand(t.a().deleteObject); }},
      {"move", [](UndoTest& t) { t.a().addRectangle->trigger(); },
       [](UndoTest& t) { t.drag(t.centreOf(t.editor->selection()), {40, 25}); }},
      {"resize", [](UndoTest& t) { t.a().addRectangle->trigger(); },
       [](UndoTest& t) {
         const FloatRect r = t.editor->selection()->location();
         // The drag starts on the selection's bottom-right corner, so it resizes rather than
         // moves.
         t.drag(t.toControl({r.right, r.bottom}), {30, 20});
       }},
      {"stretch a text", [](UndoTest& t) { selectTag(t, 15); },
       [](UndoTest& t) {
         const FloatRect r = t.editor->selection()->location();
         t.drag(t.toControl({r.right, r.bottom}), {40, 10});
       }},
      {"z-order",
       [](UndoTest& t) {
         t.a().addRectangle->trigger();
         t.a().addOval->trigger();
         selectTag(t, 901);
       },
       [](UndoTest& t) { t.objectCommand(t.a().bringToFront); }},
      {"alignment", [](UndoTest& t) { t.a().addOval->trigger(); }, [](UndoTest& t) { t.objectCommand(t.a().alignLeft); }},
      {"fixing", [](UndoTest& t) { t.a().addText->trigger(); },
       [](UndoTest& t) { QTest::mouseClick(t.childWithText<QCheckBox>(t.editor->objectPage(), "Фиксировать положение"), Qt::LeftButton); }},
      {"text size", [](UndoTest& t) { selectTag(t, 10); },
       [](UndoTest& t) {
         NumericEdit* size = t.editor->objectPage()->textSizeEdit();
         size->edit()->selectAll();
         // The value is typed over the selected old one and committed with Return; the undo check
         // expects exactly one step for it.
         QTest::keyClicks(size->edit(), "150");
         QTest::keyClick(size->edit(), Qt::Key_Return);
       }},
      {"text colour",
       [](UndoTest& t) {
         selectTag(t, 16);
         // The picker is replaced so that clicking the swatch returns a fixed colour without
         // opening a dialog.
         ColorSwatch::setPicker([](const QColor&, QWidget*) { return std::optional<QColor>(QColor(0xC0, 0x10, 0x30)); });
       },
       [](UndoTest& t) { QTest::mouseClick(t.editor->objectPage()->swatch(DropperTarget::Text), Qt::LeftButton); }},
      {"bold", [](UndoTest& t) { selectTag(t, 15); },
       [](UndoTest& t) { QTest::mouseClick(t.childWithText<QCheckBox>(t.editor->objectPage(), "Жирный"), Qt::LeftButton); }},
      {"shape fill", [](UndoTest& t) {
         t.a().addRectangle->trigger();
         ColorSwatch::setPicker([](const QColor&, QWidget*) { return std::optional<QColor>(QColor(0x20, 0xA0, 0x40)); });
       },
       [](UndoTest& t) { QTest::mouseClick(t.editor->objectPage()->swatch(DropperTarget::ShapeFill), Qt::LeftButton); }},
      {"opacity", [](UndoTest& t) { t.a().addRectangle->trigger(); },
       [](UndoTest& t) {
         OpacityGauge* gauge = t.editor->objectPage()->opacityGauge();
         // A click a third of the way along the gauge sets a new opacity.
         QTest::mouseClick(gauge, Qt::LeftButton, Qt::NoModifier, QPoint(gauge->width() / 3, gauge->height() / 2));
       }},
      {"free text", [](UndoTest& t) { t.a().addText->trigger(); },
       [](UndoTest& t) {
         QLineEdit* edit = t.editor->objectPage()->freeTextEdit();
         edit->selectAll();
         QTest::keyClicks(edit, "Hello");
       }},
      {"background", {},
       [](UndoTest& t) { QTest::mouseClick(t.editor->backgroundPage()->findChild<QRadioButton*>("Two"), Qt::LeftButton); }},
      {"frame",
       [](UndoTest&) { ColorSwatch::setPicker([](const QColor&, QWidget*) { return std::optional<QColor>(Qt::red); }); },
       [](UndoTest& t) {
         QTest::mouseClick(t.editor->backgroundPage()->findChild<QCheckBox*>("UseFrame"), Qt::LeftButton);
         // The frame is switched on and its colour picked. The undo check still expects a single
         // undo step for the two clicks.
         QTest::mouseClick(t.editor->backgroundPage()->findChild<ColorSwatch*>("FrameCol"), Qt::LeftButton);
       }},
      {"data typing", {},
       [](UndoTest& t) {
         QLineEdit* person = t.window->dataStrip()->edit(u"vnPerson");
         QTest::mouseClick(person, Qt::LeftButton);
         person->selectAll();
         QTest::keyClicks(person, "Ivan Petrov");
       }},
  };
  return cases;
}

TEST_F(UndoTest, EveryChangeUndoesToTheSamePictureAndRedoesToTheChangedOne) {
  for (const UndoCase& c : undoCases()) {
    SCOPED_TRACE(c.name);
    // Each case reopens the same card, so no case sees another's changes.
    ASSERT_TRUE(controller->openCard(CardKind::ckBusinessCard, 5));
    QApplication::processEvents();
    if (c.prepare) c.prepare(*this);
    // The step count is taken after `prepare`, so preparation does not count toward the one
    // expected step.
    const int steps = controller->undoStack().count();
    const QImage before = flat();
    const CardState stateBefore = captureCardState(controller->card());
    c.change(*this);
    const QImage after = flat();
    EXPECT_NE(after, before);
    // Typing a word is one step, as is a drag with all its moves.
    EXPECT_EQ(controller->undoStack().count(), steps + 1);
    ASSERT_TRUE(a().undo->isEnabled());
    a().undo->trigger();
    EXPECT_TRUE(flat() == before);
    // The card state is compared as well as the picture, so an undo that looks right but leaves
    // other attributes changed still fails.
    EXPECT_TRUE(captureCardState(controller->card()) == stateBefore);
    ASSERT_TRUE(a().redo->isEnabled());
    a().redo->trigger();
    // Redo must restore exactly the picture the change produced.
    EXPECT_TRUE(flat() == after);
  }
}

TEST_F(UndoTest, AFiftyStepDragIsOneStep) {
  a().addRectangle->trigger();
  TPositionedLayer* shape = editor->selection();
  const int tag = shape->tag();
  const FloatRect start = shape->location();
  const int steps = controller->undoStack().count();
  // Fifty moves, each rounded as in `drag`, must still make a single undo step.
  drag(centreOf(shape), {100, 60}, 50);
  EXPECT_NE(editor->selection()->location(), start);
  EXPECT_EQ(controller->undoStack().count(), steps + 1);
  a().undo->trigger();
  EXPECT_EQ(canvas().layers().findByTag(tag)->location(), start);
}

TEST_F(UndoTest, UndoingADeleteBringsTheObjectBackWithItsAttributesAndPlace) {
  // Five lines are added; the test then works on the line tagged 803, which it calls the third.
  for (int i = 0; i < 5; ++i) a().addLine->trigger();
  TPositionedLayer* third = canvas().layers().findByTag(803);
  ASSERT_NE(third, nullptr);
  third->setLocation({100, 120, 900, 300});
  editor->setSelection(third);
  QTest::mouseClick(childWithText<QRadioButton>(editor->objectPage(), "Пунктир"), Qt::LeftButton);
  // Order and line attributes are taken after the edits, so undoing the delete must bring back the
  // edited line, not a default one.
  const std::vector<int> order = canvas().layers().tags();
  const LineProps props = linePropsOf(*static_cast<TShapesLine*>(canvas().layers().findByTag(803)));
  const QImage before = flat();

  editor->setSelection(canvas().layers().findByTag(803));
  objectCommand(a().deleteObject);
  EXPECT_EQ(canvas().layers().findByTag(805), nullptr);  // 804 and 805 moved down

  a().undo->trigger();
  // The whole tag order must match, which shows the line is back in its old slot.
  EXPECT_EQ(canvas().layers().tags(), order);
  auto* back = dynamic_cast<TShapesLine*>(canvas().layers().findByTag(803));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->location(), (FloatRect{100, 120, 900, 300}));
  EXPECT_EQ(linePropsOf(*back), props);
  EXPECT_FALSE(props.solid);
  EXPECT_TRUE(flat() == before);
}

TEST_F(UndoTest, LoadingAnotherCardLeavesNothingToUndo) {
  a().addRectangle->trigger();
  a().addOval->trigger();
  ASSERT_TRUE(a().undo->isEnabled());
  ASSERT_TRUE(controller->openCard(CardKind::ckContactCard, 1));
  EXPECT_FALSE(a().undo->isEnabled());
  // Opening a card also clears its modified flag.
  EXPECT_FALSE(controller->isModified());
  const QImage loaded = flat();
  // Undo with nothing to undo must leave the loaded picture as it is.
  a().undo->trigger();
  EXPECT_TRUE(flat() == loaded);
}

TEST_F(UndoTest, TheStripFollowsUndoneTypingAndAPouredRecord) {
  QLineEdit* person = window->dataStrip()->edit(u"vnPerson");
  QTest::mouseClick(person, Qt::LeftButton);
  person->selectAll();
  QTest::keyClicks(person, "Anna");
  QGuiApplication::clipboard()->setText(QStringLiteral(" Smirnova"));
  // The paste types no key, yet it must reach the controller's data field.
  person->paste();  // no key is typed for it
  EXPECT_EQ(controller->dataField(DataField::vnPerson), "Anna Smirnova");
  // Undoing the typed data must also bring the strip's edit back into line with the controller.
  a().undo->trigger();
  EXPECT_NE(controller->dataField(DataField::vnPerson), "Anna Smirnova");
  EXPECT_EQ(person->text(), controller->dataField(DataField::vnPerson));

  std::array<QString, kDataFieldCount> record;
  record[size_t(DataField::vnCompany)] = QStringLiteral("ООО «Ромашка»");
  // All other fields of the record are empty, so pouring it in also clears the person's edit.
  controller->setDataFields(record);
  EXPECT_EQ(window->dataStrip()->edit(u"vnCompany")->text(), "ООО «Ромашка»");
  EXPECT_EQ(person->text(), "");
}

TEST_F(UndoTest, ACardWithoutChangesClosesWithoutTheQuestion) {
  QStringList asked;
  // Every question is recorded and answered No; an unchanged card must raise none.
  setMessageResponder([&](const MessageRequest& r) {
    asked << r.text;
    return QMessageBox::No;
  });
  window->close();
  EXPECT_TRUE(asked.isEmpty());
}

}  // namespace
}  // namespace tisnar
