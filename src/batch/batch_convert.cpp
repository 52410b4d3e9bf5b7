// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_convert.h"

#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

#include "batch/batch_arguments.h"
#include "batch/batch_report.h"
#include "batch/batch_text.h"
#include "documents/legacy_card.h"
#include "documents/legacy_ini.h"
#include "documents/legacy_record.h"

namespace tisnar {

// Built once, on the first call, by the lambda in a function-local static, so every caller gets
// the same declaration object for the rest of the program.
const BatchCommandDeclaration& convertCommand() {
  static const BatchCommandDeclaration declaration = [] {
    BatchCommandDeclaration c;
    c.name = QStringLiteral("convert");
    c.summary = QStringLiteral("cards and records of earlier versions to today's files");
    c.synopsis = QStringLiteral("FILE... [options]");
    c.description = {QStringLiteral(
        "Converts files of earlier versions: each card (.kzr) into the card file (.prgi) beside "
        "it, each contact record (.vdf) into the record file (.bcdb) beside it. An existing "
        ".prgi or .bcdb of the same name is replaced; the old file is kept. A file that cannot "
        "be read as an INI file never replaces anything: an existing .prgi or .bcdb of its name "
        "is kept as it is, and only where there is none is the card or record of defaults "
        "written; either way it is named and the exit status is 3.")};
    c.options = {{QStringLiteral("-v"),
                  QStringLiteral("--verbose"),
                  {},
                  QStringLiteral("tell on standard output what was written")}};
    c.exitStatus = QStringLiteral(
        "0 success, 2 usage error, 3 a file is missing, unreadable or neither .kzr nor .vdf (the "
        "others are still converted), 4 a file cannot be written.");
    c.examples = {QStringLiteral("tisnar-batch convert ~/old/*.kzr ~/old/Base/*.vdf")};
    return c;
  }();
  return declaration;
}

namespace {

// Each positional argument is converted on its own, and one file's failure never stops the next.
// The result is the worst code met: a missing file (3) and an unwritable target (4) give 4, and
// files that merely warn leave the status at 0.
int convertFiles(const QStringList&, const BatchArguments& line, BatchReport& report) {
  const QStringList& files = line.positional;
  const bool verbose = line.has(u"--verbose");
  if (files.isEmpty()) return report.usage(QStringLiteral("no file given"));

  int status = kBatchOk;
  // Writes the error at once and raises the status to the worse of the two codes, so later, milder
  // failures cannot lower it.
  auto failed = [&](int code, const QString& message) {
    report.error(message);
    status = std::max(status, code);
  };
  for (const QString& file : files) {
    const QFileInfo info(file);
    // Lower-cased so that "CARD.KZR" is taken as a card just like "card.kzr".
    const QString suffix = info.suffix().toLower();
    // Tested before the suffix, so a missing "notes.txt" is reported as missing rather than as
    // being of the wrong kind.
    if (!info.isFile()) {
      failed(kBatchBadInput, file + QStringLiteral(": no such file"));
      continue;
    }
    if (suffix != u"kzr" && suffix != u"vdf") {
      failed(kBatchBadInput,
             file + QStringLiteral(": neither a card (.kzr) nor a record (.vdf) of an earlier "
                                   "version"));
      continue;
    }
    const bool card = suffix == u"kzr";
    // The target path is needed here only for the messages below.
    const QString target = legacyTargetPath(file, card ? u".prgi" : u".bcdb");
    const LegacyConversion done = card ? ConvertKzrCard(file) : ConvertVdfRecord(file);
    // The order of these checks decides the message. A write failure comes first. Next is an
    // unreadable source whose existing target was kept, which skips the verbose line. An
    // unreadable source whose defaults were written is still an error (3), yet it falls through to
    // the verbose "wrote" line.
    if (!done.written) {
      failed(kBatchCannotWrite,
             target + QStringLiteral(": cannot write: ") + statusLine(done.written));
      continue;
    }
    if (done.targetKept) {
      failed(kBatchBadInput, QStringLiteral("%1: cannot read: %2; %3 kept as it was")
                                 .arg(file, done.sourceProblem, target));
      continue;
    }
    if (done.sourceUnreadable) {
      failed(kBatchBadInput, QStringLiteral("%1: cannot read: %2").arg(file, done.sourceProblem) +
                                 (card ? QStringLiteral("; the card holds the defaults")
                                       : QStringLiteral("; the record is empty")));
    } else if (!done.sourceProblem.isEmpty()) {
      // A problem in a source that was still read is only a warning and leaves the status
      // unchanged.
      report.warn(file + QStringLiteral(": ") + done.sourceProblem);
    }
    if (verbose) report.out() << "wrote " << target << '\n';
  }
  return status;
}

}  // namespace

int runBatchConvert(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  return runAndReport(convertCommand(), arguments, out, err, convertFiles);
}

}  // namespace tisnar
