// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_env.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

namespace tisnar::test {

QTemporaryDir& scratchRoot() {
  static QTemporaryDir root;
  return root;
}

QString dataDir() { return QStringLiteral(TISNAR_TEST_DATA_DIR); }

QString cardFixture(const char* name) {
  return dataDir() + QStringLiteral("/card/") + QLatin1String(name);
}

QString scratchDir() {
  const QString path = scratchRoot().filePath(QUuid::createUuid().toString(QUuid::Id128));
  QDir().mkpath(path);
  return path;
}

}  // namespace tisnar::test
