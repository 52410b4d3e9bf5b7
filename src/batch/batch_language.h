// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `tisnar-batch language-template`: writes a language file with every named text and every
// window text at its built-in Russian value, for a translator to start from.

#include <QString>
#include <QStringList>

#include "batch/batch_arguments.h"

class QTextStream;

namespace tisnar {

/// The command line and help of `tisnar-batch language-template`.
const BatchCommandDeclaration& languageTemplateCommand();

/// Runs `tisnar-batch language-template -o FILE.ini`: 0 when written, 2 for a usage error,
/// 4 when the file cannot be written.
int runLanguageTemplate(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace tisnar
