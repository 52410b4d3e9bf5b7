// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/first_start.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "documents/project_file.h"
#include "platform/settings_store.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

/// Every file below a folder, relative to it, sorted.
QStringList filesBelow(const QString& folder) {
  // The walk also asks for system and hidden entries, so a dangling link or a dot file is listed
  // too.
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  // Sorted, so a result can be compared with a literal list whatever order the walk took.
  files.sort();
  return files;
}

/// A shipped program folder and a user folder (not yet made) of their own, with a
/// settings store of its own.
class FirstStartTest : public ::testing::Test {
 protected:
  // Each test gets three scratch folders of its own. The user folder is only a path inside one of
  // them and is not created, which makes the start a first start unless a test makes it.
  void SetUp() override {
    roots.programFolder = test::scratchDir() + u'/';
    roots.userDataFolder = test::scratchDir() + QStringLiteral("/Tisnar Cards/");
    settings =
        std::make_unique<SettingsStore>(test::scratchDir() + QStringLiteral("/settings.conf"));
  }
  // The content defaults to "x" where a test cares only that the file exists.
  void ship(const QString& relative, const QByteArray& bytes = "x") {
    test::writeBytes(roots.programFolder + relative, bytes);
  }
  // A fallback of -7 marks a counter the first start never wrote.
  int counter(const char* name, int fallback = -7) const {
    return settings->RegReadInteger(kSettingsBaseBranch, QString::fromUtf8(name), fallback);
  }
  QString user(const QString& relative) const { return roots.userDataFolder + relative; }

  DataRoots roots;
  std::unique_ptr<SettingsStore> settings;
};

// The user folder already exists, so prepare does nothing: it is not a first start, it asks for no
// window and it copies no file.
TEST_F(FirstStartTest, AnExistingUserFolderIsLeftAlone) {
  ship(QStringLiteral("Data/Base/1.vdf"), "[Main]\nPerson=a\n");
  ship(QStringLiteral("Data/Projects/Standart/a.prgi"));
  QDir().mkpath(roots.userDataFolder);
  FirstStart start(roots, *settings);
  EXPECT_FALSE(start.prepare());
  EXPECT_FALSE(start.isFirstStart());
  EXPECT_EQ(filesBelow(roots.userDataFolder), QStringList());
}

// Confyg.ini is read but not copied. Only the Z-Custom templates and their pictures are seeded,
// and Data/Temp is left out, because working copies come only from convertAndCopy.
TEST_F(FirstStartTest, ASeedWithoutRecordsIsCopiedAndNeedsNoWindow) {
  ship(QStringLiteral("Data/Base/Confyg.ini"), "[Main]\nComp=12\nDefa=$10\nDefComp=3\n");
  ship(QStringLiteral("Data/Base/Company/4.bcdb"), "record");
  ship(QStringLiteral("Data/Projects/Badge/p.prgi"), "project");
  ship(QStringLiteral("Data/Templates/Z-Custom/2.prgi"), "t");
  ship(QStringLiteral("Data/Temp_badge/Z-Custom/2.jpg"), "j");
  ship(QStringLiteral("Data/Templates/A-Simple/1.prgi"), "not seeded");
  ship(QStringLiteral("Data/Temp/MyTemp.prgi"), "working");
  FirstStart start(roots, *settings);
  // With no legacy record to convert, prepare returns false: no progress window is needed, though
  // it is still a first start.
  EXPECT_FALSE(start.prepare());
  EXPECT_TRUE(start.isFirstStart());
  EXPECT_TRUE(start.failures().isEmpty()) << start.failures().join(u'\n').toStdString();
  EXPECT_EQ(filesBelow(roots.userDataFolder),
            (QStringList{"Data/Base/Company/4.bcdb", "Data/Projects/Badge/p.prgi",
                         "Data/Temp_badge/Z-Custom/2.jpg", "Data/Templates/Z-Custom/2.prgi"}));
  EXPECT_EQ(test::readBytes(user(QStringLiteral("Data/Base/Company/4.bcdb"))), "record");
  EXPECT_EQ(counter("Company"), 12);
  // Defa=$10 is read as hexadecimal, so the Person counter becomes 16.
  EXPECT_EQ(counter("Person"), 16);
  EXPECT_EQ(counter("Private"), 1);  // missing: its default is written
  // BaseIndex takes its value from DefComp.
  EXPECT_EQ(counter("BaseIndex"), 3);
}

// With no Confyg.ini in the shipped Base folder, none of the four counters is written.
TEST_F(FirstStartTest, WithoutConfygTheCountersStayAbsent) {
  ship(QStringLiteral("Data/Base/Company/4.bcdb"));
  FirstStart start(roots, *settings);
  start.prepare();
  for (const char* name : {"Company", "Person", "Private", "BaseIndex"})
    EXPECT_EQ(counter(name), -7);
}

