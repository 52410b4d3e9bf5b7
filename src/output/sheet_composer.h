// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Composes print sheets off the interface thread. A newer request cancels an older one, so the
// print window stays responsive while margins are typed; only the newest sheet is delivered.

#include <QObject>
#include <atomic>
#include <optional>
#include <thread>

#include "output/print_sheet.h"

namespace tisnar {

/// One composition to run: the settings and the flat card with its bleed.
struct SheetJob {
  SheetSettings settings;
  QImage card;
  int bleedMm = 0;
  int canvasDpi = 600;
  /// When not empty, the sheet is also scaled down, averaging its pixels so that one-pixel
  /// marks stay visible, to fit this size less half a percent (SheetResult::preview).
  QSize previewFit;
};

/// The zoom at which a sheet is shown fitted into `room`: the fitting scale less 0.5 percent.
double fittingZoom(QSize sheet, QSize room);

class SheetComposer : public QObject {
  Q_OBJECT
 public:
  explicit SheetComposer(QObject* parent = nullptr);
  ~SheetComposer() override;

  /// Starts composing `job`; a composition still running is cancelled and its sheet dropped.
  void request(SheetJob job);
  /// Drops every composition asked for so far.
  void cancel();
  /// Whether a composition is running or waiting.
  bool busy() const { return running_ || pending_.has_value(); }

 Q_SIGNALS:
  /// A step of the newest composition is done (1 .. kSheetProgressSteps).
  void progress(int step);
  /// The newest composition is done (also when it was refused: see the result's status).
  void composed(const tisnar::SheetResult& result);

 private:
  void startPending();
  void finished(quint64 generation, SheetResult result);

  std::atomic<quint64> generation_{0};
  std::optional<SheetJob> pending_;
  bool running_ = false;
  std::thread worker_;
};

}  // namespace tisnar
