// SPDX-License-Identifier: GPL-3.0-or-later
// The card controller on its own, without a window: every change is one undo step that
// undoes to the very same card, loading starts the history afresh, the views hear what
// changed, and the thumbnail walk never touches the open card.
#include "documents/card_controller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>

#include "card/data_fields.h"
#include "card/flatten.h"
#include "card/shape_layers.h"
#include "catalogues/card_catalogue.h"
#include "documents/card_state.h"
#include "texts/named_texts.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

/// The state undo brings back (settings, texts, every object's record) and the card's picture.
struct Snapshot {
  // Drives CardController without a window, through its undo stack and its signals, and compares
  // whole cards as a Snapshot. A Snapshot is the captured CardState together with the canvas
  // flattened to an image, so an undo that restores the records but not the pixels still fails.
  // Each test gets a fresh controller with business card 5 opened in SetUp. It then edits the card
  // through edit, setDataField, moveObject, gestures and other controller calls, and checks the
  // step count, the undo text, isModified and the emitted signals. The last test regenerates
  // template thumbnails in a scratch folder and checks that the open card is left as it was.
  CardState state;
  QImage picture;
  bool operator==(const Snapshot&) const = default;
};

// Lets gtest print a Snapshot on failure. The picture is summed up by its size and a hash of its
// bytes, so two differing pictures usually print differently without dumping their pixels.
void PrintTo(const Snapshot& s, std::ostream* out) {
  *out << s.state.objects.size() << " objects, margin " << s.state.settings.marginMm << " mm, picture "
       << s.picture.width() << "×" << s.picture.height() << " #" << qHashBits(s.picture.constBits(), s.picture.sizeInBytes());
}

class CardControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first test moves layer item(0), so the card must open and hold at least one layer.
    ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 5));
    ASSERT_GT(controller.card().canvas.layers().count(), 0);
  }
  Snapshot snapshot() const {
    return {captureCardState(controller.card()), flattenCanvas(controller.card().canvas)};
  }
  QUndoStack& history() { return controller.undoStack(); }

  CardController controller{CurrentDataRoots()};
};

TEST_F(CardControllerTest, AnEditIsOneStepThatUndoesToTheSameCardAndRedoesToTheChangedOne) {
  const Snapshot before = snapshot();
  // Several changes of every sort in one edit: settings, a data text, an object moved.
  TPositionedLayer* layer = controller.card().canvas.layers().item(0);
  // Three changes of different sorts in one edit call must become a single step, named by the
  // call's first argument; MergeKey::None keeps it from joining any other step.
  controller.edit(QStringLiteral("several"), int(MergeKey::None), [&](TCard& card) {
    card.settings.marginMm = 9;
    setDataFieldText(card, DataField::vnSlogan, QStringLiteral("Лучшие визитки"));
    const FloatRect r = layer->location();
    layer->setLocation({r.left + 40, r.top + 30, r.right + 40, r.bottom + 30});
  });
  ASSERT_EQ(history().count(), 1);
  EXPECT_EQ(history().undoText(), QStringLiteral("several"));
  EXPECT_TRUE(controller.isModified());
  const Snapshot after = snapshot();
  // Guards the undo check below: if the edit had changed nothing, the comparison after undo would
  // pass trivially.
  ASSERT_NE(after.state, before.state);

  history().undo();
  EXPECT_EQ(snapshot(), before);
  // Undoing the only step makes the card unmodified again, so isModified follows the undo stack
  // rather than the bare fact that edits happened.
  EXPECT_FALSE(controller.isModified());
  history().redo();
  EXPECT_EQ(snapshot(), after);

  // An edit that changes nothing leaves nothing to undo.
  controller.edit(QStringLiteral("nothing"), int(MergeKey::None), [](TCard&) {});
  EXPECT_EQ(history().count(), 1);
}

