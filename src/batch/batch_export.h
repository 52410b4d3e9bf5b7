// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command-line exporter `tisnar-batch`: a card file to a picture or PDF for a print
// shop, without a window. The card is built as the saved-projects window builds it (size,
// bleed and data fields from the file when it has them) and written through the same
// export path as the editor's menu commands.

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "batch/batch_arguments.h"
#include "batch/batch_report.h"
#include "card/card_document.h"
#include "card/card_model.h"
#include "platform/image_writers.h"
#include "platform/status.h"

class QTextStream;

namespace tisnar {

/// What `tisnar-batch export` was asked to do.
struct BatchOptions {
  QString input;
  /// The file to write; "-" is standard output.
  QString output;
  int dpi = 600;
  /// From --format; else taken from the output's extension.
  std::optional<ImageFileFormat> format;
  CardKind kind = CardKind::ckBusinessCard;
  /// Trimmed size in mm (--size), replacing the file's.
  std::optional<QSize> sizeMm;
  /// Bleed in mm (--bleed), replacing the file's.
  std::optional<int> bleedMm;
  /// --field overrides in the order given; a later one wins.
  std::vector<std::pair<DataField, QString>> fields;
  bool verbose = false;
  /// --rich-black: greys and black keep the press profile's four inks in CMYK files.
  bool richBlack = false;
  bool help = false;
  /// --company N: one card-size page (or file) per employee of that company, from the
  /// contact database of --data-folder and --settings (the program's own by default).
  std::optional<int> company;
  QString dataFolder;
  QString settingsFile;
  /// --progress: a line per employee on standard error (also when it is a terminal).
  bool progress = false;
};

/// The arguments after the program name parsed, or a one-line usage error.
struct BatchParse {
  BatchOptions options;
  QString error;  ///< empty when the arguments are usable
};
BatchParse parseBatchArguments(const QStringList& arguments);

/// The options that shape the card, shared by `export`, `sheet` and `check`: --kind, --size,
/// --bleed, --field.
QList<BatchOptionDeclaration> cardOptionDeclarations();
/// Whether `name` is one of them.
bool isCardOption(const QString& name);
/// Applies a card option's value to `options`; a one-line usage error, or empty.
QString applyCardOption(const QString& name, const QString& value, BatchOptions& options);
/// Takes the one card file of a command's line into `options` and checks an output is named;
/// a one-line usage error, or empty.
QString takeCardAndOutput(const QStringList& positional, BatchOptions& options);

/// The command line and help of `tisnar-batch export`.
const BatchCommandDeclaration& exportCommand();

/// Builds the card of `options.input` on `card` as the saved-projects window does: size and
/// bleed from the file's `Project` and `BackObrez` when present (else 90 × 50 mm without
/// bleed), data fields from its `Data` (else the sample texts), then the overrides of the
/// options, the kind, and the card itself. A failure carries kBatchBadInput in `*exitCode`.
Status buildBatchCard(TCard& card, const BatchOptions& options, int* exitCode = nullptr);

/// Refuses an output that cannot be written before the card is drawn, which takes a while at
/// 1200 dpi: the card file itself (kBatchUsage, unless `mayBeTheCard`: the output names only
/// the stem of the files written), a folder, a file in a missing folder (kBatchCannotWrite).
/// Returns 0 when the output looks writable; standard output always does.
int refuseUnwritableOutput(const QString& input, const QString& output, BatchReport& report,
                           bool mayBeTheCard = false);

/// While it lives, each damaged element read from the card file `input` is a warning of
/// `report`: the card is still used as far as it could be read.
class BatchReadWarnings {
 public:
  BatchReadWarnings(const QString& input, BatchReport& report);
  ~BatchReadWarnings();
  BatchReadWarnings(const BatchReadWarnings&) = delete;
  BatchReadWarnings& operator=(const BatchReadWarnings&) = delete;
};

/// Runs `tisnar-batch export` (`arguments` begin with "export"): progress to `out` only with
/// --verbose (to `err` when the output is standard output), problems as one line each to
/// `err`. Returns the exit status.
int runExport(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace tisnar
