// SPDX-License-Identifier: GPL-3.0-or-later
// "Поиск записей": the matching rules and the walk through the matches, with the questions
// answered by a hook; a Yes opens the database window on the found record.
#include "database/ui/search_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "database/record_search.h"
#include "database/store_fixture.h"
#include "database/ui/database_window.h"
#include "texts/named_texts.h"

namespace tisnar {
namespace {

using enum DataField;
using K = RecordKind;

// Checks the search at two levels. First come the free functions matchPositions and foundQuestion
// on plain lists. Then SearchWindow itself runs through the Search harness, which fills a store
// fixture, records every question and message the window sends through its Reporter, and counts
// calls of the openDatabase hook. Each window test calls find, which clears the logs, picks the
// companies or specialists button, types the text and presses search, so each assertion sees only
// that one search. Answers are queued in answers before find and are used in order; a missing
// answer counts as No.
TEST(RecordSearch, Matching) {
  const QStringList names = {"ООО «РОМАШКА»", "Лютик", "ромашковое поле", "", "Straße"};
  const struct {
    const char* text;
    QList<int> found;
  } cases[] = {
      {"ромаш", {0, 2}},   // lower case finds capitals, at any place
      {"МАШК", {0, 2}},
      {"ЛЮТ", {1}},
      {"", {}},            // an empty text matches nothing, not everything
      {"роза", {}},
      {"STRASSE", {4}},    // upper-casing by the language's rules: ß -> SS
  };
  for (const auto& c : cases) EXPECT_EQ(matchPositions(names, QString::fromUtf8(c.text)), c.found) << c.text;
  // The question names the found record in upper case, so "Ромашка" becomes "РОМАШКА", and its
  // wording depends on the record kind.
  EXPECT_EQ(foundQuestion(K::rkCompany, QStringLiteral("Ромашка")),
            "Найдена компания РОМАШКА. Открыть данные компании?");
  EXPECT_EQ(foundQuestion(K::rkPrivate, QStringLiteral("Анна")), "Найден специалист АННА. Открыть найденную запись?");
}

struct Search {
  test::StoreFixture f;
  QStringList asked;
  QStringList told;
  QList<bool> answers;  // one per question; No once they run out
  int opened = 0;
  // Given to the database window so that its own messages stay out of asked and told.
  Reporter quiet;
  Reporter reporter{.ask =
                        [this](const QString& q) {
                          asked << q;
                          return answers.isEmpty() ? false : answers.takeFirst();
                        },
                    .inform = [this](const QString& m) { told << m; }};
  // Members are built in declaration order, so the fixture's store exists before both windows, and
  // the database window exists before the search window that is given it; reordering these lines
  // would hand them unbuilt objects.
  DatabaseWindow database{f.store, quiet};
  SearchWindow search{f.store, database, reporter};

  Search() {
    SearchWindow::Hooks hooks;
    hooks.openDatabase = [this] { ++opened; };
    search.setHooks(std::move(hooks));
    search.show();
  }
  void find(const QString& text, bool specialists = false) {
    asked.clear();
    told.clear();
    QTest::mouseClick(specialists ? search.privateButton() : search.companiesButton(), Qt::LeftButton, {},
                      QPoint(5, 5));
    search.searchEdit()->setText(text);
    QTest::mouseClick(search.searchButton(), Qt::LeftButton);
  }
};

TEST(SearchWindow, EmptyTextSaysNotFoundAtOnce) {
  Search s;
  s.f.company(2, QStringLiteral("Альфа"));
  s.find(QString());
  EXPECT_TRUE(s.asked.isEmpty());
  EXPECT_EQ(s.told, QStringList{namedText(NamedText::MSG_NOT_FOUND)});
}

// With no answers queued, both matches are declined, so the window reports not found and stays
// open. The second search, typed in lower case, declines the first match and accepts the second.
TEST(SearchWindow, DecliningTheFirstMatchOffersTheSecond) {
  Search s;
  s.f.company(2, QStringLiteral("Первая Ромашка"));
  s.f.company(3, QStringLiteral("Вторая ромашка"));
  s.find(QStringLiteral("РОМАШ"));
  EXPECT_EQ(s.asked.size(), 2);
  EXPECT_EQ(s.told, QStringList{namedText(NamedText::MSG_NOT_FOUND)});
  EXPECT_EQ(s.opened, 0);
  EXPECT_TRUE(s.search.isVisible());

  s.answers = {false, true};
  s.find(QStringLiteral("ромаш"));
  ASSERT_EQ(s.asked.size(), 2);
  EXPECT_TRUE(s.told.isEmpty());
  EXPECT_EQ(s.opened, 1);
  EXPECT_FALSE(s.search.isVisible());
  // the database window shows the second match, whichever order the folder gives
  const QString second = s.asked[1].contains(QStringLiteral("ВТОРАЯ")) ? "Вторая ромашка" : "Первая Ромашка";
  EXPECT_EQ(s.database.edit(vnCompany)->text(), second);
  EXPECT_EQ(s.database.recordList()->currentItem()->text(), second);
}

// Record 3 is written raw with only a job. The database window starts on companies so that the
// test can see the switch to the specialists' view.
TEST(SearchWindow, FindsSpecialistsAndRecordsWithoutAName) {
  Search s;
  s.f.specialist(2, QStringLiteral("Мария Волкова"));
  s.f.writeRaw(s.f.store.recordPath(K::rkPrivate, 3), QStringLiteral("<DataBase><Main><Job>Нотариус</Job></Main></DataBase>"));
  s.database.selectView(K::rkCompany);
  s.answers = {true};
  s.find(QStringLiteral("ова"), true);
  EXPECT_EQ(s.asked, QStringList{foundQuestion(K::rkPrivate, QStringLiteral("Мария Волкова"))});
  EXPECT_EQ(s.database.view(), K::rkPrivate);
  EXPECT_EQ(s.database.edit(vnPerson)->text(), "Мария Волкова");

  // The Yes above hid the window, so it is shown again before the next search.
  s.search.show();
  s.answers = {true};
  s.find(QStringLiteral("нов"), true);  // "Новая" is the name of a record that has none
  EXPECT_EQ(s.asked, QStringList{foundQuestion(K::rkPrivate, namedText(NamedText::ITEM_NEW))});
  EXPECT_EQ(s.database.edit(vnJob)->text(), "Нотариус");
}

TEST(SearchWindow, Screenshot) {
  const QString dir = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
  // The test runs only when the environment names an output folder; processEvents lets the typed
  // text be laid out before the grab.
  if (dir.isEmpty()) GTEST_SKIP() << "TISNAR_SCREENSHOT_DIR not set";
  Search s;
  s.search.searchEdit()->setText(QStringLiteral("ромашка"));
  QApplication::processEvents();
  s.search.grab().save(QDir(dir).filePath(QStringLiteral("search.png")));
}

}  // namespace
}  // namespace tisnar
