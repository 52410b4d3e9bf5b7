// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <optional>

#include "catalogues/logo_commands.h"

namespace tisnar {

class CardEditor;
class CropWindow;
class DesignWindow;
class LogoCatalogueWindow;
class BackgroundCatalogueWindow;
class MainWindow;

/// The windows behind the picture and design commands, created once and kept for the run
/// (they keep their state between uses), and the commands themselves.
class CatalogueCommands : public QObject {
  Q_OBJECT
 public:
  CatalogueCommands(MainWindow& window, CardController& controller, CardEditor& editor);

  LogoCatalogueWindow* logos() const { return logos_; }
  BackgroundCatalogueWindow* pictures() const { return pictures_; }
  BackgroundCatalogueWindow* textures() const { return textures_; }
  CropWindow* crop() const { return crop_; }
  DesignWindow* design() const { return design_; }

  /// The logo catalogue; the chosen picture after OK.
  std::optional<PictureSource> chooseFromCatalogue();
  /// The image file dialog; an existing chosen file.
  std::optional<PictureSource> chooseFile();

  void logoFromCatalogue();
  void logoFromFile();
  void logoNone();
  void addPictureFromCatalogue();
  void replaceFromCatalogue();
  void cropSelection();
  void designSettings();

 private:
  void placeLogoFrom(const std::optional<PictureSource>& source);

  MainWindow& window_;
  CardController& controller_;
  CardEditor& editor_;
  LogoCatalogueWindow* logos_ = nullptr;
  BackgroundCatalogueWindow* pictures_ = nullptr;
  BackgroundCatalogueWindow* textures_ = nullptr;
  CropWindow* crop_ = nullptr;
  DesignWindow* design_ = nullptr;
};

}  // namespace tisnar
