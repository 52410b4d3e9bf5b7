// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_export.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <memory>

#include "batch/batch_arguments.h"
#include "batch/batch_staff_sheets.h"
#include "batch/batch_text.h"
#include "documents/card_format.h"
#include "documents/card_io.h"
#include "documents/project_file.h"
#include "documents/xml_document.h"
#include "output/export.h"
#include "output/preflight.h"
#include "output/staff_sheets.h"
#include "platform/paths.h"
#include "platform/pdf_writer.h"
#include "platform/settings_store.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

// Both bounds are inclusive; they feed the --size help text as well as its check, so the two
// always agree.
constexpr int kMinSideMm = 30, kMaxSideMm = 150;  // what the new-card wizard makes
// The upper bound, inclusive, of --bleed; 0 is allowed.
constexpr int kMaxBleedMm = 5;

// Matches case-insensitively and accepts several spellings per format; bare "tif"/"tiff" mean the
// RGB TIFF. Anything else gives nullopt, which the caller turns into a usage error.
std::optional<ImageFileFormat> formatFromOption(const QString& value) {
  const QString v = value.toLower();
  if (v == u"jpg" || v == u"jpeg") return ImageFileFormat::Jpeg;
  if (v == u"png") return ImageFileFormat::Png;
  if (v == u"tif" || v == u"tiff" || v == u"tif-rgb" || v == u"tiff-rgb")
    return ImageFileFormat::TiffRgb;
  if (v == u"tif-cmyk" || v == u"tiff-cmyk") return ImageFileFormat::TiffCmyk;
  if (v == u"pdf") return ImageFileFormat::Pdf;
  if (v == u"pdfx" || v == u"pdf-x") return ImageFileFormat::PdfX;
  return std::nullopt;
}

// Every key, in the order of allDataFields, joined by ", ", for the --field help and its error
// message.
QString dataFieldKeys() {
  QStringList keys;
  for (DataField f : allDataFields()) keys << dataFieldKey(f);
  return keys.join(QStringLiteral(", "));
}

}  // namespace

// Each of the four has no short form; applyCardOption handles exactly these names, the same four
// isCardOption tests.
QList<BatchOptionDeclaration> cardOptionDeclarations() {
  return {
      {{},
       QStringLiteral("--kind"),
       QStringLiteral("N"),
       QStringLiteral("the card kind: 1 business card (default), 2 contact card, 3 company card, "
                      "4 badge; decides which data fields show")},
      {{},
       QStringLiteral("--size"),
       QStringLiteral("WxH"),
       QStringLiteral("trimmed card size in millimetres, each %1..%2 (e.g. 85x55); default: the "
                      "project's size, else 90x50")
           .arg(kMinSideMm)
           .arg(kMaxSideMm)},
      {{},
       QStringLiteral("--bleed"),
       QStringLiteral("MM"),
       QStringLiteral("bleed on each side in millimetres, 0..%1; default: the project's bleed, "
                      "else 0")
           .arg(kMaxBleedMm)},
      {{},
       QStringLiteral("--field"),
       QStringLiteral("KEY=TEXT"),
       QStringLiteral("the text of one data field (repeatable); KEY is one of %1. Other fields "
                      "show the project's data, else sample texts")
           .arg(dataFieldKeys())},
  };
}

bool isCardOption(const QString& name) {
  return name == u"--kind" || name == u"--size" || name == u"--bleed" || name == u"--field";
}

// Takes exactly one positional argument as the card. It must run after the options were read,
// since it also insists that -o has already filled o.output. It returns an empty string on
// success, else the usage message.
QString takeCardAndOutput(const QStringList& positional, BatchOptions& o) {
  if (positional.isEmpty()) return QStringLiteral("no card file given");
  if (positional.size() > 1)
    return QStringLiteral("more than one card file given: '%1'").arg(positional[1]);
  o.input = positional.constFirst();
  if (o.output.isEmpty()) return QStringLiteral("no output file given (-o OUTPUT)");
  return {};
}

