// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a distribution ships it: the Debian package built from this build folder,
// unpacked into an empty root, runs there on the system's libraries; the man pages, the
// AppStream metainfo and the bash completion are generated from the programs and agree with
// them; both programs name the one version of the build.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/tool_run.h"
#include "tisnar_version.h"

namespace tisnar {
namespace {

// Result of run: exitCode is -1 after a crash or a timeout, and the two output streams are kept
// apart so version and help text are compared without error messages mixed in.
struct Ran {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs a program and waits timeoutMs, four minutes by default; environment holds NAME=VALUE
// entries set on top of the caller's environment.
Ran run(const QString& program, const QStringList& arguments, int timeoutMs = 240000,
        const QStringList& environment = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("TISNAR_PROGRAM_FOLDER"));  // a program must find its own
  // Splits at the first '=' only: the value keeps any later '=', and "DISPLAY=" sets DISPLAY to an
  // empty string rather than removing it.
  for (const QString& e : environment) env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
  p.setProcessEnvironment(env);
  p.start(program, arguments);
  Ran r;
  // On a timeout the process is killed and reaped, and the result carries exit code -1, no output
  // and "timed out" as its error text.
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    r.err = QStringLiteral("timed out");
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

// The build folder and version come from compile definitions, so every test compares against the
// same build.
const QString kBuild = QStringLiteral(TISNAR_BINARY_DIR);
const QString kVersion = QStringLiteral(TISNAR_VERSION);

/// The options a help text names: "-o", "--output", ... each once.
QSet<QString> optionsNamed(const QString& help) {
  QSet<QString> options;
  static const QRegularExpression option(QStringLiteral("(?:^|[\\s,(\\[|])(--?[a-z][a-z-]*)"));
  for (auto it = option.globalMatch(help); it.hasNext();) options << it.next().captured(1);
  return options;
}

/// The commands of `tisnar-batch --help`, in its order.
QStringList batchCommands() {
  // Takes the block after "Commands:" up to the first blank line and the first word of each of its
  // lines, so "  export   Write a picture" gives export.
  const Ran help = run(kBuild + QStringLiteral("/tisnar-batch"), {QStringLiteral("--help")});
  const QString list =
      help.out.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
  QStringList commands;
  for (const QString& line : list.split(u'\n', Qt::SkipEmptyParts))
    commands << line.trimmed().section(u' ', 0, 0);
  return commands;
}

TEST(Version, BothProgramsNameTheBuildsVersion) {
  // tisnar answers --version and --help before it asks for a window system: not even one is
  // named here. tisnar-batch never needs a display.
  const QStringList noDisplay = {QStringLiteral("QT_QPA_PLATFORM=none"),
                                 QStringLiteral("DISPLAY=")};
  for (const QString& program : {QStringLiteral("tisnar"), QStringLiteral("tisnar-batch")}) {
    const Ran version = run(kBuild + u'/' + program, {QStringLiteral("--version")}, 60000,
                            program == u"tisnar" ? noDisplay : QStringList{});
    EXPECT_EQ(version.exitCode, 0) << program.toStdString() << version.err.toStdString();
    // The first line must be exactly the program name, one space and the build's version.
    EXPECT_EQ(version.out.section(u'\n', 0, 0), program + u' ' + kVersion);
    EXPECT_TRUE(version.out.contains(QStringLiteral("GPL-3.0-or-later")));
  }
  const Ran help =
      run(kBuild + QStringLiteral("/tisnar"), {QStringLiteral("--help")}, 60000, noDisplay);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tisnar [CARD.prgi]")))
      << help.out.toStdString();
  EXPECT_TRUE(help.out.contains(QStringLiteral("--version")));
}

TEST(ManPages, BothReadWithManAndCoverEveryCommandOptionAndExitStatus) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("man"), QStringLiteral("help2man"));
  for (const QString& program : {QStringLiteral("tisnar"), QStringLiteral("tisnar-batch")}) {
    // The page generated into the build's docs folder is read, not an installed one.
    const QString page = kBuild + QStringLiteral("/docs/") + program + QStringLiteral(".1");
    ASSERT_TRUE(QFileInfo::exists(page)) << page.toStdString();
    const Ran man = run(QStandardPaths::findExecutable(QStringLiteral("man")),
                        {QStringLiteral("--warnings"), QStringLiteral("-l"), page}, 60000,
                        {QStringLiteral("MANWIDTH=100")});
    ASSERT_EQ(man.exitCode, 0) << man.err.toStdString();
    EXPECT_TRUE(man.err.trimmed().isEmpty()) << man.err.toStdString();  // no roff warnings
    QString text = man.out;
    text.remove(QRegularExpression(QStringLiteral(".\b")));  // overstrike of bold and underline
    text.replace(QChar(0x2010), u'-').replace(QChar(0x2212), u'-');  // hyphens as typeset
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
      EXPECT_TRUE(text.contains(QString::fromLatin1(section))) << program.toStdString() << section;
    EXPECT_TRUE(text.contains(program + u' ' + kVersion)) << program.toStdString();

    const Ran help = run(kBuild + u'/' + program, {QStringLiteral("--help")});
    // Every option in the program's own --help must appear somewhere in the page.
    for (const QString& option : optionsNamed(help.out))
      EXPECT_TRUE(text.contains(option)) << program.toStdString() << " " << option.toStdString();
    if (program == u"tisnar-batch") {
      // Each command must appear right after "tisnar-batch ", the way the page shows its use.
      for (const QString& command : batchCommands()) {
        EXPECT_TRUE(text.contains(QStringLiteral("tisnar-batch ") + command))
            << command.toStdString();
      }
      // Each status must begin an indented line between the EXIT STATUS and ENVIRONMENT headings;
      // the newline and spaces before it and the whitespace after keep "2" from matching inside
      // "20" or in running text.
      for (const char* status : {"0", "2", "3", "4", "5"})
        EXPECT_TRUE(
            text.section(QStringLiteral("EXIT STATUS"), 1)
                .section(QStringLiteral("ENVIRONMENT"), 0, 0)
                .contains(QRegularExpression(QStringLiteral("\\n\\s+") +
                                             QString::fromLatin1(status) + QStringLiteral("\\s"))))
            << status;
    }
  }
}

TEST(AppStream, TheMetainfoValidatesAndNamesThisRelease) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("appstreamcli"));
  const QString metainfo = kBuild + QStringLiteral("/docs/ru.tisnar.Tisnar.metainfo.xml");
  const test::ToolRun validate = test::runTool(
      QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                       QStringLiteral("--explain"), metainfo});
  EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();

  QFile file(metainfo);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // The closing quote is required, so a release whose version only starts with kVersion does not
  // count.
  EXPECT_TRUE(text.contains(QStringLiteral("<release version=\"") + kVersion + u'"'));
  EXPECT_TRUE(text.contains(
      QStringLiteral("<launchable type=\"desktop-id\">ru.tisnar.Tisnar.desktop</launchable>")));
  // The launchable must name a desktop entry that really exists in the source tree.
  EXPECT_TRUE(QFileInfo::exists(
      QStringLiteral(TISNAR_SOURCE_DIR "/data/desktop/ru.tisnar.Tisnar.desktop")));
  // Each screenshot is one of the help's pictures.
  static const QRegularExpression image(QStringLiteral("<image>[^<]*/([^/<]+)</image>"));
  int screenshots = 0;
  for (auto it = image.globalMatch(text); it.hasNext(); ++screenshots) {
    const QString name = it.next().captured(1);
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(TISNAR_SOURCE_DIR "/data/Help/images/") + name))
        << name.toStdString();
  }
  EXPECT_GE(screenshots, 1);
}

