// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ui/preflight_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/card_controller.h"
#include "texts/window_texts.h"

namespace tisnar {

namespace {

// Builds the print-check dialog from a list of problems and runs it for the open card.
// runPreflight checks the card with preflightCard and returns true at once when nothing is found.
// Otherwise it builds a PreflightWindow and gets its result either from a process-wide responder,
// held in the function-local static below and set by setPreflightResponder, or from a modal
// exec(). Accepted lets the command go on. Result 2, from "Исправить" or a double-click, selects
// the object of chosen() and stops the command. Any other result, such as closing the window,
// stops it too.
PreflightResponder& responder() {
  static PreflightResponder r;
  return r;
}

}  // namespace

PreflightWindow::PreflightWindow(const std::vector<PreflightProblem>& problems, QWidget* parent)
    : QDialog(parent), problems_(problems) {
  setWindowTitle(QStringLiteral("Проверка перед печатью"));
  setObjectName(QStringLiteral("Preflight"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(named(new QLabel(QStringLiteral("Перед печатью стоит исправить:")), "PreflightLabel"));
  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("preflightList"));
  list_->setProperty(kDataTextProperty, true);  // the card's problems
  // A long line wraps within the list rather than running off its right edge.
  list_->setWordWrap(true);
  // Adjust lays the items out again whenever the list is resized, so the wrapped lines follow its
  // width.
  list_->setResizeMode(QListView::Adjust);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (const PreflightProblem& p : problems_) {
    auto* item = new QListWidgetItem(preflightLine(p), list_);
    item->setToolTip(item->text());
  }
  // Starting on row 0 lets chosen() name the first problem when the user never picks a line.
  list_->setCurrentRow(0);
  list_->setMinimumWidth(560);
  v->addWidget(list_);
  auto* buttons = new QDialogButtonBox;
  continue_ = buttons->addButton(QStringLiteral("Продолжить"), QDialogButtonBox::AcceptRole);
  fix_ = buttons->addButton(QStringLiteral("Исправить"), QDialogButtonBox::RejectRole);
  continue_->setObjectName(QStringLiteral("preflightContinue"));
  fix_->setObjectName(QStringLiteral("preflightFix"));
  v->addWidget(buttons);
  connect(continue_, &QPushButton::clicked, this, &QDialog::accept);
  // "Исправить" ends with its own result, so that closing the window is told apart.
  connect(fix_, &QPushButton::clicked, this, [this] { done(2); });
  // The press of a double-click has already made its line current, so this selects that line's
  // object, as "Исправить" would.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { done(2); });
}

const PreflightProblem& PreflightWindow::chosen() const {
  // currentRow() is -1 when no row is current. The row is clamped into 0..size-1, so with 3
  // problems -1 gives index 0. runPreflight builds the window only when there is at least one
  // problem.
  const int row = std::max(0, list_->currentRow());
  return problems_.at(size_t(std::min(row, int(problems_.size()) - 1)));
}

void setPreflightResponder(PreflightResponder r) { responder() = std::move(r); }

bool runPreflight(CardController& controller, const PreflightOptions& options, QWidget* parent) {
  const std::vector<PreflightProblem> problems = preflightCard(controller.card(), options);
  if (problems.empty()) return true;
  PreflightWindow window(problems, parent);
  int result = 0;
  if (responder()) {
    // The responder gets a shown, non-modal window so tests can look at it and answer it; its
    // return value stands in for the result of exec().
    window.show();
    result = responder()(window);
  } else {
    result = window.exec();
  }
  if (result == QDialog::Accepted) return true;
  if (result == 2) {
    const PreflightProblem& p = window.chosen();
    // An objectId of 0 marks a problem of the card itself, and selecting nullptr goes back to the
    // card as a whole.
    controller.select(p.objectId ? controller.layerOf(p.objectId) : nullptr);
  }
  return false;
}

}  // namespace tisnar
