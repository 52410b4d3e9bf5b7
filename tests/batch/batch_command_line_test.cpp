// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a shell user meets it: --version of both programs, the spellings of an
// option's value, "-" as standard output and standard input, and one help layout for every
// command of tisnar-batch.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "batch/batch_commands.h"
#include "platform/paths.h"
#include "support/batch_run.h"
#include "support/test_env.h"
#include "tisnar_version.h"

namespace tisnar {
namespace {

using test::ProgramRun;
using test::runBatchProgram;

// The blank card under the program folder, used as input for the export and sheet runs.
QString blankCard() { return ProgramFolder() + QStringLiteral("Data/Blank/5.prgi"); }

// Returns the file's bytes, or an empty array when the file cannot be opened; the caller asserts
// the result is not empty.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CommandLine, BothProgramsTellTheirVersion) {
  // Runs each built binary with QT_QPA_PLATFORM=offscreen, so the graphical program can start
  // without a display. The first output line must be the program name, a space and TISNAR_VERSION.
  for (const QString& program : {QStringLiteral("tisnar-batch"), QStringLiteral("tisnar")}) {
    SCOPED_TRACE(program.toStdString());
    test::ProgramRunOptions offscreen;
    offscreen.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ProgramRun r = test::runBuiltProgram(program, {QStringLiteral("--version")}, offscreen);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.section(u'\n', 0, 0), program + u' ' + QStringLiteral(TISNAR_VERSION));
    EXPECT_TRUE(r.out.contains(QStringLiteral("GPL-3.0-or-later"))) << r.out.toStdString();
  }
}

TEST(CommandLine, AnOptionsValueIsJoinedSeparateOrAfterAnEqualsSign) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.png")),
                b = dir.filePath(QStringLiteral("b.png")),
                c = dir.filePath(QStringLiteral("c.png"));
  // Each of the three spellings writes its own file. All three must come out at the same size at
  // --dpi=300, which shows the value reached the exporter whichever way it was spelled.
  for (const QStringList& output :
       {QStringList{QStringLiteral("-o") + a}, QStringList{QStringLiteral("--output=") + b},
        QStringList{QStringLiteral("-o"), c}}) {
    SCOPED_TRACE(output.join(u' ').toStdString());
    const ProgramRun r = runBatchProgram(
        QStringList{QStringLiteral("export"), blankCard(), QStringLiteral("--dpi=300")} + output);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  }
  for (const QString& file : {a, b, c}) EXPECT_EQ(QImage(file).size(), QSize(1063, 591));
}

// `tisnar-batch export CARD -o - --format png | file -`: only the file's bytes on standard
// output, whatever else the command tells.
TEST(CommandLine, ExportAndSheetWriteToStandardOutput) {
  const struct {
    QStringList args;
    QByteArray signature;
  } cases[] = {
      {{"export", blankCard(), "-o", "-", "--format", "png", "--dpi", "300", "-v"},
       QByteArray("\x89PNG\r\n\x1a\n", 8)},
      {{"export", blankCard(), "-o-", "--format=jpg", "--dpi=300"}, QByteArray("\xff\xd8\xff", 3)},
      {{"export", blankCard(), "--output=-", "--format", "pdf", "--dpi", "300"}, "%PDF-"},
      {{"sheet", blankCard(), "-o", "-", "--format", "pdf", "--dpi", "300", "-v"}, "%PDF-"},
  };
  // Each case names its format, and standard output must begin with that format's leading bytes.
  // With -v the verbose messages must go to standard error, and PNG output is also decoded to
  // check its size.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    const ProgramRun r = runBatchProgram(c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.outBytes.startsWith(c.signature)) << r.outBytes.left(16).toHex().toStdString();
    if (c.args.contains(QStringLiteral("-v")))
      EXPECT_FALSE(r.err.isEmpty());  // what --verbose tells went to standard error
    if (c.signature.startsWith("\x89PNG")) {
      const QImage image = QImage::fromData(r.outBytes, "PNG");
      EXPECT_EQ(image.size(), QSize(1063, 591));
    }
  }
  // No name to take the format from: a usage error, and nothing on standard output.
  const ProgramRun r = runBatchProgram({"export", blankCard(), "-o", "-"});
  // Export with no -o file name and no --format must give exit status 2, leave standard output
  // empty, and name --format in the error.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.outBytes.isEmpty());
  EXPECT_TRUE(r.err.contains(QStringLiteral("--format"))) << r.err.toStdString();
}

