// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three picture catalogue windows: logos and clip-art by group, ready background
// pictures and background textures. Each is modal; a caller uses the choice only when the
// window closed with OK.

#include <QDialog>
#include <functional>
#include <optional>

#include "catalogues/image_catalogue.h"
#include "catalogues/ui/thumbnail_view.h"
#include "platform/reporter.h"

class QListWidget;
class QPushButton;

namespace tisnar {

/// "Каталог изображений" of logos and clip-art.
class LogoCatalogueWindow : public QDialog {
  Q_OBJECT
 public:
  /// The open-picture dialog of "Добавить из файла"; nothing when cancelled.
  using FileChooser = std::function<std::optional<QString>(QWidget* parent)>;

  /// Its question and refusals go to `reporter`, which outlives the window.
  LogoCatalogueWindow(DataRoots roots, const Reporter& reporter, FileChooser chooser,
                      QWidget* parent = nullptr);

  /// Lists the groups again (a folder may have come or gone) keeping the group shown.
  void reload();
  /// The chosen picture's full path and its group folder; empty when nothing is chosen.
  QString chosenPath() const { return view_->chosenFile(); }
  QString chosenGroup() const;
  void showGroup(int row);
  int groupCount() const;
  ThumbnailView* view() const { return view_; }
  QListWidget* groupList() const { return groups_; }

  void addFromFile();
  void deleteChosen();

 private:
  void updateButtons();

  DataRoots roots_;
  const Reporter& reporter_;
  FileChooser chooser_;
  QList<LogoGroup> groupData_;
  QListWidget* groups_ = nullptr;
  ThumbnailView* view_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* delete_ = nullptr;
};

/// The background pictures ("Каталог изображений") or textures ("Каталог текстур"). Each
/// holds the full path of its current file as its result.
class BackgroundCatalogueWindow : public QDialog {
  Q_OBJECT
 public:
  enum class Kind { Pictures, Textures };

  BackgroundCatalogueWindow(Kind kind, DataRoots roots, QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  QString result() const { return result_; }
  /// The card loader sets the file a loaded project names.
  void setResult(const QString& path) { result_ = path; }
  /// Shows the window; the result after OK, nothing after a cancel. A texture chosen is the
  /// result at once even when the window is cancelled; a picture only after OK.
  std::optional<QString> choose();
  ThumbnailView* view() const { return view_; }

 private:
  Kind kind_;
  DataRoots roots_;
  QString result_;
  QString pending_;
  ThumbnailView* view_ = nullptr;
};

}  // namespace tisnar
