// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line of `tisnar-batch`, declared once per command: a table of options (names,
// value, help) that drives both the parse and the help, so that every command reads
// "--name=value", "--name value", "-nVALUE", "-n VALUE", "--" and "-" alike and every
// command's help has the one layout of batchCommandHelp.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tisnar {

/// One option of a command.
struct BatchOptionDeclaration {
  QString shortName;  ///< "-o", or empty
  QString longName;   ///< "--output"; the name the parse reports
  QString valueName;  ///< "FILE"; empty for a flag
  QString help;       ///< one paragraph; the help layout wraps it
};

/// A command: what its help says and which options it takes ("-h, --help" is every
/// command's and is not listed).
struct BatchCommandDeclaration {
  QString name;             ///< "export"
  QString summary;          ///< one line for the list of commands
  QString synopsis;         ///< what follows "tisnar-batch NAME" on the usage line
  QStringList description;  ///< paragraphs
  QList<BatchOptionDeclaration> options;
  QString exitStatus;    ///< "0 success, 2 usage error, ..."
  QStringList examples;  ///< whole command lines
};

/// An option as given: its name (the long name when it came from a table) and its value,
/// none for a flag.
struct BatchOption {
  QString name;
  std::optional<QString> value;
};

struct BatchArguments {
  QStringList positional;      ///< words that are no option, in order
  QList<BatchOption> options;  ///< in the order given
  bool help = false;           ///< "-h" or "--help" came before anything wrong
  QString error;               ///< the first thing wrong; empty when the line parses
  /// The value of the last `name` given; none when it was not given (or is a flag).
  std::optional<QString> last(QStringView name) const;
  /// Whether the flag or option `name` was given.
  bool has(QStringView name) const;
};

/// Whether "-h" or "--help" stands anywhere on the line: the help wins over everything else.
bool asksForHelp(const QStringList& arguments);

/// Splits `arguments` from index `first` on by the option table. A word not starting with
/// "-", a lone "-" and every word after "--" are positional. "-h"/"--help" ask for help and
/// end the parse. An option with a value takes it inline ("--name=value", "-nvalue") or as
/// the next word; anything else starting with "-" is an error.
BatchArguments splitBatchArguments(const QStringList& arguments, int first,
                                   const QList<BatchOptionDeclaration>& options);

/// The same with the options given as names: `flags` take no value, those for which
/// `takesValue` holds take one. Names are reported as given.
BatchArguments splitBatchArguments(const QStringList& arguments, int first,
                                   const QStringList& flags,
                                   const std::function<bool(const QString& name)>& takesValue);

/// The help of a command, in the layout every command shares: the usage line, the
/// description, "Options:" with "-h, --help" last, the exit status and "Examples:"; no line
/// wider than 79 columns.
QString batchCommandHelp(const BatchCommandDeclaration& command);

}  // namespace tisnar