TEST(Completion, OffersEveryCommandAndTheOptionsOfEachCommandsHelp) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("bash"));
  const QString script = QStringLiteral(TISNAR_SOURCE_DIR "/data/completion/tisnar-batch");
  // What the completion offers for the words typed so far (the last one being completed).
  const auto offered = [&](const QStringList& words) {
    // Builds one bash command: source the script, set COMP_WORDS to the quoted words and
    // COMP_CWORD to the index of the last, call _tisnar_batch and print COMPREPLY one entry per
    // line; for {tisnar-batch, ""} COMP_CWORD is 1.
    QString line = QStringLiteral("source '%1'; COMP_WORDS=(").arg(script);
    for (const QString& w : words) line += u'\'' + w + QStringLiteral("' ");
    line += QStringLiteral("); COMP_CWORD=%1; _tisnar_batch; printf '%s\\n' \"${COMPREPLY[@]}\"")
                .arg(words.size() - 1);
    const Ran r = run(QStandardPaths::findExecutable(QStringLiteral("bash")),
                      {QStringLiteral("-c"), line}, 60000);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Order and duplicates in the reply are ignored.
    return QSet<QString>(lines.begin(), lines.end());
  };

  const QStringList commands = batchCommands();
  // batchCommands must find exactly eight commands; the printed list shows what was parsed when
  // the help text changes.
  ASSERT_EQ(commands.size(), 8) << commands.join(u' ').toStdString();
  QSet<QString> expected(commands.begin(), commands.end());
  expected << QStringLiteral("--help") << QStringLiteral("--version");
  // An empty word after the program name means completing the first argument: every command plus
  // --help and --version, and nothing else.
  EXPECT_EQ(offered({QStringLiteral("tisnar-batch"), QString()}), expected);

  const QSet<QString> helpOptions = {QStringLiteral("-h"), QStringLiteral("--help")};
  // For each command, a typed "-" asks for options: everything its own --help names must be
  // offered, and only those plus -h and --help.
  for (const QString& command : commands) {
    const Ran help =
        run(kBuild + QStringLiteral("/tisnar-batch"), {command, QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0) << command.toStdString();
    QSet<QString> named = optionsNamed(help.out);
    const QSet<QString> offer =
        offered({QStringLiteral("tisnar-batch"), command, QStringLiteral("-")});
    // contains() on a set is a subset test; each message lists the options found on one side only.
    EXPECT_TRUE(offer.contains(named))
        << command.toStdString()
        << ": not offered: " << QStringList((named - offer).values()).join(u' ').toStdString();
    EXPECT_TRUE((named | helpOptions).contains(offer))
        << command.toStdString() << ": offered but not in its help: "
        << QStringList((offer - named - helpOptions).values()).join(u' ').toStdString();
  }
  // Values of an option with a fixed set.
  EXPECT_EQ(offered({QStringLiteral("tisnar-batch"), QStringLiteral("export"),
                     QStringLiteral("--format"), QString()}),
            (QSet<QString>{"jpg", "png", "tif", "tif-cmyk", "pdf", "pdfx"}));
}

