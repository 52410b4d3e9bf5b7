// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace tisnar {

/// Every command of the main window's menu, toolbar and data strip, created once with its
/// caption, shortcut, hint and icon. The shell connects its own commands; every other
/// command starts disabled and is enabled by the work that connects it.
struct MainActions {
  // menu "Файл"
  QAction* newCard = nullptr;            ///< "Новая визитка", Ctrl+N (wizard)
  QAction* templateCatalogue = nullptr;  ///< "Каталог шаблонов"; toolbar "Шаблоны визиток"
  QAction* openProject = nullptr;        ///< "Открыть проект", Ctrl+O
  QMenu* recentProjectsMenu = nullptr;   ///< "Недавние проекты"
  QAction* recentBusinessCards = nullptr;  ///< "Визитные карты" (kind 1)
  QAction* recentContactCards = nullptr;   ///< "Контактные карты" (kind 2)
  QAction* recentCompanyCards = nullptr;   ///< "Карты компаний" (kind 3)
  QAction* recentBadges = nullptr;         ///< "Бейджи" (kind 4)
  QAction* saveProject = nullptr;        ///< "Сохранить проект", Ctrl+S; also run by the close question
  QAction* saveAsTemplate = nullptr;     ///< "Сохранить как шаблон"
  QAction* savePdf = nullptr;            ///< "Сохранить визитку в PDF"
  QMenu* saveImageMenu = nullptr;        ///< "Сохранить как изображение"
  QAction* saveImage300 = nullptr;       ///< "Экономичное 300 dpi"
  QAction* saveImage600 = nullptr;       ///< "Оптимальное 600 dpi"
  QAction* saveImage1200 = nullptr;      ///< "Максимальное 1200 dpi"
  QAction* printCards = nullptr;         ///< "Печать визиток"; toolbar "Печать"
  QAction* savePrintLayout = nullptr;    ///< "Сохранить макет для печати"
  QAction* exit = nullptr;               ///< "Выход" (shell)

  // menu "Правка"
  QAction* undo = nullptr;               ///< "Отменить", Ctrl+Z; toolbar
  QAction* redo = nullptr;               ///< "Повторить", Ctrl+Y and Ctrl+Shift+Z; toolbar
  QAction* revertToOriginal = nullptr;   ///< "Вернуться к исходному"
  QAction* copyCard = nullptr;           ///< "Копировать визитку"

  // menu "Вид"
  QAction* showGridPage = nullptr;       ///< "Сетка": opens the grid page (shell)
  QAction* gridOn = nullptr;             ///< "Включить сетку"
  QAction* gridOff = nullptr;            ///< "Отключить сетку"
  QAction* zoomIn = nullptr;             ///< "Увеличить" (hidden)
  QAction* zoomOut = nullptr;            ///< "Уменьшить" (hidden)
  QAction* zoomFit = nullptr;            ///< "Уместить в окне" (hidden)
  QAction* zoom100 = nullptr;            ///< "Масштаб 100%" (hidden)
  QAction* fullScreenPreview = nullptr;  ///< "Полноэкранный просмотр", Ctrl+F

  // menu "Объект": the editor enables the items when the menu opens (aboutToShow)
  QMenu* objectMenu = nullptr;
  QAction* bringToFront = nullptr;       ///< "Поместить наверх"
  QAction* moveUp = nullptr;             ///< "На один уровень вверх"
  QAction* sendToBack = nullptr;         ///< "Поместить вниз"
  QAction* moveDown = nullptr;           ///< "На один уровень вниз"
  QMenu* alignMenu = nullptr;            ///< "Выравнивание"
  QAction* alignRight = nullptr;         ///< "Правый край"
  QAction* alignLeft = nullptr;          ///< "Левый край"
  QAction* alignMiddle = nullptr;        ///< "Посередине"
  QAction* alignTop = nullptr;           ///< "По верхнему краю"
  QAction* alignBottom = nullptr;        ///< "По нижнему краю"
  QAction* alignCenter = nullptr;        ///< "По центру"
  QAction* alignCanvasCenter = nullptr;  ///< "Центр холста"
  QAction* duplicate = nullptr;          ///< "Дублировать"
  QAction* deleteObject = nullptr;       ///< "Удалить"

