/*
 * Edits one card: the constructor builds the canvas view, a selection controller and the object,
 * grid and background pages, then wires their signals to the handlers. A selection change reloads
 * the object page from the layer, and page edits are written back to the selected layer through
 * the apply methods. Commands add, copy, delete, order and align layers, and each new layer takes
 * a tag from allocateTag before it is selected. A colour dropper is kept as an optional target
 * that the next press on the card finishes. File operations clear the selection first, and those
 * that replace the card end in cardReplaced.
 */
#include "editor/ui/card_editor.h"

#include "editor/background.h"
#include "editor/data_fields.h"
#include "editor/flatten.h"
#include "editor/picture_layer.h"
#include "editor/shape_layers.h"
#include "editor/text_layers.h"
#include "editor/ui/background_page.h"
#include "editor/ui/canvas_view.h"
#include "editor/ui/color_swatch.h"
#include "editor/ui/grid_page.h"
#include "editor/ui/numeric_edit.h"
#include "editor/ui/opacity_gauge.h"
#include "editor/ui/selection_controller.h"
#include "platform/paths.h"
#include "shell/named_texts.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace tisnar {

namespace {
// Added to every edge of a copy's location, in bitmap units.
constexpr float kDuplicateOffset = 10;

// Tags in this range belong to data-field texts.
bool isDataTextTag(int tag) { return tag >= kFirstDataTextTag && tag <= kLastDataTextTag; }

// Both corners move, so the size is kept: {10,20,110,70} becomes {20,30,120,80}.
FloatRect offsetBy(const FloatRect& r, float d) { return {r.left + d, r.top + d, r.right + d, r.bottom + d}; }

// Fixed place of any object as the panel numbers it: 0 centre, 1 left, 2 right, else none.
int fixOf(const TCard& card, const TPositionedLayer& layer) {
  // Shapes and pictures keep the value on the layer. Text keeps it in the card's style table. Any
  // other layer reports 4.
  if (auto* shape = dynamic_cast<const TShapesLayer*>(&layer)) return shape->shapeFix();
  if (auto* picture = dynamic_cast<const TPicturesLayer*>(&layer)) return picture->Fixa;
  if (isTextLayer(&layer)) return int(card.styles[layer.tag()].fixa);
  return 4;
}

// A text layer stores its fix in the card's style. Values outside 0..2, such as 4, become fxaNone
// there.
void recordFix(TCard& card, TPositionedLayer& layer, int fix) {
  if (auto* shape = dynamic_cast<TShapesLayer*>(&layer)) shape->setShapeFix(fix);
  else if (auto* picture = dynamic_cast<TPicturesLayer*>(&layer)) picture->Fixa = fix;
  else if (isTextLayer(&layer))
    card.styles[layer.tag()].fixa = (fix >= 0 && fix <= 2) ? TextFix(fix) : TextFix::fxaNone;
}
}  // namespace

