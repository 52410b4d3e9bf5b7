// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/card_editor.h"

#include "card/picture_layer.h"
#include "card/renderer.h"
#include "card/shape_layers.h"
#include "card/text_layers.h"
#include "editor/background_page.h"
#include "editor/canvas_view.h"
#include "editor/color_swatch.h"
#include "editor/grid_page.h"
#include "editor/numeric_edit.h"
#include "editor/opacity_gauge.h"
#include "support/card_access.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QFontDatabase>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

namespace tisnar {
namespace {

// Drives the canvas control with real mouse events, as a user's hand would.
class EditorTest : public ::testing::Test {
 protected:
  // ask always returns the current answer member, so a test can flip it between calls to decline
  // or accept. The picture chooser returns pictureToOpen. fitToWindow is called last, after the
  // view has its 900 × 600 size and is shown.
  void SetUp() override {
    Reporter reporter;
    reporter.ask = [this](const QString& q) {
      questions << q;
      return answer;
    };
    reporter.warn = [this](const QString& w) { warnings << w; };
    controller.setReporter(reporter);
    editor.setPictureChooser([this] { return pictureToOpen; });
    view()->resize(900, 600);
    view()->show();
    editor.objectPage()->show();
    view()->fitToWindow();
  }

  CanvasView* view() { return editor.canvasView(); }
  TCanvas& canvas() { return test::mutableCard(controller).canvas; }

  // Maps a bitmap point to control pixels; toPoint rounds it to whole pixels.
  QPoint toControl(QPointF bitmap) { return view()->bitmapToControl(bitmap).toPoint(); }

  // Builds a QMouseEvent with both a local and a global position and delivers it synchronously
  // with sendEvent, so the effect can be seen as soon as the call returns. buttons is the button
  // state after the event, which is why a release passes NoButton.
  void send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), view()->mapToGlobal(QPointF(at)), button, buttons, mods);
    QApplication::sendEvent(view(), &e);
  }
  // A press and release at the same control point, which the view treats as a click.
  void click(QPointF bitmap) {
    const QPoint at = toControl(bitmap);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::LeftButton);
  }
  // Drag in control pixels from `from` by `by`.
  void drag(QPoint from, QPoint by, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
    for (int step = 1; step <= 4; ++step)
      send(QEvent::MouseMove, from + by * step / 4, Qt::LeftButton, Qt::NoButton, mods);
    send(QEvent::MouseButtonRelease, from + by, Qt::NoButton, Qt::LeftButton, mods);
  }
  // Centre of the layer's location rectangle, in bitmap coordinates.
  QPointF centreOf(const TPositionedLayer* l) { return l->location().toQRectF().center(); }

  // The editor is declared after the controller so that the controller exists when it is passed to
  // the editor's constructor.
  CardController controller{CurrentDataRoots()};
  CardEditor editor{controller, controller.reporter(), controller.roots()};
  bool answer = true;
  QStringList questions, warnings;
  QString pictureToOpen;
};

TEST_F(EditorTest, AddsEveryKindAndSelectsEachByClicking) {
  editor.addText();
  editor.addRectangle();
  editor.addOval();
  editor.addLine(LineCommand::Line);
  editor.addLine(LineCommand::Arrow);
  editor.addLine(LineCommand::Dashed);
  pictureToOpen = QDir(test::dataDir()).filePath("card/logo_alpha.png");
  editor.addPictureFromFile();
  // Tags are listed in the order the objects were added; an empty warning list shows that none of
  // them hit a limit.
  EXPECT_EQ(canvas().layers().tags(), (std::vector<int>{21, 901, 501, 801, 802, 803, 301}));
  EXPECT_TRUE(warnings.isEmpty());

  // Spread them out so each can be clicked on its own.
  float x = 20;
  for (const auto& l : canvas().layers()) {
    const FloatRect r = l->location();
    // Each layer is moved to y = 20 at the current x, with width and height capped at 250.
    // Stepping x by 290 leaves a gap of at least 40 px between neighbours, so each centre hits
    // only its own layer.
    l->setLocation({x, 20, x + std::min(r.width(), 250.f), 20 + std::min(r.height(), 250.f)});
    x += 290;
  }
  for (const auto& l : canvas().layers()) {
    click(centreOf(l.get()));
    EXPECT_EQ(editor.selection(), l.get()) << l->tag();
  }
  // A point 5 px in from the bottom-right corner lies on no layer, so clicking it clears the
  // selection.
  click({canvas().bitmap().width() - 5.0, canvas().bitmap().height() - 5.0});
  EXPECT_EQ(editor.selection(), nullptr);
}

