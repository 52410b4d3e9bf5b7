// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/card_controller.h"

#include <QFileInfo>

#include <QUndoCommand>

#include <algorithm>
#include <cmath>

#include "card/background.h"
#include "card/data_fields.h"
#include "card/flatten.h"
#include "card/object_record.h"
#include "card/picture_layer.h"
#include "card/qr_code_layer.h"
#include "card/shape_layers.h"
#include "texts/named_texts.h"

namespace tisnar {

// ---------------------------------------------------------------- undo steps

/// One step: the card before and after. The first redo is the change itself, already done.
class CardEditCommand : public QUndoCommand {
 public:
  // Holds whole card snapshots, so undo and redo restore the card as a whole rather than replaying
  // the change.
  CardEditCommand(CardController* controller, const QString& text, CardState before, CardState after,
                  int mergeKey, quint64 objectId)
      : QUndoCommand(text),
        controller_(controller),
        before_(std::move(before)),
        after_(std::move(after)),
        mergeKey_(mergeKey),
        objectId_(objectId) {}

  void undo() override { controller_->stateRestored(before_); }
  // QUndoStack::push calls redo() once at once; the change is already on the card then, so only
  // later redos restore `after_`.
  void redo() override {
    if (done_) controller_->stateRestored(after_);
    done_ = true;
  }
  // For MergeKey::None (-1), QUndoStack never tries to merge. Other keys merge only with a command
  // of the same id.
  int id() const override { return mergeKey_; }
  bool mergeWith(const QUndoCommand* other) override {
    // Every command this controller pushes is a CardEditCommand, and QUndoStack offers only
    // commands of equal id(), so the cast holds.
    const auto* next = static_cast<const CardEditCommand*>(other);
    // The same key on another object starts a new step. Dragging object 5 and then object 7 gives
    // two steps, even though both use the Drag key.
    if (next->mergeKey_ != mergeKey_ || next->objectId_ != objectId_) return false;
    after_ = next->after_;
    // Typing a field back to what it was leaves nothing to undo.
    setObsolete(after_ == before_);
    return true;
  }