// Returns an empty string on success or the usage message. A name other than the four card options
// leaves `o` untouched and also returns empty.
QString applyCardOption(const QString& name, const QString& value, BatchOptions& o) {
  if (name == u"--kind") {
    int code = 0;
    // Both steps must succeed: "5" parses but has no card kind, and "two" does not parse, so each
    // gives the error.
    const auto kind = parseWholeNumber(value, &code) ? cardKindFromCode(code) : std::nullopt;
    if (!kind) return QStringLiteral("--kind must be 1, 2, 3 or 4, not '%1'").arg(value);
    o.kind = *kind;
  } else if (name == u"--size") {
    // Allows 1 to 4 digits per side, with x, X, ×, or * between them and spaces anywhere around
    // them. " 85 × 55 " gives 85 and 55, "20x55" matches but fails the 30 mm minimum, and
    // "10000x50" does not match at all.
    static const QRegularExpression kSize(
        QStringLiteral("^\\s*(\\d{1,4})\\s*[xX×*]\\s*(\\d{1,4})\\s*$"));
    const auto m = kSize.match(value);
    const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (!m.hasMatch() || w < kMinSideMm || w > kMaxSideMm || h < kMinSideMm || h > kMaxSideMm)
      return QStringLiteral("--size must be WxH in millimetres, each %1..%2, not '%3'")
          .arg(kMinSideMm)
          .arg(kMaxSideMm)
          .arg(value);
    o.sizeMm = QSize(w, h);
  } else if (name == u"--bleed") {
    // Starts out of range, so a value that does not parse could not pass the range test either.
    int b = -1;
    if (!parseWholeNumber(value, &b) || b < 0 || b > kMaxBleedMm)
      return QStringLiteral("--bleed must be 0..%1 millimetres, not '%2'")
          .arg(kMaxBleedMm)
          .arg(value);
    o.bleedMm = b;
  } else if (name == u"--field") {
    // eq > 0 rejects both a missing '=' and an empty key such as "=Anna". The text is everything
    // after the first '=', so it may be empty or hold more '=' signs. Repeats are appended in
    // order, and buildBatchCard applies them in that order, so the last one for a key wins.
    const int eq = value.indexOf(u'=');
    const auto field = eq > 0 ? dataFieldFromKey(value.left(eq)) : std::nullopt;
    if (!field)
      return QStringLiteral("--field needs KEY=TEXT with KEY one of %1, not '%2'")
          .arg(dataFieldKeys(), value);
    o.fields.emplace_back(*field, value.mid(eq + 1));
  }
  return {};
}

