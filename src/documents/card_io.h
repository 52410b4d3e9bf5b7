// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cards to files and back: preparing the canvas for a card, loading a card file (a blank,
// a template, a project) onto it, saving the open card as a project or as the user's own
// template with its thumbnail, reading a project's data fields and size, and the commands
// of the main window built on them. Nothing here reads or drives a widget: the main window
// passes in what the user chose and shows what comes back.

#include <QImage>
#include <QString>
#include <functional>

#include "documents/card_format.h"
#include "card/card_document.h"
#include "platform/status.h"

namespace tisnar {

// ---------------------------------------------------------------- canvas and loading

/// Sizes `sender`'s working bitmap for a card of `settings` (size choice, millimetres,
/// bleed, resolution) and clears it to opaque white. The margin in pixels follows from the
/// settings.
void sizeCanvas(const CardSettings& settings, TCanvas& sender);
/// The same for the editor's canvas.
void sizeCanvas(TCard& card);

/// What the card loader remembers for "Вернуться к исходному": the explicit path, the kind
/// and the blank number of the last load.
struct LoadOrigin {
  QString path;
  int kind = 0;
  int num = 0;
};

/// The file of blank `num` of a kind: the program folder + the kind's blank folder + num +
/// ".prgi".
QString blankPath(const QString& programFolder, CardKind kind, int num);

/// Loads a card file onto `sender` (default: the editor's canvas), which the caller has
/// prepared with sizeCanvas and clearToWhite. For `kind` 1..4 the file is blank
/// `num` of that kind and the card takes that kind; a non-empty `filePath` names the file
/// instead. Background, frame and margin come from the file and are painted at the
/// canvas's current size with the bleed already set; then lines, rectangles, ovals,
/// pictures and texts are built, data texts showing the card's data fields, and the z-order
/// of the file is restored. Data texts of fields the kind does not use are hidden. Free
/// texts whose tags have gaps are renumbered from 21, each keeping its string and style.
/// A missing, damaged or foreign file leaves what was built so far (a blank card when it
/// is not a card at all); the failure is returned for the error report, not for a message.
Status CreateCardFromXML(TCard& card, int kind, int num, const QString& filePath,
                         TCanvas* sender = nullptr, LoadOrigin* origin = nullptr);

/// Reads a project's data fields, card size and bleed into the card's settings before its
/// card is loaded: the file is the folder of `path` + its bare name + ".prgi". The size
/// choice becomes the 90 × 50 preset for 90 × 50 mm, else the custom size. False when the
/// file is missing or unreadable (nothing is changed then).
bool loadProjectData(TCard& card, const QString& path);

// ---------------------------------------------------------------- saving

/// The file content of the open card: its settings and every object layer of the editor's
/// canvas, bottom to top. `isProject` adds the data fields; with `allData` as well, the
/// card size and the bleed.
CardFileContent cardFileContent(const TCard& card, bool isProject, bool allData);

/// The card's thumbnail: the flat picture in 24-bit colour, resampled with a cubic filter
/// to 150 pixels wide, the height in proportion.
QImage previewPicture(const QImage& flat, int width = 150);

/// Stages of a save, for tests that interrupt one.
enum class SaveStage { CardStaged, PictureStaged, PictureReplaced };
/// What a test wants at a stage: go on, fail there (cleaning up as a real failure would),
/// or stop dead there, as a killed process would.
enum class SaveInterrupt { Continue, Fail, Abandon };
using SaveStageHook = std::function<SaveInterrupt(SaveStage)>;
/// Installs a hook called at every stage of every save (tests only; empty to remove).
void setSaveStageHook(SaveStageHook hook);

/// Writes the open card to `path` + ".prgi" and, unless `temp_mode`, its thumbnail to
/// `path` + ".jpg". Both files are written beside their targets first and replace them only
/// when both are complete, the picture before the card, so that a failed or interrupted
/// save leaves the previous card and picture as they were, and a card never lacks its
/// picture. `isProject` adds the data fields; `allData` (with `isProject`) the card size
/// and bleed. Returns the failure for the error report.
Status saveCardFiles(TCard& card, const QString& path, bool temp_mode, bool isProject,
                     bool allData);

/// 2 + the number of ".prgi" files in a folder (the stem a new template is given).
int firstTemplateNumber(const QString& folder);
/// The stem of a new template in `folder`: firstTemplateNumber, or the next number after it whose
/// card and picture are both free, so that no template is ever replaced.
QString newTemplateStem(const QString& folder);

/// Checks the name typed for a project: a file name, not a path. Surrounding blanks and a
/// typed ".prgi" are dropped; an empty name, "." or "..", a path separator, a character that
/// Windows cannot store (files travel there), a trailing dot, a device name or an overlong name is
/// refused with a message for the name window. `*cleaned` receives the name to use.
Status checkProjectName(const QString& typed, QString* cleaned = nullptr);

// ---------------------------------------------------------------- commands

/// The project folder of a kind under the user's data folder.
QString projectFolder(const DataRoots& roots, CardKind kind);
/// The user's own template folder of a kind ("…/Z-Custom/").
QString userTemplateFolder(const DataRoots& roots, CardKind kind);

/// The card file a project saved under `typedName` is written to; empty for a refused name.
QString projectFileOf(const TCard& card, const QString& typedName);

/// "Сохранить проект", after the name window closed with "Сохранить": checks the name,
/// creates the kind's project folder and saves the card there with its data, size and
/// bleed; an existing project of that name is replaced. `*savedPath` gets the path without
/// extension.
Status saveProject(TCard& card, const QString& typedName, QString* savedPath = nullptr);

/// "Сохранить как шаблон" / "Сохранить шаблон": saves the card without data fields into
/// the kind's own template folder under a new number.
Status saveTemplate(TCard& card, QString* savedPath = nullptr);

/// Prepares the editor's canvas and loads a card onto it (the wizard, the template
/// catalogue, the start window): sizeCanvas, clearToWhite, the kind, the loader;
/// for a badge the data texts are refreshed. `path` may be empty to load blank `num`.
Status openCard(TCard& card, CardKind kind, int num, const QString& path, LoadOrigin* origin);

/// Opens a saved project (its ".prgi", or any file of the same stem): its data fields,
/// size and bleed first, then the card as openCard does.
Status openProject(TCard& card, CardKind kind, const QString& path, LoadOrigin* origin);

/// "Вернуться к исходному": loads the remembered file again when it exists; nothing
/// happens (success) after a card that was opened by number only.
Status revertToOriginal(TCard& card, LoadOrigin& origin);

}  // namespace tisnar
