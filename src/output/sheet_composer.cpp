#include "output/sheet_composer.h"

#include <QMetaObject>

namespace tisnar {

SheetComposer::SheetComposer(QObject* parent) : QObject(parent) {}

SheetComposer::~SheetComposer() {
  ++generation_;
  if (worker_.joinable()) worker_.join();
}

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
    // Posted events die with the object, so a composer destroyed meanwhile gets nothing.
    QMetaObject::invokeMethod(
        this,
        [this, generation, r = std::move(result)]() mutable { finished(generation, std::move(r)); },
        Qt::QueuedConnection);
  });
}

void SheetComposer::finished(quint64 generation, SheetResult result) {
  running_ = false;
  if (worker_.joinable()) worker_.join();
  if (pending_) {
    result = SheetResult();  // give the stale sheet back before the next one is made
    startPending();
    return;
  }
  if (generation == generation_.load() && !result.cancelled) Q_EMIT composed(result);
}

}  // namespace tisnar
