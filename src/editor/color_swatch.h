// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/card_model.h"

#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace tisnar {

/// A colour swatch of the panel with its dropper button. Pressing the swatch opens the colour
/// dialog; whether or not a colour was chosen, `applyRequested` follows, and the panel runs
/// the apply operation of its active page.
class ColorSwatch : public QWidget {
  Q_OBJECT
 public:
  /// Asks the user for a colour; replaceable so tests need no dialog.
  using Picker = std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;
  static void setPicker(Picker picker);

  explicit ColorSwatch(QWidget* parent = nullptr, bool withDropper = true);

  QColor color() const { return color_; }
  void setColor(const QColor& c);
  TColor systemColor() const { return systemColorFromArgb(color_.rgb()); }
  void setSystemColor(TColor c) { setColor(toQColor(c)); }
  QToolButton* dropperButton() const { return dropper_; }

  QSize sizeHint() const override { return {64, 24}; }

 Q_SIGNALS:
  /// The swatch was pressed (the dropper mode ends).
  void pressed();
  void applyRequested();
  void dropperRequested();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QColor color_ = Qt::black;
  QToolButton* dropper_ = nullptr;
};

}  // namespace tisnar
