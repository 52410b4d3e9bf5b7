// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/start_card.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "documents/project_file.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// Parses the XML into a project file, saves its bytes to the path after making any missing
// folders, and returns the path so it can be used inside an initializer list. It uses EXPECT
// because gtest's ASSERT works only in void functions.
QString writeCard(const QString& path, const QString& xml) {
  QDir().mkpath(QFileInfo(path).path());
  TProjectFile f;
  EXPECT_TRUE(f.Document().LoadFromString(xml));
  QFile out(path);
  EXPECT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(f.SaveToBytes());
  return path;
}

// Writes raw bytes, for files that are not cards.
QString writeText(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile out(path);
  EXPECT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
  return path;
}

// The card kind is taken from the folder the file lies in. Only the Company and Badge folders
// under Projects make a project, and a file outside any known folder opens as a business card.
TEST(StartCard, TheFileGivenOpensWithTheKindOfItsFolder) {
  const QString root = test::scratchDir() + QStringLiteral("/Data/");
  const QString card = QStringLiteral("<DataBase><Back><Koef>1</Koef></Back></DataBase>");
  const QString project =
      QStringLiteral("<DataBase><Back></Back><Data><vnPerson>A</vnPerson></Data></DataBase>");
  const struct {
    QString path;
    QString xml;
    CardKind kind;
    bool isProject;
  } cases[] = {
      {root + "Temp_pers/Auto/3.prgi", card, CardKind::ckContactCard, false},
      {root + "Templates/Z-Custom/2.prgi", card, CardKind::ckBusinessCard, false},
      {root + "BlankBedg/1.prgi", card, CardKind::ckBadge, false},
      {root + "Projects/Company/Рога.prgi", project, CardKind::ckCompanyCard, true},
      {root + "Projects/Badge/b.prgi", project, CardKind::ckBadge, true},
      // "Company" alone is no project folder.
      {test::scratchDir() + "/Company/c.prgi", card, CardKind::ckBusinessCard, false},
      {test::scratchDir() + "/card.prgi", card, CardKind::ckBusinessCard, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    writeCard(c.path, c.xml);
    // The "-style" option before the path must not be taken as the file to open.
    const StartCard start = chooseStartCard({"tisnar", "-style", c.path});
    EXPECT_TRUE(start.problem.isEmpty()) << start.problem.toStdString();
    // The chosen path comes back as an absolute path.
    EXPECT_EQ(start.path, QFileInfo(c.path).absoluteFilePath());
    EXPECT_EQ(start.kind, c.kind);
    EXPECT_EQ(start.isProject, c.isProject);
  }
}

// In every case the start falls back to a business card with blank 5 and no path. Only an unusable
// file given on the command line also leaves a problem message.
TEST(StartCard, WithoutAUsableFileTheDefaultCardOpens) {
  const QString folder = test::scratchDir();
  const struct {
    const char* why;
    QString path;
    const char* says;
  } cases[] = {
      {"nothing given", QString(), nullptr},
      {"missing", folder + "/none.prgi", "не найден"},
      {"a folder", folder, "не файл визитки"},
      {"text", writeText(folder + "/notes.prgi", "hello"), "не является визиткой"},
      {"another XML file", writeCard(folder + "/r.bcdb", "<DataBase><Main></Main></DataBase>"),
       "не является визиткой"},
      {"an old card", writeText(folder + "/old.kzr", "[Back]\n"), "tisnar-batch convert"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    QStringList arguments{"tisnar"};
    // With no path given, only the program name is passed.
    if (!c.path.isEmpty()) arguments << c.path;
    const StartCard start = chooseStartCard(arguments);
    EXPECT_TRUE(start.path.isEmpty());
    EXPECT_EQ(start.kind, CardKind::ckBusinessCard);
    EXPECT_EQ(start.blank, 5);
    if (c.says)
      EXPECT_TRUE(start.problem.contains(QString::fromUtf8(c.says))) << start.problem.toStdString();
    else
      EXPECT_TRUE(start.problem.isEmpty());
  }
}

}  // namespace
}  // namespace tisnar
