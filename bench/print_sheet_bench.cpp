// SPDX-License-Identifier: GPL-3.0-or-later
// Composing the A4 sheet at 600 dpi with ten cards of 90 × 50 mm, set against a plain memcpy
// of as many bytes as the sheet holds: the composition should stay within a few copies of the
// sheet. The card's own flattening is measured on its own, since the print window flattens
// once per opening and composes on every change. Counters:
//   x_memcpy   composition time / memcpy time of the sheet's bytes
//   peak_MB    resident memory one composition adds at its peak (sheet + card pictures)
#include <benchmark/benchmark.h>

#include <QFile>
#include <chrono>
#include <cstring>
#include <vector>

#include "card/flatten.h"
#include "batch/batch_export.h"
#include "output/print_sheet.h"

namespace tisnar {
namespace {

const QString kCard = QStringLiteral(TISNAR_SOURCE_DIR "/data/Data/Blank/5.prgi");

/// The shipped business card, built as tisnar-batch builds it.
TCard& sampleCard() {
  static TCard card;
  static bool built = false;
  if (!built) {
    BatchOptions o;
    o.input = kCard;
    buildBatchCard(card, o);
    built = true;
  }
  return card;
}

long statusKb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray want = QByteArray(key) + ':';
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(want)) return line.mid(want.size()).trimmed().split(' ').value(0).toLong();
  return 0;
}

/// Peak resident memory one composition adds, in MB; 0 where the kernel cannot reset the peak.
double compositionPeakMb(const QImage& card) {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return 0;
  clear.close();
  const long before = statusKb("VmRSS");
  {
    const SheetResult r = composePrintSheet(SheetSettings{}, card);
    benchmark::DoNotOptimize(r.sheet.constBits());
  }
  return (statusKb("VmHWM") - before) / 1024.0;
}

double memcpySeconds(size_t bytes) {
  std::vector<char> from(bytes, 1), to(bytes, 0);
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void BM_MemcpyOfTheSheet(benchmark::State& state) {
  const QSize size = sheetPixelSize(SheetSettings{});
  const size_t bytes = size_t(size.width()) * 3 * size.height();
  std::vector<char> from(bytes, 1), to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyOfTheSheet)->Unit(benchmark::kMillisecond);

void BM_ComposeA4At600(benchmark::State& state) {
  const QImage card = flattenCanvas(sampleCard().canvas);
  const SheetSettings settings;  // A4 portrait, 600 dpi, ten cards, standard marks
  const QSize sheet = sheetPixelSize(settings);
  const double copy = memcpySeconds(size_t(sheet.width()) * 3 * sheet.height());
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    SheetResult r = composePrintSheet(settings, card);
    benchmark::DoNotOptimize(r.sheet.constBits());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (r.placed != 10) state.SkipWithError("expected ten cards");
  }
  state.counters["x_memcpy"] = total / double(state.iterations()) / copy;
  state.counters["peak_MB"] = compositionPeakMb(card);
}
BENCHMARK(BM_ComposeA4At600)->Unit(benchmark::kMillisecond);

void BM_ComposeA4At300(benchmark::State& state) {
  const QImage card = flattenCanvas(sampleCard().canvas);
  SheetSettings settings;
  settings.dpi = 300;
  for (auto _ : state) {
    SheetResult r = composePrintSheet(settings, card);
    benchmark::DoNotOptimize(r.sheet.constBits());
  }
}
BENCHMARK(BM_ComposeA4At300)->Unit(benchmark::kMillisecond);

/// The card's own flattening, which comes before composition.
void BM_FlattenTheCard(benchmark::State& state) {
  TCard& card = sampleCard();
  for (auto _ : state) {
    QImage flat = flattenCanvas(card.canvas);
    benchmark::DoNotOptimize(flat.constBits());
  }
}
BENCHMARK(BM_FlattenTheCard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tisnar
