// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one way the commands of `tisnar-batch` take their command line apart, so that every
// command reads "--name=value", "--name value", "--" and "-" alike.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tisnar {

/// An option as given: its name ("-o", "--dpi") and its value, none for a flag.
struct BatchOption {
  QString name;
  std::optional<QString> value;
};

struct BatchArguments {
  QStringList positional;     ///< words that are no option, in order
  QList<BatchOption> options; ///< in the order given
  bool help = false;          ///< "-h" or "--help" came before anything wrong
  QString error;              ///< the first thing wrong; empty when the line parses
};

/// Splits `arguments` from index `first` on. A word not starting with "-", a lone "-" and
/// every word after "--" are positional. "-h"/"--help" ask for help and end the parse.
/// Options in `flags` take no value; options for which `takesValue` holds take one, inline
/// ("--name=value", long options only) or as the next word; any other option is an error.
BatchArguments splitBatchArguments(const QStringList& arguments, int first, const QStringList& flags,
                                   const std::function<bool(const QString& name)>& takesValue);

}  // namespace tisnar
