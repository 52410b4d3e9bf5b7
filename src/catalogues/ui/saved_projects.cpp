// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/ui/saved_projects.h"

#include "texts/window_texts.h"
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogues/card_catalogue.h"
#include "catalogues/card_start.h"
#include "catalogues/ui/thumbnail_view.h"
#include "documents/card_controller.h"
#include "documents/card_io.h"
#include "texts/named_texts.h"

namespace tisnar {

// A list of project kinds on the left and their saved thumbnails on the right; the row index
// equals the kind code minus one.
SavedProjectsWindow::SavedProjectsWindow(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* parent)
    : QDialog(parent), controller_(controller), reporter_(reporter), roots_(std::move(roots)) {
  setObjectName(QStringLiteral("SavedVisa"));
  setWindowTitle(QStringLiteral("Сохранённые проекты"));
  resize(760, 520);

  kinds_ = new QListWidget(this);
  kinds_->setObjectName(QStringLiteral("CardTyps"));
  kinds_->setProperty(kDataTextProperty, true);  // fixed names, never translated
  // Rows follow the fixed name table, whose order must match the kind codes, because kind() maps
  // row + 1 to a kind.
  for (QStringView name : fixed_text::kProjectKindNames) kinds_->addItem(name.toString());
  kinds_->setFixedWidth(170);
  thumbnails_ = new ThumbnailView(Qt::white, this);
  thumbnails_->setObjectName(QStringLiteral("Thumbnails"));

  auto* body = new QHBoxLayout;
  body->addWidget(kinds_);
  body->addWidget(thumbnails_, 1);

  auto* buttons = new QDialogButtonBox(this);
  load_ = named(buttons->addButton(QStringLiteral("Загрузить"), QDialogButtonBox::AcceptRole), "Load");
  QFont bold = load_->font();
  bold.setBold(true);
  load_->setFont(bold);
  load_->setDefault(true);
  named(buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole), "Cancel");
  delete_ = named(buttons->addButton(QStringLiteral("Удалить проект"), QDialogButtonBox::ActionRole), "Delete");
  // The accepted signal goes to the overridden accept, which may refuse to close.
  connect(buttons, &QDialogButtonBox::accepted, this, &SavedProjectsWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(delete_, &QPushButton::clicked, this, &SavedProjectsWindow::deleteChosen);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addWidget(buttons);

  // The row is set before the change signal is connected, so the list is filled once, by the
  // explicit refresh below.
  kinds_->setCurrentRow(0);
  connect(kinds_, &QListWidget::currentRowChanged, this, &SavedProjectsWindow::refresh);
  connect(thumbnails_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  refresh();
}

// Setting a different row reloads the list through the currentRowChanged signal; if the row is
// already current, the list is reloaded directly so the files are still read again.
void SavedProjectsWindow::showKind(CardKind kind) {
  const int row = cardKindCode(kind) - 1;
  if (kinds_->currentRow() != row)
    kinds_->setCurrentRow(row);
  else
    refresh();
}

// With no row selected, the code is 0, and the fallback is the business card.
CardKind SavedProjectsWindow::kind() const {
  return cardKindFromCode(kinds_->currentRow() + 1).value_or(CardKind::ckBusinessCard);
}

void SavedProjectsWindow::refresh() {
  thumbnails_->showFiles(catalogueImages(projectFolder(roots_, kind())));
}

void SavedProjectsWindow::showEvent(QShowEvent* event) {
  refresh();
  QDialog::showEvent(event);
}

// Stays open when nothing is chosen or opening fails. kindChosen is emitted only after a
// successful load, just before the window closes.
void SavedProjectsWindow::accept() {
  const QString chosen = thumbnails_->chosenFile();
  if (chosen.isEmpty()) return;
  const CardKind k = kind();
  const Status st = openSavedProject(controller_, k, chosen);
  if (!st) {
    reporter_.warning(st.message());
    return;
  }
  Q_EMIT kindChosen(k);
  QDialog::accept();
}

// The thumbnail is removed only after the user confirms and the file deletion succeeds; otherwise
// the list is left unchanged.
void SavedProjectsWindow::deleteChosen() {
  const QString chosen = thumbnails_->chosenFile();
  if (chosen.isEmpty()) return;
  if (!reporter_.askYesNo(namedText(NamedText::MSG_DEL_PROJECT))) return;
  if (!deleteProject(chosen)) {
    reporter_.warning(namedText(NamedText::MSG_PROJECT_NOT_DELETED));
    return;
  }
  thumbnails_->removeFile(chosen);
}

}  // namespace tisnar
