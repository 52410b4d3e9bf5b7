// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_commands.h"

#include <QTextStream>

#include "tisnar_version.h"

#include "batch/batch_check.h"
#include "batch/batch_convert.h"
#include "batch/batch_contacts.h"
#include "batch/batch_export.h"
#include "batch/batch_previews.h"
#include "batch/batch_language.h"
#include "batch/batch_sheet.h"

namespace tisnar {

const QList<BatchCommand>& batchCommands() {
  static const QList<BatchCommand> table = {
      {"export", "a card file to a picture or PDF for the print shop", runExport, batchHelpText},
      {"convert", "cards and records of earlier versions to today's files", runBatchConvert,
       batchConvertHelpText},
      {"import-contacts", "vCard and CSV files into the contact database", runImportContacts,
       importContactsHelpText},
      {"export-contacts", "the contact database as one vCard file", runExportContacts, exportContactsHelpText},
      {"sheet", "a card file laid out many to a sheet with cutting marks", runBatchSheet,
       batchSheetHelpText},
      {"check", "a card file checked for print problems, one line each", runBatchCheck, batchCheckHelpText},
      {"previews", "the thumbnails of every card file under a folder, made again", runBatchPreviews,
       batchPreviewsHelpText},
      {"language-template", "a language file with every text at its built-in value", runLanguageTemplate,
       languageTemplateHelpText},
  };
  return table;
}

namespace {

QString commandNames() {
  QStringList names;
  for (const BatchCommand& c : batchCommands()) names << QString::fromLatin1(c.name);
  return names.join(QStringLiteral(", "));
}

}  // namespace

int runBatchCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.isEmpty()) {
    err << "tisnar-batch: no command given (commands: " << commandNames()
        << "; see tisnar-batch --help)\n";
    err.flush();
    return kBatchUsage;
  }
  const QString& name = arguments.constFirst();
  if (name == u"--version") {
    out << "tisnar-batch " TISNAR_VERSION "\nCopyright (C) 2026 The Tisnar developers.\n"
             TISNAR_VERSION_NOTICE;
    out.flush();
    return kBatchOk;
  }
  if (name == u"-h" || name == u"--help") {
    out << "Usage: tisnar-batch COMMAND [arguments]\n"
           "  or:  tisnar-batch --help | --version\n\n"
           "Exports, lays out, checks and converts Tisnar card files, and imports and exports\n"
           "the contact database, without a window.\n\nCommands:\n";
    for (const BatchCommand& c : batchCommands())
      out << "  " << QString::fromLatin1(c.name).leftJustified(19) << c.summary << "\n";
    for (const BatchCommand& c : batchCommands()) out << "\n" << c.help();
    out.flush();
    return kBatchOk;
  }
  for (const BatchCommand& c : batchCommands())
    if (name == QLatin1String(c.name)) return c.run(arguments, out, err);
  err << "tisnar-batch: unknown command '" << name << "' (commands: " << commandNames()
      << "; see tisnar-batch --help)\n";
  err.flush();
  return kBatchUsage;
}

}  // namespace tisnar
