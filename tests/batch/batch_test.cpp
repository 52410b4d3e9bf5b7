// SPDX-License-Identifier: GPL-3.0-or-later
// tisnar-batch: its options, the card it builds from a file, and the program itself run on
// the shipped cards of every kind, its files opened by independent tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <tiffio.h>

#include "documents/card_io.h"
#include "documents/project_file.h"
#include "card/object_record.h"
#include "batch/batch_export.h"
#include "output/export.h"
#include "output/file_checks.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "support/batch_run.h"
#include "texts/named_texts.h"

namespace tisnar {
namespace {

using F = ImageFileFormat;

// Tests the export command at three levels. parseBatchArguments turns a command line into
// BatchOptions or an error text. buildBatchCard loads a card file into a TCard and applies the
// options on top of it. The whole program is then run as a separate process on shipped and freshly
// saved cards. Its files are checked by size, by comparison with pictures rendered in process, and
// with independent tools or libtiff. shipped, the fixtures' temporary folders and formatOption are
// shared by the tests, and shipped joins a relative path below the program folder's Data
// directory.
QString shipped(const QString& relative) {
  return ProgramFolder() + QStringLiteral("Data/") + relative;
}

// ---------------------------------------------------------------- options

TEST(BatchArguments, Accepted) {
  // An upper-case .TIFF extension is enough to choose RGB TIFF. Without other options the result
  // is 600 dpi, a business card, no size or bleed override, quiet output and no rich black.
  BatchParse p = parseBatchArguments({QStringLiteral("export"), QStringLiteral("c.prgi"),
                                      QStringLiteral("-o"), QStringLiteral("out.TIFF")});
  ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
  EXPECT_EQ(p.options.input, QStringLiteral("c.prgi"));
  EXPECT_EQ(p.options.output, QStringLiteral("out.TIFF"));
  EXPECT_EQ(p.options.format, F::TiffRgb);
  EXPECT_EQ(p.options.dpi, 600);
  EXPECT_EQ(p.options.kind, CardKind::ckBusinessCard);
  EXPECT_FALSE(p.options.sizeMm);
  EXPECT_FALSE(p.options.bleedMm);
  EXPECT_FALSE(p.options.verbose);
  EXPECT_FALSE(p.options.richBlack);

  // Both the --name=value and the --name value forms are parsed. A --field value is split at its
  // first '=', so 'vnPerson=Анна = Смирнова' keeps '= Смирнова' in the text, and 'vnJob=' gives an
  // empty text rather than an error. The '--' ends the options, so an input that begins with a
  // dash is taken as the card file.
  p = parseBatchArguments(
      {QStringLiteral("export"), QStringLiteral("--dpi=1200"), QStringLiteral("--output=x.dat"),
       QStringLiteral("--format"), QStringLiteral("tif-cmyk"), QStringLiteral("--kind"),
       QStringLiteral("4"), QStringLiteral("--size"), QStringLiteral("85x55"),
       QStringLiteral("--bleed"), QStringLiteral("2"), QStringLiteral("--field"),
       QStringLiteral("vnPerson=Анна = Смирнова"), QStringLiteral("--field"),
       QStringLiteral("vnJob="), QStringLiteral("-v"), QStringLiteral("--rich-black"),
       QStringLiteral("--"),
       QStringLiteral("-card.prgi")});
  ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
  EXPECT_EQ(p.options.input, QStringLiteral("-card.prgi"));
  EXPECT_EQ(p.options.output, QStringLiteral("x.dat"));
  EXPECT_EQ(p.options.format, F::TiffCmyk);
  EXPECT_EQ(p.options.dpi, 1200);
  EXPECT_EQ(p.options.kind, CardKind::ckBadge);
  EXPECT_EQ(p.options.sizeMm, QSize(85, 55));
  EXPECT_EQ(p.options.bleedMm, 2);
  // Fields keep the order given, with one entry per --field.
  ASSERT_EQ(p.options.fields.size(), 2u);
  EXPECT_EQ(p.options.fields[0].first, DataField::vnPerson);
  EXPECT_EQ(p.options.fields[0].second, QStringLiteral("Анна = Смирнова"));
  EXPECT_EQ(p.options.fields[1].first, DataField::vnJob);
  EXPECT_EQ(p.options.fields[1].second, QString());
  EXPECT_TRUE(p.options.verbose);
  EXPECT_TRUE(p.options.richBlack);
  EXPECT_FALSE(p.options.company);
  EXPECT_FALSE(p.options.progress);

  // --company takes a record number, and --data-folder is accepted only together with it, as the
  // usage cases below show.
  p = parseBatchArguments({QStringLiteral("export"), QStringLiteral("c.prgi"),
                           QStringLiteral("--company"), QStringLiteral("3"),
                           QStringLiteral("--format=pdfx"), QStringLiteral("--data-folder"),
                           QStringLiteral("/d"), QStringLiteral("--progress"), QStringLiteral("-o"),
                           QStringLiteral("staff.pdf")});
  ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
  EXPECT_EQ(p.options.format, F::PdfX);
  EXPECT_EQ(p.options.company, 3);
  EXPECT_EQ(p.options.dataFolder, QStringLiteral("/d"));
  EXPECT_TRUE(p.options.progress);

  // --help alone, with no command, parses without error and only sets help.
  EXPECT_TRUE(parseBatchArguments({QStringLiteral("--help")}).options.help);
}

// Each case is matched by a fragment of its message, so the wording around the fragment can
// change. The extension .bmp is refused here although the sheet command accepts it. --dpi 72,
// --kind 5, --bleed 6, a one-number size and 20x50 are outside what export takes, and
// --verbose=yes fails because a flag takes no value.
TEST(BatchArguments, UsageErrors) {
  const struct {
    QStringList args;
    const char* says;
  } cases[] = {
      {{}, "no command"},
      {{QStringLiteral("print"), QStringLiteral("c.prgi")}, "unknown command 'print'"},
      {{QStringLiteral("export"), QStringLiteral("-o"), QStringLiteral("x.png")}, "no card file"},
      {{QStringLiteral("export"), QStringLiteral("a.prgi"), QStringLiteral("b.prgi"),
        QStringLiteral("-o"), QStringLiteral("x.png")},
       "more than one"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi")}, "no output"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o")}, "needs a value"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.bmp")},
       "cannot tell the format from 'x.bmp'"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.png"), QStringLiteral("--format"), QStringLiteral("gif")},
       "unknown format 'gif'"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.png"), QStringLiteral("--dpi"), QStringLiteral("72")},
       "--dpi must be"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.pdf"), QStringLiteral("--company"), QStringLiteral("0")},
       "--company must be a record number"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.pdf"), QStringLiteral("--data-folder"), QStringLiteral("/d")},
       "go with --company"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.png"), QStringLiteral("--kind"), QStringLiteral("5")},
       "--kind must be"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.png"), QStringLiteral("--size"), QStringLiteral("20x50")},
       "--size must be"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.png"), QStringLiteral("--size"), QStringLiteral("90")},
       "--size must be"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.png"), QStringLiteral("--bleed"), QStringLiteral("6")},
       "--bleed must be"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.png"), QStringLiteral("--field"), QStringLiteral("vnFax=1")},
       "KEY one of vnCompany"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.png"), QStringLiteral("--field"), QStringLiteral("vnPerson")},
       "--field needs KEY=TEXT"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.png"), QStringLiteral("--colour")},
       "unknown option '--colour'"},
      {{QStringLiteral("export"), QStringLiteral("c.prgi"), QStringLiteral("-o"),
        QStringLiteral("x.png"), QStringLiteral("--verbose=yes")},
       "takes no value"},
  };
  for (const auto& c : cases) {
    const BatchParse p = parseBatchArguments(c.args);
    EXPECT_TRUE(p.error.contains(QString::fromUtf8(c.says)))
        << c.args.join(u' ').toStdString() << " → " << p.error.toStdString();
  }
}

