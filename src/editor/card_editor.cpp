// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/card_editor.h"

#include "card/background.h"
#include "card/data_fields.h"
#include "card/flatten.h"
#include "card/object_record.h"
#include "card/picture_layer.h"
#include "card/qr_code_layer.h"
#include "card/shape_layers.h"
#include "card/text_layers.h"
#include "editor/background_page.h"
#include "editor/canvas_view.h"
#include "editor/color_swatch.h"
#include "editor/grid_page.h"
#include "editor/numeric_edit.h"
#include "editor/opacity_gauge.h"
#include "editor/selection_controller.h"
#include "texts/named_texts.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace tisnar {

namespace {

// Inclusive range: both kFirstDataTextTag and kLastDataTextTag count as data texts.
bool isDataTextTag(int tag) { return tag >= kFirstDataTextTag && tag <= kLastDataTextTag; }

}  // namespace

CardEditor::CardEditor(CardController& controller, const Reporter& reporter, DataRoots roots, QObject* parent) : QObject(parent), controller_(controller), reporter_(reporter), roots_(std::move(roots)) {
  // The view is built on the card's canvas before the selection controller, which attaches to it.
  // The placement centre lambda returns QPointF() whenever the captured view pointer is null.
  view_ = new CanvasView(&card().canvas);
  selectionController_ = new SelectionController(view_, &grid_, this);
  controller_.setPlacementCentre([view = view_] { return view ? view->viewCentre() : QPointF(); });
  // The pages are created without a parent. The destructor frees any page that no window has
  // adopted.
  objectPage_ = new ObjectPage;
  gridPage_ = new GridPage;
  backgroundPage_ = new BackgroundPage(controller_, reporter_, roots_);

  SelectionController::Hooks hooks;
  // Fixing applies only while something is selected and the page's fix box is checked.
  hooks.fixActive = [this] { return selection() && objectPage_->fixChecked(); };
  // Returns 0.0 for non-pictures, for pictures without AspectProp and for null bitmaps, so the
  // division never runs on an empty bitmap. For example, a 400×200 bitmap gives 2.0.
  hooks.pictureAspect = [](const TPositionedLayer& l) {
    auto* p = dynamic_cast<const TPicturesLayer*>(&l);
    if (!p || !p->AspectProp || p->bitmap().isNull()) return 0.0;
    return double(p->bitmap().width()) / p->bitmap().height();
  };
  // Pictures follow their AspectProp flag. Any other layer resizes proportionally exactly when it
  // is a text layer.
  hooks.proportional = [](const TPositionedLayer& l) {
    if (auto* p = dynamic_cast<const TPicturesLayer*>(&l)) return p->AspectProp;
    return isTextLayer(&l);
  };
  hooks.relocate = [this](TPositionedLayer& l, const FloatRect& location) { controller_.moveObject(&l, location); };
  hooks.eyedropperActive = [this] { return dropper_.has_value() || backgroundDropper_.has_value(); };
  selectionController_->setHooks(std::move(hooks));

  // The frame picks what a click hits; the controller holds the selection.
  connect(selectionController_, &SelectionController::selectionChanged, this,
          [this](TPositionedLayer* layer) { controller_.select(layer); });
  // Selection makes a round trip: the frame picks a layer, the controller stores it, then
  // showSelection updates the frame and panel. showSelection only touches the frame when the layer
  // differs, which ends the loop.
  connect(&controller_, &CardController::selectionChanged, this, &CardEditor::showSelection);
  connect(&controller_, &CardController::cardReplaced, this, &CardEditor::cardReplaced);
  connect(&controller_, &CardController::cardSettingsChanged, backgroundPage_.data(), &BackgroundPage::loadFromCard);
  connect(selectionController_, &SelectionController::pressed, this, &CardEditor::onPressed);
  connect(selectionController_, &SelectionController::released, this, &CardEditor::onReleased);
  connect(selectionController_, &SelectionController::hovered, this, &CardEditor::onHovered);
  connect(selectionController_, &SelectionController::fixWarning, objectPage_, &ObjectPage::setFixWarningVisible);
  // Unfixing from the canvas clears both the page checkbox and the layer's fixed place.
  connect(selectionController_, &SelectionController::unfixed, this, [this](TPositionedLayer* layer) {
    objectPage_->setFixChecked(false);
    controller_.setFixed(layer, std::nullopt);
  });

  connect(objectPage_, &ObjectPage::textApplyRequested, this, &CardEditor::applyTextFromPanel);
  connect(objectPage_, &ObjectPage::freeTextEdited, this, &CardEditor::freeTextEdited);
  connect(objectPage_, &ObjectPage::shapeApplyRequested, this, &CardEditor::applyShapeFromPanel);
  connect(objectPage_, &ObjectPage::lineApplyRequested, this, &CardEditor::applyLineFromPanel);
  connect(objectPage_, &ObjectPage::qrApplyRequested, this, [this] {
    // A refused choice puts the panel back to what the code shows.
    if (!controller_.setQrCode(selection(), objectPage_->qrProps()))
      if (auto* qr = dynamic_cast<TQrCodeLayer*>(selection())) objectPage_->loadQrCode(qr->props());
  });
  connect(objectPage_, &ObjectPage::opacityChanged, this,
          [this](int value) { controller_.setOpacity(selection(), value); });
  connect(objectPage_, &ObjectPage::fixChanged, this, &CardEditor::applyFix);
  connect(objectPage_, &ObjectPage::grayscaleToggled, this, [this](bool on) {
    controller_.setGrayscale(selection(), on);
    // The picture page is reloaded from the layer, so it shows the bitmap after the grayscale
    // change.
    if (auto* picture = dynamic_cast<TPicturesLayer*>(selection()))
      objectPage_->loadPicture(picture->bitmap(), picture->IsGrayscale, picture->AspectProp);
  });
  connect(objectPage_, &ObjectPage::keepAspectToggled, this,
          [this](bool on) { controller_.setKeepAspect(selection(), on); });
  connect(objectPage_, &ObjectPage::dropperRequested, this, &CardEditor::startDropper);
  // Pressing any swatch disarms both droppers and restores the normal cursor.
  connect(objectPage_, &ObjectPage::swatchPressed, this, [this] {
    dropper_.reset();
    backgroundDropper_.reset();
    view_->unsetCursor();
  });
  connect(objectPage_, &ObjectPage::replaceRequested, this, [this](bool fromCatalogue) {
    // Replacing needs three things: a picture selection, a request not made from the catalogue,
    // and a file chooser. Otherwise the request is dropped.
    if (!dynamic_cast<TPicturesLayer*>(selection()) || fromCatalogue || !choosePictureFile_) return;
    controller_.replacePicture(selection(), choosePictureFile_());
  });

  // At most one dropper is armed at a time, so arming the background dropper disarms the object
  // one. The target is stored as an int and cast back when used.
  connect(backgroundPage_, &BackgroundPage::dropperRequested, this, [this](BackgroundPage::DropTarget target) {
    dropper_.reset();
    backgroundDropper_ = int(target);
    view_->setCursor(Qt::CrossCursor);
  });

  // grid_ is the same object whose address was given to the selection controller, so snapping uses
  // the new settings at once.
  connect(gridPage_, &GridPage::changed, this, [this](const GridSettings& s) {
    grid_ = s;
    controller_.showGrid(grid_);
  });

  // The initial load; after this, cardSettingsChanged and cardReplaced trigger reloads.
  backgroundPage_->loadFromCard();
}

