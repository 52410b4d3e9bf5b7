// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/editor_binding.h"

#include "editor/background_page.h"
#include "editor/canvas_view.h"
#include "editor/card_editor.h"
#include "editor/grid_page.h"
#include "documents/ui/project_name_dialog.h"
#include "editor/image_file_dialog.h"
#include "database/ui/database_commands.h"
#include "output/ui/export_commands.h"
#include "output/ui/full_screen_preview.h"
#include "output/ui/print_commands.h"
#include "output/ui/print_window.h"
#include "platform/plain_text.h"
#include "texts/named_texts.h"
#include "app/data_strip.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/open_start_card.h"
#include "app/property_panel.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>

#include <functional>

namespace tisnar {

namespace {

// The panel's page slots scroll already; a page fills its slot.
void placePage(QWidget* slot, QWidget* page) {
  // A slot that already has a layout gets the page appended to it. Otherwise a vertical layout is
  // created on the slot; either way the margins are zeroed.
  auto* layout = slot->layout() ? slot->layout() : new QVBoxLayout(slot);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page);
}

// Null entries are skipped, so a list may name actions that a menu does not provide.
void enable(std::initializer_list<QAction*> actions, bool on = true) {
  for (QAction* a : actions)
    if (a) a->setEnabled(on);
}

}  // namespace

