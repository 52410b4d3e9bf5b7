// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ui/export_commands.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

#include "documents/card_controller.h"
#include "editor/image_file_dialog.h"
#include "output/save_target.h"
#include "platform/image_loader.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

QString startDirectory() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
  return QDir::homePath();
}

/// Shows the wait cursor while a card is rendered and written.
struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

std::optional<ExportDialogChoice> showExportSaveDialog(QWidget* parent,
                                                       const ExportDialogRequest& request) {
  QFileDialog dialog(parent, request.title);
  // The preview lives inside the dialog, which only Qt's own dialog allows.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(request.filters);
  if (!request.filters.isEmpty()) dialog.selectNameFilter(request.filters.constFirst());
  if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);

  addPicturePreview(dialog);

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Two filters may share a pattern (the two TIFFs), so the filter is told by its text.
  const int index = int(request.filters.indexOf(dialog.selectedNameFilter()));
  return ExportDialogChoice{dialog.selectedFiles().constFirst(), std::max(index, 0)};
}

ExportCommands::ExportCommands(CardController& controller, const Reporter& reporter, QWidget* window)
    : QObject(window), controller_(controller), reporter_(reporter), window_(window), renderer_(exportPicture) {
  setDialog({});
}

void ExportCommands::setDialog(ExportDialog dialog) {
  dialog_ = std::move(dialog);
  if (!dialog_)
    dialog_ = [this](const ExportDialogRequest& r) { return showExportSaveDialog(window_, r); };
}

QString ExportCommands::run(ExportCommand command) {
  const ExportCommandInfo& info = exportCommandInfo(command);
  // The format is chosen only in the dialog, after the preflight: a dialog that offers a CMYK
  // file gets the gamut check too.
  const bool cmyk = std::any_of(info.formats.begin(), info.formats.end(), isCmykFormat);
  if (preflight_ && !preflight_(info.dpi, cmyk)) return {};
  ExportDialogRequest request;
  request.title = namedText(NamedText::CAPTION_SAVE_AS);
  for (ImageFileFormat f : info.formats) request.filters << exportFormatFilter(f);
  request.directory = lastDirectory_.isEmpty() ? startDirectory() : lastDirectory_;

  const std::optional<ExportDialogChoice> choice = dialog_(request);
  if (!choice || choice->path.trimmed().isEmpty()) return {};
  const int index = std::clamp(choice->filterIndex, 0, int(info.formats.size()) - 1);
  const ImageFileFormat format = info.formats[size_t(index)];
  const QString path = settleSaveTarget(choice->path, format, reporter_);
  if (path.isEmpty()) return {};

  Status written;
  {
    WaitCursor wait;
    QImage picture;
    controller_.outputWith([&](TCard& card) { picture = renderer_(card, info.dpi); });
    written = writeExportFile(picture, path, format, info.dpi,
                              exportDocumentOf(controller_.card()),
                              settings_ ? cmykExportOptions(*settings_) : CmykOptions{});
  }
  // Rendering worked on every object; the editor starts again from the card as a whole.
  controller_.select(nullptr);
  Q_EMIT finished();

  if (!written) {
    reporter_.failure(written);
    return {};
  }
  lastDirectory_ = QFileInfo(path).absolutePath();
  // The file is complete but for the pictures whose files could not be read: say which.
  if (const std::vector<PreflightProblem> lost = missingPictureProblems(controller_.card());
      !lost.empty()) {
    QStringList lines{namedText(NamedText::MSG_EXPORT_LACKS_PICTURES)};
    for (const PreflightProblem& p : lost) lines << preflightLine(p);
    reporter_.warning(lines.join(u'\n'));
  }
  Q_EMIT exported(path);
  return path;
}

void ExportCommands::connectAction(QAction* action, ExportCommand command) {
  if (!action) return;
  connect(action, &QAction::triggered, this, [this, command] { run(command); });
  action->setEnabled(true);
}

}  // namespace tisnar
