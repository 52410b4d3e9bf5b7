// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The folders cards are started from: template categories of a kind, the images a
// catalogue shows, the card file behind a thumbnail (an old ".kzr" converted first), and
// deleting a saved project. Nothing here shows a window.

#include <QList>
#include <QString>
#include <QStringList>

#include "card/card_model.h"
#include "platform/paths.h"
#include "platform/status.h"

namespace tisnar {

struct TemplateCategory {
  QString folder;   ///< the folder's name, e.g. "A-Simple"
  QString caption;  ///< what the category list shows
  QString path;     ///< the folder, ending with "/"
};

/// The caption of a category folder; an unknown folder is shown by its own name.
QString categoryCaption(const QString& folder);

/// The template categories of a kind: every subfolder of the kind's template folder under
/// the program folder whose name is longer than two characters, alphabetical, then the
/// user's own "Z-Custom" from the user's data folder once it exists.
QList<TemplateCategory> templateCategories(const DataRoots& roots, CardKind kind);

/// The picture files a catalogue view shows from `folder`, alphabetical.
QStringList catalogueImages(const QString& folder);

/// The card file behind a catalogue thumbnail: the same stem with ".prgi". When that is
/// missing, a ".kzr" of the same stem is converted first; a ".kzr" under the program folder
/// (read-only once installed) is converted into the same place under the user's data folder,
/// where the next look finds it. A missing or damaged card file is refused with a message.
Status cardFileOfThumbnail(const DataRoots& roots, const QString& thumbnail, QString* cardFile);

/// Deletes a saved project: its card file (and an old ".kzr" of the stem) and its thumbnail.
/// A missing thumbnail does not keep the card file. False when a file that exists stays.
bool deleteProject(const QString& thumbnail);

/// The folder of a kind's blanks under the program folder.
QString blankFolder(const DataRoots& roots, CardKind kind);

}  // namespace tisnar
