// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ui/project_name_dialog.h"

#include "texts/window_texts.h"
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "documents/card_names.h"

namespace tisnar {

// Each widget gets an object name; the message label starts hidden and only accept() shows it,
// after a refused name.
ProjectNameDialog::ProjectNameDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ProCap"));
  setWindowTitle(QStringLiteral("Название проекта"));
  setModal(true);

  auto* label = named(new QLabel(QStringLiteral("Имя файла"), this), "Label");
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("ProName"));
  edit_->setMinimumWidth(260);
  label->setBuddy(edit_);

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("ProNameMessage"));
  message_->setWordWrap(true);
  message_->setTextFormat(Qt::PlainText);  // tells the typed name
  message_->setStyleSheet(QStringLiteral("color: #B00020;"));
  message_->hide();

  auto* buttons = new QDialogButtonBox(this);
  // Save is the default button, so Enter in the edit goes through accept() and the same name
  // check.
  save_ = named(buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole), "Save");
  save_->setDefault(true);
  named(buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole), "Cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &ProjectNameDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ProjectNameDialog::reject);
  // A refused name stays explained only until the user changes it.
  connect(edit_, &QLineEdit::textEdited, message_, &QLabel::hide);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(edit_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(message_);
  layout->addWidget(buttons);
}

// The typed name goes through checkProjectName; a refusal keeps the window open and shows the
// returned message, and only an accepted name is stored (as the cleaned form) before the dialog
// closes.
void ProjectNameDialog::accept() {
  QString cleaned;
  if (Status s = checkProjectName(edit_->text(), &cleaned); !s) {
    message_->setText(s.message());
    message_->show();
    // The window grows to the explanation's wrapped lines instead of cutting them off.
    layout()->activate();
    // Layouts with height-for-width (the wrapped message) give the height needed at the current
    // width, others their size hint; std::max lets the window grow but never shrink here.
    const int needed = hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
    resize(width(), std::max(height(), needed));
    edit_->setFocus();
    edit_->selectAll();
    return;
  }
  name_ = cleaned;
  QDialog::accept();
}

// Every showing starts fresh: an explanation left from an earlier refusal is hidden, and the last
// name is selected so typing replaces it.
void ProjectNameDialog::showEvent(QShowEvent* event) {
  message_->hide();
  edit_->setFocus();
  edit_->selectAll();
  if (parentWidget()) {
    // Centred on its owner.
    adjustSize();
    // adjustSize first fixes the final size; subtracting the local centre from the owner window's
    // frame centre gives the top-left corner that puts both centres together.
    move(parentWidget()->window()->frameGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

}  // namespace tisnar
