// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_sheet.h"
#include "batch/batch_arguments.h"
#include "batch/batch_text.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "documents/xml_document.h"
#include "card/flatten.h"
#include "batch/batch_staff_sheets.h"
#include "output/export.h"

namespace tisnar {

namespace {

constexpr QStringView kProgram = u"tisnar-batch";

std::optional<ImageFileFormat> sheetFormatFromName(QString name) {
  name = name.toLower();
  if (name.startsWith(u'.')) name.remove(0, 1);
  if (name == u"bmp") return ImageFileFormat::Bmp;
  const auto f = exportFormatFromExtension(name);
  if (f == ImageFileFormat::TiffCmyk) return ImageFileFormat::TiffRgb;
  return f;
}

std::optional<CutMarks> marksFromName(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n == u"none") return CutMarks::None;
  if (n == u"standard") return CutMarks::Standard;
  if (n == u"crosses") return CutMarks::Crosses;
  if (n == u"lines") return CutMarks::Lines;
  return std::nullopt;
}

QString paperNames() {
  QStringList names;
  for (int i = 0; i < kPaperFormatCount; ++i) names << paperInfo(PaperFormat(i)).shortName;
  return names.join(u'|');
}

}  // namespace

BatchSheetParse parseBatchSheetArguments(const QStringList& arguments) {
  BatchSheetParse result;
  BatchSheetOptions& o = result.options;
  auto usage = [&](const QString& message) {
    result.error = message;
    return result;
  };
  if (arguments.contains(QStringLiteral("-h")) || arguments.contains(QStringLiteral("--help"))) {
    o.help = true;
    return result;
  }
  static const QStringList kFlags = {QStringLiteral("-v"), QStringLiteral("--verbose"),
                                     QStringLiteral("--landscape")};
  static const QStringList kWithValue = {
      QStringLiteral("-o"),        QStringLiteral("--output"),  QStringLiteral("--format"),
      QStringLiteral("--dpi"),     QStringLiteral("--paper"),   QStringLiteral("--margins"),
      QStringLiteral("--spacing"), QStringLiteral("--count"),   QStringLiteral("--marks"),
      QStringLiteral("--quality"), QStringLiteral("--company"), QStringLiteral("--data-folder"),
      QStringLiteral("--settings")};
  const BatchArguments line = splitBatchArguments(arguments, 1, kFlags, [](const QString& name) {
    return kWithValue.contains(name) || isCardOption(name);
  });
  if (!line.error.isEmpty()) return usage(line.error);
  const QStringList& positional = line.positional;
  for (const BatchOption& option : line.options) {
    const QString& name = option.name;
    if (!option.value) {
      if (name == u"--landscape")
        o.sheet.landscape = true;
      else
        o.card.verbose = true;
      continue;
    }
    const QString& value = *option.value;
    if (name == u"-o" || name == u"--output") {
      if (value.isEmpty()) return usage(QStringLiteral("the output file name is empty"));
      o.card.output = value;
    } else if (name == u"--format") {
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
      const QStringList parts = value.split(u',');
      int tb = -1, lr = -1;
      if (parts.size() != 2 || !parseWholeNumber(parts[0], &tb) || !parseWholeNumber(parts[1], &lr) || tb < 0 ||
          lr < 0 || tb > kMaxSheetMarginMm || lr > kMaxSheetMarginMm)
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
      if (!parseWholeNumber(value, &q) || (q != 100 && q != 80 && q != 60))
        return usage(QStringLiteral("--quality must be 100, 80 or 60, not '%1'").arg(value));
      o.jpegQuality = q;
    } else if (QString staffError; applyStaffOption(
                   name, value, {o.company, o.dataFolder, o.settingsFile}, &staffError)) {
      if (!staffError.isEmpty()) return usage(staffError);
    } else {
      const QString error = applyCardOption(name, value, o.card);
      if (!error.isEmpty()) return usage(error);
    }
  }

  if (positional.isEmpty()) return usage(QStringLiteral("no card file given"));
  if (positional.size() > 1)
    return usage(QStringLiteral("more than one card file given: '%1'").arg(positional[1]));
  o.card.input = positional.constFirst();
  if (o.card.output.isEmpty()) return usage(QStringLiteral("no output file given (-o OUTPUT)"));
  if (!o.card.format) {
    o.card.format = sheetFormatFromName(QFileInfo(o.card.output).suffix());
    if (!o.card.format)
      return usage(QStringLiteral("cannot tell the format from '%1'; give --format or end the "
                                  "name with .pdf, .bmp, .tif, .jpg or .png")
                       .arg(o.card.output));
  }
  o.format = *o.card.format;
  if (!o.company && (!o.dataFolder.isEmpty() || !o.settingsFile.isEmpty()))
    return usage(QStringLiteral("--data-folder and --settings go with --company"));
  return result;
}