// Wires the editor into the main window: the pages, selection feedback, data fields, undo, object
// commands, files and grid. The data fields are seeded before any card opens, and the start card
// opens only once the window is revealed.
void bindEditor(MainWindow& window, CardEditor& editor, const StartCard& start) {
  const MainActions& a = window.actions();
  PropertyPanel* panel = window.propertyPanel();
  DataStrip* strip = window.dataStrip();

  CardController& controller = editor.controller();
  // The reporter is installed first, because every later failure from the controller, including
  // the save commands below, goes through it.
  controller.setReporter(messageBoxReporter());
  // A cancelled file dialog becomes an empty string for the editor.
  editor.setPictureChooser([&window]() { return chooseImageFile(&window).value_or(QString()); });

  window.setCanvasWidget(editor.canvasView());
  placePage(panel->backgroundPage(), editor.backgroundPage());
  placePage(panel->objectPage(), editor.objectPage());
  placePage(panel->gridPage(), editor.gridPage());

  // ---- the panel and the data strip follow the selection
  QObject::connect(&editor, &CardEditor::objectTabChanged, panel, [panel](bool visible, const QString& caption) {
    panel->setObjectTabVisible(visible);
    if (visible) panel->setObjectTabCaption(caption);
  });
  QObject::connect(&editor, &CardEditor::backgroundPageRequested, panel,
                   [panel] { panel->showPage(PropertyPanel::BackgroundPage); });
  QObject::connect(&editor, &CardEditor::objectPageRequested, panel,
                   [panel] { panel->showPage(PropertyPanel::ObjectPage); });
  // A tag that names no data field clears the highlight, since an empty key turns off every frame.
  QObject::connect(&editor, &CardEditor::dataFieldHighlighted, strip, [strip](int tag) {
    const auto field = dataFieldFromTag(tag);
    strip->setHighlightedField(field ? dataFieldKey(*field) : QString());
  });
  QObject::connect(&editor, &CardEditor::dataFieldFocusRequested, strip, [strip](int tag) {
    QLineEdit* edit = strip->editForTag(tag);
    // Disabled edits, which are fields the current card kind does not use, are not focused.
    // end(false) places the cursor at the end without selecting anything.
    if (!edit || !edit->isEnabled()) return;
    edit->setFocus();
    edit->end(false);
  });

  // ---- data fields: the card holds the texts; the strip shows them and writes them. The
  // strip comes up with the texts of the last run, which the first card then shows.
  std::array<QString, kDataFieldCount> lastRun = controller.card().dataTexts;
  for (QLineEdit* edit : strip->edits())
    if (const auto field = dataFieldFromKey(edit->objectName())) lastRun[size_t(*field)] = edit->text();
  controller.startWithDataFields(lastRun);
  QObject::connect(strip, &DataStrip::fieldPressed, &editor, &CardEditor::dataFieldActivated);
  for (QLineEdit* edit : strip->edits()) {
    const auto field = dataFieldFromKey(edit->objectName());
    if (!field) continue;
    // Typing, pasting, dropping and the edit's own undo all arrive here.
    QObject::connect(edit, &QLineEdit::textEdited, &editor,
                     [&editor, tag = dataFieldTag(*field)](const QString& text) { editor.dataFieldEdited(tag, text); });
  }
  // Only edits whose text differs from the card are rewritten, so the edit being typed into keeps
  // its cursor. The blocker stops the edit's own signals while the card's value is put back.
  QObject::connect(&controller, &CardController::dataFieldsChanged, strip, [strip, &controller] {
    for (QLineEdit* edit : strip->edits()) {
      const auto field = dataFieldFromKey(edit->objectName());
      if (!field || edit->text() == controller.dataField(*field)) continue;
      const QSignalBlocker block(edit);
      edit->setText(controller.dataField(*field));
    }
  });

  // ---- undo and redo
  QUndoStack& history = controller.undoStack();
  QObject::connect(a.undo, &QAction::triggered, &history, &QUndoStack::undo);
  QObject::connect(a.redo, &QAction::triggered, &history, &QUndoStack::redo);
  // The undo and redo actions are enabled exactly while the history has something to undo or redo.
  QObject::connect(&history, &QUndoStack::canUndoChanged, a.undo, &QAction::setEnabled);
  QObject::connect(&history, &QUndoStack::canRedoChanged, a.redo, &QAction::setEnabled);
  // The tooltip names the command to be undone. For example, an action text "Undo" with a stack
  // text "Move" gives "Undo: Move"; an empty stack text leaves the action text alone.
  QObject::connect(&history, &QUndoStack::undoTextChanged, a.undo, [action = a.undo](const QString& text) {
    action->setToolTip(plainToolTip(text.isEmpty() ? action->text() : action->text() + QStringLiteral(": ") + text));
  });
  QObject::connect(&history, &QUndoStack::redoTextChanged, a.redo, [action = a.redo](const QString& text) {
    action->setToolTip(plainToolTip(text.isEmpty() ? action->text() : action->text() + QStringLiteral(": ") + text));
  });
  // The window asks this before closing, and it reflects the controller's own modified flag.
  window.setUnsavedChangesCheck([&controller] { return controller.isModified(); });

  // ---- object commands
  enable({a.addText, a.addRectangle, a.addOval, a.addLine, a.addArrow, a.addDashedLine, a.addPictureFromFile,
          a.zoomIn, a.zoomOut, a.zoomFit, a.zoom100, a.gridOn});
  QObject::connect(a.addText, &QAction::triggered, &editor, &CardEditor::addText);
  QObject::connect(a.addRectangle, &QAction::triggered, &editor, &CardEditor::addRectangle);
  QObject::connect(a.addOval, &QAction::triggered, &editor, &CardEditor::addOval);
  QObject::connect(a.addLine, &QAction::triggered, &editor, [&editor] { editor.addLine(LineCommand::Line); });
  QObject::connect(a.addArrow, &QAction::triggered, &editor, [&editor] { editor.addLine(LineCommand::Arrow); });
  QObject::connect(a.addDashedLine, &QAction::triggered, &editor,
                   [&editor] { editor.addLine(LineCommand::Dashed); });
  QObject::connect(a.addPictureFromFile, &QAction::triggered, &editor, &CardEditor::addPictureFromFile);
  QObject::connect(a.zoomIn, &QAction::triggered, &editor, &CardEditor::zoomIn);
  QObject::connect(a.zoomOut, &QAction::triggered, &editor, &CardEditor::zoomOut);
  QObject::connect(a.zoomFit, &QAction::triggered, &editor, &CardEditor::zoomFit);
  QObject::connect(a.zoom100, &QAction::triggered, &editor, &CardEditor::zoom100);

  // Pairs each main-menu action with the order or alignment it applies. The same tables build both
  // the menu connections and the context-menu items.
  const std::pair<QAction*, ZOrder> zOrders[] = {{a.bringToFront, ZOrder::ToTop},
                                                 {a.moveUp, ZOrder::UpOne},
                                                 {a.sendToBack, ZOrder::ToBottom},
                                                 {a.moveDown, ZOrder::DownOne}};
  const std::pair<QAction*, Align> aligns[] = {
      {a.alignRight, Align::Right},   {a.alignLeft, Align::Left},   {a.alignMiddle, Align::Middle},
      {a.alignTop, Align::Top},       {a.alignBottom, Align::Bottom}, {a.alignCenter, Align::Centre},
      {a.alignCanvasCenter, Align::CanvasCentre}};

  // The canvas context menu: the same commands, "Удалить" with Del, "Центр экрана".
  auto* layerMenu = new QMenu(editor.canvasView());
  QList<QAction*> objectItems;
  // Each context item is a separate action named after its source plus "Ctx" and runs the given
  // slot on the editor. Its enabled state is therefore managed apart from the main-menu action.
  auto addItem = [&](QMenu* menu, QAction* source, const QString& text, auto slot) {
    QAction* item = menu->addAction(text);
    item->setObjectName(source->objectName() + QStringLiteral("Ctx"));
    QObject::connect(item, &QAction::triggered, &editor, slot);
    return item;
  };
  QAction* ctxUp = nullptr;
  QAction* ctxDown = nullptr;
  // Each z-order is connected twice, once for the main-menu action and once for its context item,
  // and both call arrange with the same order.
  for (const auto& [action, order] : zOrders) {
    const ZOrder o = order;
    QObject::connect(action, &QAction::triggered, &editor, [&editor, o] { editor.arrange(o); });
    QAction* item = addItem(layerMenu, action, action->text(), [&editor, o] { editor.arrange(o); });
    // The up-one and down-one context items are kept so zOrderEnablingChanged can enable them
    // together with their main-menu actions.
    if (o == ZOrder::UpOne) ctxUp = item;
    if (o == ZOrder::DownOne) ctxDown = item;
    // objectItems gathers the main-menu actions, not the context items, for the Object menu's
    // aboutToShow handler to enable.
    objectItems << action;
  }
  QMenu* ctxAlign = layerMenu->addMenu(a.alignMenu->title());
  ctxAlign->setObjectName(QStringLiteral("menuAlignCtx"));
  for (const auto& [action, align] : aligns) {
    const Align al = align;
    QObject::connect(action, &QAction::triggered, &editor, [&editor, al] { editor.alignSelection(al); });
    // Only the canvas-centre item gets its own text in the context menu; the others reuse the
    // main-menu text.
    addItem(ctxAlign, action, al == Align::CanvasCentre ? QStringLiteral("Центр экрана") : action->text(),
            [&editor, al] { editor.alignSelection(al); });
    objectItems << action;
  }
  layerMenu->addSeparator();
  addItem(layerMenu, a.duplicate, a.duplicate->text(), [&editor] { editor.duplicateSelection(); });
  QAction* ctxDelete = addItem(layerMenu, a.deleteObject, a.deleteObject->text(), [&editor] { editor.deleteSelection(); });
  // The shortcut on the menu item shows Del as its hint. Del on the canvas itself is handled by
  // the QShortcut below.
  ctxDelete->setShortcut(QKeySequence::Delete);
  QObject::connect(a.duplicate, &QAction::triggered, &editor, &CardEditor::duplicateSelection);
  QObject::connect(a.deleteObject, &QAction::triggered, &editor, &CardEditor::deleteSelection);
  objectItems << a.duplicate << a.deleteObject;

  // Del on the canvas deletes what the context menu's "Удалить" would.
  auto* del = new QShortcut(QKeySequence::Delete, editor.canvasView());
  // As a widget shortcut, Del acts only while the canvas view has focus, so Del in a data-strip
  // edit still deletes characters.
  del->setContext(Qt::WidgetShortcut);
  QObject::connect(del, &QShortcut::activated, &editor, [&editor] {
    // The shortcut ignores any menu item's enabled state, so it checks canDeleteSelection itself.
    if (editor.canDeleteSelection()) editor.deleteSelection();
  });

  // Enabling is recomputed each time the menu opens. The delete action is set after the loop, so
  // canDeleteSelection overrides the plain has-a-selection rule that the loop gave it.
  QObject::connect(a.objectMenu, &QMenu::aboutToShow, &editor, [&editor, objectItems, &a] {
    const bool selected = editor.selection() != nullptr;
    for (QAction* item : objectItems) item->setEnabled(selected);
    if (a.alignMenu) a.alignMenu->setEnabled(selected);
    a.deleteObject->setEnabled(editor.canDeleteSelection());
  });
  // The main-menu actions and their context items are enabled together from the editor's two
  // flags.
  QObject::connect(&editor, &CardEditor::zOrderEnablingChanged, &editor,
                   [&a, ctxUp, ctxDown](bool up, bool down) {
                     a.moveUp->setEnabled(up);
                     ctxUp->setEnabled(up);
                     a.moveDown->setEnabled(down);
                     ctxDown->setEnabled(down);
                   });
  // Only the deletable flag of the signal is used here.
  QObject::connect(&editor, &CardEditor::selectionChanged, &editor,
                   [ctxDelete](bool, bool deletable) { ctxDelete->setEnabled(deletable); });
  QObject::connect(editor.canvasView(), &CanvasView::contextMenuRequested, layerMenu,
                   [layerMenu, &editor](QPoint global, QPointF) {
                     // Without a selection, a right click on the canvas shows no menu.
                     if (editor.selection()) layerMenu->popup(global);
                   });

  // ---- cards as files
  auto* nameWindow = new ProjectNameDialog(&window);
  auto reportFailure = [&controller](const Status& st) { controller.reporter().failure(st); };
  // A kind change updates the status caption and enables each strip edit only if that kind uses
  // its field.
  QObject::connect(&controller, &CardController::cardKindChanged, &window, [&window, strip](CardKind kind) {
    window.setStatusCaption(cardKindName(kind));
    for (DataField f : allDataFields())
      if (QLineEdit* edit = strip->edit(dataFieldKey(f))) edit->setEnabled(isDataFieldEnabled(kind, f));
  });
  enable({a.saveProject, a.saveAsTemplate, a.saveTemplate, a.revertToOriginal, a.copyCard, a.refreshCardData});
  // Saving asks for a project name first; cancelling the name window ends the command without
  // saving.
  QObject::connect(a.saveProject, &QAction::triggered, &editor, [&controller, nameWindow, reportFailure] {
    // A name that is taken replaces that project only when the user says so; otherwise the
    // name window comes back for another name.
    for (;;) {
      if (nameWindow->exec() != QDialog::Accepted) return;
      // An empty file name or a file that does not exist yet ends the loop at once. An existing
      // file asks to replace it, and "no" shows the name window again.
      const QString file = projectFileOf(controller.card(), nameWindow->projectName());
      if (file.isEmpty() || !QFileInfo::exists(file) ||
          controller.reporter().askYesNo(namedText(NamedText::MSG_REPLACE_PROJECT)
                                             .arg(QFileInfo(file).completeBaseName())))
        break;
    }
    // The Status returned by the save goes to the reporter, which decides whether there is
    // anything to show.
    reportFailure(controller.saveProject(nameWindow->projectName()));
  });
  // Both template actions share this lambda, so they run the same save.
  auto saveTemplate = [&controller, reportFailure] { reportFailure(controller.saveTemplate()); };
  QObject::connect(a.saveAsTemplate, &QAction::triggered, &editor, saveTemplate);
  QObject::connect(a.saveTemplate, &QAction::triggered, &editor, saveTemplate);
  // Loading reports nothing: what a file lacks takes its default.
  QObject::connect(a.revertToOriginal, &QAction::triggered, &editor,
                   [&controller] { (void)controller.revertToOriginal(); });
  // The clipboard receives the rendered card picture as an image.
  QObject::connect(a.copyCard, &QAction::triggered, &editor,
                   [&controller] { QGuiApplication::clipboard()->setImage(controller.cardPicture()); });
  QObject::connect(a.refreshCardData, &QAction::triggered, &controller, &CardController::refreshDataTexts);
  // The editor opens on the card the program was started with; without one, the start
  // window offers the choices (bindCatalogues).
  if (!start.startWindow)
    QObject::connect(&window, &MainWindow::revealed, &editor,
                     [&controller, start] { openStartCard(controller, start); });

  // ---- grid
  QObject::connect(a.gridOn, &QAction::triggered, editor.gridPage(), &GridPage::enableGrid);
  QObject::connect(a.gridOff, &QAction::triggered, editor.gridPage(), &GridPage::disableGrid);
  // The grid page reports which of its two commands applies, and each action's enabled state
  // follows that report.
  QObject::connect(editor.gridPage(), &GridPage::gridCommandsChanged, &editor, [&a](bool on, bool off) {
    a.gridOn->setEnabled(on);
    a.gridOff->setEnabled(off);
  });
}

