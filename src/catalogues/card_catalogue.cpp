// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/card_catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "documents/legacy_card.h"
#include "documents/project_file.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

// This maps folder names to captions. The lookup is linear, exact and case-sensitive, and the
// first match wins. Some folders share a caption: "A-Simple" and "Simple", "Y-Misc" and "Misc".
constexpr std::pair<QStringView, NamedText> kCategoryCaptions[] = {
    {u"Photo", NamedText::CAPTION_BOX_WITH_PHOTO},
    {u"Auto", NamedText::CAPTION_BOX_AUTO},
    {u"Beauty", NamedText::CAPTION_BOX_BEAUTY},
    {u"Computers", NamedText::CAPTION_BOX_COMPUTER},
    {u"Z-Custom", NamedText::CAPTION_BOX_CUSTOM_TEMPLATES},
    {u"Flowers", NamedText::CAPTION_BOX_FLOWER},
    {u"Foods", NamedText::CAPTION_BOX_FOOD},
    {u"Gover", NamedText::CAPTION_BOX_GOVERMENT},
    {u"Medical", NamedText::CAPTION_BOX_MEDICAL},
    {u"Tourism", NamedText::CAPTION_BOX_TOURIZM},
    {u"Technic", NamedText::CAPTION_BOX_TECHNIK},
    {u"Education", NamedText::CAPTION_BOX_EDUCATION},
    {u"Sport", NamedText::CAPTION_BOX_SPORT},
    {u"A-Simple", NamedText::CAPTION_BOX_SIMPLE},
    {u"Simple", NamedText::CAPTION_BOX_SIMPLE},
    {u"All", NamedText::CAPTION_BOX_UNIVERSAL},
    {u"Y-Misc", NamedText::CAPTION_BOX_MISC},
    {u"Misc", NamedText::CAPTION_BOX_MISC},
    {u"VideoPhoto", NamedText::CAPTION_BOX_PHOTO_AND_VIDEO},
    {u"Construction", NamedText::CAPTION_BOX_CONSTRUCTION},
    {u"Realty", NamedText::CAPTION_BOX_REALTY},
    {u"Doctor", NamedText::CAPTION_BOX_DOCTOR},
    {u"Lawyer", NamedText::CAPTION_BOX_LAWYER},
    {u"Psychologist", NamedText::CAPTION_BOX_PSYCHOLOGIST},
    {u"Themed", NamedText::CAPTION_BOX_THEMED},
};

// The user's own templates live under this folder name. It is skipped in the program folder's
// listing and looked up only in the user's data folder.
const QString kUserCategory = QStringLiteral("Z-Custom");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// A card file is an XML "DataBase" with a "Back" element; anything else would load as a
// broken, empty canvas.
bool isCardFile(const QString& path) {
  // The file object is local, so the file is closed on every path below before the result is
  // returned.
  TProjectFile file;
  if (!file.SetFileName(path)) return false;
  const Status opened = file.OpenFile(true);
  const TElementDocXML* root = file.GetRoot();
  // The && chain short-circuits: a failed open or a null root never reaches the name or element
  // checks.
  const bool card = opened && root && root->Name == u"DataBase" && file.GetElementXML(u"Back");
  (void)file.CloseFile();
  return card;
}

}  // namespace

QString categoryCaption(const QString& folder) {
  for (const auto& [name, text] : kCategoryCaptions)
    if (name == folder) return namedText(text);
  return folder;
}

QList<TemplateCategory> templateCategories(const DataRoots& roots, CardKind kind) {
  const QString relative = cardKindInfo(kind).templateFolder;
  QStringList names =
      QDir(roots.programFolder + relative).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  // Names of two characters or fewer are dropped. A shipped "Z-Custom" is dropped too, so that
  // category appears once, from the user's tree.
  names.removeIf([](const QString& n) { return n.size() <= 2 || n == kUserCategory; });
  QList<TemplateCategory> list;
  for (const QString& name : names)
    list.append({name, categoryCaption(name), roots.programFolder + relative + name + u'/'});
  // The user's own templates come last and from the user's tree; a shipped category is never
  // looked for there, even when no own template was saved yet.
  const QString own = roots.userDataFolder + relative + kUserCategory + u'/';
  if (QFileInfo(own).isDir()) list.append({kUserCategory, categoryCaption(kUserCategory), own});
  return list;
}

