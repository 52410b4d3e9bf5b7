// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_arguments.h"

namespace tisnar {

BatchArguments splitBatchArguments(const QStringList& arguments, int first, const QStringList& flags,
                                   const std::function<bool(const QString& name)>& takesValue) {
  BatchArguments result;
  bool onlyPositional = false;
  for (qsizetype i = std::max(first, 0); i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (onlyPositional || !arg.startsWith(u'-') || arg == u"-") {
      result.positional << arg;
      continue;
    }
    if (arg == u"--") {
      onlyPositional = true;
      continue;
    }
    if (arg == u"-h" || arg == u"--help") {
      result.help = true;
      return result;
    }
    BatchOption option{arg, std::nullopt};
    if (const qsizetype eq = arg.indexOf(u'='); arg.startsWith(u"--") && eq > 0) {
      option.name = arg.left(eq);
      option.value = arg.mid(eq + 1);
    }
    if (flags.contains(option.name)) {
      if (option.value) {
        result.error = QStringLiteral("option %1 takes no value").arg(option.name);
        return result;
      }
    } else if (takesValue && takesValue(option.name)) {
      if (!option.value) {
        if (i + 1 >= arguments.size()) {
          result.error = QStringLiteral("option %1 needs a value").arg(option.name);
          return result;
        }
        option.value = arguments[++i];
      }
    } else {
      result.error = QStringLiteral("unknown option '%1'").arg(option.name);
      return result;
    }
    result.options << option;
  }
  return result;
}

}  // namespace tisnar
