// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

namespace tisnar {

class CardController;
class MainWindow;

/// The folder "Локализация шаблонов" walks: the program folder's "Localization/".
QString templateLocalizationFolder(const MainWindow& window);

/// Connects "Локализация шаблонов" of the hidden menu "Отладка": the thumbnails of every
/// card under the localization folder are made again, then "Done!".
void bindDebugCommands(MainWindow& window, CardController& controller);

}  // namespace tisnar
