// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `tisnar-batch import-contacts FILE...` and `tisnar-batch export-contacts OUT.vcf`: the
// contact database filled from, or written to, the files phones and spreadsheets use.

#include <QString>
#include <QStringList>

class QTextStream;

namespace tisnar {

int runImportContacts(const QStringList& arguments, QTextStream& out, QTextStream& err);
int runExportContacts(const QStringList& arguments, QTextStream& out, QTextStream& err);
QString importContactsHelpText();
QString exportContactsHelpText();

}  // namespace tisnar
