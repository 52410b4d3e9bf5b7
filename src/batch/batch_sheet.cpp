// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "batch/batch_arguments.h"
#include "batch/batch_report.h"
#include "batch/batch_staff_sheets.h"
#include "batch/batch_text.h"
#include "card/flatten.h"
#include "documents/xml_document.h"
#include "output/export.h"

namespace tisnar {

namespace {

// Accepts "PNG", ".tif" or "pdf": the name is lowercased and one leading dot is dropped. "bmp" is
// answered here, before the export table is asked. A CMYK TIFF from that table becomes an RGB
// TIFF, so a sheet is never a CMYK file.
std::optional<ImageFileFormat> sheetFormatFromName(QString name) {
  name = name.toLower();
  if (name.startsWith(u'.')) name.remove(0, 1);
  if (name == u"bmp") return ImageFileFormat::Bmp;
  const auto f = exportFormatFromExtension(name);
  if (f == ImageFileFormat::TiffCmyk) return ImageFileFormat::TiffRgb;
  return f;
}

// Surrounding spaces and case are ignored, so " Crosses " is read as crosses. Any other word gives
// nullopt.
std::optional<CutMarks> marksFromName(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n == u"none") return CutMarks::None;
  if (n == u"standard") return CutMarks::Standard;
  if (n == u"crosses") return CutMarks::Crosses;
  if (n == u"lines") return CutMarks::Lines;
  return std::nullopt;
}

// The short names in the order of the PaperFormat values, joined with "|". They appear in both the
// help and the usage error.
QString paperNames() {
  QStringList names;
  for (int i = 0; i < kPaperFormatCount; ++i) names << paperInfo(PaperFormat(i)).shortName;
  return names.join(u'|');
}

}  // namespace

// Each "return usage(...)" returns a copy of result with its error set, which ends the parse at
// the first bad option. Options appear in the order given, so a repeated option's last value wins.
BatchSheetParse parseBatchSheetArguments(const QStringList& arguments) {
  BatchSheetParse result;
  BatchSheetOptions& o = result.options;
  auto usage = [&](const QString& message) {
    result.error = message;
    return result;
  };
  // --help is checked before the split, so it is honoured even when the rest of the line would not
  // parse.
  if (asksForHelp(arguments)) {
    o.help = true;
    return result;
  }
  // The same option table that runAndReport used, so both splits accept the same line.
  const BatchArguments line = splitBatchArguments(arguments, 1, sheetCommand().options);
  if (!line.error.isEmpty()) return usage(line.error);
  const QStringList& positional = line.positional;
  for (const BatchOption& option : line.options) {
    const QString& name = option.name;
    // An option without a value sets --landscape; any other value-less option sets the verbose
    // flag.
    if (!option.value) {
      if (name == u"--landscape")
        o.sheet.landscape = true;
      else
        o.card.verbose = true;
      continue;
    }
    const QString& value = *option.value;
    if (name == u"--output") {
      if (value.isEmpty()) return usage(QStringLiteral("the output file name is empty"));
      o.card.output = value;
    } else if (name == u"--format") {
      // Any value containing "cmyk", in any case, is refused here. Otherwise the name lookup would
      // quietly turn a CMYK TIFF into an RGB one.
      const auto f =
          value.contains(u"cmyk", Qt::CaseInsensitive) ? std::nullopt : sheetFormatFromName(value);
      if (!f)
        return usage(
            QStringLiteral("unknown format '%1' (use pdf, bmp, tif, jpg or png)").arg(value));
      o.card.format = f;
    } else if (name == u"--dpi") {
      int dpi = 0;
      if (!parseWholeNumber(value, &dpi) || !isSheetDpi(dpi))
        return usage(QStringLiteral("--dpi must be 300 or 600, not '%1'").arg(value));
      o.sheet.dpi = dpi;
    } else if (name == u"--paper") {
      const auto paper = paperFromShortName(value);
      if (!paper)
        return usage(QStringLiteral("unknown paper '%1' (use %2)").arg(value, paperNames()));
      o.sheet.paper = paper;
    } else if (name == u"--margins") {
      // "10,5" gives 10 mm top and bottom and 5 mm left and right. "10" or "10,5,3" are refused,
      // as is any part outside 0..kMaxSheetMarginMm.
      const QStringList parts = value.split(u',');
      int tb = -1, lr = -1;
      if (parts.size() != 2 || !parseWholeNumber(parts[0], &tb) ||
          !parseWholeNumber(parts[1], &lr) || tb < 0 || lr < 0 || tb > kMaxSheetMarginMm ||
          lr > kMaxSheetMarginMm)
        return usage(QStringLiteral("--margins must be TOPBOTTOM,LEFTRIGHT in millimetres, each "
                                    "0..%1, not '%2'")
                         .arg(kMaxSheetMarginMm)
                         .arg(value));
      o.sheet.marginTopBottomMm = tb;
      o.sheet.marginLeftRightMm = lr;
    } else if (name == u"--spacing") {
      int mm = -1;
      if (!parseWholeNumber(value, &mm) || mm < 0 || mm > 1000)
        return usage(
            QStringLiteral("--spacing must be a whole number of millimetres, not '%1'").arg(value));
      o.sheet.spacingMm = mm;
    } else if (name == u"--count") {
      int n = 0;
      // Only the range is checked here. Whether the cards fit is known only after composing, where
      // a count above the capacity is just a warning.
      if (!parseWholeNumber(value, &n) || n < 1 || n > 10000)
        return usage(QStringLiteral("--count must be 1 or more, not '%1'").arg(value));
      o.sheet.count = n;
    } else if (name == u"--marks") {
      const auto marks = marksFromName(value);
      if (!marks)
        return usage(
            QStringLiteral("unknown marks '%1' (use none, standard, crosses or lines)").arg(value));
      o.sheet.marks = *marks;
    } else if (name == u"--quality") {
      int q = 0;
      // Any quality other than these three is refused, so 90 is a usage error.
      if (!parseWholeNumber(value, &q) || (q != 100 && q != 80 && q != 60))
        return usage(QStringLiteral("--quality must be 100, 80 or 60, not '%1'").arg(value));
      o.jpegQuality = q;
    } else if (QString staffError; applyStaffOption(
                   name, value, {o.company, o.dataFolder, o.settingsFile}, &staffError)) {
      if (!staffError.isEmpty()) return usage(staffError);
    } else {
      // --kind, --size, --bleed and --field fall through to here. A non-empty error text ends the
      // parse.
      const QString error = applyCardOption(name, value, o.card);
      if (!error.isEmpty()) return usage(error);
    }
  }

  if (const QString error = takeCardAndOutput(positional, o.card); !error.isEmpty())
    return usage(error);
  const bool toStdout = isStandardStream(o.card.output);
  // "-" has no extension, so standard output needs --format. Otherwise the suffix decides:
  // "Ivanov-A4.pdf" gives pdf.
  if (!o.card.format) {
    if (toStdout) return usage(QStringLiteral("-o - (standard output) needs --format"));
    o.card.format = sheetFormatFromName(QFileInfo(o.card.output).suffix());
    if (!o.card.format)
      return usage(QStringLiteral("cannot tell the format from '%1'; give --format or end the "
                                  "name with .pdf, .bmp, .tif, .jpg or .png")
                       .arg(o.card.output));
  }
  o.format = *o.card.format;
  // Without --company these two options would have no effect, so they are refused rather than
  // ignored.
  if (!o.company && (!o.dataFolder.isEmpty() || !o.settingsFile.isEmpty()))
    return usage(QStringLiteral("--data-folder and --settings go with --company"));
  // With --company, a picture format writes one file per employee. Only a PDF keeps them all in
  // the one stream that standard output can carry.
  if (toStdout && o.company && o.format != ImageFileFormat::Pdf)
    return usage(
        QStringLiteral("-o - (standard output) takes one file: with --company give "
                       "--format pdf"));
  return result;
}