TEST_F(FirstStartTest, ThreeRecordsAreCountedConvertedAndTheWorkingCopiesMade) {
  ship(QStringLiteral("Data/Base/Company/1.vdf"), "[Main]\nCompany=Рога\nSite=r.ru\n");
  ship(QStringLiteral("Data/Base/Person/1/2.vdf"), "[Main]\nPerson=Анна\nJob=бухгалтер\n");
  ship(QStringLiteral("Data/Base/Private/3.VDF"), "[Main]\nPerson=Олег\n");
  ship(QStringLiteral("Data/Base/old.kzr"), "[Back]\nKind=Solid\n");
  ship(QStringLiteral("Data/Projects/Standart/old.kzr"), "[Back]\nKind=Solid\n");
  ship(QStringLiteral("Data/Blank/MyTemp.prgi"), "blank working copy");
  ship(QStringLiteral("Data/Temp/MyTemp.prgi"), "temp working copy");
  FirstStart start(roots, *settings);
  ASSERT_TRUE(start.prepare());
  EXPECT_TRUE(start.FirstStartNeeded());
  EXPECT_EQ(start.legacyRecordCount(), 3);  // the cards are not counted

  // The callback is called once per converted record, so three records give three steps.
  int steps = 0;
  start.convertAndCopy([&] { ++steps; });
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(start.failures().isEmpty()) << start.failures().join(u'\n').toStdString();
  // Each converted record becomes a .bcdb beside its source in the user folder, and its keys are
  // readable under the Main element.
  const struct {
    const char* file;
    const char* key;
    const char* value;
  } records[] = {{"Data/Base/Company/1.bcdb", "Site", "r.ru"},
                 {"Data/Base/Person/1/2.bcdb", "Job", "бухгалтер"},
                 {"Data/Base/Private/3.bcdb", "Person", "Олег"}};
  for (const auto& r : records) {
    SCOPED_TRACE(r.file);
    TProjectFile f;
    f.SetFileName(user(QString::fromUtf8(r.file)));
    ASSERT_TRUE(f.OpenFile(true).ok());
    EXPECT_EQ(f.ReadString(QString::fromUtf8(r.key), {}, f.GetElementXML(u"Main")),
              QString::fromUtf8(r.value));
  }
  // Old cards in Base and Projects give no converted .prgi in the user folder.
  EXPECT_FALSE(QFileInfo::exists(user(QStringLiteral("Data/Base/old.prgi"))));
  EXPECT_FALSE(QFileInfo::exists(user(QStringLiteral("Data/Projects/Standart/old.prgi"))));
  EXPECT_EQ(test::readBytes(user(QStringLiteral("Data/Blank/MyTemp.prgi"))), "blank working copy");
  EXPECT_EQ(test::readBytes(user(QStringLiteral("Data/Temp/MyTemp.prgi"))), "temp working copy");
}

// A user's file written between prepare and convertAndCopy must survive, and the program folder
// must end with exactly the files it was shipped with.
TEST_F(FirstStartTest, WorkingCopiesNeverReplaceAndNeverWriteIntoTheProgramFolder) {
  ship(QStringLiteral("Data/Base/1.vdf"), "[Main]\n");
  ship(QStringLiteral("Data/Blank/MyTemp.kzr"), "[Back]\nKind=Solid\nColor=clRed\n");
  ship(QStringLiteral("Data/Blank/MyTemp.prgi"), "shipped");
  ship(QStringLiteral("Data/Temp/MyTemp.prgi"), "shipped");
  const QStringList shipped = filesBelow(roots.programFolder);
  FirstStart start(roots, *settings);
  ASSERT_TRUE(start.prepare());
  test::writeBytes(user(QStringLiteral("Data/Temp/MyTemp.prgi")), "the user's own");
  start.convertAndCopy();

  EXPECT_EQ(filesBelow(roots.programFolder), shipped);
  EXPECT_EQ(test::readBytes(roots.programFolder + QStringLiteral("Data/Blank/MyTemp.prgi")), "shipped");
  // Where both exist, the converted MyTemp.kzr is preferred over the shipped MyTemp.prgi, so
  // Color=clRed shows up in the user's Blank copy.
  EXPECT_EQ(test::readBytes(user(QStringLiteral("Data/Temp/MyTemp.prgi"))), "the user's own");
  TProjectFile converted;
  converted.SetFileName(user(QStringLiteral("Data/Blank/MyTemp.prgi")));
  ASSERT_TRUE(converted.OpenFile(true).ok());
  EXPECT_EQ(converted.ReadString(u"Color", {}, converted.GetElementXML(u"Back")),
            QStringLiteral("clRed"));
}