TEST_F(EditorTest, DragsAndResizesAShapeThroughTheFrame) {
  editor.addRectangle();
  auto* rect = static_cast<TShapesRectangle*>(editor.selection());
  const FloatRect before = rect->location();
  // The scale is control pixels per bitmap pixel, so a 100 px drag moves the shape 100 / s bitmap
  // pixels. The 2 / s tolerance allows for the rounding of control points.
  const double s = view()->scale();
  drag(toControl(centreOf(rect)), QPoint(100, 50));
  EXPECT_NEAR(rect->location().left - before.left, 100 / s, 2 / s);
  EXPECT_NEAR(rect->location().top - before.top, 50 / s, 2 / s);
  EXPECT_NEAR(rect->location().width(), before.width(), 0.01);

  const FloatRect moved = rect->location();
  // Dragging from the bottom-right corner grabs the resize handle: the width grows while the left
  // edge stays put.
  drag(toControl({moved.right, moved.bottom}), QPoint(60, 30));
  EXPECT_NEAR(rect->location().width() - moved.width(), 60 / s, 2 / s);
  EXPECT_EQ(rect->location().left, moved.left);
  // The layer's bitmap is rebuilt to the new size, rounded up to whole pixels.
  EXPECT_EQ(rect->bitmap().width(), int(std::ceil(rect->location().width())));
}

TEST_F(EditorTest, FixedObjectMovesVerticallyUntilDraggedFarSideways) {
  editor.addRectangle();
  auto* rect = static_cast<TShapesLayer*>(editor.selection());
  QCheckBox* fix = nullptr;
  // The checkbox has no object name, so it is found by its caption.
  for (QCheckBox* box : editor.objectPage()->findChildren<QCheckBox*>())
    if (box->text() == "Фиксировать положение") fix = box;
  ASSERT_NE(fix, nullptr);
  QTest::mouseClick(fix, Qt::LeftButton);  // fixed in the centre
  EXPECT_EQ(rect->shapeFix(), 0);
  const float left = rect->location().left;
  // Centred means left = (bitmap width − shape width) / 2.
  EXPECT_NEAR(left, (canvas().bitmap().width() - rect->location().width()) / 2, 0.01);

  const float top = rect->location().top;
  // A small sideways drag keeps the fixed left edge, while the vertical part of the drag is
  // applied.
  drag(toControl(centreOf(rect)), QPoint(80, 40));
  EXPECT_EQ(rect->location().left, left);
  EXPECT_GT(rect->location().top, top);
  EXPECT_EQ(rect->shapeFix(), 0);

  // A 150 px sideways drag breaks the fix: the shape moves left, shapeFix becomes 4, and the
  // panel's checkbox is cleared.
  drag(toControl(centreOf(rect)), QPoint(150, 0));
  EXPECT_GT(rect->location().left, left);
  EXPECT_EQ(rect->shapeFix(), 4);
  EXPECT_FALSE(editor.objectPage()->fixChecked());
}

TEST_F(EditorTest, GridSnapsADroppedObject) {
  // With 20 lines across the 2126-wide bitmap the step g is 106, and only vertical grid lines
  // snap. Setting the scale to 1.0 makes control pixels equal bitmap pixels.
  editor.grid().lineCount = 20;
  editor.grid().snapVertical = true;
  test::mutableCard(controller).settings.sizeChoice = SizeChoice::vsRus;
  canvas().setBitmapSize({2126, 1182});
  view()->fitToWindow();
  editor.addRectangle();
  TPositionedLayer* rect = editor.selection();
  rect->setLocation({300, 300, 400, 400});
  view()->setScale(1.0);
  // Drag so the left edge lands near 220: it snaps to 212 (g = 106).
  drag(toControl({350, 350}), QPoint(-80, 0));
  // The left edge moves from 300 by −80 to 220, and the nearest multiple of 106 is 212.
  EXPECT_EQ(rect->location().left, 212);
}

