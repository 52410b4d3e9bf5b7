// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Новая визитка": the kind, the format (a standard size or a custom one in millimetres or
// inches, and the bleed), the data typed now or later, the design from the catalogue or a
// blank, and the blank itself. The window lives for the whole run: the template catalogue
// and the design settings read its choices, and it keeps them from one showing to the next.

#include <QDialog>
#include <array>
#include <functional>

#include "card/length_field_model.h"
#include "catalogues/card_start.h"
#include "platform/paths.h"
#include "platform/reporter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace tisnar {

class CardController;
class ThumbnailView;

class NewCardWizard : public QDialog {
  Q_OBJECT
 public:
  enum Page { KindPage, FormatPage, DataPage, DesignPage, CompositionPage };

  explicit NewCardWizard(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* parent = nullptr);

  /// Shows the template catalogue ("Использовать готовые шаблоны дизайна").
  void setTemplateCatalogue(std::function<void()> show) { showTemplates_ = std::move(show); }

  /// Before each showing by "Новая визитка": data typed in the editor, the data panel
  /// hidden, the first page. Revealed pages stay revealed.
  void prepare();
  /// Data choice "Ввести в редакторе или загрузить из базы", panel hidden (the template
  /// catalogue asks for this before it shows).
  void chooseEditorData();

  /// The custom size back to 90 × 50 mm, as the main window's first activation asks.
  void resetCustomSize();

  CardKind cardKind() const;
  void setCardKind(CardKind kind);
  /// The format and data the next card is made with.
  CardFormat format() const;
  int widthMm() const { return widthMm_; }
  int heightMm() const { return heightMm_; }
  int bleedMm() const { return bleedMm_; }
  bool inches() const { return lengths_.inches(); }

  QTabWidget* pages() const { return pages_; }
  QPushButton* nextButton() const { return next_; }
  QPushButton* closeButton() const { return close_; }
  ThumbnailView* thumbnails() const { return thumbnails_; }

  /// "Далее >>" (and "Создать свой собственный дизайн").
  void next();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  QWidget* buildKindPage();
  QWidget* buildFormatPage();
  QWidget* buildDataPage();
  QWidget* buildDesignPage();
  QWidget* buildCompositionPage();
  QWidget* spinEdit(QLineEdit* edit, const QString& name, int maxLength);

  void applySizeChoice();
  void applyUnit(bool inches);
  void refreshEdits();
  void readEdits();
  void spin(QLineEdit* edit, int step);
  void pageChanged(int page);
  void refreshThumbnails();
  void createCard();
  void useTemplates();
  void setNextCaption();

  CardController& controller_;
  const Reporter& reporter_;  ///< the program's one reporter (the app plugs in message boxes)
  const DataRoots roots_;
  std::function<void()> showTemplates_;
  QTabWidget* pages_ = nullptr;
  std::array<QRadioButton*, 4> kinds_{};
  QRadioButton* vsUSA_ = nullptr;
  QRadioButton* vsRus_ = nullptr;
  QRadioButton* vsCred_ = nullptr;
  QRadioButton* vsA8_ = nullptr;
  QRadioButton* vaPro_ = nullptr;
  QLineEdit* width_ = nullptr;
  QLineEdit* height_ = nullptr;
  QLineEdit* bleed_ = nullptr;
  QComboBox* sizeUnit_ = nullptr;
  QComboBox* bleedUnit_ = nullptr;
  QCheckBox* useObrez_ = nullptr;
  QRadioButton* dataInEditor_ = nullptr;
  QRadioButton* dataNow_ = nullptr;
  QWidget* dataPanel_ = nullptr;
  std::array<QLineEdit*, kDataFieldCount> dataEdits_{};
  ThumbnailView* thumbnails_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* close_ = nullptr;

  int widthMm_ = 90;
  int heightMm_ = 50;
  int bleedMm_ = 2;
  // The size and bleed fields' unit: inches at first, as the US size is checked.
  LengthFieldModel lengths_{LengthFieldModel::Notation::Locale, true};
};

}  // namespace tisnar
