// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <array>

#include "catalogues/design_settings.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace tisnar {

/// A font list that tells when its list opens and closes, so that the preview can follow
/// the font under the pointer while the user browses.
class FontListBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void showPopup() override;
  void hidePopup() override;
  /// The font highlighted in the open list, else the chosen one.
  QString highlightedFont() const;
 Q_SIGNALS:
  void popupShown();
  void popupHidden();
};

/// "Цветовые схемы": ten ready combinations of background, heading and text colour.
class ColourSchemesWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ColourSchemesWindow(QWidget* parent = nullptr);
  /// The scheme whose button closed the window, or -1.
  int chosenScheme() const { return chosen_; }
  /// What the scheme's button does.
  void choose(int scheme);

 private:
  int chosen_ = -1;
};

/// "Настройка дизайна". Keeps its state for the run; the caller applies `settings()` after
/// "Применить".
class DesignWindow : public QDialog {
  Q_OBJECT
 public:
  explicit DesignWindow(QWidget* parent = nullptr);
  ~DesignWindow() override;

  DesignSettings settings() const;
  void applyScheme(const ColourScheme& scheme);
  /// "Выбрать готовую цветовую схему".
  void chooseScheme();
  ColourSchemesWindow* schemesWindow() const { return schemes_; }
  FontListBox* baseFontBox() const { return baseFont_; }
  FontListBox* otherFontBox() const { return otherFont_; }
  QCheckBox* fontFlag() const { return flagFont_; }
  QCheckBox* textColourFlag() const { return flagTextColour_; }
  QCheckBox* backgroundFlag() const { return flagBackground_; }
  QWidget* preview() const { return preview_; }
  /// The eight preview labels: company, slogan, person, job, address, phone, schedule, site.
  const std::array<QLabel*, 8>& previewLabels() const { return labels_; }

 private:
  void setBaseColour(const QColor& c);
  void setOtherColour(const QColor& c);
  void setBackground(const QColor& c);
  void updateBase(const QString& font);
  void updateOther(const QString& font);
  void placeLabels();

  FontListBox* baseFont_ = nullptr;
  FontListBox* otherFont_ = nullptr;
  QPushButton* baseSwatch_ = nullptr;
  QPushButton* otherSwatch_ = nullptr;
  QSlider* hue_ = nullptr;
  QSlider* saturation_ = nullptr;
  QSlider* value_ = nullptr;
  QCheckBox* flagFont_ = nullptr;
  QCheckBox* flagTextColour_ = nullptr;
  QCheckBox* flagBackground_ = nullptr;
  QWidget* preview_ = nullptr;
  std::array<QLabel*, 8> labels_{};
  QColor baseColour_, otherColour_, background_;
  QTimer browseTimer_;
  FontListBox* browsing_ = nullptr;
  ColourSchemesWindow* schemes_ = nullptr;
};

}  // namespace tisnar
