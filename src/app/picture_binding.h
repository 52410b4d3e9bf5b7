// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tisnar {

class CardController;
class CardEditor;
class MainWindow;
class CatalogueCommands;

/// Creates the picture catalogues, the crop and the design windows and ties them to the
/// main window: the logo commands and the logo row of the data strip, "Картинка из
/// каталога", "Заменить → Из каталога", "Обрезать", the background page's "Выбрать
/// текстуру" and "Выбрать картинку", "Выбрать фон из каталога" and "Цвета и шрифты".
CatalogueCommands* bindPictureCatalogues(MainWindow& window, CardController& controller,
                                  CardEditor& editor);

}  // namespace tisnar
