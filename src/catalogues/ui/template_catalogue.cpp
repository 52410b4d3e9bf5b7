// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/ui/template_catalogue.h"

#include "texts/window_texts.h"
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogues/card_catalogue.h"
#include "catalogues/ui/thumbnail_view.h"
#include "documents/card_controller.h"

namespace tisnar {

namespace {
// Row i of the kind list stands for the kind whose code is i + 1; setKind and kind() both rely on
// this order.
const QStringList kKindTexts = {QStringLiteral("Визитная"), QStringLiteral("Личная"),
                                QStringLiteral("Компании"), QStringLiteral("Бейдж")};
}

TemplateCatalogueWindow::TemplateCatalogueWindow(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* parent)
    : QDialog(parent), controller_(controller), reporter_(reporter), roots_(std::move(roots)) {
  setObjectName(QStringLiteral("VisTemps"));
  setWindowTitle(QStringLiteral("Каталог шаблонов"));
  resize(820, 560);

  kinds_ = new QListWidget(this);
  kinds_->setObjectName(QStringLiteral("CardTyps"));
  kinds_->addItems(kKindTexts);
  // Four rows plus the frame and a small margin, so all four kinds show without a scroll bar.
  kinds_->setFixedHeight(kinds_->sizeHintForRow(0) * 4 + 2 * kinds_->frameWidth() + 4);
  categories_ = new QListWidget(this);
  categories_->setObjectName(QStringLiteral("Categories"));
  categories_->setProperty(kDataTextProperty, true);  // one entry per folder
  thumbnails_ = new ThumbnailView(QColor(0x80, 0x80, 0x80), this);
  thumbnails_->setObjectName(QStringLiteral("Thumbnails"));

  auto* side = new QVBoxLayout;
  side->addWidget(kinds_);
  side->addWidget(categories_, 1);
  auto* sideBox = new QWidget(this);
  sideBox->setLayout(side);
  side->setContentsMargins(0, 0, 0, 0);
  sideBox->setFixedWidth(190);

  auto* body = new QHBoxLayout;
  body->addWidget(sideBox);
  body->addWidget(thumbnails_, 1);

  auto* buttons = new QDialogButtonBox(this);
  ok_ = named(buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole), "Ok");
  ok_->setDefault(true);
  named(buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole), "Cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &TemplateCatalogueWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addWidget(buttons);

  // A kind change refills the categories, and that refill shows the thumbnails; a category change
  // shows them directly.
  connect(kinds_, &QListWidget::currentRowChanged, this, [this] { fillCategories(); });
  connect(categories_, &QListWidget::currentRowChanged, this, [this] { showThumbnails(); });
  connect(thumbnails_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  // On the fresh list this moves the row from -1 to 0, which fires currentRowChanged and does the
  // first fill.
  kinds_->setCurrentRow(0);
}

void TemplateCatalogueWindow::setKind(CardKind kind) {
  // A kind with code 3 selects row 2; when that row is already current nothing is refilled.
  const int row = cardKindCode(kind) - 1;
  if (kinds_->currentRow() != row) kinds_->setCurrentRow(row);
}

CardKind TemplateCatalogueWindow::kind() const {
  // No current row gives code 0; if cardKindFromCode returns no kind, the business card is used.
  return cardKindFromCode(kinds_->currentRow() + 1).value_or(CardKind::ckBusinessCard);
}

bool TemplateCatalogueWindow::showCategory(const QString& folder) {
  // The folder must match a whole trailing path segment between slashes: a path ending in
  // "/NewClassic/" does not match the folder "Classic". The first match wins.
  for (int i = 0; i < categoryPaths_.size(); ++i)
    if (categoryPaths_[i].endsWith(u'/' + folder + u'/')) {
      categories_->setCurrentRow(i);
      return true;
    }
  return false;
}

void TemplateCatalogueWindow::showEvent(QShowEvent* event) {
  // A template saved since the last showing (perhaps the first of its kind, which makes
  // "Мои шаблоны" appear) is listed at once; the category the user was in stays chosen.
  const int row = categories_->currentRow();
  // The path is remembered rather than the row, because a refill can insert a category ahead of it
  // and shift the rows.
  const QString shownPath = row >= 0 && row < categoryPaths_.size() ? categoryPaths_[row] : QString();
  fillCategories();
  const int again = categoryPaths_.indexOf(shownPath);
  // Row 0 is already chosen by fillCategories. A result of -1 means the category is gone, and the
  // first category then stays chosen.
  if (again > 0) categories_->setCurrentRow(again);
  QDialog::showEvent(event);
}

void TemplateCatalogueWindow::fillCategories() {
  // The blocker stops clear() and setCurrentRow from calling showThumbnails each time; it is
  // called once, explicitly, at the end.
  const QSignalBlocker block(categories_);
  categories_->clear();
  categoryPaths_.clear();
  for (const TemplateCategory& c : templateCategories(roots_, kind())) {
    categories_->addItem(c.caption);
    categoryPaths_ << c.path;
  }
  // An empty category list leaves no row chosen, so showThumbnails empties the view.
  categories_->setCurrentRow(categoryPaths_.isEmpty() ? -1 : 0);
  showThumbnails();
}

void TemplateCatalogueWindow::showThumbnails() {
  const int row = categories_->currentRow();
  thumbnails_->showFiles(row < 0 || row >= categoryPaths_.size()
                             ? QStringList()
                             : catalogueImages(categoryPaths_[row]));
}

void TemplateCatalogueWindow::accept() {
  const QString chosen = thumbnails_->chosenFile();
  if (chosen.isEmpty()) return;
  const CardKind k = kind();
  // Without a format source, a default-constructed CardFormat is passed.
  const Status st =
      openTemplate(controller_, k, chosen, formatSource_ ? formatSource_() : CardFormat{});
  // On failure the warning is shown and the dialog stays open; kindChosen goes out only after a
  // successful open, before the dialog closes.
  if (!st) {
    reporter_.warning(st.message());
    return;
  }
  Q_EMIT kindChosen(k);
  QDialog::accept();
}

}  // namespace tisnar
