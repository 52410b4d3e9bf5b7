// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "startup/start_card.h"

namespace tisnar {

class CardController;
class CardEditor;
class MainWindow;
class NewCardWizard;
class SavedProjectsWindow;
class StartWindow;
class TemplateCatalogueWindow;

/// The windows a card is started from, created once and kept for the run.
struct CatalogueWindows {
  NewCardWizard* wizard = nullptr;
  TemplateCatalogueWindow* templates = nullptr;
  SavedProjectsWindow* projects = nullptr;
  StartWindow* start = nullptr;
};

/// Connects "Новая визитка", "Каталог шаблонов", "Открыть проект" and "Недавние проекты"
/// to their windows. With `start.startWindow` the start window greets the user once the
/// main window is revealed.
CatalogueWindows bindCatalogues(MainWindow& window, CardController& controller,
                                const StartCard& start = {});

}  // namespace tisnar
