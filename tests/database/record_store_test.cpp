// SPDX-License-Identifier: GPL-3.0-or-later
// The contact record store: folders, numbering, the file layout, listing, lookups and
// deleting, each on a scratch data folder with its own settings file.
#include "database/record_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "database/store_fixture.h"
#include "documents/project_file.h"
#include "platform/settings_store.h"
#include "texts/named_texts.h"

namespace tisnar {
namespace {

using enum DataField;
using K = RecordKind;

// The listed names, in the listing's order.
QStringList names(const RecordListing& l) {
  QStringList out;
  for (const RecordEntry& e : l.entries) out << e.name;
  return out;
}

TEST(RecordStore, FoldersAndPaths) {
  test::StoreFixture f;
  const QString root = f.store.userDataFolder();
  // Companies and specialists lie in folders of their own. Employees lie in a subfolder named
  // after their company's number, as with employee 7 of company 12 in Person/12/7.bcdb.
  EXPECT_EQ(f.store.recordPath(K::rkCompany, 12), root + "Data/Base/Company/12.bcdb");
  EXPECT_EQ(f.store.recordPath(K::rkPrivate, 3), root + "Data/Base/Private/3.bcdb");
  EXPECT_EQ(f.store.recordPath(K::rkPerson, 7, 12), root + "Data/Base/Person/12/7.bcdb");
  EXPECT_EQ(recordNumber(QStringLiteral("/x/Data/Base/Company/40.bcdb")), 40);
  // A file name that is not a number reads as 1.
  EXPECT_EQ(recordNumber(QStringLiteral("/x/Data/Base/Company/abc.bcdb")), 1);
}

TEST(RecordStore, EveryFieldIsWrittenEvenEmptyAndReadsBack) {
  test::StoreFixture f;
  const struct {
    K kind;
    QStringList keys;
  } cases[] = {
      {K::rkCompany, {"Company", "Slogan", "Desc", "Adres", "Site", "Phone1", "Phone2", "Email", "Info2"}},
      {K::rkPrivate, {"Person", "Job", "Slogan", "Desc", "Adres", "Site", "Phone1", "Phone2", "Email", "Info2"}},
      {K::rkPerson, {"Person", "Job", "Phone1", "Phone2", "Email", "Info2"}},
  };
  for (const auto& c : cases) {
    // The company number 9 only shapes the employee's path; for the other kinds it is not part of
    // the path.
    const QString path = f.store.recordPath(c.kind, 5, 9);
    // Writing an empty record still writes every element the kind keeps, each with empty text.
    ASSERT_TRUE(RecordStore::write(path, c.kind, ContactRecord{}));  // creates the folders
    TProjectFile file;
    file.SetFileName(path);
    ASSERT_TRUE(file.OpenFile(true));
    ASSERT_NE(file.GetRoot(), nullptr);
    EXPECT_EQ(file.GetRoot()->Name, "DataBase");
    const TElementDocXML* main = file.GetElementXML("Main");
    ASSERT_NE(main, nullptr);
    QStringList written;
    for (const auto& e : main->Elements()) {
      written << e->Name;
      EXPECT_TRUE(e->Text.isEmpty());
    }
    // Each kind has a fixed element order. Employees have no Company, Slogan, Desc, Adres or Site
    // element.
    EXPECT_EQ(written, c.keys);
  }

  ContactRecord full;
  // Quotes, guillemets and XML special characters in every field must come back exactly as
  // written.
  for (DataField fld : allDataFields()) full[fld] = dataFieldKey(fld) + QStringLiteral(" «текст», <&>");
  full.logoMode = LogoMode::CatLogo;
  full.logoRef = QStringLiteral("Logos\\Auto\\3.png");
  const QString path = f.store.recordPath(K::rkPrivate, 2);
  ASSERT_TRUE(RecordStore::write(path, K::rkPrivate, full));
  ContactRecord back;
  ASSERT_TRUE(RecordStore::read(path, &back));
  ContactRecord expected = full;
  expected[vnCompany].clear();  // a specialist keeps no company
  EXPECT_EQ(back, expected);

  // Writing the same record as a company keeps the file logo mode and its reference.
  full.logoMode = LogoMode::FileLogo;
  ASSERT_TRUE(RecordStore::write(path, K::rkCompany, full));
  ASSERT_TRUE(RecordStore::read(path, &back));
  EXPECT_EQ(back.logoMode, LogoMode::FileLogo);
  EXPECT_EQ(back.logoRef, full.logoRef);
}

TEST(RecordStore, ReadsElementNamesWithoutRegardToCase) {
  test::StoreFixture f;
  const QString path = f.store.recordPath(K::rkCompany, 4);
  // Element names are matched in any case. An IsLogo value that is not known gives NoLogo and
  // drops the File reference.
  f.writeRaw(path, QStringLiteral("<database><MAIN><company>Альфа</company><PHONE1>1</PHONE1>"
                                  "<isLogo>Weird</isLogo><File>x.png</File></MAIN></database>"));
  ContactRecord r;
  const Status s = RecordStore::read(path, &r);
  ASSERT_TRUE(s) << s.message().toStdString() << s.details().toStdString();
  EXPECT_EQ(r[vnCompany], "Альфа");
  EXPECT_EQ(r[vnPhone1], "1");
  EXPECT_EQ(r[vnSite], "");
  EXPECT_EQ(r.logoMode, LogoMode::NoLogo);  // an unknown IsLogo takes no reference
  EXPECT_EQ(r.logoRef, "");
}

TEST(RecordStore, ListsAndFinds) {
  test::StoreFixture f;
  EXPECT_TRUE(f.store.list(K::rkCompany).entries.isEmpty());
  EXPECT_EQ(f.store.findByName(K::rkCompany, QStringLiteral("Альфа")), -1);
  EXPECT_TRUE(f.store.list(K::rkPerson, 77).entries.isEmpty());  // no folder, no error
  EXPECT_TRUE(f.store.list(K::rkPerson, 77).failures.isEmpty());

  f.company(3, QStringLiteral("Альфа"));
  f.company(8, QStringLiteral("Альфа"));
  // A record with no name is listed under the ITEM_NEW text.
  f.writeRaw(f.store.recordPath(K::rkCompany, 5), QStringLiteral("<DataBase><Main><Site>s</Site></Main></DataBase>"));
  const RecordListing l = f.store.list(K::rkCompany);
  ASSERT_EQ(l.entries.size(), 3);
  QStringList sorted = names(l);
  sorted.sort();
  EXPECT_EQ(sorted, (QStringList{"Альфа", "Альфа", namedText(NamedText::ITEM_NEW)}));
  // the last of the same name in the folder's order wins, and each entry keeps its own file
  int lastAlpha = -1;
  for (const RecordEntry& e : l.entries) {
    // Every entry's path is the path recordPath gives for its number.
    EXPECT_EQ(e.path, f.store.recordPath(K::rkCompany, e.number));
    if (e.name == "Альфа") lastAlpha = e.number;
  }
  EXPECT_EQ(f.store.findByName(K::rkCompany, QStringLiteral("Альфа")), lastAlpha);
  EXPECT_EQ(f.store.findByName(K::rkCompany, QStringLiteral("альфа")), -1);  // case counts
  // A nameless record can be found by the placeholder name it is listed under.
  EXPECT_EQ(f.store.findByName(K::rkCompany, namedText(NamedText::ITEM_NEW)), 5);
}

TEST(RecordStore, DamagedFileIsReportedAndTheRestStillLists) {
  test::StoreFixture f;
  f.company(2, QStringLiteral("Целая"));
  QFile bad(f.store.recordPath(K::rkCompany, 3));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("\x7f\x7f\x7f\x7fnot a record");
  bad.close();
  const RecordListing l = f.store.list(K::rkCompany);
  EXPECT_EQ(names(l), QStringList{"Целая"});
  ASSERT_EQ(l.failures.size(), 1);
  // The failure names the damaged file, while the readable company is still listed.
  EXPECT_TRUE(l.failures[0].message().contains("3.bcdb")) << l.failures[0].message().toStdString();
  ContactRecord r;
  EXPECT_FALSE(RecordStore::read(bad.fileName(), &r));
}

TEST(RecordStore, DeletingACompanyTakesItsEmployees) {
  test::StoreFixture f;
  f.company(4, QStringLiteral("Альфа"));
  f.company(6, QStringLiteral("Бета"));
  f.employee(4, 10, QStringLiteral("Иванов"));
  f.employee(6, 11, QStringLiteral("Петров"));
  // Removing a company also removes its employees' folder; the other company's employees stay.
  ASSERT_TRUE(f.store.remove(K::rkCompany, 4));
  EXPECT_FALSE(QFileInfo::exists(f.store.recordPath(K::rkCompany, 4)));
  EXPECT_FALSE(QFileInfo::exists(f.store.folder(K::rkPerson, 4)));
  EXPECT_TRUE(f.store.list(K::rkPerson, 4).entries.isEmpty());
  EXPECT_EQ(names(f.store.list(K::rkPerson, 6)), QStringList{"Петров"});
  EXPECT_TRUE(f.store.remove(K::rkCompany, -1));  // a name that matched nothing
  EXPECT_EQ(f.store.list(K::rkCompany).entries.size(), 1);

  // Removing an employee needs its company's number; the company itself stays.
  ASSERT_TRUE(f.store.remove(K::rkPerson, 11, 6));
  EXPECT_TRUE(f.store.list(K::rkPerson, 6).entries.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(f.store.recordPath(K::rkCompany, 6)));
}

TEST(RecordStore, Numbering) {
  test::StoreFixture f;
  // fresh counters read 1, so the first new record is number 2 and stays so until the next
  EXPECT_EQ(f.store.currentNumber(K::rkCompany), 1);
  f.store.startNew(K::rkCompany);
  EXPECT_EQ(f.store.claimNewPath(K::rkCompany), f.store.recordPath(K::rkCompany, 2));
  // The counter is saved in the settings under the base branch, with the key "Company".
  EXPECT_EQ(f.settings.RegReadInteger(kSettingsBaseBranch, u"Company", 0), 2);
  EXPECT_EQ(f.store.currentNumber(K::rkPrivate), 1);  // each kind counts alone

  // one counter for the employees of every company
  f.store.startNew(K::rkPerson);
  const QString first = f.store.claimNewPath(K::rkPerson, 2);
  ASSERT_TRUE(RecordStore::write(first, K::rkPerson, {}));
  f.store.startNew(K::rkPerson);
  const QString second = f.store.claimNewPath(K::rkPerson, 9);
  // The employee of company 2 took number 2, so the employee of company 9 got 3: one counter for
  // all companies.
  EXPECT_EQ(recordNumber(first), 2);
  EXPECT_EQ(recordNumber(second), 3);
}

TEST(RecordStore, AResetCounterNeverOverwritesARecord) {
  const struct {
    K kind;
    int company;
  } cases[] = {{K::rkCompany, 0}, {K::rkPrivate, 0}, {K::rkPerson, 5}};
  for (const auto& c : cases) {
    test::StoreFixture f;
    for (int n : {2, 3, 5}) {
      ContactRecord r;
      r[nameField(c.kind)] = QString::number(n);
      // employees of another company hold the numbers too: the counter is shared
      ASSERT_TRUE(RecordStore::write(f.store.recordPath(c.kind, n, c.kind == K::rkPerson ? 8 : 0), c.kind, r));
    }
    f.store.startNew(c.kind);  // the counter was lost: 1 -> 2, which is taken
    const QString path = f.store.claimNewPath(c.kind, c.company);
    // Numbers 2 and 3 are taken, so the claim moves on to 4 and the counter is saved as 4. The
    // next claim skips 5 and gives 6.
    EXPECT_EQ(recordNumber(path), 4);
    EXPECT_EQ(f.store.currentNumber(c.kind), 4);
    f.store.startNew(c.kind);
    EXPECT_EQ(recordNumber(f.store.claimNewPath(c.kind, c.company)), 6);
  }
}

TEST(RecordStore, BaseIndexAndSilentCounters) {
  test::StoreFixture f;
  // The base index starts at 0 and is saved under the same settings branch.
  EXPECT_EQ(f.store.baseIndex(), 0);
  f.store.setBaseIndex(3);
  EXPECT_EQ(f.settings.RegReadInteger(kSettingsBaseBranch, u"BaseIndex", 0), 3);

  // a settings file that cannot be written loses the counter and says nothing
  SettingsStore broken(QStringLiteral("/proc/no-such/settings.ini"));
  RecordStore store(broken, f.store.userDataFolder());
  store.startNew(K::rkCompany);
  // startNew could not save the counter, so it still reads 1.
  EXPECT_EQ(store.currentNumber(K::rkCompany), 1);
}

}  // namespace
}  // namespace tisnar
