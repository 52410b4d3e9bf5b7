// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "База данных": browse, create, edit and delete companies, their employees and private
// specialists, and pick the record whose eleven fields go into the card. The window knows
// nothing of the card: closing it with "Загрузить данные" hands the fields back.

#include <QDialog>
#include <QSet>
#include <array>
#include <functional>

#include "database/record_store.h"
#include "card/card_model.h"
#include "platform/reporter.h"
#include "platform/status.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tisnar {

class DatabaseWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 671;
  static constexpr int kClientHeight = 477;

  /// Questions, notices and record files that could not be read or written go to
  /// `reporter`, which outlives the window.
  DatabaseWindow(RecordStore& store, const Reporter& reporter, QWidget* parent = nullptr);

  /// The view shown: companies, employees or private specialists.
  RecordKind view() const { return view_; }
  /// Chooses a view as a click on its radio button does (nothing when it is already shown).
  void selectView(RecordKind kind);

  /// Rebuilds the lists of the current view and shows the first entry.
  void loadLists();
  /// Selects the entry at `row` and shows its record, as a click on it does.
  void showEntry(int row);
  /// "Создать".
  void createRecord();
  /// "Сохранить"; false when nothing was written.
  bool saveRecord();
  /// "Удалить", after its question.
  void deleteRecord();

  /// The texts of the eleven edits in tag order.
  std::array<QString, kDataFieldCount> fields() const;

  // the controls, for the commands and for tests
  QRadioButton* companiesButton() const { return bdCompany_; }
  QRadioButton* employeesButton() const { return bdPersons_; }
  QRadioButton* privateButton() const { return bdPrivat_; }
  QComboBox* companyList() const { return compList_; }
  QListWidget* recordList() const { return cdList_; }
  QPushButton* createButton() const { return sButton1_; }
  QPushButton* saveButton() const { return sButton3_; }
  QPushButton* deleteButton() const { return sButton2_; }
  QPushButton* loadButton() const { return sButton5_; }
  QPushButton* closeButton() const { return sButton4_; }
  QLineEdit* edit(DataField field) const { return edits_[size_t(field)]; }
  /// The file of the record in the form ("" for one not yet saved); in the employees view
  /// the chosen company's.
  const QString& recordFile() const { return vnNum_; }
  const QString& employeeFile() const { return vnPersNum_; }

 public Q_SLOTS:
  void accept() override;
  void reject() override;

 Q_SIGNALS:
  /// The window closed with "Загрузить данные": these fields go into the card.
  void recordAccepted(const std::array<QString, kDataFieldCount>& fields);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildForm();
  void switchView(RecordKind kind);
  void companyChosen(int index);
  void companyChanged(int index);
  void showRecord(int row, bool chosen);
  void setEnabling();
  void updateLoadButton();
  void clearEdits(bool hiddenToo = true);
  bool readInto(const QString& path, const QList<DataField>& fields, bool takeLogo);
  void fillList(const RecordListing& listing);
  void report(const RecordListing& listing);
  /// Asks "Сохранить изменения данных?" when the form has edits not saved; false when the
  /// form must stay (Yes and the save was refused).
  bool offerSave();
  bool ask(const QString& question) const;
  void inform(const QString& message) const;
  void error(const Status& status) const;

  RecordStore& store_;
  const Reporter& reporter_;
  RecordKind view_ = RecordKind::rkCompany;

  QRadioButton* bdCompany_ = nullptr;
  QRadioButton* bdPersons_ = nullptr;
  QRadioButton* bdPrivat_ = nullptr;
  QComboBox* compList_ = nullptr;
  QListWidget* cdList_ = nullptr;
  QPushButton* sButton1_ = nullptr;
  QPushButton* sButton3_ = nullptr;
  QPushButton* sButton2_ = nullptr;
  QPushButton* sButton5_ = nullptr;
  QPushButton* sButton4_ = nullptr;
  std::array<QLineEdit*, kDataFieldCount> edits_{};
  QLineEdit* picture_ = nullptr;

  // the hidden state of the form
  QString vnNum_;
  QString vnPersNum_;
  QString vnLogo_;
  LogoMode logoMode_ = LogoMode::NoLogo;
  QString lastCompanyName_;
  QString lastCompanyFile_;
  int lastCompanyPos_ = -1;
  /// The list entry and the company whose record the form shows.
  int shownRow_ = -1;
  int shownCompany_ = -1;
  bool loadedOnce_ = false;
  bool offering_ = false;
  QSet<QString> reported_;
};

}  // namespace tisnar
