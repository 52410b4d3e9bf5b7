// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `tisnar-batch import-contacts FILE...` and `tisnar-batch export-contacts OUT.vcf`: the
// contact database filled from, or written to, the files phones and spreadsheets use ("-"
// being standard input or output).

#include <QString>
#include <QStringList>

#include "batch/batch_arguments.h"

class QTextStream;

namespace tisnar {

int runImportContacts(const QStringList& arguments, QTextStream& out, QTextStream& err);
int runExportContacts(const QStringList& arguments, QTextStream& out, QTextStream& err);
/// The command lines and helps of the two commands.
const BatchCommandDeclaration& importContactsCommand();
const BatchCommandDeclaration& exportContactsCommand();

}  // namespace tisnar
