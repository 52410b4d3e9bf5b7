// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The font families the shipped blanks and templates name besides Arial (which falls back to
// Liberation Sans): all come from Debian font packages the set-up installs, and all carry
// Cyrillic, since a card's texts are Russian first.

#include <QString>
#include <QStringList>

namespace tisnar::samples {

inline const QStringList& cardFontFamilies() {
  static const QStringList families{
      QStringLiteral("PT Sans"),
      QStringLiteral("PT Serif"),
      QStringLiteral("Open Sans"),
      QStringLiteral("Roboto"),
      QStringLiteral("Comfortaa"),
      QStringLiteral("EB Garamond"),
      QStringLiteral("Old Standard TT"),
      QStringLiteral("Yanone Kaffeesatz"),
      QStringLiteral("Play"),
  };
  return families;
}

}  // namespace tisnar::samples
