// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/card_names.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "platform/paths.h"
#include "texts/named_texts.h"

namespace tisnar {

// Builds the paths of blanks, projects and user templates, and checks a typed project name.
// Folders are joined to names by plain concatenation, with no separator added. newTemplateStem
// starts its search at firstTemplateNumber. projectFileOf relies on checkProjectName to refuse
// names that could leave the project folder.
QString blankPath(const QString& programFolder, CardKind kind, int num) {
  return programFolder + cardKindInfo(kind).blankFolder + QString::number(num) +
         QStringLiteral(".prgi");
}

int firstTemplateNumber(const QString& folder) {
  const QDir dir(folder);
  // Counts the card files, hidden ones included, and starts two above: an empty folder starts at
  // 2, and three .prgi files start at 5.
  return 2 + int(dir.entryList({QStringLiteral("*.prgi")}, QDir::Files | QDir::Hidden).size());
}

QString newTemplateStem(const QString& folder) {
  const QString base = NormalizeFolderPath(folder);
  // Probes upward until neither the .prgi nor the .jpg of that number exists.
  for (int n = firstTemplateNumber(folder);; ++n) {
    const QString stem = QString::number(n);
    if (!QFileInfo::exists(base + stem + QStringLiteral(".prgi")) &&
        !QFileInfo::exists(base + stem + QStringLiteral(".jpg")))
      return stem;
  }
}

Status checkProjectName(const QString& typed, QString* cleaned) {
  QString name = typed.trimmed();
  // A name typed with the card extension means the same project.
  if (name.endsWith(QStringLiteral(".prgi"), Qt::CaseInsensitive)) name = name.chopped(5).trimmed();
  auto refuse = [&](const QString& message) {
    return Status::failure(message, QStringLiteral("project name \"%1\"").arg(typed));
  };
  // Messages quote the name as typed, before trimming.
  if (name.isEmpty()) return refuse(namedText(NamedText::MSG_ENTER_PROJECT_NAME));
  if (name == u"." || name == u"..")
    return refuse(namedText(NamedText::MSG_PROJECT_NAME_FORBIDDEN).arg(name));
  for (QChar c : name) {
    if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
      return refuse(namedText(NamedText::MSG_PROJECT_NAME_CHARS)
                        .arg(QStringLiteral("\\ / : * ? \" < > |")));
  }
  if (name.endsWith(u'.'))
    return refuse(namedText(NamedText::MSG_PROJECT_NAME_DOT));
  // Names Windows keeps for devices, with or without an extension.
  const QString device = name.section(u'.', 0, 0).trimmed().toUpper();
  static const QStringList kDevices = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                       QStringLiteral("AUX"), QStringLiteral("NUL")};
  // Only COM1..COM9 and LPT1..LPT9 count: "com3.txt" is refused, while "COM0" and "COM10" are
  // accepted.
  const bool numbered = device.size() == 4 &&
                        (device.startsWith(u"COM") || device.startsWith(u"LPT")) &&
                        device.at(3) >= u'1' && device.at(3) <= u'9';
  if (kDevices.contains(device) || numbered)
    return refuse(namedText(NamedText::MSG_PROJECT_NAME_RESERVED).arg(name));
  // Room for the extension and the save's own temporary names within a 255-byte file name.
  if (name.toUtf8().size() > 200) return refuse(namedText(NamedText::MSG_PROJECT_NAME_LONG));
  // "  Shop.PRGI " comes out as "Shop"; on a refusal `cleaned` is untouched.
  if (cleaned) *cleaned = name;
  return {};
}

QString projectFolder(const DataRoots& roots, CardKind kind) {
  return roots.userDataFolder + cardKindInfo(kind).projectFolder;
}

QString userTemplateFolder(const DataRoots& roots, CardKind kind) {
  return roots.userDataFolder + cardKindInfo(kind).templateFolder + QStringLiteral("Z-Custom/");
}

QString projectFileOf(const TCard& card, const QString& typedName) {
  QString name;
  // An empty user folder or a refused name gives an empty string.
  if (card.roots.userDataFolder.isEmpty() || !checkProjectName(typedName, &name)) return {};
  return projectFolder(card.roots, card.settings.kind) + name + QStringLiteral(".prgi");
}

}  // namespace tisnar
