// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_box.h"

#include "texts/named_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace tisnar {

namespace {

MessageResponder& responder() {
  static MessageResponder instance;
  return instance;
}

// The active window, else the visible main window: a message raised from a timer while the
// program is in the background still belongs to the program's window.
QWidget* owningWindow() {
  if (QWidget* active = QApplication::activeModalWidget()) return active;
  if (QWidget* active = QApplication::activeWindow()) return active;
  const auto windows = QApplication::topLevelWidgets();
  for (QWidget* w : windows) {
    if (w->isVisible() && qobject_cast<QMainWindow*>(w)) return w;
  }
  return nullptr;
}

}  // namespace

QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) {
  QWidget* owner = owningWindow();
  MessageRequest request;
  request.icon = icon;
  request.title = owner ? owner->windowTitle() : namedText(NamedText::APP_TITLE);
  request.text = text;
  request.buttons = buttons;
  request.defaultButton = defaultButton;
  if (responder()) return responder()(request);

  // The text is shown as written: it may hold a file name, a record's or a translator's text.
  QMessageBox box(icon, request.title, QString(), buttons, owner);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  // The program speaks Russian whether or not the toolkit's own translations are installed.
  const struct {
    QMessageBox::StandardButton button;
    QString caption;
  } captions[] = {{QMessageBox::Yes, namedText(NamedText::CAPTION_YES)},
                  {QMessageBox::No, namedText(NamedText::CAPTION_NO)},
                  {QMessageBox::Cancel, namedText(NamedText::CAPTION_CANCEL)},
                  {QMessageBox::Ok, QStringLiteral("OK")}};
  for (const auto& c : captions) {
    if (QAbstractButton* b = box.button(c.button)) b->setText(c.caption);
  }
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  box.setWindowModality(Qt::ApplicationModal);
  const int result = box.exec();
  return static_cast<QMessageBox::StandardButton>(result);
}

void setMessageResponder(MessageResponder r) { responder() = std::move(r); }

bool askYesNo(const QString& question) {
  return showMessage(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

void showFailure(const Status& status) {
  QString text = status.message();
  if (!status.details().isEmpty()) text += QStringLiteral("\n\n") + status.details();
  showMessage(QMessageBox::Critical, text);
}

Reporter messageBoxReporter() {
  Reporter reporter;
  reporter.ask = askYesNo;
  reporter.warn = [](const QString& message) { showMessage(QMessageBox::Warning, message); };
  reporter.inform = [](const QString& message) { showMessage(QMessageBox::Information, message); };
  reporter.fail = showFailure;
  return reporter;
}

}  // namespace tisnar