// Creates the export commands with the window's settings and maps each menu action to one export
// kind through connectAction. When an export finishes, the panel returns to the card's background
// page.
ExportCommands* installExportCommands(MainWindow& window, CardController& controller) {
  auto* commands = new ExportCommands(controller, controller.reporter(), &window);
  commands->setSettings(&window.settings());
  const MainActions& a = window.actions();
  const std::pair<QAction*, ExportCommand> table[] = {
      {a.savePdf, ExportCommand::CardPdf},       {a.saveImage300, ExportCommand::Image300},
      {a.saveImage600, ExportCommand::Image600}, {a.saveImage1200, ExportCommand::Image1200},
      {a.saveAsJpeg, ExportCommand::Jpeg},       {a.saveAsPdf, ExportCommand::Pdf},
      {a.saveAsPng, ExportCommand::Png},         {a.saveAsTiffRgb, ExportCommand::TiffRgb},
      {a.saveAsTiffCmyk, ExportCommand::TiffCmyk},
      {a.saveAsPdfX, ExportCommand::PdfX}};
  for (const auto& [action, command] : table) commands->connectAction(action, command);
  PropertyPanel* panel = window.propertyPanel();
  QObject::connect(commands, &ExportCommands::finished, panel,
                   [panel] { panel->showPage(PropertyPanel::BackgroundPage); });
  return commands;
}

