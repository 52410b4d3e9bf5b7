// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture_binding.h"

#include <QAction>
#include <QFileInfo>
#include <QRadioButton>

#include "catalogues/design_settings.h"
#include "catalogues/ui/catalogue_windows.h"
#include "catalogues/ui/crop_window.h"
#include "catalogues/ui/design_window.h"
#include "editor/card_editor.h"
#include "editor/image_file_dialog.h"
#include "app/catalogue_commands.h"
#include "app/data_strip.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/property_panel.h"

namespace tisnar {

// The commands object and all five windows are children of the main window, so Qt deletes them
// with it and nothing here frees them. The logo catalogue gets a chooser that opens the image file
// dialog over whatever parent widget it passes in.
CatalogueCommands::CatalogueCommands(MainWindow& window, CardController& controller,
                                     CardEditor& editor)
    : QObject(&window), window_(window), controller_(controller), editor_(editor) {
  logos_ = new LogoCatalogueWindow(
      controller.roots(), controller.reporter(), [](QWidget* parent) { return chooseImageFile(parent); }, &window);
  pictures_ = new BackgroundCatalogueWindow(BackgroundCatalogueWindow::Kind::Pictures,
                                            controller.roots(), &window);
  textures_ = new BackgroundCatalogueWindow(BackgroundCatalogueWindow::Kind::Textures,
                                            controller.roots(), &window);
  crop_ = new CropWindow(controller, controller.reporter(), controller.roots(), &window);
  design_ = new DesignWindow(&window);
}

std::optional<PictureSource> CatalogueCommands::chooseFromCatalogue() {
  // Reloads the logo catalogue before every showing. The result is a source only when the dialog
  // was accepted with a non-empty path; a cancel or an empty choice gives nullopt.
  logos_->reload();
  if (logos_->exec() != QDialog::Accepted || logos_->chosenPath().isEmpty()) return std::nullopt;
  return PictureSource{logos_->chosenPath(), logos_->chosenGroup()};
}

std::optional<PictureSource> CatalogueCommands::chooseFile() {
  // A file from the dialog carries an empty group, unlike a catalogue choice, which carries the
  // catalogue's group.
  const std::optional<QString> file = chooseImageFile(&window_);
  // A name typed by hand that names no file is ignored.
  if (!file || !QFileInfo(*file).isFile()) return std::nullopt;
  return PictureSource{*file, {}};
}

void CatalogueCommands::placeLogoFrom(const std::optional<PictureSource>& source) {
  if (!source) return;
  // Read before placing, because once the logo is placed the card has a logo layer. Example: a
  // card with no logo gives adding = true, and a successful placement turns the panel to the
  // object page; replacing an existing logo leaves the page as it is.
  const bool adding = !logoLayer(controller_.card());
  if (placeLogo(controller_, *source) && adding)
    window_.propertyPanel()->showPage(PropertyPanel::ObjectPage);
}

void CatalogueCommands::logoFromCatalogue() {
  // An existing logo is selected before the catalogue opens, whether or not a picture is then
  // chosen.
  if (TPicturesLayer* logo = logoLayer(controller_.card())) controller_.select(logo);
  placeLogoFrom(chooseFromCatalogue());
  // The blocker silences the button while it is checked again, so checking it fires none of its
  // connected slots. The button ends up checked even when the choice was cancelled.
  const QSignalBlocker block(window_.dataStrip()->logoFromCatalogue());
  window_.dataStrip()->logoFromCatalogue()->setChecked(true);
}

void CatalogueCommands::logoFromFile() {
  if (TPicturesLayer* logo = logoLayer(controller_.card())) controller_.select(logo);
  placeLogoFrom(chooseFile());
  const QSignalBlocker block(window_.dataStrip()->logoFromFile());
  window_.dataStrip()->logoFromFile()->setChecked(true);
}

// The "none" button removes the logo directly; no dialog is shown.
void CatalogueCommands::logoNone() { removeLogo(controller_); }

void CatalogueCommands::addPictureFromCatalogue() {
  const std::optional<PictureSource> source = chooseFromCatalogue();
  // The object page is shown only when addPicture reports that a picture was added.
  if (source && controller_.addPicture(source->path, true, source->group))
    window_.propertyPanel()->showPage(PropertyPanel::ObjectPage);
}

void CatalogueCommands::replaceFromCatalogue() {
  TPositionedLayer* layer = controller_.selection();
  // Does nothing unless a picture layer is selected. The selection is read again after the dialog
  // closes and is passed on as it is then.
  if (!dynamic_cast<TPicturesLayer*>(layer)) return;
  if (const std::optional<PictureSource> source = chooseFromCatalogue())
    replacePictureFrom(controller_, controller_.selection(), *source);
}

void CatalogueCommands::cropSelection() { crop_->run(); }

void CatalogueCommands::designSettings() {
  // Settings are applied only when the design window is accepted; a cancel changes nothing on the
  // card.
  if (design_->exec() != QDialog::Accepted) return;
  applyDesign(controller_, design_->settings());
}

CatalogueCommands* bindPictureCatalogues(MainWindow& window, CardController& controller,
                                  CardEditor& editor) {
  // Its parent is the window, so the returned pointer is not owned by the caller.
  auto* commands = new CatalogueCommands(window, controller, editor);
  const MainActions& a = window.actions();
  DataStrip* strip = window.dataStrip();
  BackgroundPage* background = editor.backgroundPage();

  // Enables the five actions that this function connects below.
  for (QAction* action : {a.logoFromCatalogue, a.logoFromFile, a.addPictureFromCatalogue,
                          a.backgroundFromCatalogue, a.designSettings})
    action->setEnabled(true);
  QObject::connect(a.logoFromCatalogue, &QAction::triggered, commands,
                   &CatalogueCommands::logoFromCatalogue);
  QObject::connect(a.logoFromFile, &QAction::triggered, commands, &CatalogueCommands::logoFromFile);
  QObject::connect(a.addPictureFromCatalogue, &QAction::triggered, commands,
                   &CatalogueCommands::addPictureFromCatalogue);
  QObject::connect(a.designSettings, &QAction::triggered, commands,
                   &CatalogueCommands::designSettings);
  // This action goes straight to the background page's own picture chooser, not through the
  // commands object.
  QObject::connect(a.backgroundFromCatalogue, &QAction::triggered, background,
                   &BackgroundPage::choosePicture);

  // The radio buttons of the logo row run their commands as the buttons beside them do.
  QObject::connect(strip->logoFromFile(), &QRadioButton::clicked, a.logoFromFile,
                   &QAction::trigger);
  // Clicking a radio button triggers the action, so it runs the same command as the menu item. The
  // command then re-checks the button under a signal blocker.
  QObject::connect(strip->logoFromCatalogue(), &QRadioButton::clicked, a.logoFromCatalogue,
                   &QAction::trigger);
  // Unlike the other two buttons, "none" calls the command directly rather than an action.
  QObject::connect(strip->logoNone(), &QRadioButton::clicked, commands,
                   &CatalogueCommands::logoNone);

  QObject::connect(editor.objectPage(), &ObjectPage::replaceRequested, commands,
                   [commands](bool fromCatalogue) {
                     // A replace request with fromCatalogue false is ignored here.
                     if (fromCatalogue) commands->replaceFromCatalogue();
                   });
  QObject::connect(editor.objectPage(), &ObjectPage::cropRequested, commands,
                   &CatalogueCommands::cropSelection);

  // Each window's result starts from what the card shows (a loaded project's file).
  background->setTextureChooser([commands, background](QWidget*) {
    // The parent widget passed in is ignored; the catalogue window's own parent is used instead.
    commands->textures()->setResult(background->textureFile());
    return commands->textures()->choose();
  });
  background->setPictureChooser([commands, background](QWidget*) {
    commands->pictures()->setResult(background->pictureFile());
    return commands->pictures()->choose();
  });
  return commands;
}

}  // namespace tisnar
