// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_actions.h"

#include "texts/named_texts.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace tisnar {

namespace {

// Icons come from the resource path ":/icons/<name>.svg"; for example, "print" becomes
// ":/icons/print.svg".
QIcon icon(const char* name) {
  return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

// Every action is born disabled: a command is enabled only by the code that carries it out,
// so the menu never offers something that does nothing.
QAction* make(QWidget* owner, const char* objectName, const QString& text,
              const QKeySequence& shortcut = {}, const char* iconName = nullptr) {
  // The owner widget is the action's parent and deletes it.
  auto* action = new QAction(text, owner);
  action->setObjectName(QLatin1String(objectName));
  // An empty sequence is skipped, so the action keeps no shortcut.
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  if (iconName) action->setIcon(icon(iconName));
  action->setEnabled(false);
  return action;
}

// The menu's own action is named after the menu with "Action" appended, so "menuSaveImage" gives
// "menuSaveImageAction". The icon goes on that action, so a toolbar button built from it shows the
// icon.
QMenu* makeMenu(QWidget* owner, const char* objectName, const QString& title,
                const QList<QAction*>& items, const char* iconName = nullptr) {
  auto* menu = new QMenu(title, owner);
  menu->setObjectName(QLatin1String(objectName));
  menu->menuAction()->setObjectName(QLatin1String(objectName) + QStringLiteral("Action"));
  if (iconName) menu->menuAction()->setIcon(icon(iconName));
  menu->addActions(items);
  return menu;
}

// Recurses into submenus and skips separators. A nested menu's commands, such as the TIFF items
// inside "Сохранить как...", therefore count as leaves of the outer menu.
void collectLeaves(const QMenu* menu, QList<QAction*>* leaves) {
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      collectLeaves(a->menu(), leaves);
    } else if (!a->isSeparator()) {
      *leaves << a;
    }
  }
}

// A submenu or drop-down button is usable exactly while one of its commands is.
void followItems(QMenu* menu) {
  // The leaves are collected once, at call time. Actions added to the menu afterwards are not
  // followed.
  QList<QAction*> leaves;
  collectLeaves(menu, &leaves);
  auto sync = [menu, leaves] {
    bool any = false;
    // A command counts only when it is both enabled and visible. An enabled but hidden action
    // leaves the menu disabled.
    for (QAction* a : leaves) any = any || (a->isEnabled() && a->isVisible());
    menu->menuAction()->setEnabled(any);
  };
  // QAction::changed fires on enabled and visibility changes. With the menu as the receiver, the
  // connection ends when the menu is destroyed. Example: while all four recent-project actions are
  // disabled the submenu is disabled, and enabling "Бейджи" enables it.
  for (QAction* a : leaves) QObject::connect(a, &QAction::changed, menu, sync);
  // Every leaf is born disabled, so each followed menu starts disabled.
  sync();
}

}  // namespace

// The data strip shows its commands in this order, which differs from the database menu.
QList<QAction*> MainActions::dataStripActions() const {
  return {newRecord, openDatabase, refreshCardData, findRecords};
}

