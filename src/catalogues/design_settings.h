// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Настройка дизайна": one font and colour for the company and person names, another for
// every other data text, and optionally a plain background colour, applied to the whole card
// in one step; and the ten ready-made colour schemes.

#include <QColor>
#include <QString>
#include <array>

#include "documents/card_controller.h"

namespace tisnar {

struct ColourScheme {
  QColor background, heading, text;
};

constexpr int kColourSchemeCount = 10;

/// A colour written as six hexadecimal digits, red, green, blue; a shorter text gives black.
QColor schemeColour(QStringView hex);

/// The ten schemes, in the order the schemes window lists them.
const std::array<ColourScheme, kColourSchemeCount>& colourSchemes();

struct DesignSettings {
  QString baseFont;  ///< company and person names
  QColor baseColour{0xFF, 0x42, 0x42};
  QString otherFont;  ///< every other data text
  QColor otherColour{0x6E, 0x6E, 0x6E};
  QColor background = QColor::fromHsv(120, 60, 235);
  bool applyFont = true;         ///< "Шрифт"
  bool applyTextColour = true;   ///< "Цвет текста"
  bool applyBackground = false;  ///< "Цвет фона"

  void applyScheme(const ColourScheme& scheme) {
    background = scheme.background;
    baseColour = scheme.heading;
    otherColour = scheme.text;
  }
};

/// "Применить": restyles the data-field texts (free texts, pictures and shapes are left
/// alone) and, when asked, gives the card a plain background. One undo step.
void applyDesign(CardController& controller, const DesignSettings& settings);

}  // namespace tisnar
