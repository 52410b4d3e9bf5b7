// SPDX-License-Identifier: GPL-3.0-or-later
// The program's front door: the start window at the first showing of the main window, and
// the "Файл" commands that open the wizard, the template catalogue and the saved projects.
// With TISNAR_SCREENSHOT_DIR set, each window is saved as a picture.
#include "catalogues/ui/start_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "catalogues/ui/new_card_wizard.h"
#include "documents/ui/project_name_dialog.h"
#include "catalogues/ui/saved_projects.h"
#include "catalogues/ui/template_catalogue.h"
#include "catalogues/ui/thumbnails.h"
#include "documents/card_controller.h"
#include "editor/card_editor.h"
#include "platform/settings_store.h"
#include "texts/named_texts.h"
#include "app/about_dialog.h"
#include "app/application.h"
#include "app/catalogue_binding.h"
#include "app/editor_binding.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/shell_commands.h"
#include "app/startup.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// Runs `act` once `dialog` is the active modal window (its exec() blocks the caller).
void whenModal(QWidget* dialog, std::function<void()> act) {
  // Polls every 10 ms rather than firing once, so the dialog may come up later, after other
  // windows. The timer is a child of the dialog and is named so stopWatching can find it. act runs
  // once, then the timer stops and deletes itself.
  auto* poll = new QTimer(dialog);
  poll->setObjectName(QStringLiteral("whenModal"));
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, dialog, [poll, dialog, act = std::move(act)] {
    // Waits until this very dialog is both the active modal widget and visible. Another modal
    // window above it keeps the poll going.
    if (QApplication::activeModalWidget() != dialog || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act();
  });
  poll->start();
}

// Drops the watches whenModal left on `dialog` (the window did not come up).
void stopWatching(QWidget* dialog) {
  // Needed when the watched window never opened: a leftover timer would otherwise run its action
  // during a later step of the same test.
  for (QTimer* t : dialog->findChildren<QTimer*>(QStringLiteral("whenModal"))) {
    t->stop();
    t->deleteLater();
  }
}

// Writes a picture only when TISNAR_SCREENSHOT_DIR is set, after letting pending events run.
void shoot(QWidget* w, const QString& name) {
  const QString dir = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QApplication::processEvents();
  w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Builds a main window on a scratch settings file with the start window requested. Message boxes
// get reply and are recorded in said. URLs go to opened instead of being opened.
class StartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initShellResources();
    useDecimalComma();
    // The settings file lives in the scratch folder, so each run starts from its own ini file.
    settings =
        std::make_unique<SettingsStore>(QDir(test::scratchDir()).filePath("Tisnar Cards.ini"));
    setMessageResponder([this](const MessageRequest& r) {
      said << r.text;
      return reply;
    });
    // The controller and editor are created as children of the window, so resetting window in
    // TearDown deletes them with it.
    window = std::make_unique<MainWindow>(*settings, CurrentDataRoots());
    window->shellCommands()->setUrlOpener([this](const QUrl& url) {
      opened << url;
      return true;
    });
    controller = new CardController(CurrentDataRoots(), window.get());
    editor = new CardEditor(*controller, controller->reporter(), controller->roots(), window.get());
    // startWindow set makes the first showing of the main window bring up the start window, which
    // reveal relies on.
    StartCard start;
    start.startWindow = true;
    bindEditor(*window, *editor, start);
    windows = bindCatalogues(*window, *controller, start);
    window->resize(1200, 800);
  }
  void TearDown() override {
    setMessageResponder({});
    window.reset();
  }

  // Shows the main window; `act` runs in the start window once it is up.
  void reveal(std::function<void()> act) {
    // The watch is set before show() so its timer is already running when the start window comes
    // up. qWaitFor then waits up to 5 s for finished().
    whenModal(windows.start, std::move(act));
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return finished(); }, 5000));
  }
  // True once the start window is hidden and the status bar names a card kind, which the tests
  // take as a card having been loaded.
  bool finished() const {
    return !windows.start->isVisible() && !window->statusCaption().isEmpty();
  }
  QString cardPath() const { return controller->origin().path; }

  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<MainWindow> window;
  CardController* controller = nullptr;
  CardEditor* editor = nullptr;
  CatalogueWindows windows;
  QStringList said;
  QMessageBox::StandardButton reply = QMessageBox::Yes;
  QList<QUrl> opened;
};

// Closing the start window from its close box loads the default blank card and does not count as
// started.
TEST_F(StartWindowTest, CloseBoxOnAFreshStartOpensTheDefaultCard) {
  reveal([this] {
    EXPECT_EQ(windows.start->size(), QSize(297, 271));
    EXPECT_EQ(windows.start->windowTitle(), QStringLiteral("Начало работы"));
    shoot(windows.start, QStringLiteral("start_window"));
    windows.start->close();
  });
  EXPECT_EQ(window->statusCaption(), QStringLiteral("Визитная карта"));
  EXPECT_TRUE(cardPath().endsWith(QStringLiteral("Data/Blank/5.prgi")));
  EXPECT_FALSE(windows.start->started());
}

