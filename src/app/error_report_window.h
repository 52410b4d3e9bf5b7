// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window that shows an error which escaped a command: a plea to send the report, the
// report itself to copy, the support page and "Закрыть". It is the program's one way of
// showing an unexpected error; failures the user can act on stay with the Reporter.

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tisnar {

class CardController;
class MainWindow;
struct ErrorReportFacts;

class ErrorReportWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ErrorReportWindow(QWidget* parent = nullptr);

  /// Shows `facts` as the report text and the localized plea as the label.
  void setReport(const ErrorReportFacts& facts);
  QString reportText() const;
  /// What "Служба поддержки" does; the window stays open.
  void setSupportOpener(std::function<void()> open) { openSupport_ = std::move(open); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* plea_ = nullptr;
  QPlainTextEdit* report_ = nullptr;
  std::function<void()> openSupport_;
};

/// Everything the report says, gathered now: the screen of `mainWindow` (the primary screen
/// without one), the window in front, the system and, with a controller, its card.
ErrorReportFacts gatherErrorFacts(const QString& message, const QWidget* mainWindow,
                                  const CardController* controller);

/// Shows one report modally and returns when the user closes it.
void showErrorReport(const QString& message, QWidget* mainWindow = nullptr,
                     const CardController* controller = nullptr,
                     std::function<void()> openSupport = {});

/// Makes the report window the handler of every escaped error, with the census of
/// `controller`'s card and the support page of `window`'s shell commands.
void installErrorReport(MainWindow& window, CardController& controller);

}  // namespace tisnar
