// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_check.h"
#include "batch/batch_arguments.h"

#include <QTextStream>

#include "output/export.h"
#include "platform/paths.h"

namespace tisnar {

namespace {

constexpr QStringView kProgram = u"tisnar-batch";

}  // namespace

BatchCheckParse parseBatchCheckArguments(const QStringList& arguments) {
  BatchCheckParse result;
  auto usage = [&](const QString& message) {
    result.error = message;
    return result;
  };
  const BatchArguments line =
      splitBatchArguments(arguments, 1, {QStringLiteral("--cmyk")},
                          [](const QString& name) { return name == u"--dpi" || isCardOption(name); });
  if (line.help) {
    result.help = true;
    return result;
  }
  if (!line.error.isEmpty()) return usage(line.error);
  const QStringList& positional = line.positional;
  for (const BatchOption& option : line.options) {
    const QString& name = option.name;
    const std::optional<QString>& value = option.value;
    if (!value) {
      result.preflight.cmyk = true;
      continue;
    }
    if (name == u"--dpi") {
      bool ok = false;
      const int dpi = value->toInt(&ok);
      if (!ok || !isExportDpi(dpi))
        return usage(QStringLiteral("--dpi must be 300, 600 or 1200, not '%1'").arg(*value));
      result.preflight.dpi = dpi;
      result.card.dpi = dpi;
    } else if (const QString e = applyCardOption(name, *value, result.card); !e.isEmpty()) {
      return usage(e);
    }
  }
  if (positional.isEmpty()) return usage(QStringLiteral("no card file given"));
  if (positional.size() > 1) return usage(QStringLiteral("only one card file may be given"));
  result.card.input = positional.first();
  return result;
}

QString batchCheckHelpText() {
  return QStringLiteral(
      "Usage: tisnar-batch check CARD.prgi [options]\n"
      "Checks a card before printing: pictures whose files are missing or unreadable,\n"
      "objects outside the safe margin, pictures under 300 dpi,\n"
      "a background short of the bleed, text under 6 pt or lines under 0.25 pt, text with\n"
      "contrast under 3:1, QR codes too small to scan and, with --cmyk, colours outside the\n"
      "press profile. One line per problem; exit 0 clean, 5 problems, 2 usage, 3 not a card.\n"
      "  --dpi N             output resolution: 300, 600 (default) or 1200\n"
      "  --cmyk              check colours for a CMYK export\n"
      "  --kind, --size, --bleed, --field   as for export\n");
}

int runBatchCheck(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const BatchCheckParse parse = parseBatchCheckArguments(arguments);
  if (parse.help) {
    out << batchCheckHelpText();
    out.flush();
    return kBatchOk;
  }
  if (!parse.error.isEmpty()) {
    err << kProgram << ": " << parse.error << " (see " << kProgram << " check --help)\n";
    err.flush();
    return kBatchUsage;
  }
  TCard card{CurrentDataRoots()};
  int code = kBatchOk;
  if (Status s = buildBatchCard(card, parse.card, &code); !s) {
    err << kProgram << ": " << s.message().simplified() << '\n';
    err.flush();
    return code == kBatchOk ? kBatchBadInput : code;
  }
  const std::vector<PreflightProblem> problems = preflightCard(card, parse.preflight);
  for (const PreflightProblem& p : problems) out << preflightLine(p) << '\n';
  out.flush();
  return problems.empty() ? kBatchOk : kBatchProblems;
}

}  // namespace tisnar