TEST_F(EditorTest, TenObjectsPerKindAndLinesCountTogether) {
  for (int i = 0; i < 4; ++i) editor.addLine(LineCommand::Line);
  for (int i = 0; i < 3; ++i) editor.addLine(LineCommand::Arrow);
  for (int i = 0; i < 3; ++i) editor.addLine(LineCommand::Dashed);
  EXPECT_TRUE(warnings.isEmpty());
  // Plain, arrow and dashed lines share one limit: 4 + 3 + 3 makes ten, so the eleventh is refused
  // with a warning and nothing is added.
  editor.addLine(LineCommand::Arrow);
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_EQ(warnings[0], "Программа позволяет добавлять не более 10 объектов каждого типа.");
  EXPECT_EQ(canvas().layers().count(), 10);
}

TEST_F(EditorTest, DeleteAsksAndRenumbersButNeverDeletesDataTexts) {
  for (int i = 0; i < 5; ++i) editor.addLine(LineCommand::Line);
  editor.setSelection(canvas().layers().findByTag(803));
  answer = false;
  // Answering no to the question leaves all five lines.
  editor.deleteSelection();
  EXPECT_EQ(canvas().layers().count(), 5);
  answer = true;
  editor.deleteSelection();
  EXPECT_EQ(questions.last(), "Удалить выделенный слой?");
  // The lines tagged 804 and 805 are renumbered down to fill the gap, and the deleted layer's
  // selection is cleared.
  EXPECT_EQ(canvas().layers().tags(), (std::vector<int>{801, 802, 803, 804}));
  EXPECT_EQ(editor.selection(), nullptr);

  TextRenderRequest data;
  data.tag = 15;
  data.text = "Иван Петров";
  data.position = QPointF(100, 100);
  editor.setSelection(ApplyText(test::mutableCard(controller), data));
  // A data text cannot be deleted: neither the call nor the Delete key removes tag 15.
  EXPECT_FALSE(editor.canDeleteSelection());
  editor.deleteSelection();
  QTest::keyClick(view(), Qt::Key_Delete);
  EXPECT_NE(canvas().layers().findByTag(15), nullptr);
}

TEST_F(EditorTest, ZOrderAndAlignment) {
  editor.addRectangle();
  editor.addRectangle();
  editor.addRectangle();
  editor.setSelection(canvas().layers().item(1));
  QSignalSpy enabling(&editor, &CardEditor::zOrderEnablingChanged);
  // The signal fires once, and its second argument is false.
  editor.arrange(ZOrder::DownOne);
  EXPECT_EQ(canvas().layers().indexOf(editor.selection()), 1);
  ASSERT_EQ(enabling.count(), 1);
  EXPECT_FALSE(enabling.at(0).at(1).toBool());

  test::mutableCard(controller).settings.sizeChoice = SizeChoice::vsRus;
  canvas().setBitmapSize({2126, 1182});
  TPositionedLayer* s = editor.selection();
  s->setLocation({10, 10, 410, 410});
  // Centring the 400 × 400 square on the 2126 × 1182 bitmap gives left = (2126 − 400) / 2 = 863
  // and top = (1182 − 400) / 2 = 391. The selection is kept.
  editor.alignSelection(Align::CanvasCentre);
  EXPECT_EQ(s->location().left, 863);
  EXPECT_EQ(s->location().top, 391);
  EXPECT_EQ(editor.selection(), s);
}

