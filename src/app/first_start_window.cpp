// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/first_start_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "startup/first_start.h"
#include "app/startup.h"
#include "app/window_localizer.h"

namespace tisnar {

FirstStartWindow::FirstStartWindow(FirstStart& start, QWidget* parent)
    : QDialog(parent), start_(start) {
  setObjectName(QStringLiteral("FirstStartForm"));
  setWindowTitle(QStringLiteral("Инициализация программы"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The fixed-size hint, together with the fixed-size layout, keeps the window from being resized.
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(QStringLiteral("Конвертация базы данных"), this);
  label_->setObjectName(QStringLiteral("Label1"));
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  progress_->setMinimumWidth(360);
  layout->addWidget(label_);
  layout->addWidget(progress_);
  // SetFixedSize makes the dialog exactly its layout's size hint, which is at least the bar's
  // 360-pixel minimum width plus margins.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  closeTimer_.setSingleShot(true);
  closeTimer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 50 ms early
  closeTimer_.setInterval(kCloseDelayMs);
  // The timeout accepts the dialog, which ends window.exec() in runFirstStart.
  connect(&closeTimer_, &QTimer::timeout, this, &QDialog::accept);
  localizeWindow(this, languageFile());
}

void FirstStartWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Re-centred on the primary screen's available area every time the window is shown.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // The flag makes the conversion run only once, even if the window is shown again.
  if (activated_) return;
  activated_ = true;
  // The work starts once the window is on the screen, so that the bar is seen moving.
  QTimer::singleShot(0, this, &FirstStartWindow::activate);
}

void FirstStartWindow::activate() {
  // max(1, …) keeps a nonzero range even with no records, because a 0..0 range shows a busy
  // indicator. With 5 records the range is 0..5, starting at 1.
  progress_->setRange(0, std::max(1, start_.legacyRecordCount()));
  progress_->setValue(1);
  start_.convertAndCopy([this] {
    // Each step callback moves the bar up by one, clamped at the maximum. With 5 records and 5
    // callbacks the bar stops at 5. repaint draws it at once instead of scheduling a paint.
    progress_->setValue(std::min(progress_->value() + 1, progress_->maximum()));
    progress_->repaint();
  });
  // The delay starts only after convertAndCopy returns, so the full bar stays up for
  // kCloseDelayMs.
  closeTimer_.start();
}

bool runFirstStart(const DataRoots& roots, SettingsStore& settings) {
  FirstStart start(roots, settings);
  // When prepare reports nothing to do, no window is created and the caller gets false.
  if (!start.prepare()) return false;
  FirstStartWindow window(start);
  window.exec();
  return true;
}

}  // namespace tisnar
