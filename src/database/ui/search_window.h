// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Поиск записей": finds a company or a private specialist by a part of its name and opens
// the found record in the database window.

#include <QDialog>
#include <functional>

#include "database/record_store.h"
#include "platform/reporter.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tisnar {

class DatabaseWindow;

class SearchWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 341;
  static constexpr int kClientHeight = 149;

  struct Hooks {
    /// Shows the database window, already on the found record, and applies it to the card
    /// when it closes with "Загрузить данные".
    std::function<void()> openDatabase;
  };

  /// Its question ("found ..., open it?") and "Не найдено." go to `reporter`.
  SearchWindow(RecordStore& store, DatabaseWindow& database, const Reporter& reporter,
               QWidget* parent = nullptr);

  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  /// "Поиск"; true when a found record was opened (the window then closes).
  bool search();

  QLineEdit* searchEdit() const { return sEdit1_; }
  QRadioButton* companiesButton() const { return msCompany_; }
  QRadioButton* privateButton() const { return msPrivat_; }
  QPushButton* searchButton() const { return sButton1_; }
  QPushButton* cancelButton() const { return sButton2_; }

 private:
  RecordStore& store_;
  DatabaseWindow& database_;
  const Reporter& reporter_;
  Hooks hooks_;
  QLineEdit* sEdit1_ = nullptr;
  QRadioButton* msCompany_ = nullptr;
  QRadioButton* msPrivat_ = nullptr;
  QPushButton* sButton1_ = nullptr;
  QPushButton* sButton2_ = nullptr;
};

}  // namespace tisnar