// Built once on the first call; parseBatchSheetArguments splits with this same table.
const BatchCommandDeclaration& sheetCommand() {
  static const BatchCommandDeclaration declaration = [] {
    BatchCommandDeclaration c;
    c.name = QStringLiteral("sheet");
    c.summary = QStringLiteral("a card file laid out many to a sheet with cutting marks");
    c.synopsis = QStringLiteral("CARD.prgi -o OUTPUT [options]");
    c.description = {QStringLiteral(
        "Lays a Tisnar card out many to a sheet of paper with cutting marks and writes the sheet "
        "as a PDF or a picture at the print resolution, as the print window saves it.")};
    c.options = {
        {QStringLiteral("-o"), QStringLiteral("--output"), QStringLiteral("FILE"),
         QStringLiteral("the file to write (required); an existing file is replaced; - writes "
                        "the file to standard output (give --format)")},
        {{},
         QStringLiteral("--format"),
         QStringLiteral("FMT"),
         QStringLiteral("pdf, bmp, tif, jpg or png; by default from the output's extension")},
        {{},
         QStringLiteral("--quality"),
         QStringLiteral("Q"),
         QStringLiteral("JPEG quality: 100 (default), 80 or 60")},
        {{},
         QStringLiteral("--paper"),
         QStringLiteral("NAME"),
         QStringLiteral("%1 (default A4)").arg(paperNames())},
        {{}, QStringLiteral("--landscape"), {}, QStringLiteral("lay the paper on its long side")},
        {{}, QStringLiteral("--dpi"), QStringLiteral("N"), QStringLiteral("300 or 600 (default)")},
        {{},
         QStringLiteral("--margins"),
         QStringLiteral("TB,LR"),
         QStringLiteral("top and bottom, left and right margins in millimetres, each 0..%1 "
                        "(default 10,10)")
             .arg(kMaxSheetMarginMm)},
        {{},
         QStringLiteral("--spacing"),
         QStringLiteral("MM"),
         QStringLiteral("space between cards (default 5), lowered to the largest that fits")},
        {{},
         QStringLiteral("--count"),
         QStringLiteral("N"),
         QStringLiteral("cards on the sheet (default: as many as fit)")},
        {{},
         QStringLiteral("--marks"),
         QStringLiteral("KIND"),
         QStringLiteral("none, standard (default), crosses or lines")},
    };
    // The shared card options and the staff options are appended to the table. Without them, the
    // split would refuse --bleed or --company as unknown.
    c.options += cardOptionDeclarations();
    c.options += staffOptionDeclarations(QStringLiteral(
        "one sheet per employee of company N (record-number order), each card with the "
        "company's and the employee's data: a PDF gets a page per employee, a picture format a "
        "file per employee with the record number before the extension (staff.png -> "
        "staff-12.png)"));
    c.options += BatchOptionDeclaration{QStringLiteral("-v"),
                                 QStringLiteral("--verbose"),
                                 {},
                                 QStringLiteral("one line with the capacity and the spacing used")};
    c.exitStatus = QStringLiteral(
        "0 success, 2 usage error (an unknown company too), 3 the card file is missing or not a "
        "card, or the company has no employees, 4 the output cannot be written.");
    c.examples = {
        QStringLiteral("tisnar-batch sheet Ivanov.prgi -o Ivanov-A4.pdf --marks crosses --bleed 2"),
        QStringLiteral("tisnar-batch sheet Staff.prgi --company 3 -o staff.pdf"),
        QStringLiteral("tisnar-batch sheet Ivanov.prgi --format pdf -o - | lp"),
    };
    return c;
  }();
  return declaration;
}