// ---------------------------------------------------------------- the card it builds

class BatchCardTest : public ::testing::Test {
 protected:
  /// A saved project of 85 × 55 mm with 2 mm bleed and its own data.
  QString writeProject() {
    // The size settings are set before openCard, so the saved project carries 85 × 55 mm, vaPro
    // and 2 mm bleed. Every field gets 'data ' plus its key, so each one can be told apart after
    // loading.
    TCard card{CurrentDataRoots()};
    card.settings.sizeChoice = SizeChoice::vaPro;
    card.settings.widthMm = 85;
    card.settings.heightMm = 55;
    card.settings.bleedMm = 2;
    for (DataField f : allDataFields())
      card.setDataText(f, QStringLiteral("data ") + dataFieldKey(f));
    EXPECT_TRUE(openCard(card, CardKind::ckBusinessCard, 5, {}, nullptr));
    const QString stem = dir.filePath(QStringLiteral("Project"));
    EXPECT_TRUE(saveCardFiles(card, stem, false, true, true));
    // The batch reads the .prgi written under the stem, so that path is what the helper returns.
    return stem + QStringLiteral(".prgi");
  }
  BatchOptions options(const QString& input) {
    BatchOptions o;
    o.input = input;
    o.output = dir.filePath(QStringLiteral("out.png"));
    o.format = F::Png;
    return o;
  }
  QTemporaryDir dir;
};

