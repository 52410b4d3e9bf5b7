// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The check before a card goes to the printer or into a file: the problems a print shop or a
// phone would meet, each with the object it concerns, so that the window can select it.
// Nothing here needs widgets; `tisnar-batch check` prints the same list.

#include <QString>
#include <functional>
#include <vector>

#include "card/card_document.h"

namespace tisnar {

struct PreflightProblem {
  /// The object (its identity on the editor's canvas, 0 for the card itself) and its tag.
  quint64 objectId = 0;
  int tag = 0;
  /// What the user knows the object as, e.g. "Текст «Иванов»", "Фон".
  QString object;
  QString message;
  bool operator==(const PreflightProblem&) const = default;
};

struct PreflightOptions {
  /// The resolution the card is printed or exported at.
  int dpi = 600;
  /// A CMYK export: colours are checked against the press profile.
  bool cmyk = false;
  /// The press profile; empty takes the one the CMYK export uses.
  QString cmykProfile;
};

// Limits of the checks.
constexpr int kMinPictureDpi = 300;
constexpr double kMinTextPt = 6.0;
constexpr double kMinLinePt = 0.25;
constexpr double kMinTextContrast = 3.0;
constexpr double kMinQrModuleMm = 0.25;

/// The problems of the open card, in the card's z-order (bottom first), card-wide ones first.
/// Hidden objects (the data texts a card kind does not use) are not checked.
std::vector<PreflightProblem> preflightCard(const TCard& card, const PreflightOptions& options);

/// The pictures the card would be printed and exported without: the background's and each
/// visible picture layer's whose file was missing, too large or damaged when it was loaded.
/// preflightCard reports them among the rest; export warns of them.
std::vector<PreflightProblem> missingPictureProblems(const TCard& card);

/// Asked before a card is printed or exported at `dpi` (`cmyk` for a CMYK file): true to go on.
using PreflightGate = std::function<bool(int dpi, bool cmyk)>;

/// One line of a problem: "object: message".
QString preflightLine(const PreflightProblem& problem);

}  // namespace tisnar
