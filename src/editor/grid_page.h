// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/grid.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;


namespace tisnar {

class NumericEdit;

/// The panel page "Сетка": line count, which lines show, snapping and the snapping edge.
/// A view of a GridSettings value; `changed` asks the editor to update the grid.
class GridPage : public QWidget {
  Q_OBJECT
 public:
  explicit GridPage(QWidget* parent = nullptr);

  const GridSettings& settings() const { return settings_; }
  /// Loads the controls from `s` without emitting `changed`.
  void load(const GridSettings& s);
  /// "Включить сетку": everything on.
  void enableGrid();
  /// "Отключить сетку": everything off.
  void disableGrid();
  bool gridEnabled() const;

 Q_SIGNALS:
  void changed(const GridSettings& settings);
  /// The enabling of the two commands changed (the "Вид" menu mirrors them).
  void gridCommandsChanged(bool canEnable, bool canDisable);

 private:
  void readControls();

  GridSettings settings_;
  NumericEdit* count_;
  QCheckBox* showH_;
  QCheckBox* snapH_;
  QRadioButton* top_;
  QRadioButton* bottom_;
  QCheckBox* showV_;
  QCheckBox* snapV_;
  QRadioButton* left_;
  QRadioButton* right_;
  QPushButton* on_;
  QPushButton* off_;
};

}  // namespace tisnar
