// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_check.h"

#include <QTextStream>

#include "batch/batch_arguments.h"
#include "output/export.h"
#include "platform/paths.h"

namespace tisnar {

// Index 1 skips the command's own name. Option values are checked in the order given, and the
// first bad one ends the parse.
BatchCheckParse parseBatchCheckArguments(const QStringList& arguments) {
  BatchCheckParse result;
  auto usage = [&](const QString& message) {
    result.error = message;
    return result;
  };
  const BatchArguments line = splitBatchArguments(arguments, 1, checkCommand().options);
  if (line.help) {
    result.help = true;
    return result;
  }
  if (!line.error.isEmpty()) return usage(line.error);
  const QStringList& positional = line.positional;
  for (const BatchOption& option : line.options) {
    const QString& name = option.name;
    const std::optional<QString>& value = option.value;
    // Every option that arrives without a value is taken as --cmyk, whatever its name.
    if (!value) {
      result.preflight.cmyk = true;
      continue;
    }
    // The resolution goes to both the check and the card build so the two agree.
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

const BatchCommandDeclaration& checkCommand() {
  // Built once on the first call and shared by the parse, the help and the command table.
  static const BatchCommandDeclaration declaration = [] {
    BatchCommandDeclaration c;
    c.name = QStringLiteral("check");
    c.summary = QStringLiteral("a card file checked for print problems, one line each");
    c.synopsis = QStringLiteral("CARD.prgi [options]");
    c.description = {QStringLiteral(
        "Checks a card before printing: pictures whose files are missing or unreadable, objects "
        "outside the safe margin, pictures under 300 dpi, a background short of the bleed, text "
        "under 6 pt or lines under 0.25 pt, text with contrast under 3:1, QR codes too small to "
        "scan and, with --cmyk, colours outside the press profile. One line per problem on "
        "standard output.")};
    c.options = {
        {{},
         QStringLiteral("--dpi"),
         QStringLiteral("N"),
         QStringLiteral("output resolution: 300, 600 (default) or 1200")},
        {{}, QStringLiteral("--cmyk"), {}, QStringLiteral("check colours for a CMYK export")},
    };
    // The card options come after check's own, so the help lists --dpi and --cmyk first.
    c.options += cardOptionDeclarations();
    c.exitStatus = QStringLiteral("0 clean, 5 problems, 2 usage error, 3 not a card.");
    c.examples = {QStringLiteral("tisnar-batch check Ivanov.prgi --dpi 1200 --cmyk")};
    return c;
  }();
  return declaration;
}

namespace {

// The arguments are parsed again here by parseBatchCheckArguments; the already split line is not
// used.
int checkCard(const QStringList& arguments, const BatchArguments&, BatchReport& report) {
  const BatchCheckParse parse = parseBatchCheckArguments(arguments);
  if (!parse.error.isEmpty()) return report.usage(parse.error);
  TCard card{CurrentDataRoots()};
  int code = kBatchOk;
  // A failing build that leaves `code` at success is reported as bad input.
  if (Status s = buildBatchCard(card, parse.card, &code); !s)
    return report.fail(code == kBatchOk ? kBatchBadInput : code, s.message());
  const std::vector<PreflightProblem> problems = preflightCard(card, parse.preflight);
  for (const PreflightProblem& p : problems) report.out() << preflightLine(p) << '\n';
  // Problems alone give status 5; the problem lines themselves are already on standard output.
  return problems.empty() ? int(kBatchOk) : int(kBatchProblems);
}

}  // namespace

int runBatchCheck(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  return runAndReport(checkCommand(), arguments, out, err, checkCard);
}

}  // namespace tisnar
