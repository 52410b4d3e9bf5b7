// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The print check shown before "Печать", "Сохранить макет в файл" and every export: the
// card's problems, one line each with the object named. "Продолжить" goes on with the
// command; "Исправить" stops it and selects the object of the chosen line.

#include <QDialog>
#include <functional>
#include <vector>

#include "output/preflight.h"

class QListWidget;
class QPushButton;

namespace tisnar {

class CardController;

class PreflightWindow : public QDialog {
  Q_OBJECT
 public:
  PreflightWindow(const std::vector<PreflightProblem>& problems, QWidget* parent = nullptr);

  QListWidget* list() const { return list_; }
  QPushButton* continueButton() const { return continue_; }
  QPushButton* fixButton() const { return fix_; }
  /// The problem of the current line (the first when none is chosen).
  const PreflightProblem& chosen() const;

 private:
  std::vector<PreflightProblem> problems_;
  QListWidget* list_;
  QPushButton* continue_;
  QPushButton* fix_;
};

/// Answers the window in tests instead of showing it: called with the window shown
/// (not modal); returns the dialog's result (Accepted: go on).
using PreflightResponder = std::function<int(PreflightWindow&)>;
void setPreflightResponder(PreflightResponder responder);

/// Checks the open card; nothing is shown and true returned when it has no problems.
/// Otherwise the window: true for "Продолжить"; for "Исправить" the object is selected and
/// false returned; closing the window returns false too.
bool runPreflight(CardController& controller, const PreflightOptions& options, QWidget* parent);

}  // namespace tisnar
