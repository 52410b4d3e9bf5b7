// SPDX-License-Identifier: GPL-3.0-or-later
// The database commands in the main window: a record chosen with "Загрузить данные" reaches
// the card's data fields, its texts and the data strip; "Новая запись" opens on a new entry.
#include "database/ui/database_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include "database/store_fixture.h"
#include "database/ui/database_window.h"
#include "editor/card_editor.h"
#include "texts/named_texts.h"
#include "app/application.h"
#include "app/data_strip.h"
#include "app/editor_binding.h"
#include "app/main_actions.h"
#include "documents/card_controller.h"
#include "app/main_window.h"
#include "app/property_panel.h"

#include <QTabWidget>

namespace tisnar {
namespace {

using enum DataField;

// Each test gets a fresh scratch store and a shown main window with a card controller and editor
// bound to it, with the database commands installed on top. Questions, messages and failures land
// in the three lists instead of on screen, and every question returns `answer`.
class DatabaseCommandsTest : public ::testing::Test {
 protected:
  // The controller and editor are created with the window as their parent, so Qt deletes them
  // together with the window. The editor needs the controller, which is why the controller is made
  // first.
  void SetUp() override {
    initShellResources();
    window = std::make_unique<MainWindow>(f.settings, CurrentDataRoots());
    controller = new CardController(CurrentDataRoots(), window.get());
    editor = new CardEditor(*controller, controller->reporter(), controller->roots(), window.get());
    bindEditor(*window, *editor);
    // The spy is set up before show() so that an early `revealed` is not missed. The wait gives up
    // after 2000 ms, and the ASSERT then ends SetUp.
    QSignalSpy revealed(window.get(), &MainWindow::revealed);
    window->show();
    ASSERT_TRUE(revealed.wait(2000));
    // ask logs the question and returns `answer`, inform logs the message, and fail logs the
    // status text.
    controller->setReporter({.ask =
                                 [this](const QString& q) {
                                   asked << q;
                                   return answer;
                                 },
                             .inform = [this](const QString& m) { told << m; },
                             .fail = [this](const Status& s) { errors << s.message(); }});
    // The returned commands object is kept so that each test can set its own hooks before
    // triggering an action.
    commands = installDatabaseCommands(*window, *controller, f.store);
  }

