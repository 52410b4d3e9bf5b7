// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one open card and every change to it. The canvas view, the property panel, the data
// strip and the window caption are views of this object: they show what its signals say
// and change the card only through its operations. Every change goes onto the undo stack;
// loading or creating a card clears it, and its clean state says whether the card has
// changes that are not saved.

#include <QObject>
#include <QUndoStack>

#include <array>
#include <functional>
#include <optional>

#include "documents/card_io.h"
#include "documents/card_state.h"
#include "documents/template_previews.h"
#include "card/card_document.h"
#include "card/grid.h"
#include "card/object_commands.h"
#include "card/shape_operations.h"
#include "card/text_layers.h"
#include "platform/paths.h"
#include "platform/reporter.h"

namespace tisnar {

/// How consecutive steps of one kind merge into one undo step.
enum class MergeKey : int {
  None = -1,
  Drag = 1,
  DataField = 100,  ///< + the field: typing in one field is one step
  Panel = 200,      ///< + the control: edits of one panel control are one step
};

/// The size a card file opens at when the user chose it (the new-card wizard): the file's own
/// size is not used.
struct CardSize {
  SizeChoice choice = SizeChoice::vsUSA;
  int widthMm = 89;   ///< trimmed width; taken only for SizeChoice::vaPro
  int heightMm = 51;  ///< trimmed height; taken only for SizeChoice::vaPro
  int bleedMm = 0;
};

/// The panel controls whose consecutive edits merge.
enum class PanelControl : int {
  Text, FreeText, Shape, Line, Opacity, Background, Frame, Margin,
};

class CardController : public QObject {
  Q_OBJECT
 public:
  explicit CardController(DataRoots roots, QObject* parent = nullptr);
  ~CardController() override;

  /// The card, to read. It changes only through the operations below: whatever changes what
  /// the card holds runs through edit() (or a gesture) and is one undo step.
  const TCard& card() const { return card_; }
  const DataRoots& roots() const { return card_.roots; }
  QUndoStack& undoStack() { return undoStack_; }
  void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }
  /// Where new objects are placed: the centre of what the view shows (default: the middle
  /// of the card).
  void setPlacementCentre(std::function<QPointF()> centre) { placementCentre_ = std::move(centre); }
  const Reporter& reporter() const { return reporter_; }

  // ---- changes
  /// Runs `change` on the card as one undo step named `text`; consecutive steps with the
  /// same merge key on the same object become one. Nothing goes on the stack when the card
  /// did not change. Views are told what changed. `change` gets the card to change; it keeps
  /// no reference to it.
  void edit(const QString& text, int mergeKey, const std::function<void(TCard&)>& change);
  /// A gesture (a drag on the canvas) is one step however many changes it makes: the
  /// state before the first is kept until endGesture() records the step.
  void beginGesture();
  void endGesture(const QString& text);
  bool inGesture() const { return gestureBefore_.has_value(); }
  /// Whether there are changes since the card was loaded or last saved.
  bool isModified() const { return !undoStack_.isClean(); }

  // ---- selection
  TPositionedLayer* selection() const;
  /// Selects an object of the editor's canvas (or nothing).
  void select(TPositionedLayer* layer);
  /// The layer of an object identity on the editor's canvas, or null.
  TPositionedLayer* layerOf(quint64 id) const;

  // ---- cards as files
  Status openCard(CardKind kind, int num, const QString& path = {});
  /// Opens a card file at the size and bleed the user chose, with `data` (when given) poured
  /// in first; one load, so the card's history starts afresh as with openCard.
  Status openCardAtSize(CardKind kind, int num, const QString& path, const CardSize& size,
                        const std::optional<std::array<QString, kDataFieldCount>>& data = std::nullopt);
  Status openProject(CardKind kind, const QString& path);
  Status saveProject(const QString& typedName, QString* savedPath = nullptr);
  Status saveTemplate(QString* savedPath = nullptr);
  Status revertToOriginal();
  /// Rewrites the thumbnail of every card file under `folder`, drawn on a card of its own at
  /// the open card's size; the open card is not touched.
  PreviewRegeneration regenerateTemplatePreviews(const QString& folder);
  const LoadOrigin& origin() const { return origin_; }

  // ---- data fields
  QString dataField(DataField field) const { return card_.dataText(field); }
  /// The data texts the program starts with (the data strip keeps those of the last run).
  /// Part of starting up, like loading a card: no undo step, and views are not told (the
  /// strip already shows them). A card opened later shows them.
  void startWithDataFields(const std::array<QString, kDataFieldCount>& fields);
  /// One field typed or pasted: its text on the card follows at once.
  void setDataField(DataField field, const QString& text);
  /// A contact record poured into the card: every field, then every data text refreshed.
  void setDataFields(const std::array<QString, kDataFieldCount>& fields);
  /// "Обновить данные на визитке".
  void refreshDataTexts();
  /// "Копировать визитку": the flat card.
  QImage cardPicture();
  /// Work that draws or writes the card without changing it gets the card here: export at
  /// 1200 dpi builds its scratch twin on the card, the staff sheets write the card to a file
  /// of their own. It is no change: no undo step is made and views are not told, so `work`
  /// leaves what the card shows and holds as it found it.
  void outputWith(const std::function<void(TCard&)>& work);

