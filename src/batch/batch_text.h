// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small text helpers the commands of `tisnar-batch` share.

#include <QString>

#include "platform/status.h"

namespace tisnar {

/// A message on one line, whatever the details contained: a script reads one line per problem.
inline QString oneLine(QString text) {
  text.replace(u'\n', u' ');
  text.replace(u'\r', u' ');
  return text.simplified();
}

/// A failure's message and its details on one line.
inline QString statusLine(const Status& s) {
  return oneLine(s.details().isEmpty() ? s.message() : s.message() + u' ' + s.details());
}

/// A whole number typed as an option's value; false (and `*value` untouched) for anything else.
inline bool parseWholeNumber(const QString& text, int* value) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (ok) *value = v;
  return ok;
}

}  // namespace tisnar
