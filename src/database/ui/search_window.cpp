// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/ui/search_window.h"

#include "texts/window_texts.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "database/record_search.h"
#include "database/ui/database_window.h"
#include "texts/named_texts.h"

namespace tisnar {

// Asks for a search text and a kind, company or private specialist, and opens the database window
// on the hit the user confirms. search lists the records of that kind, finds the positions whose
// names match, and asks about each match in turn. The first Yes selects that view in the database
// window, reloads its lists, selects the entry at the same position, runs the openDatabase hook
// and closes this dialog as accepted. When there is no match, or every match is declined, the user
// gets a not-found notice and the dialog stays open.
SearchWindow::SearchWindow(RecordStore& store, DatabaseWindow& database, const Reporter& reporter,
                           QWidget* parent)
    : QDialog(parent), store_(store), database_(database), reporter_(reporter) {
  setObjectName(QStringLiteral("FindData"));
  setWindowTitle(QStringLiteral("Поиск записей"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(kClientWidth, kClientHeight);

  auto* grid = new QGridLayout(this);
  grid->addWidget(named(new QLabel(QStringLiteral("Искать"), this), "sLabel1"), 0, 0);
  sEdit1_ = new QLineEdit(this);
  sEdit1_->setObjectName(QStringLiteral("sEdit1"));
  grid->addWidget(sEdit1_, 0, 1, 1, 2);
  msCompany_ = new QRadioButton(QStringLiteral("Компании"), this);
  msPrivat_ = new QRadioButton(QStringLiteral("Частные специалисты"), this);
  msCompany_->setObjectName(QStringLiteral("msCompany"));
  msPrivat_->setObjectName(QStringLiteral("msPrivat"));
  msCompany_->setChecked(true);
  grid->addWidget(msCompany_, 1, 1);
  grid->addWidget(msPrivat_, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  sButton1_ = new QPushButton(QStringLiteral("Поиск"), this);
  sButton2_ = new QPushButton(QStringLiteral("Отмена"), this);
  sButton1_->setObjectName(QStringLiteral("sButton1"));
  sButton2_->setObjectName(QStringLiteral("sButton2"));
  QFont bold = sButton1_->font();
  bold.setBold(true);
  sButton1_->setFont(bold);
  sButton1_->setDefault(true);
  sButton2_->setAutoDefault(false);
  buttons->addWidget(sButton1_);
  buttons->addWidget(sButton2_);
  grid->addLayout(buttons, 2, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);

  connect(sButton1_, &QPushButton::clicked, this, &SearchWindow::search);
  connect(sButton2_, &QPushButton::clicked, this, &SearchWindow::reject);
}

bool SearchWindow::search() {
  // Only two kinds can be searched here; employees cannot.
  const RecordKind kind = msCompany_->isChecked() ? RecordKind::rkCompany : RecordKind::rkPrivate;
  QStringList candidates;
  for (const RecordEntry& e : store_.list(kind).entries) candidates << e.name;
  // Each position indexes candidates, which keep the order of the listed entries.
  for (int position : matchPositions(candidates, sEdit1_->text())) {
    // A No moves on to the next match.
    if (!reporter_.askYesNo(foundQuestion(kind, candidates[position]))) continue;
    // the database window lists the same folder in the same order, so positions agree
    database_.selectView(kind);
    // Reloaded even when selectView did nothing because the view was already shown, so the rows
    // match the folder as it is now.
    database_.loadLists();
    database_.showEntry(position);
    // The hook runs while this dialog is still open; accept follows after the hook returns.
    if (hooks_.openDatabase) hooks_.openDatabase();
    accept();
    return true;
  }
  // Reached when nothing matched or every match was declined.
  reporter_.information(namedText(NamedText::MSG_NOT_FOUND));
  return false;
}

}  // namespace tisnar