TEST_F(CardControllerTest, TypingInOneFieldIsOneStepAndTypingItBackLeavesNone) {
  const QString person = controller.dataField(DataField::vnPerson);
  // Two calls on the same field merge into one step, while a different field opens a second step.
  // Two undos then bring back the original name and an unmodified card.
  controller.setDataField(DataField::vnPerson, person + QStringLiteral("a"));
  controller.setDataField(DataField::vnPerson, person + QStringLiteral("ab"));
  EXPECT_EQ(history().count(), 1);
  controller.setDataField(DataField::vnJob, QStringLiteral("Директор"));
  EXPECT_EQ(history().count(), 2);
  history().undo();
  history().undo();
  EXPECT_EQ(controller.dataField(DataField::vnPerson), person);
  EXPECT_FALSE(controller.isModified());
}

TEST_F(CardControllerTest, AGestureIsOneStepHoweverManyChangesItMakes) {
  TPositionedLayer* rect = controller.addRectangle();
  ASSERT_TRUE(rect);
  const int steps = history().count();
  const Snapshot before = snapshot();
  const FloatRect start = rect->location();

  // Twenty moves and a corner fit between beginGesture and endGesture yield one step. Undo
  // restores the card and leaves the rectangle selected at its starting place.
  controller.beginGesture();
  EXPECT_TRUE(controller.inGesture());
  for (int i = 1; i <= 20; ++i)
    controller.moveObject(rect, {start.left + i, start.top + 2 * i, start.right + i, start.bottom + 2 * i});
  controller.fitCornerRadius(rect);
  controller.endGesture(QStringLiteral("drag"));
  EXPECT_FALSE(controller.inGesture());
  ASSERT_EQ(history().count(), steps + 1);
  EXPECT_EQ(rect->location().left, start.left + 20);

  history().undo();
  EXPECT_EQ(snapshot(), before);
  ASSERT_TRUE(controller.selection());
  EXPECT_EQ(controller.selection()->location(), start);

  // A gesture that changes nothing makes no step.
  controller.beginGesture();
  controller.endGesture(QStringLiteral("click"));
  EXPECT_EQ(history().count(), steps + 1);
}

TEST_F(CardControllerTest, MovesOfOneObjectMergeAndUndoToWhereItWas) {
  TPositionedLayer* rect = controller.addRectangle();
  ASSERT_TRUE(rect);
  const int steps = history().count();
  const Snapshot before = snapshot();
  const FloatRect start = rect->location();
  // Consecutive moves of one object merge into one step with the move caption. The repeated
  // identical move adds nothing, and undo returns to the place before the first move, not the
  // second.
  controller.moveObject(rect, {10, 10, 210, 110});
  controller.moveObject(rect, {20, 20, 420, 120});
  controller.moveObject(rect, {20, 20, 420, 120});  // no move: nothing more
  EXPECT_EQ(history().count(), steps + 1);
  EXPECT_EQ(history().undoText(), namedText(NamedText::CAPTION_UNDO_MOVE));
  history().undo();
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(controller.selection()->location(), start);
}

TEST_F(CardControllerTest, ARoundedRectanglesCornersFollowItsWidth) {
  TPositionedLayer* layer = controller.addRectangle();
  ASSERT_TRUE(layer);
  ShapeProps props = shapePropsOf(*static_cast<TShapesLayer*>(layer));
  props.rounded = true;
  controller.applyShape(layer, props);
  // After applyShape the rectangle is taken from the selection and checked to be a rounded
  // TShapesRectangle before it is stretched.
  auto* rect = dynamic_cast<TShapesRectangle*>(controller.selection());
  ASSERT_TRUE(rect && rect->Rounded());
  const Snapshot rounded = snapshot();

  controller.beginGesture();
  controller.moveObject(rect, {100, 100, 700, 300});
  controller.fitCornerRadius(rect);
  controller.endGesture(QStringLiteral("stretch"));
  EXPECT_FLOAT_EQ(rect->Radius(), 30);  // 5 % of 600
  history().undo();
  EXPECT_EQ(snapshot(), rounded);

  // Anything but a rounded rectangle stays as it is.
  TPositionedLayer* oval = controller.addOval();
  // The index is compared rather than the count, since fitting an oval must neither push a step
  // nor move the stack's position.
  const int steps = history().index();
  controller.fitCornerRadius(oval);
  EXPECT_EQ(history().index(), steps);
}

