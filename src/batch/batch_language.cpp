// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_language.h"

#include <QTextStream>

#include "batch/batch_export.h"
#include "batch/batch_text.h"
#include "texts/window_texts.h"

namespace tisnar {

QString languageTemplateHelpText() {
  return QStringLiteral(
      "Usage: tisnar-batch language-template -o FILE.ini\n"
      "Writes a language file with every message and every window text at its built-in\n"
      "Russian value (UTF-8 with a byte-order mark). Translate the values and save the file\n"
      "as Lang/English.ini beside the program; an empty value keeps the built-in text.\n"
      "  -o, --output FILE   the file to write (replaced whole)\n");
}

int runLanguageTemplate(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  auto usage = [&](const QString& message) {
    err << "tisnar-batch language-template: " << message
        << " (see tisnar-batch language-template --help)\n";
    err.flush();
    return int(kBatchUsage);
  };
  QString output;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg == u"-h" || arg == u"--help") {
      out << languageTemplateHelpText();
      out.flush();
      return kBatchOk;
    }
    if (arg == u"-o" || arg == u"--output") {
      if (i + 1 >= arguments.size()) return usage(QStringLiteral("option %1 needs a value").arg(arg));
      output = arguments[++i];
    } else if (arg.startsWith(u"--output=")) {
      output = arg.mid(9);
    } else {
      return usage(QStringLiteral("unexpected argument '%1'").arg(arg));
    }
  }
  if (output.isEmpty()) return usage(QStringLiteral("no output file given (-o FILE.ini)"));
  const Status written = writeLanguageTemplate(output);
  if (!written) {
    err << "tisnar-batch language-template: " << oneLine(written.message() + QStringLiteral(": ") + written.details())
        << "\n";
    err.flush();
    return kBatchCannotWrite;
  }
  return kBatchOk;
}

}  // namespace tisnar