MainActions createMainActions(QWidget* w) {
  MainActions a;

  a.newCard = make(w, "actNewCard", QStringLiteral("Новая визитка"), QKeySequence(Qt::CTRL | Qt::Key_N), "new_card");
  a.templateCatalogue = make(w, "actTemplateCatalogue", QStringLiteral("Каталог шаблонов"), {}, "templates");
  a.templateCatalogue->setToolTip(QStringLiteral("Шаблоны визиток"));
  a.openProject = make(w, "actOpenProject", QStringLiteral("Открыть проект"), QKeySequence(Qt::CTRL | Qt::Key_O), "open_project");
  a.recentBusinessCards = make(w, "actRecentBusinessCards", QStringLiteral("Визитные карты"));
  a.recentContactCards = make(w, "actRecentContactCards", QStringLiteral("Контактные карты"));
  a.recentCompanyCards = make(w, "actRecentCompanyCards", QStringLiteral("Карты компаний"));
  a.recentBadges = make(w, "actRecentBadges", QStringLiteral("Бейджи"));
  a.recentProjectsMenu = makeMenu(w, "menuRecentProjects", QStringLiteral("Недавние проекты"),
                                  {a.recentBusinessCards, a.recentContactCards,
                                   a.recentCompanyCards, a.recentBadges});
  a.saveProject = make(w, "actSaveProject", QStringLiteral("Сохранить проект"), QKeySequence(Qt::CTRL | Qt::Key_S), "save_as");
  a.saveAsTemplate = make(w, "actSaveAsTemplate", QStringLiteral("Сохранить как шаблон"));
  a.savePdf = make(w, "actSavePdf", QStringLiteral("Сохранить визитку в PDF"));
  a.saveImage300 = make(w, "actSaveImage300", QStringLiteral("Экономичное 300 dpi"));
  a.saveImage600 = make(w, "actSaveImage600", QStringLiteral("Оптимальное 600 dpi"));
  a.saveImage1200 = make(w, "actSaveImage1200", QStringLiteral("Максимальное 1200 dpi"));
  a.saveImageMenu = makeMenu(w, "menuSaveImage", QStringLiteral("Сохранить как изображение"),
                             {a.saveImage300, a.saveImage600, a.saveImage1200});
  a.printCards = make(w, "actPrintCards", QStringLiteral("Печать визиток"), QKeySequence(Qt::CTRL | Qt::Key_P), "print");
  a.printCards->setToolTip(QStringLiteral("Печать"));
  a.savePrintLayout = make(w, "actSavePrintLayout", QStringLiteral("Сохранить макет для печати"));
  a.exit = make(w, "actExit", QStringLiteral("Выход"), QKeySequence(Qt::CTRL | Qt::Key_Q), "exit");

  // Undo and redo take their captions from the named texts, so they follow the loaded language.
  a.undo = make(w, "actUndo", namedText(NamedText::CAPTION_UNDO), QKeySequence::Undo, "undo");
  a.redo = make(w, "actRedo", namedText(NamedText::CAPTION_REDO), {}, "redo");
  // setShortcuts replaces the list, so redo answers both Ctrl+Y and Ctrl+Shift+Z.
  a.redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  a.revertToOriginal = make(w, "actRevertToOriginal", QStringLiteral("Вернуться к исходному"));
  a.copyCard = make(w, "actCopyCard", QStringLiteral("Копировать визитку"));

  a.showGridPage = make(w, "actShowGridPage", QStringLiteral("Сетка"));
  a.gridOn = make(w, "actGridOn", QStringLiteral("Включить сетку"));
  a.gridOff = make(w, "actGridOff", QStringLiteral("Отключить сетку"));
  a.zoomIn = make(w, "actZoomIn", QStringLiteral("Увеличить"));
  a.zoomOut = make(w, "actZoomOut", QStringLiteral("Уменьшить"));
  a.zoomFit = make(w, "actZoomFit", QStringLiteral("Уместить в окне"));
  a.zoom100 = make(w, "actZoom100", QStringLiteral("Масштаб 100%"));
  // The zoom actions are added to the View menu later but stay hidden there.
  for (QAction* zoom : {a.zoomIn, a.zoomOut, a.zoomFit, a.zoom100}) zoom->setVisible(false);
  a.fullScreenPreview = make(w, "actFullScreenPreview", QStringLiteral("Полноэкранный просмотр"), QKeySequence(Qt::CTRL | Qt::Key_F), "full_screen");
  // This replaces the single Ctrl+F given to make with the pair Ctrl+F and F11.
  a.fullScreenPreview->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_F11)});

  // The Object menu is a plain menu, not built through makeMenu or followed. Its items are added
  // in buildMainMenu, and its own action keeps the default enabled state.
  a.objectMenu = new QMenu(QStringLiteral("Объект"), w);
  a.objectMenu->setObjectName(QStringLiteral("menuObject"));
  a.bringToFront = make(w, "actBringToFront", QStringLiteral("Поместить наверх"));
  a.moveUp = make(w, "actMoveUp", QStringLiteral("На один уровень вверх"));
  a.sendToBack = make(w, "actSendToBack", QStringLiteral("Поместить вниз"));
  a.moveDown = make(w, "actMoveDown", QStringLiteral("На один уровень вниз"));
  a.alignRight = make(w, "actAlignRight", QStringLiteral("Правый край"));
  a.alignLeft = make(w, "actAlignLeft", QStringLiteral("Левый край"));
  a.alignMiddle = make(w, "actAlignMiddle", QStringLiteral("Посередине"));
  a.alignTop = make(w, "actAlignTop", QStringLiteral("По верхнему краю"));
  a.alignBottom = make(w, "actAlignBottom", QStringLiteral("По нижнему краю"));
  a.alignCenter = make(w, "actAlignCenter", QStringLiteral("По центру"));
  a.alignCanvasCenter = make(w, "actAlignCanvasCenter", QStringLiteral("Центр холста"));
  a.alignMenu = makeMenu(w, "menuAlign", QStringLiteral("Выравнивание"),
                         {a.alignRight, a.alignLeft, a.alignMiddle, a.alignTop, a.alignBottom,
                          a.alignCenter, a.alignCanvasCenter});
  a.duplicate = make(w, "actDuplicate", QStringLiteral("Дублировать"));
  a.deleteObject = make(w, "actDeleteObject", QStringLiteral("Удалить"));

  a.designSettings = make(w, "actDesignSettings", QStringLiteral("Цвета и шрифты"));
  a.addText = make(w, "actAddText", QStringLiteral("Добавить текст"), {}, "add_text");
  a.addRectangle = make(w, "actAddRectangle", QStringLiteral("Прямоугольник"));
  a.addDashedLine = make(w, "actAddDashedLine", QStringLiteral("Пунктир"));
  a.addArrow = make(w, "actAddArrow", QStringLiteral("Стрелка"));
  a.addLine = make(w, "actAddLine", QStringLiteral("Линия"));
  a.addOval = make(w, "actAddOval", QStringLiteral("Овал"));
  a.addShapeMenu = makeMenu(w, "menuAddShape", QStringLiteral("Добавить фигуру"),
                            {a.addRectangle, a.addDashedLine, a.addArrow, a.addLine, a.addOval},
                            "add_shape");
  // The submenu's action doubles as the toolbar button, so the button is enabled exactly while one
  // of the shapes is.
  a.addShapeButton = a.addShapeMenu->menuAction();
  a.addPictureFromCatalogue = make(w, "actAddPictureFromCatalogue", QStringLiteral("Картинка из каталога"));
  a.addPictureFromFile = make(w, "actAddPictureFromFile", QStringLiteral("Картинка из файла"));
  a.addQrCode = make(w, "actAddQrCode", QStringLiteral("Добавить QR-код"));
  a.addPictureMenu = makeMenu(w, "menuAddPicture", QStringLiteral("Добавить картинку"),
                              {a.addPictureFromCatalogue, a.addPictureFromFile, a.addQrCode}, "add_picture");
  a.addPictureButton = a.addPictureMenu->menuAction();
  a.logoFromCatalogue = make(w, "actLogoFromCatalogue", QStringLiteral("Выбрать логотип из каталога"));
  a.logoFromFile = make(w, "actLogoFromFile", QStringLiteral("Загрузить логотип из файла"));
  a.backgroundFromCatalogue = make(w, "actBackgroundFromCatalogue", QStringLiteral("Выбрать фон из каталога"));

  // Tooltips such as this one give the toolbar button a shorter name than the menu caption.
  a.openDatabase = make(w, "actOpenDatabase", QStringLiteral("Открыть базу"), QKeySequence(Qt::CTRL | Qt::Key_B), "record_open");
  a.openDatabase->setToolTip(QStringLiteral("Открыть запись"));
  a.newRecord = make(w, "actNewRecord", QStringLiteral("Новая запись"), QKeySequence(Qt::CTRL | Qt::Key_R), "record_new");
  a.findRecords = make(w, "actFindRecords", QStringLiteral("Поиск записей"), {}, "record_find");
  a.refreshCardData = make(w, "actRefreshCardData", QStringLiteral("Обновить данные на визитке"), {}, "record_refresh");
  a.importContacts = make(w, "actImportContacts", QStringLiteral("Импорт контактов..."));
  a.exportContacts = make(w, "actExportContacts", QStringLiteral("Экспорт контактов..."));

  a.help = make(w, "actHelp", QStringLiteral("Справка"), QKeySequence(Qt::Key_F1), "help");
  a.tutorial = make(w, "actTutorial", QStringLiteral("Он-лайн учебник"));
  a.site = make(w, "actSite", QStringLiteral("Сайт программы"), {}, "site");
  a.examples = make(w, "actExamples", QStringLiteral("Примеры визиток"));
  a.questions = make(w, "actQuestions", QStringLiteral("Вопросы о программе"));
  a.support = make(w, "actSupport", QStringLiteral("Техническая поддержка"));
  a.suggestFeature = make(w, "actSuggestFeature", QStringLiteral("Предложить функцию"));
  a.orderTemplates = make(w, "actOrderTemplates", QStringLiteral("Заказать новые шаблоны"));
  // Hidden, so it never shows in the Help menu.
  a.orderTemplates->setVisible(false);
  a.about = make(w, "actAbout", QStringLiteral("О программе"), {}, "about");

  // The debug menu is shown only when buildMainMenu finds TISNAR_DEBUG_MENU set.
  a.debugMenu = new QMenu(QStringLiteral("Отладка"), w);
  a.debugMenu->setObjectName(QStringLiteral("menuDebug"));
  a.debugError = make(w, "actDebugError", QStringLiteral("Ошибка"));
  a.debugLocalizeTemplates = make(w, "actDebugLocalizeTemplates", QStringLiteral("Локализация шаблонов"));

  a.saveTemplate = make(w, "actSaveTemplate", QStringLiteral("Сохранить шаблон"));
  a.saveAsJpeg = make(w, "actSaveAsJpeg", QStringLiteral("Сохранить как JPEG"));
  a.saveAsPdf = make(w, "actSaveAsPdf", QStringLiteral("Сохранить как PDF"));
  a.saveAsPng = make(w, "actSaveAsPng", QStringLiteral("Сохранить как PNG"));
  a.saveAsTiffRgb = make(w, "actSaveAsTiffRgb", QStringLiteral("RGB"));
  a.saveAsTiffCmyk = make(w, "actSaveAsTiffCmyk", QStringLiteral("CMYK(для типографии)"));
  // The PDF/X caption comes from the named texts rather than a fixed string.
  a.saveAsPdfX = make(w, "actSaveAsPdfX", namedText(NamedText::CAPTION_FORMAT_PDFX));
  a.saveAsTiffMenu = makeMenu(w, "menuSaveAsTiff", QStringLiteral("Сохранить как TIFF"),
                              {a.saveAsTiffRgb, a.saveAsTiffCmyk});
  // saveProject sits both here and in the File menu. It is one action, so enabling it anywhere
  // enables both entries.
  a.saveAsMenu = makeMenu(w, "menuSaveAs", QStringLiteral("Сохранить как..."),
                          {a.saveProject, a.saveTemplate}, "save_as");
  a.saveAsMenu->addSeparator();
  a.saveAsMenu->addActions({a.saveAsJpeg, a.saveAsPdf, a.saveAsPng});
  // The TIFF submenu is nested here, so its two commands also decide whether "Сохранить как..." is
  // usable.
  a.saveAsMenu->addMenu(a.saveAsTiffMenu);
  a.saveAsMenu->addAction(a.saveAsPdfX);
  a.saveAsButton = a.saveAsMenu->menuAction();
  a.saveAsButton->setToolTip(QStringLiteral("Сохранить как..."));

  // followItems runs only after every submenu is filled, because leaves are collected once. The
  // TIFF menu is followed on its own as well as through "Сохранить как...".
  for (QMenu* m : {a.recentProjectsMenu, a.saveImageMenu, a.alignMenu, a.addShapeMenu,
                   a.addPictureMenu, a.saveAsTiffMenu, a.saveAsMenu}) {
    followItems(m);
  }
  return a;
}

