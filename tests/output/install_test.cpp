// SPDX-License-Identifier: GPL-3.0-or-later
// `cmake --install` of this build into a fresh prefix, moved elsewhere afterwards: the
// installed tisnar-batch finds the shipped tree relative to itself, and the desktop entry
// and the card file type are what desktops accept.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QMap>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include "documents/project_file.h"
#include "support/tool_run.h"

namespace tisnar {
namespace {

// Result of runProgram: exitCode stays -1 unless the process ended by a normal exit, and output
// holds standard output and standard error together.
struct Ran {
  int exitCode = -1;
  QString output;
};

// Runs a program with the caller's environment minus TISNAR_PROGRAM_FOLDER, waits up to 240
// seconds and collects everything it printed, for the failure messages of the tests.
Ran runProgram(const QString& program, const QStringList& arguments) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("TISNAR_PROGRAM_FOLDER"));  // the program must find its own
  p.setProcessEnvironment(env);
  // Merged channels put error messages into the same stream as normal output, in the order they
  // were written, so one readAll captures both.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, arguments);
  p.waitForFinished(240000);
  Ran r;
  // A crash counts as -1, since exitCode() only means something after a normal exit.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.output = QString::fromLocal8Bit(p.readAll());
  return r;
}

// Installs into scratch/first, checks the installed files, renames the prefix to scratch/moved and
// then runs the moved tisnar-batch, so any path fixed at install time would point at a folder that
// no longer exists.
TEST(Install, AnInstalledAndMovedPrefixWorks) {
  const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
  // Without cmake there is nothing to install with, so the test is skipped rather than failed.
  if (cmake.isEmpty()) GTEST_SKIP() << "cmake is not installed";
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString first = scratch.filePath(QStringLiteral("first"));
  // TISNAR_BINARY_DIR is the build folder and --prefix sends the install into scratch; the ASSERT
  // stops here because every later step needs the installed tree.
  Ran r = runProgram(cmake, {"--install", TISNAR_BINARY_DIR, "--prefix", first});
  ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();

  // Each path must be a regular file; a missing one fails on its own with its name, and the loop
  // goes on to report the rest.
  for (const char* file :
       {"bin/tisnar", "bin/tisnar-batch", "share/tisnar/Data/Blank/5.prgi",
        "share/tisnar/Help/index.html", "share/applications/ru.tisnar.Tisnar.desktop",
        "share/icons/hicolor/scalable/apps/tisnar.svg", "share/mime/packages/tisnar.xml",
        "share/metainfo/ru.tisnar.Tisnar.metainfo.xml", "share/man/man1/tisnar.1.gz",
        "share/man/man1/tisnar-batch.1.gz", "share/bash-completion/completions/tisnar-batch",
        "share/doc/tisnar/copyright"})
    EXPECT_TRUE(QFileInfo(first + u'/' + QString::fromUtf8(file)).isFile()) << file;
  EXPECT_TRUE(QFileInfo(first + QStringLiteral("/bin/tisnar-batch")).isExecutable());
  // The placeholder that keeps the Help folder in the source tree must stay out of the install.
  EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral("/share/tisnar/Help/.keep")));

  // Moved after installing: the shipped tree is still found beside the programs.
  const QString prefix = scratch.filePath(QStringLiteral("moved"));
  ASSERT_TRUE(QDir().rename(first, prefix));
  const QString shipped = prefix + QStringLiteral("/share/tisnar/");
  // A ready-picture background is always taken from the program's own picture folder.
  QImage red(64, 64, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(QDir().mkpath(shipped + QStringLiteral("Data/Images/Pictures")));
  // The card below names 05.png under a folder that does not exist here, so a red export can only
  // come from this copy inside the moved tree.
  ASSERT_TRUE(red.save(shipped + QStringLiteral("Data/Images/Pictures/05.png")));
  const QString card = scratch.filePath(QStringLiteral("card.prgi"));
  {
    // The card is built from XML through TProjectFile so it is saved in the project's own file
    // format; Kind Picture makes the background the ready picture named by File.
    TProjectFile f;
    ASSERT_TRUE(f.Document().LoadFromString(QStringLiteral(
        "<DataBase><Back><Koef>1</Koef><Kind>Picture</Kind><File>C:\\elsewhere\\05.png</File>"
        "</Back></DataBase>")));
    // The enclosing block closes the file before the export reads it, so every written byte is on
    // disk.
    QFile out(card);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(f.SaveToBytes());
  }
  const QString batch = prefix + QStringLiteral("/bin/tisnar-batch");
  const QString png = scratch.filePath(QStringLiteral("card.png"));
  // The moved program is called by its full path, and nothing in its environment tells it where
  // the shipped tree is.
  r = runProgram(batch, {"export", card, "-o", png, "--dpi", "300"});
  ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
  const QImage exported(png);
  ASSERT_FALSE(exported.isNull());
  // The centre pixel lies on the background, and red there means the picture was found in the
  // moved tree.
  EXPECT_EQ(QColor(exported.pixel(exported.width() / 2, exported.height() / 2)), QColor(Qt::red));

  // A shipped card exports as well.
  r = runProgram(batch, {"export", shipped + QStringLiteral("Data/Blank/5.prgi"), "-o",
                         scratch.filePath(QStringLiteral("blank.pdf"))});
  EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
  EXPECT_TRUE(QFileInfo(scratch.filePath(QStringLiteral("blank.pdf"))).size() > 0);
}

