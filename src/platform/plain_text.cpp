// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/plain_text.h"

#include <QTextDocument>

namespace tisnar {

QString plainToolTip(const QString& text) {
  // Text the toolkit would already show as plain passes through unchanged; only markup-like text
  // is escaped.
  if (!Qt::mightBeRichText(text)) return text;
  return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

}  // namespace tisnar