CardEditor::CardEditor(QObject* parent) : QObject(parent) {
  // The view draws the card's canvas. It has no parent until the window adopts it, and the
  // destructor frees it if that never happens.
  view_ = new CanvasView(&card_.imaga);
  selectionController_ = new SelectionController(view_, &grid_, this);
  objectPage_ = new ObjectPage;
  gridPage_ = new GridPage;
  backgroundPage_ = new BackgroundPage(&card_);
  backgroundPage_->setFixedTextsReplacer([](TCard& card) { replaceFixedTexts(card); });

  SelectionController::Hooks hooks;
  // Fixing applies only while something is selected and the fix box is checked.
  hooks.fixActive = [this] { return selection() && objectPage_->fixChecked(); };
  hooks.pictureAspect = [](const TPositionedLayer& l) {
    auto* p = dynamic_cast<const TPicturesLayer*>(&l);
    // 0 means no ratio. That holds for non-pictures, for pictures without AspectProp, and for
    // pictures with no bitmap, which also keeps the height from being a divisor. A 300x200 picture
    // gives 1.5.
    if (!p || !p->AspectProp || p->bitmap().isNull()) return 0.0;
    return double(p->bitmap().width()) / p->bitmap().height();
  };
  // Pictures follow their AspectProp, text layers always keep proportions, and everything else
  // does not.
  hooks.proportional = [](const TPositionedLayer& l) {
    if (auto* p = dynamic_cast<const TPicturesLayer*>(&l)) return p->AspectProp;
    return isTextLayer(&l);
  };
  hooks.eyedropperActive = [this] { return dropper_.has_value() || backgroundDropper_.has_value(); };
  selectionController_->setHooks(std::move(hooks));

  connect(selectionController_, &SelectionController::selectionChanged, this, &CardEditor::loadPanel);
  connect(selectionController_, &SelectionController::pressed, this, &CardEditor::onPressed);
  connect(selectionController_, &SelectionController::released, this, &CardEditor::onReleased);
  connect(selectionController_, &SelectionController::hovered, this, &CardEditor::onHovered);
  connect(selectionController_, &SelectionController::fixWarning, objectPage_, &ObjectPage::setFixWarningVisible);
  // A layer reported as unfixed loses its fix in both the panel and the layer, recorded as 4.
  connect(selectionController_, &SelectionController::unfixed, this, [this](TPositionedLayer* layer) {
    objectPage_->setFixChecked(false);
    recordFix(card_, *layer, 4);
  });

  connect(objectPage_, &ObjectPage::textApplyRequested, this, &CardEditor::applyTextFromPanel);
  connect(objectPage_, &ObjectPage::freeTextEdited, this, &CardEditor::freeTextEdited);
  connect(objectPage_, &ObjectPage::shapeApplyRequested, this, &CardEditor::applyShapeFromPanel);
  connect(objectPage_, &ObjectPage::lineApplyRequested, this, &CardEditor::applyLineFromPanel);
  connect(objectPage_, &ObjectPage::opacityChanged, this, &CardEditor::applyOpacity);
  connect(objectPage_, &ObjectPage::fixChanged, this, &CardEditor::applyFix);
  connect(objectPage_, &ObjectPage::grayscaleToggled, this, &CardEditor::applyGrayscale);
  connect(objectPage_, &ObjectPage::keepAspectToggled, this, &CardEditor::applyKeepAspect);
  connect(objectPage_, &ObjectPage::dropperRequested, this, &CardEditor::startDropper);
  // Pressing a swatch by hand cancels either dropper.
  connect(objectPage_, &ObjectPage::swatchPressed, this, [this] {
    dropper_.reset();
    backgroundDropper_.reset();
    view_->unsetCursor();
  });
  // Only replacement from a file is handled here. Catalogue requests and missing selections do
  // nothing.
  connect(objectPage_, &ObjectPage::replaceRequested, this, [this](bool fromCatalogue) {
    auto* picture = dynamic_cast<TPicturesLayer*>(selection());
    if (!picture || fromCatalogue || !hooks_.choosePictureFile) return;
    const QString path = hooks_.choosePictureFile();
    if (path.isEmpty()) return;
    // The old file and catalogue flag are kept so that a failed open can put them back.
    const QString oldImage = picture->Image;
    const bool wasCat = picture->IsCat;
    picture->Image = path;
    picture->IsCat = false;
    picture->IsCrop = false;
    const Status st = OpenForPics(*picture);
    if (!st) {
      picture->Image = oldImage;
      picture->IsCat = wasCat;
      report(st);
    } else if (picture->IsGrayscale) {
      picture->setBitmap(grayscaled(picture->bitmap()));
    }
    loadPanel(picture);
  });

  // The background dropper cancels the object dropper, so at most one is pending.
  connect(backgroundPage_, &BackgroundPage::dropperRequested, this, [this](BackgroundPage::DropTarget target) {
    dropper_.reset();
    backgroundDropper_ = int(target);
    view_->setCursor(Qt::CrossCursor);
  });
  connect(backgroundPage_, &BackgroundPage::failed, this, [this](const Status& st) { report(st); });

  // Grid settings are stored before the canvas grid is rebuilt from them.
  connect(gridPage_, &GridPage::changed, this, [this](const GridSettings& s) {
    grid_ = s;
    UpdateMyGrid(card_.imaga, grid_);
  });

  // The card's background is set on the canvas before the background page reads the card.
  SetVisaBack(card_.imaga, card_.settings);
  backgroundPage_->loadFromCard();
}