// Validates the desktop entry from the source tree; skipped when desktop-file-validate cannot be
// found.
TEST(Install, TheDesktopEntryIsValid) {
  const QString entry = QStringLiteral(TISNAR_SOURCE_DIR "/data/desktop/ru.tisnar.Tisnar.desktop");
  const test::ToolRun run = test::runTool(QStringLiteral("desktop-file-validate"), {entry});
  if (!run.found) GTEST_SKIP() << "desktop-file-validate is not installed";
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.trimmed().isEmpty()) << run.output.toStdString();  // no hints either
}

// Reads the card type definition, collecting the pattern of every glob element and the type of
// every mime-type element, and requires exactly one of each.
TEST(Install, TheCardTypeIsValidXmlNamingPrgi) {
  QFile file(QStringLiteral(TISNAR_SOURCE_DIR "/data/desktop/tisnar-card.xml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QStringList globs, types;
  while (!xml.atEnd()) {
    // Only start elements carry the attributes wanted; every other token is skipped.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"glob")
      globs << xml.attributes().value(QStringLiteral("pattern")).toString();
    if (xml.name() == u"mime-type")
      types << xml.attributes().value(QStringLiteral("type")).toString();
  }
  // A malformed file also ends the loop, so hasError is what tells a broken file from a short one.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // Whole lists are compared, so an extra glob or a second type fails too.
  EXPECT_EQ(globs, QStringList{QStringLiteral("*.prgi")});
  EXPECT_EQ(types, QStringList{QStringLiteral("application/x-tisnar-card")});

  // The desktop entry offers itself for that type.
  QFile entry(QStringLiteral(TISNAR_SOURCE_DIR "/data/desktop/ru.tisnar.Tisnar.desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  EXPECT_TRUE(entry.readAll().contains("MimeType=application/x-tisnar-card;"));

  // shared-mime-info compiles it (it checks the file against its own rules).
  QTemporaryDir mime;
  // The temporary folder is laid out as a mime database root: the definition goes under packages,
  // and update-mime-database writes its compiled files beside it.
  ASSERT_TRUE(QDir().mkpath(mime.filePath(QStringLiteral("packages"))));
  ASSERT_TRUE(QFile::copy(file.fileName(), mime.filePath(QStringLiteral("packages/tisnar.xml"))));
  const test::ToolRun run = test::runTool(QStringLiteral("update-mime-database"), {mime.path()});
  if (!run.found) GTEST_SKIP() << "update-mime-database is not installed";
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(QFileInfo::exists(mime.filePath(QStringLiteral("application/x-tisnar-card.xml"))))
      << run.output.toStdString();
  QFile globsFile(mime.filePath(QStringLiteral("globs2")));
  ASSERT_TRUE(globsFile.open(QIODevice::ReadOnly));
  // Matched as a substring, so whatever precedes the type on its line does not matter.
  EXPECT_TRUE(globsFile.readAll().contains("application/x-tisnar-card:*.prgi"));
}

// Without its extension a card is still a card, by its first bytes, as a file manager sees it
// (GIO over the compiled type); a contact record, which has the same container, is not.
TEST(Install, ACardIsRecognisedByItsContent) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("update-mime-database"), QStringLiteral("gio"));
  QTemporaryDir scratch;
  // share/mime mirrors the usual data layout, so pointing XDG_DATA_DIRS at share makes this the
  // first database looked up.
  const QString mime = scratch.filePath(QStringLiteral("share/mime"));
  ASSERT_TRUE(QDir().mkpath(mime + QStringLiteral("/packages")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TISNAR_SOURCE_DIR "/data/desktop/tisnar-card.xml"),
                          mime + QStringLiteral("/packages/tisnar.xml")));
  // gio reads the compiled database, not the package XML, so the type is compiled first.
  ASSERT_EQ(test::runTool(QStringLiteral("update-mime-database"), {mime}).exitCode, 0);

  // Every shipped card, and files that are not cards, all without an extension.
  const QString files = scratch.filePath(QStringLiteral("files"));
  ASSERT_TRUE(QDir().mkpath(files));
  QStringList cards;
  QDirIterator it(QStringLiteral(TISNAR_SOURCE_DIR "/data/Data"), {QStringLiteral("*.prgi")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    // Copies are named card0, card1 and so on without an extension, leaving content as the only
    // thing their type can be taken from.
    const QString copy = files + QStringLiteral("/card%1").arg(cards.size());
    ASSERT_TRUE(QFile::copy(it.next(), copy));
    cards << copy;
  }
  // More than 100 shipped cards must be found, so a wrong data folder cannot pass with an empty
  // list.
  ASSERT_GT(cards.size(), 100);
  QStringList others;
  QDirIterator records(QStringLiteral(TISNAR_SOURCE_DIR "/data/Data"), {QStringLiteral("*.bcdb")},
                       QDir::Files, QDirIterator::Subdirectories);
  ASSERT_TRUE(records.hasNext());
  // One .bcdb record is enough; the first one the iterator finds is copied.
  others << files + QStringLiteral("/record");
  ASSERT_TRUE(QFile::copy(records.next(), others.last()));
  // Writes a non-card file and lists it; a failed ASSERT returns only from this lambda, so that
  // file is then not listed.
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(files + u'/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    others << f.fileName();
  };
  const QString xml = QStringLiteral("<?xml version=\"1.0\"?><DataBase><Back/></DataBase>");
  // A byte-order mark followed by the string's UTF-16 code units, two bytes each: card-shaped XML
  // in another encoding must not be taken for a card.
  write(QStringLiteral("utf16-xml"),
        QByteArray("\xff\xfe") +
            QByteArray(reinterpret_cast<const char*>(xml.utf16()), xml.size() * 2));
  write(QStringLiteral("text"), "Visiting card\n");
  // An empty file must still get some type from gio, checked below.
  write(QStringLiteral("empty"), {});

  QProcess gio;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The scratch share comes first and /usr/share after it, so the standard types still resolve;
  // XDG_DATA_HOME points at a folder that does not exist, keeping the user's own mime database
  // out.
  env.insert(QStringLiteral("XDG_DATA_DIRS"),
             scratch.filePath(QStringLiteral("share")) + QStringLiteral(":/usr/share"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("home")));
  gio.setProcessEnvironment(env);
  gio.start(QStandardPaths::findExecutable(QStringLiteral("gio")),
            QStringList{QStringLiteral("info"), QStringLiteral("-a"),
                        QStringLiteral("standard::content-type")} +
                cards + others);
  ASSERT_TRUE(gio.waitForFinished(120000));
  // "uri: file:///.../card0" then "  standard::content-type: TYPE", per file.
  QMap<QString, QString> types;
  QString uri;
  for (const QString& line : QString::fromUtf8(gio.readAllStandardOutput()).split(u'\n')) {
    // mid(5) drops the "uri: " prefix, and toLocalFile turns the URI back into the path used as a
    // key below.
    if (line.startsWith(QStringLiteral("uri: "))) uri = QUrl(line.mid(5)).toLocalFile();
    if (line.contains(QStringLiteral("standard::content-type: ")))
      types[uri] = line.section(QStringLiteral(": "), 1).trimmed();
  }
  // value() gives an empty string for a file gio did not report, which fails like a wrong type.
  for (const QString& card : cards)
    EXPECT_EQ(types.value(card), QStringLiteral("application/x-tisnar-card")) << card.toStdString();
  for (const QString& other : others) {
    // A non-empty type first proves gio reported this file, so the next check cannot pass merely
    // because the file is missing from the map.
    EXPECT_FALSE(types.value(other).isEmpty()) << other.toStdString();
    EXPECT_NE(types.value(other), QStringLiteral("application/x-tisnar-card"))
        << other.toStdString();
  }
}

}  // namespace
}  // namespace tisnar
