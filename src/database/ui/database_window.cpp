// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/ui/database_window.h"

#include "texts/window_texts.h"
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "texts/named_texts.h"

namespace tisnar {

namespace {

using enum DataField;

constexpr int kPathRole = Qt::UserRole;

void setBold(QWidget* w, bool bold) {
  QFont f = w->font();
  f.setBold(bold);
  w->setFont(f);
}

}  // namespace

DatabaseWindow::DatabaseWindow(RecordStore& store, const Reporter& reporter, QWidget* parent)
    : QDialog(parent), store_(store), reporter_(reporter) {
  setObjectName(QStringLiteral("DataVisa"));
  setWindowTitle(QStringLiteral("База данных"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(kClientWidth, kClientHeight);
  buildForm();
  setEnabling();
}

void DatabaseWindow::buildForm() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(12, 12, 12, 12);

  auto* views = new QHBoxLayout;
  bdCompany_ = new QRadioButton(QStringLiteral("Компании"), this);
  bdPersons_ = new QRadioButton(QStringLiteral("Сотрудники"), this);
  bdPrivat_ = new QRadioButton(QStringLiteral("Частные специалисты"), this);
  bdCompany_->setObjectName(QStringLiteral("bdCompany"));
  bdPersons_->setObjectName(QStringLiteral("bdPersons"));
  bdPrivat_->setObjectName(QStringLiteral("bdPrivat"));
  bdCompany_->setChecked(true);
  views->addWidget(bdCompany_);
  views->addWidget(bdPersons_);
  views->addWidget(bdPrivat_);
  views->addStretch();
  root->addLayout(views);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  compList_ = new QComboBox(this);
  compList_->setObjectName(QStringLiteral("CompList"));
  compList_->setVisible(false);
  cdList_ = new QListWidget(this);
  cdList_->setObjectName(QStringLiteral("CdList"));
  cdList_->setFixedWidth(240);
  compList_->setFixedWidth(240);
  left->addWidget(compList_);
  left->addWidget(cdList_, 1);
  auto* listButtons = new QHBoxLayout;
  sButton1_ = new QPushButton(QStringLiteral("Создать"), this);
  sButton3_ = new QPushButton(QStringLiteral("Сохранить"), this);
  sButton2_ = new QPushButton(QStringLiteral("Удалить"), this);
  sButton1_->setObjectName(QStringLiteral("sButton1"));
  sButton3_->setObjectName(QStringLiteral("sButton3"));
  sButton2_->setObjectName(QStringLiteral("sButton2"));
  for (QPushButton* b : {sButton1_, sButton3_, sButton2_}) {
    b->setAutoDefault(false);
    listButtons->addWidget(b);
  }
  sButton3_->setEnabled(false);
  left->addLayout(listButtons);
  body->addLayout(left);

  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (const DataFieldInfo& info : kDataFields) {
    auto* e = new QLineEdit(this);
    e->setObjectName(info.key.toString());
    edits_[size_t(info.tag - kFirstDataTextTag)] = e;
    auto* label = new QLabel(info.label.toString(), this);
    label->setObjectName(info.key.toString() + QStringLiteral("Label"));
    form->addRow(label, e);
    connect(e, &QLineEdit::textEdited, this, [this] { sButton3_->setEnabled(true); });
    connect(e, &QLineEdit::textChanged, this, &DatabaseWindow::updateLoadButton);
  }
  picture_ = new QLineEdit(fixed_text::kAddedInEditor.toString(), this);
  picture_->setEnabled(false);
  form->addRow(named(new QLabel(QStringLiteral("Картинка")), "PictureLabel"), picture_);
  auto* formBox = new QWidget(this);
  formBox->setLayout(form);
  body->addWidget(formBox, 1);
  root->addLayout(body, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  sButton5_ = new QPushButton(QStringLiteral("Загрузить данные"), this);
  sButton4_ = new QPushButton(QStringLiteral("Закрыть"), this);
  sButton5_->setObjectName(QStringLiteral("sButton5"));
  sButton4_->setObjectName(QStringLiteral("sButton4"));
  setBold(sButton5_, true);
  sButton5_->setDefault(true);
  sButton4_->setAutoDefault(false);
  bottom->addWidget(sButton5_);
  bottom->addWidget(sButton4_);
  root->addLayout(bottom);

  connect(bdCompany_, &QRadioButton::clicked, this, [this] { switchView(RecordKind::rkCompany); });
  connect(bdPersons_, &QRadioButton::clicked, this, [this] { switchView(RecordKind::rkPerson); });
  connect(bdPrivat_, &QRadioButton::clicked, this, [this] { switchView(RecordKind::rkPrivate); });
  connect(compList_, &QComboBox::activated, this, &DatabaseWindow::companyChosen);
  // A click on the entry shown shows it again; a click whose move was refused (the edited
  // entry stays selected) does nothing more.
  connect(cdList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (cdList_->row(item) == cdList_->currentRow()) showEntry(cdList_->row(item));
  });
  // Moving through the list with the keys shows each entry too: a form left on another
  // record than the selected entry would save into the wrong entry.
  connect(cdList_, &QListWidget::currentRowChanged, this, &DatabaseWindow::showEntry);
  connect(cdList_, &QListWidget::itemDoubleClicked, this, [this] {
    // the employees view opens on the company last shown, which is this one
    if (view_ == RecordKind::rkCompany) selectView(RecordKind::rkPerson);
  });
  connect(sButton1_, &QPushButton::clicked, this, &DatabaseWindow::createRecord);
  connect(sButton3_, &QPushButton::clicked, this, &DatabaseWindow::saveRecord);
  connect(sButton2_, &QPushButton::clicked, this, &DatabaseWindow::deleteRecord);
  connect(sButton5_, &QPushButton::clicked, this, &DatabaseWindow::accept);
  connect(sButton4_, &QPushButton::clicked, this, &DatabaseWindow::reject);
}

// ---------------------------------------------------------------- messages

bool DatabaseWindow::ask(const QString& question) const { return reporter_.askYesNo(question); }

void DatabaseWindow::inform(const QString& message) const { reporter_.information(message); }

void DatabaseWindow::error(const Status& status) const { reporter_.failure(status); }

// A damaged file is told once in a run, not at every reload of the list that skips it.
void DatabaseWindow::report(const RecordListing& listing) {
  for (const Status& s : listing.failures) {
    if (reported_.contains(s.message())) continue;
    reported_.insert(s.message());
    error(s);
  }
}

// ---------------------------------------------------------------- state of the form

void DatabaseWindow::clearEdits(bool hiddenToo) {
  for (QLineEdit* e : edits_) e->clear();
  if (!hiddenToo) return;
  vnNum_.clear();
  vnPersNum_.clear();
  vnLogo_.clear();
  logoMode_ = LogoMode::NoLogo;
}

void DatabaseWindow::setEnabling() {
  // each view lets the user fill the fields its records keep; employees only with an entry
  const QList<DataField>& on = recordFields(view_);
  const bool usable = view_ != RecordKind::rkPerson || cdList_->count() > 0;
  for (DataField f : allDataFields()) edit(f)->setEnabled(usable && on.contains(f));
  setBold(sButton1_, cdList_->count() == 0);
  updateLoadButton();
}

void DatabaseWindow::updateLoadButton() {
  sButton5_->setEnabled(!edit(nameField(view_))->text().isEmpty());
}

bool DatabaseWindow::readInto(const QString& path, const QList<DataField>& fields, bool takeLogo) {
  ContactRecord r;
  if (Status s = RecordStore::read(path, &r); !s) {
    error(s);
    return false;
  }
  for (DataField f : fields) edit(f)->setText(r[f]);
  if (takeLogo) {
    logoMode_ = r.logoMode;
    vnLogo_ = r.logoRef;
  }
  return true;
}

void DatabaseWindow::fillList(const RecordListing& listing) {
  const QSignalBlocker quiet(cdList_);
  cdList_->clear();
  shownRow_ = -1;
  for (const RecordEntry& e : listing.entries) {
    auto* item = new QListWidgetItem(e.name, cdList_);
    item->setData(kPathRole, e.path);
  }
  report(listing);
}

std::array<QString, kDataFieldCount> DatabaseWindow::fields() const {
  std::array<QString, kDataFieldCount> out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = edits_[i]->text();
  return out;
}

// ---------------------------------------------------------------- lists and views

void DatabaseWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first showing fills the lists; later ones keep what the user left, including the
  // new entry "Новая запись" adds before showing the window.
  if (!loadedOnce_) loadLists();
}

void DatabaseWindow::loadLists() {
  loadedOnce_ = true;
  {
    const QSignalBlocker quiet(cdList_);
    cdList_->clear();
    shownRow_ = -1;
  }
  if (view_ != RecordKind::rkPerson) {
    fillList(store_.list(view_));
    if (cdList_->count() > 0) showRecord(0, false);
    else clearEdits();
    setEnabling();
    sButton3_->setEnabled(false);
    return;
  }

  const RecordListing companies = store_.list(RecordKind::rkCompany);
  report(companies);
  {
    const QSignalBlocker block(compList_);
    compList_->clear();
    for (const RecordEntry& e : companies.entries) compList_->addItem(e.name, e.path);
  }
  int index = lastCompanyPos_ != -1 ? lastCompanyPos_ : store_.baseIndex();
  // The company last shown or saved is found by its file: two companies may share a name.
  if (!lastCompanyFile_.isEmpty()) {
    const int byFile = compList_->findData(lastCompanyFile_);
    if (byFile >= 0) index = byFile;
  }
  if (index < 0 || index >= compList_->count()) index = 0;
  {
    const QSignalBlocker block(compList_);
    compList_->setCurrentIndex(compList_->count() > 0 ? index : -1);
  }
  companyChanged(compList_->currentIndex());
}

void DatabaseWindow::selectView(RecordKind kind) {
  if (kind == view_) return;
  switchView(kind);
}

void DatabaseWindow::switchView(RecordKind kind) {
  // A view switch clears the form: edits not saved are offered first, and a refused save
  // keeps the view and the form as they are.
  if (!offerSave()) {
    const QSignalBlocker b1(bdCompany_), b2(bdPersons_), b3(bdPrivat_);
    bdCompany_->setChecked(view_ == RecordKind::rkCompany);
    bdPersons_->setChecked(view_ == RecordKind::rkPerson);
    bdPrivat_->setChecked(view_ == RecordKind::rkPrivate);
    return;
  }
  view_ = kind;
  {
    const QSignalBlocker b1(bdCompany_), b2(bdPersons_), b3(bdPrivat_);
    bdCompany_->setChecked(kind == RecordKind::rkCompany);
    bdPersons_->setChecked(kind == RecordKind::rkPerson);
    bdPrivat_->setChecked(kind == RecordKind::rkPrivate);
  }
  clearEdits();
  compList_->setVisible(kind == RecordKind::rkPerson);
  loadLists();
  setEnabling();
}

void DatabaseWindow::companyChosen(int index) {
  if (index != shownCompany_ && !offerSave()) {
    const QSignalBlocker block(compList_);
    compList_->setCurrentIndex(shownCompany_);
    return;
  }
  companyChanged(index);
}

void DatabaseWindow::companyChanged(int index) {
  clearEdits();
  shownCompany_ = index;
  {
    const QSignalBlocker quiet(cdList_);
    cdList_->clear();
    shownRow_ = -1;
  }
  if (index >= 0) store_.setBaseIndex(index);
  const QString companyFile = index >= 0 ? compList_->itemData(index).toString() : QString();
  if (!companyFile.isEmpty() && readInto(companyFile, recordFields(RecordKind::rkCompany), true))
    vnNum_ = companyFile;
  if (!vnNum_.isEmpty()) fillList(store_.listEmployees(vnNum_));
  if (cdList_->count() > 0) showRecord(0, false);
  setEnabling();
  sButton3_->setEnabled(false);
}

// Another entry replaces the form: edits not saved are offered first. A refused save, or a
// click on the entry already shown, keeps the form and the selection as they are.
void DatabaseWindow::showEntry(int row) {
  if (row < 0 || row >= cdList_->count()) return;
  if (sButton3_->isEnabled()) {
    // The edited entry stays selected while the question is open, and a save goes to it.
    {
      const QSignalBlocker quiet(cdList_);
      if (shownRow_ >= 0 && shownRow_ < cdList_->count()) cdList_->setCurrentRow(shownRow_);
    }
    if (row == shownRow_ || !offerSave()) return;
  }
  showRecord(row, true);
}

// Only a company the user chose counts as the one last shown: the first entry that every
// load shows by itself would otherwise hide the company kept in BaseIndex from a new run.
void DatabaseWindow::showRecord(int row, bool chosen) {
  if (row < 0 || row >= cdList_->count()) return;
  {
    const QSignalBlocker quiet(cdList_);
    cdList_->setCurrentRow(row);
  }
  shownRow_ = row;
  const QString path = cdList_->item(row)->data(kPathRole).toString();
  if (path.isEmpty()) {
    // an entry not saved yet matches no record; an employee keeps the company's data
    if (view_ == RecordKind::rkPerson) {
      for (DataField f : recordFields(RecordKind::rkPerson)) edit(f)->clear();
      vnPersNum_.clear();
    } else {
      clearEdits();
    }
  } else if (view_ == RecordKind::rkCompany) {
    if (readInto(path, recordFields(view_), true)) {
      vnNum_ = path;
      if (chosen) {
        lastCompanyPos_ = row;
        lastCompanyName_ = edit(vnCompany)->text();
        lastCompanyFile_ = path;
      }
    }
  } else if (view_ == RecordKind::rkPrivate) {
    if (readInto(path, recordFields(view_), true)) vnNum_ = path;
  } else if (readInto(path, recordFields(view_), false)) {
    vnPersNum_ = path;
  }
  setEnabling();
  sButton3_->setEnabled(false);
}

// ---------------------------------------------------------------- commands

void DatabaseWindow::createRecord() {
  if (!offerSave()) return;
  QString entry;
  switch (view_) {
    case RecordKind::rkCompany:
      clearEdits();
      entry = namedText(NamedText::ITEM_NEW_COMPANY);
      break;
    case RecordKind::rkPrivate:
      clearEdits();
      entry = namedText(NamedText::ITEM_NEW_SPEC);
      break;
    case RecordKind::rkPerson:
      if (vnNum_.isEmpty()) {
        // nobody can be employed without a company to keep the record in
        QApplication::beep();
        inform(namedText(NamedText::MSG_CREATE_COMPANY_FIRST));
        return;
      }
      entry = namedText(NamedText::ITEM_NEW_PERSON);
      break;
  }
  const QSignalBlocker quiet(cdList_);
  auto* item = new QListWidgetItem(entry, cdList_);
  item->setData(kPathRole, QString());
  cdList_->setCurrentItem(item);
  shownRow_ = cdList_->row(item);
  store_.startNew(view_);
  if (view_ == RecordKind::rkPerson) {
    // the new employee starts with the company's phones, e-mail and information
    const QString company = vnNum_;
    if (readInto(company, recordFields(RecordKind::rkCompany), true)) vnNum_ = company;
    edit(vnPerson)->clear();
    edit(vnJob)->clear();
    vnPersNum_.clear();
  }
  setEnabling();
  sButton3_->setEnabled(false);
  edit(nameField(view_))->setFocus();
}

bool DatabaseWindow::saveRecord() {
  const DataField name = nameField(view_);
  if (edit(name)->text().isEmpty()) {
    inform(namedText(view_ == RecordKind::rkCompany   ? NamedText::MSG_ENTER_COMPANY
                     : view_ == RecordKind::rkPrivate ? NamedText::MSG_ENTER_SPEC
                                                      : NamedText::MSG_ENTER_NAME));
    return false;
  }
  ContactRecord r;
  for (DataField f : recordFields(view_)) r[f] = edit(f)->text();
  r.logoMode = logoMode_;
  r.logoRef = vnLogo_;

  // The form stays tied to the file it wrote, so a second save, or a save after the
  // counter moved on, goes back to the same record.
  QString& target = view_ == RecordKind::rkPerson ? vnPersNum_ : vnNum_;
  if (view_ == RecordKind::rkPerson && vnNum_.isEmpty()) return false;
  const QString path = !target.isEmpty() ? target
                       : view_ == RecordKind::rkPerson
                           ? store_.claimNewPath(view_, recordNumber(vnNum_))
                           : store_.claimNewPath(view_);
  if (Status s = RecordStore::write(path, view_, r); !s) {
    error(s);
    return false;
  }
  target = path;
  if (view_ == RecordKind::rkCompany) {
    lastCompanyName_ = r[vnCompany];
    lastCompanyFile_ = path;
  }
  QListWidgetItem* item = shownRow_ >= 0 && shownRow_ < cdList_->count() ? cdList_->item(shownRow_)
                                                                         : cdList_->currentItem();
  if (!item) {
    const QSignalBlocker quiet(cdList_);
    item = new QListWidgetItem(cdList_);
    cdList_->setCurrentItem(item);
  }
  shownRow_ = cdList_->row(item);
  item->setText(r[name]);
  item->setData(kPathRole, path);
  setEnabling();
  sButton3_->setEnabled(false);
  return true;
}

void DatabaseWindow::deleteRecord() {
  QListWidgetItem* item = cdList_->currentItem();
  if (!item) return;
  const NamedText which = view_ == RecordKind::rkCompany  ? NamedText::MSG_DEL_COMPANY
                          : view_ == RecordKind::rkPerson ? NamedText::MSG_DEL_PERSON
                                                          : NamedText::MSG_DEL_SPEC;
  if (!ask(namedText(NamedText::MSG_DEL_GENERAL) + namedText(which))) return;
  const QString path = item->data(kPathRole).toString();
  if (Status s = store_.remove(view_, path); !s) error(s);
  if (view_ == RecordKind::rkCompany && path == lastCompanyFile_) {
    lastCompanyFile_.clear();
    lastCompanyName_.clear();
    lastCompanyPos_ = -1;
  }
  if (view_ == RecordKind::rkPerson) companyChanged(compList_->currentIndex());
  else loadLists();
}

bool DatabaseWindow::offerSave() {
  if (!sButton3_->isEnabled()) return true;
  if (offering_) return false;
  offering_ = true;
  bool leave = true;
  if (ask(namedText(NamedText::MSG_SAVE_CHANGES)))
    leave = saveRecord();  // refused (no name, a write error): the edits stay pending
  else
    sButton3_->setEnabled(false);
  offering_ = false;
  return leave;
}

void DatabaseWindow::accept() {
  if (!offerSave()) return;
  QDialog::accept();
  Q_EMIT recordAccepted(fields());
}

void DatabaseWindow::reject() {
  if (!offerSave()) return;
  QDialog::reject();
}

}  // namespace tisnar