 private:
  CardController* controller_;
  CardState before_, after_;
  int mergeKey_;
  quint64 objectId_;
  bool done_ = false;
};

// ---------------------------------------------------------------- the controller

CardController::CardController(DataRoots roots, QObject* parent) : QObject(parent), card_(std::move(roots)) {
  (void)paintBackground(card_.canvas, card_.settings);
}

// Clearing the stack deletes every command, each holding a pointer to this controller, while the
// controller is still whole.
CardController::~CardController() {
  // The steps refer to the controller: they go before it.
  undoStack_.clear();
}

CardState CardController::capture() {
  // Ids are given out before the snapshot, so every layer in it carries an id. Merging,
  // reselection and layerOf() rely on those ids after a restore.
  assignObjectIds(card_.canvas, nextObjectId_);
  return captureCardState(card_);
}

void CardController::edit(const QString& text, int mergeKey, const std::function<void(TCard&)>& change) {
  // During a gesture, changes go straight onto the card with no step of their own; endGesture()
  // records them all against the state kept at beginGesture().
  if (gestureBefore_) {
    change(card_);
    Q_EMIT objectsChanged();
    return;
  }
  CardState before = capture();
  change(card_);
  CardState after = capture();
  // An edit that changed nothing pushes no step, but views are still told about objects.
  if (before == after) {
    Q_EMIT objectsChanged();
    return;
  }
  // The two flags are read before the states are moved into the command.
  const bool fields = before.dataTexts != after.dataTexts;
  const bool settings = before.settings != after.settings;
  // The merge identity is the selected object, not the layer the change touched.
  undoStack_.push(new CardEditCommand(this, text, std::move(before), std::move(after), mergeKey, selectedId_));
  if (fields) Q_EMIT dataFieldsChanged();
  if (settings) Q_EMIT cardSettingsChanged();
  Q_EMIT objectsChanged();
}

void CardController::beginGesture() {
  // A second call during a gesture keeps the first snapshot, so the step starts from the state
  // before the whole gesture.
  if (!gestureBefore_) gestureBefore_ = capture();
}

void CardController::endGesture(const QString& text) {
  // Without a pending beginGesture() this does nothing.
  if (!gestureBefore_) return;
  CardState before = std::move(*gestureBefore_);
  gestureBefore_.reset();
  CardState after = capture();
  // A drag that ends where it started leaves no step.
  if (before == after) return;
  undoStack_.push(
      new CardEditCommand(this, text, std::move(before), std::move(after), int(MergeKey::None), selectedId_));
  Q_EMIT objectsChanged();
}

void CardController::stateRestored(const CardState& state) {
  // An open gesture's snapshot belongs to the card as it was before the undo, so it is dropped.
  gestureBefore_.reset();
  // The flags compare the current card with the target before restoring, so only views whose data
  // really differ are signalled.
  const bool fields = card_.dataTexts != state.dataTexts;
  const bool settings = card_.settings != state.settings;
  restoreCardState(card_, state);
  if (fields) Q_EMIT dataFieldsChanged();
  if (settings) Q_EMIT cardSettingsChanged();
  Q_EMIT objectsChanged();
  // The selected object may have been rebuilt or be gone.
  Q_EMIT selectionChanged(layerOf(selectedId_));
  if (!layerOf(selectedId_)) selectedId_ = 0;
}

// ---------------------------------------------------------------- selection

TPositionedLayer* CardController::layerOf(quint64 id) const {
  // Id 0 means "no object"; layers get ids from assignObjectIds starting at 1.
  if (id == 0) return nullptr;
  for (const auto& layer : card_.canvas.layers())
    if (layer->objectId() == id && layerKindOf(*layer) != LayerKind::lkGrid) return layer.get();
  return nullptr;
}

TPositionedLayer* CardController::selection() const { return layerOf(selectedId_); }

void CardController::select(TPositionedLayer* layer) {
  // A layer built since the last capture may still have id 0. It gets an id here, so it can be
  // found again after a rebuild.
  if (layer && layer->objectId() == 0) assignObjectIds(card_.canvas, nextObjectId_);
  const quint64 id = layer ? layer->objectId() : 0;
  selectedId_ = id;
  Q_EMIT selectionChanged(layer);
}

QPointF CardController::placementCentre() const {
  // Without a supplied centre, this falls back to the bitmap middle by integer division: a
  // 1051×601 bitmap gives (525, 300).
  if (placementCentre_) return placementCentre_();
  const QSize size = card_.canvas.bitmap().size();
  return QPointF(size.width() / 2, size.height() / 2);
}

TPositionedLayer* CardController::selectId(quint64 id) {
  // Edits may rebuild a layer, so callers reselect by the id taken before the edit. A null result
  // clears the selection.
  TPositionedLayer* layer = layerOf(id);
  select(layer);
  return layer;
}

// ---------------------------------------------------------------- cards as files

void CardController::loaded(const Status& status) {
  // The order matters. A pending gesture and the old history are dropped first, then ids are given
  // and views are told, so no undo step can reach back into the previous card.
  gestureBefore_.reset();
  undoStack_.clear();
  selectedId_ = 0;
  assignObjectIds(card_.canvas, nextObjectId_);
  Q_EMIT selectionChanged(nullptr);
  Q_EMIT cardReplaced();
  Q_EMIT cardKindChanged(card_.settings.kind);
  Q_EMIT dataFieldsChanged();
  Q_EMIT cardSettingsChanged();
  Q_EMIT objectsChanged();
  // Loading reports nothing to the user: what a file lacks takes its default.
  Q_UNUSED(status);
}

Status CardController::openCard(CardKind kind, int num, const QString& path) {
  // Views drop the selected layer before the load replaces the canvas.
  select(nullptr);
  const Status st = tisnar::openCard(card_, kind, num, path, &origin_);
  loaded(st);
  return st;
}

Status CardController::openCardAtSize(CardKind kind, int num, const QString& path, const CardSize& size,
                                      const std::optional<std::array<QString, kDataFieldCount>>& data) {
  select(nullptr);
  // The size and bleed decide the canvas the loader prepares, so they are set just before it.
  CardSettings& s = card_.settings;
  // SizeChoice::vaPro takes the width and height from `size`; any other choice takes the standard
  // millimetres, and the given ones are ignored.
  s.sizeChoice = size.choice;
  if (size.choice == SizeChoice::vaPro) {
    s.widthMm = size.widthMm;
    s.heightMm = size.heightMm;
  } else {
    const QSize mm = standardSizeMm(size.choice);
    s.widthMm = mm.width();
    s.heightMm = mm.height();
  }
  s.bleedMm = size.bleedMm;
  // Data goes in outside edit() and before the load, so the loaded card shows it. loaded() clears
  // the history anyway.
  if (data) {
    takeContactFields(card_, *data);
    refreshQrCodes(card_);
  }
  const Status st = tisnar::openCard(card_, kind, num, path, &origin_);
  loaded(st);
  return st;
}

Status CardController::openProject(CardKind kind, const QString& path) {
  select(nullptr);
  const Status st = tisnar::openProject(card_, kind, path, &origin_);
  loaded(st);
  return st;
}

Status CardController::saveProject(const QString& typedName, QString* savedPath) {
  const Status st = tisnar::saveProject(card_, typedName, savedPath);
  // The stack is marked clean only on success, so a failed save leaves isModified() true.
  if (st) undoStack_.setClean();
  return st;
}

Status CardController::saveTemplate(QString* savedPath) {
  const Status st = tisnar::saveTemplate(card_, savedPath);
  if (st) undoStack_.setClean();
  return st;
}

Status CardController::revertToOriginal() {
  select(nullptr);
  const Status st = tisnar::revertToOriginal(card_, origin_);
  loaded(st);
  return st;
}

PreviewRegeneration CardController::regenerateTemplatePreviews(const QString& folder) {
  // The walk loads every card into a card of its own, of the open card's size and with its
  // data texts: the open card, its unsaved changes and its undo steps stay as they are.
  TCard walk{card_.roots};
  walk.settings = card_.settings;
  walk.dataTexts = card_.dataTexts;
  return tisnar::regenerateTemplatePreviews(walk, folder);
}

// ---------------------------------------------------------------- data fields

void CardController::setDataField(DataField field, const QString& text) {
  // Identical text returns early, so re-setting a field makes no step.
  if (card_.dataText(field) == text) return;
  // The key is 100 plus the field, e.g. field 2 gives 102. Keystrokes in one field merge, while
  // switching fields starts a new step.
  edit(namedText(NamedText::CAPTION_UNDO_TYPING), int(MergeKey::DataField) + int(field),
       [&](TCard&) {
         setDataFieldText(card_, field, text);
         // The QR payload is built from the card's data, so codes are refreshed in the same step
         // as the text.
         refreshQrCodes(card_);
       });
}

void CardController::setDataFields(const std::array<QString, kDataFieldCount>& fields) {
  edit(namedText(NamedText::CAPTION_UNDO_DATA), int(MergeKey::None), [&](TCard&) {
    takeContactFields(card_, fields);
    refreshQrCodes(card_);
  });
  // The selection is cleared after the refresh, so views hold no layer from before it.
  select(nullptr);
}

void CardController::refreshDataTexts() {
  select(nullptr);
  edit(namedText(NamedText::CAPTION_UNDO_DATA), int(MergeKey::None), [&](TCard&) {
    updateDataTexts(card_);
    refreshQrCodes(card_);
  });
  select(nullptr);
}

void CardController::startWithDataFields(const std::array<QString, kDataFieldCount>& fields) {
  // This bypasses edit(): no step and no signal. Fields are read by the DataField's index into the
  // array.
  for (DataField field : allDataFields()) card_.setDataText(field, fields[size_t(field)]);
}

QImage CardController::cardPicture() {
  // The selection is cleared before the card is flattened into the copied picture.
  select(nullptr);
  return copyCardPicture(card_);
}

void CardController::outputWith(const std::function<void(TCard&)>& work) { work(card_); }

// ---------------------------------------------------------------- objects

std::optional<int> CardController::allocateTag(LayerKind kind) {
  const std::optional<int> tag = newObjectTag(card_.canvas, kind);
  // When newObjectTag finds no free tag, the user is warned and the caller gets nullopt.
  if (!tag) reporter_.warning(namedText(NamedText::MSG_TO_MANY_LAYERS));
  return tag;
}

TPositionedLayer* CardController::addFromRecord(ObjectRecord record, const QString& text) {
  // A data-text record (e.g. a duplicated data text) becomes a free text, with a tag from the
  // free-text range.
  const LayerKind kind = record.kind == LayerKind::lkDataText ? LayerKind::lkFreeText : record.kind;
  const std::optional<int> tag = allocateTag(kind);
  if (!tag) return nullptr;
  record.kind = kind;
  record.tag = *tag;
  TPositionedLayer* layer = nullptr;
  // The lambda fills `layer`, which is then selected and returned.
  edit(text, int(MergeKey::None),
       [&](TCard&) { layer = buildLayer(card_, record, card_.canvas, card_.settings.workingDpi); });
  select(layer);
  return layer;
}

TPositionedLayer* CardController::addText() {
  // The text box's corner sits 100 left of and 50 above the centre: a centre of (525, 300) gives
  // (425, 250).
  const QPointF at = placementCentre() - QPointF(100, 50);
  return addFromRecord(newTextRecord(at, namedText(NamedText::CAPTION_DEFAULT_TEXT)),
                       namedText(NamedText::CAPTION_UNDO_ADD));
}

TPositionedLayer* CardController::addRectangle() {
  return addFromRecord(newRectangleRecord(placementCentre()), namedText(NamedText::CAPTION_UNDO_ADD));
}

TPositionedLayer* CardController::addOval() {
  return addFromRecord(newOvalRecord(placementCentre()), namedText(NamedText::CAPTION_UNDO_ADD));
}

TPositionedLayer* CardController::addLine(LineCommand command) {
  return addFromRecord(newLineRecord(placementCentre(), command), namedText(NamedText::CAPTION_UNDO_ADD));
}

TPositionedLayer* CardController::addPicture(const QString& path, bool fromCatalogue, const QString& group) {
  const std::optional<int> tag = allocateTag(LayerKind::lkPicture);
  if (!tag) return nullptr;
  ObjectRecord record = newPictureRecord(path, fromCatalogue, group);
  record.tag = *tag;
  // A new picture's box is as wide as a new shape's, whatever the picture's own size: a
  // photo of thousands of pixels would cover the card many times over.
  const QPointF c = placementCentre();
  // The box is 400×400 around the centre: a centre of (500, 300) gives (300, 100, 700, 500),
  // before the aspect fit changes its height.
  record.location = {float(c.x() - 200), float(c.y() - 200), float(c.x() + 200), float(c.y() + 200)};
  Status opened;
  TPositionedLayer* layer = nullptr;
  edit(namedText(NamedText::CAPTION_UNDO_ADD), int(MergeKey::None), [&](TCard&) {
    layer = buildLayer(card_, record, card_.canvas, card_.settings.workingDpi, &opened);
    // A picture that failed to open is removed within the same change, so the card holds no trace
    // of it. The failure is reported after edit() returns.
    if (!opened) {
      card_.canvas.layers().remove(layer);
      layer = nullptr;
      return;
    }
    // The box keeps its left, top and right edges and takes the picture's proportions.
    fitToPictureAspect(*static_cast<TPicturesLayer*>(layer));
  });
  if (!opened) {
    reporter_.failure(opened);
    return nullptr;
  }
  select(layer);
  return layer;
}

TPositionedLayer* CardController::addQrCode() {
  // A card has one QR code, found by its fixed tag; asking again selects it.
  if (TPositionedLayer* existing = card_.canvas.layers().findByTag(kQrCodeTag)) {
    select(existing);
    return existing;
  }
  // A code sticking out of the card could not be scanned once cut: it starts on the card
  // whatever part of it the view shows.
  const QRectF cardArea(QPointF(0, 0), QSizeF(card_.canvas.bitmap().size()));
  ObjectRecord record = newQrCodeRecord(placementCentre(), card_.settings.workingDpi);
  QRectF at = record.location.toQRectF();
  // std::max keeps the upper bound at least the lower one, which std::clamp requires. On a
  // 1000-wide card a 300-wide code at x 850 moves to 700, and at x -20 to 0. A code wider than the
  // card is pinned to the left edge.
  at.moveLeft(std::clamp(at.left(), cardArea.left(), std::max(cardArea.left(), cardArea.right() - at.width())));
  at.moveTop(std::clamp(at.top(), cardArea.top(), std::max(cardArea.top(), cardArea.bottom() - at.height())));
  record.location = FloatRect::fromQRectF(at);
  TPositionedLayer* layer = nullptr;
  edit(namedText(NamedText::CAPTION_UNDO_ADD), int(MergeKey::None),
       [&](TCard&) { layer = buildLayer(card_, record, card_.canvas, card_.settings.workingDpi); });
  select(layer);
  return layer;
}

bool CardController::setQrCode(TPositionedLayer* layer, const QrCodeProps& props) {
  auto* qr = dynamic_cast<TQrCodeLayer*>(layer);
  if (!qr) return false;
  // The contrast check runs before edit(), so refused colours leave no step.
  if (!qrColoursScannable(props.dark, props.light)) {
    reporter_.warning(qrLowContrastMessage());
    return false;
  }
  edit(namedText(NamedText::CAPTION_UNDO_PROPERTIES), int(MergeKey::None),
       [&](TCard&) { qr->setCode(qrPayload(card_, props.siteOnly), props); });
  return true;
}

TPositionedLayer* CardController::duplicate(TPositionedLayer* layer) {
  // QR codes are refused, since a card holds one. A layer whose record cannot be read gives null.
  if (!layer || layerKindOf(*layer) == LayerKind::lkQrCode) return nullptr;
  const std::optional<ObjectRecord> record = recordOf(card_, *layer);
  if (!record) return nullptr;
  return addFromRecord(duplicateRecord(*record), namedText(NamedText::CAPTION_UNDO_DUPLICATE));
}

void CardController::deleteObject(TPositionedLayer* layer) {
  // Tags up to kLastDataTextTag belong to data texts, which stay. The selection is dropped before
  // the layer is deleted.
  if (!layer || layer->tag() <= kLastDataTextTag) return;
  select(nullptr);
  edit(namedText(NamedText::CAPTION_UNDO_DELETE), int(MergeKey::None), [&](TCard&) { tisnar::deleteObject(card_, layer); });
}

bool CardController::arrange(TPositionedLayer* layer, ZOrder order) {
  if (!layer) return false;
  bool moved = false;
  edit(namedText(NamedText::CAPTION_UNDO_ORDER), int(MergeKey::None),
       [&](TCard&) { moved = changeZOrder(card_.canvas, layer, order); });
  return moved;
}

void CardController::align(TPositionedLayer* layer, Align align) {
  if (!layer) return;
  // The id is taken before the edit, so the layer can be reselected by id afterwards.
  const quint64 id = layer->objectId();
  edit(namedText(NamedText::CAPTION_UNDO_ALIGN), int(MergeKey::None), [&](TCard&) {
    // The aligned place is computed from the bitmap size and the card's margin in pixels.
    layer->setLocation(alignedLocation(layer->location(), align, card_.canvas.bitmap().size(), card_.MarginPx()));
  });
  selectId(id);
}

void CardController::setFixed(TPositionedLayer* layer, std::optional<int> place) {
  if (!layer) return;
  const quint64 id = layer->objectId();
  edit(namedText(NamedText::CAPTION_UNDO_FIX), int(MergeKey::None), [&](TCard&) {
    // A place moves the layer there, recording each moved layer's place through setFixedPlace.
    // Nullopt records kNotFixed.
    if (place)
      moveToFixedPlace(card_, *layer, *place, [this](TPositionedLayer& l, int posa) { setFixedPlace(card_, l, posa); });
    else
      setFixedPlace(card_, *layer, kNotFixed);
  });
  selectId(id);
}

void CardController::moveObject(TPositionedLayer* layer, const FloatRect& location) {
  if (!layer || layer->location() == location) return;
  // Each move uses the Drag key with the selected object's id, so consecutive moves of that object
  // merge into one step.
  edit(namedText(NamedText::CAPTION_UNDO_MOVE), int(MergeKey::Drag), [&](TCard&) { layer->setLocation(location); });
}

void CardController::fitCornerRadius(TPositionedLayer* layer) {
  auto* rect = dynamic_cast<TShapesRectangle*>(layer);
  // Only rounded rectangles are changed. The radius is derived from the current location, as its
  // own step.
  if (!rect || !rect->Rounded()) return;
  edit(namedText(NamedText::CAPTION_UNDO_MOVE), int(MergeKey::None),
       [&](TCard&) { rect->setRadius(cornerRadius(rect->location())); });
}

// ---------------------------------------------------------------- view aids

void CardController::showGrid(const GridSettings& grid) {
  // This bypasses edit(): the grid is not part of the undo history.
  grid_ = grid;
  updateGridLayer(card_.canvas, grid_);
}

// ---------------------------------------------------------------- properties

namespace {
// The key is 200 plus the control's index: Shape, the third control, gives 202.
int panelKey(PanelControl control) { return int(MergeKey::Panel) + int(control); }
}  // namespace

TextRefreshResult CardController::applyTextStyle(TPositionedLayer* layer, const TextStyle& style,
                                               RefreshTrigger trigger) {
  TextRefreshResult result;
  // A non-text layer gets a default result and no step.
  if (!isTextLayer(layer)) return result;
  const quint64 id = layer->objectId();
  edit(namedText(NamedText::CAPTION_UNDO_PROPERTIES), panelKey(PanelControl::Text),
       [&](TCard&) { result = refreshText(card_, layer, style, trigger); });
  // Reselection by id happens only when the refresh produced a layer.
  if (result.layer) selectId(id);
  return result;
}

TPositionedLayer* CardController::setFreeText(TPositionedLayer* layer, const QString& text, const TextStyle& style) {
  // Only tags in the free-text range are taken. The text is stored under the tag and then
  // re-rendered as if applied by the button.
  if (!layer || layer->tag() < kFirstFreeTextTag || layer->tag() > kLastFreeTextTag) return nullptr;
  const quint64 id = layer->objectId();
  TTextLayer* rebuilt = nullptr;
  edit(namedText(NamedText::CAPTION_UNDO_TYPING), panelKey(PanelControl::FreeText), [&](TCard&) {
    card_.setFreeText(layer->tag(), text);
    rebuilt = refreshText(card_, layer, style, RefreshTrigger::ApplyButton).layer;
  });
  if (rebuilt) selectId(id);
  return rebuilt;
}

void CardController::applyShape(TPositionedLayer* layer, const ShapeProps& props) {
  edit(namedText(NamedText::CAPTION_UNDO_PROPERTIES), panelKey(PanelControl::Shape),
       [&](TCard&) { applyShapeProps(layer, props); });
}

void CardController::applyLine(TPositionedLayer* layer, const LineProps& props) {
  edit(namedText(NamedText::CAPTION_UNDO_PROPERTIES), panelKey(PanelControl::Line),
       [&](TCard&) { applyLineProps(layer, props); });
}

void CardController::setOpacity(TPositionedLayer* layer, int alpha) {
  auto* bitmapLayer = dynamic_cast<TBitmapLayer*>(layer);
  if (!bitmapLayer) return;
  edit(namedText(NamedText::CAPTION_UNDO_PROPERTIES), panelKey(PanelControl::Opacity), [&](TCard&) {
    // The opacity is clamped to [kMinOpacity, kMaxOpacity]. A text layer also stores it in its
    // style, so a later re-render keeps it.
    bitmapLayer->setMasterAlpha(std::clamp(alpha, kMinOpacity, kMaxOpacity));
    if (isTextLayer(layer)) card_.styles[layer->tag()].opacity = bitmapLayer->masterAlpha();
  });
}

void CardController::setGrayscale(TPositionedLayer* layer, bool on) {
  auto* picture = dynamic_cast<TPicturesLayer*>(layer);
  if (!picture) return;
  Status st;
  edit(namedText(NamedText::CAPTION_UNDO_PROPERTIES), int(MergeKey::None),
       [&](TCard&) { st = tisnar::setGrayscale(*picture, on, card_.roots); });
  reporter_.failure(st);
}

void CardController::setKeepAspect(TPositionedLayer* layer, bool on) {
  auto* picture = dynamic_cast<TPicturesLayer*>(layer);
  if (!picture) return;
  edit(namedText(NamedText::CAPTION_UNDO_PROPERTIES), int(MergeKey::None), [&](TCard&) { picture->AspectProp = on; });
}

bool CardController::replacePicture(TPositionedLayer* layer, const QString& path, bool fromCatalogue,
                                    const QString& group) {
  auto* picture = dynamic_cast<TPicturesLayer*>(layer);
  if (!picture || path.isEmpty()) return false;
  Status st;
  edit(namedText(NamedText::CAPTION_UNDO_PROPERTIES), int(MergeKey::None), [&](TCard&) {
    // The settings are copied into a spare layer first, so a picture that cannot be read is rolled
    // back in the same change.
    TPicturesLayer before;
    copyPictureSettings(*picture, before);
    picture->Image = fromCatalogue ? QFileInfo(path).fileName() : path;
    picture->FromCatalogue = fromCatalogue;
    picture->CatalogueGroup = fromCatalogue ? group : QString();
    picture->IsCrop = false;
    picture->IsGrayscale = false;
    st = loadLayerPicture(*picture, card_.roots);
    if (!st) {
      copyPictureSettings(before, *picture);
      return;
    }
    fitToPictureAspect(*picture);
  });
  reporter_.failure(st);
  // The picture layer is reselected whether or not the new picture was taken.
  select(picture);
  return st.ok();
}

// ---------------------------------------------------------------- card-wide

void CardController::setBackground(const BackgroundSettings& back) {
  Status st;
  // The Background panel key merges consecutive background edits into one step.
  edit(namedText(NamedText::CAPTION_UNDO_BACKGROUND), panelKey(PanelControl::Background),
       [&](TCard&) { st = applyBackground(card_, back); });
  reporter_.failure(st);
}

void CardController::setFrame(bool useFrame, int widthMm, TColor color) {
  Status st;
  // Frame edits merge under their own panel key, apart from background ones.
  edit(namedText(NamedText::CAPTION_UNDO_BACKGROUND), panelKey(PanelControl::Frame),
       [&](TCard&) { st = applyFrame(card_, useFrame, widthMm, color); });
  reporter_.failure(st);
}

void CardController::setMargin(int marginMm) {
  edit(namedText(NamedText::CAPTION_UNDO_BACKGROUND), panelKey(PanelControl::Margin),
       [&](TCard&) { applyMargin(card_, marginMm, [](TCard& card) { replaceFixedTexts(card); }); });
}

}  // namespace tisnar
