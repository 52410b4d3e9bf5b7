// SPDX-License-Identifier: GPL-3.0-or-later
// `tisnar-batch sheet`: its options, and the program run on a shipped card with its files
// opened by independent tools.
#include "batch/batch_sheet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "output/file_checks.h"
#include "platform/paths.h"
#include "support/batch_run.h"

namespace tisnar {
namespace {

using F = ImageFileFormat;

// Tests the sheet command, which lays out copies of one card on a sheet of paper.
// parseBatchSheetArguments is checked directly for its defaults, every option and its refusals.
// The program is then run as a separate process on the shipped blank card, and its files are
// measured with pdfinfo and identify when those tools are installed. args puts the command name
// first and converts each UTF-8 literal, so cases can be written as plain string lists.
QStringList args(std::initializer_list<const char*> list) {
  QStringList out{QStringLiteral("sheet")};
  for (const char* a : list) out << QString::fromUtf8(a);
  return out;
}

TEST(BatchSheetArguments, DefaultsAndOptions) {
  // With only a card and an output, the .pdf extension chooses PDF and the sheet defaults apply:
  // A4, 600 dpi, 10 mm margins both ways, 5 mm spacing, a count of 0 and standard cut marks.
  BatchSheetParse p = parseBatchSheetArguments(args({"c.prgi", "-o", "s.pdf"}));
  ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
  const SheetSettings defaults;
  EXPECT_EQ(p.options.format, F::Pdf);
  EXPECT_EQ(p.options.sheet.paper, PaperFormat::A4);
  EXPECT_EQ(p.options.sheet.dpi, 600);
  EXPECT_EQ(p.options.sheet.marginTopBottomMm, 10);
  EXPECT_EQ(p.options.sheet.marginLeftRightMm, 10);
  EXPECT_EQ(p.options.sheet.spacingMm, 5);
  EXPECT_EQ(p.options.sheet.count, 0);
  EXPECT_EQ(p.options.sheet.marks, CutMarks::Standard);

  // The .out extension tells nothing, so --format jpg decides. Both option forms are accepted,
  // --margins takes top-bottom then left-right, and --bleed and --field land in the card options
  // rather than the sheet.
  p = parseBatchSheetArguments(args(
      {"c.prgi",  "-o",           "s.out",       "--format",  "jpg",       "--quality", "60",
       "--paper", "sra3",         "--landscape", "--dpi=300", "--margins", "5,7",       "--spacing",
       "2",       "--count",      "4",           "--marks",   "lines",     "--bleed",   "2",
       "--field", "vnPerson=Анна"}));
  ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
  const BatchSheetOptions& o = p.options;
  EXPECT_EQ(o.format, F::Jpeg);
  EXPECT_EQ(o.jpegQuality, 60);
  EXPECT_EQ(o.sheet.paper, PaperFormat::SRA3);
  EXPECT_TRUE(o.sheet.landscape);
  EXPECT_EQ(o.sheet.dpi, 300);
  EXPECT_EQ(o.sheet.marginTopBottomMm, 5);
  EXPECT_EQ(o.sheet.marginLeftRightMm, 7);
  EXPECT_EQ(o.sheet.spacingMm, 2);
  EXPECT_EQ(o.sheet.count, 4);
  EXPECT_EQ(o.sheet.marks, CutMarks::Lines);
  EXPECT_EQ(o.card.bleedMm, 2);
  ASSERT_EQ(o.card.fields.size(), 1u);

  // Without --format the extension decides, in any letter case, and .tiff gives an RGB TIFF.
  EXPECT_EQ(parseBatchSheetArguments(args({"c.prgi", "-o", "s.BMP"})).options.format, F::Bmp);
  EXPECT_EQ(parseBatchSheetArguments(args({"c.prgi", "-o", "s.tiff"})).options.format, F::TiffRgb);
}

TEST(BatchSheetArguments, UsageErrors) {
  // Each line is refused for one reason: an unknown paper or mark style, a dpi of 1200, a single
  // margin value, a 51 mm margin, negative spacing, a count of 0, a quality of 90 where 60 passes
  // above, the CMYK TIFF format, a .gif output, a missing output or card, a value given to
  // --landscape, and --kind 9.
  const std::initializer_list<const char*> cases[] = {
      {"c.prgi", "-o", "s.pdf", "--paper", "B5"},
      {"c.prgi", "-o", "s.pdf", "--marks", "dots"},
      {"c.prgi", "-o", "s.pdf", "--dpi", "1200"},
      {"c.prgi", "-o", "s.pdf", "--margins", "10"},
      {"c.prgi", "-o", "s.pdf", "--margins", "51,10"},
      {"c.prgi", "-o", "s.pdf", "--spacing", "-1"},
      {"c.prgi", "-o", "s.pdf", "--count", "0"},
      {"c.prgi", "-o", "s.jpg", "--quality", "90"},
      {"c.prgi", "-o", "s.tif", "--format", "tif-cmyk"},
      {"c.prgi", "-o", "s.gif"},
      {"c.prgi"},
      {"-o", "s.pdf"},
      {"c.prgi", "-o", "s.pdf", "--landscape=yes"},
      {"c.prgi", "-o", "s.pdf", "--kind", "9"},
  };
  // Only the presence of an error is checked, not its wording.
  for (const auto& c : cases) {
    const BatchSheetParse p = parseBatchSheetArguments(args(c));
    EXPECT_FALSE(p.error.isEmpty()) << args(c).join(u' ').toStdString();
  }
}

// Runs the built program as a separate process, with the sheet command put first.
test::ProgramRun runSheet(const QStringList& arguments) {
  return test::runBatchProgram(QStringList{QStringLiteral("sheet")} + arguments);
}

QString blankCard() { return ProgramFolder() + QStringLiteral("Data/Blank/5.prgi"); }

TEST(BatchSheetProgram, WritesTheSheetInEachFormat) {
  QTemporaryDir dir;
  // The default A4 sheet as a PDF page of the paper: 210 × 297 mm.
  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  // -v must print a single summary line.
  test::ProgramRun r = runSheet({blankCard(), QStringLiteral("-o"), pdf, QStringLiteral("-v")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The verbose line reports a capacity of 10 cards and a spacing of 3 mm, its maximum, although
  // the default asks for 5 mm.
  EXPECT_TRUE(r.out.contains(QStringLiteral("capacity 10")));
  EXPECT_TRUE(r.out.contains(QStringLiteral("spacing 3 mm (maximum 3 mm)"))) << r.out.toStdString();
  EXPECT_EQ(r.out.count(u'\n'), 1);
  if (test::hasTools({QStringLiteral("pdfinfo")})) {
    const test::ToolRun info = test::runTool(QStringLiteral("pdfinfo"), {pdf});
    // 595.276 × 841.89 pt is 210 × 297 mm at 72 pt per inch, a single A4 page.
    EXPECT_TRUE(info.output.contains(QStringLiteral("595.276 x 841.89 pts")))
        << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));
  }

  // Without identify the rest of the test is skipped, not failed.
  if (!test::hasTools({QStringLiteral("identify")})) GTEST_SKIP() << "identify is not installed";
  const struct {
    const char* name;
    QStringList extra;
    const char* expected;  // identify: format width height quality
  } cases[] = {
      {"s.jpg", {"--quality", "60", "--dpi", "300"}, "JPEG 2482 3511 60"},
      {"s.bmp", {"--paper", "A6", "--landscape"}, "BMP3 3499 2482"},
      {"s.tif", {"--paper", "A5", "--marks", "crosses"}, "TIFF 3499 4964"},
      {"s.png", {"--paper", "Letter", "--count", "3"}, "PNG 5104 6605"},
  };
  // The 300 dpi A4 JPEG and the 600 dpi landscape A6 BMP share 2482 px, because 210 mm at 300 dpi
  // and 105 mm at 600 dpi come to the same number of dots.
  for (const auto& c : cases) {
    const QString out = dir.filePath(QString::fromLatin1(c.name));
    r = runSheet(QStringList{blankCard(), QStringLiteral("-o"), out} + c.extra);
    ASSERT_EQ(r.exitCode, 0) << c.name << r.err.toStdString();
    // Only JPEG has a quality, so identify is asked for %Q for that file alone.
    const bool jpeg = QString::fromLatin1(c.name).endsWith(u".jpg");
    const test::ToolRun id =
        test::runTool(QStringLiteral("identify"),
                      {QStringLiteral("-format"),
                       jpeg ? QStringLiteral("%m %w %h %Q") : QStringLiteral("%m %w %h"), out});
    EXPECT_EQ(id.output.trimmed(), QString::fromLatin1(c.expected)) << c.name;
  }
}

TEST(BatchSheetProgram, ExitStatuses) {
  QTemporaryDir dir;
  // A usage error exits 2, a card that cannot be read exits 3, and an output folder that does not
  // exist exits 4.
  EXPECT_EQ(runSheet({blankCard(), "-o", dir.filePath("s.pdf"), "--paper", "B5"}).exitCode, 2);
  EXPECT_EQ(runSheet({blankCard(), "-o", dir.filePath("s.pdf"), "--marks", "dots"}).exitCode, 2);
  EXPECT_EQ(runSheet({dir.filePath("missing.prgi"), "-o", dir.filePath("s.pdf")}).exitCode, 3);
  EXPECT_EQ(runSheet({blankCard(), "-o", dir.filePath("no/such/folder/s.pdf")}).exitCode, 4);
  // None of the failing runs leaves a PDF behind.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("s.pdf")));
}

}  // namespace
}  // namespace tisnar
