// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/card_saving.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "card/flatten.h"
#include "documents/card_names.h"
#include "platform/cubic_resample.h"
#include "platform/jpeg_writer.h"
#include "texts/named_texts.h"
#include "platform/paths.h"

namespace tisnar {

// ---------------------------------------------------------------- content and thumbnail

CardFileContent cardFileContent(const TCard& card, bool isProject, bool allData) {
  CardFileContent content;
  const CardSettings& s = card.settings;
  CardBackRecord& b = content.back;
  b.koef = 1;
  if (isProject && allData) b.bleedMm = s.bleedMm;
  b.useFrame = s.useFrame;
  b.backFrame = s.backFrame;
  b.frameColor = s.frameColor;
  b.back = s.back;
  b.marginMm = s.marginMm;
  if (isProject) content.data = card.dataTexts;
  if (isProject && allData) {
    QSize mm(s.widthMm, s.heightMm);
    if (s.sizeChoice != SizeChoice::vaPro) mm = standardSizeMm(s.sizeChoice);
    content.project =
        CardProjectSize{std::clamp(mm.width(), 30, 150), std::clamp(mm.height(), 30, 150)};
  }

  int index = 0;
  for (const auto& layer : card.canvas.layers()) {
    std::optional<ObjectRecord> r = recordOf(card, *layer);
    if (!r) continue;  // the grid belongs to the editor, not to the card
    ObjectRecord stored = fileRecord(std::move(*r));
    stored.layerIndex = index++;
    content.layers.push_back(std::move(stored));
  }
  return content;
}

QImage previewPicture(const QImage& flat, int width) {
  if (flat.isNull() || width <= 0) return {};
  const int height = std::max(1, roundHalfEven(double(flat.height()) * width / flat.width()));
  return resampleCubic(flat, width, height);
}

// ---------------------------------------------------------------- the card and picture pair

namespace {

SaveStageHook& saveStageHook() {
  static SaveStageHook hook;
  return hook;
}

SaveInterrupt atStage(SaveStage stage) {
  const SaveStageHook& hook = saveStageHook();
  return hook ? hook(stage) : SaveInterrupt::Continue;
}

/// Replaces `target` by `staged` in one step (the old file stays until the new one is in).
bool replaceFile(const QString& staged, const QString& target, QString* error) {
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(staged.toStdString()),
                          std::filesystem::path(target.toStdString()), ec);
  if (ec && error) *error = QString::fromStdString(ec.message());
  return !ec;
}

/// A second name for the old picture while the new one replaces it, so that a failure to
/// put the new card in place can bring the old picture back.
bool keepOldFile(const QString& file, const QString& backup) {
  QFile::remove(backup);
  std::error_code ec;
  std::filesystem::create_hard_link(file.toStdString(), backup.toStdString(), ec);
  return !ec || QFile::copy(file, backup);
}

}  // namespace

void setSaveStageHook(SaveStageHook hook) { saveStageHook() = std::move(hook); }

