// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tisnar {

/// The gauge "Прозрачность": pressing or dragging at x gives round(x / width × 255) + 20,
/// held within 20..255.
class OpacityGauge : public QWidget {
  Q_OBJECT
 public:
  explicit OpacityGauge(QWidget* parent = nullptr);
  int value() const { return value_; }
  /// Shows `value` without emitting `valueChanged`.
  void setValue(int value);
  /// The value a press at x of a gauge `width` wide gives.
  static int valueAt(double x, int width);
  QSize sizeHint() const override { return {200, 22}; }

 Q_SIGNALS:
  void valueChanged(int value);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void pick(double x);
  int value_ = 255;
};

}  // namespace tisnar
