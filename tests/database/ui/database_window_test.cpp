// SPDX-License-Identifier: GPL-3.0-or-later
// The database window driven as a user drives it: clicks on the views, the list and the
// buttons, typing into the form. Questions are answered by a hook. With
// TISNAR_SCREENSHOT_DIR set, the three views are saved as pictures.
#include "database/ui/database_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "database/store_fixture.h"
#include "texts/named_texts.h"

namespace tisnar {
namespace {

using enum DataField;
using K = RecordKind;

// Drives one DatabaseWindow on a fixture's store; the fixture must outlive it. Each question asked
// of the window is logged and answered with `answer`, and every message and failure is kept in
// order.
struct Window {
  test::StoreFixture& f;
  std::unique_ptr<DatabaseWindow> w;
  QStringList asked;
  QStringList told;
  QStringList errors;
  bool answer = true;
  // The lambdas capture `this`, so they fill this object's lists.
  Reporter reporter{.ask =
                        [this](const QString& q) {
                          asked << q;
                          return answer;
                        },
                    .inform = [this](const QString& m) { told << m; },
                    .fail = [this](const Status& s) { errors << s.message(); }};

  explicit Window(test::StoreFixture& fixture) : f(fixture) { open(); }

  // A new run of the program: a window created afresh on the same store.
  void open() {
    // Replacing `w` destroys any window opened before, as closing the program would.
    w = std::make_unique<DatabaseWindow>(f.store, reporter);
    w->show();
    // Lets the window lay itself out before the first click, so widget geometry is valid.
    QApplication::processEvents();
  }

