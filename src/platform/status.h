// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

namespace tisnar {

/// Outcome of an operation that can fail on user data: a message for the user and details
/// for the error report. A default-constructed Status is success.
class [[nodiscard]] Status {
 public:
  Status() = default;
  [[nodiscard]] static Status failure(QString message, QString details = {}) {
    Status s;
    s.ok_ = false;
    s.message_ = std::move(message);
    s.details_ = std::move(details);
    return s;
  }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const QString& message() const { return message_; }
  const QString& details() const { return details_; }

 private:
  bool ok_ = true;
  QString message_;
  QString details_;
};

}  // namespace tisnar
