// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "platform/settings_store.h"
#include "texts/named_texts.h"
#include "app/data_strip.h"
#include "app/message_box.h"
#include "app/property_panel.h"
#include "app/shell_commands.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace tisnar {

namespace {

// Client size used when the settings hold no size, or one that loadSettings rejects.
constexpr int kDefaultClientWidth = 1024;
constexpr int kDefaultClientHeight = 768;
// Codes stored under "WindowState". loadSettings falls back to kStateMaximized, and
// showInStoredState treats any value other than 1 or 2 as normal.
constexpr int kStateNormal = 0;
constexpr int kStateMinimized = 1;
constexpr int kStateMaximized = 2;

// Until the canvas control is plugged in, the centre shows the canvas's grey surround.
QWidget* makeCanvasPlaceholder(QWidget* parent) {
  auto* placeholder = new QWidget(parent);
  placeholder->setObjectName(QStringLiteral("CanvasPlaceholder"));
  placeholder->setMinimumSize(300, 200);
  placeholder->setAutoFillBackground(true);
  QPalette p = placeholder->palette();
  p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  placeholder->setPalette(p);
  return placeholder;
}

}  // namespace

MainWindow::MainWindow(SettingsStore& settings, DataRoots roots, QWidget* parent)
    : QMainWindow(parent), settings_(settings), roots_(std::move(roots)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(namedText(NamedText::APP_TITLE));
  setMinimumSize(1057, 685);

  // The actions must exist before the menu, the toolbar, ShellCommands and buildLayout read them.
  actions_ = createMainActions(this);
  buildMainMenu(menuBar(), actions_);
  auto* toolbar = addToolBar(QStringLiteral("Панель инструментов"));
  toolbar->setObjectName(QStringLiteral("MainToolBar"));
  toolbar->toggleViewAction()->setObjectName(QStringLiteral("MainToolBarShown"));
  buildMainToolBar(toolbar, actions_);

  commands_ = new ShellCommands(settings_, roots_.programFolder, this);
  commands_->connectActions(actions_);
  connect(actions_.exit, &QAction::triggered, this, &QWidget::close);
  actions_.exit->setEnabled(true);
  // panel_ is still null at this point. The lambda reads it only when the action fires, which is
  // after buildLayout has set it.
  connect(actions_.showGridPage, &QAction::triggered, this,
          [this] { panel_->showPage(PropertyPanel::GridPage); });
  actions_.showGridPage->setEnabled(true);

  // loadSettings reads the data strip's edits, so the layout must be built before it.
  buildLayout();
  // Persistence stays off while loadSettings resizes the window and while it is first shown, so
  // those sizes are not written back. event() turns it on at the first activation.
  sizePersistence_ = false;
  loadSettings();

  // The window comes up fully transparent and is revealed once the event loop runs, so the
  // user never sees it half laid out.
  setWindowOpacity(0.0);
  QTimer::singleShot(kRevealDelayMs, this, &MainWindow::reveal);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildLayout() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("CentralArea"));
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(4, 4, 4, 0);
  row->setSpacing(6);

  auto* work = new QVBoxLayout;
  work->setSpacing(4);
  canvasSlot_ = new QWidget(central);
  canvasSlot_->setObjectName(QStringLiteral("CanvasSlot"));
  auto* slotLayout = new QVBoxLayout(canvasSlot_);
  slotLayout->setContentsMargins(0, 0, 0, 0);
  // canvas_ starts as the placeholder until setCanvasWidget swaps in the real control.
  canvas_ = makeCanvasPlaceholder(canvasSlot_);
  slotLayout->addWidget(canvas_);
  // Stretch 1 lets the canvas take all spare height, so the data strip keeps its own height.
  work->addWidget(canvasSlot_, 1);

  strip_ = new DataStrip(central);
  strip_->setDatabaseActions(actions_.dataStripActions());
  strip_->setLogoActions(actions_.logoFromFile, actions_.logoFromCatalogue);
  work->addWidget(strip_);
  row->addLayout(work, 1);

  panel_ = new PropertyPanel(central);
  row->addWidget(panel_);
  setCentralWidget(central);

  statusField_ = new QLabel(this);
  statusField_->setObjectName(QStringLiteral("StatusCaption"));
  statusField_->setTextFormat(Qt::PlainText);  // named texts and file names
  statusField_->setFixedWidth(kStatusFieldWidth);
  statusField_->setContentsMargins(6, 0, 6, 0);
  statusBar()->addWidget(statusField_);
  statusBar()->setSizeGripEnabled(true);
}

void MainWindow::setCanvasWidget(QWidget* canvas) {
  // A null widget, or the one already shown, changes nothing. Otherwise the old widget leaves the
  // layout and is deleted once control returns to the event loop.
  if (!canvas || canvas == canvas_) return;
  QLayout* slotLayout = canvasSlot_->layout();
  if (canvas_) {
    slotLayout->removeWidget(canvas_);
    canvas_->deleteLater();
  }
  // Reparenting into the slot makes the window the new control's owner.
  canvas->setParent(canvasSlot_);
  slotLayout->addWidget(canvas);
  canvas_ = canvas;
  canvas_->show();
}

