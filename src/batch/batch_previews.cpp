// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_previews.h"

#include <QFileInfo>
#include <QTextStream>

#include "batch/batch_report.h"
#include "documents/template_previews.h"
#include "platform/paths.h"
#include "texts/named_texts.h"

namespace tisnar {

// Built once by the lambda, like the other commands' declarations; the help and the splitting of
// the line both come from this object.
const BatchCommandDeclaration& previewsCommand() {
  static const BatchCommandDeclaration declaration = [] {
    BatchCommandDeclaration c;
    c.name = QStringLiteral("previews");
    c.summary = QStringLiteral("the thumbnail of every card file under a folder, redrawn");
    c.synopsis = QStringLiteral("DIR");
    c.description = {
        QStringLiteral(
            "Rewrites the 150-pixel JPEG thumbnail beside every card file (.prgi) under DIR and "
            "its subfolders, drawn on a 90 x 50 mm card with the sample data texts; the card kind "
            "follows from the folder names (Templates, Temp_pers, Temp_comp, Temp_badge, "
            "Blank...). Links are followed only as far as they stay inside DIR; nothing outside "
            "is read or written."),
        QStringLiteral("Cards that cannot be loaded are skipped and named. The last line of "
                       "standard output gives the counts.")};
    c.exitStatus =
        QStringLiteral("0 all written, 2 usage error, 3 folder missing or cards skipped.");
    c.examples = {QStringLiteral("tisnar-batch previews ~/cards")};
    return c;
  }();
  return declaration;
}

namespace {

// Exactly one positional folder is taken. With none or with two or more, the message tells which
// case it is.
int redrawPreviews(const QStringList&, const BatchArguments& line, BatchReport& report) {
  const QStringList& positional = line.positional;
  if (positional.size() != 1)
    return report.usage(positional.isEmpty() ? QStringLiteral("no folder given")
                                             : QStringLiteral("only one folder may be given"));
  const QString folder = positional.first();
  // A path that is missing, or that names a file, ends the run with status 3 before any card is
  // built.
  if (!QFileInfo(folder).isDir())
    return report.fail(kBatchBadInput, QStringLiteral("not a folder: ") + folder);

  // The card the shipped cards are drawn for: 90 x 50 mm with the data texts of a fresh
  // installation, which their thumbnails show.
  TCard card{CurrentDataRoots()};
  // The size choice is set with the width and height, so the card is drawn at 90 x 50 mm whatever
  // its defaults are.
  card.settings.sizeChoice = SizeChoice::vsRus;
  card.settings.widthMm = 90;
  card.settings.heightMm = 50;
  // Each data field gets the sample text found by its key, so every thumbnail shows the same
  // texts.
  for (DataField f : allDataFields()) card.setDataText(f, dataFieldSampleText(dataFieldKey(f)));
  const PreviewRegeneration run = regenerateTemplatePreviews(card, folder);
  // A skipped card is one error line, and the run goes on with the others.
  for (const QString& path : run.skipped) report.error(QStringLiteral("skipped ") + path);
  // The counts line comes last on standard output, for example "12 thumbnails written, 1 skipped".
  report.out() << run.written.size() << " thumbnails written, " << run.skipped.size()
               << " skipped\n";
  // One skipped card is enough for status 3, even when all the others were written.
  return run.skipped.isEmpty() ? int(kBatchOk) : int(kBatchBadInput);
}

}  // namespace

int runBatchPreviews(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  return runAndReport(previewsCommand(), arguments, out, err, redrawPreviews);
}

}  // namespace tisnar