// An old file that cannot be read replaces nothing: a record converted before keeps its
// data, and the shipped working card is copied rather than a card of defaults made.
TEST_F(FirstStartTest, AnUnreadableLegacyFileReplacesNothing) {
  // An empty .vdf cannot be read, and the 1.bcdb shipped beside it must keep its content.
  ship(QStringLiteral("Data/Base/Company/1.vdf"), "");
  ship(QStringLiteral("Data/Base/Company/1.bcdb"), "a filled record");
  ship(QStringLiteral("Data/Base/Company/2.vdf"), "[Main]\nCompany=Рога\n");
  // A card of more than 2 MiB that must also fail to convert. Along with the empty record, it
  // makes the two failures expected below.
  ship(QStringLiteral("Data/Blank/MyTemp.kzr"), "[Back]\n" + QByteArray(2 * 1024 * 1024, 'x'));
  ship(QStringLiteral("Data/Blank/MyTemp.prgi"), "shipped");
  FirstStart start(roots, *settings);
  ASSERT_TRUE(start.prepare());
  start.convertAndCopy();

  EXPECT_EQ(test::readBytes(user(QStringLiteral("Data/Base/Company/1.bcdb"))), "a filled record");
  EXPECT_TRUE(QFileInfo::exists(user(QStringLiteral("Data/Base/Company/2.bcdb"))));
  EXPECT_EQ(test::readBytes(user(QStringLiteral("Data/Blank/MyTemp.prgi"))), "shipped");
  EXPECT_EQ(start.failures().size(), 2) << start.failures().join(u'\n').toStdString();
}

// CopyFolderTree skips Confyg.ini at any depth, with or without overwrite, yet still reads its
// counters. Priva becomes Private, and the value 6 from the nested file is what remains.
TEST_F(FirstStartTest, ConfygIsNeverCopiedWhateverTheFlags) {
  ship(QStringLiteral("Data/Base/Confyg.ini"), "[Main]\nPriva=5\n");
  ship(QStringLiteral("Data/Base/Sub/Confyg.ini"), "[Main]\nPriva=6\n");
  const QString to = test::scratchDir();
  for (bool overwrite : {true, false}) {
    CopyFolderTree(roots.programFolder + QStringLiteral("Data/Base"), to, overwrite, false,
                   *settings);
    EXPECT_EQ(filesBelow(to), QStringList());
  }
  EXPECT_EQ(counter("Private"), 6);
}

// The result is that of the last file step. A missing source and an empty source both return
// false, and a file skipped because it exists counts as done.
TEST_F(FirstStartTest, CopyResultIsThatOfTheLastStep) {
  const QString from = roots.programFolder + QStringLiteral("src/");
  const QString to = test::scratchDir() + QStringLiteral("/dst/");
  EXPECT_FALSE(CopyFolderTree(from, to, true, false, *settings));  // no source
  QDir().mkpath(from);
  EXPECT_FALSE(CopyFolderTree(from, to, true, false, *settings));  // nothing done
  test::writeBytes(from + QStringLiteral("a.txt"), "new");
  test::writeBytes(to + QStringLiteral("a.txt"), "old");
  EXPECT_TRUE(CopyFolderTree(from, to, false, false, *settings));  // skipped counts as done
  EXPECT_EQ(test::readBytes(to + QStringLiteral("a.txt")), "old");
  EXPECT_TRUE(CopyFolderTree(from, to, true, false, *settings));
  EXPECT_EQ(test::readBytes(to + QStringLiteral("a.txt")), "new");

  // A dangling link fails; with stop-at-failure the walk ends there ("b" before "c").
  ASSERT_TRUE(QFile::link(from + QStringLiteral("nowhere"), from + QStringLiteral("b")));
  // The files are walked in name order, so the dangling link "b" is reached before "c.txt".
  test::writeBytes(from + QStringLiteral("c.txt"), "c");
  const QString again = test::scratchDir() + u'/';
  QStringList failures;
  // Stopping at the failure leaves one failure recorded and c.txt not copied.
  EXPECT_FALSE(CopyFolderTree(from, again, true, true, *settings, &failures));
  EXPECT_EQ(failures.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(again + QStringLiteral("c.txt")));
  // Without stopping, b still fails but c.txt is copied last, so the result is true.
  EXPECT_TRUE(CopyFolderTree(from, again, true, false, *settings));
  EXPECT_TRUE(QFileInfo::exists(again + QStringLiteral("c.txt")));
}

