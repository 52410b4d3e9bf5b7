// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `tisnar-batch convert`: cards (".kzr") and contact records (".vdf") of earlier versions
// into the card files and record files beside them, for users who bring folders of them.

#include <QString>
#include <QStringList>

#include "batch/batch_arguments.h"

class QTextStream;

namespace tisnar {

/// The command line and help of `tisnar-batch convert`.
const BatchCommandDeclaration& convertCommand();

/// Runs `tisnar-batch convert FILE...` (`arguments` begin with "convert"). Every file is
/// converted even when an earlier one failed; the exit status tells the worst outcome.
int runBatchConvert(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace tisnar
