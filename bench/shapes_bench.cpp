// SPDX-License-Identifier: GPL-3.0-or-later
// Re-rasterising shapes as a handle drag does: every step changes the pixel size, so the
// shape is rebuilt and painted again. A drag stays fluid while a card-sized shape takes
// well under a frame (16 ms).
#include "card/background.h"
#include "card/shape_layers.h"

#include <benchmark/benchmark.h>

namespace tisnar {
namespace {

/// Alternates between two widths so that every iteration re-rasterises.
template <class Shape>
void dragLoop(benchmark::State& state, Shape* shape, float width, float height) {
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    shape->setLocation({0, 0, width - (wide ? 0 : 1), height});
    benchmark::DoNotOptimize(shape->bitmap().constBits());
  }
}

void BM_CardRectangleGradientDashed(benchmark::State& state) {
  TCanvas canvas;
  auto* r = canvas.layers().create<TShapesRectangle>();
  r->setFillType(TFillType::ftGradient);
  r->setGradientType(TGradientType(state.range(0)));
  r->setGradientColor1(0xFF2040C0);
  r->setGradientColor2(0xFFF0E080);
  r->setOutlineType(TOutlineType::otDashed);
  r->setOutlineWidth(6);
  r->setDashLength(40);
  dragLoop(state, r, 2126, 1182);
}
BENCHMARK(BM_CardRectangleGradientDashed)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_CardRectangleSolid(benchmark::State& state) {
  TCanvas canvas;
  auto* r = canvas.layers().create<TShapesRectangle>();
  r->setRounded(true);
  r->setRadius(100);
  r->setOutlineWidth(6);
  dragLoop(state, r, 2126, 1182);
}
BENCHMARK(BM_CardRectangleSolid)->Unit(benchmark::kMillisecond);

void BM_Oval400(benchmark::State& state) {
  TCanvas canvas;
  auto* o = canvas.layers().create<TShapesOval>();
  o->setFillType(TFillType::ftGradient);
  o->setGradientType(TGradientType::gtRadial);
  o->setOutlineType(TOutlineType(state.range(0)));
  o->setOutlineWidth(5);
  dragLoop(state, o, 400, 400);
}
BENCHMARK(BM_Oval400)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_DashedLineAcrossTheCard(benchmark::State& state) {
  TCanvas canvas;
  auto* l = canvas.layers().create<TShapesLine>();
  l->setOutlineType(TOutlineType::otDashed);
  l->setOutlineWidth(6);
  l->setDashLength(20);
  l->setAngle(20);
  l->setArrows({true, true});
  l->setArrowSize(60);
  dragLoop(state, l, 2126, 400);
}
BENCHMARK(BM_DashedLineAcrossTheCard)->Unit(benchmark::kMillisecond);

// The worst a card file can ask of a line or an outline at 1200 dpi: the card is 4252 × 2364
// pixels there, a stroke may be 2000 at the working resolution (4000 here) and a dash 2
// (4 here). Args: stroke width, dash length (0: solid), kind (0 line, 1 rectangle, 2 oval).
// A dashed stroke should cost no more than the solid one of the same width.
void BM_StrokeAt1200(benchmark::State& state) {
  TCanvas canvas;
  const auto width = float(state.range(0));
  const auto dash = float(state.range(1));
  TShapesLayer* shape = nullptr;
  if (state.range(2) == 0) {
    auto* l = canvas.layers().create<TShapesLine>();
    l->setAngle(30);
    shape = l;
  } else if (state.range(2) == 1) {
    shape = canvas.layers().create<TShapesRectangle>();
  } else {
    shape = canvas.layers().create<TShapesOval>();
  }
  shape->setOutlineType(dash > 0 ? TOutlineType::otDashed : TOutlineType::otSolid);
  shape->setOutlineWidth(width);
  if (dash > 0) shape->setDashLength(dash);
  dragLoop(state, shape, 4252, 2364);
}
BENCHMARK(BM_StrokeAt1200)
    ->ArgsProduct({{40, 400, 4000}, {0, 4, 40, 400}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

void BM_GradientBackground(benchmark::State& state) {
  TCanvas canvas;
  CardSettings s;
  s.sizeChoice = SizeChoice::vsRus;
  s.back.kind = BackKind::Two;
  s.back.gradType = TwoColorStyle::GradVertical;
  s.useFrame = true;
  canvas.setBitmapSize(s.bitmapSizePx());
  for (auto _ : state) benchmark::DoNotOptimize(paintBackground(canvas, s).ok());
}
BENCHMARK(BM_GradientBackground)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tisnar
