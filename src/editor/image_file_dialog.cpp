// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/image_file_dialog.h"

#include "platform/image_loader.h"
#include "texts/named_texts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

namespace tisnar {

namespace {

constexpr int kPreviewSide = 180;
constexpr int kDialogWidth = 1000;
constexpr int kDialogHeight = 560;

/// A small preview: raster pictures are decoded scaled down by the reader itself, so that a
/// large photo under the cursor costs little; vectors are rendered at the preview's size.
QPixmap previewOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return {};
  QImage image;
  if (isVectorImageFile(path)) {
    if (!loadImageFile(path, &image, kPreviewSide)) return {};
  } else {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxImagePixels) return {};
    reader.setScaledSize(size.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio).expandedTo({1, 1}));
    if (!reader.read(&image)) return {};
  }
  return QPixmap::fromImage(image.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

void addPicturePreview(QFileDialog& dialog) {
  auto* preview = new QLabel(&dialog);
  preview->setFixedSize(kPreviewSide + 10, kPreviewSide + 10);
  preview->setAlignment(Qt::AlignCenter);
  preview->setFrameShape(QFrame::StyledPanel);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    auto* box = new QVBoxLayout;
    auto* caption = new QLabel(namedText(NamedText::CAPTION_PREVIEW), &dialog);
    caption->setTextFormat(Qt::PlainText);  // a translated caption is shown as written
    box->addWidget(caption);
    box->addWidget(preview);
    box->addStretch();
    grid->addLayout(box, 0, grid->columnCount(), grid->rowCount(), 1);
  }
  // The preview takes its width from the file list: the dialog grows by as much, so that the
  // list keeps room for its name, size, type and date columns (within the screen).
  QSize size = dialog.sizeHint().expandedTo(QSize(kDialogWidth, kDialogHeight));
  if (const QScreen* screen = dialog.screen())
    size = size.boundedTo(screen->availableGeometry().size() * 0.9);
  dialog.resize(size);
  // In the detailed view the size, type and date take what they need and the name the rest,
  // rather than a fixed wide name pushing the date out of sight.
  if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    for (int i = 1; i < header->count(); ++i)
      header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                   [preview](const QString& path) { preview->setPixmap(previewOf(path)); });
}

std::optional<QString> chooseImageFile(QWidget* parent, const QString& current) {
  QFileDialog dialog(parent, namedText(NamedText::CAPTION_OPEN_PICTURE));
  // The preview lives inside the dialog, which only Qt's own dialog allows.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(imageFileDialogFilter());
  if (!current.isEmpty()) dialog.selectFile(current);

  addPicturePreview(dialog);

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace tisnar