TEST_F(BatchCardTest, ProjectGivesItsSizeBleedAndData) {
  TCard card{CurrentDataRoots()};
  int code = -1;
  // buildBatchCard returns a true status and reports kBatchOk through the optional code pointer.
  ASSERT_TRUE(buildBatchCard(card, options(writeProject()), &code));
  EXPECT_EQ(code, kBatchOk);
  EXPECT_EQ(card.settings.widthMm, 85);
  EXPECT_EQ(card.settings.heightMm, 55);
  EXPECT_EQ(card.settings.sizeChoice, SizeChoice::vaPro);
  EXPECT_EQ(card.settings.bleedMm, 2);
  EXPECT_EQ(card.dataText(DataField::vnPerson), QStringLiteral("data vnPerson"));
  // 85 × 55 mm at 600 dpi is 2004 × 1297 px, and 2 mm of bleed adds 47 px a side, 94 in all. That
  // is not twice the 24 px a side that 1 mm adds.
  EXPECT_EQ(card.canvas.bitmap().size(), QSize(2004 + 94, 1297 + 94));
}

TEST_F(BatchCardTest, OptionsOverrideTheFile) {
  BatchOptions o = options(writeProject());
  // Each option replaces the project's value. --size 90x50 with no bleed brings the size choice
  // back to vsRus and gives the 2126 × 1182 px canvas of the standard card.
  o.sizeMm = QSize(90, 50);
  o.bleedMm = 0;
  o.kind = CardKind::ckContactCard;
  // Two entries name the same field and the later one wins. Fields not named keep the project's
  // own data, as vnJob shows.
  o.fields = {{DataField::vnPerson, QStringLiteral("Анна")},
              {DataField::vnPerson, QStringLiteral("Ольга")}};
  TCard card{CurrentDataRoots()};
  ASSERT_TRUE(buildBatchCard(card, o));
  EXPECT_EQ(card.settings.sizeChoice, SizeChoice::vsRus);
  EXPECT_EQ(card.canvas.bitmap().size(), QSize(2126, 1182));
  EXPECT_EQ(card.settings.kind, CardKind::ckContactCard);
  EXPECT_EQ(card.dataText(DataField::vnPerson), QStringLiteral("Ольга"));
  EXPECT_EQ(card.dataText(DataField::vnJob), QStringLiteral("data vnJob"));
}

TEST_F(BatchCardTest, TemplateGetsTheStandardSizeAndSampleTexts) {
  TCard card{CurrentDataRoots()};
  // A shipped template brings no data of its own, so it gets the standard size, no bleed and the
  // sample text of every field.
  ASSERT_TRUE(buildBatchCard(card, options(shipped(QStringLiteral("Templates/A-Simple/1.prgi")))));
  EXPECT_EQ(card.canvas.bitmap().size(), QSize(2126, 1182));
  EXPECT_EQ(card.settings.bleedMm, 0);
  for (DataField f : allDataFields())
    EXPECT_EQ(card.dataText(f), dataFieldSampleText(dataFieldKey(f)));
}

