// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/first_start_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>

#include "platform/settings_store.h"
#include "startup/first_start.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// Each test gets a program folder and a user-data folder inside one scratch directory, plus a
// settings store in its own file there, so first-start copies go from one tree into the other.
class FirstStartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    roots.programFolder = test::scratchDir() + u'/';
    // The trailing slashes matter: the tests append relative paths such as "Data/Base/..."
    // directly to both roots.
    roots.userDataFolder = test::scratchDir() + QStringLiteral("/Tisnar Cards/");
    settings = std::make_unique<SettingsStore>(test::scratchDir() + QStringLiteral("/s.conf"));
  }
  DataRoots roots;
  std::unique_ptr<SettingsStore> settings;
};

// Three .vdf records are expected to give a bar maximum of 3 with values 1, 2, 3, one per
// converted record. The working card in Data/Temp is expected to be copied to user data alongside
// them.
TEST_F(FirstStartWindowTest, ThreeRecordsFillTheBarAndTheWindowClosesASecondLater) {
  for (const char* name : {"Company/1.vdf", "Company/2.vdf", "Private/1.vdf"})
    test::writeBytes(roots.programFolder + QStringLiteral("Data/Base/") + QString::fromUtf8(name),
               "[Main]\nPerson=x\n");
  test::writeBytes(roots.programFolder + QStringLiteral("Data/Temp/MyTemp.prgi"), "card");
  FirstStart start(roots, *settings);
  // The window is built from the prepared FirstStart, so prepare() has to succeed first.
  ASSERT_TRUE(start.prepare());

  FirstStartWindow window(start);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Инициализация программы"));
  const auto labels = window.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.first()->text(), QStringLiteral("Конвертация базы данных"));
  // Before exec() runs its event loop, the close timer has not been started.
  EXPECT_FALSE(window.closeTimer()->isActive());

  QList<int> values;
  QObject::connect(window.progressBar(), &QProgressBar::valueChanged, [&](int v) { values << v; });
  // The close timer is armed only once the last record is converted.
  bool armedDuringConversions = false;
  // This slot runs on every value change, including the one for the third record, so the flag
  // turns true if the timer is already active when any value is reported.
  QObject::connect(window.progressBar(), &QProgressBar::valueChanged,
                   [&] { armedDuringConversions |= window.closeTimer()->isActive(); });
  QSignalSpy fired(window.closeTimer(), &QTimer::timeout);
  // exec() blocks until the window closes. Accepted means the timer's close counts as acceptance.
  EXPECT_EQ(window.exec(), QDialog::Accepted);

  EXPECT_EQ(window.progressBar()->maximum(), 3);
  EXPECT_EQ(values, (QList<int>{1, 2, 3}));
  EXPECT_FALSE(armedDuringConversions);
  EXPECT_EQ(fired.count(), 1);  // it is the timer that closed the window
  EXPECT_TRUE(window.closeTimer()->isSingleShot());
  EXPECT_EQ(window.closeTimer()->interval(), 1000);
  // The test expects a precise single-shot timer of 1000 ms.
  EXPECT_EQ(window.closeTimer()->timerType(), Qt::PreciseTimer);
  for (const char* name : {"Company/1.bcdb", "Company/2.bcdb", "Private/1.bcdb"})
    EXPECT_TRUE(QFileInfo::exists(roots.userDataFolder + QStringLiteral("Data/Base/") +
                                  QString::fromUtf8(name)));
  EXPECT_TRUE(QFileInfo::exists(roots.userDataFolder + QStringLiteral("Data/Temp/MyTemp.prgi")));
}

// A tree holding only an already converted .bcdb record shows no window, and runFirstStart returns
// false. The record is still expected in user data.
TEST_F(FirstStartWindowTest, NoWindowWithoutRecordsOrOnALaterStart) {
  test::writeBytes(roots.programFolder + QStringLiteral("Data/Base/Company/1.bcdb"), "r");
  test::writeBytes(roots.programFolder + QStringLiteral("Data/Blank/MyTemp.prgi"), "card");
  // False here means the window was not shown.
  EXPECT_FALSE(runFirstStart(roots, *settings));
  EXPECT_TRUE(QFileInfo::exists(roots.userDataFolder + QStringLiteral("Data/Base/Company/1.bcdb")));
  // The window was not shown, so no working copy was made.
  EXPECT_FALSE(QFileInfo::exists(roots.userDataFolder + QStringLiteral("Data/Blank/MyTemp.prgi")));

  test::writeBytes(roots.programFolder + QStringLiteral("Data/Base/Company/2.vdf"), "[Main]\n");
  // The same settings store is reused, so this run counts as a later start even though an
  // unconverted .vdf now exists. That .vdf is not expected to be copied.
  EXPECT_FALSE(runFirstStart(roots, *settings));
  EXPECT_FALSE(QFileInfo::exists(roots.userDataFolder + QStringLiteral("Data/Base/Company/2.vdf")));
}

TEST_F(FirstStartWindowTest, AFirstStartWithRecordsShowsTheWindowUntilItClosesItself) {
  test::writeBytes(roots.programFolder + QStringLiteral("Data/Base/Company/1.vdf"), "[Main]\n");
  // True means the window was shown and closed itself after converting the single record.
  EXPECT_TRUE(runFirstStart(roots, *settings));
  EXPECT_TRUE(QFileInfo::exists(roots.userDataFolder + QStringLiteral("Data/Base/Company/1.bcdb")));
}

}  // namespace
}  // namespace tisnar
