// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting a typical card (the default business card of the shipped tree, 90 × 50 mm with
// its eleven data texts and shapes) as a print shop receives it: rendering at the export
// resolution and writing the file, in every format at 600 and 1200 dpi; and the rendering
// alone per resolution, so the writing's share shows.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "documents/card_io.h"
#include "output/export.h"

namespace tisnar {
namespace {

/// The shipped Data tree of the source checkout, so the benchmark runs from any folder.
struct TypicalCard {
  QTemporaryDir dir;
  TCard card{CurrentDataRoots()};
  bool loaded = false;

  TypicalCard() {
    if (qEnvironmentVariableIsEmpty("TISNAR_PROGRAM_FOLDER"))
      qputenv("TISNAR_PROGRAM_FOLDER", QByteArray(TISNAR_SOURCE_DIR "/data/"));
    card.settings.sizeChoice = SizeChoice::vsRus;
    card.settings.widthMm = 90;
    card.settings.heightMm = 50;
    loaded = bool(openCard(card, CardKind::ckBusinessCard, 5, {}, nullptr)) &&
             card.canvas.layers().count() > 0;
  }
};

void BM_ExportPicture(benchmark::State& state) {
  TypicalCard typical;
  if (!typical.loaded) return state.SkipWithError("the shipped card could not be loaded");
  const int dpi = int(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(exportPicture(typical.card, dpi));
}
BENCHMARK(BM_ExportPicture)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);

void BM_ExportCard(benchmark::State& state) {
  TypicalCard typical;
  if (!typical.loaded) return state.SkipWithError("the shipped card could not be loaded");
  const auto format = ImageFileFormat(state.range(0));
  const int dpi = int(state.range(1));
  const QString path = typical.dir.filePath(QStringLiteral("card") + imageFileExtension(format));
  for (auto _ : state) {
    if (!exportCard(typical.card, path, format, dpi))
      return state.SkipWithError("the export failed");
  }
  state.SetLabel(QStringLiteral("%1 dpi %2").arg(dpi).arg(exportFormatName(format)).toStdString());
}
BENCHMARK(BM_ExportCard)
    ->ArgsProduct({{int(ImageFileFormat::Jpeg), int(ImageFileFormat::Png),
                    int(ImageFileFormat::TiffRgb), int(ImageFileFormat::TiffCmyk),
                    int(ImageFileFormat::Pdf)},
                   {600, 1200}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tisnar
