// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding a company or a private specialist by a part of its name: both the text and the
// names are upper-cased the way the user's language does it, and a match is any occurrence.

#include <QList>
#include <QString>
#include <QStringList>

#include "database/record_store.h"

namespace tisnar {

/// A text upper-cased for comparing, by the rules of the user's language.
QString searchUpper(const QString& text);

/// The positions of the candidates that contain `text`, in order; an empty text matches
/// nothing.
QList<int> matchPositions(const QStringList& candidates, const QString& text);

/// The question asked for a match: "Найдена компания " + NAME + "." + " Открыть данные
/// компании?" (or the specialist's), the name upper-cased as compared.
QString foundQuestion(RecordKind kind, const QString& name);

}  // namespace tisnar