  // ---- objects; each returns the new or rebuilt layer, which becomes the selection
  TPositionedLayer* addText();
  TPositionedLayer* addRectangle();
  TPositionedLayer* addOval();
  TPositionedLayer* addLine(LineCommand command);
  /// A picture from a file or the logo catalogue around the view centre: 400 pixels wide, as
  /// high as its proportions ask.
  TPositionedLayer* addPicture(const QString& path, bool fromCatalogue = false, const QString& group = {});
  /// The card's one QR code, added around the view centre; when the card has one already,
  /// that one is selected.
  TPositionedLayer* addQrCode();
  /// A QR code's colours and content; refused with a warning when the colours would not
  /// scan (the code stays as it was). Returns whether the change was taken.
  bool setQrCode(TPositionedLayer* layer, const QrCodeProps& props);
  /// A copy of any object but the QR code, of which a card has one.
  TPositionedLayer* duplicate(TPositionedLayer* layer);
  /// Deletes without asking (the view asks); data texts cannot be deleted.
  void deleteObject(TPositionedLayer* layer);
  /// Returns false when "up one"/"down one" could not move the layer.
  bool arrange(TPositionedLayer* layer, ZOrder order);
  void align(TPositionedLayer* layer, Align align);
  /// Fixes the layer at 0 centre, 1 left margin, 2 right margin; nothing unfixes it.
  void setFixed(TPositionedLayer* layer, std::optional<int> place);
  /// Moves or resizes an object; steps of one drag on one object are one undo step (and a
  /// drag inside a gesture is part of the gesture's step).
  void moveObject(TPositionedLayer* layer, const FloatRect& location);
  /// A rounded rectangle's corners follow its width (after a resize); other objects stay.
  void fitCornerRadius(TPositionedLayer* layer);

  // ---- view aids (not part of the card: never saved, flattened or undone)
  /// Shows or changes the editor's grid over the card (the controller keeps its own copy of
  /// `grid`, which the grid layer paints by).
  void showGrid(const GridSettings& grid);

  // ---- properties
  /// Re-renders a text in `style` (its `opacity` the layer's opacity; the fixed place stays the
  /// card's); a mouse release after a stretch takes the stretched size.
  TextRefreshResult applyTextStyle(TPositionedLayer* layer, const TextStyle& style, RefreshTrigger trigger);
  TPositionedLayer* setFreeText(TPositionedLayer* layer, const QString& text, const TextStyle& style);
  void applyShape(TPositionedLayer* layer, const ShapeProps& props);
  void applyLine(TPositionedLayer* layer, const LineProps& props);
  void setOpacity(TPositionedLayer* layer, int alpha);
  void setGrayscale(TPositionedLayer* layer, bool on);
  void setKeepAspect(TPositionedLayer* layer, bool on);
  /// Shows another picture (a file, or a picture of the logo catalogue's `group`) in the
  /// layer, one undo step: crop and grey are dropped, the layer keeps its left, top and
  /// right edges and takes the new picture's proportions. A picture that cannot be read is
  /// reported and leaves the layer as it was. Returns whether the picture was taken.
  bool replacePicture(TPositionedLayer* layer, const QString& path, bool fromCatalogue = false,
                      const QString& group = {});

  // ---- card-wide
  void setBackground(const BackgroundSettings& back);
  void setFrame(bool useFrame, int widthMm, TColor color);
  void setMargin(int marginMm);

 Q_SIGNALS:
  /// Another card is open (or the same one reloaded): every view reloads.
  void cardReplaced();
  /// The card's kind is known: the status caption and the data edits follow.
  void cardKindChanged(tisnar::CardKind kind);
  /// One or more data-field texts changed (typing, a record poured in, undo).
  void dataFieldsChanged();
  /// Background, frame or margin changed.
  void cardSettingsChanged();
  /// Objects changed (added, removed, rebuilt, moved); the selection may be a new layer.
  void objectsChanged();
  void selectionChanged(tisnar::TPositionedLayer* layer);

 private:
  void stateRestored(const CardState& state);
  void loaded(const Status& status);
  TPositionedLayer* addFromRecord(ObjectRecord record, const QString& text);
  std::optional<int> allocateTag(LayerKind kind);
  CardState capture();
  TPositionedLayer* selectId(quint64 id);
  QPointF placementCentre() const;

  friend class CardEditCommand;
  // Tests arrange a card directly before they act on it (tests/support/card_access.h); the
  // program itself has no such way to the card.
  friend struct CardControllerTestAccess;

  TCard card_;
  QUndoStack undoStack_;
  Reporter reporter_;
  std::function<QPointF()> placementCentre_;
  LoadOrigin origin_;
  quint64 nextObjectId_ = 1;
  quint64 selectedId_ = 0;
  std::optional<CardState> gestureBefore_;
  GridSettings grid_;
  bool restoring_ = false;
};

}  // namespace tisnar