CardEditor::~CardEditor() {
  // Pages the window never adopted are ours to free.
  const QList<QWidget*> pages = {view_.data(), objectPage_.data(), gridPage_.data(), backgroundPage_.data()};
  // A QPointer is null if the window has already freed the page. A page with no parent was never
  // adopted.
  for (QWidget* w : pages)
    if (w && !w->parent()) delete w;
}

TPositionedLayer* CardEditor::selection() const { return selectionController_->selection(); }

void CardEditor::setSelection(TPositionedLayer* layer) { selectionController_->setSelection(layer); }

// Data texts and everything tagged at or below kLastDataTextTag cannot be deleted.
bool CardEditor::canDeleteSelection() const { return selection() && selection()->tag() > kLastDataTextTag; }

void CardEditor::loadPanel(TPositionedLayer* layer) {
  // With no selection, the object tab hides, all data-field frames go off and the text group is
  // shown.
  if (!layer) {
    objectPage_->showGroup(ObjectPage::Group::Text);
    Q_EMIT objectTabChanged(false, QString());
    Q_EMIT dataFieldHighlighted(0);
    Q_EMIT selectionChanged(false, false);
    return;
  }
  QString caption;
  if (auto* picture = dynamic_cast<TPicturesLayer*>(layer)) {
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
    TextLook look = TextLook::fromStyle(card_.styles[tag]);
    // The layer's own opacity wins over the style's value.
    if (auto* bitmapLayer = dynamic_cast<TBitmapLayer*>(layer)) look.opacity = bitmapLayer->masterAlpha();
    // With no contour, the panel's current width is kept so the field is not reset.
    if (!look.contour) look.contourWidth = objectPage_->textLook().contourWidth;
    objectPage_->loadText(look, tag >= kFirstFreeTextTag && tag <= kLastFreeTextTag, card_.freeText(tag));
  }
  objectPage_->loadFix(fixOf(card_, *layer));
  if (auto* bitmapLayer = dynamic_cast<TBitmapLayer*>(layer)) objectPage_->loadOpacity(bitmapLayer->masterAlpha());
  Q_EMIT objectTabChanged(true, caption);
  // Only data texts light a field frame; 0 clears them.
  Q_EMIT dataFieldHighlighted(isDataTextTag(layer->tag()) ? layer->tag() : 0);
  Q_EMIT selectionChanged(true, !isDataTextTag(layer->tag()));
  updateZOrderEnabling();
}

void CardEditor::updateZOrderEnabling() {
  TPositionedLayer* s = selection();
  Q_EMIT zOrderEnablingChanged(s && canMoveUp(card_.imaga, s), s && canMoveDown(card_.imaga, s));
}

void CardEditor::onPressed(TPositionedLayer* layer, QPointF bitmapPos, Qt::MouseButton) {
  // While a dropper is pending, a press only picks the colour and neither page is requested.
  if (dropper_ || backgroundDropper_) {
    finishDropper(bitmapPos);
    return;
  }
  if (layer) {
    Q_EMIT objectPageRequested();
    if (isDataTextTag(layer->tag())) Q_EMIT dataFieldFocusRequested(layer->tag());
  } else {
    Q_EMIT backgroundPageRequested();
  }
}

void CardEditor::onReleased(TPositionedLayer* layer) {
  if (!layer) return;
  // A rounded rectangle's radius is 5% of its width, recomputed after each release: width 200
  // gives radius 10.
  if (auto* rect = dynamic_cast<TShapesRectangle*>(layer); rect && rect->Rounded())
    rect->setRadius(0.05f * std::abs(rect->location().right - rect->location().left));
  if (isTextLayer(layer)) {
    // Rebuilding may produce a new layer. That layer is selected and its size goes into the size
    // edit.
    const TextRefreshResult r = refreshText(card_, layer, objectPage_->textLook(), RefreshTrigger::MouseRelease);
    if (r.layer) {
      selectNew(r.layer);
      objectPage_->textSizeEdit()->load(r.size);
    }
  }
}

void CardEditor::onHovered(QPointF bitmapPos) {
  // Only the object dropper previews the colour while hovering.
  if (!dropper_) return;
  if (ColorSwatch* s = objectPage_->swatch(*dropper_)) s->setColor(colorUnderPointer(bitmapPos));
}

