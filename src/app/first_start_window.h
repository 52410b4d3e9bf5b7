// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QTimer>

#include "platform/paths.h"

class QLabel;
class QProgressBar;

namespace tisnar {

class FirstStart;
class SettingsStore;

/// The first-start window "Инициализация программы": shown only when a first start found
/// contact records of an earlier version; it converts them with a progress bar, makes the
/// working copies and closes itself a second after the last conversion.
class FirstStartWindow : public QDialog {
  Q_OBJECT

 public:
  /// How long the window stays after the work is done, so that the full bar is seen.
  static constexpr int kCloseDelayMs = 1000;

  explicit FirstStartWindow(FirstStart& start, QWidget* parent = nullptr);

  QProgressBar* progressBar() const { return progress_; }
  QTimer* closeTimer() { return &closeTimer_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void activate();

  FirstStart& start_;
  QLabel* label_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTimer closeTimer_;
  bool activated_ = false;
};

/// Start-up step 3: when the user's data folder is missing, seeds it from the program's and,
/// when contact records of an earlier version came with it, shows the first-start window
/// modally while they are converted. Returns whether the window was shown.
bool runFirstStart(const DataRoots& roots, SettingsStore& settings);

}  // namespace tisnar