TEST_F(CardControllerTest, LoadingClearsTheHistoryAndTheCardIsClean) {
  controller.addRectangle();
  controller.setMargin(7);
  ASSERT_TRUE(controller.isModified());
  QSignalSpy replaced(&controller, &CardController::cardReplaced);
  QSignalSpy kind(&controller, &CardController::cardKindChanged);
  QSignalSpy selection(&controller, &CardController::selectionChanged);

  // Opening another card empties the history and clears the selection. It announces the new card
  // once and its kind once, even though the old card had unsaved changes.
  ASSERT_TRUE(controller.openCard(CardKind::ckCompanyCard, 1));
  EXPECT_EQ(history().count(), 0);
  EXPECT_FALSE(controller.isModified());
  EXPECT_EQ(controller.selection(), nullptr);
  EXPECT_EQ(replaced.count(), 1);
  ASSERT_EQ(kind.count(), 1);
  EXPECT_EQ(kind[0][0].value<CardKind>(), CardKind::ckCompanyCard);
  ASSERT_FALSE(selection.isEmpty());
  EXPECT_EQ(selection.last()[0].value<TPositionedLayer*>(), nullptr);
}

TEST_F(CardControllerTest, ACardOpenedAtAChosenSizeTakesItAndItsDataAndIsClean) {
  controller.addRectangle();
  std::array<QString, kDataFieldCount> data;
  data[size_t(DataField::vnPerson)] = QStringLiteral("Анна Смирнова");
  const QString blank = blankFolder(CurrentDataRoots(), CardKind::ckBusinessCard) + QStringLiteral("1.prgi");
  // A custom vaPro size of 100 × 60 mm with 3 mm bleed is taken as given, and the bitmap is sized
  // to match the settings. The data array fills the fields, and the card opens with no history and
  // unmodified.
  ASSERT_TRUE(controller.openCardAtSize(CardKind::ckBusinessCard, 1, blank, {SizeChoice::vaPro, 100, 60, 3}, data));
  const CardSettings& s = controller.card().settings;
  EXPECT_EQ(s.sizeChoice, SizeChoice::vaPro);
  EXPECT_EQ(QSize(s.widthMm, s.heightMm), QSize(100, 60));
  EXPECT_EQ(s.bleedMm, 3);
  EXPECT_EQ(controller.card().canvas.bitmap().size(), s.bitmapSizePx());
  EXPECT_EQ(controller.dataField(DataField::vnPerson), QStringLiteral("Анна Смирнова"));
  EXPECT_EQ(history().count(), 0);
  EXPECT_FALSE(controller.isModified());

  // A standard size takes its own millimetres, whatever else is given.
  ASSERT_TRUE(controller.openCardAtSize(CardKind::ckBusinessCard, 1, blank, {SizeChoice::vsRus, 10, 10, 0}));
  EXPECT_EQ(QSize(s.widthMm, s.heightMm), standardSizeMm(SizeChoice::vsRus));
  EXPECT_EQ(controller.dataField(DataField::vnPerson), QStringLiteral("Анна Смирнова"));
}

TEST_F(CardControllerTest, TheViewsHearWhatChanged) {
  QSignalSpy fields(&controller, &CardController::dataFieldsChanged);
  QSignalSpy settings(&controller, &CardController::cardSettingsChanged);
  QSignalSpy objects(&controller, &CardController::objectsChanged);
  QSignalSpy selection(&controller, &CardController::selectionChanged);

  TPositionedLayer* rect = controller.addRectangle();
  EXPECT_EQ(fields.count(), 0);
  EXPECT_EQ(settings.count(), 0);
  // The check is for at least one objectsChanged, since adding may announce more than once; the
  // new rectangle becomes the selection.
  EXPECT_GE(objects.count(), 1);
  ASSERT_FALSE(selection.isEmpty());
  EXPECT_EQ(selection.last()[0].value<TPositionedLayer*>(), rect);

  controller.setDataField(DataField::vnEmail, QStringLiteral("anna@example.org"));
  EXPECT_EQ(fields.count(), 1);
  controller.setMargin(11);
  EXPECT_EQ(settings.count(), 1);

  // Undo tells the same views.
  history().undo();
  EXPECT_EQ(settings.count(), 2);
  history().undo();
  EXPECT_EQ(fields.count(), 2);
  history().undo();  // the rectangle goes: the selection with it
  EXPECT_EQ(controller.selection(), nullptr);
  EXPECT_EQ(selection.last()[0].value<TPositionedLayer*>(), nullptr);
}

