// SPDX-License-Identifier: GPL-3.0-or-later
// The error report window as the user meets it: an error escaping a command shows it with
// the report of the open card, the program goes on, and the hidden debug commands reach it
// and make template thumbnails. With TISNAR_SCREENSHOT_DIR set the window is saved as a
// picture.
#include "app/error_report_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <stdexcept>

#include "documents/card_controller.h"
#include "documents/card_io.h"
#include "card/flatten.h"
#include "platform/settings_store.h"
#include "startup/error_report.h"
#include "texts/named_texts.h"
#include "app/application.h"
#include "app/debug_binding.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/shell_commands.h"
#include "support/card_access.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// Returns the first visible ErrorReportWindow among top-level widgets, or null. A hidden report
// window is skipped.
ErrorReportWindow* shownReport() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<ErrorReportWindow*>(w); r && r->isVisible()) return r;
  return nullptr;
}

class ErrorReportWindowTest : public ::testing::Test, public test::MainWindowFixture {
 protected:
  void SetUp() override {
    // Both folders point at the scratch directory, so the template folder and any card files land
    // there.
    roots.programFolder = test::scratchDir() + u'/';
    roots.userDataFolder = test::scratchDir() + u'/';
    // Every message box is recorded and answered Ok without showing. Tests expect the list to stay
    // empty when an error goes to the report window instead.
    setMessageResponder([this](const MessageRequest& r) {
      messages << r.text;
      return QMessageBox::Ok;
    });
    makeWindow(roots);
    makeController();
    // The opener is replaced so the support button records its address instead of launching a
    // browser.
    window->shellCommands()->setUrlOpener([this](const QUrl& url) {
      opened << url.toString();
      return true;
    });
    bindDebugCommands(*window, *controller);
    installErrorReport(*window, *controller);
    reveal({1200, 800});
    window->activateWindow();
    QApplication::processEvents();
  }
  void TearDown() override {
    setMessageResponder({});
    // Both global hooks are reset so a later test does not call into this fixture's destroyed
    // members.
    setEscapedErrorHandler({});
  }

  // Every report window that comes up: its text is noted, then `act` runs on it (closing it
  // by default).
  void watchReports(std::function<void(ErrorReportWindow&)> act = {}) {
    // Parented to the window, the timer stops with it. The checks straight after each trigger
    // already see the notes, so the timer fires while the trigger call is still running and
    // reaches the shown window then.
    auto* timer = new QTimer(window.get());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [this, act] {
      ErrorReportWindow* w = shownReport();
      // The "seen" property keeps one shown window from being noted again on later ticks while it
      // stays visible.
      if (!w || w->property("seen").toBool()) return;
      w->setProperty("seen", true);
      reports << w->reportText();
      if (act) act(*w);
      // If `act` left the window open, its Close button is clicked so the triggering call can
      // return.
      if (w->isVisible()) w->findChild<QPushButton*>("CloseButton")->click();
    });
    timer->start();
  }

  DataRoots roots;
  QStringList messages, opened, reports;
};