TEST_F(EditorTest, PanelChangesReachTheObject) {
  editor.addText();
  NumericEdit* size = editor.objectPage()->textSizeEdit();
  size->edit()->selectAll();
  QTest::keyClicks(size->edit(), "60");
  QTest::keyClick(size->edit(), Qt::Key_Return);
  // A size change rebuilds the text layer; the selection points at the new layer, which keeps tag
  // 21.
  TPositionedLayer* rebuilt = editor.selection();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->tag(), 21);
  EXPECT_EQ(editor.card().styles[21].size, 60);

  editor.objectPage()->freeTextEdit()->setFocus();
  editor.objectPage()->freeTextEdit()->selectAll();
  // The free text is stored on each keystroke, without Return.
  QTest::keyClicks(editor.objectPage()->freeTextEdit(), "Hello 2026");
  EXPECT_EQ(editor.card().freeText(21), "Hello 2026");

  OpacityGauge* gauge = editor.objectPage()->opacityGauge();
  gauge->resize(200, 20);
  // On the 200 px gauge, a click at the far left gives the minimum alpha of 20 and a click at the
  // far right gives 255.
  QTest::mouseClick(gauge, Qt::LeftButton, {}, QPoint(0, 10));
  EXPECT_EQ(static_cast<TBitmapLayer*>(editor.selection())->masterAlpha(), 20);
  QTest::mouseClick(gauge, Qt::LeftButton, {}, QPoint(199, 10));
  EXPECT_EQ(static_cast<TBitmapLayer*>(editor.selection())->masterAlpha(), 255);

  editor.addRectangle();
  ShapeProps props = editor.objectPage()->shapeProps();
  EXPECT_EQ(props.fillColor, 0xFF4080FFu);  // red 64, green 128, blue 255, as loaded from the new rectangle
}

TEST_F(EditorTest, TheContourWidthStaysOnThePanelWhileATextHasNoContour) {
  editor.addText();
  TPositionedLayer* outlined = editor.selection();
  test::mutableCard(controller).styles[outlined->tag()].contourWidth = 6;
  editor.addText();
  const int plainTag = editor.selection()->tag();
  editor.setSelection(outlined);
  EXPECT_EQ(editor.objectPage()->textStyle().contourWidth, 6);
  editor.setSelection(canvas().layers().findByTag(plainTag));
  // A text without a contour shows a width of 0, while the panel keeps the 6 it loaded before.
  EXPECT_EQ(editor.objectPage()->textStyle().contourWidth, 0);  // no contour: no thickness stored
  for (QCheckBox* box : editor.objectPage()->findChildren<QCheckBox*>())
    if (box->text() == "Контур") QTest::mouseClick(box, Qt::LeftButton);
  // Turning the contour on applies the width the panel kept.
  EXPECT_EQ(editor.card().styles[plainTag].contourWidth, 6);
}

TEST_F(EditorTest, TypingInADataFieldSelectsAndRendersItsText) {
  TextRenderRequest data;
  data.tag = 17;
  data.text = QString();
  data.position = QPointF(100, 100);
  // A data text with empty text is created as an invisible layer.
  ApplyText(test::mutableCard(controller), data);
  TPositionedLayer* phone = canvas().layers().findByTag(17);
  EXPECT_FALSE(phone->visible());
  // Adding a rectangle moves the selection elsewhere, so the check below shows that editing the
  // field selects the text again.
  editor.addRectangle();
  // Editing the field stores the phone number, makes the layer visible and selects it.
  editor.dataFieldEdited(17, "+7 495 123-45-67");
  ASSERT_NE(editor.selection(), nullptr);
  EXPECT_EQ(editor.selection()->tag(), 17);
  EXPECT_TRUE(editor.selection()->visible());
  EXPECT_EQ(editor.card().dataText(DataField::vnPhone1), "+7 495 123-45-67");
}

}  // namespace
}  // namespace tisnar

namespace tisnar {
namespace {

TEST_F(EditorTest, DuplicateCopiesTheObjectItselfNotThePanel) {
  editor.addLine(LineCommand::Line);  // solid, without arrows: dash 0, arrow size 2
  auto* line = static_cast<TShapesLine*>(editor.selection());
  const LineProps original = linePropsOf(*line);
  const FloatRect at = line->location();
  // The copy gets the next line tag, 802, the same line properties as the original, and a location
  // offset by 10 px on every side.
  editor.duplicateSelection();
  auto* copy = dynamic_cast<TShapesLine*>(editor.selection());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, line);
  EXPECT_EQ(copy->tag(), 802);
  EXPECT_EQ(linePropsOf(*copy), original);
  EXPECT_EQ(copy->location(), (FloatRect{at.left + 10, at.top + 10, at.right + 10, at.bottom + 10}));