TEST_F(BatchCardTest, RefusesWhatIsNotACard) {
  const QString text = dir.filePath(QStringLiteral("notes.prgi"));
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("just some notes\n");
  f.close();
  // A sound container whose document is not a card.
  TProjectFile record;
  // The XML parses and is saved in the project container format, so only the document's Company
  // root marks it as not a card.
  record.Document().LoadFromString(
      QStringLiteral("<?xml version=\"1.0\"?><Company><Name>X</Name></Company>"));
  const QString foreign = dir.filePath(QStringLiteral("record.bcdb"));
  QFile r(foreign);
  ASSERT_TRUE(r.open(QIODevice::WriteOnly));
  r.write(record.SaveToBytes());
  r.close();

  // Plain text, a container holding another document, a missing file and a folder all fail the
  // same way. Each gives a false status, kBatchBadInput and a message that begins with the input
  // path.
  for (const QString& input :
       {text, foreign, dir.filePath(QStringLiteral("missing.prgi")), dir.path()}) {
    TCard card{CurrentDataRoots()};
    int code = -1;
    const Status s = buildBatchCard(card, options(input), &code);
    EXPECT_FALSE(s) << input.toStdString();
    EXPECT_EQ(code, kBatchBadInput);
    EXPECT_TRUE(s.message().startsWith(input)) << s.message().toStdString();
  }
}

// ---------------------------------------------------------------- the program

using test::ProgramRun;
using test::runBatchProgram;

