// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_store.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace tisnar {
namespace {

SettingsStore freshStore() {
  // Points the store at "Tisnar Cards.ini" inside the folder from test::scratchDir().
  return SettingsStore(QDir(test::scratchDir()).filePath(QStringLiteral("Tisnar Cards.ini")));
}

void writeRaw(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // An ASSERT in a void helper returns only from the helper. The file is flushed and closed when
  // the QFile goes out of scope.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(SettingsStore, MissingValuesGiveTheDefaultsAndCreateNothing) {
  SettingsStore store = freshStore();
  EXPECT_EQ(store.RegReadInteger(kSettingsBranch, u"WindowWidth", 1024), 1024);
  EXPECT_EQ(store.RegReadString(kSettingsBranch, u"vnCompany", QStringLiteral("Smart")), "Smart");
  // Reads alone must not create the settings file.
  EXPECT_FALSE(QFile::exists(store.filePath()));
}

TEST(SettingsStore, StringsRoundTripWhateverTheyHold) {
  // Each value holds something a plain INI syntax could misread: commas, padding, "=" and ";", a
  // line break, the "@Variant(" prefix, backslashes, an empty string, brackets and quotes.
  const QString cases[] = {
      QStringLiteral("ООО «Ромашка»"),   QStringLiteral("a, b, c"),
      QStringLiteral("  padded  "),       QStringLiteral("key=value;x"),
      QStringLiteral("line\nbreak"),      QStringLiteral("@Variant(not really)"),
      QStringLiteral("C:\\Users\\logo"),  QString(),
      QStringLiteral("[Section]"),        QStringLiteral("\"quoted\""),
  };
  SettingsStore store = freshStore();
  for (const QString& text : cases) {
    // Every case overwrites the same key and reads it back at once, so each read sees only the
    // latest write.
    store.RegWriteString(kSettingsBranch, u"vnInfo2", text);
    EXPECT_EQ(store.RegReadString(kSettingsBranch, u"vnInfo2", QStringLiteral("default")), text);
  }
}

TEST(SettingsStore, IntegersRoundTripAndBranchesStaySeparate) {
  SettingsStore store = freshStore();
  store.RegWriteInteger(kSettingsBranch, u"WindowState", 0);
  store.RegWriteInteger(kSettingsBaseBranch, u"Company", 7);
  // The same key name is written in two branches with different values, and each read must get its
  // own branch's value.
  store.RegWriteInteger(kSettingsBranch, u"Company", -3);
  EXPECT_EQ(store.RegReadInteger(kSettingsBranch, u"WindowState", 2), 0);
  EXPECT_EQ(store.RegReadInteger(kSettingsBaseBranch, u"Company", 1), 7);
  EXPECT_EQ(store.RegReadInteger(kSettingsBranch, u"Company", 1), -3);
  // The subkey is the group "Base" of the one file.
  QFile file(store.filePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("[Base]"));
}

TEST(SettingsStore, DamagedFileGivesDefaultsAndStaysWritable) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"binary garbage", QByteArray("\x00\xff\xfe[[[=\x01\x02\n=\n[Base\n\xc3", 17)},
      {"non-numbers", "[General]\nWindowWidth=wide\nWindowHeight=99999999999999\n"},
      {"typed values", "[General]\nWindowWidth=@Rect(1 2 3 4)\nvnCompany=@Size(1 2)\n"},
      {"endless line", QByteArray(2 * 1024 * 1024, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsStore store = freshStore();
    writeRaw(store.filePath(), c.bytes);
    EXPECT_EQ(store.RegReadInteger(kSettingsBranch, u"WindowWidth", 1024), 1024);
    EXPECT_EQ(store.RegReadInteger(kSettingsBranch, u"WindowHeight", 768), 768);
    EXPECT_EQ(store.RegReadString(kSettingsBranch, u"vnCompany", QStringLiteral("S")), "S");
    // After reading the damaged file, a write must still take effect.
    store.RegWriteInteger(kSettingsBranch, u"WindowState", 1);
    EXPECT_EQ(store.RegReadInteger(kSettingsBranch, u"WindowState", 2), 1);
  }
}

TEST(SettingsStore, UnwritableLocationLosesWritesSilently) {
  // A plain file takes the place where the settings folder would be, so the settings file cannot
  // be created.
  const QString blocker = QDir(test::scratchDir()).filePath(QStringLiteral("not-a-folder"));
  writeRaw(blocker, "file");
  SettingsStore store(blocker + QStringLiteral("/Tisnar Cards.ini"));
  store.RegWriteInteger(kSettingsBranch, u"WindowWidth", 800);
  // The lost write gives no error, and the read returns the default.
  EXPECT_EQ(store.RegReadInteger(kSettingsBranch, u"WindowWidth", 1024), 1024);
}

}  // namespace
}  // namespace tisnar
