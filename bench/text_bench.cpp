// SPDX-License-Identifier: GPL-3.0-or-later
// Text rendering costs: the keystroke path (a 30-character text at size 112 rebuilt after
// every key) and the thickest contour (size 400, thickness 7) at 600 and 1200 dpi, with the
// contour union made by the fast method and by (2o + 1)² blends.
#include "card/card_document.h"
#include "card/renderer.h"
#include "card/text_layers.h"

#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QPainter>

using namespace tisnar;

namespace {

const QString kTyped = QStringLiteral("Генеральный директор ООО Ромашка");  // cut to 30 characters below
const QString kLarge = QStringLiteral("Визитка");

TextStyle thickContourLook() {
  TextStyle look;
  look.size = 400;
  look.contourWidth = 7;
  return look;
}

/// The coverage stamp RenderOutlinedText builds for `text` at `fontHeight` with thickness 7.
CoverageMap largeStamp(int fontHeight, int& o) {
  const QFont font = makeTextFont(QStringLiteral("Arial"), fontHeight);
  o = contourThickness(7, fontHeight);
  QFont big = font;
  big.setPixelSize(fontHeight * 2);
  const QFontMetrics fm(big);
  const MaskGeometry g = maskGeometry(QSize(fm.horizontalAdvance(kLarge + QLatin1Char(' ')), fm.height()), 1, o);
  QImage mask(g.mask, QImage::Format_ARGB32_Premultiplied);
  mask.fill(0);
  QPainter p(&mask);
  p.setFont(big);
  p.setPen(Qt::white);
  p.drawText(QPointF(g.origin, g.origin + fm.ascent()), kLarge);
  p.end();
  return downscaleCoverage(mask, 1);
}

}  // namespace

// One keystroke in a data-field edit: the text layer is rebuilt from the new text.
// Arg 1: every glyph drawn afresh (the first rendering in a font); 0: glyphs reused.
static void BM_KeystrokeRebuild(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  TCard card{CurrentDataRoots()};
  const QString text = kTyped.left(30);
  card.setDataText(DataField::vnJob, text);
  card.styles[16].size = 112;
  TextRenderRequest request = textRequestFromStyle(card, 16);
  request.position = QPointF(100, 400);
  TPositionedLayer* layer = ApplyText(card, request);
  bool shorter = false;
  for (auto _ : state) {
    card.setDataText(DataField::vnJob, shorter ? text.left(29) : text);
    shorter = !shorter;
    if (cold) clearGlyphCache();
    const TextRefreshResult r =
        refreshText(card, layer, card.styles[16], RefreshTrigger::ApplyButton);
    layer = r.layer;
    benchmark::DoNotOptimize(layer);
  }
}
BENCHMARK(BM_KeystrokeRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole rendering of the thickest contour: mask, stamp, contour, trim.
// Args: resolution; 1 to draw every glyph afresh.
static void BM_ThickestContourText(benchmark::State& state) {
  const int dpi = int(state.range(0));
  const bool cold = state.range(1) != 0;
  for (auto _ : state) {
    if (cold) clearGlyphCache();
    benchmark::DoNotOptimize(RenderSimple(kLarge, thickContourLook(), dpi));
  }
}
BENCHMARK(BM_ThickestContourText)->Args({600, 0})->Args({600, 1})->Args({1200, 0})->Args({1200, 1})->Unit(benchmark::kMillisecond);

// The contour union alone: fast, and (2o + 1)² blends of the stamp.
static void BM_ContourUnionFast(benchmark::State& state) {
  int o = 0;
  const CoverageMap stamp = largeStamp(int(state.range(0)), o);
  for (auto _ : state) benchmark::DoNotOptimize(contourUnionFast(stamp, o, qRgb(255, 128, 64)));
  state.counters["o"] = o;
}
BENCHMARK(BM_ContourUnionFast)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

static void BM_ContourUnionBlended(benchmark::State& state) {
  int o = 0;
  const CoverageMap stamp = largeStamp(int(state.range(0)), o);
  for (auto _ : state) benchmark::DoNotOptimize(contourUnionReference(stamp, o, qRgb(255, 128, 64)));
  state.counters["o"] = o;
}
BENCHMARK(BM_ContourUnionBlended)->Arg(400)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond);