Status saveCardFiles(TCard& card, const QString& path, bool temp_mode, bool isProject,
                     bool allData) {
  const QString cardPath = path + QStringLiteral(".prgi");
  const QString picturePath = path + QStringLiteral(".jpg");
  // Staged files do not end in ".prgi" or ".jpg", so no catalogue ever lists them.
  const QString stagedCard = cardPath + QStringLiteral(".saving");
  const QString stagedPicture = picturePath + QStringLiteral(".saving");
  const QString oldPicture = picturePath + QStringLiteral(".old");
  const bool withPicture = !temp_mode;

  auto failed = [&](const QString& details) {
    QFile::remove(stagedCard);
    QFile::remove(stagedPicture);
    return Status::failure(namedText(NamedText::MSG_CARD_NOT_SAVED),
                           cardPath + QStringLiteral(": ") + details);
  };
  // What a test's hook asks for at `stage`: nothing (go on), or the end of the save there.
  // A failure first undoes what the stage did (`undo`), as a real failure there would.
  auto interrupted = [&](SaveStage stage,
                         const std::function<void()>& undo = {}) -> std::optional<Status> {
    switch (atStage(stage)) {
      case SaveInterrupt::Continue:
        return std::nullopt;
      case SaveInterrupt::Fail:
        if (undo) undo();
        return failed(QStringLiteral("interrupted"));
      case SaveInterrupt::Abandon:
        return Status::failure(namedText(NamedText::MSG_SAVE_ABANDONED), cardPath);
    }
    return std::nullopt;
  };

  // 1. The new card, complete, beside the old one.
  {
    TProjectFile file;
    file.SetFileName(stagedCard);
    if (Status s = file.OpenFile(false); !s) return failed(s.message());
    const CardFileScale scale{card.canvas.bitmap().size(), card.settings.BleedPx(),
                              card.settings.workingDpi, 1};
    writeCardDocument(file, cardFileContent(card, isProject, isProject && allData), scale);
    if (Status s = file.FlushXML(); !s) return failed(s.message());
    if (Status s = file.CloseFile(); !s) return failed(s.message());
  }
  if (auto end = interrupted(SaveStage::CardStaged)) return *end;

  QString error;
  if (withPicture) {
    // 2. The new picture beside the old one.
    if (Status s = writeJpeg(previewPicture(flattenCanvas(card.canvas)), stagedPicture, 0, 100); !s)
      return failed(s.message());
    if (auto end = interrupted(SaveStage::PictureStaged)) return *end;

    // 3. The picture first: at no moment is there a card without its picture. The old
    // picture keeps a second name until the new card is in place.
    const bool hadPicture = QFileInfo(picturePath).isFile();
    if (hadPicture && !keepOldFile(picturePath, oldPicture))
      return failed(QStringLiteral("cannot keep the old picture"));
    auto putOldPictureBack = [&] {
      if (hadPicture)
        replaceFile(oldPicture, picturePath, nullptr);
      else
        QFile::remove(picturePath);
    };
    if (!replaceFile(stagedPicture, picturePath, &error)) {
      QFile::remove(oldPicture);
      return failed(error);
    }
    if (auto end = interrupted(SaveStage::PictureReplaced, putOldPictureBack)) return *end;

    // 4. The card: from here the new pair stands.
    if (!replaceFile(stagedCard, cardPath, &error)) {
      putOldPictureBack();
      return failed(error);
    }
    QFile::remove(oldPicture);
    return {};
  }

  if (!replaceFile(stagedCard, cardPath, &error)) return failed(error);
  return {};
}

// ---------------------------------------------------------------- commands

namespace {

/// A card without a user folder (made without its data roots) must not save into whatever
/// folder the process happens to run in.
Status needUserFolder(const TCard& card) {
  if (QDir::isAbsolutePath(card.roots.userDataFolder)) return {};
  return Status::failure(namedText(NamedText::MSG_NO_USER_FOLDER),
                         QStringLiteral("user data folder \"%1\"").arg(card.roots.userDataFolder));
}

}  // namespace

Status saveProject(TCard& card, const QString& typedName, QString* savedPath) {
  if (Status s = needUserFolder(card); !s) return s;
  QString name;
  if (Status s = checkProjectName(typedName, &name); !s) return s;
  const QString folder = projectFolder(card.roots, card.settings.kind);
  if (!ForceFolders(folder))
    return Status::failure(namedText(NamedText::MSG_PROJECT_FOLDER_NOT_CREATED), folder);
  const QString path = folder + name;
  // The name was checked to be a plain file name; make sure of the result all the same.
  if (QDir::cleanPath(QFileInfo(path).absolutePath()) !=
      QDir::cleanPath(QDir(folder).absolutePath()))
    return Status::failure(namedText(NamedText::MSG_PROJECT_NAME_INVALID), path);
  if (Status s = saveCardFiles(card, path, false, true, true); !s) return s;
  if (savedPath) *savedPath = path;
  return {};
}

Status saveTemplate(TCard& card, QString* savedPath) {
  if (Status s = needUserFolder(card); !s) return s;
  const QString folder = userTemplateFolder(card.roots, card.settings.kind);
  if (!ForceFolders(folder))
    return Status::failure(namedText(NamedText::MSG_TEMPLATE_FOLDER_NOT_CREATED), folder);
  const QString path = folder + newTemplateStem(folder);
  if (Status s = saveCardFiles(card, path, false, false, false); !s) return s;
  if (savedPath) *savedPath = path;
  return {};
}

}  // namespace tisnar
