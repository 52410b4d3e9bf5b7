// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include "platform/settings_store.h"
#include "texts/named_texts.h"
#include "app/application.h"
#include "app/data_strip.h"
#include "app/message_box.h"
#include "app/property_panel.h"
#include "app/shell_commands.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>
#include <QHash>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace tisnar {
namespace {

// Each test gets a settings file in the scratch folder and a message responder that records every
// request and replies with answer_. Close questions therefore run without a user.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initShellResources();
    settings_ = std::make_unique<SettingsStore>(
        QDir(test::scratchDir()).filePath(QStringLiteral("Tisnar Cards.ini")));
    // The lambda reads answer_ when each question is asked, so a test can change the reply between
    // windows.
    setMessageResponder([this](const MessageRequest& r) {
      asked_.push_back(r);
      return answer_;
    });
  }
  // Resets both global hooks so later tests do not call lambdas that capture a destroyed fixture.
  void TearDown() override {
    setMessageResponder({});
    setEscapedErrorHandler({});
  }

  // Every window reads the same settings store, so a window made later in a test sees what an
  // earlier one wrote on close.
  std::unique_ptr<MainWindow> makeWindow() {
    return std::make_unique<MainWindow>(*settings_, CurrentDataRoots());
  }

  // Shows the window as start-up does and lets it take its first activation.
  void showAndActivate(MainWindow& w) {
    w.showInStoredState();
    w.activateWindow();
    // On a display without a window manager, activation may not arrive within 2 s. A
    // WindowActivate event is then sent directly, because first activation is what turns size
    // persistence on.
    if (!QTest::qWaitForWindowActive(&w, 2000)) {
      QEvent activate(QEvent::WindowActivate);
      QApplication::sendEvent(&w, &activate);
    }
    ASSERT_TRUE(w.sizePersistence());
  }

  // Returns -1 for an absent key, which the tests read as "never written".
  int stored(QStringView name) const {
    return settings_->RegReadInteger(kSettingsBranch, name, -1);
  }

  std::unique_ptr<SettingsStore> settings_;
  std::vector<MessageRequest> asked_;
  // With No as the default, a close question closes without saving the project.
  QMessageBox::StandardButton answer_ = QMessageBox::No;
};

