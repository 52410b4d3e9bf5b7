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

#include "editor/ui/card_editor.h"
#include "editor/ui/image_file_dialog.h"
#include "platform/image_loader.h"
#include "shell/ui/main_actions.h"
#include "shell/ui/main_window.h"
#include "shell/ui/message_box.h"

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

ExportCommands::ExportCommands(CardEditor& editor, QWidget* window)
    : QObject(window), editor_(editor), window_(window), renderer_(exportPicture) {
  setHooks({});
}

void ExportCommands::setHooks(Hooks hooks) {
  hooks_ = std::move(hooks);
  if (!hooks_.dialog)
    hooks_.dialog = [this](const ExportDialogRequest& r) {
      return showExportSaveDialog(window_, r);
    };
  if (!hooks_.ask) hooks_.ask = askYesNo;
  if (!hooks_.error) hooks_.error = showFailure;
}

QString ExportCommands::run(ExportCommand command) {
  const ExportCommandInfo& info = exportCommandInfo(command);
  ExportDialogRequest request;
  request.title = QStringLiteral("Сохранить как");
  for (ImageFileFormat f : info.formats) request.filters << exportFormatFilter(f);
  request.directory = lastDirectory_.isEmpty() ? startDirectory() : lastDirectory_;

  const std::optional<ExportDialogChoice> choice = hooks_.dialog(request);
  if (!choice || choice->path.trimmed().isEmpty()) return {};
  const int index = std::clamp(choice->filterIndex, 0, int(info.formats.size()) - 1);
  const ImageFileFormat format = info.formats[size_t(index)];
  const QString path = fixExportFileName(choice->path, format);
  if (QFileInfo(path).isDir()) {
    hooks_.error(Status::failure(
        QStringLiteral("Не удалось сохранить файл «%1».").arg(QDir::toNativeSeparators(path)),
        QStringLiteral("A folder of that name exists.")));
    return {};
  }
  // The dialog asked about the name as typed; a name that only now got its extension may
  // be another existing file.
  if (path != choice->path && QFileInfo::exists(path) &&
      !hooks_.ask(QStringLiteral("Файл «%1» уже существует. Заменить его?")
                      .arg(QFileInfo(path).fileName())))
    return {};

  Status written;
  {
    WaitCursor wait;
    const QImage picture = renderer_(editor_.card(), info.dpi);
    written = writeExportFile(picture, path, format, info.dpi);
  }
  // Rendering worked on every object; the editor starts again from the card as a whole.
  editor_.setSelection(nullptr);
  Q_EMIT editor_.backgroundPageRequested();

  if (!written) {
    hooks_.error(written);
    return {};
  }
  lastDirectory_ = QFileInfo(path).absolutePath();
  Q_EMIT exported(path);
  return path;
}

void ExportCommands::connectActions(const MainActions& a) {
  const std::pair<QAction*, ExportCommand> commands[] = {
      {a.savePdf, ExportCommand::CardPdf},        {a.saveImage300, ExportCommand::Image300},
      {a.saveImage600, ExportCommand::Image600},  {a.saveImage1200, ExportCommand::Image1200},
      {a.saveAsJpeg, ExportCommand::Jpeg},        {a.saveAsPdf, ExportCommand::Pdf},
      {a.saveAsPng, ExportCommand::Png},          {a.saveAsTiffRgb, ExportCommand::TiffRgb},
      {a.saveAsTiffCmyk, ExportCommand::TiffCmyk}};
  for (const auto& [action, command] : commands) {
    if (!action) continue;
    const ExportCommand c = command;
    connect(action, &QAction::triggered, this, [this, c] { run(c); });
    action->setEnabled(true);
  }
}

ExportCommands* installExportCommands(MainWindow& window, CardEditor& editor) {
  auto* commands = new ExportCommands(editor, &window);
  commands->connectActions(window.actions());
  return commands;
}

}  // namespace tisnar
