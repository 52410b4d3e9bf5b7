// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one check every save of a picture or PDF file makes after its file dialog (export,
// the print sheet, the staff sheets): the name gets the chosen format's extension, a folder
// is never written over, and a file the dialog did not ask about is replaced only after the
// reporter's question.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/image_writers.h"
#include "platform/reporter.h"

namespace tisnar {

/// The path to write for the name `typed` in the dialog and the chosen `format`, or empty
/// when the save stops. The path is `fixExportFileName(typed, format)`; the files it will
/// write are `filesOf(path)` (the path alone when `filesOf` is empty). When one of them is a
/// folder, the reporter is told and nothing is written. When files other than `typed` (which
/// the dialog already asked about) exist, the reporter asks once, for the first of them,
/// whether to replace; No stops the save.
QString settleSaveTarget(const QString& typed, ImageFileFormat format, const Reporter& reporter,
                         const std::function<QStringList(const QString& path)>& filesOf = {});

}  // namespace tisnar
