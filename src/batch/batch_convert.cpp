// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_convert.h"
#include "batch/batch_arguments.h"
#include "batch/batch_text.h"

#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

#include "documents/legacy_card.h"
#include "documents/legacy_ini.h"
#include "documents/legacy_record.h"
#include "batch/batch_export.h"

namespace tisnar {

namespace {

constexpr QStringView kProgram = u"tisnar-batch convert";

}  // namespace

QString batchConvertHelpText() {
  return QStringLiteral(
      "Usage: tisnar-batch convert FILE... [options]\n"
      "\n"
      "Converts files of earlier versions: each card (.kzr) into the card file (.prgi)\n"
      "beside it, each contact record (.vdf) into the record file (.bcdb) beside it. An\n"
      "existing .prgi or .bcdb of the same name is replaced; the old file is kept. A file\n"
      "that cannot be read as an INI file never replaces anything: an existing .prgi or\n"
      ".bcdb of its name is kept as it is, and only where there is none is the card or\n"
      "record of defaults written; either way it is named and the exit status is 3.\n"
      "\n"
      "Options:\n"
      "  -v, --verbose        tell on standard output what was written\n"
      "  -h, --help           show this help\n"
      "\n"
      "Exit status: 0 success, 2 usage error, 3 a file is missing, unreadable or neither\n"
      ".kzr nor .vdf (the others are still converted), 4 a file cannot be written.\n"
      "\n"
      "Example:\n"
      "  tisnar-batch convert ~/old/*.kzr ~/old/Base/*.vdf\n");
}

int runBatchConvert(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const BatchArguments line =
      splitBatchArguments(arguments, 1, {QStringLiteral("-v"), QStringLiteral("--verbose")}, {});
  if (line.help) {
    out << batchConvertHelpText();
    out.flush();
    return kBatchOk;
  }
  if (!line.error.isEmpty()) {
    err << kProgram << ": " << line.error << " (see tisnar-batch --help)\n";
    err.flush();
    return kBatchUsage;
  }
  const QStringList& files = line.positional;
  const bool verbose = !line.options.isEmpty();
  if (files.isEmpty()) {
    err << kProgram << ": no file given (see tisnar-batch --help)\n";
    err.flush();
    return kBatchUsage;
  }

  int status = kBatchOk;
  for (const QString& file : files) {
    const QFileInfo info(file);
    const QString suffix = info.suffix().toLower();
    if (!info.isFile()) {
      err << kProgram << ": " << file << ": no such file\n";
      status = std::max<int>(status, kBatchBadInput);
      continue;
    }
    if (suffix != u"kzr" && suffix != u"vdf") {
      err << kProgram << ": " << file
          << ": neither a card (.kzr) nor a record (.vdf) of an earlier version\n";
      status = std::max<int>(status, kBatchBadInput);
      continue;
    }
    const bool card = suffix == u"kzr";
    const QString target = legacyTargetPath(file, card ? u".prgi" : u".bcdb");
    const LegacyConversion done = card ? ConvertKzrCard(file) : ConvertVdfRecord(file);
    if (!done.written) {
      err << kProgram << ": " << target
          << ": cannot write: " << oneLine(done.written.message() + u' ' + done.written.details())
          << '\n';
      status = std::max<int>(status, kBatchCannotWrite);
      continue;
    }
    if (done.targetKept) {
      err << kProgram << ": " << file << ": cannot read: " << oneLine(done.sourceProblem)
          << "; " << target << " kept as it was\n";
      status = std::max<int>(status, kBatchBadInput);
      continue;
    }
    if (done.sourceUnreadable) {
      err << kProgram << ": " << file << ": cannot read: " << oneLine(done.sourceProblem)
          << (card ? "; the card holds the defaults\n" : "; the record is empty\n");
      status = std::max<int>(status, kBatchBadInput);
    } else if (!done.sourceProblem.isEmpty()) {
      err << kProgram << ": " << file << ": warning: " << oneLine(done.sourceProblem) << '\n';
    }
    if (verbose) out << "wrote " << target << '\n';
  }
  out.flush();
  err.flush();
  return status;
}

}  // namespace tisnar