// Same once-only static as convertCommand. The options are the export ones, then the card options,
// the staff options, and finally the three flags.
const BatchCommandDeclaration& exportCommand() {
  static const BatchCommandDeclaration declaration = [] {
    BatchCommandDeclaration c;
    c.name = QStringLiteral("export");
    c.summary = QStringLiteral("a card file to a picture or PDF for the print shop");
    c.synopsis = QStringLiteral("CARD.prgi -o OUTPUT [options]");
    c.description = {
        QStringLiteral("Exports a Tisnar card file (.prgi: a saved project, a template or a blank) "
                       "as a picture or a PDF for printing, without opening a window. The picture "
                       "is the card with its bleed, in 24-bit colour, with the resolution recorded "
                       "in the file."),
        QStringLiteral("A picture or background whose file is missing, too large or damaged is "
                       "left out of the output with a warning on standard error; the status is "
                       "still 0 (tisnar-batch check reports such a card as having problems).")};
    c.options = {
        {QStringLiteral("-o"), QStringLiteral("--output"), QStringLiteral("FILE"),
         QStringLiteral("the file to write (required); an existing file is replaced; - writes "
                        "the file to standard output (give --format)")},
        {{},
         QStringLiteral("--format"),
         QStringLiteral("FMT"),
         QStringLiteral("jpg, png, tif (RGB), tif-cmyk (CMYK, for the print shop), pdf, or pdfx "
                        "(PDF/X-1a:2003 in CMYK with the press profile, the PDF to send a print "
                        "shop); by default taken from the output's extension (.jpg, .jpeg, .png, "
                        ".tif, .tiff, .pdf)")},
        {{},
         QStringLiteral("--dpi"),
         QStringLiteral("N"),
         QStringLiteral("300, 600 (default) or 1200; 600 is the card as the editor works on it, "
                        "300 the same halved, 1200 the card drawn anew")},
    };
    c.options += cardOptionDeclarations();
    c.options += staffOptionDeclarations(QStringLiteral(
        "one card per employee of company N (record-number order), each with the company's and "
        "the employee's data: a PDF gets a card-size page per employee, a picture format a file "
        "per employee (staff.png -> staff-12.png)"));
    c.options += {
        {{},
         QStringLiteral("--progress"),
         {},
         QStringLiteral("a line per employee on standard error (the default when standard error "
                        "is a terminal)")},
        {{},
         QStringLiteral("--rich-black"),
         {},
         QStringLiteral("CMYK files keep the press profile's four inks for greys and black (also "
                        "when the setting CmykRichBlack is 1); by default they go on the black "
                        "plate alone")},
        {QStringLiteral("-v"),
         QStringLiteral("--verbose"),
         {},
         QStringLiteral("tell what was read and written (on standard error when the output is "
                        "standard output)")},
    };
    c.exitStatus = QStringLiteral(
        "0 success, 2 usage error, 3 the card file is missing or not a card, 4 the output cannot "
        "be written. Errors are one line on standard error. With --company an unknown company is "
        "a usage error and one without employees exit 3.");
    c.examples = {
        QStringLiteral("tisnar-batch export Ivanov.prgi -o Ivanov.pdf"),
        QStringLiteral("tisnar-batch export Ivanov.prgi -o Ivanov.pdf --format pdfx --bleed 2"),
        QStringLiteral("tisnar-batch export Staff.prgi --company 3 --format pdfx -o staff.pdf"),
        QStringLiteral(
            "tisnar-batch export Ivanov.prgi -o Ivanov.tif --format tif-cmyk --dpi 1200"),
        QStringLiteral("tisnar-batch export Ivanov.prgi -o - --format png | display"),
        QStringLiteral("tisnar-batch export badge.prgi -o badge.png --kind 4 --field "
                       "vnPerson=Анна"),
    };
    return c;
  }();
  return declaration;
}

// Help is checked before anything else, so a line asking for help returns help even if it has
// other errors. On a usage error the result carries the message, and whatever options were read so
// far.
BatchParse parseBatchArguments(const QStringList& arguments) {
  BatchParse result;
  BatchOptions& o = result.options;
  // Returns a copy of the result with the message set, so each `return usage(...)` ends the parse.
  auto usage = [&](const QString& message) {
    result.error = message;
    return result;
  };
  if (asksForHelp(arguments)) {
    o.help = true;
    return result;
  }
  if (arguments.isEmpty()) return usage(QStringLiteral("no command given"));
  if (arguments.constFirst() != u"export")
    return usage(QStringLiteral("unknown command '%1' (the command is 'export')")
                     .arg(arguments.constFirst()));

  // Starts at index 1 to skip the word "export", splitting against the full option list of
  // exportCommand.
  const BatchArguments line = splitBatchArguments(arguments, 1, exportCommand().options);
  if (!line.error.isEmpty()) return usage(line.error);
  const QStringList& positional = line.positional;
  for (const BatchOption& option : line.options) {
    const QString& name = option.name;
    // Options without a value are the flags; any such option other than --progress and
    // --rich-black is taken as --verbose.
    if (!option.value) {
      if (name == u"--progress")
        o.progress = true;
      else if (name == u"--rich-black")
        o.richBlack = true;
      else
        o.verbose = true;
      continue;
    }
    const QString& value = *option.value;
    if (name == u"--output") {
      if (value.isEmpty()) return usage(QStringLiteral("the output file name is empty"));
      o.output = value;
    } else if (name == u"--format") {
      o.format = formatFromOption(value);
      if (!o.format)
        return usage(
            QStringLiteral("unknown format '%1' (use jpg, png, tif, tif-cmyk, pdf or pdfx)")
                .arg(value));
    } else if (name == u"--dpi") {
      // o.dpi may hold a rejected number here, but the parse then returns a usage error.
      if (!parseWholeNumber(value, &o.dpi) || !isExportDpi(o.dpi))
        return usage(QStringLiteral("--dpi must be 300, 600 or 1200, not '%1'").arg(value));
    } else if (QString staffError; applyStaffOption(
                   name, value, {o.company, o.dataFolder, o.settingsFile}, &staffError)) {
      if (!staffError.isEmpty()) return usage(staffError);
    } else {
      const QString error = applyCardOption(name, value, o);
      if (!error.isEmpty()) return usage(error);
    }
  }

  // Runs after the loop, so -o counts wherever it stands on the line.
  if (const QString error = takeCardAndOutput(positional, o); !error.isEmpty()) return usage(error);
  const bool toStdout = isStandardStream(o.output);
  // The extension is consulted only when --format is absent. Standard output has no name to read
  // it from, hence the earlier refusal.
  if (!o.format) {
    if (toStdout) return usage(QStringLiteral("-o - (standard output) needs --format"));
    o.format = exportFormatFromExtension(QFileInfo(o.output).suffix());
    if (!o.format)
      return usage(
          QStringLiteral("cannot tell the format from '%1'; give --format or end the name with "
                         ".jpg, .png, .tif or .pdf")
              .arg(o.output));
  }
  // The folder and settings only feed the staff export, so they are refused without --company.
  if (!o.company && (!o.dataFolder.isEmpty() || !o.settingsFile.isEmpty()))
    return usage(QStringLiteral("--data-folder and --settings go with --company"));
  // A picture format writes one file per employee, which one output stream cannot hold; only a PDF
  // puts every employee into one file.
  if (toStdout && o.company && !isPdfFormat(*o.format))
    return usage(
        QStringLiteral("-o - (standard output) takes one file: with --company give a "
                       "PDF format"));
  return result;
}

