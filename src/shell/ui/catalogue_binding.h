// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/start_card.h"

namespace tisnar {

class CardController;
class CardEditor;
class MainWindow;
class TNewVis;
class TSavedVisa;
class TStartForm;
class TVisTemps;

/// The windows a card is started from, created once and kept for the run.
struct CatalogueWindows {
  TNewVis* wizard = nullptr;
  TVisTemps* templates = nullptr;
  TSavedVisa* projects = nullptr;
  TStartForm* start = nullptr;
};

/// Connects "Новая визитка", "Каталог шаблонов", "Открыть проект" and "Недавние проекты"
/// to their windows. With `start.startWindow` the start window greets the user once the
/// main window is revealed.
CatalogueWindows bindCatalogues(MainWindow& window, CardController& controller,
                                const StartCard& start = {});

}  // namespace tisnar