namespace {

// The split line from runAndReport is ignored. The raw arguments are parsed again here, which also
// checks each value's range and fills the sheet settings.
int writeSheet(const QStringList& arguments, const BatchArguments&, BatchReport& report) {
  const BatchSheetParse parse = parseBatchSheetArguments(arguments);
  if (!parse.error.isEmpty()) return report.usage(parse.error);
  const BatchSheetOptions& o = parse.options;
  const QString& output = o.card.output;
  // With --company a picture format writes a file per employee beside the name given.
  const bool filesPerEmployee = o.company && o.format != ImageFileFormat::Pdf;
  if (const int code = refuseUnwritableOutput(o.card.input, output, report, filesPerEmployee))
    return code;
  BatchOutput target(output, imageFileExtension(o.format));
  // Verbose lines are sent to standard error before any are written, so the file's bytes stay
  // alone on standard output.
  if (target.toStandardOutput()) report.outputIsStandardOutput();
  // Kept alive to the end of the function, so each damaged element read while the card is built
  // becomes a warning, not a failure.
  const BatchReadWarnings warnings(o.card.input, report);

  if (o.company) {
    // A non-zero status from the staff run is returned as it is. Only after success does finish
    // copy the PDF out for "-".
    if (const int code = runStaffSheets(o, target.path(), report)) return code;
    if (Status s = target.finish(); !s) return report.fail(kBatchCannotWrite, statusLine(s));
    return int(kBatchOk);
  }

  SheetResult sheet;
  {
    TCard card;
    int code = kBatchOk;
    // On failure, buildBatchCard sets code to kBatchBadInput, so a missing card file ends with
    // status 3.
    if (Status s = buildBatchCard(card, o.card, &code); !s) return report.fail(code, s.message());
    sheet = composePrintSheet(o.sheet, flattenCanvas(card.canvas), card.settings.bleedMm,
                              card.settings.workingDpi);
  }
  // A sheet that cannot be composed gives status 4 (kBatchCannotWrite).
  if (!sheet.status) return report.fail(kBatchCannotWrite, statusLine(sheet.status));
  const SheetLayout& l = sheet.layout;
  // Asking for more cards than fit is only a warning: for example, 12 asked with a capacity of 10
  // places as many as fit and still writes the sheet.
  if (o.sheet.count > l.capacity())
    report.warn(QStringLiteral("%1 cards asked for, %2 fit on the sheet")
                    .arg(o.sheet.count)
                    .arg(l.capacity()));
  if (o.card.verbose) {
    report.info() << "sheet " << paperInfo(*o.sheet.paper).shortName
                  << (o.sheet.landscape ? " landscape" : " portrait") << ", " << o.sheet.dpi
                  << " dpi, " << l.sheet.width() << " x " << l.sheet.height() << " px: capacity "
                  << l.capacity() << ", " << sheet.placed << " placed, spacing " << l.spacingMm
                  << " mm (maximum " << l.maxSpacingMm << " mm)\n";
    report.info().flush();
  }

  // Standard output is copied only after the file was written. Either failure names the output as
  // given, "-" included.
  Status s = writeSheetFile(sheet.sheet, o.sheet, target.path(), o.format, o.jpegQuality);
  if (s) s = target.finish();
  if (!s) {
    QString message = output + QStringLiteral(": cannot write");
    // The details are added only when the Status carries some, so the line never ends in a bare ":
    // ".
    if (!s.details().isEmpty()) message += QStringLiteral(": ") + s.details();
    return report.fail(kBatchCannotWrite, message);
  }
  return int(kBatchOk);
}

}  // namespace

int runBatchSheet(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  return runAndReport(sheetCommand(), arguments, out, err, writeSheet);
}

}  // namespace tisnar
