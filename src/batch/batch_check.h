// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `tisnar-batch check`: the print check of a card file, one line per problem, for a print
// shop's intake script.

#include <QString>
#include <QStringList>

#include "batch/batch_export.h"
#include "output/preflight.h"

class QTextStream;

namespace tisnar {

struct BatchCheckParse {
  BatchOptions card;
  PreflightOptions preflight;
  bool help = false;
  QString error;  ///< empty when the arguments are usable
};
/// Parses the arguments of `check`, its own name first: CARD, the card options of `export`,
/// --dpi 300|600|1200 and --cmyk.
BatchCheckParse parseBatchCheckArguments(const QStringList& arguments);

/// The command line and help of `tisnar-batch check`.
const BatchCommandDeclaration& checkCommand();

/// Runs `tisnar-batch check`: 0 when the card is clean, 5 when it has problems (printed one
/// per line to `out`), 2 for a usage error, 3 when the card is missing or not a card.
int runBatchCheck(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace tisnar