QColor CardEditor::colorUnderPointer(QPointF bitmapPos) const {
  // The card as it is drawn, at the pixel under the pointer.
  QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
  // Where nothing is painted, the sample reads gray.
  pixel.fill(Qt::gray);
  QPainter p(&pixel);
  // The shift brings bitmap pixel (floor x, floor y) to (0,0): a pointer at (12.7, 5.2) samples
  // pixel (12, 5).
  p.translate(-std::floor(bitmapPos.x()), -std::floor(bitmapPos.y()));
  card_.imaga.render(p, QRectF(std::floor(bitmapPos.x()), std::floor(bitmapPos.y()), 1, 1),
                     [](const TPositionedLayer& l) { return l.tag() == kGridTag; });
  p.end();
  // The colour comes from the single rendered pixel.
  return QColor::fromRgb(pixel.pixel(0, 0));
}

void CardEditor::startDropper(DropperTarget target) {
  // Starting the object dropper cancels the background one.
  backgroundDropper_.reset();
  dropper_ = target;
  view_->setCursor(Qt::CrossCursor);
}

void CardEditor::finishDropper(QPointF bitmapPos) {
  view_->unsetCursor();
  const QColor picked = colorUnderPointer(bitmapPos);
  // A pending background dropper is finished first and gets the colour in its own form.
  if (backgroundDropper_) {
    const int target = *backgroundDropper_;
    backgroundDropper_.reset();
    backgroundPage_->applyPickedColor(BackgroundPage::DropTarget(target), systemColorFromArgb(picked.rgb()));
    return;
  }
  const DropperTarget target = *dropper_;
  dropper_.reset();
  if (ColorSwatch* s = objectPage_->swatch(target)) s->setColor(picked);
  // After the swatch takes the colour, the matching apply sends it to the object. Other targets
  // only set the swatch.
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
  TPositionedLayer* s = selection();
  if (!isTextLayer(s)) return;
  const TextRefreshResult r = refreshText(card_, s, objectPage_->textLook(), RefreshTrigger::ApplyButton);
  if (r.layer) selectNew(r.layer);
}

void CardEditor::freeTextEdited(const QString& text) {
  TPositionedLayer* s = selection();
  // Only free texts are edited here; data texts change through dataFieldEdited.
  if (!s || s->tag() < kFirstFreeTextTag || s->tag() > kLastFreeTextTag) return;
  card_.setFreeText(s->tag(), text);
  applyTextFromPanel();
}

void CardEditor::applyShapeFromPanel() { UpdateMyShape(selection(), objectPage_->shapeProps()); }

void CardEditor::applyLineFromPanel() { UpdateMyLine(selection(), objectPage_->lineProps()); }

void CardEditor::applyOpacity(int value) {
  auto* layer = dynamic_cast<TBitmapLayer*>(selection());
  if (!layer) return;
  // The range is 20..255: a slider value of 5 gives 20.
  layer->setMasterAlpha(std::clamp(value, 20, 255));
  // Text layers also store opacity in their style, so a rebuilt text keeps it.
  if (isTextLayer(layer)) card_.styles[layer->tag()].opas = layer->masterAlpha();
}

void CardEditor::applyFix() {
  TPositionedLayer* s = selection();
  if (!s) return;
  // When checked, SetFizPos places the layer and reports each fix through recordFix; when
  // unchecked, the layer gets 4.
  if (objectPage_->fixChecked())
    SetFizPos(card_, *s, objectPage_->fixPlace(),
              [this](TPositionedLayer& layer, int posa) { recordFix(card_, layer, posa); });
  else
    recordFix(card_, *s, 4);
  // Reselecting reloads the panel and frame at the new place.
  reselect();
}

void CardEditor::applyGrayscale(bool on) {
  auto* picture = dynamic_cast<TPicturesLayer*>(selection());
  if (!picture) return;
  const Status st = setGrayscale(*picture, on, ProgramFolder());
  if (!st) report(st);
  // The panel is reloaded even after a failure, so it shows the picture's real state.
  objectPage_->loadPicture(picture->bitmap(), picture->IsGrayscale, picture->AspectProp);
}