TEST_F(FirstStartTest, SeedingThatFailsHalfWayIsLogged) {
  ship(QStringLiteral("Data/Base/Company/1.bcdb"));
  QDir().mkpath(roots.programFolder + QStringLiteral("Data/Projects"));
  ASSERT_TRUE(QFile::link(roots.programFolder + QStringLiteral("gone"),
                          roots.programFolder + QStringLiteral("Data/Projects/lost.prgi")));
  // Static because qInstallMessageHandler needs a plain function pointer, and only a lambda that
  // captures nothing converts to one.
  static QStringList logged;
  logged.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (QByteArray(context.category) == "tisnar.firststart") logged << message;
      });
  FirstStart start(roots, *settings);
  start.prepare();
  // The previous handler is restored at once, so that only what prepare logged is collected.
  qInstallMessageHandler(previous);
  EXPECT_TRUE(QFileInfo::exists(user(QStringLiteral("Data/Base/Company/1.bcdb"))));
  ASSERT_EQ(start.failures().size(), 1);
  EXPECT_TRUE(start.failures().constFirst().contains(QStringLiteral("lost.prgi")));
  // At least two messages are expected: one for the failed step and one for the summary.
  EXPECT_GE(logged.size(), 2);  // the step and the summary
}

// The program killed half-way through its first start: the next start sees the mark, copies
// what is missing (keeping what the user may already have changed) and converts again; only
// a finished first start is never done again.
TEST_F(FirstStartTest, AFirstStartCutShortIsDoneAgainAtTheNextStart) {
  // A private record to convert makes prepare return true, and it leaves the unfinished-start mark
  // in the user folder.
  ship(QStringLiteral("Data/Base/Company/4.bcdb"), "record");
  ship(QStringLiteral("Data/Base/Private/p.vdf"), "[Data]\nvnPerson=Ivan\n");
  ship(QStringLiteral("Data/Projects/Badge/p.prgi"), "project");
  ship(QStringLiteral("Data/Temp/MyTemp.prgi"), "working");
  {
    // The block ends without convertAndCopy, as if the program had died after prepare.
    FirstStart cut(roots, *settings);
    ASSERT_TRUE(cut.prepare());  // a record to convert: the window would be shown next
    EXPECT_TRUE(QFileInfo::exists(user(QLatin1String(kUnfinishedFirstStart))));
  }  // ... and the program dies before it is
  // A file that was never copied, next to one the user has changed since.
  QFile::remove(user(QStringLiteral("Data/Projects/Badge/p.prgi")));  // never copied
  test::writeBytes(user(QStringLiteral("Data/Base/Company/4.bcdb")), "changed");

  // The mark makes this a first start again. Missing files are copied, changed ones are kept, the
  // record is converted and the mark is removed once the start is done.
  FirstStart again(roots, *settings);
  EXPECT_TRUE(again.prepare());
  EXPECT_TRUE(again.isFirstStart());
  again.convertAndCopy();
  EXPECT_TRUE(again.failures().isEmpty()) << again.failures().join(u'\n').toStdString();
  EXPECT_EQ(test::readBytes(user(QStringLiteral("Data/Projects/Badge/p.prgi"))), "project");
  EXPECT_EQ(test::readBytes(user(QStringLiteral("Data/Base/Company/4.bcdb"))), "changed");
  EXPECT_TRUE(QFileInfo::exists(user(QStringLiteral("Data/Base/Private/p.bcdb"))));
  EXPECT_EQ(test::readBytes(user(QStringLiteral("Data/Temp/MyTemp.prgi"))), "working");
  EXPECT_FALSE(QFileInfo::exists(user(QLatin1String(kUnfinishedFirstStart))));

  // With the mark gone and the user folder present, a third start does nothing.
  FirstStart later(roots, *settings);
  EXPECT_FALSE(later.prepare());
  EXPECT_FALSE(later.isFirstStart());
}

// The .Kzr name shows that extensions match in any letter case, and f.txt is ignored.
TEST(LegacyFiles, CardsCountOnlyAtTheTopButConvertAtEveryLevel) {
  const QString folder = test::scratchDir() + u'/';
  for (const char* name : {"a.kzr", "b.vdf", "sub/c.kzr", "sub/d.vdf", "sub/deeper/e.Kzr", "f.txt"})
    test::writeBytes(folder + QString::fromUtf8(name), "[Back]\n");
  // Top level only: a.kzr and b.vdf.
  EXPECT_EQ(CountLegacyFiles(folder, false), 2);
  // Going deeper counts records at every level but cards only at the top: a.kzr, b.vdf and
  // sub/d.vdf make three.
  EXPECT_EQ(CountLegacyFiles(folder, true), 3);
  int steps = 0;
  // Conversion goes to every depth: five legacy files give five steps, and f.txt gives none.
  ConvertLegacyFiles(folder, true, [&] { ++steps; });
  EXPECT_EQ(steps, 5);
  for (const char* name : {"a.prgi", "b.bcdb", "sub/c.prgi", "sub/d.bcdb", "sub/deeper/e.prgi"})
    EXPECT_TRUE(QFileInfo::exists(folder + QString::fromUtf8(name))) << name;
}

}  // namespace
}  // namespace tisnar
