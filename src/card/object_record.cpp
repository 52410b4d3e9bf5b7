// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/object_record.h"

#include <QFileInfo>
#include <cmath>

#include "card/card_document.h"
#include "card/shape_layers.h"
#include "card/text_layers.h"
#include "platform/image_loader.h"
#include "platform/units.h"

namespace tisnar {

namespace {

// Scales all four edges by k; k is 2 when a 600-dpi card is rebuilt at 1200 dpi.
FloatRect scaled(const FloatRect& r, double k) {
  return {float(r.left * k), float(r.top * k), float(r.right * k), float(r.bottom * k)};
}

FloatRect around(QPointF c, QPointF half) {
  return {float(c.x() - half.x()), float(c.y() - half.y()), float(c.x() + half.x()),
          float(c.y() + half.y())};
}

// Every built object takes the record's tag and receives mouse events; buildPreviewCanvas turns
// events off again on its twins.
void prepareObjectLayer(TPositionedLayer& layer, const ObjectRecord& r) {
  layer.setTag(r.tag);
  layer.setMouseEvents(true);
}

// Stroke width, dash length, arrow size and outline width are scaled by k along with the location,
// so a twin at another resolution keeps its proportions.
TPositionedLayer* buildShape(const ObjectRecord& r, TCanvas& canvas, double k) {
  TShapesLayer* shape = nullptr;
  if (r.kind == LayerKind::lkLine) {
    auto* line = canvas.layers().create<TShapesLine>();
    LineProps p = r.line;
    p.width = float(p.width * k);
    p.dashLength = float(p.dashLength * k);
    p.arrowSize = float(p.arrowSize * k);
    setLineProps(*line, p);
    shape = line;
  } else {
    ShapeProps p = r.shape;
    p.outlineWidth = float(p.outlineWidth * k);
    if (r.kind == LayerKind::lkRectangle) {
      auto* rect = canvas.layers().create<TShapesRectangle>();
      setShapeProps(*rect, p);
      // The corner radius is recomputed from the scaled location (5 % of its width) rather than
      // carried over.
      if (p.rounded) rect->setRadius(cornerRadius(scaled(r.location, k)));
      shape = rect;
    } else {
      auto* oval = canvas.layers().create<TShapesOval>();
      setShapeProps(*oval, p);
      shape = oval;
    }
  }
  prepareObjectLayer(*shape, r);
  shape->setShapeFix(r.shapeFix);
  shape->setOpacity(r.opacity);
  // Last: the shape is rasterised once, at its size.
  shape->setLocation(scaled(r.location, k));
  return shape;
}

TPositionedLayer* buildPicture(const TCard& card, const ObjectRecord& r, TCanvas& canvas, double k,
                               Status* status) {
  // The record's picture settings are copied before anything is loaded, because pictureFilePath
  // and openStoredPicture read them from the layer.
  auto* pic = canvas.layers().create<TPicturesLayer>();
  prepareObjectLayer(*pic, r);
  const PictureRecord& p = r.picture;
  pic->Image = p.image;
  pic->FromCatalogue = p.fromCatalogue;
  pic->CatalogueGroup = p.catalogueGroup;
  pic->IsCrop = p.isCrop;
  pic->CropRect = p.cropRect;
  pic->IsGrayscale = p.isGrayscale;
  pic->AspectProp = p.aspectProp;
  pic->FixedPlace = p.fixedPlace;
  pic->setLocation(scaled(r.location, k));
  // A raster picture the record holds is already at its file's full resolution, grey and
  // cropped as the file would give it, so it is shared rather than read again; so is a
  // vector picture at the card's own resolution (undo, duplicate), which then shows exactly
  // what it showed. At another resolution a vector picture is drawn anew at the layer's
  // width. A picture whose file is gone keeps its place and settings, so saving the card
  // again does not lose it; it shows what it showed.
  QString path;
  // A picture counts as vector only when its file path resolves.
  const bool vector = pictureFilePath(*pic, card.roots, &path).ok() && isVectorImageFile(path);
  Status opened;
  // The record's bitmap is reused when there is one, unless it is a vector picture at another
  // resolution. Otherwise the file is opened again, and if that fails the old bitmap is kept.
  if (!r.bitmap.isNull() && (!vector || k == 1)) {
    pic->setBitmap(r.bitmap);
  } else {
    opened = openStoredPicture(*pic, card.roots);
    if (!opened && !r.bitmap.isNull()) pic->setBitmap(r.bitmap);
  }
  // When the bitmap was reused, `status` gets the default-constructed Status, since no file was
  // opened.
  if (status) *status = opened;
  pic->setMasterAlpha(r.opacity);
  return pic;
}

// Only the editor's canvas writes the record's style and free text into the card; a preview build
// leaves the card's styles and strings as they are.
TPositionedLayer* buildText(TCard& card, const ObjectRecord& r, TCanvas& canvas, int dpi) {
  const bool editorCanvas = &canvas == &card.canvas;
  if (editorCanvas) {
    card.styles[r.tag] = r.style;
    if (r.kind == LayerKind::lkFreeText) card.setFreeText(r.tag, r.text);
  }
  TextRenderRequest request;
  request.tag = r.tag;
  request.text = r.text;
  request.style = r.style;
  request.style.opacity = r.opacity;
  // The position is given to ApplyText in kDefaultWorkingDpi coordinates, converted from the
  // card's working resolution.
  request.position =
      QPointF(r.location.left, r.location.top) * (double(kDefaultWorkingDpi) / card.settings.workingDpi);
  request.target = &canvas;
  request.workingDpi = dpi;
  request.box600 = r.box600;
  // No existing layer is passed, so ApplyText creates a new one; on failure nothing is built.
  TTextLayer* layer = ApplyText(card, request, nullptr);
  if (!layer) return nullptr;
  const auto field = dataFieldFromTag(r.tag);
  // The same rule as updateDataTexts: vnInfo2 always shows, and other data fields show only when
  // the card kind enables them. Here they are only hidden, not parked.
  const bool unusedField =
      field && *field != DataField::vnInfo2 && !isDataFieldEnabled(card.settings.kind, *field);
  if (unusedField || !r.visible) layer->setVisible(false);
  // The editor's canvas places fixed texts as it renders them; another canvas does it here.
  if (!editorCanvas && r.style.fixedPlace != TextFix::fxaNone) moveToFixedPlaceUnrecorded(card, *layer, int(r.style.fixedPlace));
  // A known box keeps the text where and as large as it was, stretched or not.
  if (r.box600) layer->setLocation(scaled(r.location, double(dpi) / card.settings.workingDpi));
  return layer;
}

// The code is made from the card's current data through qrPayload, not from the payload text in
// the record.
TPositionedLayer* buildQrCode(TCard& card, const ObjectRecord& r, TCanvas& canvas, double k) {
  auto* qr = canvas.layers().create<TQrCodeLayer>();
  prepareObjectLayer(*qr, r);
  qr->setCode(qrPayload(card, r.qr.siteOnly), r.qr);
  qr->setMasterAlpha(r.opacity);
  qr->setLocation(scaled(r.location, k));
  if (!r.visible) qr->setVisible(false);
  return qr;
}

// The tag is the kind's base + 1, and `setup` fills the kind's properties from a freshly set-up
// default shape.
template <class Setup>
ObjectRecord shapeDefaults(LayerKind kind, const FloatRect& at, Setup setup) {
  ObjectRecord r;
  r.kind = kind;
  r.location = at;
  r.tag = layerKindBase(kind) + 1;
  setup(r);
  return r;
}

}  // namespace

// 5 % of the width, sign ignored: a rectangle 400 px wide gets a radius of 20.
float cornerRadius(const FloatRect& r) { return float(0.05 * std::abs(double(r.right) - r.left)); }

// The checks run in order: a line is tested before the general shape case and the QR code before
// the picture. A layer matching none of them, such as the grid, gives nothing, and
// buildPreviewCanvas skips it. Opacity is read only from bitmap layers.
std::optional<ObjectRecord> recordOf(const TCard& card, const TPositionedLayer& layer) {
  ObjectRecord r;
  r.tag = layer.tag();
  r.location = layer.location();
  r.visible = layer.visible();
  if (const auto* bitmap = dynamic_cast<const TBitmapLayer*>(&layer)) r.opacity = bitmap->masterAlpha();
  if (const auto* line = dynamic_cast<const TShapesLine*>(&layer)) {
    r.kind = LayerKind::lkLine;
    r.line = linePropsOf(*line);
    r.shapeFix = line->shapeFix();
  } else if (const auto* shape = dynamic_cast<const TShapesLayer*>(&layer)) {
    r.kind = layerKindOf(*shape);
    r.shape = shapePropsOf(*shape);
    r.shapeFix = shape->shapeFix();
  } else if (const auto* qr = dynamic_cast<const TQrCodeLayer*>(&layer)) {
    r.kind = LayerKind::lkQrCode;
    r.qr = qr->props();
    r.text = qr->payload();
  } else if (const auto* pic = dynamic_cast<const TPicturesLayer*>(&layer)) {
    r.kind = LayerKind::lkPicture;
    r.picture = PictureRecord{pic->Image,    pic->FromCatalogue,       pic->CatalogueGroup,   pic->IsCrop,
                              pic->CropRect, pic->IsGrayscale, pic->AspectProp, pic->FixedPlace};
    r.bitmap = pic->bitmap();
  } else if (isTextLayer(&layer)) {
    // A text tag below the first free-text tag is a data text.
    r.kind = r.tag >= kFirstFreeTextTag ? LayerKind::lkFreeText : LayerKind::lkDataText;
    r.style = card.styles[r.tag];
    r.text = SetTextId(card, r.tag);
    // box600 is recorded only when the text layer has a non-empty box.
    if (const auto* text = dynamic_cast<const TTextLayer*>(&layer); text && !text->box600().isEmpty())
      r.box600 = text->box600();
  } else {
    return std::nullopt;
  }
  return r;
}

// Keeps only what a card file holds. It drops the text of everything but free texts, the shapes'
// fixed place, visibility, the text box and the bitmap. Pictures and text styles keep their fixed
// places.
ObjectRecord fileRecord(ObjectRecord r) {
  if (r.kind != LayerKind::lkFreeText) r.text.clear();
  r.shapeFix = kNotFixed;
  r.visible = true;
  r.box600.reset();
  r.bitmap = QImage();
  return r;
}

TPositionedLayer* buildLayer(TCard& card, const ObjectRecord& record, TCanvas& canvas, int dpi,
                             Status* pictureStatus) {
  // k is 1 when building at the card's own working resolution; texts take the dpi itself instead.
  const double k = double(dpi) / card.settings.workingDpi;
  switch (record.kind) {
    case LayerKind::lkLine:
    case LayerKind::lkRectangle:
    case LayerKind::lkOval:
      return buildShape(record, canvas, k);
    case LayerKind::lkPicture:
      return buildPicture(card, record, canvas, k, pictureStatus);
    case LayerKind::lkDataText:
    case LayerKind::lkFreeText:
      return buildText(card, record, canvas, dpi);
    case LayerKind::lkQrCode:
      return buildQrCode(card, record, canvas, k);
    default:
      return nullptr;
  }
}

// A layer that is no shape, picture or text has no fixed place.
int fixedPlaceOf(const TCard& card, const TPositionedLayer& layer) {
  if (const auto* shape = dynamic_cast<const TShapesLayer*>(&layer)) return shape->shapeFix();
  if (const auto* picture = dynamic_cast<const TPicturesLayer*>(&layer)) return picture->FixedPlace;
  if (isTextLayer(&layer)) return int(card.styles[layer.tag()].fixedPlace);
  return kNotFixed;
}

// A text stores only 0..2 and becomes fxaNone for anything else, while shapes and pictures store
// the value as given; other layers are left unchanged.
void setFixedPlace(TCard& card, TPositionedLayer& layer, int place) {
  if (auto* shape = dynamic_cast<TShapesLayer*>(&layer))
    shape->setShapeFix(place);
  else if (auto* picture = dynamic_cast<TPicturesLayer*>(&layer))
    picture->FixedPlace = place;
  else if (isTextLayer(&layer))
    card.styles[layer.tag()].fixedPlace = (place >= 0 && place <= 2) ? TextFix(place) : TextFix::fxaNone;
}

ObjectRecord newRectangleRecord(QPointF centre) {
  // New rectangles and ovals are 400 × 400 px, centred on `centre`.
  return shapeDefaults(LayerKind::lkRectangle, around(centre, {200, 200}), [](ObjectRecord& r) {
    TShapesRectangle shape;
    setupNewRectangle(shape);
    r.shape = shapePropsOf(shape);
  });
}

ObjectRecord newOvalRecord(QPointF centre) {
  return shapeDefaults(LayerKind::lkOval, around(centre, {200, 200}), [](ObjectRecord& r) {
    TShapesOval shape;
    setupNewOval(shape);
    r.shape = shapePropsOf(shape);
  });
}

ObjectRecord newLineRecord(QPointF centre, LineCommand command) {
  // A new line's box is 1600 × 200 px, centred on `centre`.
  return shapeDefaults(LayerKind::lkLine, around(centre, {800, 100}), [command](ObjectRecord& r) {
    TShapesLine line;
    setupNewLine(line, command);
    r.line = linePropsOf(line);
  });
}

ObjectRecord newTextRecord(QPointF topLeft, const QString& text) {
  ObjectRecord r;
  r.kind = LayerKind::lkFreeText;
  r.tag = kFirstFreeTextTag;
  r.style = defaultFreeTextStyle();
  r.opacity = r.style.opacity;
  r.text = text;
  // A zero-size location at the top-left; ApplyText sizes the text from its position.
  r.location = {float(topLeft.x()), float(topLeft.y()), float(topLeft.x()), float(topLeft.y())};
  return r;
}

ObjectRecord newPictureRecord(const QString& path, bool fromCatalogue, const QString& group) {
  ObjectRecord r;
  r.kind = LayerKind::lkPicture;
  r.tag = layerKindBase(LayerKind::lkPicture) + 1;
  // A catalogue picture stores only its file name and group; any other picture stores the full
  // path.
  r.picture.image = fromCatalogue ? QFileInfo(path).fileName() : path;
  r.picture.fromCatalogue = fromCatalogue;
  r.picture.catalogueGroup = fromCatalogue ? group : QString();
  r.picture.aspectProp = true;
  r.picture.fixedPlace = kNotFixed;
  return r;
}

ObjectRecord newQrCodeRecord(QPointF centre, int workingDpi) {
  ObjectRecord r;
  r.kind = LayerKind::lkQrCode;
  r.tag = kQrCodeTag;
  // Half the side is 10 mm converted to pixels at `workingDpi`, so the code starts 20 mm square at
  // any resolution.
  const double half = units::mmToInches(10.0) * workingDpi;
  r.location = around(centre, {half, half});
  return r;
}

ObjectRecord duplicateRecord(ObjectRecord r) {
  const float d = kDuplicateOffset;
  // All four edges shift by the same offset, so the size is kept.
  r.location = {r.location.left + d, r.location.top + d, r.location.right + d, r.location.bottom + d};
  // The fixed places are cleared because a fixed place would align the copy back onto the same
  // spot as the original.
  r.shapeFix = kNotFixed;
  r.picture.fixedPlace = kNotFixed;
  r.style.fixedPlace = TextFix::fxaNone;
  return r;
}

}  // namespace tisnar