void CardEditor::applyKeepAspect(bool on) {
  if (auto* picture = dynamic_cast<TPicturesLayer*>(selection())) picture->AspectProp = on;
}

// ---------------------------------------------------------------- commands

std::optional<int> CardEditor::allocateTag(LayerKind kind) {
  const std::optional<int> tag = newObjectTag(card_.imaga, kind);
  // With no free tag the user is warned and nothing is created.
  if (!tag) warn(namedText(NamedText::MSG_TO_MANY_LAYERS));
  return tag;
}

void CardEditor::selectNew(TPositionedLayer* layer) {
  // A rebuilt text is a new layer: the frame moves over to it.
  setSelection(nullptr);
  setSelection(layer);
}

// Runs selectNew on the current layer, reloading the panel and frame.
void CardEditor::reselect() { selectNew(selection()); }

void CardEditor::addText() {
  const std::optional<int> tag = allocateTag(LayerKind::lkFreeText);
  if (!tag) return;
  const QString text = namedText(NamedText::CAPTION_DEFAULT_TEXT);
  card_.setFreeText(*tag, text);
  // The style is set before the request's look is built from it.
  card_.styles[*tag] = defaultFreeTextStyle();
  TextRenderRequest request;
  request.tag = *tag;
  request.text = text;
  request.look = TextLook::fromStyle(card_.styles[*tag]);
  // The new text starts 100 left and 50 above the view centre.
  request.position = card_.imaga.viewCentre() - QPointF(100, 50);
  request.target = &card_.imaga;
  selectNew(ApplyText(card_, request));
  Q_EMIT objectPageRequested();
}

void CardEditor::addRectangle() {
  const std::optional<int> tag = allocateTag(LayerKind::lkRectangle);
  if (!tag) return;
  TShapesRectangle* shape = CreateShapeRect(card_.imaga);
  setupNewRectangle(*shape);
  shape->setTag(*tag);
  selectNew(shape);
  Q_EMIT objectPageRequested();
}

void CardEditor::addOval() {
  const std::optional<int> tag = allocateTag(LayerKind::lkOval);
  if (!tag) return;
  TShapesOval* shape = CreateShapeOval(card_.imaga);
  setupNewOval(*shape);
  shape->setTag(*tag);
  selectNew(shape);
  Q_EMIT objectPageRequested();
}

void CardEditor::addLine(LineCommand command) {
  const std::optional<int> tag = allocateTag(LayerKind::lkLine);
  if (!tag) return;
  TShapesLine* line = CreateShapeLine(card_.imaga);
  setupNewLine(*line, command);
  line->setTag(*tag);
  selectNew(line);
  Q_EMIT objectPageRequested();
}

void CardEditor::addPictureFromFile() {
  // Checked before the dialog so the user is not asked for a file that cannot be added. addPicture
  // allocates the tag itself.
  if (!newObjectTag(card_.imaga, LayerKind::lkPicture)) {
    warn(namedText(NamedText::MSG_TO_MANY_LAYERS));
    return;
  }
  if (!hooks_.choosePictureFile) return;
  const QString path = hooks_.choosePictureFile();
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  addPicture(path);
}

bool CardEditor::addPicture(const QString& path, bool fromCatalogue, const QString& group) {
  const std::optional<int> tag = allocateTag(LayerKind::lkPicture);
  if (!tag) return false;
  TPicturesLayer* picture = CreatePicLayer(card_.imaga);
  // A catalogue picture stores only its file name and group.
  picture->Image = fromCatalogue ? QFileInfo(path).fileName() : path;
  picture->IsCat = fromCatalogue;
  picture->CatGroup = fromCatalogue ? group : QString();
  picture->AspectProp = true;
  picture->Fixa = 4;
  const Status st = OpenForPics(*picture);
  if (!st) {
    // A picture that fails to open is taken off the canvas again.
    card_.imaga.layers().remove(picture);
    report(st);
    return false;
  }
  // Placed at the picture's own size around the view centre.
  const QPointF c = card_.imaga.viewCentre();
  // The centre and half sizes are integers: width 301 gives w 150, so with centre 400 the picture
  // spans 250..550.
  const int cx = int(c.x()), cy = int(c.y());
  const int w = picture->bitmap().width() / 2, h = picture->bitmap().height() / 2;
  picture->setLocation({float(cx - w), float(cy - h), float(cx + w), float(cy + h)});
  picture->setTag(*tag);
  selectNew(picture);
  Q_EMIT objectPageRequested();
  return true;
}

