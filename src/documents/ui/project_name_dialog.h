// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Название проекта": asks for the name a project is saved under. The name is checked as a
// file name (checkProjectName) before the window closes, and a refused name is explained
// in the window itself. The window lives for the whole run and keeps the last name.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tisnar {

class ProjectNameDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ProjectNameDialog(QWidget* parent = nullptr);

  /// The checked name (surrounding blanks dropped) after the window closed with "Сохранить".
  QString projectName() const { return name_; }
  /// The edit, for tests and for the main window's focus handling.
  QLineEdit* nameEdit() const { return edit_; }
  QPushButton* saveButton() const { return save_; }
  /// The message explaining a refused name; hidden while there is none.
  QLabel* messageLabel() const { return message_; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* edit_;
  QLabel* message_;
  QPushButton* save_;
  QString name_;
};

}  // namespace tisnar
