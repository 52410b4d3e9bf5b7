// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Saving the open card: its file content, its thumbnail, the save that writes card and
// picture as one pair (both complete or neither replaced), and the commands built on it,
// "Сохранить проект" and "Сохранить как шаблон".

#include <QImage>
#include <QString>
#include <functional>

#include "card/card_document.h"
#include "documents/card_format.h"
#include "platform/status.h"

namespace tisnar {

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

/// "Сохранить проект", after the name window closed with "Сохранить": checks the name,
/// creates the kind's project folder and saves the card there with its data, size and
/// bleed; an existing project of that name is replaced. `*savedPath` gets the path without
/// extension.
Status saveProject(TCard& card, const QString& typedName, QString* savedPath = nullptr);

/// "Сохранить как шаблон" / "Сохранить шаблон": saves the card without data fields into
/// the kind's own template folder under a new number.
Status saveTemplate(TCard& card, QString* savedPath = nullptr);

}  // namespace tisnar
