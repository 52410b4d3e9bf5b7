// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one way code shows a question, a warning or a failure the user can act on. The
// program's windows plug in message boxes; tests plug in answers; the command-line tool
// prints. Code that has no reporter asks nothing and shows nothing. Errors nobody expected
// are not reported here: they escape to the error report window.

#include <QString>

#include <functional>

#include "platform/status.h"

namespace tisnar {

struct Reporter {
  /// A Yes/No question; true for Yes.
  std::function<bool(const QString& question)> ask;
  /// A notice with an OK button.
  std::function<void(const QString& message)> warn;
  /// A piece of news with an OK button (an outcome, not a problem); shown as a notice
  /// when nobody tells news apart.
  std::function<void(const QString& message)> inform;
  /// A failure, with its details.
  std::function<void(const Status& status)> fail;

  /// The answer to a question; No without someone to ask.
  bool askYesNo(const QString& question) const { return ask && ask(question); }
  void warning(const QString& message) const {
    if (warn) warn(message);
  }
  void information(const QString& message) const {
    if (inform)
      inform(message);
    else
      warning(message);
  }
  /// Shows `status` when it is a failure.
  void failure(const Status& status) const {
    if (fail && !status.ok()) fail(status);
  }
};

}  // namespace tisnar
