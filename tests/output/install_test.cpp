// `cmake --install` of this build into a fresh prefix, moved elsewhere afterwards: the
// installed tisnar-batch finds the shipped tree relative to itself, and the desktop entry
// and the card file type are what desktops accept.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "documents/project_file.h"
#include "support/tool_run.h"

namespace tisnar {
namespace {

struct Ran {
  int exitCode = -1;
  QString output;
};

Ran runProgram(const QString& program, const QStringList& arguments) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("TISNAR_PROGRAM_FOLDER"));  // the program must find its own
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, arguments);
  p.waitForFinished(240000);
  Ran r;
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.output = QString::fromLocal8Bit(p.readAll());
  return r;
}

TEST(Install, AnInstalledAndMovedPrefixWorks) {
  const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
  if (cmake.isEmpty()) GTEST_SKIP() << "cmake is not installed";
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString first = scratch.filePath(QStringLiteral("first"));
  Ran r = runProgram(cmake, {"--install", TISNAR_BINARY_DIR, "--prefix", first});
  ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();

  for (const char* file :
       {"bin/tisnar", "bin/tisnar-batch", "share/tisnar/Data/Blank/5.prgi",
        "share/tisnar/Help/index.html", "share/applications/tisnar.desktop",
        "share/icons/hicolor/scalable/apps/tisnar.svg", "share/mime/packages/tisnar.xml"})
    EXPECT_TRUE(QFileInfo(first + u'/' + QString::fromUtf8(file)).isFile()) << file;
  EXPECT_TRUE(QFileInfo(first + QStringLiteral("/bin/tisnar-batch")).isExecutable());
  EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral("/share/tisnar/Help/.keep")));

  // Moved after installing: the shipped tree is still found beside the programs.
  const QString prefix = scratch.filePath(QStringLiteral("moved"));
  ASSERT_TRUE(QDir().rename(first, prefix));
  const QString shipped = prefix + QStringLiteral("/share/tisnar/");
  // A ready-picture background is always taken from the program's own picture folder.
  QImage red(64, 64, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(QDir().mkpath(shipped + QStringLiteral("Data/Images/Pictures")));
  ASSERT_TRUE(red.save(shipped + QStringLiteral("Data/Images/Pictures/05.png")));
  const QString card = scratch.filePath(QStringLiteral("card.prgi"));
  {
    TProjectFile f;
    ASSERT_TRUE(f.Document().LoadFromString(QStringLiteral(
        "<DataBase><Back><Koef>1</Koef><Kind>Picture</Kind><File>C:\\elsewhere\\05.png</File>"
        "</Back></DataBase>")));
    QFile out(card);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(f.SaveToBytes());
  }
  const QString batch = prefix + QStringLiteral("/bin/tisnar-batch");
  const QString png = scratch.filePath(QStringLiteral("card.png"));
  r = runProgram(batch, {"export", card, "-o", png, "--dpi", "300"});
  ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
  const QImage exported(png);
  ASSERT_FALSE(exported.isNull());
  EXPECT_EQ(QColor(exported.pixel(exported.width() / 2, exported.height() / 2)), QColor(Qt::red));

  // A shipped card exports as well.
  r = runProgram(batch, {"export", shipped + QStringLiteral("Data/Blank/5.prgi"), "-o",
                         scratch.filePath(QStringLiteral("blank.pdf"))});
  EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
  EXPECT_TRUE(QFileInfo(scratch.filePath(QStringLiteral("blank.pdf"))).size() > 0);
}

TEST(Install, TheDesktopEntryIsValid) {
  const QString entry = QStringLiteral(TISNAR_SOURCE_DIR "/data/desktop/tisnar.desktop");
  const test::ToolRun run = test::runTool(QStringLiteral("desktop-file-validate"), {entry});
  if (!run.found) GTEST_SKIP() << "desktop-file-validate is not installed";
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.trimmed().isEmpty()) << run.output.toStdString();  // no hints either
}

TEST(Install, TheCardTypeIsValidXmlNamingPrgi) {
  QFile file(QStringLiteral(TISNAR_SOURCE_DIR "/data/desktop/tisnar-card.xml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QStringList globs, types;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"glob")
      globs << xml.attributes().value(QStringLiteral("pattern")).toString();
    if (xml.name() == u"mime-type")
      types << xml.attributes().value(QStringLiteral("type")).toString();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(globs, QStringList{QStringLiteral("*.prgi")});
  EXPECT_EQ(types, QStringList{QStringLiteral("application/x-tisnar-card")});

  // The desktop entry offers itself for that type.
  QFile entry(QStringLiteral(TISNAR_SOURCE_DIR "/data/desktop/tisnar.desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  EXPECT_TRUE(entry.readAll().contains("MimeType=application/x-tisnar-card;"));

  // shared-mime-info compiles it (it checks the file against its own rules).
  QTemporaryDir mime;
  ASSERT_TRUE(QDir().mkpath(mime.filePath(QStringLiteral("packages"))));
  ASSERT_TRUE(QFile::copy(file.fileName(), mime.filePath(QStringLiteral("packages/tisnar.xml"))));
  const test::ToolRun run = test::runTool(QStringLiteral("update-mime-database"), {mime.path()});
  if (!run.found) GTEST_SKIP() << "update-mime-database is not installed";
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(QFileInfo::exists(mime.filePath(QStringLiteral("application/x-tisnar-card.xml"))))
      << run.output.toStdString();
  QFile globsFile(mime.filePath(QStringLiteral("globs2")));
  ASSERT_TRUE(globsFile.open(QIODevice::ReadOnly));
  EXPECT_TRUE(globsFile.readAll().contains("application/x-tisnar-card:*.prgi"));
}

}  // namespace
}  // namespace tisnar
