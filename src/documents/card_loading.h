// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Loading a card file (a blank, a template, a project) onto a canvas, reading what a saved
// project says before its card is loaded (data fields, size, bleed), and the commands that
// put a card in the editor: open a card, open a project, go back to the file last opened.

#include <QSize>
#include <QString>
#include <array>
#include <optional>

#include "card/card_document.h"
#include "documents/card_format.h"
#include "platform/status.h"

namespace tisnar {

/// What the card loader remembers for "Вернуться к исходному": the explicit path, the kind
/// and the blank number of the last load.
struct LoadOrigin {
  QString path;
  int kind = 0;
  int num = 0;
};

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

/// What a saved project says before its card is loaded.
struct ProjectData {
  /// The eleven data fields in tag order; nothing when the file has no `Data`.
  std::optional<std::array<QString, kDataFieldCount>> fields;
  /// The trimmed card size (90 × 50 when the file has no `Project`).
  QSize sizeMm{90, 50};
  /// One side's bleed, 0..5 (0 when the file has no `Back`).
  int bleedMm = 0;
};

/// Reads a project's data fields, card size and bleed from its open card file. The
/// saved-projects window and `tisnar-batch` read a project through this.
ProjectData readProjectData(const TProjectFile& file);

/// Gives the card's settings a size and a bleed: the size choice becomes the 90 × 50 preset
/// for 90 × 50 mm, else the custom size.
void setCardSizeAndBleed(CardSettings& settings, QSize sizeMm, int bleedMm);

/// Reads a project's data fields, card size and bleed into the card's settings before its
/// card is loaded: the file is the folder of `path` + its bare name + ".prgi". A file
/// without data fields gives "Test" in each. False when the file is missing or unreadable
/// (nothing is changed then).
bool loadProjectData(TCard& card, const QString& path);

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