void buildMainMenu(QMenuBar* bar, const MainActions& a) {
  // Menus created by addMenu belong to the bar. The menus made earlier keep their owner widget as
  // parent.
  QMenu* file = bar->addMenu(QStringLiteral("Файл"));
  file->setObjectName(QStringLiteral("menuFile"));
  file->addActions({a.newCard, a.templateCatalogue, a.openProject});
  file->addMenu(a.recentProjectsMenu);
  file->addSeparator();
  file->addActions({a.saveProject, a.saveAsTemplate});
  file->addSeparator();
  file->addAction(a.savePdf);
  file->addMenu(a.saveImageMenu);
  file->addSeparator();
  file->addActions({a.printCards, a.savePrintLayout});
  file->addSeparator();
  file->addAction(a.exit);

  QMenu* edit = bar->addMenu(QStringLiteral("Правка"));
  edit->setObjectName(QStringLiteral("menuEdit"));
  edit->addActions({a.undo, a.redo});
  edit->addSeparator();
  edit->addActions({a.revertToOriginal, a.copyCard});

  QMenu* view = bar->addMenu(QStringLiteral("Вид"));
  view->setObjectName(QStringLiteral("menuView"));
  view->addActions({a.showGridPage, a.gridOn, a.gridOff});
  view->addSeparator();
  view->addActions({a.zoomIn, a.zoomOut, a.zoomFit, a.zoom100});
  view->addAction(a.fullScreenPreview);

  // The Object menu is filled here, so each call of buildMainMenu appends its items again.
  a.objectMenu->addActions({a.bringToFront, a.moveUp, a.sendToBack, a.moveDown});
  a.objectMenu->addSeparator();
  a.objectMenu->addMenu(a.alignMenu);
  a.objectMenu->addSeparator();
  a.objectMenu->addActions({a.duplicate, a.deleteObject});
  a.objectMenu->addSeparator();
  // addQrCode appears in the Object menu, the Design menu and the picture submenu. All three share
  // one action and one enabled state.
  a.objectMenu->addAction(a.addQrCode);
  bar->addMenu(a.objectMenu);

  QMenu* design = bar->addMenu(QStringLiteral("Дизайн"));
  design->setObjectName(QStringLiteral("menuDesign"));
  design->addAction(a.designSettings);
  design->addSeparator();
  design->addAction(a.addText);
  design->addMenu(a.addShapeMenu);
  design->addMenu(a.addPictureMenu);
  design->addAction(a.addQrCode);
  design->addSeparator();
  design->addActions({a.logoFromCatalogue, a.logoFromFile, a.backgroundFromCatalogue});

  QMenu* base = bar->addMenu(QStringLiteral("База данных"));
  base->setObjectName(QStringLiteral("menuDatabase"));
  base->addActions({a.openDatabase, a.newRecord, a.findRecords});
  base->addSeparator();
  base->addActions({a.importContacts, a.exportContacts});

  QMenu* help = bar->addMenu(QStringLiteral("Справка"));
  help->setObjectName(QStringLiteral("menuHelp"));
  help->addAction(a.help);
  help->addAction(a.tutorial);
  help->addSeparator();
  help->addActions({a.site, a.examples, a.questions});
  help->addSeparator();
  help->addActions({a.support, a.suggestFeature, a.orderTemplates});
  help->addSeparator();
  help->addAction(a.about);

  a.debugMenu->addActions({a.debugError, a.debugLocalizeTemplates});
  bar->addMenu(a.debugMenu);
  // Only the menu's action is hidden. Its two actions still exist and keep their shortcuts-free,
  // disabled state until enabled elsewhere.
  a.debugMenu->menuAction()->setVisible(qEnvironmentVariableIsSet("TISNAR_DEBUG_MENU"));
}