// Checks the input, reads the project data from the card file and closes it again. It then sets
// size and bleed, fills every data field, applies the --field overrides and opens the card.
// *exitCode (if not null) becomes 3 on any refusal and 0 on success.
Status buildBatchCard(TCard& card, const BatchOptions& o, int* exitCode) {
  auto refuse = [&](const QString& why) {
    if (exitCode) *exitCode = kBatchBadInput;
    return Status::failure(QStringLiteral("%1: %2").arg(o.input, why));
  };
  const QFileInfo info(o.input);
  if (!info.exists()) return refuse(QStringLiteral("no such file"));
  if (!info.isFile()) return refuse(QStringLiteral("not a file"));
  if (!info.isReadable()) return refuse(QStringLiteral("cannot be read"));

  TProjectFile file;
  file.SetFileName(o.input);
  if (Status s = file.OpenFile(true); !s)
    return refuse(QStringLiteral("not a card file (%1)").arg(oneLine(s.message())));
  const TElementDocXML* root = file.GetRoot();
  // Both the root element and a "Back" element are needed; the file is closed before refusing, as
  // on the success path.
  if (!root || root->Name != u"DataBase" || !file.GetElementXML(u"Back")) {
    file.CloseFile();
    return refuse(QStringLiteral("not a card file (no card settings in it)"));
  }

  // What the saved-projects window reads before it loads a project.
  const ProjectData project = readProjectData(file);
  file.CloseFile();

  // An option wins over the project: --size 85x55 on a 90x50 project gives 85x55, with the
  // project's own bleed unless --bleed is given too.
  setCardSizeAndBleed(card.settings, o.sizeMm.value_or(project.sizeMm),
                      o.bleedMm.value_or(project.bleedMm));
  // Without stored fields, each field gets the sample text for its key, so the card never shows
  // blank fields unless --field empties one.
  for (DataField f : allDataFields())
    card.setDataText(f, project.fields ? (*project.fields)[size_t(f)]
                                       : dataFieldSampleText(dataFieldKey(f)));
  for (const auto& [field, text] : o.fields) card.setDataText(field, text);

  // The status message and its details are joined into one line, so the error stays one line on
  // standard error.
  if (Status st = openCard(card, o.kind, 1, o.input, nullptr); !st)
    return refuse(oneLine(st.message() + u' ' + st.details()));
  if (exitCode) *exitCode = kBatchOk;
  return {};
}

// Installs a process-wide handler that turns each damaged XML element into a warning for as long
// as the object lives. `report` is captured by reference and must outlive it, while `input` is
// captured by copy.
BatchReadWarnings::BatchReadWarnings(const QString& input, BatchReport& report) {
  TSimploXML::SetDefaultReadErrorHandler([&report, input](const QString& element) {
    report.warn(
        QStringLiteral("%1: element <%2> is damaged and was read in part").arg(input, element));
  });
}