CardEditor::~CardEditor() {
  // Pages the window never adopted are ours to free.
  const QList<QWidget*> pages = {view_.data(), objectPage_.data(), gridPage_.data(), backgroundPage_.data()};
  // Null entries are skipped. Pages that have a parent are left for it to delete.
  for (QWidget* w : pages)
    if (w && !w->parent()) delete w;
}

TPositionedLayer* CardEditor::selection() const { return controller_.selection(); }

void CardEditor::setSelection(TPositionedLayer* layer) { controller_.select(layer); }

// Data-text layers, and any layer with a tag up to kLastDataTextTag, cannot be deleted.
bool CardEditor::canDeleteSelection() const { return selection() && selection()->tag() > kLastDataTextTag; }

void CardEditor::showSelection(TPositionedLayer* layer) {
  // A rebuilt text is a new layer: the frame moves over to it.
  if (selectionController_->selection() != layer) {
    selectionController_->setSelection(nullptr);
    selectionController_->setSelection(layer);
  }
  loadPanel(layer);
}

void CardEditor::loadPanel(TPositionedLayer* layer) {
  if (!layer) {
    // With no selection, the page shows the text group, the tab caption is empty, no data field is
    // highlighted (tag 0), and the z-order buttons are disabled.
    objectPage_->showGroup(ObjectPage::Group::Text);
    Q_EMIT objectTabChanged(false, QString());
    Q_EMIT dataFieldHighlighted(0);
    Q_EMIT selectionChanged(false, false);
    updateZOrderEnabling();
    return;
  }
  QString caption;
  // The first cast that succeeds decides the branch, so a layer matching several types is handled
  // by the earliest one. Any layer that matches none is treated as a text.
  if (auto* qr = dynamic_cast<TQrCodeLayer*>(layer)) {
    caption = namedText(NamedText::CAPTION_QR_CODE);
    objectPage_->loadQrCode(qr->props());
  } else if (auto* picture = dynamic_cast<TPicturesLayer*>(layer)) {
    caption = namedText(NamedText::CAPTION_IMAGE);
    objectPage_->loadPicture(picture->bitmap(), picture->IsGrayscale, picture->AspectProp);
  } else if (auto* line = dynamic_cast<TShapesLine*>(layer)) {
    caption = namedText(NamedText::CAPTION_LINE);
    objectPage_->loadLine(linePropsOf(*line));
  } else if (auto* shape = dynamic_cast<TShapesLayer*>(layer)) {
    caption = namedText(NamedText::CAPTION_SHAPE);
    objectPage_->loadShape(shapePropsOf(*shape), dynamic_cast<TShapesRectangle*>(shape) != nullptr);
  } else {
    caption = namedText(NamedText::CAPTION_TEXT);
    objectPage_->showGroup(ObjectPage::Group::Text);
    const int tag = layer->tag();
    // The style is a copy taken from the card's table by tag. For bitmap layers its opacity is
    // replaced by the layer's live masterAlpha.
    TextStyle style = card().styles[tag];
    if (auto* bitmapLayer = dynamic_cast<TBitmapLayer*>(layer)) style.opacity = bitmapLayer->masterAlpha();
    objectPage_->loadText(style, tag >= kFirstFreeTextTag && tag <= kLastFreeTextTag, card().freeText(tag));
  }
  objectPage_->loadFix(fixedPlaceOf(card(), *layer));
  if (auto* bitmapLayer = dynamic_cast<TBitmapLayer*>(layer)) objectPage_->loadOpacity(bitmapLayer->masterAlpha());
  Q_EMIT objectTabChanged(true, caption);
  // Only data texts pass their tag for highlighting; every other layer sends 0.
  Q_EMIT dataFieldHighlighted(isDataTextTag(layer->tag()) ? layer->tag() : 0);
  Q_EMIT selectionChanged(true, !isDataTextTag(layer->tag()));
  updateZOrderEnabling();
}

