// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/reporter.h"

#include <QMessageBox>
#include <QString>

#include <functional>

namespace tisnar {

/// One question or notice as the program asks it.
struct MessageRequest {
  QMessageBox::Icon icon = QMessageBox::Information;
  QString title;  ///< the caption of the active window
  QString text;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

/// Shows a modal message box the way every message of the program is shown: its title is
/// the caption of the active window and the active window owns it. Returns the button chosen
/// (Cancel, or the only button, when the box is closed otherwise).
QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton =
                                            QMessageBox::NoButton);

/// A Yes/No question with the question icon; true for Yes (No is the default button).
bool askYesNo(const QString& question);

/// A failure the user can act on, with its details (unexpected errors go to the error report).
void showFailure(const Status& status);

/// The program's reporter: questions and warnings in message boxes, failures as above.
Reporter messageBoxReporter();

/// Answers messages instead of the user while set (tests); an empty function restores the
/// real message boxes.
using MessageResponder = std::function<QMessageBox::StandardButton(const MessageRequest&)>;
void setMessageResponder(MessageResponder responder);

}  // namespace tisnar