TEST_F(ErrorReportWindowTest, DebugCommandReportsTheMessageAndTheProgramGoesOn) {
  // Layers are added so the report describes a card with content, and its layer counts can be
  // checked.
  test::mutableCard(*controller).canvas.layers().create<TBitmapLayer>()->setTag(21);
  test::mutableCard(*controller).canvas.layers().create<TBitmapLayer>()->setTag(901);
  watchReports();
  window->actions().debugError->trigger();
  window->actions().debugError->trigger();

  ASSERT_EQ(reports.size(), 2);
  // Two triggers give equal reports, so reporting changed nothing that the report describes.
  EXPECT_EQ(reports[0], reports[1]);
  const QStringList lines = reports[0].split(u'\n');
  ASSERT_EQ(lines.size(), 16);
  EXPECT_EQ(lines[0], QStringLiteral("Tisnar Cards " TISNAR_VERSION));
  EXPECT_EQ(lines[1], QStringLiteral("Message: Error Message"));
  // Only the form of the resolution line is checked, since the numbers depend on the screen.
  EXPECT_TRUE(lines[2].contains(QRegularExpression(QStringLiteral("^Resolution: \\d+x\\d+$"))));
  EXPECT_EQ(lines[3], QStringLiteral("Active form: TForm1"));
  EXPECT_EQ(lines[9], QStringLiteral("General Layers: 1"));
  EXPECT_EQ(lines[11], QStringLiteral("Text: 1"));
  EXPECT_EQ(lines[14], QStringLiteral("Rectangle: 1"));
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ErrorReportWindowTest, WithoutAnInstalledHandlerTheSameWindowShowsTheError) {
  // Even with no handler, runGuarded shows the same window and returns false.
  setEscapedErrorHandler({});
  watchReports();
  EXPECT_FALSE(runGuarded([]() -> bool { throw std::runtime_error("early"); }));
  ASSERT_EQ(reports.size(), 1);
  // Newlines on both sides show the message stands on a line of its own.
  EXPECT_TRUE(reports[0].contains(QStringLiteral("\nMessage: early\n")));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ErrorReportWindowTest, WindowLayoutTextsAndButtons) {
  // All checks run inside `act`, while the window is still shown.
  watchReports([this](ErrorReportWindow& w) {
    EXPECT_EQ(w.objectName(), QStringLiteral("ExceptionForm"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ошибка"));
    EXPECT_EQ(w.size(), QSize(419, 400));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    // The report must be centred on the main window to within one pixel.
    const QPointF offset = QRectF(w.frameGeometry()).center() - QRectF(window->frameGeometry()).center();
    EXPECT_LE(offset.manhattanLength(), 1.0);
    auto* plea = w.findChild<QLabel*>("ErrorLabel");
    ASSERT_TRUE(plea);
    EXPECT_EQ(plea->text(), namedText(NamedText::CAPTION_EXCEPTION));
    EXPECT_TRUE(plea->wordWrap());
    EXPECT_EQ(w.findChild<QLabel*>("CopyLabel")->text(),
              QStringLiteral("Пожалуйста, скопируйте и отправьте сообщение:"));
    auto* memo = w.findChild<QPlainTextEdit*>("ReportMemo");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(0xEA, 0xF2, 0xFB));
    auto* support = w.findChild<QPushButton*>("SupportButton");
    EXPECT_EQ(support->text(), QStringLiteral("Служба поддержки"));
    // Clicking Support goes through the replaced opener and leaves the window open. The recorded
    // address is checked after the trigger returns.
    support->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.findChild<QPushButton*>("CloseButton")->text(), QStringLiteral("Закрыть"));
    const QString dir = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QDir(dir).filePath("error_report.png"));
    QSignalSpy finished(&w, &QDialog::finished);
    // Closing rejects the dialog; the window is then hidden, so watchReports does not click Close
    // again.
    w.findChild<QPushButton*>("CloseButton")->click();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toInt(), int(QDialog::Rejected));
  });
  window->actions().debugError->trigger();
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(opened, QStringList{QStringLiteral("https://tisnar.example/support.php")});
}

// The thumbnails are made on a card of their own: the user's card, its unsaved changes and
// its undo steps stay, and a card that cannot be read is told, not reported as done.
TEST_F(ErrorReportWindowTest, LocalizeTemplatesRewritesThumbnailsAndLeavesTheUsersCard) {
  // One readable card named "1" is saved in a template folder under the localization folder.
  const QString folder = templateLocalizationFolder(*window) + QStringLiteral("Data/Temp_badge/A");
  TCard made;
  sizeCanvas(made);
  made.canvas.clearToWhite();
  QDir().mkpath(folder);
  ASSERT_TRUE(saveCardFiles(made, folder + QStringLiteral("/1"), true, false, false));
  // The user's card gets its own kind, a rectangle, an unsaved change and undo steps, so each can
  // be checked as untouched afterwards.
  test::mutableCard(*controller).settings.kind = CardKind::ckCompanyCard;
  controller->addRectangle();
  ASSERT_TRUE(controller->isModified());
  const QImage before = flattenCanvas(controller->card().canvas);
  const int steps = controller->undoStack().count();

  window->actions().debugLocalizeTemplates->trigger();
  EXPECT_EQ(messages, QStringList{QStringLiteral("Done!")});
  // A thumbnail 150 pixels wide shows the template's picture was rewritten.
  EXPECT_EQ(QImageReader(folder + QStringLiteral("/1.jpg")).size().width(), 150);
  EXPECT_EQ(controller->card().settings.kind, CardKind::ckCompanyCard);
  EXPECT_TRUE(controller->isModified());
  EXPECT_EQ(controller->undoStack().count(), steps);
  EXPECT_NE(controller->card().canvas.layers().findByTag(901), nullptr);
  EXPECT_EQ(flattenCanvas(controller->card().canvas), before);

  // A second, unreadable card makes one of two fail. The message then starts with "1 of 2" and
  // names the bad file instead of saying "Done!".
  QFile bad(folder + QStringLiteral("/2.prgi"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a card");
  bad.close();
  messages.clear();
  window->actions().debugLocalizeTemplates->trigger();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("1 of 2 "))) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(QStringLiteral("2.prgi")));
}

}  // namespace
}  // namespace tisnar
