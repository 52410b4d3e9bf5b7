// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Where `cmake --install` puts the shipped tree, relative to the programs' folder.
#ifndef TISNAR_DATA_FROM_BIN
#define TISNAR_DATA_FROM_BIN "../share/tisnar"
#endif

namespace tisnar {

// "\\a\\b" becomes "/a/b/"; "x/" stays "x/".
QString NormalizeFolderPath(const QString& path) {
  if (path.isEmpty()) return path;
  QString result = path;
  result.replace(u'\\', u'/');
  if (!result.endsWith(u'/')) result += u'/';
  return result;
}

QString GetSpecialFolderPath(SpecialFolder folder) {
  QStandardPaths::StandardLocation location = QStandardPaths::GenericDataLocation;
  switch (folder) {
    case SpecialFolder::sfAppData: location = QStandardPaths::GenericDataLocation; break;
    case SpecialFolder::sfDocuments: location = QStandardPaths::DocumentsLocation; break;
    case SpecialFolder::sfPictures: location = QStandardPaths::PicturesLocation; break;
    case SpecialFolder::sfDesktop: location = QStandardPaths::DesktopLocation; break;
  }
  QString path = QStandardPaths::writableLocation(location);
  // A folder the system does not name, or that cannot be made, gives way to the application-data
  // folder, which is normalised whether or not creating it succeeds.
  if (path.isEmpty() || !ForceFolders(path)) {
    path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ForceFolders(path);
  }
  return NormalizeFolderPath(path);
}

bool ForceFolders(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo whole(path);
  if (whole.isDir()) return true;

  // An absolute path keeps its leading "/"; a relative one is built from the current directory.
  // For "/a/b" the levels tried are "/a", then "/a/b".
  QString current = path.startsWith(u'/') ? QStringLiteral("/") : QString();
  const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    current += part;
    const QFileInfo level(current);
    if (!level.isDir()) {
      if (level.exists()) return false;  // a file stands where the folder should be
      // mkdir also fails when another process made the folder in between, so the level counts as
      // made when it is a folder afterwards.
      if (!QDir().mkdir(current) && !QFileInfo(current).isDir()) return false;
    }
    current += u'/';
  }
  return true;
}

QString ExtractBareFileName(const QString& path) {
  // lastIndexOf gives -1 without a separator, so mid(0) keeps the whole path. "C:\x\card.v2.ini"
  // gives "card.v2"; ".ini" alone gives an empty name.
  const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  const QString name = path.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

QString ProgramFolder() {
  const QString configured = qEnvironmentVariable("TISNAR_PROGRAM_FOLDER");
  // The environment's path is cleaned of "." and ".." parts before the final "/" is added.
  if (!configured.isEmpty()) return NormalizeFolderPath(QDir::cleanPath(configured));
  const QString programDir = QCoreApplication::applicationDirPath();
  // In the build tree the shipped tree sits beside the program; installed, it sits in the
  // data folder of the same prefix, wherever the prefix was moved to.
  if (QFileInfo(programDir + QStringLiteral("/Data")).isDir()) return NormalizeFolderPath(programDir);
  const QString installed =
      QDir::cleanPath(programDir + u'/' + QStringLiteral(TISNAR_DATA_FROM_BIN));
  if (QFileInfo(installed + QStringLiteral("/Data")).isDir()) return NormalizeFolderPath(installed);
  return NormalizeFolderPath(programDir);
}

QString UserDataFolder() {
  return GetSpecialFolderPath(SpecialFolder::sfAppData) + QStringLiteral("Tisnar Cards/");
}

DataRoots CurrentDataRoots() { return {ProgramFolder(), UserDataFolder()}; }

}  // namespace tisnar