class BatchProgram : public ::testing::Test {
 protected:
  // Each test gets its own QTemporaryDir, which is removed with the fixture, and out names a file
  // in it.
  QString out(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

// Maps a format to the word that --format takes. Formats with no word here, such as BMP, give an
// empty string and are never passed by these tests.
QString formatOption(F f) {
  switch (f) {
    case F::Jpeg:
      return QStringLiteral("jpg");
    case F::Png:
      return QStringLiteral("png");
    case F::TiffRgb:
      return QStringLiteral("tif");
    case F::TiffCmyk:
      return QStringLiteral("tif-cmyk");
    case F::Pdf:
      return QStringLiteral("pdf");
    case F::PdfX:
      return QStringLiteral("pdfx");
    default:
      return {};
  }
}

// The default business card in every format at every resolution.
TEST_F(BatchProgram, EveryFormatAtEveryResolution) {
  TISNAR_REQUIRE_TOOLS(test::allExportTools());
  const QString card = shipped(QStringLiteral("Blank/5.prgi"));
  const struct {
    int dpi;
    QSize pixels;
  } resolutions[] = {{300, {1063, 591}}, {600, {2126, 1182}}, {1200, {4252, 2364}}};
  for (F format : {F::Jpeg, F::Png, F::TiffRgb, F::TiffCmyk, F::Pdf, F::PdfX}) {
    for (const auto& r : resolutions) {
      // The .out extension tells nothing, so the format comes only from --format.
      const QString file =
          out(QStringLiteral("card-%1-%2.out").arg(formatOption(format)).arg(r.dpi));
      const ProgramRun run = runBatchProgram({QStringLiteral("export"), card, QStringLiteral("-o"), file,
                                         QStringLiteral("--format"), formatOption(format),
                                         QStringLiteral("--dpi"), QString::number(r.dpi)});
      ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
      // A successful export prints nothing to either stream.
      EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
      EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
      test::checkExportedFile(file, {format, r.pixels, r.dpi});
      // Each file is removed once checked, so the folder holds at most one export at a time.
      QFile::remove(file);
    }
  }
}

// Every shipped blank and template, with the kind of its folder, in the format its output's
// extension names (the formats taken in turn).
TEST_F(BatchProgram, ShippedCardsOfEveryKind) {
  TISNAR_REQUIRE_TOOLS(test::allExportTools());
  const struct {
    const char* folder;
    int kind;
  } folders[] = {
      {"Blank", 1},     {"Templates/A-Simple", 1}, {"BlankPriv", 2}, {"Temp_pers/A-Simple", 2},
      {"BlankComp", 3}, {"Temp_comp/A-Simple", 3}, {"BlankBedg", 4}, {"Temp_badge/A-Simple", 4}};
  // The four formats are taken in turn by a count that runs across all folders, so each folder's
  // cards go out in more than one format.
  const F formats[] = {F::Png, F::Jpeg, F::TiffRgb, F::Pdf};
  int n = 0;
  for (const auto& folder : folders) {
    QDirIterator it(shipped(QString::fromUtf8(folder.folder)), {QStringLiteral("*.prgi")},
                    QDir::Files);
    int cards = 0;
    while (it.hasNext()) {
      const QString card = it.next();
      SCOPED_TRACE(card.toStdString());
      const F format = formats[n++ % 4];
        const QString file =
          out(QStringLiteral("%1-%2%3").arg(folder.kind).arg(n).arg(imageFileExtension(format)));
      const ProgramRun run = runBatchProgram({QStringLiteral("export"), card, QStringLiteral("--kind"),
                                         QString::number(folder.kind), QStringLiteral("-o"), file});
      ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
      EXPECT_TRUE(run.out.isEmpty() && run.err.isEmpty())
          << run.out.toStdString() << run.err.toStdString();
      // --kind does not change the size: every shipped card comes out at the standard 2126 × 1182
      // px at 600 dpi.
      test::checkExportedFile(file, {format, {2126, 1182}, 600});
      ++cards;
    }
    // Each folder must hold at least two cards, so an empty or misnamed folder fails instead of
    // passing with nothing checked.
    EXPECT_GE(cards, 2) << folder.folder;
  }
}

QImage readBack(const QString& path) {
  QImage image(path);
  // The image is converted to one 24-bit format so that two files compare by their pixels alone,
  // whatever format or alpha channel each was read with.
  return image.convertToFormat(QImage::Format_RGB888);
}

TEST_F(BatchProgram, KindSizeBleedAndFieldsChangeThePicture) {
  const QString card = shipped(QStringLiteral("Blank/5.prgi"));
  // Exports the blank card with the extra options and reads the PNG back. A failed export records
  // a failure and yields a null image.
  auto run = [&](const QString& name, QStringList extra) {
    const QString file = out(name);
    const ProgramRun r =
        runBatchProgram(QStringList{QStringLiteral("export"), card, QStringLiteral("-o"), file} + extra);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return readBack(file);
  };
  const QImage plain = run(QStringLiteral("plain.png"), {});
  ASSERT_EQ(plain.size(), QSize(2126, 1182));
  // A contact card has no company name.
  EXPECT_NE(run(QStringLiteral("contact.png"), {QStringLiteral("--kind"), QStringLiteral("2")}),
            plain);
  // A changed field text changes the picture.
  EXPECT_NE(run(QStringLiteral("person.png"),
                {QStringLiteral("--field"), QStringLiteral("vnPerson=Анна Смирнова")}),
            plain);
  // The sample text given as a field is the same card.
  EXPECT_EQ(run(QStringLiteral("same.png"),
                {QStringLiteral("--field"),
                 QStringLiteral("vnPerson=") + dataFieldSampleText(u"vnPerson")}),
            plain);
  // 85 × 55 mm with 2 mm of bleed gives the same 2098 × 1391 px as the project built in
  // BatchCardTest.
  EXPECT_EQ(run(QStringLiteral("sized.png"), {QStringLiteral("--size"), QStringLiteral("85x55"),
                                              QStringLiteral("--bleed"), QStringLiteral("2")})
                .size(),
            QSize(2004 + 94, 1297 + 94));
}

TEST_F(BatchProgram, ProjectExportsWithItsOwnSizeAndData) {
  TCard card{CurrentDataRoots()};
  card.settings.sizeChoice = SizeChoice::vaPro;
  card.settings.widthMm = 85;
  card.settings.heightMm = 55;
  card.settings.bleedMm = 1;
  for (DataField f : allDataFields())
    card.setDataText(f, QStringLiteral("Тест ") + dataFieldKey(f));
  ASSERT_TRUE(openCard(card, CardKind::ckBusinessCard, 5, {}, nullptr));
  // A project with 1 mm bleed and Cyrillic texts is saved under a Cyrillic name, so the run must
  // carry non-ASCII paths and texts through.
  const QString stem = out(QStringLiteral("Иванов"));
  ASSERT_TRUE(saveCardFiles(card, stem, false, true, true));

  const ProgramRun r =
      runBatchProgram({QStringLiteral("export"), stem + QStringLiteral(".prgi"), QStringLiteral("-o"),
                  out(QStringLiteral("Иванов.png")), QStringLiteral("--verbose")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // --verbose prints the size and bleed read from the project and the path written.
  EXPECT_TRUE(r.out.contains(QStringLiteral("85 x 55 mm, bleed 1 mm"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("wrote ") + out(QStringLiteral("Иванов.png"))))
      << r.out.toStdString();
  // The same card as the saved-projects window opens it.
  TCard opened{CurrentDataRoots()};
  ASSERT_TRUE(
      openProject(opened, CardKind::ckBusinessCard, stem + QStringLiteral(".prgi"), nullptr));
  EXPECT_EQ(opened.dataText(DataField::vnJob), QStringLiteral("Тест vnJob"));
  // 85 × 55 mm at 600 dpi is 2004 × 1297 px, and 1 mm of bleed adds 24 px a side.
  EXPECT_EQ(readBack(out(QStringLiteral("Иванов.png"))).size(), QSize(2004 + 48, 1297 + 48));
  // The exported file must match, pixel for pixel, what exportPicture renders at 600 dpi from the
  // project opened in process.
  EXPECT_EQ(readBack(out(QStringLiteral("Иванов.png"))), exportPicture(opened, 600));
}

TEST_F(BatchProgram, ErrorsAreOneLineAndAnExitStatus) {
  const QString card = shipped(QStringLiteral("Blank/5.prgi"));
  const QString notCard = out(QStringLiteral("photo.prgi"));
  QImage(40, 30, QImage::Format_RGB32).save(notCard, "PNG");
  const QString missing = out(QStringLiteral("missing.prgi"));
  const QString target = out(QStringLiteral("card.png"));
  const QString noFolder = out(QStringLiteral("no/such/folder/card.png"));
  const QString cardCopy = out(QStringLiteral("copy.prgi"));
  // The copy is the file the program is asked to write over in one case, so the shipped card is
  // never at risk.
  ASSERT_TRUE(QFile::copy(card, cardCopy));

  // Status 3 means the input is not a readable card (missing, a PNG named .prgi, or a folder), and
  // 4 means the output cannot be written. Status 2 is for usage errors, including an output that
  // is the input file itself.
  const struct {
    QStringList args;
    int exitCode;
    QString names;  // what the line must name
  } cases[] = {
      {{QStringLiteral("export"), missing, QStringLiteral("-o"), target}, 3, missing},
      {{QStringLiteral("export"), notCard, QStringLiteral("-o"), target}, 3, notCard},
      {{QStringLiteral("export"), dir.path(), QStringLiteral("-o"), target}, 3, dir.path()},
      {{QStringLiteral("export"), card, QStringLiteral("-o"), noFolder}, 4, noFolder},
      {{QStringLiteral("export"), card, QStringLiteral("-o"), dir.path(),
        QStringLiteral("--format"), QStringLiteral("png")},
       4,
       dir.path()},
      // The writer itself fails: nothing can be created in /proc.
      {{QStringLiteral("export"), card, QStringLiteral("-o"),
        QStringLiteral("/proc/tisnar-card.png")},
       4,
       QStringLiteral("/proc/tisnar-card.png")},
      {{QStringLiteral("export"), cardCopy, QStringLiteral("-o"), cardCopy,
        QStringLiteral("--format"), QStringLiteral("png")},
       2,
       cardCopy},
      {{QStringLiteral("export"), card, QStringLiteral("-o"), target, QStringLiteral("--dpi"),
        QStringLiteral("100")},
       2,
       QStringLiteral("--dpi")},
      {{QStringLiteral("export"), card, QStringLiteral("-o"), target, QStringLiteral("--field"),
        QStringLiteral("vnFax=1")},
       2,
       QStringLiteral("vnFax")},
      {{QStringLiteral("export"), card, QStringLiteral("--bogus"), QStringLiteral("-o"), target},
       2,
       QStringLiteral("--bogus")},
  };
  // Every failure prints nothing on standard output and exactly one line on standard error. The
  // line is prefixed with the program name and names the path or option at fault, and no case
  // creates the target.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    const ProgramRun r = runBatchProgram(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("tisnar-batch: "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.names)) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(target));
  }
  // The card that was nearly written over is still a card.
  EXPECT_EQ(runBatchProgram({QStringLiteral("export"), cardCopy, QStringLiteral("-o"), target}).exitCode,
            0);
}

TEST_F(BatchProgram, HelpDescribesEveryOption) {
  // --help prints to standard output and exits 0, and the text is checked for each option and
  // value word.
  const ProgramRun r = runBatchProgram({QStringLiteral("--help")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.err.isEmpty());
  for (const char* word :
       {"export", "-o, --output", "--format", "tif-cmyk", "pdfx", "PDF/X-1a", "--dpi", "1200",
        "--kind", "badge", "--size", "--bleed", "--field", "vnInfo2", "--company", "--data-folder",
        "--progress", "--verbose", "--rich-black", "Exit status"})
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(word))) << word;
}

TEST_F(BatchProgram, NeedsNoDisplay) {
  // With QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY removed, the program still has to render and
  // write a full-size JPEG.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  const ProgramRun r =
      runBatchProgram({QStringLiteral("export"), shipped(QStringLiteral("Blank/5.prgi")),
                  QStringLiteral("-o"), out(QStringLiteral("card.jpg"))},
                 {env});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  EXPECT_EQ(QImage(out(QStringLiteral("card.jpg"))).size(), QSize(2126, 1182));
}

TEST_F(BatchProgram, DamagedCardIsExportedAsFarAsItReads) {
  TProjectFile whole;
  // The shipped card is opened through its container to get the document text.
  whole.SetFileName(shipped(QStringLiteral("Blank/5.prgi")));
  ASSERT_TRUE(whole.OpenFile(true));
  const QString text = whole.Document().AsString();
  whole.CloseFile();
  // Cut inside the last layer's element: everything before it is still there.
  const QString cut = text.left(text.lastIndexOf(QStringLiteral("<PosY>")));
  const QString damaged = out(QStringLiteral("damaged.prgi"));
  QFile f(damaged);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // EncodeRecord wraps the cut text back into a card file, so only the document inside is damaged.
  f.write(TProjectFile::EncodeRecord(cut, 0));
  f.close();

  const ProgramRun r = runBatchProgram(
      {QStringLiteral("export"), damaged, QStringLiteral("-o"), out(QStringLiteral("d.png"))});
  // The part that still reads is exported. The run gives status 0, a full-size picture, and a
  // message on standard error that names the file and calls it damaged.
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(damaged)) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("damaged"))) << r.err.toStdString();
  EXPECT_EQ(QImage(out(QStringLiteral("d.png"))).size(), QSize(2126, 1182));
}

