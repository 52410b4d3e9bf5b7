// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Сохранённые проекты": the user's saved projects of each kind as thumbnails; "Загрузить"
// or a double click opens one with its own data, size and bleed, "Удалить проект" deletes
// one after asking.

#include <QDialog>

#include "card/card_model.h"
#include "platform/paths.h"
#include "platform/reporter.h"

class QListWidget;
class QPushButton;

namespace tisnar {

class CardController;
class ThumbnailView;

class SavedProjectsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SavedProjectsWindow(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* parent = nullptr);

  /// Selects a kind and shows its projects.
  void showKind(CardKind kind);
  CardKind kind() const;
  /// Shows the projects of the selected kind again (each showing does).
  void refresh();

  QListWidget* kindList() const { return kinds_; }
  ThumbnailView* thumbnails() const { return thumbnails_; }
  QPushButton* loadButton() const { return load_; }
  QPushButton* deleteButton() const { return delete_; }

  /// "Загрузить": opens the chosen project and closes; nothing happens with none chosen,
  /// and a project that cannot be opened is explained while the window stays.
  void accept() override;
  /// "Удалить проект".
  void deleteChosen();

 Q_SIGNALS:
  void kindChosen(tisnar::CardKind kind);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CardController& controller_;
  const Reporter& reporter_;  ///< the program's one reporter (the app plugs in message boxes)
  const DataRoots roots_;
  QListWidget* kinds_;
  ThumbnailView* thumbnails_;
  QPushButton* load_;
  QPushButton* delete_;
};

}  // namespace tisnar
