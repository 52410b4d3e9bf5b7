// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_arguments.h"

namespace tisnar {

namespace {

// The widest line the help may have; wrapped breaks before any word that would pass this column.
constexpr int kHelpWidth = 79;
// Option names are padded out to this column; names reaching within two columns of it push their
// help onto the next line, indented to this column.
constexpr int kOptionColumn = 26;  // where an option's help starts

/// What the parse knows of a name as typed: the name to report and whether it takes a value.
struct KnownOption {
  QString name;
  bool takesValue = false;
};
using Lookup = std::function<std::optional<KnownOption>(const QString& typed)>;

// Walks `arguments` from `first`, filling positional words and options in order and stopping at
// the first help request or error. Traces: with "-o" taking a value, "-o out.png" and "-oout.png"
// both yield {"--output", "out.png"}, while "-o=x" is not split and fails as unknown option
// '-o=x'.
BatchArguments split(const QStringList& arguments, int first, const Lookup& lookup) {
  BatchArguments result;
  bool onlyPositional = false;
  // A negative `first` is read as 0.
  for (qsizetype i = std::max(first, 0); i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    // A lone "-" stays positional because commands read it as standard input or output.
    if (onlyPositional || !arg.startsWith(u'-') || arg == u"-") {
      result.positional << arg;
      continue;
    }
    if (arg == u"--") {
      onlyPositional = true;
      continue;
    }
    // Returning here leaves every later word unchecked, so help is set only when nothing wrong
    // came before it.
    if (arg == u"-h" || arg == u"--help") {
      result.help = true;
      return result;
    }
    QString typed = arg;
    std::optional<QString> value;
    // Only long options split at '='; "--output=" gives an empty value, which still counts as a
    // value given.
    if (const qsizetype eq = arg.indexOf(u'='); arg.startsWith(u"--") && eq > 0) {
      typed = arg.left(eq);
      value = arg.mid(eq + 1);
    } else if (!arg.startsWith(u"--") && arg.size() > 2 && arg[2] != u'=') {
      // "-oFILE": a short option that takes a value, with the value joined on.
      if (const auto known = lookup(arg.left(2)); known && known->takesValue) {
        typed = arg.left(2);
        value = arg.mid(2);
      }
    }
    // For a joined short option `typed` is now just the two letters; any other word, such as
    // "-vx", is looked up whole and fails as unknown.
    const std::optional<KnownOption> known = lookup(typed);
    if (!known) {
      result.error = QStringLiteral("unknown option '%1'").arg(typed);
      return result;
    }
    if (!known->takesValue && value) {
      result.error = QStringLiteral("option %1 takes no value").arg(typed);
      return result;
    }
    if (known->takesValue && !value) {
      if (i + 1 >= arguments.size()) {
        result.error = QStringLiteral("option %1 needs a value").arg(typed);
        return result;
      }
      // The next word is taken as the value even when it starts with "-", so "--output --verbose"
      // gives --output the value "--verbose".
      value = arguments[++i];
    }
    // The reported name is the lookup's, so a short name typed is recorded under its long name.
    result.options << BatchOption{known->name, value};
  }
  return result;
}

/// `text` broken into lines of at most `width` columns at blanks, each line but the first
/// indented by `indent` blanks.
QString wrapped(const QString& text, int indent, int width, int firstColumn) {
  // `column` starts at `firstColumn`, the column where the text begins on the current output line.
  // A word is moved to a new line only when the line already holds one, so a word longer than the
  // width is never split.
  QString out;
  int column = firstColumn;
  bool lineEmpty = true;
  for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
    if (!lineEmpty && column + 1 + word.size() > width) {
      out += u'\n' + QString(indent, u' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out += u' ';
      ++column;
    }
    out += word;
    column += int(word.size());
    lineEmpty = false;
  }
  return out;
}

QString optionLine(const QString& names, const QString& help) {
  QString line = QStringLiteral("  ") + names;
  // Example: "  -o, --output=FILE" is 20 columns, 20 + 2 fits under 26, so it is padded to 26 and
  // the help follows on the same line.
  if (line.size() + 2 > kOptionColumn) {
    line += u'\n' + QString(kOptionColumn, u' ');
  } else {
    line = line.leftJustified(kOptionColumn);
  }
  return line + wrapped(help, kOptionColumn, kHelpWidth, kOptionColumn) + u'\n';
}

}  // namespace

// Later occurrences overwrite earlier ones, and entries without a value are passed over.
std::optional<QString> BatchArguments::last(QStringView name) const {
  std::optional<QString> value;
  for (const BatchOption& o : options)
    if (o.name == name && o.value) value = o.value;
  return value;
}

bool BatchArguments::has(QStringView name) const {
  for (const BatchOption& o : options)
    if (o.name == name) return true;
  return false;
}

BatchArguments splitBatchArguments(const QStringList& arguments, int first,
                                   const QList<BatchOptionDeclaration>& options) {
  // A typed word matches either the long name or a non-empty short name, is reported by its long
  // name and takes a value exactly when a value name is declared.
  return split(arguments, first, [&options](const QString& typed) -> std::optional<KnownOption> {
    for (const BatchOptionDeclaration& o : options)
      if (typed == o.longName || (!o.shortName.isEmpty() && typed == o.shortName))
        return KnownOption{o.longName, !o.valueName.isEmpty()};
    return std::nullopt;
  });
}

BatchArguments splitBatchArguments(const QStringList& arguments, int first,
                                   const QStringList& flags,
                                   const std::function<bool(const QString& name)>& takesValue) {
  // Flags are tried first; an empty `takesValue` function is never called.
  return split(arguments, first, [&](const QString& typed) -> std::optional<KnownOption> {
    if (flags.contains(typed)) return KnownOption{typed, false};
    if (takesValue && takesValue(typed)) return KnownOption{typed, true};
    return std::nullopt;
  });
}

// The synopsis wraps with its continuation lines indented to the width of the usage prefix, so
// they line up under it.
QString batchCommandHelp(const BatchCommandDeclaration& c) {
  const QString usage = QStringLiteral("Usage: tisnar-batch ") + c.name + u' ';
  QString help = usage + wrapped(c.synopsis, int(usage.size()), kHelpWidth, int(usage.size())) +
                 QStringLiteral("\n\n");
  for (const QString& paragraph : c.description)
    help += wrapped(paragraph, 0, kHelpWidth, 0) + QStringLiteral("\n\n");
  help += QStringLiteral("Options:\n");
  for (const BatchOptionDeclaration& o : c.options) {
    QString names =
        o.shortName.isEmpty() ? QStringLiteral("    ") : o.shortName + QStringLiteral(", ");
    names += o.longName;
    if (!o.valueName.isEmpty()) names += u'=' + o.valueName;
    help += optionLine(names, o.help);
  }
  help += optionLine(QStringLiteral("-h, --help"), QStringLiteral("show this help and exit"));
  help += u'\n' + wrapped(QStringLiteral("Exit status: ") + c.exitStatus, 0, kHelpWidth, 0) +
          QStringLiteral("\n");
  if (!c.examples.isEmpty()) {
    help += QStringLiteral("\nExamples:\n");
    for (const QString& e : c.examples) help += QStringLiteral("  ") + e + u'\n';
  }
  return help;
}

// The whole list is searched, including words after "--" and option values.
bool asksForHelp(const QStringList& arguments) {
  return arguments.contains(QStringLiteral("-h")) || arguments.contains(QStringLiteral("--help"));
}

}  // namespace tisnar
