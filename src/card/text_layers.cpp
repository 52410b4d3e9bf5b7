// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/text_layers.h"

#include "card/object_commands.h"
#include "card/renderer.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tisnar {

QString emptyTextMarker() { return QStringLiteral("no#"); }

bool isTextTag(int tag) { return tag >= 1 && tag <= kLastFreeTextTag; }

bool isTextLayer(const TPositionedLayer* layer) {
  return layer && isTextTag(layer->tag()) && dynamic_cast<const TBitmapLayer*>(layer);
}

// ---------------------------------------------------------------- RenderSimple

namespace {

/// Distance from the right edge (1 = the last column) of the rightmost column holding a
/// pixel exactly `color`; 0 when no column does.
int inkDistanceFromRight(const QImage& image, QRgb color) {
  const QRgb premultiplied = qPremultiply(color);
  // Row by row (the way the pixels lie in memory), each row only right of the best so far.
  int rightmost = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = image.width() - 1; x > rightmost; --x)
      if (line[x] == premultiplied) {
        rightmost = x;
        break;
      }
  }
  return rightmost >= 0 ? image.width() - rightmost : 0;
}

/// `text`, cut short with an ellipsis where its drawing would exceed the renderer's mask
/// budget (only a text many card widths long does).
QString fitToMaskBudget(const QFont& font, const QString& text, int contourWidth) {
  MaskGeometry g = textMaskGeometry(font, text, 1, contourWidth);
  if (qint64(g.mask.width()) * g.mask.height() <= kMaxMaskPixels) return text;
  // The mask is drawn at twice the size: half its widest allowed row is the text's room.
  const QFontMetrics fm(font);
  int allowed = int(kMaxMaskPixels / std::max(1, g.mask.height()) / 2);
  QString fitted;
  for (int attempt = 0; attempt < 8 && allowed > 0; ++attempt) {
    fitted = fm.elidedText(text, Qt::ElideRight, allowed);
    g = textMaskGeometry(font, fitted, 1, contourWidth);
    if (qint64(g.mask.width()) * g.mask.height() <= kMaxMaskPixels) return fitted;
    allowed = allowed * 4 / 5;
  }
  return QString();
}

}  // namespace

