// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/start_card.h"

#include <QDir>
#include <QFileInfo>

#include "documents/project_file.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

/// The last folder name of a kind's folder ("Data/Projects/Standart/" → "Standart").
QString lastFolder(const QString& relative) { return relative.section(u'/', -2, -2); }

// Turns a refused start into the default card. The reason is followed by the notice that the
// default business card was opened, so one message says both. Path, isProject and kind are reset,
// so the blank opens instead.
StartCard refuse(StartCard card, const QString& why) {
  card.problem = why + u' ' + namedText(NamedText::MSG_START_CARD_DEFAULT);
  card.path.clear();
  card.isProject = false;
  card.kind = CardKind::ckBusinessCard;
  return card;
}

}  // namespace

// Compares the file's folder, and the folder above it, with the last folder of each kind's blank,
// project and template folders, in kAllCardKinds order; the first match wins. A project folder
// counts only when it lies under "Projects": ".../Projects/Standart/a.prgi" matches by that rule,
// ".../Other/Standart/a.prgi" does not.
CardKind cardKindOfFolder(const QString& path) {
  const QDir parent = QFileInfo(path).absoluteDir();
  const QString folder = parent.dirName();
  QDir up = parent;
  // At the top of the file system cdUp fails and the grandparent is left empty.
  const QString grandparent = up.cdUp() ? up.dirName() : QString();
  for (CardKind kind : kAllCardKinds) {
    const CardKindInfo& info = cardKindInfo(kind);
    if (folder == lastFolder(info.blankFolder)) return kind;
    if (folder == lastFolder(info.projectFolder) && grandparent == u"Projects") return kind;
    if (grandparent == lastFolder(info.templateFolder)) return kind;  // …/Templates/Auto/3.prgi
  }
  return CardKind::ckBusinessCard;
}

// Index 0 is the program name. Every argument starting with '-' is skipped, and only the first
// other one is taken. With none, the default card is returned unchanged.
StartCard chooseStartCard(const QStringList& arguments) {
  StartCard card;
  QString given;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (arguments[i].startsWith(u'-')) continue;
    given = arguments[i];
    break;
  }
  if (given.isEmpty()) return card;

  const QFileInfo info(given);
  const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
  if (!info.exists()) return refuse(card, namedText(NamedText::MSG_FILE_MISSING).arg(shown));
  if (!info.isFile() || !info.isReadable())
    return refuse(card, namedText(NamedText::MSG_START_CARD_NOT_CARD).arg(shown));
  TProjectFile file;
  file.SetFileName(info.absoluteFilePath());
  const Status opened = file.OpenFile(true);
  const TElementDocXML* root = file.GetRoot();
  // A file is a card only if it opens, its root element is named "DataBase" and it holds a "Back"
  // element. Any other readable file is refused, and a ".kzr" file (suffix matched without regard
  // to case) also gets the hint about converting it.
  const bool isCard = opened && root && root->Name == u"DataBase" && file.GetElementXML(u"Back");
  if (!isCard) {
    QString hint;
    if (info.suffix().compare(u"kzr", Qt::CaseInsensitive) == 0)
      hint = u' ' + namedText(NamedText::MSG_START_CARD_CONVERT);
    return refuse(card, namedText(NamedText::MSG_START_CARD_NOT_TISNAR).arg(shown) + hint);
  }
  card.path = info.absoluteFilePath();
  card.kind = cardKindOfFolder(card.path);
  // A "Data" or "Project" element marks a saved project. The kind was taken from the folder, not
  // from the file.
  card.isProject = file.GetElementXML(u"Data") || file.GetElementXML(u"Project");
  file.CloseFile();
  return card;
}

}  // namespace tisnar
