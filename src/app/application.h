// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QString>

#include <functional>

namespace tisnar {

/// Receives the message of every error that escaped a command. The program goes on after it
/// returns; several errors give several calls, one after another.
using EscapedErrorHandler = std::function<void(const QString& message)>;

/// Replaces the handler (the error report window installs itself here; tests record). An
/// empty function restores the default, the report window without the card's census.
void setEscapedErrorHandler(EscapedErrorHandler handler);
/// Hands an escaped error to the handler.
void reportEscapedError(const QString& message);

/// Runs one command or event handler and reports an error that escapes it instead of letting
/// it end the program. Returns what the call returned, or `fallback` after an error.
bool runGuarded(const std::function<bool()>& call, bool fallback = false);

/// The application object of the editor: catches at the top of the event loop every error
/// that escapes an event handler and reports it, then goes on.
class TisnarApplication : public QApplication {
  Q_OBJECT
 public:
  TisnarApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

/// Fusion with a calm light palette, and the program's icon.
void applyShellStyle(QApplication& app);

/// Loads the toolkit's Russian translations (standard dialogs and buttons) when installed.
void installToolkitTranslations(QApplication& app);

/// Registers the icons and other resources of the shell (the library is static).
void initShellResources();

}  // namespace tisnar
