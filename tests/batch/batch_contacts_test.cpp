// SPDX-License-Identifier: GPL-3.0-or-later
// tisnar-batch import-contacts and export-contacts: exit statuses, the summary line, and a
// failed file that leaves the database as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "database/record_store.h"
#include "batch/batch_commands.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "support/batch_run.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

using BatchRun = test::ProgramRun;
constexpr auto batch = &test::runBatchInProcess;

QString fixture(const char* name) { return test::dataDir() + QStringLiteral("/database/") + QString::fromUtf8(name); }

struct Scratch {
  QString data = test::scratchDir();
  QString settings = test::scratchDir() + QStringLiteral("/s.ini");
  QStringList where() const { return {QStringLiteral("--data-folder"), data, QStringLiteral("--settings=") + settings}; }
  int companies() const {
    SettingsStore s(settings);
    return int(RecordStore(s, data).list(RecordKind::rkCompany).entries.size());
  }
};

TEST(BatchContacts, ImportThenExport) {
  Scratch s;
  BatchRun r = batch(QStringList{"import-contacts", fixture("phone_v21_qp_cp1251.vcf"), fixture("spreadsheet_ru.csv"), "-v"} +
                s.where());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.toStdString(),
            "imported 2 files: 5 contacts imported, 0 merged, 0 skipped; 2 companies, 3 employees, 2 private "
            "specialists added\n");
  EXPECT_EQ(s.companies(), 2);

  const QString vcf = test::scratchDir() + QStringLiteral("/all.vcf");
  r = batch(QStringList{"export-contacts", vcf, "--verbose"} + s.where());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("exported 5 cards to %1\n").arg(vcf));
  EXPECT_TRUE(QFileInfo(vcf).size() > 0);
  r = batch(QStringList{"export-contacts", vcf} + s.where());
  EXPECT_EQ(r.out, "");  // quiet without --verbose
}

// The summary counts every contact of the files; a file that brings nothing in fails the run,
// whether its contacts have no name or are all in the database already.
TEST(BatchContacts, SummaryCountsEveryContactAndAFileOfNothingFails) {
  Scratch s;
  BatchRun r = batch(QStringList{"import-contacts", fixture("outlook_ru.csv"), "-v"} + s.where());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.toStdString(),
            "imported 1 file: 3 contacts imported, 0 merged, 1 skipped; 1 companies, 2 employees, 1 private specialists "
            "added\n");
  r = batch(QStringList{"import-contacts", fixture("iphone_v30.vcf"), "-v"} + s.where());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // the company's own card fills the company the spreadsheet made: its phone and e-mail
  EXPECT_TRUE(r.out.startsWith("imported 1 file: 2 contacts imported, 1 merged, 1 skipped;")) << r.out.toStdString();

  r = batch(QStringList{"import-contacts", fixture("outlook_ru.csv")} + s.where());  // once more
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.err.contains(QStringLiteral("outlook_ru.csv: nothing imported: 4 contacts skipped"))) << r.err.toStdString();

  const QString phones = test::scratchDir() + QStringLiteral("/phones.csv");
  {
    QFile file(phones);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("First Name,Last Name,Mobile Phone\r\n,,+7 999 000-11-22\r\n,,+7 999 000-11-23\r\n");
  }
  r = batch(QStringList{"import-contacts", phones} + s.where());
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.err.contains(QStringLiteral("nothing imported: 2 contacts skipped"))) << r.err.toStdString();
  EXPECT_EQ(s.companies(), 1);
}

TEST(BatchContacts, ExitStatuses) {
  Scratch s;
  const struct {
    QStringList args;
    int status;
    const char* says;
  } cases[] = {
      {{"import-contacts"}, 2, "no contact file"},
      {{"import-contacts", "--frobnicate", fixture("v40_tel_uri.vcf")}, 2, "unknown option"},
      {{"export-contacts"}, 2, "exactly one"},
      {{"import-contacts", fixture("v40_tel_uri.vcf"), fixture("damaged_cut.vcf")}, 3, "не закончена"},
      {{"import-contacts", fixture("no-such.vcf")}, 3, "no-such.vcf"},
      {{"export-contacts", "/proc/no-such-folder/out.vcf"}, 4, "out.vcf"},
      {{"export-contacts", test::scratchDir()}, 4, "folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    const BatchRun r = batch(c.args + s.where());
    EXPECT_EQ(r.exitCode, c.status);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
  }
  EXPECT_EQ(s.companies(), 0);  // the good file before the damaged one went in neither
  EXPECT_EQ(batch({"--help"}).out.count("\nUsage: tisnar-batch import-contacts "), 1);
}

// Importing before the program has ever run makes the user's tree as the program's first
// start does: seeded from the shipped tree, the counters from "Confyg.ini", the old records
// converted, the working copy made; the import then adds to that tree.
TEST(BatchContacts, ImportBeforeTheFirstStartRunsTheFirstStart) {
  const QString program = test::scratchDir() + u'/';
  const QString home = test::scratchDir();
  const auto ship = [&program](const char* relative, const QByteArray& bytes) {
    const QString path = program + QString::fromUtf8(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  ship("Data/Base/Confyg.ini", "[Main]\nComp=7\n");
  ship("Data/Base/Company/1.vdf", "[Main]\nCompany=Рога\n");
  ship("Data/Projects/Standart/a.prgi", "project");
  ship("Data/Blank/MyTemp.prgi", "blank");
  const QByteArray oldProgram = qgetenv("TISNAR_PROGRAM_FOLDER");
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("TISNAR_PROGRAM_FOLDER", program.toUtf8());
  qputenv("XDG_DATA_HOME", home.toUtf8());
  const QString user = UserDataFolder();
  const QString settings = test::scratchDir() + QStringLiteral("/s.ini");
  ASSERT_FALSE(QFileInfo::exists(user));

  const BatchRun r = batch({"import-contacts", fixture("phone_v21_qp_cp1251.vcf"),
                            QStringLiteral("--settings=") + settings});
  qputenv("TISNAR_PROGRAM_FOLDER", oldProgram);
  qputenv("XDG_DATA_HOME", oldData);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  for (const char* seeded : {"Data/Projects/Standart/a.prgi", "Data/Base/Company/1.bcdb",
                             "Data/Blank/MyTemp.prgi"})
    EXPECT_TRUE(QFileInfo::exists(user + QString::fromUtf8(seeded))) << seeded;
  EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("Data/Base/Confyg.ini")));
  SettingsStore store(settings);
  EXPECT_GE(store.RegReadInteger(kSettingsBaseBranch, QStringLiteral("Company"), 0), 7);
}

}  // namespace
}  // namespace tisnar