// A business card whose picture file is gone, saved as a project in `folder`.
QString cardWithMissingPicture(const QString& folder) {
  TCard card{CurrentDataRoots()};
  // Builds a default business card and adds a picture layer pointing at gone.png, which is never
  // created, placed at {700, 300, 1000, 600}. It then saves the card under the stem lost.
  EXPECT_TRUE(openCard(card, CardKind::ckBusinessCard, 5, {}, nullptr).ok());
  ObjectRecord r = newPictureRecord(QDir(folder).filePath(QStringLiteral("gone.png")), false, {});
  r.location = {700, 300, 1000, 600};
  EXPECT_TRUE(buildLayer(card, r, card.canvas, card.settings.workingDpi));
  const QString stem = QDir(folder).filePath(QStringLiteral("lost"));
  EXPECT_TRUE(saveCardFiles(card, stem, true, true, true).ok());
  return stem + QStringLiteral(".prgi");
}

TEST_F(BatchProgram, AMissingPictureIsLeftOutWithAWarning) {
  const QString card = cardWithMissingPicture(dir.path());
  const ProgramRun r =
      runBatchProgram({QStringLiteral("export"), card, QStringLiteral("-o"), out(QStringLiteral("c.png"))});
  // The rest of the card is written: the status says the file is there.
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_FALSE(QImage(out(QStringLiteral("c.png"))).isNull());
  // The missing picture yields exactly one warning line, which quotes the file name in « » marks.
  EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("warning"))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("«gone.png»"))) << r.err.toStdString();
}