void CardEditor::duplicateSelection() {
  TPositionedLayer* s = selection();
  if (!s) return;
  const FloatRect at = offsetBy(s->location(), kDuplicateOffset);
  TPositionedLayer* copy = nullptr;
  // A copy takes its look from the panel, which shows the selected layer, and not from the
  // original layer.
  if (dynamic_cast<TShapesLine*>(s)) {
    const std::optional<int> tag = allocateTag(LayerKind::lkLine);
    if (!tag) return;
    TShapesLine* line = CreateShapeLine(card_.imaga);
    line->setLocation(at);
    UpdateMyLine(line, objectPage_->lineProps());
    line->setMasterAlpha(objectPage_->opacity());
    line->setTag(*tag);
    copy = line;
  } else if (auto* shape = dynamic_cast<TShapesLayer*>(s)) {
    const bool rectangle = dynamic_cast<TShapesRectangle*>(shape) != nullptr;
    const std::optional<int> tag = allocateTag(rectangle ? LayerKind::lkRectangle : LayerKind::lkOval);
    if (!tag) return;
    TShapesLayer* twin = rectangle ? static_cast<TShapesLayer*>(CreateShapeRect(card_.imaga))
                                   : static_cast<TShapesLayer*>(CreateShapeOval(card_.imaga));
    twin->setLocation(at);
    UpdateMyShape(twin, objectPage_->shapeProps());
    twin->setMasterAlpha(objectPage_->opacity());
    twin->setTag(*tag);
    copy = twin;
  } else if (auto* picture = dynamic_cast<TPicturesLayer*>(s)) {
    const std::optional<int> tag = allocateTag(LayerKind::lkPicture);
    if (!tag) return;
    TPicturesLayer* twin = CreatePicLayer(card_.imaga);
    copyPictureSettings(*picture, *twin);
    // Copies are never fixed.
    twin->Fixa = 4;
    twin->setLocation(at);
    // When the file has gone since, the copy shows what the original shows.
    if (!openStoredPicture(*twin)) twin->setBitmap(picture->bitmap());
    twin->setMasterAlpha(objectPage_->opacity());
    twin->setTag(*tag);
    copy = twin;
  } else if (isTextLayer(s) && s->tag() < 50) {
    const std::optional<int> tag = allocateTag(LayerKind::lkFreeText);
    if (!tag) return;
    const QString text = isDataTextTag(s->tag()) ? card_.dataText(*dataFieldFromTag(s->tag()))
                                                 : objectPage_->freeTextString();
    card_.setFreeText(*tag, text);
    card_.styles[*tag] = card_.styles[s->tag()];
    // The style is copied whole, then its fix is cleared.
    card_.styles[*tag].fixa = TextFix::fxaNone;
    TextRenderRequest request;
    request.tag = *tag;
    request.text = text;
    request.look = objectPage_->textLook();
    request.position = QPointF(std::round(s->location().left + kDuplicateOffset),
                               std::round(s->location().top + kDuplicateOffset));
    request.target = &card_.imaga;
    copy = ApplyText(card_, request);
  }
  if (!copy) return;
  // The fix box is cleared before the copy is selected.
  objectPage_->setFixChecked(false);
  selectNew(copy);
}

void CardEditor::deleteSelection() {
  TPositionedLayer* s = selection();
  if (!s || !canDeleteSelection()) return;
  // Without an ask hook or a Yes, nothing is deleted.
  if (!hooks_.ask || !hooks_.ask(namedText(NamedText::MSG_DEL_LAYER))) return;
  // The selection is cleared before the layer is deleted, so it no longer points at that layer.
  setSelection(nullptr);
  deleteObject(card_, s);
  Q_EMIT backgroundPageRequested();
}

