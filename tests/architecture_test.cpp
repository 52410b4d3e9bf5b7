// SPDX-License-Identifier: GPL-3.0-or-later
// The folder table of docs/architecture.md is the build's: every library of src/CMakeLists.txt
// has its row, sees exactly the folders its row may use (with what those use in turn), and uses
// only folders on lower floors.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace tisnar {
namespace {

// Reads a file relative to the source tree. A failed open is recorded as a test failure and yields
// an empty string, so the parsers below then find nothing.
QString readText(const char* relativePath) {
  QFile file(QStringLiteral(TISNAR_SOURCE_DIR "/") + QLatin1String(relativePath));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath;
  return QString::fromUtf8(file.readAll());
}

struct Row {
  int floor = 0;
  QString folder;  // below src/
  QSet<QString> mayUse;
};

/// The table's rows by library name.
QMap<QString, Row> tableRows() {
  QMap<QString, Row> rows;
  // Matches a table row of the form "| 2 | `src/x` | `lib` | ... | a, b |" and captures the floor,
  // the folder, the library name and the last cell's comma-separated folders.
  static const QRegularExpression row(
      QStringLiteral(R"(^\| (\d+) \| `src/([a-z/]+)` \| `(\w+)` \| [^\n]*\| ([^|\n]*) \|$)"),
      QRegularExpression::MultilineOption);
  for (const auto& m : row.globalMatch(readText("docs/architecture.md"))) {
    Row r{m.captured(1).toInt(), m.captured(2), {}};
    for (const QString& used : m.captured(4).split(QLatin1Char(','), Qt::SkipEmptyParts))
      if (used.trimmed() != u"Qt only") r.mayUse.insert(used.trimmed());
    rows.insert(m.captured(3), r);
  }
  return rows;
}

struct Library {
  QString folder;
  QSet<QString> sees;
};

/// Every tisnar_folder_library line: its folder and the folders it sees.
QMap<QString, Library> cmakeLibraries() {
  QMap<QString, Library> libraries;
  // Each call must start a line, and the match ends at the first ')'. Words after the name are
  // read by section: FOLDERS sets the folder (the last word wins), SEES adds visible folders, and
  // LINKS and EXCLUDE words are ignored.
  static const QRegularExpression call(QStringLiteral(R"(\ntisnar_folder_library\((\w+)([^)]*)\))"));
  for (const auto& m : call.globalMatch(readText("src/CMakeLists.txt"))) {
    const QStringList words = m.captured(2).simplified().split(QLatin1Char(' '));
    Library library;
    QString section;
    for (const QString& w : words) {
      if (w == u"FOLDERS" || w == u"SEES" || w == u"LINKS" || w == u"EXCLUDE") {
        section = w;
      } else if (section == u"FOLDERS") {
        library.folder = w;
      } else if (section == u"SEES") {
        library.sees.insert(w);
      }
    }
    libraries.insert(m.captured(1), library);
  }
  return libraries;
}

TEST(Architecture, TheFolderTableIsTheBuildsTable) {
  const QMap<QString, Row> rows = tableRows();
  const QMap<QString, Library> libraries = cmakeLibraries();
  // Requiring at least ten libraries guards against a pattern that silently matches nothing.
  ASSERT_GE(libraries.size(), 10);
  EXPECT_EQ(QSet<QString>(rows.keyBegin(), rows.keyEnd()),
            QSet<QString>(libraries.keyBegin(), libraries.keyEnd()));

  QMap<QString, const Row*> byFolder;
  // byFolder points into rows, which stays unchanged for the rest of the test.
  for (const Row& r : rows) byFolder.insert(r.folder, &r);
  for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
    const std::string name = it.key().toStdString();
    const Library library = libraries.value(it.key());
    EXPECT_EQ(library.folder, it->folder) << name;

    // Follows mayUse depth first, and each folder reached must have a row on a lower floor than
    // this library. For A on floor 3 using B on floor 2, which uses C on floor 1, reach is {B, C},
    // and the build must let A see exactly that set.
    QSet<QString> reach;
    QList<QString> open(it->mayUse.cbegin(), it->mayUse.cend());
    while (!open.isEmpty()) {
      const QString folder = open.takeLast();
      if (reach.contains(folder)) continue;
      reach.insert(folder);
      const Row* used = byFolder.value(folder);
      ASSERT_NE(used, nullptr) << name << " may use an unknown folder " << folder.toStdString();
      EXPECT_LT(used->floor, it->floor) << name << " uses " << folder.toStdString();
      for (const QString& next : used->mayUse) open.append(next);
    }
    EXPECT_EQ(library.sees, reach) << name << ": the build and the table differ";
  }
}

}  // namespace
}  // namespace tisnar
