// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/ui/catalogue_windows.h"

#include "texts/window_texts.h"
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "card/background.h"
#include "card/picture_layer.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

// Thumbnail sizes for each catalogue: logos are square, background pictures wider than tall,
// textures square but smaller.
constexpr QSize kLogoThumb(100, 100);
constexpr QSize kPictureThumb(120, 80);
constexpr QSize kTextureThumb(80, 80);

// Bold and the default button, so Enter in the dialog triggers it.
QPushButton* boldButton(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  QFont f = b->font();
  f.setBold(true);
  b->setFont(f);
  b->setDefault(true);
  return b;
}

}  // namespace

// ---------------------------------------------------------------- logos

LogoCatalogueWindow::LogoCatalogueWindow(DataRoots roots, const Reporter& reporter,
                                         FileChooser chooser, QWidget* parent)
    : QDialog(parent), roots_(std::move(roots)), reporter_(reporter), chooser_(std::move(chooser)) {
  setObjectName(QStringLiteral("VisLogos"));
  setWindowTitle(QStringLiteral("Каталог изображений"));
  groups_ = new QListWidget(this);
  groups_->setObjectName(QStringLiteral("groups"));
  groups_->setProperty(kDataTextProperty, true);  // one entry per folder
  groups_->setFixedWidth(180);
  view_ = new ThumbnailView(kLogoThumb, this);
  view_->setObjectName(QStringLiteral("thumbnails"));
  view_->setMinimumSize(560, 400);

  ok_ = named(boldButton(QStringLiteral("OK"), this), "OK");
  auto* cancel = named(new QPushButton(QStringLiteral("Отмена"), this), "Cancel");
  auto* add = new QPushButton(QStringLiteral("Добавить из файла"), this);
  delete_ = new QPushButton(QStringLiteral("Удалить"), this);
  add->setObjectName(QStringLiteral("addFromFile"));
  delete_->setObjectName(QStringLiteral("delete"));

  auto* top = new QHBoxLayout;
  top->addWidget(groups_);
  top->addWidget(view_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(delete_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(add, &QPushButton::clicked, this, &LogoCatalogueWindow::addFromFile);
  connect(delete_, &QPushButton::clicked, this, &LogoCatalogueWindow::deleteChosen);
  // Picking a row in the group list refills the thumbnails through showGroup; code that sets the
  // row itself blocks this signal and calls showGroup once.
  connect(groups_, &QListWidget::currentRowChanged, this, &LogoCatalogueWindow::showGroup);
  // Any change of thumbnail selection re-checks whether OK and "Удалить" may be used.
  connect(view_, &QListWidget::itemSelectionChanged, this, &LogoCatalogueWindow::updateButtons);
  // Activating a thumbnail closes the window as OK does.
  connect(view_, &ThumbnailView::pathActivated, this, &QDialog::accept);
  // The first fill of the group list goes through the same path as a later reload.
  reload();
}

void LogoCatalogueWindow::reload() {
  // The folder of the group shown is taken before groupData_ is replaced, because chosenGroup
  // reads groupData_. If that folder is gone, row stays 0: showing B of A, B, C and reloading to
  // A, C shows A.
  const QString shown = chosenGroup();
  groupData_ = logoGroups(roots_);
  // Blocked so that clear() and setCurrentRow do not run showGroup with half-built rows; showGroup
  // is called once at the end.
  const QSignalBlocker block(groups_);
  groups_->clear();
  int row = 0;
  for (int i = 0; i < groupData_.size(); ++i) {
    groups_->addItem(groupData_[i].caption);
    if (groupData_[i].folder == shown) row = i;
  }
  // With no groups, showGroup returns at its range check and the thumbnails are not refilled.
  groups_->setCurrentRow(row);
  showGroup(row);
}

QString LogoCatalogueWindow::chosenGroup() const {
  const int row = groups_->currentRow();
  // A row of -1 (nothing current) or beyond groupData_ gives an empty folder.
  return row >= 0 && row < groupData_.size() ? groupData_[row].folder : QString();
}

int LogoCatalogueWindow::groupCount() const { return int(groupData_.size()); }

void LogoCatalogueWindow::showGroup(int row) {
  if (row < 0 || row >= groupData_.size()) return;
  // When called directly, for example from addFromFile, the list is moved to the row without
  // re-entering showGroup through currentRowChanged.
  if (groups_->currentRow() != row) {
    const QSignalBlocker block(groups_);
    groups_->setCurrentRow(row);
  }
  // The thumbnails are the catalogue's picture files in the group's folder under the data roots.
  view_->showFiles(catalogueImageFiles(logoGroupFolder(roots_, groupData_[row].folder)));
  updateButtons();
}

void LogoCatalogueWindow::updateButtons() {
  ok_->setEnabled(!chosenPath().isEmpty());
  // Shipped pictures are not the user's to delete.
  delete_->setEnabled(isCustomLogo(roots_, chosenPath()));
}

void LogoCatalogueWindow::addFromFile() {
  if (!chooser_) return;
  const std::optional<QString> file = chooser_(this);
  // A cancelled chooser, or a path that is not a regular file, leaves the catalogue untouched.
  if (!file || !QFileInfo(*file).isFile()) return;
  QString copied;
  const Status st = addCustomLogo(roots_, *file, &copied);
  if (!st) reporter_.warning(st.message());
  // The last group is shown whether the copy succeeded or not; only on success is the copied
  // picture chosen in it.
  showGroup(groupCount() - 1);
  if (st) view_->chooseQuietly(copied);
  updateButtons();
}

void LogoCatalogueWindow::deleteChosen() {
  const QString path = chosenPath();
  // The same rule as the delete button, so a direct call cannot remove a shipped picture; deletion
  // also needs a yes to the question.
  if (!isCustomLogo(roots_, path)) return;
  if (!reporter_.askYesNo(namedText(NamedText::MSG_DEL_IMAGE))) return;
  if (const Status st = deleteCustomLogo(roots_, path); !st) {
    reporter_.warning(st.message());
    return;
  }
  // The thumbnail goes only after the file itself was deleted; a failure leaves both in place.
  view_->removeFile(path);
  updateButtons();
}

// ---------------------------------------------------------------- pictures and textures

BackgroundCatalogueWindow::BackgroundCatalogueWindow(Kind kind, DataRoots roots, QWidget* parent)
    : QDialog(parent), kind_(kind), roots_(std::move(roots)) {
  const bool textures = kind == Kind::Textures;
  setObjectName(textures ? QStringLiteral("FmTextur") : QStringLiteral("VsPictura"));
  setWindowTitle(textures ? QStringLiteral("Каталог текстур")
                          : QStringLiteral("Каталог изображений"));
  // Before any choice or setResult, the result is the default picture or texture under the program
  // folder.
  result_ = textures ? defaultTexturePath(NormalizeFolderPath(roots_.programFolder))
                     : defaultPicturePath(NormalizeFolderPath(roots_.programFolder));
  view_ = new ThumbnailView(textures ? kTextureThumb : kPictureThumb, this);
  view_->setObjectName(QStringLiteral("thumbnails"));
  view_->setMinimumSize(textures ? 470 : 540, 360);
  auto* ok = named(boldButton(QStringLiteral("ОК"), this), "OK");
  auto* cancel = named(new QPushButton(QStringLiteral("Отмена"), this), "Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(view_, &ThumbnailView::pathActivated, this, &QDialog::accept);
  // A texture click becomes the result at once; a picture click waits in pending_ until choose()
  // sees OK.
  connect(view_, &ThumbnailView::pathChosen, this, [this](const QString& path) {
    if (kind_ == Kind::Textures)
      result_ = path;
    else
      pending_ = path;
  });
  view_->showFiles(catalogueImageFiles(textures ? textureCatalogueFolder(roots_)
                                                : pictureCatalogueFolder(roots_)));
}

std::optional<QString> BackgroundCatalogueWindow::choose() {
  // pending_ restarts from the result each time, so a picture clicked in a cancelled run is not
  // taken later.
  pending_ = result_;
  // The current result is shown chosen when the window opens.
  view_->chooseQuietly(result_);
  if (exec() != QDialog::Accepted) return std::nullopt;
  if (kind_ == Kind::Pictures) result_ = pending_;
  // For textures this may already differ from the result before the call, since clicks set result_
  // directly.
  return result_;
}

}  // namespace tisnar
