// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cards built in code for the tests of saving, loading and flattening. Positions are given
// on the card file's 0..300 scale and strokes in its 2126-pixel units, so a sample card is
// exactly what reading its own file gives back.

#include <QImage>
#include <QPainter>
#include <QString>

#include "documents/card_format.h"
#include "documents/card_io.h"
#include "card/background.h"
#include "card/card_document.h"
#include "card/picture_layer.h"
#include "card/shape_layers.h"
#include "card/text_layers.h"

namespace tisnar::samples {

inline CardFileScale scaleOf(const TCard& card) {
  return CardFileScale{card.canvas.bitmap().size(), card.settings.BleedPx(),
                       card.settings.workingDpi, 1};
}

/// A location from positions on the 0..300 scale of the trimmed card.
inline FloatRect at(const TCard& card, int x1, int y1, int x2, int y2) {
  const CardFileScale s = scaleOf(card);
  return {float(positionXFromFile(x1, s)), float(positionYFromFile(y1, s)),
          float(positionXFromFile(x2, s)), float(positionYFromFile(y2, s))};
}

/// A stroke width given in the file's units.
inline float stroke(const TCard& card, int v) { return float(strokeFromFile(v, scaleOf(card))); }

/// Sizes the card's canvas for its settings and paints its background.
inline void prepareCanvas(TCard& card) {
  sizeCanvas(card);
  card.canvas.clearToWhite();
  paintBackground(card.canvas, card.settings);
}

inline TTextLayer* addText(TCard& card, int tag, const QString& text, int x, int y,
                           const TextStyle& style, int opacity = 255) {
  if (const auto field = dataFieldFromTag(tag))
    card.setDataText(*field, text);
  else
    card.setFreeText(tag, text);
  card.styles[tag] = style;
  TextRenderRequest request;
  request.tag = tag;
  request.text = text;
  request.style = style;
  request.style.opacity = opacity;
  const FloatRect where = at(card, x, y, x, y);
  request.position = QPointF(where.left, where.top);
  request.target = &card.canvas;
  return ApplyText(card, request);
}

inline TShapesRectangle* addRect(TCard& card, int tag, const FloatRect& where, const ShapeProps& p,
                                 int opacity = 255) {
  auto* r = card.canvas.layers().create<TShapesRectangle>();
  r->setTag(tag);
  setShapeProps(*r, p);
  r->setRadius(float(0.05 * (where.right - where.left)));
  r->setOpacity(opacity);
  r->setLocation(where);
  return r;
}

inline TShapesOval* addOval(TCard& card, int tag, const FloatRect& where, const ShapeProps& p,
                            int opacity = 255) {
  auto* o = card.canvas.layers().create<TShapesOval>();
  o->setTag(tag);
  setShapeProps(*o, p);
  o->setOpacity(opacity);
  o->setLocation(where);
  return o;
}

inline TShapesLine* addLine(TCard& card, int tag, const FloatRect& where, const LineProps& p,
                            int opacity = 255) {
  auto* l = card.canvas.layers().create<TShapesLine>();
  l->setTag(tag);
  setLineProps(*l, p);
  l->setOpacity(opacity);
  l->setLocation(where);
  return l;
}

inline TPicturesLayer* addPicture(TCard& card, int tag, const FloatRect& where,
                                  const PictureRecord& p, int opacity = 255) {
  auto* pic = card.canvas.layers().create<TPicturesLayer>();
  pic->setTag(tag);
  pic->setLocation(where);
  pic->Image = p.image;
  pic->FromCatalogue = p.fromCatalogue;
  pic->CatalogueGroup = p.catalogueGroup;
  pic->IsCrop = p.isCrop;
  pic->CropRect = p.cropRect;
  pic->IsGrayscale = p.isGrayscale;
  pic->AspectProp = p.aspectProp;
  pic->FixedPlace = p.fixedPlace;
  if (loadLayerPicture(*pic, card.roots)) {
    if (pic->IsGrayscale) pic->setBitmap(grayscaled(pic->bitmap()));
    if (pic->IsCrop) ApplyCropTo(*pic);
  }
  pic->setMasterAlpha(opacity);
  return pic;
}

/// A colourful picture file: four quadrants and a diagonal, so grey and crop show.
inline QString writePicture(const QString& path, QSize size = QSize(300, 200)) {
  QImage img(size, QImage::Format_ARGB32);
  img.fill(qRgb(200, 40, 40));
  QPainter p(&img);
  p.fillRect(QRect(size.width() / 2, 0, size.width() / 2, size.height() / 2), QColor(30, 160, 60));
  p.fillRect(QRect(0, size.height() / 2, size.width() / 2, size.height() / 2), QColor(40, 60, 220));
  p.setPen(QPen(Qt::yellow, 9));
  p.drawLine(0, 0, size.width(), size.height());
  p.end();
  img.save(path);
  return path;
}

/// Every kind of object the card file knows: the eleven data texts (one fixed at the left
/// margin, one with a contour, one empty and so hidden), three free texts (one fixed right,
/// one with contour and opacity), a rounded and a plain rectangle, a solid, a gradient and
/// a circle oval, a line with both arrows and a dashed one, and a cropped grey picture.
/// The card's size, background and frame are taken from its settings.
inline void buildFullCard(TCard& card, const QString& picture) {
  prepareCanvas(card);

  addRect(card, 901, at(card, -10, -10, 120, 310),
          ShapeProps{TFillType::ftSolid, 0xFF204080, TGradientType::gtHorisontal, 0xFF000000,
                     0xFF000000, false, stroke(card, 2), 0xFF000000, false, false});
  addRect(card, 902, at(card, 180, 20, 290, 110),
          ShapeProps{TFillType::ftGradient, 0xFF000000, TGradientType::gtVertical, 0xFFFFCC00,
                     0xFFFF3300, true, stroke(card, 6), 0xFF302010, true, false},
          210);
  addOval(card, 501, at(card, 130, 200, 180, 290),
          ShapeProps{TFillType::ftSolid, 0xFF66AA33, TGradientType::gtHorisontal, 0xFF000000,
                     0xFF000000, true, stroke(card, 3), 0xFF000000, false, false});
  addOval(card, 502, at(card, 200, 200, 290, 290),
          ShapeProps{TFillType::ftGradient, 0xFF000000, TGradientType::gtRadial, 0xFFFFFFFF,
                     0xFF0000FF, true, stroke(card, 4), 0xFF000080, false, true},
          180);
  addOval(card, 503, at(card, 10, 230, 60, 290),
          ShapeProps{TFillType::ftGradient, 0xFF000000, TGradientType::gtHorisontal, 0xFFFF00FF,
                     0xFF00FFFF, false, stroke(card, 1), 0xFF000000, false, false});
  addLine(card, 801, at(card, 130, 120, 290, 140),
          LineProps{stroke(card, 8), 0, 0xFF800000, true, 0, ArrowChoice::Both, stroke(card, 40)});
  addLine(card, 802, at(card, 130, 150, 290, 190),
          LineProps{stroke(card, 5), 15, 0xFF008080, false, stroke(card, 50), ArrowChoice::None,
                    stroke(card, 100)},
          160);
  addPicture(
      card, 301, at(card, 10, 20, 100, 110),
      PictureRecord{picture, false, QString(), true, TCropRect{20, 10, 220, 150}, true, true, 4},
      230);

  TextStyle plain;
  plain.size = 60;
  plain.color = colors::clWhite;
  const QStringList values = {QStringLiteral("ООО «Тиснар»"),
                              QStringLiteral("Визитки за минуту"),
                              QStringLiteral("Печать и дизайн"),
                              QStringLiteral("Москва, ул. Печатников, 1"),
                              QStringLiteral("www.tisnar.example"),
                              QStringLiteral("Иван Петров"),
                              QStringLiteral("Дизайнер"),
                              QStringLiteral("+7 495 000-00-00"),
                              QString(),
                              QStringLiteral("ivan@tisnar.example"),
                              QStringLiteral("Пн–Пт 9–18")};
  for (int i = 0; i < kDataFieldCount; ++i) {
    TextStyle style = plain;
    style.size = 40 + 4 * i;
    if (i == 5) {  // the person: bold, a contour, fixed at the left margin
      style.size = 90;
      style.bold = 1;
      style.contourWidth = 3;
      style.contourColor = colors::clBlack;
      style.fixedPlace = TextFix::fxaLeft;
    }
    if (i == 6) style.italic = 1;
    if (i == 7) style.underline = 1;
    addText(card, kFirstDataTextTag + i, values[i], 140, 20 + 25 * i, style, i == 3 ? 190 : 255);
  }
  TextStyle title = plain;
  title.size = 112;
  title.color = 0x0000C0FF;  // orange
  title.fontName = QStringLiteral("Times New Roman");
  addText(card, 21, QStringLiteral("Текст <с> разметкой & знаками"), 15, 150, title);
  TextStyle right = plain;
  right.fixedPlace = TextFix::fxaRight;
  right.size = 48;
  addText(card, 22, QStringLiteral("Справа"), 200, 270, right);
  TextStyle outlined = plain;
  outlined.size = 70;
  outlined.contourWidth = 5;
  outlined.contourColor = colors::clRed;
  outlined.color = 0x0000FFFF;
  addText(card, 23, QStringLiteral("Контур"), 20, 190, outlined, 140);
}

}  // namespace tisnar::samples
