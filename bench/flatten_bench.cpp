// SPDX-License-Identifier: GPL-3.0-or-later
// Flattening a typical card: ten objects (a picture, two contour texts, three plain texts,
// two rectangles, an oval and a line) on a 90 × 50 mm card, at the working resolution and
// rebuilt at 1200 dpi.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QTemporaryDir>

#include "card/background.h"
#include "card/flatten.h"
#include "card/picture_layer.h"
#include "card/shape_layers.h"
#include "card/text_layers.h"

namespace tisnar {
namespace {

// Stores the style under the tag, records the text as a data field's text when the tag maps to one
// and as free text otherwise, then renders it onto the card's canvas; a nonzero contour width also
// switches the fill from black to another colour.
void addText(TCard& card, int tag, const QString& text, QPointF at, int size, int contour) {
  TextStyle style;
  style.size = size;
  style.contourWidth = contour;
  style.contourColor = colors::clBlack;
  style.color = contour ? 0x0000FFFF : colors::clBlack;
  card.styles[tag] = style;
  if (const auto field = dataFieldFromTag(tag))
    card.setDataText(*field, text);
  else
    card.setFreeText(tag, text);
  TextRenderRequest request;
  request.tag = tag;
  request.text = text;
  request.style = style;
  request.position = at;
  request.target = &card.canvas;
  ApplyText(card, request);
}

// Creates a layer of type T on the canvas with a 4-pixel outline and returns it, so callers can
// set fill, rounding or gradient afterwards.
template <class T>
T* addShape(TCard& card, int tag, FloatRect where) {
  auto* s = card.canvas.layers().create<T>();
  s->setTag(tag);
  s->setOutlineWidth(4);
  s->setLocation(where);
  return s;
}

// The directory is declared before the card, so it is built first and removed last, and the photo
// file stays available while the card exists.
struct TypicalCard {
  QTemporaryDir dir;
  TCard card{CurrentDataRoots()};

  TypicalCard() {
    card.settings.sizeChoice = SizeChoice::vsRus;
    card.settings.back.kind = BackKind::Two;
    card.settings.back.gradType = TwoColorStyle::GradHorizontal;
    // The bitmap is sized from the settings before the background is painted, so the background
    // covers the whole card.
    card.canvas.setBitmapSize(card.settings.bitmapSizePx());
    paintBackground(card.canvas, card.settings);

    // A synthetic photo is saved as a JPEG so that the picture layer loads from a real file, as a
    // user's picture would.
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    QPainter p(&photo);
    p.setBrush(QColor(240, 200, 60));
    p.drawEllipse(QRect(200, 100, 400, 400));
    p.end();
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    photo.save(path);
    auto* pic = card.canvas.layers().create<TPicturesLayer>();
    pic->setTag(301);
    pic->Image = path;
    pic->setLocation({60, 60, 660, 510});
    (void)loadLayerPicture(*pic, CurrentDataRoots());

    // A dark band from y 900 down to 1182 across x 0 to 2126.
    addShape<TShapesRectangle>(card, 901, {0, 900, 2126, 1182})->setFillColor(0xFF203050);
    auto* rounded = addShape<TShapesRectangle>(card, 902, {1500, 80, 2050, 400});
    rounded->setRounded(true);
    rounded->setRadius(27);
    auto* oval = addShape<TShapesOval>(card, 501, {1700, 500, 2000, 800});
    oval->setFillType(TFillType::ftGradient);
    oval->setGradientType(TGradientType::gtRadial);
    addShape<TShapesLine>(card, 801, {760, 620, 2050, 660})->setOutlineWidth(6);

    addText(card, 10, QStringLiteral("ООО «Тиснар»"), {760, 80}, 120, 4);
    addText(card, 15, QStringLiteral("Иван Петров"), {760, 300}, 90, 3);
    addText(card, 16, QStringLiteral("Дизайнер визиток"), {760, 440}, 56, 0);
    addText(card, 17, QStringLiteral("+7 495 000-00-00"), {760, 940}, 60, 0);
    addText(card, 19, QStringLiteral("ivan@tisnar.example"), {760, 1040}, 60, 0);
  }
};

// The card is built once outside the loop, so only the flattening at the working resolution is
// timed.
void BM_FlattenSave600(benchmark::State& state) {
  TypicalCard typical;
  for (auto _ : state) benchmark::DoNotOptimize(flattenCanvas(typical.card.canvas));
}
BENCHMARK(BM_FlattenSave600)->Unit(benchmark::kMillisecond);

// Each round rebuilds the card at 1200 dpi before flattening, so the rebuild is timed too.
void BM_GenForPreview1200(benchmark::State& state) {
  TypicalCard typical;
  for (auto _ : state) benchmark::DoNotOptimize(flattenAt1200(typical.card));
}
BENCHMARK(BM_GenForPreview1200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tisnar
