// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_language.h"

#include <QTextStream>

#include "batch/batch_report.h"
#include "batch/batch_text.h"
#include "texts/window_texts.h"

namespace tisnar {

// The declaration is built once, by the lambda on the first call; every later call returns that
// same static object, so the reference stays valid for the whole run.
const BatchCommandDeclaration& languageTemplateCommand() {
  static const BatchCommandDeclaration declaration = [] {
    BatchCommandDeclaration c;
    c.name = QStringLiteral("language-template");
    c.summary = QStringLiteral("a language file with every text at its built-in value");
    c.synopsis = QStringLiteral("-o FILE.ini");
    c.description = {QStringLiteral(
        "Writes a language file with every message and every window text at its built-in "
        "Russian value (UTF-8 with a byte-order mark). Translate the values and save the file as "
        "Lang/English.ini beside the program; an empty value keeps the built-in text.")};
    // This table is what runAndReport hands to splitBatchArguments, so -o and --output are the
    // only options the line accepts, and the body finds the value under the long name.
    c.options = {{QStringLiteral("-o"), QStringLiteral("--output"), QStringLiteral("FILE"),
                  QStringLiteral("the file to write (required; replaced whole)")}};
    c.exitStatus = QStringLiteral("0 written, 2 usage error, 4 the file cannot be written.");
    c.examples = {QStringLiteral("tisnar-batch language-template -o English.ini")};
    return c;
  }();
  return declaration;
}

namespace {

// Runs after runAndReport has split the line and answered --help. Any stray positional argument is
// a usage error, since the file goes only through -o.
int writeTemplate(const QStringList&, const BatchArguments& line, BatchReport& report) {
  if (!line.positional.isEmpty())
    return report.usage(QStringLiteral("unexpected argument '%1'").arg(line.positional.first()));
  // A missing -o and an empty value both leave an empty string here, and both get the same usage
  // error.
  const QString output = line.last(u"--output").value_or(QString());
  if (output.isEmpty()) return report.usage(QStringLiteral("no output file given (-o FILE.ini)"));
  // A failed Status tests false; its message and details are joined so the reason fits on one line
  // of standard error, with exit status 4.
  if (const Status written = writeLanguageTemplate(output); !written)
    return report.fail(kBatchCannotWrite,
                       written.message() + QStringLiteral(": ") + written.details());
  return int(kBatchOk);
}

}  // namespace

int runLanguageTemplate(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  return runAndReport(languageTemplateCommand(), arguments, out, err, writeTemplate);
}

}  // namespace tisnar