// `tisnar-batch import-contacts - < contacts.vcf`, and the database back out on standard output.
TEST(CommandLine, ContactsComeFromStandardInputAndGoToStandardOutput) {
  // Both runs share one data folder and settings file through where, so the export sees what the
  // import added.
  const QString data = test::scratchDir();
  const QStringList where = {QStringLiteral("--data-folder"), data,
                             QStringLiteral("--settings=") + data + QStringLiteral("/s.ini")};
  test::ProgramRunOptions vcf;
  vcf.input = fileBytes(test::dataDir() + QStringLiteral("/database/phone_v21_qp_cp1251.vcf"));
  ASSERT_FALSE(vcf.input.isEmpty());
  ProgramRun r = runBatchProgram(QStringList{"import-contacts", "-", "-v"} + where, vcf);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("imported 1 file: 2 contacts imported")))
      << r.out.toStdString();

  r = runBatchProgram(QStringList{"export-contacts", "-", "-v"} + where);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("BEGIN:VCARD"))) << r.out.toStdString();
  EXPECT_EQ(r.out.count(QStringLiteral("BEGIN:VCARD")), 2);
  EXPECT_TRUE(r.err.contains(QStringLiteral("exported 2 cards"))) << r.err.toStdString();

  // Standard input is read once, and no further than a contact file may be long.
  r = runBatchProgram(QStringList{"import-contacts", "-", "-"} + where, vcf);
  // Naming "-" twice is refused with status 2, because standard input can be read only once.
  EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
  test::ProgramRunOptions huge;
  // Input one byte past 16 MiB must be refused with status 3 and a message naming standard input.
  huge.input = QByteArray(16 * 1024 * 1024 + 1, 'x');
  r = runBatchProgram(QStringList{"import-contacts", "-"} + where, huge);
  EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("standard input"))) << r.err.toStdString();
}

// Every command's help: the usage line, "Options:" ending in -h, --help, the exit status and
// examples of that command, nothing wider than 79 columns; `tisnar-batch --help` holds them all.
TEST(CommandLine, EveryCommandsHelpHasTheOneLayout) {
  // The combined help is read once, and each command's own help must appear in it verbatim.
  const ProgramRun all = runBatchProgram({QStringLiteral("--help")});
  ASSERT_EQ(all.exitCode, 0);
  // An option line is two spaces, then either "-x, " or four spaces, then a long name with an
  // optional =VALUE, padding and a description. Otherwise it is a continuation line indented by 26
  // spaces.
  static const QRegularExpression optionLine(
      QStringLiteral("^  (-[a-z], |    )--[a-z-]+(=[A-Za-z,=]+)? +\\S|^ {26}\\S"));
  for (const BatchCommand& command : batchCommands()) {
    const BatchCommandDeclaration& declaration = command.declaration();
    SCOPED_TRACE(declaration.name.toStdString());
    const ProgramRun r = runBatchProgram({declaration.name, QStringLiteral("-h")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString& help = r.out;
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: tisnar-batch ") + declaration.name + u' '));
    EXPECT_TRUE(all.out.contains(help));
    for (const QString& line : help.split(u'\n')) EXPECT_LE(line.size(), 79) << line.toStdString();

    // The options block is the text after "\nOptions:\n" up to the next blank line.
    const QString options =
        help.section(QStringLiteral("\nOptions:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    ASSERT_FALSE(options.isEmpty()) << help.toStdString();
    for (const QString& line : options.split(u'\n'))
      EXPECT_TRUE(optionLine.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(
        options.endsWith(QStringLiteral("  -h, --help              show this help and exit")));
    // Every declared long name must appear in the block with a space before it.
    for (const BatchOptionDeclaration& o : declaration.options)
      EXPECT_TRUE(options.contains(u' ' + o.longName)) << o.longName.toStdString();

    EXPECT_TRUE(help.contains(QStringLiteral("\n\nExit status: 0 "))) << help.toStdString();
    // The examples run to the end of the help, and each non-empty line must invoke this same
    // command.
    const QString examples = help.section(QStringLiteral("\nExamples:\n"), 1);
    ASSERT_FALSE(examples.isEmpty());
    for (const QString& line : examples.split(u'\n', Qt::SkipEmptyParts))
      EXPECT_TRUE(line.startsWith(QStringLiteral("  tisnar-batch ") + declaration.name + u' '))
          << line.toStdString();
  }
}

}  // namespace
}  // namespace tisnar