// Resets the handler to an empty one, so reads after this object is gone no longer reach the
// report.
BatchReadWarnings::~BatchReadWarnings() { TSimploXML::SetDefaultReadErrorHandler({}); }

namespace {

// The separation of CMYK files: --rich-black, or the user's setting.
CmykOptions batchCmykOptions(const BatchOptions& o) {
  // The flag can only add rich black; it cannot switch off a user setting that already asks for
  // it.
  CmykOptions cmyk = cmykExportOptions(SettingsStore::user());
  cmyk.richBlack = cmyk.richBlack || o.richBlack;
  return cmyk;
}

// `tisnar-batch export --company N`: the card of every employee of company N, poured with the
// company's and that employee's fields, as pages of one PDF (at `path`) or as a file each.
int runStaffExport(const BatchOptions& o, const QString& path, BatchReport& report) {
  CompanyStaff staff;
  // Any non-zero code from reading the staff has already been reported and is returned as it is.
  if (const int code = readStaffForBatch(*o.company, o.dataFolder, o.settingsFile, report, &staff))
    return code;

  const ImageFileFormat format = *o.format;
  const bool pdf = isPdfFormat(format);
  PdfDocumentSettings document;
  document.colour = format == ImageFileFormat::PdfX ? PdfColour::PdfX1a : PdfColour::Rgb;
  document.title = staff.companyName.simplified();
  const CmykOptions cmyk = batchCmykOptions(o);
  document.cmyk = cmyk;
  PdfPagesWriter pages(path, document);
  // Progress goes out when asked for, or when standard error is a terminal.
  const bool progress = o.progress || isatty(STDERR_FILENO);
  const int total = int(staff.members.size());
  QStringList written;
  auto cannotWrite = [&](const Status& s) {
    return report.fail(kBatchCannotWrite,
                       QStringLiteral("%1: cannot write: %2").arg(o.output, statusLine(s)));
  };
  for (int i = 0; i < total; ++i) {
    const StaffMember& member = staff.members[i];
    // Each employee's run works on a copy: the member's fields first, then the command line's.
    // Since buildBatchCard applies them in order, `--field vnPerson=X` overrides every employee's
    // vnPerson.
    BatchOptions options = o;
    // The record's fields first; --field still has the last word.
    options.fields.clear();
    for (DataField f : allDataFields()) options.fields.emplace_back(f, member.fields[size_t(f)]);
    options.fields.insert(options.fields.end(), o.fields.begin(), o.fields.end());
    // Each employee gets a fresh card, so nothing carries over from the previous one.
    TCard card{CurrentDataRoots()};
    int code = kBatchOk;
    // The first employee whose card cannot be built ends the whole run with that code; files or
    // pages written before it stay as they are.
    if (Status s = buildBatchCard(card, options, &code); !s)
      return report.fail(code, statusLine(s));
    const QImage picture = exportPicture(card, o.dpi);
    Status s;
    if (pdf) {
      // A null picture is not added as a page; writeExportFile is called with it instead, and its
      // status decides.
      s = picture.isNull() ? writeExportFile(picture, path, format, o.dpi)
                           : pages.addPage(picture, {o.dpi, double(card.settings.bleedMm), {}});
    } else {
      // One file per employee, named after the record number (staff.png gives staff-12.png).
      const QString file = staffFilePath(path, member.number);
      s = writeExportFile(picture, file, format, o.dpi, exportDocumentOf(card), cmyk);
      // Only the files actually written are collected, for the verbose list at the end.
      if (s) written << file;
    }
    if (!s) return cannotWrite(s);
    if (progress) {
      report.err() << "tisnar-batch: page " << (i + 1) << '/' << total << ": " << member.name
                   << " (" << member.number << ")\n";
      report.err().flush();
    }
  }
  if (pdf) {
    // The PDF is completed only after every page was added, and is listed under the name the user
    // gave, not under `path`.
    if (Status s = pages.finish(); !s) return cannotWrite(s);
    written << o.output;
  }
  if (o.verbose) {
    report.info() << "company " << *o.company << " (" << staff.companyName << "): " << total
                  << " employees\n";
    for (const QString& file : written) report.info() << "wrote " << file << '\n';
    report.info().flush();
  }
  return kBatchOk;
}

}  // namespace