void CardEditor::updateZOrderEnabling() {
  TPositionedLayer* s = selection();
  // Both flags are false when nothing is selected.
  Q_EMIT zOrderEnablingChanged(s && canMoveUp(card().canvas, s), s && canMoveDown(card().canvas, s));
}

void CardEditor::onPressed(TPositionedLayer* layer, QPointF bitmapPos, Qt::MouseButton) {
  // While a dropper is armed, a press only picks the colour: no gesture starts and no page is
  // requested.
  if (dropper_ || backgroundDropper_) {
    finishDropper(bitmapPos);
    return;
  }
  if (layer) {
    // Whatever the drag does, up to the text re-rendered on release, is one step.
    controller_.beginGesture();
    Q_EMIT objectPageRequested();
    if (isDataTextTag(layer->tag())) Q_EMIT dataFieldFocusRequested(layer->tag());
  } else {
    Q_EMIT backgroundPageRequested();
  }
}

void CardEditor::onReleased(TPositionedLayer* layer) {
  if (layer) {
    // On release, the corner radius is fitted to the new size. A text layer is then re-rendered
    // with the panel's style, and when a layer comes back, its resulting size is loaded into the
    // size edit. After that, endGesture closes the undo step under the move caption.
    controller_.fitCornerRadius(layer);
    if (isTextLayer(layer)) {
      const TextRefreshResult r = controller_.applyTextStyle(layer, objectPage_->textStyle(), RefreshTrigger::MouseRelease);
      if (r.layer) objectPage_->textSizeEdit()->load(r.size);
    }
  }
  controller_.endGesture(namedText(NamedText::CAPTION_UNDO_MOVE));
}

