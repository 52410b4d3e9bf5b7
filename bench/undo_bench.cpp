// SPDX-License-Identifier: GPL-3.0-or-later
// What undo costs on the default business card: taking the card's state (done twice for
// every change), one keystroke in a data field as the user types it (the step recorded and
// merged), and undoing and redoing a moved rectangle and a typed field.
#include <benchmark/benchmark.h>

#include "documents/card_controller.h"
#include "documents/card_state.h"

#include <cstdlib>

namespace tisnar {
namespace {

DataRoots shippedRoots() {
  DataRoots roots = CurrentDataRoots();
  roots.programFolder = QStringLiteral(TISNAR_SOURCE_DIR "/data/");
  return roots;
}

struct DefaultCard {
  DefaultCard() {
    if (!controller.openCard(CardKind::ckBusinessCard, 5).ok() || controller.card().canvas.layers().count() < 5)
      std::abort();  // measuring an empty card would say nothing
  }
  CardController controller{shippedRoots()};
};

void BM_CaptureState(benchmark::State& state) {
  DefaultCard card;
  for (auto _ : state) benchmark::DoNotOptimize(captureCardState(card.controller.card()));
}
BENCHMARK(BM_CaptureState)->Unit(benchmark::kMicrosecond);

void BM_TypeOneKeyInAField(benchmark::State& state) {
  DefaultCard card;
  QString text = QStringLiteral("Анна");
  for (auto _ : state) {
    text += u'а';
    if (text.size() > 40) text = QStringLiteral("Анна");
    card.controller.setDataField(DataField::vnPerson, text);
  }
}
BENCHMARK(BM_TypeOneKeyInAField)->Unit(benchmark::kMillisecond);

void BM_UndoRedoAMove(benchmark::State& state) {
  DefaultCard card;
  CardController& c = card.controller;
  TPositionedLayer* shape = c.addRectangle();
  c.edit(QStringLiteral("move"), -1, [&](TCard&) {
    FloatRect r = shape->location();
    r.left += 40;
    r.right += 40;
    shape->setLocation(r);
  });
  for (auto _ : state) {
    c.undoStack().undo();
    c.undoStack().redo();
  }
}
BENCHMARK(BM_UndoRedoAMove)->Unit(benchmark::kMillisecond);

void BM_UndoRedoTyping(benchmark::State& state) {
  DefaultCard card;
  card.controller.setDataField(DataField::vnCompany, QStringLiteral("ООО «Ромашка и партнёры»"));
  for (auto _ : state) {
    card.controller.undoStack().undo();
    card.controller.undoStack().redo();
  }
}
BENCHMARK(BM_UndoRedoTyping)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tisnar