// cpack from this build folder into a scratch folder, then the package unpacked into an empty
// root: everything in its place, the programs stripped, every library found, and the
// unpacked tisnar-batch exporting a shipped template; lintian finds no error.
TEST(Package, BuildsAndRunsFromAnEmptyRoot) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("cpack"), QStringLiteral("dpkg-deb"), QStringLiteral("dpkg"),
                       QStringLiteral("ldd"), QStringLiteral("file"),
                       QStringLiteral("dpkg-shlibdeps"));
  QFile cache(kBuild + QStringLiteral("/CMakeCache.txt"));
  ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
  // The CMake cache tells whether the build was configured with TISNAR_SANITIZE on.
  if (cache.readAll().contains("TISNAR_SANITIZE:BOOL=ON"))
    GTEST_SKIP() << "a sanitizer build is not packaged";
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  // cpack gets ten minutes and writes the package into the scratch folder through -B.
  const Ran cpack =
      run(QStandardPaths::findExecutable(QStringLiteral("cpack")),
          {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
           kBuild + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), scratch.path()},
          600000);
  ASSERT_EQ(cpack.exitCode, 0) << cpack.out.toStdString() << cpack.err.toStdString();
  const QString arch =
      test::runTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")})
          .output.trimmed();
  // The expected file name is tisnar_VERSION_ARCH.deb, with the architecture dpkg reports for this
  // system.
  const QString deb = scratch.filePath(QStringLiteral("tisnar_%1_%2.deb").arg(kVersion, arch));
  ASSERT_TRUE(QFileInfo::exists(deb)) << cpack.out.toStdString();

  // -f prints only the Version and Depends fields of the package's control data.
  const test::ToolRun control = test::runTool(
      QStringLiteral("dpkg-deb"),
      {QStringLiteral("-f"), deb, QStringLiteral("Version"), QStringLiteral("Depends")});
  EXPECT_TRUE(control.output.contains(QStringLiteral("Version: ") + kVersion));
  // Libraries from dpkg-shlibdeps, fonts by name.
  for (const char* dependency : {"libc6", "libqt6widgets6", "liblcms2-2", "libqrencode4",
                                 "fonts-paratype", "fonts-open-sans"})
    EXPECT_TRUE(control.output.contains(QString::fromLatin1(dependency))) << dependency;

  const QString root = scratch.filePath(QStringLiteral("root"));
  // dpkg-deb -x only extracts files, running no scripts and touching no dpkg database, so root
  // holds just what the package ships.
  ASSERT_EQ(test::runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root}).exitCode,
            0);
  for (const char* file :
       {"usr/bin/tisnar", "usr/bin/tisnar-batch", "usr/share/man/man1/tisnar.1.gz",
        "usr/share/man/man1/tisnar-batch.1.gz", "usr/share/applications/ru.tisnar.Tisnar.desktop",
        "usr/share/metainfo/ru.tisnar.Tisnar.metainfo.xml", "usr/share/mime/packages/tisnar.xml",
        "usr/share/icons/hicolor/scalable/apps/tisnar.svg",
        "usr/share/bash-completion/completions/tisnar-batch", "usr/share/doc/tisnar/copyright",
        "usr/share/doc/tisnar/changelog.gz", "usr/share/tisnar/Data/Blank/5.prgi",
        "usr/share/tisnar/Help/index.html"})
    EXPECT_TRUE(QFileInfo(root + u'/' + QString::fromLatin1(file)).isFile()) << file;
  // Data/Logo must hold at least one subfolder, so a packaged but empty logo tree fails.
  EXPECT_FALSE(QDir(root + QStringLiteral("/usr/share/tisnar/Data/Logo"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .isEmpty());
  EXPECT_FALSE(
      QFileInfo::exists(root + QStringLiteral("/usr/share/mime/mime.cache")));  // dpkg's trigger's

  // For each binary: file must report it stripped, ldd must resolve every library from the system
  // with no "not found" line, and --version must print the build's version.
  for (const QString& program : {QStringLiteral("tisnar"), QStringLiteral("tisnar-batch")}) {
    const QString binary = root + QStringLiteral("/usr/bin/") + program;
    const test::ToolRun file = test::runTool(QStringLiteral("file"), {binary});
    EXPECT_TRUE(file.output.contains(QStringLiteral(", stripped"))) << file.output.toStdString();
    const test::ToolRun ldd = test::runTool(QStringLiteral("ldd"), {binary});
    EXPECT_EQ(ldd.exitCode, 0) << ldd.output.toStdString();
    EXPECT_FALSE(ldd.output.contains(QStringLiteral("not found"))) << ldd.output.toStdString();
    const Ran version = run(binary, {QStringLiteral("--version")});
    EXPECT_EQ(version.out.section(u'\n', 0, 0), program + u' ' + kVersion);
  }

  // The unpacked program finds the shipped tree beside itself and exports a template.
  const QString templ = root + QStringLiteral("/usr/share/tisnar/Data/Templates/Themed/1.prgi");
  ASSERT_TRUE(QFileInfo::exists(templ));
  const QString png = scratch.filePath(QStringLiteral("card.png"));
  // The unpacked program runs from root/usr/bin with nothing pointing it to its data, so the
  // template's resources must come from the tree beside it.
  const Ran exported = run(root + QStringLiteral("/usr/bin/tisnar-batch"),
                           {QStringLiteral("export"), templ, QStringLiteral("-o"), png,
                            QStringLiteral("--dpi"), QStringLiteral("300")});
  EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
  const QImage card(png);
  EXPECT_FALSE(card.isNull());
  // Besides loading as an image, the export must be wider than it is tall.
  EXPECT_GT(card.width(), card.height());

  // lintian is optional: without it the test ends here having passed.
  if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty()) return;
  const Ran lintian = run(QStandardPaths::findExecutable(QStringLiteral("lintian")),
                          {QStringLiteral("--fail-on"), QStringLiteral("error"), deb}, 600000);
  EXPECT_EQ(lintian.exitCode, 0) << lintian.out.toStdString() << lintian.err.toStdString();
  EXPECT_FALSE(lintian.out.contains(
      QRegularExpression(QStringLiteral("^E: "), QRegularExpression::MultilineOption)))
      << lintian.out.toStdString();
}

}  // namespace
}  // namespace tisnar