// The URL opener records both links instead of opening them. Help is a local file and the tutorial
// a web page, and the start window stays open.
TEST_F(StartWindowTest, HelpAndTutorialLeaveTheWindowOpen) {
  reveal([this] {
    QTest::mouseClick(windows.start->helpButton(), Qt::LeftButton);
    QTest::mouseClick(windows.start->tutorialButton(), Qt::LeftButton);
    EXPECT_TRUE(windows.start->isVisible());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("Help/index.html")));
    EXPECT_TRUE(opened[1].toString().endsWith(QStringLiteral("tutorial.php")));
    windows.start->close();
  });
}

// Cancelling the template catalogue from the start window still loads the default card.
TEST_F(StartWindowTest, TemplatesCancelledOpensTheDefaultCardAndAChosenOneItself) {
  reveal([this] {
    whenModal(windows.templates, [this] {
      shoot(windows.templates, QStringLiteral("template_catalogue"));
      windows.templates->reject();
    });
    QTest::mouseClick(windows.start->templatesButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(cardPath().endsWith(QStringLiteral("Data/Blank/5.prgi")));

  // From the menu: a chosen template opens as the card of the kind chosen.
  QString chosen;
  // From the menu, kind row 1 and its second template give a copy named after the template in a
  // Temp_pers folder, opened as a contact card.
  whenModal(windows.templates, [this, &chosen] {
    windows.templates->kindList()->setCurrentRow(1);
    chosen = windows.templates->thumbnails()->files().value(1);
    windows.templates->thumbnails()->choose(chosen);
    QTest::mouseClick(windows.templates->okButton(), Qt::LeftButton);
  });
  window->actions().templateCatalogue->trigger();
  ASSERT_FALSE(chosen.isEmpty());
  EXPECT_EQ(QFileInfo(cardPath()).completeBaseName(), QFileInfo(chosen).completeBaseName());
  EXPECT_TRUE(cardPath().contains(QStringLiteral("Temp_pers")));
  EXPECT_EQ(window->statusCaption(), QStringLiteral("Контактная карта"));
  EXPECT_EQ(windows.wizard->cardKind(), CardKind::ckContactCard);
}

// A template picked from the start window is opened from its own folder under a .prgi name, not
// replaced by the default card.
TEST_F(StartWindowTest, ChosenTemplateIsNotReplacedByTheDefaultCard) {
  QString chosen;
  reveal([this, &chosen] {
    whenModal(windows.templates, [this, &chosen] {
      chosen = windows.templates->thumbnails()->files().value(0);
      windows.templates->thumbnails()->choose(chosen);
      QTest::mouseClick(windows.templates->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(windows.start->templatesButton(), Qt::LeftButton);
  });
  ASSERT_FALSE(chosen.isEmpty());
  EXPECT_EQ(cardPath(), QFileInfo(chosen).absolutePath() + u'/' +
                            QFileInfo(chosen).completeBaseName() + QStringLiteral(".prgi"));
}

// Cancelling the saved projects window still leaves the default business card loaded.
TEST_F(StartWindowTest, OpenProjectCancelledStillOpensACard) {
  reveal([this] {
    whenModal(windows.projects, [this] { windows.projects->reject(); });
    QTest::mouseClick(windows.start->openProjectButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(cardPath().endsWith(QStringLiteral("Data/Blank/5.prgi")));
  EXPECT_EQ(window->statusCaption(), QStringLiteral("Визитная карта"));
}

// Saves a contact project, then switches to a business card. The recent contact command must open
// the projects window on row 1, list exactly the saved preview, and load the project.
TEST_F(StartWindowTest, RecentContactCardsOpensTheContactProjects) {
  reveal([this] { windows.start->close(); });
  const MainActions& a = window->actions();
  ASSERT_TRUE(controller->openCard(CardKind::ckContactCard, 1));
  ASSERT_TRUE(controller->saveProject(QStringLiteral("Партнёр")));
  ASSERT_TRUE(a.recentContactCards->isEnabled());
  QStringList shown;
  whenModal(windows.projects, [this, &shown] {
    EXPECT_EQ(windows.projects->kindList()->currentRow(), 1);
    for (const QString& f : windows.projects->thumbnails()->files())
      shown << QFileInfo(f).fileName();
    shoot(windows.projects, QStringLiteral("saved_projects"));
    windows.projects->thumbnails()->choose(windows.projects->thumbnails()->files().value(0));
    QTest::mouseClick(windows.projects->loadButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(controller->openCard(CardKind::ckBusinessCard, 5));
  a.recentContactCards->trigger();
  EXPECT_EQ(shown, QStringList{QStringLiteral("Партнёр.jpg")});
  EXPECT_EQ(window->statusCaption(), QStringLiteral("Контактная карта"));
  EXPECT_TRUE(cardPath().endsWith(QStringLiteral("Партнёр.prgi")));
}

// Shoots pages 0 to 4 and answers DataNow on the data page. Four next() calls reach the last page,
// and the fifth creates the card from the first blank.
TEST_F(StartWindowTest, NewCardRunsTheWizardAndMarksTheStart) {
  reveal([this] {
    whenModal(windows.wizard, [this] {
      NewCardWizard* w = windows.wizard;
      for (int page = 0; page < 5; ++page) {
        shoot(w, QStringLiteral("wizard_page_%1").arg(page));
        if (page == NewCardWizard::DataPage) {
          w->findChild<QRadioButton*>(QStringLiteral("DataNow"))->click();
          shoot(w, QStringLiteral("wizard_page_2_data"));
        }
        if (page < 4) w->next();
      }
      w->next();  // "Создать визитку" with the first blank
    });
    QTest::mouseClick(windows.start->newCardButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(windows.start->started());
  EXPECT_TRUE(cardPath().endsWith(QStringLiteral("Data/Blank/1.prgi")));

  AboutDialog about(window.get());
  about.show();
  shoot(&about, QStringLiteral("about_window"));
  EXPECT_EQ(about.size(), QSize(466, 294));
}

// Kind4 makes the template window open on kind row 3. The typed company name, the bleed option and
// vsRus carry over into the card loaded from the chosen template.
TEST_F(StartWindowTest, WizardTemplatesTakeTheTypedDataKindAndBleed) {
  reveal([this] { windows.start->close(); });
  QString chosen;
  whenModal(windows.wizard, [this, &chosen] {
    NewCardWizard* w = windows.wizard;
    w->findChild<QRadioButton*>(QStringLiteral("Kind4"))->click();
    w->findChild<QRadioButton*>(QStringLiteral("vsRus"))->click();
    w->findChild<QCheckBox*>(QStringLiteral("UseObrez"))->setChecked(true);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("MoreButton")), Qt::LeftButton);
    w->next();
    w->next();
    w->findChild<QRadioButton*>(QStringLiteral("DataNow"))->click();
    w->findChild<QLineEdit*>(QStringLiteral("vnCompany"))->setText(QStringLiteral("ООО «Ромашка»"));
    w->next();
    // Armed while the wizard is modal; the template catalogue opens over it when UseTemplates is
    // clicked.
    whenModal(windows.templates, [this, &chosen] {
      EXPECT_EQ(windows.templates->kindList()->currentRow(), 3);
      chosen = windows.templates->thumbnails()->files().value(0);
      windows.templates->thumbnails()->choose(chosen);
      QTest::mouseClick(windows.templates->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("UseTemplates")), Qt::LeftButton);
  });
  window->actions().newCard->trigger();
  // The only message box shown on this path is the bleed notice.
  EXPECT_EQ(said, QStringList{namedText(NamedText::MSG_OBREZ)});
  ASSERT_FALSE(chosen.isEmpty());
  EXPECT_FALSE(windows.wizard->isVisible());
  EXPECT_TRUE(cardPath().contains(QStringLiteral("Temp_badge")));
  EXPECT_EQ(window->statusCaption(), QStringLiteral("Бейдж"));
  EXPECT_EQ(controller->dataField(DataField::vnCompany), QStringLiteral("ООО «Ромашка»"));
  EXPECT_EQ(controller->card().settings.bleedMm, 2);
  EXPECT_EQ(controller->card().settings.sizeChoice, SizeChoice::vsRus);
}

// Every command that puts another card in the editor asks "Сохранить текущий проект?" first
// when the card has unsaved changes: "Отмена" keeps the card and opens nothing, "Нет" goes
// on, "Да" saves through the name window and goes on only when the card was saved.
TEST_F(StartWindowTest, ReplacingAnEditedCardAsksTheSaveQuestionFirst) {
  // Four commands times four answers give 16 rounds. Each round reopens card 5 and adds a
  // rectangle so the card is modified, then sets the reply for the save question.
  reveal([this] { windows.start->close(); });
  const MainActions& a = window->actions();
  auto* names = window->findChild<ProjectNameDialog*>();
  ASSERT_NE(names, nullptr);
  // Each command goes with the window it opens when it goes on.
  const struct {
    const char* name;
    QAction* action;
    QDialog* opens;
  } commands[] = {{"new card", a.newCard, windows.wizard},
                  {"templates", a.templateCatalogue, windows.templates},
                  {"open project", a.openProject, windows.projects},
                  {"recent projects", a.recentBusinessCards, windows.projects}};
  // For each answer: whether the name window is filled in, and whether the command's window should
  // then appear.
  const struct {
    QMessageBox::StandardButton answer;
    bool nameGiven;
    bool goesOn;
  } answers[] = {{QMessageBox::Cancel, false, false},
                 {QMessageBox::No, false, true},
                 {QMessageBox::Yes, false, false},  // the name window cancelled
                 {QMessageBox::Yes, true, true}};
  int saved = 0;
  for (const auto& c : commands) {
    for (const auto& an : answers) {
      // Labels any failure with the command, the numeric answer and whether a name was given.
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(an.answer)) + (an.nameGiven ? " named" : ""));
      ASSERT_TRUE(controller->openCard(CardKind::ckBusinessCard, 5));
      controller->addRectangle();
      ASSERT_TRUE(controller->isModified());
      said.clear();
      reply = an.answer;
      // A new name each round, so the existence check below cannot see a file saved in an earlier
      // round.
      const QString project = QStringLiteral("Сохранённый %1").arg(++saved);
      // Rejects the name window or saves under this round's name. Rounds that never show it leave
      // this watch for stopWatching.
      whenModal(names, [names, project, named = an.nameGiven] {
        if (!named) {
          names->reject();
          return;
        }
        names->nameEdit()->setText(project);
        QTest::mouseClick(names->saveButton(), Qt::LeftButton);
      });
      auto shown = std::make_shared<bool>(false);
      // Held through a shared_ptr so the copy inside the timer's lambda stays valid even if that
      // timer outlives this round until deleteLater runs.
      whenModal(c.opens, [shown, dialog = c.opens] {
        *shown = true;
        dialog->reject();
      });
      // Watches left by windows that never appeared are dropped right after, so they cannot fire
      // in the next round.
      c.action->trigger();
      stopWatching(names);
      stopWatching(c.opens);
      // Exactly one question per round, whatever the answer.
      EXPECT_EQ(said, QStringList{namedText(NamedText::MSG_SAVE_PROJECT)});
      EXPECT_EQ(*shown, an.goesOn);
      // The project file exists only when a name was given and saved.
      EXPECT_EQ(QFileInfo::exists(projectFolder(controller->roots(), CardKind::ckBusinessCard) + project + QStringLiteral(".prgi")), an.nameGiven);
      // When the command does not go on, the card keeps its changes and its layer tagged 901.
      if (!an.goesOn) {
        EXPECT_TRUE(controller->isModified());
        EXPECT_NE(controller->card().canvas.layers().findByTag(901), nullptr);
      }
    }
  }
}

// "Сохранить проект" under the name of a project that exists asks before replacing it; "Нет"
// brings the name window back and leaves the project as it was.
TEST_F(StartWindowTest, SavingUnderATakenNameAsksBeforeReplacing) {
  // Saves Партнёр, keeps its bytes, then adds a rectangle so that saving again would change the
  // file.
  reveal([this] { windows.start->close(); });
  auto* names = window->findChild<ProjectNameDialog*>();
  ASSERT_NE(names, nullptr);
  ASSERT_TRUE(controller->openCard(CardKind::ckBusinessCard, 5));
  ASSERT_TRUE(controller->saveProject(QStringLiteral("Партнёр")));
  const QString file = projectFileOf(controller->card(), QStringLiteral("Партнёр"));
  // Returns an empty array if the file cannot be read, which the first check rules out.
  const auto contents = [&file] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray first = contents();
  ASSERT_FALSE(first.isEmpty());
  controller->addRectangle();

  const QString question = namedText(NamedText::MSG_REPLACE_PROJECT).arg(QStringLiteral("Партнёр"));
  for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    said.clear();
    reply = answer;
    int showings = 0;
    // Sets up its own next run before pressing Save, so a second showing of the name window after
    // No is caught. On that second showing it rejects.
    std::function<void()> name = [&] {
      if (++showings > 1) {
        names->reject();  // after "Нет": the user gives up
        return;
      }
      names->nameEdit()->setText(QStringLiteral("Партнёр"));
      whenModal(names, name);
      QTest::mouseClick(names->saveButton(), Qt::LeftButton);
    };
    whenModal(names, name);
    window->actions().saveProject->trigger();
    stopWatching(names);
    EXPECT_EQ(said, QStringList{question});
    // No brings the name window back once more and leaves the file and the modified state as they
    // were. Yes replaces the file on the first showing and clears the modified state.
    EXPECT_EQ(showings, answer == QMessageBox::No ? 2 : 1);
    EXPECT_EQ(contents() == first, answer == QMessageBox::No);
    EXPECT_EQ(controller->isModified(), answer == QMessageBox::No);
  }
}

}  // namespace
}  // namespace tisnar