// Both an absent file and a damaged one are expected to give a 1024x768 client size, state 2
// (maximized), and each data field showing its sample text.
TEST_F(MainWindowTest, EmptyOrDamagedStoreOpensMaximizedWithDefaults) {
  const QByteArray stores[] = {QByteArray(), QByteArray("\x01\xff[General\nWindowWidth=x\n==\n")};
  for (const QByteArray& content : stores) {
    // On the first pass nothing is written, so the store file is absent. The second pass writes
    // damaged bytes over it.
    if (!content.isEmpty()) {
      QFile file(settings_->filePath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    auto w = makeWindow();
    EXPECT_EQ(w->storedClientSize(), QSize(1024, 768));
    EXPECT_EQ(w->storedWindowState(), 2);
    for (const DataFieldInfo& field : kDataFields) {
      EXPECT_EQ(w->dataStrip()->edit(field.key)->text(), field.sample.toString());
    }
    w->showInStoredState();
    EXPECT_TRUE(w->isMaximized());
    // nothing is written before the first activation
    EXPECT_EQ(stored(u"WindowState"), -1);
    EXPECT_EQ(stored(u"WindowWidth"), -1);
    // The window is hidden, not closed, so the close path that stores the data fields is not taken
    // between passes.
    w->hide();
  }
}

// While the window is maximized, a resize is expected to store only WindowState. Width and height
// stay absent, so the last normal size is not overwritten.
TEST_F(MainWindowTest, ResizingWhileMaximizedWritesOnlyWindowState) {
  auto w = makeWindow();
  showAndActivate(*w);
  ASSERT_TRUE(w->isMaximized());
  // The resize event is delivered directly with a new size of 1300x900 and the current size as the
  // old one, bypassing the window system.
  QResizeEvent resize(QSize(1300, 900), w->size());
  QApplication::sendEvent(w.get(), &resize);
  EXPECT_EQ(stored(u"WindowState"), 2);
  EXPECT_EQ(stored(u"WindowWidth"), -1);
  EXPECT_EQ(stored(u"WindowHeight"), -1);
}

TEST_F(MainWindowTest, ResizingInNormalStateWritesTheClientSize) {
  // Storing state 0 first makes the window open in normal state, where resizes are written.
  settings_->RegWriteInteger(kSettingsBranch, u"WindowState", 0);
  auto w = makeWindow();
  w->showInStoredState();
  w->resize(1111, 777);  // before the first activation: not written
  EXPECT_EQ(stored(u"WindowWidth"), -1);
  showAndActivate(*w);
  w->resize(1200, 800);
  // Lets the pending resize be handled before the store is read.
  QApplication::processEvents();
  EXPECT_EQ(stored(u"WindowWidth"), 1200);
  EXPECT_EQ(stored(u"WindowHeight"), 800);
  EXPECT_EQ(stored(u"WindowState"), 0);
}

// Stored state 1 is expected to open the window minimized.
TEST_F(MainWindowTest, StoredMinimizedStateStartsMinimized) {
  settings_->RegWriteInteger(kSettingsBranch, u"WindowState", 1);
  auto w = makeWindow();
  w->showInStoredState();
  EXPECT_TRUE(w->isMinimized());
}

// An empty string stored for vnCompany is expected to stay empty rather than fall back to the
// sample. vnJob, which is not stored, shows its sample.
TEST_F(MainWindowTest, DataFieldTextsSurviveARunIncludingEmptyOnes) {
  settings_->RegWriteString(kSettingsBranch, u"vnCompany", QString());
  settings_->RegWriteString(kSettingsBranch, u"vnPerson", QStringLiteral("Иван Петров"));
  auto w = makeWindow();
  EXPECT_EQ(w->dataStrip()->edit(u"vnCompany")->text(), QString());
  EXPECT_EQ(w->dataStrip()->edit(u"vnPerson")->text(), QStringLiteral("Иван Петров"));
  EXPECT_EQ(w->dataStrip()->edit(u"vnJob")->text(), QStringLiteral("Sales Manager"));

  showAndActivate(*w);
  // End moves the cursor first, so the typed text is appended to the slogan rather than put at its
  // start.
  QTest::keyClick(w->dataStrip()->edit(u"vnSlogan"), Qt::Key_End);
  QTest::keyClicks(w->dataStrip()->edit(u"vnSlogan"), QStringLiteral(" and more"));
  w->dataStrip()->edit(u"vnEmail")->clear();
  answer_ = QMessageBox::No;
  // Answering No closes without saving the project but still stores the data fields, and the next
  // window reads them back.
  ASSERT_TRUE(w->close());

  auto next = makeWindow();
  EXPECT_EQ(next->dataStrip()->edit(u"vnSlogan")->text(),
            QStringLiteral("Best software solutions and more"));
  EXPECT_EQ(next->dataStrip()->edit(u"vnEmail")->text(), QString());
  EXPECT_EQ(next->dataStrip()->edit(u"vnCompany")->text(), QString());
}

// Each case pairs the answer to the save question with whether the window closes and how often
// saveProject fires: Cancel keeps it open, No closes without saving, and Yes saves once and
// closes.
TEST_F(MainWindowTest, CloseQuestionDecidesWhetherTheProgramGoesOn) {
  const struct {
    QMessageBox::StandardButton answer;
    bool closes;
    int saves;
  } cases[] = {
      {QMessageBox::Cancel, false, 0},
      {QMessageBox::No, true, 0},
      {QMessageBox::Yes, true, 1},
  };
  for (const auto& c : cases) {
    asked_.clear();
    auto w = makeWindow();
    int saves = 0;
    // The action is enabled by hand so its triggered signal fires and can be counted.
    w->actions().saveProject->setEnabled(true);
    QObject::connect(w->actions().saveProject, &QAction::triggered, [&] { ++saves; });
    QSignalSpy closing(w.get(), &MainWindow::closing);
    showAndActivate(*w);
    answer_ = c.answer;
    w->actions().exit->trigger();

    // Exactly one question is expected per exit, whatever the answer.
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].text, QStringLiteral("Сохранить текущий проект?"));
    EXPECT_EQ(asked_[0].title, QStringLiteral("Тиснар"));
    EXPECT_EQ(asked_[0].icon, QMessageBox::Question);
    EXPECT_EQ(asked_[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(w->isVisible(), !c.closes);
    EXPECT_EQ(closing.count(), c.closes ? 1 : 0);
    EXPECT_EQ(saves, c.saves);
    // the data fields are stored only by a close that happens
    EXPECT_EQ(settings_->RegReadString(kSettingsBranch, u"vnCompany", QString()).isEmpty(),
              !c.closes);
    // Removing the file gives the next case a store without the fields an earlier close wrote, so
    // the emptiness check stays meaningful.
    QFile::remove(settings_->filePath());
  }
}

// The window starts fully transparent and is expected to reach opacity 1 once revealed. A later
// WindowActivate event must not emit firstActivated a second time.
TEST_F(MainWindowTest, RevealsAfterStartAndActivatesOnce) {
  auto w = makeWindow();
  QSignalSpy revealed(w.get(), &MainWindow::revealed);
  QSignalSpy activated(w.get(), &MainWindow::firstActivated);
  EXPECT_EQ(w->windowOpacity(), 0.0);
  showAndActivate(*w);
  // revealed may already have fired during showAndActivate, so the test waits only when it has
  // not.
  ASSERT_TRUE(revealed.count() == 1 || revealed.wait(1000));
  EXPECT_EQ(w->windowOpacity(), 1.0);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(w.get(), &activate);
  EXPECT_EQ(activated.count(), 1);
}

// Checks the fixed sizes: minimum 1057x685, property panel 322 wide, data strip 209 high. The
// object tab is expected to appear only once the object page is shown.
TEST_F(MainWindowTest, LayoutGivesThePartsTheirPlaces) {
  auto w = makeWindow();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Тиснар"));
  EXPECT_EQ(w->minimumSize(), QSize(1057, 685));
  EXPECT_EQ(w->propertyPanel()->width(), 322);
  EXPECT_EQ(w->dataStrip()->height(), 209);
  EXPECT_EQ(w->propertyPanel()->headerCaptions(), QStringList(4, QStringLiteral("Project Design")));
  EXPECT_FALSE(w->propertyPanel()->isObjectTabVisible());
  w->propertyPanel()->showPage(PropertyPanel::ObjectPage);
  EXPECT_TRUE(w->propertyPanel()->isObjectTabVisible());
  w->actions().showGridPage->trigger();
  EXPECT_EQ(w->propertyPanel()->currentPage(), PropertyPanel::GridPage);

  auto* status = w->findChild<QLabel*>(QStringLiteral("StatusCaption"));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->width(), 200);
  w->setStatusCaption(namedText(NamedText::CAPTION_STATUS_BC));
  EXPECT_EQ(status->text(), QStringLiteral("Визитная карта"));

  DataStrip* strip = w->dataStrip();
  strip->setHighlightedField(u"vnPhone1");
  EXPECT_EQ(strip->highlightedField(), QStringLiteral("vnPhone1"));
  // An empty name clears the highlight, which then reads back as a null QString.
  strip->setHighlightedField(u"");
  EXPECT_EQ(strip->highlightedField(), QString());
  // Tag 17 is expected to map to the vnPhone1 edit, while tag 21 has no edit and gives nullptr.
  EXPECT_EQ(strip->editForTag(17), strip->edit(u"vnPhone1"));
  EXPECT_EQ(strip->editForTag(21), nullptr);

  auto* canvas = new QWidget;
  // The canvas is reparented into the CanvasSlot widget, so the window owns it and the test does
  // not delete it.
  w->setCanvasWidget(canvas);
  EXPECT_EQ(w->canvasWidget(), canvas);
  EXPECT_EQ(canvas->parentWidget()->objectName(), QStringLiteral("CanvasSlot"));
}

TEST_F(MainWindowTest, MenusToolbarAndShortcutsAreInPlace) {
  auto w = makeWindow();
  QStringList titles;
  for (QAction* a : w->menuBar()->actions()) {
    // Only visible menus are collected, so hidden menu-bar entries do not change the expected
    // list.
    if (a->isVisible()) titles << a->text();
  }
  EXPECT_EQ(titles, QStringList({"Файл", "Правка", "Вид", "Объект", "Дизайн", "База данных",
                                 "Справка"}));

  const MainActions& a = w->actions();
  const struct {
    QAction* action;
    QKeySequence key;
  } shortcuts[] = {
      {a.newCard, QKeySequence(Qt::CTRL | Qt::Key_N)},   {a.openProject, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {a.saveProject, QKeySequence(Qt::CTRL | Qt::Key_S)}, {a.openDatabase, QKeySequence(Qt::CTRL | Qt::Key_B)},
      {a.newRecord, QKeySequence(Qt::CTRL | Qt::Key_R)},   {a.fullScreenPreview, QKeySequence(Qt::CTRL | Qt::Key_F)},
      {a.help, QKeySequence(Qt::Key_F1)},        {a.undo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {a.redo, QKeySequence(Qt::CTRL | Qt::Key_Y)},
      // the desktop's habits on top of the program's own keys
      {a.printCards, QKeySequence(Qt::CTRL | Qt::Key_P)},  {a.exit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
  };
  for (const auto& s : shortcuts) EXPECT_EQ(s.action->shortcut(), s.key) << s.action->text().toStdString();
  // F11 is a second shortcut beside Ctrl+F, so it is looked up in shortcuts() rather than
  // shortcut().
  EXPECT_TRUE(a.fullScreenPreview->shortcuts().contains(QKeySequence(Qt::Key_F11)));
  // No key does two things.
  QHash<QKeySequence, QString> taken;
  for (QAction* action : w->findChildren<QAction*>()) {
    for (const QKeySequence& key : action->shortcuts()) {
      EXPECT_FALSE(taken.contains(key)) << key.toString().toStdString() << ": "
                                        << taken.value(key).toStdString() << " and "
                                        << action->objectName().toStdString();
      taken.insert(key, action->objectName());
    }
  }

  auto* toolbar = w->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
  ASSERT_TRUE(toolbar);
  EXPECT_EQ(toolbar->height(), 58);
  QStringList hints;
  for (QAction* action : toolbar->actions()) {
    // Separators are recorded as "|", so the expected list shows the toolbar's grouping.
    hints << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
    if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action))) {
      // Each real tool button is expected to be 56x56 and to carry an icon.
      EXPECT_EQ(button->size(), QSize(56, 56));
      EXPECT_FALSE(button->icon().isNull());
    }
  }
  EXPECT_EQ(hints, QStringList({"Новая визитка", "Открыть проект", "Шаблоны визиток",
                                "Сохранить как...", "Печать", "|", "Отменить", "Повторить", "|",
                                "Добавить текст",
                                "Добавить фигуру", "Добавить картинку", "|",
                                "Полноэкранный просмотр", "Сайт программы", "Справка"}));

  // a drop-down button is usable exactly while one of its items is
  EXPECT_FALSE(a.addShapeButton->isEnabled());
  // Enabling one item is expected to enable its drop-down button. saveAsTiffCmyk does the same for
  // saveAsButton.
  a.addOval->setEnabled(true);
  EXPECT_TRUE(a.addShapeButton->isEnabled());
  EXPECT_FALSE(a.saveAsButton->isEnabled());
  a.saveAsTiffCmyk->setEnabled(true);
  EXPECT_TRUE(a.saveAsButton->isEnabled());
}

// The URL opener is replaced, so triggering an action records the address instead of launching a
// browser. Each action must open exactly one address.
TEST_F(MainWindowTest, HelpAndWebPagesOpenTheirAddresses) {
  auto w = makeWindow();
  QList<QUrl> opened;
  w->shellCommands()->setUrlOpener([&](const QUrl& url) {
    opened << url;
    return true;
  });
  const MainActions& a = w->actions();
  const struct {
    const char* siteSetting;  // nullptr: not set
    QAction* action;
    QString expected;
  } cases[] = {
      {nullptr, a.help, QUrl::fromLocalFile(ProgramFolder() + "Help/index.html").toString()},
      {nullptr, a.tutorial, "https://tisnar.example/tutorial.php"},
      {nullptr, a.site, "https://tisnar.example/"},
      {"https://cards.example.org", a.examples, "https://cards.example.org/examples.php"},
      {"https://cards.example.org/", a.questions, "https://cards.example.org/knowledge.php"},
      {"https://cards.example.org", a.suggestFeature, "https://cards.example.org/support.php"},
      // anything but a web address is never handed to the desktop
      {"file:///etc/passwd", a.support, "https://tisnar.example/support.php"},
      {"xdg-open; rm -rf", a.support, "https://tisnar.example/support.php"},
      {nullptr, a.orderTemplates, "https://tisnar.example/order.php"},
  };
  for (const auto& c : cases) {
    // The same store is kept across cases, so a nullptr case leaves the previous SiteAddress in
    // place. The last case therefore still holds the rejected value from before and expects the
    // default base. A stored address with a trailing slash is expected to join to the same page
    // path as one without.
    if (c.siteSetting) {
      settings_->RegWriteString(kSettingsBranch, u"SiteAddress", QString::fromUtf8(c.siteSetting));
    }
    opened.clear();
    c.action->trigger();
    ASSERT_EQ(opened.size(), 1) << c.action->text().toStdString();
    EXPECT_EQ(opened[0].toString(), c.expected);
  }
}

// The handler collects each escaped error's message. debugError is expected to report once and
// leave the window open.
TEST_F(MainWindowTest, EscapedErrorsAreReportedAndTheProgramGoesOn) {
  QStringList reports;
  setEscapedErrorHandler([&](const QString& message) { reports << message; });
  auto w = makeWindow();
  showAndActivate(*w);

  w->actions().debugError->trigger();
  EXPECT_EQ(reports, QStringList({"Error Message"}));
  EXPECT_TRUE(w->isVisible());

  // the same guard serves the top of the event loop
  EXPECT_FALSE(runGuarded([]() -> bool { throw std::logic_error("broken"); }));
  // An int thrown instead of an exception is reported as "Unknown error". runGuarded returns false
  // on any throw and the callable's own result otherwise.
  EXPECT_FALSE(runGuarded([]() -> bool { throw 42; }));
  EXPECT_TRUE(runGuarded([] { return true; }));
  EXPECT_EQ(reports, QStringList({"Error Message", "broken", "Unknown error"}));
}

}  // namespace
}  // namespace tisnar