void CardEditor::onHovered(QPointF bitmapPos) {
  // Hover only previews the colour. The object swatch or the background swatch changes, but
  // nothing is applied to the card.
  if (dropper_) {
    if (ColorSwatch* s = objectPage_->swatch(*dropper_)) s->setColor(colorUnderPointer(bitmapPos));
  } else if (backgroundDropper_) {
    backgroundPage_->showPickedColor(BackgroundPage::DropTarget(*backgroundDropper_),
                                     systemColorFromArgb(colorUnderPointer(bitmapPos).rgb()));
  }
}

QColor CardEditor::colorUnderPointer(QPointF bitmapPos) const {
  // The card as it is drawn, at the pixel under the pointer.
  QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
  pixel.fill(Qt::gray);
  QPainter p(&pixel);
  p.translate(-std::floor(bitmapPos.x()), -std::floor(bitmapPos.y()));
  card().canvas.render(p, QRectF(std::floor(bitmapPos.x()), std::floor(bitmapPos.y()), 1, 1),
                                  [](const TPositionedLayer& l) { return isEditingAid(l); });
  p.end();
  return QColor::fromRgb(pixel.pixel(0, 0));
}

void CardEditor::startDropper(DropperTarget target) {
  // Arming the object dropper disarms the background dropper.
  backgroundDropper_.reset();
  dropper_ = target;
  view_->setCursor(Qt::CrossCursor);
}

void CardEditor::finishDropper(QPointF bitmapPos) {
  view_->unsetCursor();
  const QColor picked = colorUnderPointer(bitmapPos);
  // The background dropper is checked first and reset before its colour is applied, so later
  // hovers no longer preview into it.
  if (backgroundDropper_) {
    const int target = *backgroundDropper_;
    backgroundDropper_.reset();
    backgroundPage_->applyPickedColor(BackgroundPage::DropTarget(target), systemColorFromArgb(picked.rgb()));
    return;
  }
  const DropperTarget target = *dropper_;
  dropper_.reset();
  // The picked colour is applied through the same apply as the panel's button. Text and Contour
  // share the text apply, and any other target only updates its swatch.
  if (ColorSwatch* s = objectPage_->swatch(target)) s->setColor(picked);
  switch (target) {
    case DropperTarget::Text:
    case DropperTarget::Contour: applyTextFromPanel(); break;
    case DropperTarget::Line: applyLineFromPanel(); break;
    case DropperTarget::ShapeFill: applyShapeFromPanel(); break;
    default: break;
  }
}

// ---------------------------------------------------------------- panel to object

void CardEditor::applyTextFromPanel() {
  controller_.applyTextStyle(selection(), objectPage_->textStyle(), RefreshTrigger::ApplyButton);
}

void CardEditor::freeTextEdited(const QString& text) {
  controller_.setFreeText(selection(), text, objectPage_->textStyle());
}

void CardEditor::applyShapeFromPanel() { controller_.applyShape(selection(), objectPage_->shapeProps()); }

void CardEditor::applyLineFromPanel() { controller_.applyLine(selection(), objectPage_->lineProps()); }

void CardEditor::applyFix() {
  TPositionedLayer* s = selection();
  if (!s) return;
  // An unchecked box passes nullopt, which clears the layer's fixed place.
  controller_.setFixed(s, objectPage_->fixChecked() ? std::optional<int>(objectPage_->fixPlace()) : std::nullopt);
}

