// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program folder of its own for catalogue tests: the build's data linked in, with logo
// groups and background pictures made here, and a user data folder of its own.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include "platform/paths.h"
#include "support/test_env.h"

namespace tisnar::test {

inline QString writePng(const QString& path, QSize size, QColor colour = QColor(30, 90, 200)) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  QPainter p(&image);
  p.fillRect(0, 0, size.width() / 2, size.height(), QColor(250, 200, 40));  // left half differs
  p.end();
  image.save(path);
  return path;
}

inline QString writeSvg(const QString& path, int w, int h) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly))
    f.write(QStringLiteral(
                "<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2'>"
                "<rect width='%1' height='%2' fill='#c03030'/><circle cx='%3' cy='%4' r='%5' "
                "fill='#ffffff'/></svg>")
                .arg(w)
                .arg(h)
                .arg(w / 2)
                .arg(h / 2)
                .arg(std::min(w, h) / 3)
                .toUtf8());
  return path;
}

inline QString writeGarbage(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write("not a picture at all");
  return path;
}

/// Program and user folders for one test; the build's templates are linked in, the
/// catalogues are empty until a test fills them.
inline DataRoots catalogueRoots() {
  const QString base = scratchDir() + u'/';
  const DataRoots build = CurrentDataRoots();
  const QString program = base + QStringLiteral("program/");
  const QString user = base + QStringLiteral("user/");
  QDir().mkpath(program + QStringLiteral("Data/Logo"));
  QDir().mkpath(user);
  const QDir data(build.programFolder + QStringLiteral("Data"));
  for (const QString& name : data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
    if (name != u"Logo" && name != u"Images")
      QFile::link(data.filePath(name), program + QStringLiteral("Data/") + name);
  for (const QString& name : QDir(build.programFolder).entryList(QDir::Files))
    if (!QFileInfo::exists(program + name)) QFile::link(build.programFolder + name, program + name);
  return {program, user};
}

}  // namespace tisnar::test
