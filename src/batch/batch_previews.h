// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `tisnar-batch previews`: rewrites the thumbnail of every card file under a folder, as the
// editor's hidden "Локализация шаблонов" does, for a build script after the cards of a
// translation change.

#include <QString>
#include <QStringList>

#include "batch/batch_arguments.h"

class QTextStream;

namespace tisnar {

/// The command line and help of `tisnar-batch previews`.
const BatchCommandDeclaration& previewsCommand();

/// Runs `tisnar-batch previews DIR` on a 90 x 50 card showing the sample data texts: 0 when every
/// card got its thumbnail, 3 when the folder is missing or some cards were skipped (each named on
/// `err`), 2 for a usage error. The last line of `out` gives the counts.
int runBatchPreviews(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace tisnar
