// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the logo catalogue on a group of 300 SVG pictures: how long the window takes to
// come up (the user-interface thread is blocked for this long), until the first thumbnails
// are shown, and until all of them are. Each run starts with an empty thumbnail cache.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "catalogues/ui/catalogue_windows.h"

namespace tisnar {
namespace {

constexpr int kPictures = 300;

/// A clip-art-like SVG: a few dozen shapes with gradients.
QByteArray svgPicture(int seed) {
  QByteArray svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>"
      "<defs><linearGradient id='g'><stop offset='0' stop-color='#f80'/>"
      "<stop offset='1' stop-color='#08f'/></linearGradient></defs>";
  for (int i = 0; i < 40; ++i) {
    const int x = (seed * 37 + i * 53) % 360, y = (seed * 11 + i * 29) % 260;
    svg += QStringLiteral(
               "<circle cx='%1' cy='%2' r='%3' fill='url(#g)' stroke='#222' stroke-width='2'/>"
               "<path d='M%1 %2 q 30 -40 60 0 t 60 0' fill='none' stroke='#a03'/>")
               .arg(x)
               .arg(y)
               .arg(10 + i % 30)
               .toUtf8();
  }
  return svg + "</svg>";
}

struct Rig {
  Rig() {
    roots = {dir.path() + QStringLiteral("/program/"), dir.path() + QStringLiteral("/user/")};
    const QString group = roots.programFolder + QStringLiteral("Data/Logo/Misc/");
    QDir().mkpath(group);
    for (int i = 0; i < kPictures; ++i) {
      QFile f(group + QStringLiteral("clip%1.svg").arg(i, 3, 10, QLatin1Char('0')));
      if (f.open(QIODevice::WriteOnly)) f.write(svgPicture(i));
    }
  }
  QTemporaryDir dir;
  DataRoots roots;
};

Rig& rig() {
  static Rig r;
  return r;
}

void BM_LogoCatalogueOpen(benchmark::State& state) {
  const int phase = int(state.range(0));  // 0 window up, 1 first thumbnails, 2 all thumbnails
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    qint64 firstShown = -1;
    const Reporter quiet;
    LogoCatalogueWindow window(rig().roots, quiet, {});
    ThumbnailView* view = window.view();
    // The moment the first batch is in the view and painted.
    QObject::connect(view->loader(), &ThumbnailLoader::ready, view, [&] {
      if (firstShown >= 0) return;
      view->viewport()->repaint();
      firstShown = timer.nsecsElapsed();
    });
    window.resize(800, 520);
    window.show();
    double seconds = timer.nsecsElapsed() / 1e9;
    while (!view->isComplete()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (phase == 1) seconds = firstShown / 1e9;
    if (phase == 2) {
      view->viewport()->repaint();
      seconds = timer.nsecsElapsed() / 1e9;
    }
    state.SetIterationTime(seconds);
    state.counters["shown"] = view->shownThumbnails();
  }
}
BENCHMARK(BM_LogoCatalogueOpen)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace tisnar