  // menu "Дизайн"
  QAction* designSettings = nullptr;     ///< "Цвета и шрифты"
  QAction* addText = nullptr;            ///< "Добавить текст"
  QMenu* addShapeMenu = nullptr;         ///< "Добавить фигуру" (menu and toolbar drop-down)
  QAction* addRectangle = nullptr;       ///< "Прямоугольник"
  QAction* addDashedLine = nullptr;      ///< "Пунктир"
  QAction* addArrow = nullptr;           ///< "Стрелка"
  QAction* addLine = nullptr;            ///< "Линия"
  QAction* addOval = nullptr;            ///< "Овал"
  QMenu* addPictureMenu = nullptr;       ///< "Добавить картинку" (menu and toolbar drop-down)
  QAction* addPictureFromCatalogue = nullptr;  ///< "Картинка из каталога"
  QAction* addPictureFromFile = nullptr;       ///< "Картинка из файла"
  QAction* addQrCode = nullptr;          ///< "Добавить QR-код" (menus "Объект", "Дизайн", the picture drop-down)
  QAction* logoFromCatalogue = nullptr;  ///< "Выбрать логотип из каталога"
  QAction* logoFromFile = nullptr;       ///< "Загрузить логотип из файла"
  QAction* backgroundFromCatalogue = nullptr;  ///< "Выбрать фон из каталога"

  // menu "База данных" and the data strip's buttons
  QAction* openDatabase = nullptr;       ///< "Открыть базу", Ctrl+B; button "Открыть запись"
  QAction* newRecord = nullptr;          ///< "Новая запись", Ctrl+R
  QAction* findRecords = nullptr;        ///< "Поиск записей"
  QAction* refreshCardData = nullptr;    ///< "Обновить данные на визитке" (button only)
  QAction* importContacts = nullptr;     ///< "Импорт контактов..." (vCard and CSV files)
  QAction* exportContacts = nullptr;     ///< "Экспорт контактов..." (one vCard file)

  // menu "Справка" (shell)
  QAction* help = nullptr;               ///< "Справка", F1
  QAction* tutorial = nullptr;           ///< "Он-лайн учебник"
  QAction* site = nullptr;               ///< "Сайт программы"
  QAction* examples = nullptr;           ///< "Примеры визиток"
  QAction* questions = nullptr;          ///< "Вопросы о программе"
  QAction* support = nullptr;            ///< "Техническая поддержка"
  QAction* suggestFeature = nullptr;     ///< "Предложить функцию"
  QAction* orderTemplates = nullptr;     ///< "Заказать новые шаблоны" (hidden)
  QAction* about = nullptr;              ///< "О программе"

  // hidden menu "Отладка"
  QMenu* debugMenu = nullptr;
  QAction* debugError = nullptr;         ///< "Ошибка" (shell)
  QAction* debugLocalizeTemplates = nullptr;  ///< "Локализация шаблонов"

  // the drop-down menu of the toolbar button "Сохранить как..."
  QAction* saveAsButton = nullptr;       ///< the button itself; enabled while any item is
  QMenu* saveAsMenu = nullptr;
  QAction* saveTemplate = nullptr;       ///< "Сохранить шаблон" (same command as saveAsTemplate)
  QAction* saveAsJpeg = nullptr;         ///< "Сохранить как JPEG"
  QAction* saveAsPdf = nullptr;          ///< "Сохранить как PDF"
  QAction* saveAsPng = nullptr;          ///< "Сохранить как PNG"
  QMenu* saveAsTiffMenu = nullptr;       ///< "Сохранить как TIFF"
  QAction* saveAsTiffRgb = nullptr;      ///< "RGB"
  QAction* saveAsTiffCmyk = nullptr;     ///< "CMYK(для типографии)"
  QAction* saveAsPdfX = nullptr;         ///< "PDF для типографии (PDF/X-1a, CMYK)"

  // the toolbar buttons that only drop a menu down
  QAction* addShapeButton = nullptr;
  QAction* addPictureButton = nullptr;

  /// The database buttons of the data strip, top to bottom.
  QList<QAction*> dataStripActions() const;
};

/// Creates every action and menu, owned by `window`. Shell commands start enabled, the others
/// disabled. A drop-down holder (the "Сохранить как..." and "Добавить ..." buttons) follows
/// its items: enabled while any of them is.
MainActions createMainActions(QWidget* window);

/// Fills the main menu: "Файл", "Правка", "Вид", "Объект", "Дизайн", "База данных",
/// "Справка" and the hidden "Отладка" (shown when TISNAR_DEBUG_MENU is set).
void buildMainMenu(QMenuBar* bar, const MainActions& actions);

/// Fills the toolbar: 56 × 56 flat buttons with their hints and dividers.
void buildMainToolBar(QToolBar* bar, const MainActions& actions);

}  // namespace tisnar
