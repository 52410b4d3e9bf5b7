// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Каталог шаблонов": the kinds, the template categories of the chosen kind and their
// thumbnails; "ОК" or a double click opens the chosen template as the new card, in the
// format and with the data the new-card wizard holds.

#include <QDialog>
#include <functional>

#include "catalogues/card_start.h"
#include "platform/paths.h"
#include "platform/reporter.h"

class QListWidget;
class QPushButton;

namespace tisnar {

class CardController;
class ThumbnailView;

class TemplateCatalogueWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TemplateCatalogueWindow(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* parent = nullptr);

  /// Where the format and data of the card to open come from (the wizard).
  void setFormatSource(std::function<CardFormat()> source) { formatSource_ = std::move(source); }
  /// Selects a kind in the kind list; the categories are filled again when it changes.
  void setKind(CardKind kind);
  CardKind kind() const;
  /// Shows the category with this folder name; false when the kind has none.
  bool showCategory(const QString& folder);

  QListWidget* kindList() const { return kinds_; }
  QListWidget* categoryList() const { return categories_; }
  ThumbnailView* thumbnails() const { return thumbnails_; }
  QPushButton* okButton() const { return ok_; }

  /// Opens the chosen template and closes; with none chosen nothing happens, and a template
  /// that cannot be opened is explained while the window stays.
  void accept() override;

 Q_SIGNALS:
  /// A template of this kind was opened (the wizard's kind choice follows).
  void kindChosen(tisnar::CardKind kind);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fillCategories();
  void showThumbnails();

  CardController& controller_;
  const Reporter& reporter_;  ///< the program's one reporter (the app plugs in message boxes)
  const DataRoots roots_;
  std::function<CardFormat()> formatSource_;
  QListWidget* kinds_;
  QListWidget* categories_;
  ThumbnailView* thumbnails_;
  QPushButton* ok_;
  QStringList categoryPaths_;
};

}  // namespace tisnar
