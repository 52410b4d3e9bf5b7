// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/card_model.h"
#include "platform/status.h"
#include "platform/paths.h"
#include "platform/reporter.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tisnar {

class ColorSwatch;
class NumericEdit;
class CardController;

/// The panel page "Фон": the five background kinds, the frame and the safe margin. A view
/// of the card: it loads from the card's settings with its signals blocked and writes every
/// change back through the card controller, which repaints the canvas.
class BackgroundPage : public QWidget {
  Q_OBJECT
 public:
  /// Which swatch a dropper pick is for.
  enum class DropTarget { Background = 0, Frame = 1 };
  /// A catalogue window or file dialog: the chosen file on OK, nothing on Cancel.
  using FileChooser = std::function<std::optional<QString>(QWidget* parent)>;

  explicit BackgroundPage(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* parent = nullptr);

  /// Loads every control from the card (a loaded project, a new card).
  void loadFromCard();

  /// "Выбрать текстуру": the texture catalogue. Until it is set the button does nothing.
  void setTextureChooser(FileChooser chooser) { textureChooser_ = std::move(chooser); }
  /// "Выбрать картинку" (and "Выбрать фон из каталога"): the picture catalogue.
  void setPictureChooser(FileChooser chooser) { pictureChooser_ = std::move(chooser); }
  /// The open dialog behind the file edit's browse button (a picture dialog by default).
  using FileBrowser = std::function<std::optional<QString>(QWidget* parent, const QString& current)>;
  void setFileBrowser(FileBrowser browser) { fileBrowser_ = std::move(browser); }

  /// The texture and the ready picture that the two catalogues hold.
  QString textureFile() const { return textureFile_; }
  QString pictureFile() const { return pictureFile_; }

  /// Runs the texture catalogue; on OK the texture is painted.
  void chooseTexture();
  /// Runs the picture catalogue; on OK the kind becomes "Готовый" and the picture is painted.
  void choosePicture();
  /// A colour picked with the dropper for the background or the frame swatch.
  void applyPickedColor(DropTarget target, TColor color);
  /// The swatch shows the colour under the dropper as the pointer moves; nothing is applied.
  void showPickedColor(DropTarget target, TColor color);

 Q_SIGNALS:
  /// A dropper button was pressed: the canvas should pick a colour for `target`.
  void dropperRequested(tisnar::BackgroundPage::DropTarget target);

 private:
  BackKind checkedKind() const;
  BackgroundSettings readBackground() const;
  void updateEnabling();
  void applyBackgroundFromControls();
  void applyFrameFromControls();
  void fileEditChanged();

  CardController& controller_;
  const Reporter& reporter_;  ///< the program's one reporter (the app plugs in message boxes)
  const DataRoots roots_;
  QRadioButton* solid_;
  QRadioButton* two_;
  QRadioButton* texture_;
  QRadioButton* picture_;
  QRadioButton* file_;
  ColorSwatch* shape1_;
  ColorSwatch* shape2_;
  ColorSwatch* shape3_;
  QComboBox* style_;
  QPushButton* textureButton_;
  QPushButton* pictureButton_;
  QLineEdit* textReady_;
  QToolButton* browse_;
  QCheckBox* useFrame_;
  ColorSwatch* frameColor_;
  NumericEdit* frameWidth_;
  NumericEdit* margin_;

  QString textureFile_;
  QString pictureFile_;
  QString appliedFileText_;
  FileChooser textureChooser_;
  FileChooser pictureChooser_;
  FileBrowser fileBrowser_;
};

}  // namespace tisnar