QStringList catalogueImages(const QString& folder) {
  const QDir dir(folder);
  const QStringList files = dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                           QStringLiteral("*.png"), QStringLiteral("*.bmp")},
                                          QDir::Files, QDir::Name);
  QStringList paths;
  for (const QString& f : files) paths << dir.filePath(f);
  return paths;
}

Status cardFileOfThumbnail(const DataRoots& roots, const QString& thumbnail, QString* cardFile) {
  const QFileInfo info(thumbnail);
  // completeBaseName drops only the last suffix, so the thumbnail "a.b.jpg" gives the stem
  // ".../a.b".
  const QString stem = info.absolutePath() + u'/' + info.completeBaseName();
  QString card = stem + QStringLiteral(".prgi");
  // The trailing "/" stops the prefix test from matching a sibling folder such as "Prog2" when the
  // program folder is "Prog".
  const QString programRoot = QDir(roots.programFolder).absolutePath() + u'/';
  // An empty programFolder would resolve to the current directory. The guard treats nothing as
  // being under the program folder in that case.
  const bool underProgram = !roots.programFolder.isEmpty() && stem.startsWith(programRoot);
  const QString userCard =
      underProgram ? roots.userDataFolder + stem.mid(programRoot.size()) + QStringLiteral(".prgi")
                   : QString();
  // A shipped ".prgi" wins. The user-tree copy, which an earlier conversion leaves there, is used
  // only when the shipped one is missing.
  if (!QFileInfo(card).isFile() && underProgram && QFileInfo(userCard).isFile()) card = userCard;
  if (!QFileInfo(card).isFile()) {
    const QString legacy = stem + QStringLiteral(".kzr");
    if (!QFileInfo(legacy).isFile())
      return Status::failure(namedText(NamedText::MSG_CARD_FILE_MISSING).arg(shown(card)));
    // A legacy file elsewhere is converted beside itself. Under the program folder the target
    // moves to the user tree, and its folders are made first.
    if (underProgram) {
      card = userCard;
      QDir().mkpath(QFileInfo(card).absolutePath());
    }
    const LegacyConversion done = ConvertKzrCard(legacy, card);
    // `written` is the conversion's own Status, and its failure is passed on unchanged.
    if (!done.written) return done.written;
    if (!done.sourceProblem.isEmpty()) {
      // The defaults written for an unreadable source are not this card: drop them (a file
      // that was there already is not ours to drop).
      if (!done.targetKept) QFile::remove(card);
      return Status::failure(
          namedText(NamedText::MSG_LEGACY_CARD_UNREADABLE).arg(shown(legacy)),
          done.sourceProblem);
    }
  }
  // Every branch ends here, so a freshly converted file is checked like any other.
  if (!isCardFile(card))
    return Status::failure(namedText(NamedText::MSG_CARD_FILE_DAMAGED).arg(shown(card)));
  // cardFile may be null. It is written only on success.
  if (cardFile) *cardFile = card;
  return {};
}

bool deleteProject(const QString& thumbnail) {
  const QFileInfo info(thumbnail);
  const QString stem = info.absolutePath() + u'/' + info.completeBaseName();
  bool ok = true;
  // Each of the three paths is tried even after a failure. A file that does not exist does not
  // count as a failure.
  for (const QString& path :
       {stem + QStringLiteral(".prgi"), stem + QStringLiteral(".kzr"), thumbnail})
    if (QFileInfo::exists(path) && !QFile::remove(path)) ok = false;
  return ok;
}

QString blankFolder(const DataRoots& roots, CardKind kind) {
  return roots.programFolder + cardKindInfo(kind).blankFolder;
}

}  // namespace tisnar
