// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tisnar {

class CardController;
class ExportCommands;
class MainWindow;
class PrintCommands;

/// Puts the print check in front of printing, "Сохранить макет в файл" and every export.
void bindPreflight(MainWindow& window, CardController& controller, ExportCommands* exports,
                   PrintCommands* prints);

}  // namespace tisnar
