// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tisnar {
namespace {

TEST(Paths, NormalizeFolderPath) {
  const struct {
    QString in, out;
  } cases[] = {
      {"/home/u/Data", "/home/u/Data/"},
      {"/home/u/Data/", "/home/u/Data/"},
      {"Data\\Blank", "Data/Blank/"},
      {"Data\\Blank\\", "Data/Blank/"},
      {"/", "/"},
      {"", ""},  // never the file-system root
  };
  // A trailing slash is added and backslashes become slashes; an empty input stays empty.
  for (const auto& c : cases) EXPECT_EQ(NormalizeFolderPath(c.in), c.out) << c.in.toStdString();
}

TEST(Paths, ExtractBareFileName) {
  const struct {
    QString in, out;
  } cases[] = {
      {"/home/u/logo.png", "logo"},
      {"C:\\Users\\Ann\\Мой логотип.jpeg", "Мой логотип"},
      {"mixed/dir\\card.v2.prgi", "card.v2"},
      {"noext", "noext"},
      {"/dir.with.dots/noext", "noext"},
      {"/home/u/.hidden", ""},
      {"folder/", ""},
      {"", ""},
  };
  // Folders are cut at either separator and only the last extension is removed; dots in folder
  // names are ignored, a leading-dot name gives an empty result, and so does a trailing separator.
  for (const auto& c : cases) EXPECT_EQ(ExtractBareFileName(c.in), c.out) << c.in.toStdString();
}

TEST(Paths, ForceFoldersCreatesEveryMissingLevel) {
  const QString root = test::scratchDir();
  // The path is several levels deep and includes a space and a Cyrillic name.
  const QString deep = root + QStringLiteral("/a/b c/Данные/d");
  EXPECT_TRUE(ForceFolders(deep));
  EXPECT_TRUE(QFileInfo(deep).isDir());
  EXPECT_TRUE(ForceFolders(deep + u'/'));  // already there
}

TEST(Paths, ForceFoldersStopsAtALevelItCannotMake) {
  const QString root = test::scratchDir();
  QFile blocker(root + QStringLiteral("/file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A plain file in the middle of the path blocks the lower level, so the call fails and creates
  // nothing.
  EXPECT_FALSE(ForceFolders(root + QStringLiteral("/file/below")));
  // An existing file at the target itself is not a folder, so the call fails.
  EXPECT_FALSE(ForceFolders(root + QStringLiteral("/file")));
  EXPECT_FALSE(QFileInfo(root + QStringLiteral("/file/below")).exists());
  // An empty path is refused.
  EXPECT_FALSE(ForceFolders(QString()));
}

TEST(Paths, DataRootsFollowTheEnvironment) {
  // TISNAR_BINARY_DIR comes from the build, and the folder is expected with a trailing slash.
  EXPECT_EQ(ProgramFolder(), QStringLiteral(TISNAR_BINARY_DIR "/"));
  const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  // The user data folder is XDG_DATA_HOME joined with "Tisnar Cards" and a trailing slash.
  EXPECT_EQ(UserDataFolder(), dataHome + QStringLiteral("/Tisnar Cards/"));
  EXPECT_TRUE(GetSpecialFolderPath(SpecialFolder::sfAppData).endsWith(u'/'));
}

}  // namespace
}  // namespace tisnar
