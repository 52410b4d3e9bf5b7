/*
 * Runs the `previews` subcommand of the batch tool. It reads the arguments after index 0, answers
 * help at once, and rejects unknown options and any count of positional names other than one. It
 * checks that the name is an existing folder, then hands it to regenerateTemplatePreviews with a
 * card built on the current data roots. Skipped cards are named on the error stream, a
 * written/skipped summary goes to the output stream, and the return value is the process exit
 * status.
 */
#include "output/batch/batch_previews.h"

#include <QFileInfo>
#include <QTextStream>

#include "documents/template_previews.h"
#include "output/batch/batch_export.h"
#include "platform/paths.h"

namespace tisnar {

namespace {

constexpr QStringView kProgram = u"tisnar-batch";

}  // namespace

QString batchPreviewsHelpText() {
  return QStringLiteral(
      "Usage: tisnar-batch previews DIR\n"
      "Rewrites the 150-pixel JPEG thumbnail beside every card file (.prgi) under DIR and its\n"
      "subfolders; the card kind follows from the folder names (Templates, Temp_pers,\n"
      "Temp_comp, Temp_badge, Blank...). Cards that cannot be loaded are skipped and named.\n"
      "Exit 0 all written, 3 folder missing or cards skipped, 2 usage.\n");
}

int runBatchPreviews(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  QStringList positional;
  // Index 0 is never read, so it can't be taken for the folder. Help is answered as soon as it is
  // met, even after other arguments.
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg == u"-h" || arg == u"--help") {
      out << batchPreviewsHelpText();
      out.flush();
      return kBatchOk;
    }
    // A lone "-" is kept as a positional name rather than treated as an option.
    if (arg.startsWith(u'-') && arg != u"-") {
      err << kProgram << ": unknown option " << arg << " (see " << kProgram << " previews --help)\n";
      err.flush();
      return kBatchUsage;
    }
    positional << arg;
  }
  if (positional.size() != 1) {
    err << kProgram << ": " << (positional.isEmpty() ? "no folder given" : "only one folder may be given")
        << " (see " << kProgram << " previews --help)\n";
    err.flush();
    return kBatchUsage;
  }
  const QString folder = positional.first();
  if (!QFileInfo(folder).isDir()) {
    err << kProgram << ": not a folder: " << folder << '\n';
    err.flush();
    return kBatchBadInput;
  }

  TCard card{CurrentDataRoots()};
  const PreviewRegeneration run = regenerateTemplatePreviews(card, folder);
  for (const QString& path : run.skipped) err << kProgram << ": skipped " << path << '\n';
  out << run.written.size() << " thumbnails written, " << run.skipped.size() << " skipped\n";
  out.flush();
  err.flush();
  // Any skipped card makes the run end with the bad-input status, even when other thumbnails were
  // written.
  return run.skipped.isEmpty() ? kBatchOk : kBatchBadInput;
}

}  // namespace tisnar
