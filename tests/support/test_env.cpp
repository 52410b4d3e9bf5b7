// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

namespace tisnar::test {

// One temporary root for the whole test process. QTemporaryDir removes it, with everything below
// it, when the static is destroyed at exit.
QTemporaryDir& scratchRoot() {
  static QTemporaryDir root;
  return root;
}

QString dataDir() { return QStringLiteral(TISNAR_TEST_DATA_DIR); }

QString cardFixture(const char* name) {
  return dataDir() + QStringLiteral("/card/") + QLatin1String(name);
}

// Each call makes a new folder under the root, named by a fresh UUID, so no two tests share a
// scratch folder.
QString scratchDir() {
  const QString path = scratchRoot().filePath(QUuid::createUuid().toString(QUuid::Id128));
  QDir().mkpath(path);
  return path;
}

// Makes any missing parent folders first. A failed open fails the current test, but returns only
// from this helper.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// A missing or unreadable file gives empty bytes, the same as an empty file.
QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace tisnar::test