TEST_F(CardControllerTest, StartingDataTheGridAndOutputMakeNoStep) {
  std::array<QString, kDataFieldCount> fields = controller.card().dataTexts;
  fields[size_t(DataField::vnCompany)] = QStringLiteral("ООО «Ромашка»");
  // startWithDataFields, showGrid and outputWith each change what the card shows or lend it out,
  // yet none of them adds an undo step or marks the card modified.
  controller.startWithDataFields(fields);
  EXPECT_EQ(controller.dataField(DataField::vnCompany), QStringLiteral("ООО «Ромашка»"));

  GridSettings grid;
  grid.showHorizontal = grid.showVertical = true;
  controller.showGrid(grid);
  const auto hasGrid = [&] {
    for (const auto& l : controller.card().canvas.layers())
      if (layerKindOf(*l) == LayerKind::lkGrid) return true;
    return false;
  };
  EXPECT_TRUE(hasGrid());

  const CardState before = captureCardState(controller.card());
  QImage picture;
  // outputWith lends the card to a drawing callback, here a flatten at 1200, and the captured
  // state must be the same afterwards.
  controller.outputWith([&](TCard& card) { picture = flattenAt1200(card); });
  EXPECT_FALSE(picture.isNull());
  EXPECT_EQ(captureCardState(controller.card()), before);
  EXPECT_EQ(history().count(), 0);
  EXPECT_FALSE(controller.isModified());

  // The grid is no part of the card: undoing a change leaves it.
  controller.addRectangle();
  history().undo();
  EXPECT_TRUE(hasGrid());
}

// The thumbnails are drawn on a card of their own: the open card, its unsaved changes and
// its undo steps stay as they were.
TEST_F(CardControllerTest, RegeneratingThumbnailsKeepsTheOpenCardAndItsUnsavedState) {
  const QString folder = QDir(test::scratchDir()).filePath(QStringLiteral("previews/Data/Templates/A"));
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    // A blank white card saved as template 1 in the scratch folder gives the regeneration one file
    // to draw.
    TCard made;
    sizeCanvas(made);
    made.canvas.clearToWhite();
    ASSERT_TRUE(saveCardFiles(made, folder + QStringLiteral("/1"), true, false, false));
  }
  controller.addRectangle();
  controller.setDataField(DataField::vnPerson, QStringLiteral("Несохранённый"));
  ASSERT_TRUE(controller.isModified());
  const Snapshot before = snapshot();
  const int steps = history().count();
  const QString undoText = history().undoText();

  // One thumbnail is written, nothing is skipped, and the JPEG beside the template is 150 pixels
  // wide.
  const PreviewRegeneration run = controller.regenerateTemplatePreviews(folder);
  EXPECT_EQ(run.written.size(), 1);
  EXPECT_TRUE(run.skipped.isEmpty());
  EXPECT_EQ(QImageReader(folder + QStringLiteral("/1.jpg")).size().width(), 150);

  // The open card, its modified flag, its step count and its undo text are all unchanged, and undo
  // still takes back the unsaved person name.
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(controller.isModified());
  EXPECT_EQ(history().count(), steps);
  EXPECT_EQ(history().undoText(), undoText);
  history().undo();
  EXPECT_EQ(controller.dataField(DataField::vnPerson), controller.card().dataText(DataField::vnPerson));
  EXPECT_NE(controller.dataField(DataField::vnPerson), QStringLiteral("Несохранённый"));
}

}  // namespace
}  // namespace tisnar