  // A data text becomes a free text with the field's text and style, not fixed.
  controller.openCard(CardKind::ckBusinessCard, 5);
  TPositionedLayer* person = canvas().layers().findByTag(15);
  ASSERT_NE(person, nullptr);
  editor.setSelection(person);
  TextStyle style = editor.card().styles[15];
  editor.duplicateSelection();
  ASSERT_NE(editor.selection(), nullptr);
  const int tag = editor.selection()->tag();
  EXPECT_GE(tag, kFirstFreeTextTag);
  EXPECT_EQ(editor.card().freeText(tag), editor.card().dataText(DataField::vnPerson));
  // The copy's style is the field's style with the fix cleared; everything else must match.
  style.fixedPlace = TextFix::fxaNone;
  EXPECT_EQ(editor.card().styles[tag], style);
  EXPECT_EQ(editor.selection()->location().left, person->location().left + 10);
}

// Each of the six droppers shows the colour under the pointer as it moves, and a click
// applies it to its own target.
TEST_F(EditorTest, EyedropperPicksForEachOfItsSixTargets) {
  editor.addRectangle();
  TPositionedLayer* source = editor.selection();
  // A red fill with no outline makes the colour at the centre point (170, 170) exactly the fill
  // colour.
  source->setLocation({40, 40, 300, 300});
  ShapeProps red = shapePropsOf(*static_cast<TShapesLayer*>(source));
  red.fillColor = 0xFFE02010;
  red.outline = false;
  controller.applyShape(source, red);
  const QPointF redSpot(170, 170);
  const QColor picked(0xE0, 0x20, 0x10);
  // The background page is shown so that its swatches can be clicked.
  editor.backgroundPage()->show();

  struct Target {
    const char* name;
    std::function<void()> prepare;
    std::function<ColorSwatch*()> swatch;
    std::function<QColor()> applied;
  };
  int textTag = 0;  // a text is a new layer after every change: it is found by its tag
  TPositionedLayer* line = nullptr;
  TPositionedLayer* oval = nullptr;
  auto textStyle = [&] { return editor.card().styles[editor.selection()->tag()]; };
  // The order matters: contour selects the text that the first entry created, and background and
  // frame clear the selection.
  const std::vector<Target> targets = {
      {"text", [&] { editor.addText(); textTag = editor.selection()->tag(); },
       [&] { return editor.objectPage()->swatch(DropperTarget::Text); },
       [&] { return toQColor(textStyle().color); }},
      {"contour",
       [&] {
         editor.setSelection(canvas().layers().findByTag(textTag));
         for (QCheckBox* box : editor.objectPage()->findChildren<QCheckBox*>())
           if (box->text() == "Контур") QTest::mouseClick(box, Qt::LeftButton);
       },
       [&] { return editor.objectPage()->swatch(DropperTarget::Contour); },
       [&] { return toQColor(textStyle().contourColor); }},
      {"line", [&] { editor.addLine(LineCommand::Line); line = editor.selection(); },
       [&] { return editor.objectPage()->swatch(DropperTarget::Line); },
       [&] { return QColor::fromRgb(linePropsOf(*static_cast<TShapesLine*>(line)).color); }},
      {"shape fill", [&] { editor.addOval(); oval = editor.selection(); },
       [&] { return editor.objectPage()->swatch(DropperTarget::ShapeFill); },
       [&] { return QColor::fromRgb(shapePropsOf(*static_cast<TShapesLayer*>(oval)).fillColor); }},
      {"background", [&] { editor.setSelection(nullptr); },
       [&] { return editor.backgroundPage()->findChild<ColorSwatch*>("Shape1"); },
       [&] { return toQColor(editor.card().settings.back.color); }},
      {"frame", [&] { editor.setSelection(nullptr); },
       [&] { return editor.backgroundPage()->findChild<ColorSwatch*>("FrameCol"); },
       [&] { return toQColor(editor.card().settings.frameColor); }},
  };
  // For each target, the loop clicks the dropper, moves over the red point to check the swatch's
  // preview, then clicks to apply. The source rectangle must not move, which shows that the canvas
  // click was taken by the dropper and not by selection or dragging.
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    t.prepare();
    ColorSwatch* swatch = t.swatch();
    ASSERT_NE(swatch, nullptr);
    QTest::mouseClick(swatch->dropperButton(), Qt::LeftButton);
    send(QEvent::MouseMove, toControl(redSpot), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(swatch->color(), picked);  // the swatch follows the pointer
    click(redSpot);
    EXPECT_EQ(t.applied(), picked);
    EXPECT_EQ(source->location(), (FloatRect{40, 40, 300, 300}));  // the pick moved nothing
  }
}

TEST_F(EditorTest, GridCountFollowsTheNumericRuleAndAppliesOnEnter) {
  GridPage* page = editor.gridPage();
  page->show();
  auto* count = page->findChild<NumericEdit*>("GridCount");
  ASSERT_NE(count, nullptr);
  const int before = editor.grid().lineCount;
  count->edit()->selectAll();
  QTest::keyClicks(count->edit(), "30");
  // Typed digits are held in the edit until Return applies them.
  EXPECT_EQ(editor.grid().lineCount, before);  // typing alone redraws nothing
  QTest::keyClick(count->edit(), Qt::Key_Return);
  EXPECT_EQ(editor.grid().lineCount, 30);
  count->edit()->selectAll();
  QTest::keyClicks(count->edit(), "500");
  // The third character is not accepted, which leaves 50 in the edit.
  EXPECT_EQ(count->edit()->text(), "50");
  QTest::keyClick(count->edit(), Qt::Key_Return);
  EXPECT_EQ(editor.grid().lineCount, 50);
}

TEST_F(EditorTest, FontListShowsEachFamilyOnceByNameInItsOwnFace) {
  editor.addText();
  auto* fonts = editor.objectPage()->findChild<QComboBox*>(QStringLiteral("FontName"));
  ASSERT_TRUE(fonts);
  QStringList shown;
  for (int i = 0; i < fonts->count(); ++i) shown << fonts->itemText(i);
  ASSERT_GT(shown.size(), 3);
  // Families two foundries ship ("C059 [UKWN]") appear once under their own name.
  for (const QString& family : QFontDatabase::families()) {
    // Only public families with a bracketed suffix are checked. The suffix is cut at the last '['
    // and the rest is trimmed, and that bare name must appear exactly once in the list.
    if (!family.endsWith(u']') || QFontDatabase::isPrivateFamily(family)) continue;
    const QString bare = family.left(family.lastIndexOf(u'[')).trimmed();
    EXPECT_EQ(shown.count(bare), 1) << family.toStdString();
  }
  for (int i = 0; i < fonts->count(); ++i) {
    SCOPED_TRACE(shown[i].toStdString());
    EXPECT_FALSE(shown[i].contains(u'['));
    EXPECT_EQ(shown.count(shown[i]), 1);
    // A symbol font keeps the list's face, so that its name can be read.
    if (fontWritesItsName(shown[i]))
      EXPECT_EQ(fonts->itemData(i, Qt::FontRole).value<QFont>().families().value(0), shown[i]);
  }

  // The list as the user opens it.
  fonts->resize(260, fonts->height());
  // indexOf gives −1 when C059 is absent, which std::max turns into the first item.
  fonts->setCurrentIndex(std::max(0, int(shown.indexOf(QStringLiteral("C059")))));
  fonts->showPopup();
  QApplication::processEvents();
  // A screenshot of the open list is saved only when this environment variable names a directory.
  const QString dir = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
  if (!dir.isEmpty()) fonts->view()->window()->grab().save(QDir(dir).filePath("font_list.png"));
  fonts->hidePopup();
}

}  // namespace
}  // namespace tisnar