PrintCommands* installPrintCommands(MainWindow& window, CardController& controller) {
  auto* commands = new PrintCommands(controller, controller.reporter(), controller.roots(), &window);
  const MainActions& a = window.actions();
  // Printing and saving a print layout open the same print window with a different flag. Null
  // actions are skipped, and only connected actions are enabled.
  const std::pair<QAction*, std::function<void()>> table[] = {
      {a.printCards, [commands] { commands->openPrintWindow(true); }},
      {a.savePrintLayout, [commands] { commands->openPrintWindow(false); }},
      {a.fullScreenPreview, [commands] { commands->openFullScreen(); }}};
  for (const auto& [action, run] : table) {
    if (!action) continue;
    QObject::connect(action, &QAction::triggered, commands, run);
    action->setEnabled(true);
  }
  PropertyPanel* panel = window.propertyPanel();
  QObject::connect(commands, &PrintCommands::finished, panel,
                   [panel] { panel->showPage(PropertyPanel::BackgroundPage); });
  return commands;
}

DatabaseCommands* installDatabaseCommands(MainWindow& window, CardController& controller, RecordStore& store) {
  PropertyPanel* panel = window.propertyPanel();
  // The callback receives a record's fields when one is poured into the card.
  auto* commands = new DatabaseCommands(store, controller.reporter(), &window, [&controller, panel](const auto& fields) {
    // The strip follows the card's fields by itself. Pouring a record leaves nothing selected,
    // so the panel shows the card's own page rather than an object tab with nothing behind it.
    controller.setDataFields(fields);
    panel->showPage(controller.selection() ? PropertyPanel::ObjectPage : PropertyPanel::BackgroundPage);
  });
  const MainActions& a = window.actions();
  // Each action calls a DatabaseCommands member through a member pointer. As with printing, only
  // non-null actions are connected and enabled.
  const std::pair<QAction*, void (DatabaseCommands::*)()> table[] = {
      {a.openDatabase, &DatabaseCommands::openDatabase},
      {a.newRecord, &DatabaseCommands::newRecord},
      {a.findRecords, &DatabaseCommands::findRecords},
      {a.importContacts, &DatabaseCommands::importContactFiles},
      {a.exportContacts, &DatabaseCommands::exportContactFile}};
  for (const auto& [action, run] : table) {
    if (!action) continue;
    QObject::connect(action, &QAction::triggered, commands, run);
    action->setEnabled(true);
  }
  return commands;
}

}  // namespace tisnar