// Counts the pixels of a CMYK TIFF whose RGB twin is neutral and inked: all of them, and
// those with any C, M or Y.
std::pair<int, int> neutralInk(const QString& cmykFile, const QImage& rgb) {
  // An unopenable TIFF gives {0, 0}, which then fails the check for more than 1000 neutral pixels.
  TIFF* tif = TIFFOpen(cmykFile.toLocal8Bit().constData(), "r");
  if (!tif) return {0, 0};
  // The line buffer is sized by libtiff. The offset x * 4 below reads it as four 8-bit samples per
  // pixel, with C, M and Y first.
  std::vector<uchar> line(size_t(TIFFScanlineSize(tif)));
  int neutral = 0, coloured = 0;
  // Rows are walked by the RGB picture's size, so both exports must share one resolution, and
  // reading stops at the first row libtiff fails to return.
  for (int y = 0; y < rgb.height(); ++y) {
    if (TIFFReadScanline(tif, line.data(), uint32_t(y), 0) != 1) break;
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = rgb.pixel(x, y);
      // Only grey pixels count: equal red, green and blue, and not pure white, which carries no
      // ink.
      if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c) || qRed(c) == 255) continue;
      ++neutral;
      const uchar* p = line.data() + size_t(x) * 4;
      // Any C, M or Y sample above zero means the grey is built from colour inks, not black alone.
      if (p[0] + p[1] + p[2] > 0) ++coloured;
    }
  }
  TIFFClose(tif);
  return {neutral, coloured};
}