// Standard output is always accepted. Otherwise it refuses (2) an output that resolves to the
// existing input when mayBeTheCard is false, then (4) a folder or a missing parent folder. It
// returns 0 or the code from report.fail.
int refuseUnwritableOutput(const QString& input, const QString& output, BatchReport& report,
                           bool mayBeTheCard) {
  if (isStandardStream(output)) return kBatchOk;
  const QFileInfo target(output);
  const QFileInfo source(input);
  if (!mayBeTheCard && source.exists() && target.exists() &&
      source.canonicalFilePath() == target.canonicalFilePath())
    return report.fail(kBatchUsage,
                       output + QStringLiteral(": the output would replace the card file itself"));
  if (target.isDir())
    return report.fail(kBatchCannotWrite,
                       output + QStringLiteral(": cannot write: it is a folder"));
  if (!target.absoluteDir().exists())
    return report.fail(kBatchCannotWrite,
                       QStringLiteral("%1: cannot write: the folder %2 does not exist")
                           .arg(output, QDir::toNativeSeparators(target.absolutePath())));
  return kBatchOk;
}

namespace {

// Parses the full argument list again with parseBatchArguments rather than using the split line.
// After a parse without error, o.format always holds a value, from --format or from the output's
// extension.
int exportCardFile(const QStringList& arguments, const BatchArguments&, BatchReport& report) {
  const BatchParse parse = parseBatchArguments(arguments);
  if (!parse.error.isEmpty()) return report.usage(parse.error);
  const BatchOptions& o = parse.options;
  const ImageFileFormat format = *o.format;
  if (const int code = refuseUnwritableOutput(o.input, o.output, report)) return code;

  // All writing goes to target.path(); the output is complete only after target.finish() succeeds.
  BatchOutput target(o.output, imageFileExtension(format));
  if (target.toStandardOutput()) report.outputIsStandardOutput();
  // Kept alive for the rest of the function, so damaged elements are warned about in the staff
  // export too.
  const BatchReadWarnings warnings(o.input, report);

  if (o.company) {
    if (const int code = runStaffExport(o, target.path(), report)) return code;
    if (Status s = target.finish(); !s) return report.fail(kBatchCannotWrite, statusLine(s));
    return int(kBatchOk);
  }

  TCard card{CurrentDataRoots()};
  int code = kBatchOk;
  if (Status s = buildBatchCard(card, o, &code); !s) return report.fail(code, s.message());
  if (o.verbose) {
    report.info() << "read " << o.input << ": " << cardKindName(o.kind) << ", "
                  << card.settings.widthMm << " x " << card.settings.heightMm << " mm, bleed "
                  << card.settings.bleedMm << " mm\n";
    report.info().flush();
  }

  // A picture whose file could not be read is left out of the file, which is
  // still written.
  for (const PreflightProblem& lost : missingPictureProblems(card))
    report.warn(o.input + QStringLiteral(": ") + preflightLine(lost));

  QSize pixels;
  const CmykOptions cmyk = batchCmykOptions(o);
  // finish() runs only after a successful export, and the message adds the details when there are
  // any.
  Status s = exportCard(card, target.path(), format, o.dpi, &pixels, cmyk);
  if (s) s = target.finish();
  if (!s) {
    QString message = o.output + QStringLiteral(": cannot write");
    if (!s.details().isEmpty()) message += QStringLiteral(": ") + s.details();
    return report.fail(kBatchCannotWrite, message);
  }
  if (o.verbose) {
    // `pixels` was filled in by exportCard, so the line reports the size actually written.
    report.info() << "wrote " << o.output << ": " << exportFormatName(format) << ", "
                  << pixels.width() << " x " << pixels.height() << " px, " << o.dpi << " dpi\n";
    report.info().flush();
  }
  return int(kBatchOk);
}

}  // namespace

int runExport(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  return runAndReport(exportCommand(), arguments, out, err, exportCardFile);
}

}  // namespace tisnar