RenderedText RenderSimple(const QString& text, const TextStyle& style, int workingDpi) {
  RenderedText r;
  r.isMarker = text.isEmpty();
  r.size = std::clamp(style.size, kMinTextSize, kMaxRenderedSize);
  r.fontHeight = std::max(1, roundHalfEven(r.size * double(std::clamp(workingDpi, 1, 2400)) / kDefaultWorkingDpi));
  const QFont font = makeTextFont(style.fontName, r.fontHeight, style.bold != 0, style.italic != 0,
                                  style.underline != 0);
  r.contourWidth = (style.contourWidth > 0 && r.size >= kMinContourSize) ? std::min(style.contourWidth, 7) : 0;
  // Font metrics are fixed point and overflow on texts of some hundred thousand wide glyphs,
  // so measure no more than any card can show.
  r.text = r.isMarker ? emptyTextMarker() : fitToMaskBudget(font, text.left(kMaxTextLength), r.contourWidth);

  const QFontMetrics fm(font);
  r.slackSpaces = r.text.size() >= 26 ? 6 : 5;
  const QSize box(fm.horizontalAdvance(QString(r.slackSpaces, QLatin1Char(' '))) + fm.horizontalAdvance(r.text),
                  fm.height() + 10);

  const QRgb textColor = argbFromSystemColor(style.color);
  const QRgb contourColor = argbFromSystemColor(style.contourColor);
  const bool contourDrawn = contourThickness(r.contourWidth, r.fontHeight) >= 1;

  // Italic overhangs and thick contours reach past the box the advance measures; give them
  // room instead of cutting them off. Upright text without contour needs none.
  const QPoint textBox(1, 5);
  const QRect ink = outlinedTextInkRect(font, r.text, 1, r.contourWidth).translated(textBox);
  const int padLeft = std::max(0, -ink.left()), padTop = std::max(0, -ink.top());
  const int padRight = std::max(0, ink.right() + 1 - box.width());
  const int padBottom = std::max(0, ink.bottom() + 1 - box.height());
  r.origin = textBox + QPoint(padLeft, padTop);
  r.untrimmedSize = box + QSize(padLeft + padRight, padTop + padBottom);

  QImage scratch(r.untrimmedSize, QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  if (r.contourWidth > 0)
    RenderOutlinedText(scratch, font, r.origin.x(), r.origin.y(), r.text, 1, textColor, r.contourWidth, contourColor);
  else
    RenderText(scratch, font, r.origin.x(), r.origin.y(), r.text, 1, textColor);

  // Trim the slack down to two columns past the last fully inked one. Drawing again into the
  // narrower bitmap at the same place gives exactly the pixels kept here, so crop instead.
  const int d = inkDistanceFromRight(scratch, contourDrawn ? contourColor : textColor);
  if (d > 0 && d - 3 > 5) scratch = scratch.copy(0, 0, scratch.width() - d + 3, scratch.height());
  r.image = std::move(scratch);
  return r;
}

// ---------------------------------------------------------------- ApplyText

namespace {

int resolutionFactor(int dpi) { return std::max(1, roundHalfEven(dpi / double(kDefaultWorkingDpi))); }

/// The layer bitmap: the scratch stretched to the box's width, centred in the box.
QImage fitIntoBox(const QImage& scratch, QSize box) {
  if (scratch.size() == box) return scratch;
  QImage out(box, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  if (scratch.isNull() || scratch.width() <= 0) return out;
  const int w = box.width();
  const int h = roundHalfEven(double(scratch.height()) * w / scratch.width());
  const QRect target(box.width() / 2 - w / 2, box.height() / 2 - h / 2, w, h);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(target, scratch);
  return out;
}

}  // namespace

TTextLayer* ApplyText(TCard& card, const TextRenderRequest& request, TPositionedLayer* replaced) {
  // A picture or a shape is never turned into a text.
  if (replaced && !isTextLayer(replaced)) return nullptr;
  const int tag = request.tag != -1 ? request.tag : (replaced ? replaced->tag() : -1);
  if (!isTextTag(tag)) return nullptr;

  TCanvas& target = request.target ? *request.target : card.canvas;
  // A canvas holds one layer per text: another text is never replaced, and the new layer
  // takes the place of its tag's layer on the target canvas whichever layer is named.
  if (replaced && replaced->tag() != tag) replaced = nullptr;
  TPositionedLayer* old = replaced && replaced->canvas() == &target ? replaced : nullptr;
  if (!old) {
    TPositionedLayer* same = target.layers().findByTag(tag);
    if (isTextLayer(same)) old = same;
  }
  if (!replaced) replaced = old;
  const int dpi = request.workingDpi > 0 ? request.workingDpi : card.workingDpi();
  const int k = resolutionFactor(dpi);
  const bool editing = k == 1 && &target == &card.canvas;

  const RenderedText rendered = RenderSimple(request.text, request.style, dpi);

  QSize box = rendered.image.size();
  if (k > 1) {
    std::optional<QSize> stored = request.box600;
    if (!stored)
      if (const auto* editorLayer = dynamic_cast<const TTextLayer*>(card.canvas.layers().findByTag(tag)))
        if (editorLayer->box600().isValid() && !editorLayer->box600().isEmpty()) stored = editorLayer->box600();
    box = stored ? *stored
                 : QSize((rendered.image.width() + k - 1) / k, (rendered.image.height() + k - 1) / k);
  }

  auto layer = std::make_unique<TTextLayer>();
  layer->setTag(tag);
  layer->setFontSize(rendered.size);
  if (editing) layer->setBox600(box);
  layer->setBitmap(fitIntoBox(rendered.image, box * k));

  QPointF topLeft(0, 0);
  if (request.position)
    topLeft = *request.position * k;
  else if (replaced)
    topLeft = QPointF(replaced->location().left, replaced->location().top);
  const QSizeF size = layer->bitmap().size();
  layer->setLocation({float(topLeft.x()), float(topLeft.y()), float(topLeft.x() + size.width()),
                      float(topLeft.y() + size.height())});
  layer->setMouseEvents(true);
  layer->setMasterAlpha(std::clamp(request.style.opacity, 0, 255));
  const bool companyHidden =
      tag == kFirstDataTextTag && !isDataFieldEnabled(card.settings.kind, DataField::vnCompany);
  layer->setVisible(!rendered.isMarker && !companyHidden);

  // The new layer takes the place of the old one in the z-order.
  int index = -1;
  if (old) {
    layer->setObjectId(old->objectId());
    index = target.layers().indexOf(old);
    target.layers().remove(old);
  }
  auto* added = static_cast<TTextLayer*>(target.layers().add(std::move(layer)));
  if (index >= 0) target.layers().move(target.layers().indexOf(added), index);

  if (editing) {
    TextStyle& style = card.styles[tag];
    const TextFix fixedPlace = style.fixedPlace;
    style = request.style;
    style.fixedPlace = fixedPlace;
    style.size = rendered.size;
    style.contourWidth = std::max(request.style.contourWidth, 0);
    style.opacity = added->masterAlpha();
    if (style.fixedPlace != TextFix::fxaNone) moveToFixedPlaceUnrecorded(card, *added, int(style.fixedPlace));
  }
  return added;
}

// ---------------------------------------------------------------- texts of the card

QString SetTextId(const TCard& card, int tag) {
  if (const auto field = dataFieldFromTag(tag)) return card.dataText(*field);
  return card.freeText(tag);
}

TextRenderRequest textRequestFromStyle(const TCard& card, int tag) {
  TextRenderRequest request;
  request.tag = tag;
  request.text = SetTextId(card, tag);
  request.style = card.styles[tag];
  // The opacity gauge sets the layer's master alpha without a rebuild: the layer knows best.
  if (const auto* layer = dynamic_cast<const TBitmapLayer*>(card.canvas.layers().findByTag(tag)))
    request.style.opacity = layer->masterAlpha();
  return request;
}

// ---------------------------------------------------------------- refresh after a stretch

TextRefreshResult refreshText(TCard& card, TPositionedLayer* selection, const TextStyle& style,
                              RefreshTrigger trigger) {
  TextRefreshResult result;
  result.size = style.size;
  if (!isTextLayer(selection)) return result;
  auto* bitmapLayer = static_cast<TBitmapLayer*>(selection);
  TCanvas* canvas = selection->canvas();

  const int tag = selection->tag();
  const int zIndex = canvas ? canvas->layers().indexOf(selection) : -1;
  const FloatRect stretched = selection->location();
  const QSize bitmapSize = bitmapLayer->bitmap().size();
  // How far the user has stretched the layer beyond its natural width.
  const double r = bitmapSize.width() > 0 ? std::abs(stretched.width()) / bitmapSize.width() : 1.0;

  if (trigger == RefreshTrigger::MouseRelease) {
    if (r == 0) return result;
    if (r >= 0.98 && r <= 1.02) return result;
  }

  TextRenderRequest request;
  request.tag = tag;
  request.text = SetTextId(card, tag);
  request.style = style;
  request.style.size = roundHalfEven(style.size * r);
  request.target = canvas;
  const bool capped = request.style.size > kMaxTextSize;
  if (capped) request.style.size = kMaxTextSize;

  TTextLayer* layer = ApplyText(card, request, selection);
  if (!layer) return result;
  result.layer = layer;
  result.size = layer->fontSize();
  if (capped) {
    // The font cannot grow further: show the 400 rendering stretched as far as asked.
    if (trigger == RefreshTrigger::MouseRelease) {
      layer->setLocation(stretched);
    } else {
      const FloatRect at = layer->location();
      layer->setLocation({at.left, at.top, float(at.left + layer->bitmap().width() * r),
                          float(at.top + layer->bitmap().height() * r)});
    }
  }
  if (canvas && zIndex >= 0) canvas->layers().move(canvas->layers().indexOf(layer), zIndex);
  return result;
}

// ---------------------------------------------------------------- fixed positions

void moveToFixedPlaceUnrecorded(TCard& card, TPositionedLayer& layer, int posa) {
  if (posa < 0 || posa > 2) return;
  const TCanvas& canvas = layer.canvas() ? *layer.canvas() : card.canvas;
  const FloatRect r = layer.location();
  FloatRect normal = r;  // a location may be stored right to left; place its width
  if (normal.right < normal.left) std::swap(normal.left, normal.right);
  layer.setLocation(fixedLocation(normal, posa, canvas.bitmap().size(), card.MarginPx()));
}

void moveToFixedPlace(TCard& card, TPositionedLayer& layer, int posa, const FixRecorder& recordOther) {
  if (posa < 0 || posa > 2) return;
  moveToFixedPlaceUnrecorded(card, layer, posa);
  if (isTextLayer(&layer))
    card.styles[layer.tag()].fixedPlace = static_cast<TextFix>(posa);
  else if (recordOther)
    recordOther(layer, posa);
}

void replaceFixedTexts(TCard& card) {
  std::vector<TPositionedLayer*> fixed;
  for (const auto& layer : card.canvas.layers())
    if (isTextLayer(layer.get()) && card.styles[layer->tag()].fixedPlace != TextFix::fxaNone) fixed.push_back(layer.get());
  for (TPositionedLayer* layer : fixed) moveToFixedPlaceUnrecorded(card, *layer, int(card.styles[layer->tag()].fixedPlace));
}

}  // namespace tisnar