// ---------------------------------------------------------------- commands

void CardEditor::addText() {
  if (controller_.addText()) Q_EMIT objectPageRequested();
}

void CardEditor::addRectangle() {
  if (controller_.addRectangle()) Q_EMIT objectPageRequested();
}

void CardEditor::addOval() {
  if (controller_.addOval()) Q_EMIT objectPageRequested();
}

void CardEditor::addLine(LineCommand command) {
  if (controller_.addLine(command)) Q_EMIT objectPageRequested();
}

void CardEditor::addPictureFromFile() {
  // The free-tag check comes before the chooser, so a full card warns without opening a dialog. A
  // cancelled choice (empty path) or a missing file ends silently.
  if (!newObjectTag(card().canvas, LayerKind::lkPicture)) {
    reporter_.warning(namedText(NamedText::MSG_TO_MANY_LAYERS));
    return;
  }
  if (!choosePictureFile_) return;
  const QString path = choosePictureFile_();
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  addPicture(path);
}

bool CardEditor::addPicture(const QString& path, bool fromCatalogue, const QString& group) {
  if (!controller_.addPicture(path, fromCatalogue, group)) return false;
  Q_EMIT objectPageRequested();
  return true;
}

void CardEditor::duplicateSelection() {
  if (!controller_.duplicate(selection())) return;
  // The fix box is cleared only after a successful duplicate.
  objectPage_->setFixChecked(false);
}

void CardEditor::deleteSelection() {
  TPositionedLayer* s = selection();
  if (!s || !canDeleteSelection()) return;
  // Nothing is deleted unless the user answers yes, and afterwards the background page is
  // requested.
  if (!reporter_.askYesNo(namedText(NamedText::MSG_DEL_LAYER))) return;
  controller_.deleteObject(s);
  Q_EMIT backgroundPageRequested();
}

void CardEditor::arrange(ZOrder order) {
  TPositionedLayer* s = selection();
  if (!s) return;
  const bool moved = controller_.arrange(s, order);
  // Only UpOne and DownOne refresh the buttons here. The moved result stands for the direction
  // just tried, and the other direction is asked of the canvas. Other orders emit nothing.
  if (order == ZOrder::UpOne)
    Q_EMIT zOrderEnablingChanged(moved, canMoveDown(card().canvas, s));
  else if (order == ZOrder::DownOne)
    Q_EMIT zOrderEnablingChanged(canMoveUp(card().canvas, s), moved);
}

void CardEditor::alignSelection(Align align) { controller_.align(selection(), align); }

void CardEditor::zoomIn() { view_->zoomIn(); }
void CardEditor::zoomOut() { view_->zoomOut(); }
void CardEditor::zoomFit() { view_->fitToWindow(); }
// Scale 1.0 shows one bitmap pixel per control pixel.
void CardEditor::zoom100() { view_->setScale(1.0); }

// ---------------------------------------------------------------- data fields

void CardEditor::dataFieldActivated(int tag) {
  Q_EMIT objectPageRequested();
  // currentDataTag_ lets dataFieldEdited reactivate only when the tag changes. The selection moves
  // only when the tag's layer is a text layer.
  currentDataTag_ = tag;
  if (TPositionedLayer* layer = card().canvas.layers().findByTag(tag); isTextLayer(layer)) setSelection(layer);
}

void CardEditor::dataFieldEdited(int tag, const QString& text) {
  // Tags that map to no DataField are ignored.
  const std::optional<DataField> field = dataFieldFromTag(tag);
  if (!field) return;
  if (tag != currentDataTag_) dataFieldActivated(tag);
  controller_.setDataField(*field, text);
}

void CardEditor::cardReplaced() {
  // Resetting the tag makes the next field edit reselect its text on the new card. The grid is
  // re-sent only when some part of it is on, then the background page reloads and the view refits
  // the new card.
  currentDataTag_ = 0;
  if (grid_.showHorizontal || grid_.showVertical || grid_.snapHorizontal || grid_.snapVertical)
    controller_.showGrid(grid_);
  backgroundPage_->loadFromCard();
  view_->fitToWindow();
}

}  // namespace tisnar