  // Declared before the window, so the store and settings the window was built on are destroyed
  // only after the window.
  test::StoreFixture f;
  std::unique_ptr<MainWindow> window;
  // Owned by the window through Qt parenting, so these pointers are never deleted here.
  CardController* controller = nullptr;
  CardEditor* editor = nullptr;
  DatabaseCommands* commands = nullptr;
  QStringList asked;
  QStringList told;
  QStringList errors;
  bool answer = true;
};

// The first pass answers No and the second Yes, both on the same record file. In both passes the
// card receives the form's texts, but only Yes writes the slogan back to the file. The exec hook
// stands in for the modal run: it edits the slogan, presses load and returns the dialog's result.
TEST_F(DatabaseCommandsTest, LoadingWithPendingChangesAsksThenFillsTheCard) {
  const QString path = f.company(3, QStringLiteral("Альфа"), QStringLiteral("+7 111"));
  for (bool yes : {false, true}) {
    asked.clear();
    answer = yes;
    DatabaseCommands::Hooks hooks;
    hooks.exec = [](QDialog* d) {
      auto* db = static_cast<DatabaseWindow*>(d);
      d->show();
      QLineEdit* slogan = db->edit(vnSlogan);
      slogan->setText(QStringLiteral("Всегда свежие"));
      // QLineEdit::setText emits textChanged but not textEdited, so the signal a keystroke would
      // send is raised by hand.
      Q_EMIT slogan->textEdited(slogan->text());  // as typing does
      db->loadButton()->click();
      return d->result();
    };
    commands->setHooks(std::move(hooks));
    window->actions().openDatabase->trigger();

    // `asked` is cleared at the top of each pass, so exactly one save question is expected per
    // load.
    EXPECT_EQ(asked, QStringList{namedText(NamedText::MSG_SAVE_CHANGES)});
    EXPECT_EQ(editor->card().dataText(vnCompany), "Альфа");
    EXPECT_EQ(editor->card().dataText(vnSlogan), "Всегда свежие");  // the edits, saved or not
    EXPECT_EQ(editor->card().dataText(vnPerson), "");                // empty ones too
    EXPECT_EQ(window->dataStrip()->edit(u"vnPhone1")->text(), "+7 111");
    EXPECT_EQ(window->dataStrip()->edit(u"vnSlogan")->text(), "Всегда свежие");
    EXPECT_EQ(window->propertyPanel()->currentPage(), PropertyPanel::BackgroundPage);
    ContactRecord r;
    ASSERT_TRUE(RecordStore::read(path, &r));
    // In the first pass (No) the file keeps its empty slogan. In the second pass (Yes) the file
    // holds the typed text.
    EXPECT_EQ(r[vnSlogan], yes ? "Всегда свежие" : "");
  }
}

// A rectangle is added first so that the object tab and a selection exist. Loading a record must
// drop both and show the background page.
TEST_F(DatabaseCommandsTest, LoadedRecordLeavesNoObjectTabBehind) {
  f.company(3, QStringLiteral("Альфа"), QStringLiteral("+7 111"));
  // The user was working on a rectangle.
  window->actions().addRectangle->trigger();
  PropertyPanel* panel = window->propertyPanel();
  ASSERT_TRUE(panel->isObjectTabVisible());
  ASSERT_EQ(panel->tabs()->tabText(PropertyPanel::ObjectPage), namedText(NamedText::CAPTION_SHAPE));
  DatabaseCommands::Hooks hooks;
  hooks.exec = [](QDialog* d) {
    d->show();
    static_cast<DatabaseWindow*>(d)->loadButton()->click();
    return d->result();
  };
  commands->setHooks(std::move(hooks));
  window->actions().openDatabase->trigger();
  ASSERT_EQ(editor->card().dataText(vnCompany), "Альфа");
  EXPECT_EQ(controller->selection(), nullptr);
  EXPECT_FALSE(panel->isObjectTabVisible());
  EXPECT_EQ(panel->currentPage(), PropertyPanel::BackgroundPage);
}

TEST_F(DatabaseCommandsTest, NewRecordOpensOnANewEntry) {
  f.company(3, QStringLiteral("Альфа"));
  QStringList seen;
  DatabaseCommands::Hooks hooks;
  // `seen` is captured by reference and filled inside the hook, then compared after the action
  // returns.
  hooks.exec = [&seen](QDialog* d) {
    auto* db = static_cast<DatabaseWindow*>(d);
    d->show();
    seen << db->recordList()->currentItem()->text() << db->edit(vnCompany)->text();
    db->closeButton()->click();
    return d->result();
  };
  commands->setHooks(std::move(hooks));
  EXPECT_TRUE(window->actions().newRecord->isEnabled());
  window->actions().newRecord->trigger();
  // The new entry is the current list item and its company edit is empty.
  EXPECT_EQ(seen, (QStringList{namedText(NamedText::ITEM_NEW_COMPANY), ""}));
  EXPECT_EQ(editor->card().dataText(vnCompany), window->dataStrip()->edit(u"vnCompany")->text());  // closed: untouched
}

TEST_F(DatabaseCommandsTest, ImportAndExportFromTheMenu) {
  QStringList files = {test::dataDir() + QStringLiteral("/database/v40_tel_uri.vcf")};
  const QString out = test::scratchDir() + QStringLiteral("/out.vcf");
  DatabaseCommands::Hooks hooks;
  hooks.chooseImportFiles = [&files] { return files; };
  hooks.chooseExportFile = [&out] { return out; };
  commands->setHooks(std::move(hooks));

  ASSERT_TRUE(window->actions().importContacts->isEnabled());
  window->actions().importContacts->trigger();
  EXPECT_TRUE(errors.isEmpty());
  ASSERT_EQ(told.size(), 1);
  // The message text is printed on failure so that a changed wording shows in the log.
  EXPECT_TRUE(told[0].contains(QStringLiteral("компаний — 1"))) << told[0].toStdString();
  EXPECT_EQ(commands->databaseWindow()->recordList()->count(), 1);  // the window lists it at once

  files = {test::dataDir() + QStringLiteral("/database/damaged_cut.vcf")};
  window->actions().importContacts->trigger();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("damaged_cut.vcf")));
  EXPECT_EQ(f.store.list(RecordKind::rkCompany).entries.size(), 1);

  window->actions().exportContacts->trigger();
  EXPECT_TRUE(QFileInfo::exists(out));
  // The export message reports the number of cards written.
  EXPECT_EQ(told.last(), QStringLiteral("Записано карточек: 2."));
}

}  // namespace
}  // namespace tisnar
