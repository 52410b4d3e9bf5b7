// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_previews.h"

#include <QFileInfo>
#include <QTextStream>

#include "documents/template_previews.h"
#include "batch/batch_export.h"
#include "platform/paths.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

constexpr QStringView kProgram = u"tisnar-batch";

}  // namespace

QString batchPreviewsHelpText() {
  return QStringLiteral(
      "Usage: tisnar-batch previews DIR\n"
      "Rewrites the 150-pixel JPEG thumbnail beside every card file (.prgi) under DIR and its\n"
      "subfolders, drawn on a 90 x 50 mm card with the sample data texts; the card kind\n"
      "follows from the folder names (Templates, Temp_pers, Temp_comp, Temp_badge, Blank...).\n"
      "Links are followed only as far as they stay inside DIR; nothing outside is read or\n"
      "written.\n"
      "Cards that cannot be loaded are skipped and named.\n"
      "Exit 0 all written, 3 folder missing or cards skipped, 2 usage.\n");
}

int runBatchPreviews(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  QStringList positional;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg == u"-h" || arg == u"--help") {
      out << batchPreviewsHelpText();
      out.flush();
      return kBatchOk;
    }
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

  // The card the shipped cards are drawn for: 90 x 50 mm with the data texts of a fresh
  // installation, which their thumbnails show.
  TCard card{CurrentDataRoots()};
  card.settings.sizeChoice = SizeChoice::vsRus;
  card.settings.widthMm = 90;
  card.settings.heightMm = 50;
  for (DataField f : allDataFields()) card.setDataText(f, dataFieldSampleText(dataFieldKey(f)));
  const PreviewRegeneration run = regenerateTemplatePreviews(card, folder);
  for (const QString& path : run.skipped) err << kProgram << ": skipped " << path << '\n';
  out << run.written.size() << " thumbnails written, " << run.skipped.size() << " skipped\n";
  out.flush();
  err.flush();
  return run.skipped.isEmpty() ? kBatchOk : kBatchBadInput;
}

}  // namespace tisnar