TEST_F(BatchProgram, CmykPutsGreysOnTheBlackPlateUnlessRichBlackIsAsked) {
  // The test is skipped unless the ISO Coated v2 profile is installed at that path.
  TISNAR_REQUIRE_INSTALLED(
      QFileInfo::exists(QStringLiteral("/usr/share/scribus/profiles/ISOcoated_v2_300_bas.icc")),
      "scribus-data's ISO Coated v2");
  const QString card = shipped(QStringLiteral("Blank/5.prgi"));
  // An RGB export at 300 dpi is the reference picture whose grey pixels are looked up in each CMYK
  // file.
  const QString rgb = out(QStringLiteral("card.png"));
  ASSERT_EQ(runBatchProgram({QStringLiteral("export"), card, QStringLiteral("-o"), rgb,
                        QStringLiteral("--dpi"), QStringLiteral("300")})
                .exitCode,
            0);
  const QImage picture(rgb);
  // The setting in the settings store does what the option does.
  const QString config = out(QStringLiteral("config"));
  // The setting is written into a settings file under a private config folder, and XDG_CONFIG_HOME
  // points the program there, so only the third case sees it.
  SettingsStore(config + QStringLiteral("/Tisnar/Tisnar Cards.ini"))
      .RegWriteInteger(kSettingsBranch, kRichBlackSetting, 1);
  QProcessEnvironment withSetting = QProcessEnvironment::systemEnvironment();
  withSetting.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  const struct {
    const char* name;
    QStringList extra;
    QProcessEnvironment env;
    bool blackAlone;
  } cases[] = {
      {"default", {}, QProcessEnvironment::systemEnvironment(), true},
      {"--rich-black", {QStringLiteral("--rich-black")}, QProcessEnvironment::systemEnvironment(),
       false},
      {"setting", {}, withSetting, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = out(QStringLiteral("card.tif"));
    const ProgramRun r = runBatchProgram(QStringList{QStringLiteral("export"), card, QStringLiteral("-o"),
                                                file, QStringLiteral("--format"),
                                                QStringLiteral("tif-cmyk"), QStringLiteral("--dpi"),
                                                QStringLiteral("300")} +
                                        c.extra,
                                    {c.env});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto [neutral, coloured] = neutralInk(file, picture);
    // More than 1000 grey pixels makes sure the card has enough greys for the check to mean
    // something. By default none of them use C, M or Y, while with rich black, by option or by
    // setting, more than half do.
    EXPECT_GT(neutral, 1000);
    if (c.blackAlone)
      EXPECT_EQ(coloured, 0);
    else
      EXPECT_GT(coloured, neutral / 2);
  }
}

}  // namespace
}  // namespace tisnar
