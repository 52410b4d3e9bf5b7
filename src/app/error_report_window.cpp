// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/error_report_window.h"

#include "documents/card_controller.h"
#include "startup/error_report.h"
#include "texts/named_texts.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app/shell_commands.h"
#include "app/startup.h"
#include "app/window_localizer.h"
#include "texts/window_texts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tisnar {

namespace {

// The dialog's fixed client size. setFixedSize keeps the user from resizing it, so long report
// lines scroll inside the memo instead of widening the window.
constexpr QSize kClientSize(419, 400);

// The class name the report gives a window: "T" and the window's name, as the support staff
// know the windows ("TForm1", "TNewVis").
QString formClassName(const QWidget* w) {
  // A null window gives an empty name, so the report's active-form field is blank rather than
  // failing.
  if (!w) return {};
  QString name = w->objectName();
  // Without an object name, the C++ class name is used with any namespace prefix cut off:
  // "tisnar::MainWindow" becomes "MainWindow" and then "TMainWindow". lastIndexOf returns -1 when
  // there is no colon, so mid(0) keeps the whole name.
  if (name.isEmpty()) {
    name = QString::fromLatin1(w->metaObject()->className());
    name = name.mid(name.lastIndexOf(u':') + 1);
  }
  return u'T' + name;
}

}  // namespace

ErrorReportWindow::ErrorReportWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ExceptionForm"));
  setWindowTitle(QStringLiteral("Ошибка"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientSize);
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);

  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("ErrorIcon"));
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  top->addWidget(icon, 0, Qt::AlignTop);
  plea_ = new QLabel(this);
  plea_->setObjectName(QStringLiteral("ErrorLabel"));
  plea_->setWordWrap(true);
  plea_->setTextFormat(Qt::PlainText);
  plea_->setText(namedText(NamedText::CAPTION_EXCEPTION));
  // The plea's text is also set by setReport, so each shown report carries the current named text.
  plea_->setProperty(kDataTextProperty, true);  // a named text, replaced with the others
  top->addWidget(plea_, 1);
  layout->addLayout(top);

  auto* copyHint = new QLabel(QStringLiteral("Пожалуйста, скопируйте и отправьте сообщение:"), this);
  copyHint->setObjectName(QStringLiteral("CopyLabel"));
  layout->addWidget(copyHint);

  report_ = new QPlainTextEdit(this);
  report_->setObjectName(QStringLiteral("ReportMemo"));
  report_->setReadOnly(true);
  // Without wrapping, each report line stays one line in the memo and in a copy of it; long lines
  // scroll sideways.
  report_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Read-only mode blocks edits, and these flags still let the user select the report with mouse
  // or keyboard and copy it.
  report_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QPalette memo = report_->palette();
  memo.setColor(QPalette::Base, QColor(0xEA, 0xF2, 0xFB));
  // The same background is given to the Disabled colour group too, so the memo keeps its colour
  // whatever its enabled state.
  memo.setColor(QPalette::Disabled, QPalette::Base, QColor(0xEA, 0xF2, 0xFB));
  report_->setPalette(memo);
  layout->addWidget(report_, 1);

  auto* buttons = new QHBoxLayout;
  auto* support = new QPushButton(QStringLiteral("Служба поддержки"), this);
  support->setObjectName(QStringLiteral("SupportButton"));
  // Only "Закрыть" is the default button, so Enter closes the window and never opens the support
  // page.
  support->setAutoDefault(false);
  auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
  close->setObjectName(QStringLiteral("CloseButton"));
  close->setDefault(true);
  buttons->addWidget(support);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  // The button only calls the opener given to setSupportOpener. With none, the click does nothing,
  // and in either case the dialog stays open.
  connect(support, &QPushButton::clicked, this, [this] {
    if (openSupport_) openSupport_();
  });
  // Closing rejects the dialog, which ends exec() in showErrorReport.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  localizeWindow(this, languageFile());
}

void ErrorReportWindow::setReport(const ErrorReportFacts& facts) {
  // The plea is re-read here, so a language loaded after construction still reaches the label.
  plea_->setText(namedText(NamedText::CAPTION_EXCEPTION));
  report_->setPlainText(errorReportText(facts));
}

QString ErrorReportWindow::reportText() const { return report_->toPlainText(); }

void ErrorReportWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the main window, as every dialog of the program; on the screen without one.
  QRect around;
  // window() is taken so a child-widget parent is still centred over its whole top-level window.
  if (const QWidget* owner = parentWidget()) around = owner->window()->frameGeometry();
  // With no owner, or an owner with empty geometry, the available area of the dialog's screen (or
  // the primary screen) is used.
  if (around.isEmpty()) {
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
      around = s->availableGeometry();
  }
  // Worked example: owner frame at x=100 and 1000 wide, dialog frame 435 wide: x = 100 + (1000 -
  // 435) / 2 = 382. The division is on integers, so odd differences lose half a pixel.
  if (!around.isEmpty()) {
    const QSize frame = frameGeometry().size();
    move(around.x() + (around.width() - frame.width()) / 2,
         around.y() + (around.height() - frame.height()) / 2);
  }
}

ErrorReportFacts gatherErrorFacts(const QString& message, const QWidget* mainWindow,
                                  const CardController* controller) {
  ErrorReportFacts facts;
  facts.message = message;
  const QScreen* screen = mainWindow && mainWindow->screen() ? mainWindow->screen()
                                                              : QGuiApplication::primaryScreen();
  // The size is in device pixels. A 1920x1080 logical screen at ratio 1.25 is reported as
  // 2400x1350.
  if (screen) facts.screen = screen->geometry().size() * screen->devicePixelRatio();
  // The report names the window in front: a modal dialog first, then the active window, then the
  // main window.
  const QWidget* active = QApplication::activeModalWidget();
  if (!active) active = QApplication::activeWindow();
  if (!active) active = mainWindow;
  facts.activeForm = formClassName(active);
  facts.system = currentSystemVersion();
  // Card facts are added only with a controller. installErrorReport passes null once the
  // controller is gone.
  if (controller) addCardFacts(facts, controller->card());
  return facts;
}

void showErrorReport(const QString& message, QWidget* mainWindow,
                     const CardController* controller, std::function<void()> openSupport) {
  const ErrorReportFacts facts = gatherErrorFacts(message, mainWindow, controller);
  // The window lives on the stack and is parented to the main window. exec() blocks in its own
  // event loop, and the window is destroyed on return.
  ErrorReportWindow window(mainWindow);
  window.setReport(facts);
  window.setSupportOpener(std::move(openSupport));
  window.exec();
}

void installErrorReport(MainWindow& window, CardController& controller) {
  // The guarded pointers become null when the window or controller is destroyed, so an error
  // escaping later is shown without them instead of through dangling pointers.
  QPointer<MainWindow> main(&window);
  QPointer<CardController> card(&controller);
  setEscapedErrorHandler([main, card](const QString& message) {
    // The main window may already be gone when an error escapes during the close.
    std::function<void()> support;
    if (main && main->shellCommands()) {
      // The shell commands are guarded separately, because the support button may be clicked after
      // they are gone; the click then does nothing.
      QPointer<ShellCommands> commands(main->shellCommands());
      support = [commands] {
        if (commands) commands->openPage(kSupportPage);
      };
    }
    // When main or card is null, gatherErrorFacts falls back to the primary screen and skips the
    // card facts.
    showErrorReport(message, main.data(), card.data(), std::move(support));
  });
}

}  // namespace tisnar
