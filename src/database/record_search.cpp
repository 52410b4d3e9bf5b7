// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/record_search.h"

#include <QLocale>

#include "texts/named_texts.h"

namespace tisnar {

QString searchUpper(const QString& text) { return QLocale::system().toUpper(text); }

// Every candidate is upper-cased again on each call, so a match is a case-insensitive substring
// test by the system locale's rules. Indices come back ascending: for candidates {"Alfa", "Beta"}
// and the text "a", the result is {0, 1}.
QList<int> matchPositions(const QStringList& candidates, const QString& text) {
  QList<int> positions;
  if (text.isEmpty()) return positions;
  const QString wanted = searchUpper(text);
  for (int i = 0; i < candidates.size(); ++i)
    if (searchUpper(candidates[i]).contains(wanted)) positions << i;
  return positions;
}

// The name is upper-cased the same way it is compared, and it sits between the two halves of the
// question, followed by a period.
QString foundQuestion(RecordKind kind, const QString& name) {
  const bool company = kind == RecordKind::rkCompany;
  return namedText(company ? NamedText::MSG_COMPANY_FOUND1 : NamedText::MSG_SPEC_FOUND1) + searchUpper(name) +
         u'.' + namedText(company ? NamedText::MSG_COMPANY_FOUND2 : NamedText::MSG_SPEC_FOUND2);
}

}  // namespace tisnar