  void view(K kind) {
    // Any kind other than company or person selects the private view.
    QRadioButton* b = kind == K::rkCompany ? w->companiesButton()
                      : kind == K::rkPerson ? w->employeesButton()
                                            : w->privateButton();
    // The click lands 5 pixels from the left edge, halfway down, so it hits the button rather than
    // its surroundings.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
  }
  void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // With `twice`, a double click follows the single click at the centre of the same row, the way a
  // real double click first selects the row.
  void clickEntry(int row, bool twice = false) {
    QListWidget* list = w->recordList();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  void type(DataField field, const QString& text) {
    QLineEdit* e = w->edit(field);
    e->setFocus();
    e->selectAll();
    // QTest::keyClicks knows ASCII only; a key event carrying the text types any letter
    for (QChar c : text) {
      // Key_unknown with the text attached makes QLineEdit insert that character, whatever it is.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(e, &press);
      QApplication::sendEvent(e, &release);
    }
  }
  QStringList entries() const {
    QStringList out;
    for (int i = 0; i < w->recordList()->count(); ++i) out << w->recordList()->item(i)->text();
    return out;
  }
  QString text(DataField field) const { return w->edit(field)->text(); }
  // Does nothing unless TISNAR_SCREENSHOT_DIR is set and non-empty. Events are processed first so
  // the grab shows the window fully painted.
  void shoot(const QString& name) {
    const QString dir = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
  }
};

// The read's result is ignored: on a failed read the test sees whatever `r` holds after the call.
ContactRecord readBack(const QString& path) {
  ContactRecord r;
  (void)RecordStore::read(path, &r);
  return r;
}

// Counts only .bcdb files directly in `folder`, not in its subfolders.
int fileCount(const QString& folder) {
  return int(QDir(folder).entryList({QStringLiteral("*.bcdb")}, QDir::Files).size());
}

// Each kind runs on its own fresh fixture that holds company 5 with a phone number, so the
// employees view has a company to work under.
TEST(DatabaseWindow, CreateSaveEditDeleteInEachView) {
  const struct {
    K kind;
    NamedText newEntry;
    NamedText deleteQuestion;
  } cases[] = {
      {K::rkCompany, NamedText::ITEM_NEW_COMPANY, NamedText::MSG_DEL_COMPANY},
      {K::rkPerson, NamedText::ITEM_NEW_PERSON, NamedText::MSG_DEL_PERSON},
      {K::rkPrivate, NamedText::ITEM_NEW_SPEC, NamedText::MSG_DEL_SPEC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    test::StoreFixture f;
    f.company(5, QStringLiteral("Альфа"), QStringLiteral("+7 111"));
    Window win(f);
    win.view(c.kind);
    ASSERT_EQ(win.w->view(), c.kind);
    // In the employees view this counts company 5's employees, which start at none.
    const int before = win.entries().size();

    win.click(win.w->createButton());
    EXPECT_EQ(win.entries().last(), namedText(c.newEntry));
    // A just-created entry has nothing to save until a field is typed into.
    EXPECT_FALSE(win.w->saveButton()->isEnabled());
    win.type(nameField(c.kind), QStringLiteral("Новое имя"));
    win.type(vnEmail, QStringLiteral("a@b.ru"));
    EXPECT_TRUE(win.w->saveButton()->isEnabled());
    EXPECT_TRUE(win.w->loadButton()->isEnabled());
    win.click(win.w->saveButton());
    EXPECT_FALSE(win.w->saveButton()->isEnabled());
    EXPECT_EQ(win.entries().size(), before + 1);
    EXPECT_EQ(win.entries().last(), "Новое имя");

    // fresh counters: the first new record of a kind is number 2
    const QString path = c.kind == K::rkPerson ? f.store.recordPath(K::rkPerson, 2, 5) : f.store.recordPath(c.kind, 2);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(readBack(path)[vnEmail], "a@b.ru");
    // A new employee's form starts with the company's phone, and that value is what gets saved.
    if (c.kind == K::rkPerson) EXPECT_EQ(readBack(path)[vnPhone1], "+7 111");  // started from the company's

    // edit and save again: the same file
    win.type(vnEmail, QStringLiteral("c@d.ru"));
    win.click(win.w->saveButton());
    EXPECT_EQ(readBack(path)[vnEmail], "c@d.ru");
    // The company folder holds company 5 plus the new number 2, giving 2 files. The other kinds'
    // folders hold only the new record.
    EXPECT_EQ(fileCount(QFileInfo(path).absolutePath()), c.kind == K::rkCompany ? 2 : 1);

    // delete, after the question of the view
    win.clickEntry(win.entries().size() - 1);
    win.click(win.w->deleteButton());
    // The question is the general delete text followed by the view's own text.
    EXPECT_EQ(win.asked.last(), namedText(NamedText::MSG_DEL_GENERAL) + namedText(c.deleteQuestion));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(win.entries().size(), before);
    EXPECT_TRUE(win.errors.isEmpty());
  }
}

// Saving an entry whose name field is empty is refused with the view's message. The load button
// stays disabled and no file is written.
TEST(DatabaseWindow, AnEmptyNameIsRefusedWithTheViewsMessage) {
  const struct {
    K kind;
    NamedText message;
  } cases[] = {{K::rkCompany, NamedText::MSG_ENTER_COMPANY},
               {K::rkPerson, NamedText::MSG_ENTER_NAME},
               {K::rkPrivate, NamedText::MSG_ENTER_SPEC}};
  for (const auto& c : cases) {
    test::StoreFixture f;
    f.company(5, QStringLiteral("Альфа"));
    Window win(f);
    win.view(c.kind);
    win.click(win.w->createButton());
    win.type(vnInfo2, QStringLiteral("без имени"));
    win.click(win.w->saveButton());
    EXPECT_EQ(win.told, QStringList{namedText(c.message)});
    EXPECT_FALSE(win.w->loadButton()->isEnabled());
    // For companies the one file is company 5 itself. For the other kinds the folder stays empty.
    EXPECT_EQ(fileCount(f.store.folder(c.kind, 5)), c.kind == K::rkCompany ? 1 : 0);
  }
}

// The three views are visited in turn on one window. Each view must enable exactly the edits not
// listed for it, and only the employees view shows the company drop-down.
TEST(DatabaseWindow, EnablingFollowsTheView) {
  test::StoreFixture f;
  f.company(5, QStringLiteral("Альфа"), QStringLiteral("+7 111"));
  Window win(f);
  const struct {
    K kind;
    QList<DataField> disabled;
  } cases[] = {
      {K::rkCompany, {vnPerson, vnJob}},
      {K::rkPrivate, {vnCompany}},
      // a company without employees: its own phones show, the person edits stay shut
      {K::rkPerson, {vnCompany, vnSlogan, vnDesc, vnAdres, vnSite, vnPerson, vnJob, vnPhone1, vnPhone2, vnEmail, vnInfo2}},
  };
  for (const auto& c : cases) {
    win.view(c.kind);
    // The field number is streamed with a failure, so the failing edit can be identified.
    for (DataField fld : allDataFields()) EXPECT_EQ(win.w->edit(fld)->isEnabled(), !c.disabled.contains(fld)) << int(fld);
    EXPECT_EQ(win.w->companyList()->isVisible(), c.kind == K::rkPerson);
  }
  // After the last case (the employees view), the company's phone is still shown.
  EXPECT_EQ(win.text(vnPhone1), "+7 111");
  // The create button is bold while the list is empty and loses the bold once an entry exists.
  EXPECT_TRUE(win.w->createButton()->font().bold());  // the list is empty
  win.click(win.w->createButton());
  EXPECT_TRUE(win.w->edit(vnPerson)->isEnabled());
  EXPECT_FALSE(win.w->createButton()->font().bold());
}

// The first window lives in the inner block and is destroyed before `next` opens on the same
// store. This checks that the drop-down choice survives a new run.
TEST(DatabaseWindow, EmployeesViewRemembersTheCompany) {
  test::StoreFixture f;
  f.company(3, QStringLiteral("Альфа"));
  f.company(4, QStringLiteral("Бета"));
  f.company(7, QStringLiteral("Гамма"));
  f.employee(4, 20, QStringLiteral("Петров"));
  {
    Window win(f);
    const int beta = win.entries().indexOf("Бета");
    win.clickEntry(beta);
    win.view(K::rkPerson);
    EXPECT_EQ(win.w->companyList()->currentText(), "Бета");
    EXPECT_EQ(win.entries(), QStringList{"Петров"});
    EXPECT_EQ(win.text(vnPerson), "Петров");

    // a double click in the companies view opens that company's employees
    win.view(K::rkCompany);
    const int gamma = win.entries().indexOf("Гамма");
    // A double click on Гамма switches to its employees, and Гамма has none.
    win.clickEntry(gamma, true);
    EXPECT_EQ(win.w->view(), K::rkPerson);
    EXPECT_EQ(win.w->companyList()->currentText(), "Гамма");
    EXPECT_TRUE(win.entries().isEmpty());

    // a choice in the drop-down is kept for the next run
    QComboBox* list = win.w->companyList();
    const int alpha = list->findText("Альфа");
    list->setCurrentIndex(alpha);
    // setCurrentIndex does not emit activated, which fires only on user interaction, so it is
    // emitted by hand as a user's pick would.
    Q_EMIT list->activated(alpha);
    // The stored index equals the drop-down row that was chosen.
    EXPECT_EQ(f.store.baseIndex(), alpha);
  }
  Window next(f);
  next.view(K::rkPerson);
  EXPECT_EQ(next.w->companyList()->currentText(), "Альфа");
}

// A created entry that was never saved has no file behind it. Selecting it clears the form, and
// deleting it removes only the list entry.
TEST(DatabaseWindow, UnsavedEntries) {
  test::StoreFixture f;
  f.company(3, QStringLiteral("Альфа"), QStringLiteral("+7 111"));
  Window win(f);
  EXPECT_EQ(win.text(vnCompany), "Альфа");
  win.click(win.w->createButton());
  win.type(vnCompany, QStringLiteral("Черновик"));
  win.answer = false;
  win.clickEntry(0);  // back to the saved company, not offered (a click is no close)
  EXPECT_EQ(win.text(vnCompany), "Альфа");
  win.clickEntry(1);  // the new entry matches no record: the form is cleared
  EXPECT_EQ(win.text(vnCompany), "");
  EXPECT_EQ(win.text(vnPhone1), "");
  EXPECT_TRUE(win.w->recordFile().isEmpty());

  win.answer = true;
  win.click(win.w->deleteButton());
  EXPECT_EQ(win.entries(), QStringList{"Альфа"});
  // Company 3's file is still the only one, so deleting the unsaved entry touched no file.
  EXPECT_EQ(fileCount(f.store.folder(K::rkCompany)), 1);
}

// Both entries show the same text, so the checks go by recordFile(). Each row must read and write
// its own file.
TEST(DatabaseWindow, TwoCompaniesOfOneNameKeepTheirOwnFiles) {
  test::StoreFixture f;
  const QString first = f.company(3, QStringLiteral("Двойник"), QStringLiteral("первый"));
  const QString second = f.company(8, QStringLiteral("Двойник"), QStringLiteral("второй"));
  Window win(f);
  ASSERT_EQ(win.entries(), (QStringList{"Двойник", "Двойник"}));
  for (int row : {0, 1}) {
    win.clickEntry(row);
    const QString path = win.w->recordFile();
    EXPECT_EQ(win.text(vnPhone1), readBack(path)[vnPhone1]);
    win.type(vnSite, QStringLiteral("site%1").arg(row));
    win.click(win.w->saveButton());
    EXPECT_EQ(readBack(path)[vnSite], QStringLiteral("site%1").arg(row));
  }
  EXPECT_NE(readBack(first)[vnSite], readBack(second)[vnSite]);
  // the keys move through the list as the mouse does
  win.clickEntry(0);
  const QString top = win.w->recordFile();
  // A Down key in the list changes the shown record just as a click would.
  QTest::keyClick(win.w->recordList(), Qt::Key_Down);
  EXPECT_NE(win.w->recordFile(), top);
  EXPECT_EQ(win.text(vnSite), readBack(win.w->recordFile())[vnSite]);
  win.clickEntry(0);
  const QString shown = win.w->recordFile();
  win.click(win.w->deleteButton());
  EXPECT_FALSE(QFileInfo::exists(shown));
  EXPECT_EQ(fileCount(f.store.folder(K::rkCompany)), 1);
}

// Each pass opens a new window on the same store. With No the file keeps its empty slogan, and
// with Yes it gets "да". In both cases the window closes.
TEST(DatabaseWindow, ClosingWithPendingChangesAsks) {
  test::StoreFixture f;
  const QString path = f.company(3, QStringLiteral("Альфа"));
  for (bool yes : {false, true}) {
    Window win(f);
    win.type(vnSlogan, yes ? QStringLiteral("да") : QStringLiteral("нет"));
    win.answer = yes;
    win.click(win.w->closeButton());
    EXPECT_EQ(win.asked, QStringList{namedText(NamedText::MSG_SAVE_CHANGES)});
    EXPECT_EQ(readBack(path)[vnSlogan], yes ? "да" : "");
    EXPECT_FALSE(win.w->isVisible());
  }
}

// "Да" to the closing question when the save is refused (no name) keeps the window and the
// form: nothing is closed, cleared or started anew.
TEST(DatabaseWindow, ARefusedSaveKeepsTheFormOpen) {
  test::StoreFixture f;
  f.company(3, QStringLiteral("Альфа"));
  Window win(f);
  win.click(win.w->createButton());
  win.type(vnPhone1, QStringLiteral("+7 222"));
  win.answer = true;
  // Both the close button and the create button ask first. After Yes and a refused save,
  // everything stays as it was.
  for (QPushButton* b : {win.w->closeButton(), win.w->createButton()}) {
    win.asked.clear();
    win.told.clear();
    win.click(b);
    EXPECT_EQ(win.asked, QStringList{namedText(NamedText::MSG_SAVE_CHANGES)});
    EXPECT_EQ(win.told, QStringList{namedText(NamedText::MSG_ENTER_COMPANY)});
    EXPECT_TRUE(win.w->isVisible());
    EXPECT_EQ(win.text(vnPhone1), "+7 222");
    EXPECT_EQ(win.entries(), (QStringList{"Альфа", namedText(NamedText::ITEM_NEW_COMPANY)}));
    EXPECT_TRUE(win.w->saveButton()->isEnabled());
  }
  // answered No, the window closes without the edits
  win.answer = false;
  win.click(win.w->closeButton());
  EXPECT_FALSE(win.w->isVisible());
  EXPECT_EQ(fileCount(f.store.folder(K::rkCompany)), 1);
}

// Every way of leaving an entry with edits asks first: No shows the other entry, Yes saves
// and then shows it, Yes with a refused save stays on the edited entry.
TEST(DatabaseWindow, LeavingAnEditedEntryAsks) {
  // Each way of leaving is tried with three answers. Only the answer that ends in a refused save
  // keeps the edited entry, its row, its file and its company.
  const struct {
    const char* name;
    K view;
    std::function<void(Window&)> leave;
  } ways[] = {
      {"click", K::rkCompany, [](Window& w) { w.clickEntry(1); }},
      {"arrow key", K::rkCompany, [](Window& w) { QTest::keyClick(w.w->recordList(), Qt::Key_Down); }},
      {"view switch", K::rkCompany, [](Window& w) { w.view(K::rkPrivate); }},
      {"company switch", K::rkPerson, [](Window& w) {
         QComboBox* companies = w.w->companyList();
         // The selection moves down, or up when it is already on the last company, so the
         // drop-down always changes.
         const bool last = companies->currentIndex() == companies->count() - 1;
         QTest::keyClick(companies, last ? Qt::Key_Up : Qt::Key_Down);
       }},
  };
  for (const auto& way : ways) {
    for (int answer : {0, 1, 2}) {  // No, Yes, Yes with the name cleared
      SCOPED_TRACE(std::string(way.name) + " " + std::to_string(answer));
      test::StoreFixture f;
      f.company(3, QStringLiteral("Альфа"), QStringLiteral("+7 111"));
      f.company(4, QStringLiteral("Бета"), QStringLiteral("+7 444"));
      f.employee(3, 10, QStringLiteral("Петров"));
      f.employee(4, 11, QStringLiteral("Сидоров"));
      Window win(f);
      win.view(way.view);
      win.clickEntry(0);
      const DataField name = way.view == K::rkCompany ? vnCompany : vnPerson;
      // In the employees view the record being edited is the employee, so its file comes from
      // employeeFile().
      const QString file = way.view == K::rkCompany ? win.w->recordFile() : win.w->employeeFile();
      const QString original = win.text(name);
      const QString company = win.w->companyList()->currentText();
      ASSERT_FALSE(file.isEmpty());
      // the third case rubs the name out: its save is refused
      const QString edited = answer == 2 ? QString() : QStringLiteral("Изменено");
      win.type(name, answer == 2 ? QStringLiteral("x") : edited);
      // Backspace erases the "x", so the name becomes empty while the entry counts as edited.
      if (answer == 2) QTest::keyClick(win.w->edit(name), Qt::Key_Backspace);
      win.answer = answer != 0;
      win.asked.clear();
      way.leave(win);
      EXPECT_EQ(win.asked, QStringList{namedText(NamedText::MSG_SAVE_CHANGES)});
      if (answer == 2) {
        EXPECT_EQ(win.told.size(), 1);
        EXPECT_EQ(win.w->view(), way.view);
        EXPECT_TRUE(win.w->saveButton()->isEnabled());
        EXPECT_EQ(win.text(name), "");
        EXPECT_EQ(way.view == K::rkCompany ? win.w->recordFile() : win.w->employeeFile(), file);
        // The list stays on row 0, the entry being left.
        EXPECT_EQ(win.w->recordList()->currentRow(), 0);
        if (way.view == K::rkPerson) {
          EXPECT_EQ(win.w->companyList()->currentText(), company);
        }
        // The refused save writes nothing, so the file still holds the original name.
        EXPECT_EQ(readBack(file)[name], original);
      } else {
        EXPECT_FALSE(win.w->saveButton()->isEnabled());
        // The form now shows the other entry, so its name is not the edited text.
        EXPECT_NE(win.text(name), edited);
        // Only Yes (answer 1) writes the edited name, and No leaves the file as it was.
        EXPECT_EQ(readBack(file)[name], answer == 1 ? edited : original);
      }
    }
  }
}

// The record is written straight to the store with a logo mode and reference. The window opens
// showing it, and a save from the form must bring both logo values back unchanged.
TEST(DatabaseWindow, ASaveKeepsTheRecordsLogo) {
  test::StoreFixture f;
  ContactRecord r;
  r[vnCompany] = QStringLiteral("С логотипом");
  r.logoMode = LogoMode::CatLogo;
  r.logoRef = QStringLiteral("Logos\\Auto\\3.png");
  const QString path = f.store.recordPath(K::rkCompany, 3);
  ASSERT_TRUE(RecordStore::write(path, K::rkCompany, r));
  Window win(f);
  win.type(vnSite, QStringLiteral("example.ru"));
  win.click(win.w->saveButton());
  const ContactRecord back = readBack(path);
  EXPECT_EQ(back[vnSite], "example.ru");
  EXPECT_EQ(back.logoMode, LogoMode::CatLogo);
  EXPECT_EQ(back.logoRef, r.logoRef);
}

// With no company at all, creating an employee only informs the user. No entry is added and no
// Person folder is created.
TEST(DatabaseWindow, NoCompanyNoEmployee) {
  test::StoreFixture f;
  Window win(f);
  win.view(K::rkPerson);
  win.click(win.w->createButton());
  EXPECT_EQ(win.told.size(), 1);
  EXPECT_TRUE(win.entries().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(f.store.userDataFolder() + QStringLiteral("Data/Base/Person")));
}

// Record 4's file holds bytes that are not a record. Only the intact company is listed, and
// returning to the companies view does not report the damage a second time.
TEST(DatabaseWindow, ADamagedRecordIsToldOnceAndSkipped) {
  test::StoreFixture f;
  f.company(3, QStringLiteral("Целая"));
  QDir().mkpath(f.store.folder(K::rkCompany));
  QFile bad(f.store.recordPath(K::rkCompany, 4));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("garbage");
  bad.close();
  Window win(f);
  EXPECT_EQ(win.entries(), QStringList{"Целая"});
  win.view(K::rkPrivate);
  win.view(K::rkCompany);
  EXPECT_EQ(win.errors.size(), 1);
}

TEST(DatabaseWindow, Screenshots) {
  test::StoreFixture f;
  f.company(3, QStringLiteral("ООО «Ромашка»"), QStringLiteral("+7 495 123-45-67"));
  f.company(4, QStringLiteral("ЗАО Вектор"));
  f.employee(3, 10, QStringLiteral("Иван Петров"));
  f.employee(3, 11, QStringLiteral("Анна Сидорова"));
  f.specialist(2, QStringLiteral("Мария Волкова"));
  Window win(f);
  win.clickEntry(win.entries().indexOf(QStringLiteral("ООО «Ромашка»")));
  win.shoot(QStringLiteral("database_companies"));
  win.view(K::rkPerson);
  win.shoot(QStringLiteral("database_employees"));
  win.view(K::rkPrivate);
  win.shoot(QStringLiteral("database_private"));

  // the question before an edited entry is left, drawn over the window as it is shown
  const QString dir = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  win.view(K::rkCompany);
  win.clickEntry(win.entries().indexOf(QStringLiteral("ООО «Ромашка»")));
  win.type(vnSlogan, QStringLiteral("Визитки за один день"));
  QImage shot;
  // This replaces the reporter's ask for the rest of the test. It shows a real question box, grabs
  // both the window and the box, and paints the box centred on the window picture inside a dark
  // grey frame. For example, a 600×400 window and a 300×120 box put the box at (150, 140).
  win.reporter.ask = [&](const QString& question) {
    QMessageBox box(QMessageBox::Question, win.w->windowTitle(), question,
                    QMessageBox::Yes | QMessageBox::No, win.w.get());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.show();
    QApplication::processEvents();
    shot = win.w->grab().toImage();
    const QImage asked = box.grab().toImage();
    QPainter p(&shot);
    p.setPen(Qt::darkGray);
    const QRect at(QPoint((shot.width() - asked.width()) / 2, (shot.height() - asked.height()) / 2),
                   asked.size());
    p.drawImage(at.topLeft(), asked);
    p.drawRect(at.adjusted(-1, -1, 0, 0));
    // Answering No leaves the edited slogan unsaved while the list moves on.
    return false;
  };
  win.clickEntry(win.entries().indexOf(QStringLiteral("ЗАО Вектор")));
  // `shot` is filled only inside ask, so a null image means leaving the edited entry asked no
  // question.
  ASSERT_FALSE(shot.isNull());
  shot.save(QDir(dir).filePath(QStringLiteral("database_leave_question.png")));
}

}  // namespace
}  // namespace tisnar
