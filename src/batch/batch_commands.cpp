// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_commands.h"

#include <QTextStream>

#include "batch/batch_check.h"
#include "batch/batch_contacts.h"
#include "batch/batch_convert.h"
#include "batch/batch_export.h"
#include "batch/batch_language.h"
#include "batch/batch_previews.h"
#include "batch/batch_report.h"
#include "batch/batch_sheet.h"
#include "tisnar_version.h"

namespace tisnar {

// The row order is both the help's listing order and the order runBatchCommand matches names in.
// Declarations are held as functions, so each is built only when first asked for.
const QList<BatchCommand>& batchCommands() {
  static const QList<BatchCommand> table = {
      {exportCommand, runExport},
      {convertCommand, runBatchConvert},
      {importContactsCommand, runImportContacts},
      {exportContactsCommand, runExportContacts},
      {sheetCommand, runBatchSheet},
      {checkCommand, runBatchCheck},
      {previewsCommand, runBatchPreviews},
      {languageTemplateCommand, runLanguageTemplate},
  };
  return table;
}

namespace {

QString commandNames() {
  QStringList names;
  for (const BatchCommand& c : batchCommands()) names << c.declaration().name;
  return names.join(QStringLiteral(", "));
}

// Flushes before returning so the message is out before the process exits with the usage status.
int programUsage(QTextStream& err, const QString& message) {
  err << "tisnar-batch: " << message << " (commands: " << commandNames()
      << "; see tisnar-batch --help)\n";
  err.flush();
  return kBatchUsage;
}

}  // namespace

QString batchVersionText() {
  return QStringLiteral("tisnar-batch " TISNAR_VERSION
                        "\nCopyright (C) 2026 The Tisnar developers.\n" TISNAR_VERSION_NOTICE);
}

QString batchProgramHelp() {
  QString help = QStringLiteral(
      "Usage: tisnar-batch COMMAND [arguments]\n"
      "  or:  tisnar-batch --help | --version\n\n"
      "Exports, lays out, checks and converts Tisnar card files, and imports and\n"
      "exports the contact database, without a window. A file name - is standard\n"
      "output (export, sheet, export-contacts) or standard input (import-contacts).\n\n"
      "Commands:\n");
  // Names are padded to 19 columns but never cut, so a longer name runs straight into its summary.
  for (const BatchCommand& c : batchCommands())
    help += QStringLiteral("  ") + c.declaration().name.leftJustified(19) + c.declaration().summary + u'\n';
  for (const BatchCommand& c : batchCommands()) help += u'\n' + batchCommandHelp(c.declaration());
  return help;
}

// Only the first word is checked for --version and --help; after a command name those words belong
// to that command. A command receives the whole list, its own name first.
int runBatchCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.isEmpty()) return programUsage(err, QStringLiteral("no command given"));
  const QString& name = arguments.constFirst();
  if (name == u"--version") {
    out << batchVersionText();
    out.flush();
    return kBatchOk;
  }
  if (name == u"-h" || name == u"--help") {
    out << batchProgramHelp();
    out.flush();
    return kBatchOk;
  }
  for (const BatchCommand& c : batchCommands())
    if (name == c.declaration().name) return c.run(arguments, out, err);
  return programUsage(err, QStringLiteral("unknown command '%1'").arg(name));
}

}  // namespace tisnar
