// SPDX-License-Identifier: GPL-3.0-or-later
// From a mouse move to the repainted canvas while the selection frame is dragged: the move
// goes through the resizing rule, the object follows (a shape re-rasterises at its new
// size, a text is stretched until the release), and the canvas control repaints.
#include "card/shape_layers.h"
#include "card/shape_operations.h"
#include "card/text_layers.h"
#include "editor/canvas_view.h"
#include "editor/card_editor.h"
#include "support/card_access.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

namespace tisnar {
namespace {

struct DragRig {
  DragRig() {
    card().settings.sizeChoice = SizeChoice::vsRus;
    canvas().setBitmapSize({2126, 1182});
    view()->resize(1100, 700);
    view()->show();
    view()->fitToWindow();
  }
  TCard& card() { return test::mutableCard(controller); }
  TCanvas& canvas() { return card().canvas; }
  CanvasView* view() { return editor.canvasView(); }
  void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::MouseButton button) {
    QMouseEvent e(type, at, view()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view(), &e);
  }
  // Presses the bottom-right handle and moves it back and forth, repainting after each move.
  void dragHandle(benchmark::State& state, TPositionedLayer* layer) {
    const QPointF handle = view()->bitmapToControl({layer->location().right, layer->location().bottom});
    QImage frame(view()->size(), QImage::Format_ARGB32_Premultiplied);
    send(QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
      const double dx = (step++ % 20) - 9.5;
      send(QEvent::MouseMove, handle + QPointF(dx, dx / 2), Qt::LeftButton, Qt::NoButton);
      // The whole control painted, as a window repaint would (an offscreen window is never
      // exposed, so repaint() would draw nothing).
      view()->render(&frame);
    }
    const float dragged = layer->location().width();
    send(QEvent::MouseButtonRelease, handle, Qt::NoButton, Qt::LeftButton);
    state.counters["width_px"] = dragged;
  }
  // A 31-character free text at size 112, rendered at (100, 300).
  TPositionedLayer* addLongText() {
    editor.addText();
    card().setFreeText(21, QStringLiteral("Иван Петрович Сидоров, директор"));
    TextRenderRequest request = textRequestFromStyle(card(), 21);
    request.position = QPointF(100, 300);
    return ApplyText(card(), request, canvas().layers().findByTag(21));
  }
  CardController controller{CurrentDataRoots()};
  CardEditor editor{controller, controller.reporter(), controller.roots()};
};

void BM_DragCardSizedGradientRectangle(benchmark::State& state) {
  DragRig rig;
  rig.editor.addRectangle();
  auto* rect = static_cast<TShapesRectangle*>(rig.editor.selection());
  rect->setLocation({10, 10, 2110, 1170});
  ShapeProps props = shapePropsOf(*rect);
  props.fillType = TFillType::ftGradient;
  props.gradientType = TGradientType::gtRadial;
  props.outlineWidth = 12;
  applyShapeProps(rect, props);
  rect->setOutlineType(TOutlineType::otDashed);
  rig.editor.setSelection(nullptr);
  rig.editor.setSelection(rect);
  rig.dragHandle(state, rect);
}
BENCHMARK(BM_DragCardSizedGradientRectangle)->Unit(benchmark::kMillisecond);

void BM_DragSize112Text(benchmark::State& state) {
  DragRig rig;
  TPositionedLayer* text = rig.addLongText();
  rig.editor.setSelection(text);
  rig.dragHandle(state, text);
}
BENCHMARK(BM_DragSize112Text)->Unit(benchmark::kMillisecond);

// The re-rendering that follows the release of a stretched size-112 text.
void BM_ReleaseStretchedText(benchmark::State& state) {
  DragRig rig;
  rig.addLongText();
  for (auto _ : state) {
    state.PauseTiming();
    TPositionedLayer* text = rig.canvas().layers().findByTag(21);
    const FloatRect r = text->location();
    text->setLocation({r.left, r.top, r.left + r.width() * 1.1f, r.top + r.height() * 1.1f});
    state.ResumeTiming();
    const TextRefreshResult result =
        refreshText(rig.card(), text, rig.card().styles[21],
                    RefreshTrigger::MouseRelease);
    benchmark::DoNotOptimize(result.layer);
    state.PauseTiming();
    // Back to size 112 for the next round.
    TextRenderRequest request = textRequestFromStyle(rig.card(), 21);
    request.style.size = 112;
    ApplyText(rig.card(), request, rig.canvas().layers().findByTag(21));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReleaseStretchedText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tisnar
