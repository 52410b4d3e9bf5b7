#include "editor/flatten.h"

#include <QPainter>
#include <cmath>
#include <vector>

#include "editor/background.h"
#include "editor/picture_layer.h"
#include "editor/shape_layers.h"
#include "editor/text_layers.h"
#include "platform/image_loader.h"
#include "platform/paths.h"

namespace tisnar {

bool isEditingAid(const TPositionedLayer& layer) {
  const LayerKind kind = layerKindOf(layer);
  return kind == LayerKind::lkGrid || kind == LayerKind::lkSelectionFrame;
}

QImage FlattenSave(const TCanvas& canvas) {
  const QImage& bitmap = canvas.bitmap();
  if (bitmap.isNull()) return {};
  QImage flat(bitmap.size(), QImage::Format_ARGB32_Premultiplied);
  flat.fill(Qt::transparent);
  QPainter p(&flat);
  canvas.render(p, QRectF(flat.rect()), [](const TPositionedLayer& l) { return isEditingAid(l); });
  p.end();
  return flat;
}

QImage FlattenSave(const TCard& card) {
  return FlattenSave(card.previewRedirect ? card.previewImage : card.imaga);
}

// ---------------------------------------------------------------- the high-resolution twin

namespace {

FloatRect scaled(const FloatRect& r, double k) {
  return {float(r.left * k), float(r.top * k), float(r.right * k), float(r.bottom * k)};
}

/// Fill, outline and angle of a shape, strokes scaled by `k`. The twin has no geometry yet,
/// so none of these setters rasterises anything.
void copyShapeBase(const TShapesLayer& from, TShapesLayer& to, double k) {
  to.setFillType(from.FillType());
  to.setFillColor(from.FillColor());
  to.setGradientType(from.GradientType());
  to.setGradientColor1(from.GradientColor1());
  to.setGradientColor2(from.GradientColor2());
  to.setOutline(from.Outline());
  to.setOutlineWidth(float(from.OutlineWidth() * k));
  to.setOutlineType(from.OutlineType());
  to.setOutlineColor(from.OutlineColor());
  to.setDashLength(float(from.DashLength() * k));
  to.setAngle(from.Angle());
  to.setShapeFix(from.shapeFix());
}

TPositionedLayer* twinOfShape(TCanvas& target, const TShapesLayer& from, double k) {
  const FloatRect at = scaled(from.location(), k);
  TShapesLayer* twin = nullptr;
  if (const auto* line = dynamic_cast<const TShapesLine*>(&from)) {
    auto* l = target.layers().create<TShapesLine>();
    copyShapeBase(from, *l, k);
    l->setArrows(line->Arrows());
    l->setArrowSize(float(line->ArrowSize() * k));
    twin = l;
  } else if (const auto* rect = dynamic_cast<const TShapesRectangle*>(&from)) {
    auto* r = target.layers().create<TShapesRectangle>();
    copyShapeBase(from, *r, k);
    r->setRounded(rect->Rounded());
    if (rect->Rounded()) r->setRadius(float(0.05 * std::abs(double(at.right) - at.left)));
    twin = r;
  } else if (const auto* oval = dynamic_cast<const TShapesOval*>(&from)) {
    auto* o = target.layers().create<TShapesOval>();
    copyShapeBase(from, *o, k);
    o->setCircle(oval->Circle());
    twin = o;
  } else {
    return nullptr;
  }
  // Last, so the shape is rasterised once, at its final size.
  twin->setLocation(at);
  return twin;
}

TPositionedLayer* twinOfPicture(TCanvas& target, const TPicturesLayer& from, double k) {
  auto* twin = target.layers().create<TPicturesLayer>();
  copyPictureSettings(from, *twin);
  twin->setLocation(scaled(from.location(), k));
  // A raster picture is already held at its file's full resolution (grey and cropped as
  // the twin would be), so it is shared rather than read again. A vector picture is drawn
  // anew at the larger width; if its file has gone, the editor's rendering still serves.
  QString path;
  bool reloaded = false;
  if (pictureFilePath(from, ProgramFolder(), &path) && isVectorImageFile(path))
    reloaded = openStoredPicture(*twin).ok();
  if (!reloaded) twin->setBitmap(from.bitmap());
  return twin;
}

TPositionedLayer* twinOfText(TCard& card, TCanvas& target, const TBitmapLayer& from, int dpi) {
  const int tag = from.tag();
  TextRenderRequest request;
  request.tag = tag;
  request.text = SetTextId(card, tag);
  request.look = TextLook::fromStyle(card.styles[tag]);
  request.look.opacity = from.masterAlpha();
  request.position = QPointF(from.location().left, from.location().top);
  request.target = &target;
  request.workingDpi = dpi;
  if (const auto* text = dynamic_cast<const TTextLayer*>(&from); text && !text->box600().isEmpty())
    request.box600 = text->box600();
  TTextLayer* twin = ApplyText(card, request, nullptr);
  if (!twin) return nullptr;
  // The editor's location, scaled, also keeps a text stretched past the largest font size
  // and a fractional position after a drag.
  twin->setLocation(scaled(from.location(), dpi / 600.0));
  return twin;
}

}  // namespace

void buildPreviewCanvas(TCard& card, int dpi) {
  // Only the rendering's own copy of the settings changes resolution: the editor's margins,
  // bleed and other 600-dpi distances stay as they are.
  CardSettings settings = card.settings;
  settings.workingDpi = dpi;
  const double k = double(dpi) / card.settings.workingDpi;

  struct Redirect {
    TCard& card;
    explicit Redirect(TCard& c) : card(c) { card.previewRedirect = true; }
    ~Redirect() { card.previewRedirect = false; }
  } redirect(card);

  TCanvas& preview = card.previewImage;
  preview.BlankMyCanvas();
  preview.setBitmapSize(settings.bitmapSizePx());
  SetVisaBack(preview, settings);

  std::vector<TPositionedLayer*> twins;
  for (const auto& layer : card.imaga.layers()) {
    if (isEditingAid(*layer)) continue;
    TPositionedLayer* twin = nullptr;
    if (const auto* shape = dynamic_cast<const TShapesLayer*>(layer.get()))
      twin = twinOfShape(preview, *shape, k);
    else if (const auto* picture = dynamic_cast<const TPicturesLayer*>(layer.get()))
      twin = twinOfPicture(preview, *picture, k);
    else if (isTextLayer(layer.get()))
      twin = twinOfText(card, preview, static_cast<const TBitmapLayer&>(*layer), dpi);
    if (!twin) continue;
    twin->setTag(layer->tag());
    twin->setVisible(layer->visible());
    twin->setScaled(layer->scaled());
    twin->setMouseEvents(false);
    if (auto* bitmapTwin = dynamic_cast<TBitmapLayer*>(twin))
      if (const auto* bitmapLayer = dynamic_cast<const TBitmapLayer*>(layer.get()))
        bitmapTwin->setMasterAlpha(bitmapLayer->masterAlpha());
    twins.push_back(twin);
  }
  // Twins are made in z-order, but a twin can only be added on top: put each at the index
  // of its original among the twins, in case a rebuild placed one elsewhere.
  for (int p = 0; p < int(twins.size()); ++p)
    preview.layers().move(preview.layers().indexOf(twins[size_t(p)]), p);
}

QImage GenForPreview(TCard& card) {
  buildPreviewCanvas(card, kPreviewDpi);
  QImage flat = FlattenSave(card.previewImage);
  // The rendering is taken; the twins and the large bitmap are not needed until the next one.
  card.previewImage.layers().clear();
  card.previewImage.setBitmapSize(QSize());
  return flat;
}

void HideMyLayer(TPositionedLayer& layer) {
  if (TCanvas* canvas = layer.canvas()) canvas->layers().sendToBack(&layer);
  layer.setLocation(kParkedLocation);
}

}  // namespace tisnar
