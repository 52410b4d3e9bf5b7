// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/legacy_record.h"

#include "documents/legacy_ini.h"
#include "documents/project_file.h"

namespace tisnar {

// Names that are empty or only whitespace fail here, as does any name holding an angle bracket,
// such as "a<b".
bool isStorableElementName(QStringView name) {
  if (name.trimmed().isEmpty()) return false;
  if (name.contains(u'<') || name.contains(u'>')) return false;
  // The reader takes these for a closing tag, the header or a comment-like tag.
  return !name.startsWith(u'/') && !name.startsWith(u'?') && !name.startsWith(u'!');
}

LegacyConversion ConvertVdfRecord(const QString& vdfPath) {
  LegacyConversion result;
  IniFile ini;
  const QString target = legacyTargetPath(vdfPath, u".bcdb");
  // When this helper returns true, the result it filled in is final and no record file is opened
  // or written.
  if (readSourceOrKeepTarget(vdfPath, target, &ini, &result)) return result;

  TProjectFile f;
  f.SetFileName(target);
  // The file is opened for writing, so the new content goes beside an existing ".bcdb" and
  // replaces it only when CloseFile commits below.
  if (Status s = f.OpenFile(false); !s) {
    result.written = s;
    return result;
  }
  TElementDocXML* root = f.AddElementXML(QStringLiteral("DataBase"));
  QStringList skipped;
  for (const QString& section : ini.sections()) {
    if (!isStorableElementName(section)) {
      // Skipped sections keep their brackets, so the report tells them apart from skipped keys, as
      // in "[a<b], x>y".
      skipped << u'[' + section + u']';
      continue;
    }
    TElementDocXML* element = f.AddElementXML(section, root);
    for (const QString& key : ini.keys(section)) {
      if (!isStorableElementName(key)) {
        skipped << key;
        continue;
      }
      f.WriteString(key, ini.value(section, key), element);
    }
  }
  // A problem already recorded is kept; the skipped names are reported only when nothing else was.
  if (!skipped.isEmpty() && result.sourceProblem.isEmpty())
    result.sourceProblem =
        QStringLiteral("names left out: %1").arg(skipped.join(QStringLiteral(", ")));

  // Returning on a failed flush leaves f to its destructor, which discards the uncommitted
  // QSaveFile replacement, so an existing ".bcdb" stays as it was.
  if (Status s = f.FlushXML(); !s) {
    result.written = s;
    return result;
  }
  result.written = f.CloseFile();
  return result;
}

}  // namespace tisnar