void buildMainToolBar(QToolBar* bar, const MainActions& a) {
  bar->setMovable(false);
  bar->setFloatable(false);
  // A fixed height of 58 holds the 56-pixel buttons set below, with 40-pixel icons inside them.
  bar->setFixedHeight(58);
  bar->setIconSize(QSize(40, 40));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setContextMenuPolicy(Qt::PreventContextMenu);

  // Groups are split by separators, so these four groups give three separators and none before the
  // first.
  const QList<QAction*> groups[] = {
      {a.newCard, a.openProject, a.templateCatalogue, a.saveAsButton, a.printCards},
      {a.undo, a.redo},
      {a.addText, a.addShapeButton, a.addPictureButton},
      {a.fullScreenPreview, a.site, a.help},
  };
  bool first = true;
  for (const QList<QAction*>& group : groups) {
    if (!first) bar->addSeparator();
    first = false;
    for (QAction* action : group) {
      bar->addAction(action);
      // widgetForAction returns the button the toolbar made for the action. Any other widget is
      // left unstyled.
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
      if (!button) continue;
      // Button names extend the action name, for example "actPrintCardsButton", or
      // "menuSaveAsActionButton" for a submenu button.
      button->setObjectName(action->objectName() + QStringLiteral("Button"));
      button->setFixedSize(56, 56);
      button->setAutoRaise(true);
      // InstantPopup opens the submenu on a plain click, since a menu's action has no command of
      // its own to trigger.
      if (action->menu()) button->setPopupMode(QToolButton::InstantPopup);
    }
  }
}

}  // namespace tisnar
