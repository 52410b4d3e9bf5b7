// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry point: every test process gets its own empty configuration and data roots,
// so no test reads or writes the developer's real settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#ifdef TISNAR_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
  QTemporaryDir roots;
  qputenv("XDG_CONFIG_HOME", QDir(roots.path()).filePath("config").toUtf8());
  qputenv("XDG_DATA_HOME", QDir(roots.path()).filePath("data").toUtf8());
  qputenv("TISNAR_PROGRAM_FOLDER", QByteArray(TISNAR_BINARY_DIR));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