void MainWindow::setStatusCaption(const QString& caption) { statusField_->setText(caption); }

QString MainWindow::statusCaption() const { return statusField_->text(); }

void MainWindow::loadSettings() {
  // With no stored values, this gives 1024 × 768, and the state comes back maximized.
  storedSize_ = QSize(settings_.RegReadInteger(kSettingsBranch, u"WindowWidth", kDefaultClientWidth),
                      settings_.RegReadInteger(kSettingsBranch, u"WindowHeight", kDefaultClientHeight));
  storedState_ = settings_.RegReadInteger(kSettingsBranch, u"WindowState", kStateMaximized);
  // A size below the minimum is raised by the window itself; one that no window system can
  // make (from a damaged file) is not a size at all.
  constexpr int kLargestWindowSide = 32767;
  // Either side out of range resets both. For example, 40000 × 600 becomes 1024 × 768.
  if (storedSize_.width() <= 0 || storedSize_.height() <= 0 ||
      storedSize_.width() > kLargestWindowSide || storedSize_.height() > kLargestWindowSide) {
    storedSize_ = QSize(kDefaultClientWidth, kDefaultClientHeight);
  }
  resize(storedSize_);

  // Each data-field key without an edit in the strip is skipped. A stored text wins over the
  // sample text. The cursor is moved to 0 so a long text shows its start.
  for (QStringView key : kDataFieldSettingsOrder) {
    if (QLineEdit* edit = strip_->edit(key)) {
      edit->setText(settings_.RegReadString(kSettingsBranch, key, dataFieldSampleText(key)));
      edit->setCursorPosition(0);
    }
  }
}

void MainWindow::storeDataFields() {
  for (QStringView key : kDataFieldSettingsOrder) {
    if (QLineEdit* edit = strip_->edit(key)) {
      settings_.RegWriteString(kSettingsBranch, key, edit->text());
    }
  }
}

// showMaximized is the fallback path only for state 2; every unknown stored value shows the window
// normally.
void MainWindow::showInStoredState() {
  switch (storedState_) {
    case kStateMinimized: showMinimized(); break;
    case kStateMaximized: showMaximized(); break;
    default: showNormal(); break;
  }
}

// Full screen counts as maximized. The size and the state are each written only when they differ
// from the last written value. lastWrittenState_ starts at -1 and lastWrittenSize_ starts invalid,
// so the first call writes both.
void MainWindow::persistGeometry() {
  if (!sizePersistence_) return;
  const int state = isMinimized()                    ? kStateMinimized
                    : (isMaximized() || isFullScreen()) ? kStateMaximized
                                                     : kStateNormal;
  // Only the normal state's size is kept: a maximized window would otherwise come back
  // with a normal size as large as the screen.
  if (state == kStateNormal && size() != lastWrittenSize_) {
    settings_.RegWriteInteger(kSettingsBranch, u"WindowWidth", width());
    settings_.RegWriteInteger(kSettingsBranch, u"WindowHeight", height());
    lastWrittenSize_ = size();
  }
  if (state != lastWrittenState_) {
    settings_.RegWriteInteger(kSettingsBranch, u"WindowState", state);
    lastWrittenState_ = state;
  }
}

void MainWindow::reveal() {
  setWindowOpacity(1.0);
  Q_EMIT revealed();
}

// The base class handles the event first. On the first WindowActivate, firstActivated is emitted
// before persistence is switched on, so resizes made by directly connected handlers are not
// written.
bool MainWindow::event(QEvent* event) {
  const bool result = QMainWindow::event(event);
  if (event->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    Q_EMIT firstActivated();
    sizePersistence_ = true;
  }
  return result;
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimize, maximize and restore arrive here rather than as resizes alone, so the state is
  // written from this handler too.
  if (event->type() == QEvent::WindowStateChange) persistGeometry();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  persistGeometry();
}

// Any answer other than Yes or No, such as closing the box, keeps the card. After Yes, the save
// command is triggered and the unsaved-changes check is asked again. Without a check, the save is
// taken as done.
bool MainWindow::askToSave() {
  const QMessageBox::StandardButton answer =
      showMessage(QMessageBox::Question, namedText(NamedText::MSG_SAVE_PROJECT),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (answer == QMessageBox::No) return true;
  if (answer != QMessageBox::Yes) return false;
  actions_.saveProject->trigger();
  return !hasUnsavedChanges_ || !hasUnsavedChanges_();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A card without changes since it was opened or saved closes without the question; a
  // save that was asked for and did not happen keeps the window and the card.
  if (hasUnsavedChanges() && !askToSave()) {
    event->ignore();
    return;
  }
  // closing is emitted before storeDataFields, so the editor releases its work before the field
  // texts are written to the settings.
  Q_EMIT closing();
  storeDataFields();
  event->accept();
}

}  // namespace tisnar