void CardEditor::arrange(ZOrder order) {
  TPositionedLayer* s = selection();
  if (!s) return;
  const bool moved = changeZOrder(card_.imaga, s, order);
  // Only single steps update the enabling; the moved direction follows the move's result and the
  // other is checked again.
  if (order == ZOrder::UpOne)
    Q_EMIT zOrderEnablingChanged(moved, canMoveDown(card_.imaga, s));
  else if (order == ZOrder::DownOne)
    Q_EMIT zOrderEnablingChanged(canMoveUp(card_.imaga, s), moved);
}

void CardEditor::alignSelection(Align align) {
  TPositionedLayer* s = selection();
  if (!s) return;
  // Placed inside the bitmap, taking the card's margin into account.
  s->setLocation(alignedLocation(s->location(), align, card_.imaga.bitmap().size(), card_.MarginPx()));
  reselect();
}

void CardEditor::zoomIn() { card_.imaga.zoomIn(); }
void CardEditor::zoomOut() { card_.imaga.zoomOut(); }
void CardEditor::zoomFit() { card_.imaga.AdaptiveFit(); }
void CardEditor::zoom100() { card_.imaga.setScale(1.0); }

// ---------------------------------------------------------------- data fields

void CardEditor::dataFieldActivated(int tag) {
  Q_EMIT objectPageRequested();
  currentDataTag_ = tag;
  // If no layer has the tag the selection stays as it was; if several do, the last one stays
  // selected.
  for (const auto& layer : card_.imaga.layers())
    if (layer->tag() == tag) setSelection(layer.get());
}

void CardEditor::dataFieldEdited(int tag, const QString& text) {
  const std::optional<DataField> field = dataFieldFromTag(tag);
  if (!field) return;
  card_.setDataText(*field, text);
  // A field that is not current is activated first, so its layer becomes the selection before the
  // text is applied.
  if (tag != currentDataTag_) dataFieldActivated(tag);
  TPositionedLayer* s = selection();
  if (s && s->tag() == tag) applyTextFromPanel();
}

void CardEditor::cardReplaced() {
  setSelection(nullptr);
  currentDataTag_ = 0;
  // The grid is rebuilt only if some grid option is on.
  if (grid_.showHorizontal || grid_.showVertical || grid_.snapHorizontal || grid_.snapVertical)
    UpdateMyGrid(card_.imaga, grid_);
  backgroundPage_->loadFromCard();
  card_.imaga.AdaptiveFit();
  view_->update();
}

Status CardEditor::openCard(CardKind kind, int num, const QString& path) {
  setSelection(nullptr);
  // origin_ records where the card came from, for revertToOriginal.
  const Status st = tisnar::openCard(card_, kind, num, path, &origin_);
  cardReplaced();
  Q_EMIT cardKindChanged(card_.settings.kind);
  return st;
}

Status CardEditor::openProject(CardKind kind, const QString& path) {
  setSelection(nullptr);
  const Status st = tisnar::openProject(card_, kind, path, &origin_);
  cardReplaced();
  Q_EMIT cardKindChanged(card_.settings.kind);
  return st;
}

Status CardEditor::saveProject(const QString& typedName, QString* savedPath) {
  // Each file operation clears the selection first.
  setSelection(nullptr);
  return tisnar::saveProject(card_, typedName, savedPath);
}

Status CardEditor::saveTemplate(QString* savedPath) {
  setSelection(nullptr);
  return tisnar::saveTemplate(card_, savedPath);
}

Status CardEditor::revertToOriginal() {
  setSelection(nullptr);
  // The card is reloaded from the origin recorded when it was opened.
  const Status st = tisnar::revertToOriginal(card_, origin_);
  cardReplaced();
  return st;
}

void CardEditor::refreshDataTexts() {
  // The selection is cleared both before and after the data texts are rebuilt.
  setSelection(nullptr);
  UpdateVisData(card_);
  setSelection(nullptr);
}

QImage CardEditor::cardPicture() {
  setSelection(nullptr);
  return copyCardPicture(card_);
}

void CardEditor::warn(const QString& message) const {
  // Without a warn hook the message is dropped.
  if (hooks_.warn) hooks_.warn(message);
}

void CardEditor::report(const Status& status) const {
  // Without an error hook the status is dropped.
  if (hooks_.error) hooks_.error(status);
}

}  // namespace tisnar
