// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `tisnar-batch sheet`: a card file laid out many to a sheet with cutting marks, written as a
// PDF or a picture for the print shop, exactly as the print window's "Сохранить макет в файл"
// would write it.

#include <QString>
#include <QStringList>
#include <optional>

#include "batch/batch_export.h"
#include "output/print_sheet.h"
#include "platform/image_writers.h"

class QTextStream;

namespace tisnar {

/// What `tisnar-batch sheet` was asked to do.
struct BatchSheetOptions {
  /// The card: input, output ("-" for standard output) and the card options shared with
  /// `export`.
  BatchOptions card;
  SheetSettings sheet;
  ImageFileFormat format = ImageFileFormat::Pdf;
  int jpegQuality = 100;
  /// --company N: one sheet per employee of that company, from the contact database of
  /// --data-folder and --settings (the program's own by default).
  std::optional<int> company;
  QString dataFolder;
  QString settingsFile;
  bool help = false;
};

struct BatchSheetParse {
  BatchSheetOptions options;
  QString error;  ///< empty when the arguments are usable
};
/// Parses the arguments of `sheet`, its own name first.
BatchSheetParse parseBatchSheetArguments(const QStringList& arguments);

/// The command line and help of `tisnar-batch sheet`.
const BatchCommandDeclaration& sheetCommand();

/// Runs `tisnar-batch sheet` (arguments with the command's name first); returns the exit
/// status of `export`'s kinds.
int runBatchSheet(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace tisnar
