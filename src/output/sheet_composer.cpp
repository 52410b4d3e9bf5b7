// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/sheet_composer.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>

namespace tisnar {

// Returns 1 when either size is empty; otherwise the smaller axis ratio less 0.005, never below
// 0.01. Example: a 4960 × 7016 sheet in an 800 × 600 room gives min(0.161, 0.0855) − 0.005 ≈
// 0.0805.
double fittingZoom(QSize sheet, QSize room) {
  if (sheet.isEmpty() || room.isEmpty()) return 1;
  const double fit =
      std::min(double(room.width()) / sheet.width(), double(room.height()) / sheet.height());
  return std::max(0.01, fit - 0.005);
}

SheetComposer::SheetComposer(QObject* parent) : QObject(parent) {}

// Bumping the generation makes the worker's cancel check answer true, so the join waits only until
// composition notices it between steps or cards.
SheetComposer::~SheetComposer() {
  ++generation_;
  if (worker_.joinable()) worker_.join();
}

// Only the newest job is kept; a job still waiting to start is replaced, never queued behind.
void SheetComposer::request(SheetJob job) {
  pending_ = std::move(job);
  ++generation_;  // tells a running composition to stop
  if (!running_) startPending();
}

void SheetComposer::cancel() {
  pending_.reset();
  ++generation_;
}

void SheetComposer::startPending() {
  if (!pending_) return;
  // The previous worker has posted its result and is ending or ended.
  if (worker_.joinable()) worker_.join();
  SheetJob job = std::move(*pending_);
  pending_.reset();
  running_ = true;
  const quint64 generation = generation_.load();
  // The worker keeps the generation it started with; any later request or cancel changes
  // `generation_`, which both stops composePrintSheet through the cancel callback and silences
  // progress signals already queued.
  worker_ = std::thread([this, generation, job = std::move(job)]() mutable {
    const auto current = [this, generation] { return generation_.load() == generation; };
    SheetResult result = composePrintSheet(
        job.settings, std::move(job.card), job.bleedMm, job.canvasDpi,
        [this, current, generation](int step) {
          if (!current()) return;
          QMetaObject::invokeMethod(
              this,
              [this, generation, step] {
                if (generation_.load() == generation) Q_EMIT progress(step);
              },
              Qt::QueuedConnection);
        },
        [current] { return !current(); });
    if (!result.sheet.isNull() && !job.previewFit.isEmpty() && current()) {
      result.previewZoom = fittingZoom(result.sheet.size(), job.previewFit);
      if (result.previewZoom < 1)
        result.preview = result.sheet.scaled(
            std::max(1, int(std::lround(result.sheet.width() * result.previewZoom))),
            std::max(1, int(std::lround(result.sheet.height() * result.previewZoom))),
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Posted events die with the object, so a composer destroyed meanwhile gets nothing.
    QMetaObject::invokeMethod(
        this,
        [this, generation, r = std::move(result)]() mutable { finished(generation, std::move(r)); },
        Qt::QueuedConnection);
  });
}

// Runs on the composer's thread from the worker's queued call; the worker is joined before a new
// one can be assigned to `worker_`, which would otherwise terminate on a joinable thread.
void SheetComposer::finished(quint64 generation, SheetResult result) {
  running_ = false;
  if (worker_.joinable()) worker_.join();
  if (pending_) {
    result = SheetResult();  // give the stale sheet back before the next one is made
    startPending();
    return;
  }
  // A result from an older generation, or one that was cancelled, is dropped without a signal.
  if (generation == generation_.load() && !result.cancelled) Q_EMIT composed(result);
}

}  // namespace tisnar