QString batchSheetHelpText() {
  return QStringLiteral(
             "Usage: tisnar-batch sheet CARD.prgi -o OUTPUT [options]\n"
             "\n"
             "Lays a Tisnar card out many to a sheet of paper with cutting marks and writes the\n"
             "sheet as a PDF or a picture at the print resolution, as the print window saves it.\n"
             "\n"
             "Options:\n"
             "  -o, --output FILE      the file to write (required); an existing file is replaced\n"
             "      --format FMT       pdf, bmp, tif, jpg or png; by default from the output's\n"
             "                         extension\n"
             "      --quality Q        JPEG quality: 100 (default), 80 or 60\n"
             "      --paper NAME       %1 (default A4)\n"
             "      --landscape        lay the paper on its long side\n"
             "      --dpi N            300 or 600 (default)\n"
             "      --margins TB,LR    top and bottom, left and right margins in millimetres,\n"
             "                         each 0..%2 (default 10,10)\n"
             "      --spacing MM       space between cards (default 5), lowered to the largest\n"
             "                         that fits\n"
             "      --count N          cards on the sheet (default: as many as fit)\n"
             "      --marks KIND       none, standard (default), crosses or lines\n"
             "      --kind, --size, --bleed, --field   the card, as for `tisnar-batch export`\n"
             "      --company N        one sheet per employee of company N (record-number order),\n"
             "                         each card with the company's and the employee's data:\n"
             "                         a PDF gets a page per employee, a picture format a file\n"
             "                         per employee with the record number before the extension\n"
             "                         (staff.png -> staff-12.png)\n"
             "      --data-folder DIR  with --company: the user data folder that holds Data/Base\n"
             "      --settings FILE    with --company: the settings file of the database\n"
             "  -v, --verbose          one line with the capacity and the spacing used\n"
             "  -h, --help             show this help\n"
             "\n"
             "Exit status: 0 success, 2 usage error (an unknown company too), 3 the card file is\n"
             "missing or not a card, or the company has no employees, 4 the output cannot be\n"
             "written.\n"
             "\n"
             "Example:\n"
             "  tisnar-batch sheet Ivanov.prgi -o Ivanov-A4.pdf --marks crosses --bleed 2\n"
             "  tisnar-batch sheet Staff.prgi --company 3 -o staff.pdf\n")
      .arg(paperNames())
      .arg(kMaxSheetMarginMm);
}

int runBatchSheet(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const BatchSheetParse parse = parseBatchSheetArguments(arguments);
  if (parse.options.help) {
    out << batchSheetHelpText();
    out.flush();
    return kBatchOk;
  }
  auto fail = [&](int code, const QString& message) {
    err << kProgram << ": " << message << '\n';
    err.flush();
    return code;
  };
  if (!parse.error.isEmpty())
    return fail(kBatchUsage, parse.error + QStringLiteral(" (see tisnar-batch sheet --help)"));
  const BatchSheetOptions& o = parse.options;
  if (o.company) return runStaffSheets(o, out, err);
  const QString& output = o.card.output;

  const QFileInfo target(output);
  const QFileInfo source(o.card.input);
  if (source.exists() && target.exists() &&
      source.canonicalFilePath() == target.canonicalFilePath())
    return fail(kBatchUsage, output + QStringLiteral(": the output would replace the card file"));
  if (target.isDir()) return fail(kBatchCannotWrite, output + QStringLiteral(": it is a folder"));
  if (!target.absoluteDir().exists())
    return fail(kBatchCannotWrite,
                QStringLiteral("%1: cannot write: the folder %2 does not exist")
                    .arg(output, QDir::toNativeSeparators(target.absolutePath())));

  TSimploXML::SetDefaultReadErrorHandler([&err, input = o.card.input](const QString& element) {
    err << kProgram << ": " << input << ": warning: element <" << element
        << "> is damaged and was read in part\n";
    err.flush();
  });
  struct ResetHandler {
    ~ResetHandler() { TSimploXML::SetDefaultReadErrorHandler({}); }
  } resetHandler;

  SheetResult sheet;
  {
    TCard card;
    int code = kBatchOk;
    if (Status s = buildBatchCard(card, o.card, &code); !s) return fail(code, oneLine(s.message()));
    sheet = composePrintSheet(o.sheet, flattenCanvas(card.canvas), card.settings.bleedMm,
                              card.settings.workingDpi);
  }
  if (!sheet.status)
    return fail(kBatchCannotWrite, oneLine(sheet.status.message() + u' ' + sheet.status.details()));
  const SheetLayout& l = sheet.layout;
  if (o.sheet.count > l.capacity())
    err << kProgram << ": warning: " << o.sheet.count << " cards asked for, " << l.capacity()
        << " fit on the sheet\n";
  if (o.card.verbose)
    out << "sheet " << paperInfo(*o.sheet.paper).shortName
        << (o.sheet.landscape ? " landscape" : " portrait") << ", " << o.sheet.dpi << " dpi, "
        << l.sheet.width() << " x " << l.sheet.height() << " px: capacity " << l.capacity() << ", "
        << sheet.placed << " placed, spacing " << l.spacingMm << " mm (maximum " << l.maxSpacingMm
        << " mm)\n";
  out.flush();
  err.flush();

  if (Status s = writeSheetFile(sheet.sheet, o.sheet, output, o.format, o.jpegQuality); !s) {
    QString message = output + QStringLiteral(": cannot write");
    if (!s.details().isEmpty()) message += QStringLiteral(": ") + oneLine(s.details());
    return fail(kBatchCannotWrite, message);
  }
  return kBatchOk;
}

}  // namespace tisnar
