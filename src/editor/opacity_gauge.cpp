// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/opacity_gauge.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tisnar {

namespace {
// Values run from 20 to 255. 255 is also the start value and what a zero-width gauge returns.
constexpr int kMin = 20, kMax = 255;
}

OpacityGauge::OpacityGauge(QWidget* parent) : QWidget(parent) {
  setMinimumSize(120, 20);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QStringLiteral("Прозрачность"));
}

// Example: in a 200-wide gauge x = 100 gives round(127.5) + 20 = 148. From about x = 184 the sum
// passes 255 and is held there.
int OpacityGauge::valueAt(double x, int width) {
  if (width <= 0) return kMax;
  return std::clamp(int(std::lround(x / width * 255.0)) + kMin, kMin, kMax);
}

void OpacityGauge::setValue(int value) {
  value = std::clamp(value, kMin, kMax);
  if (value == value_) return;
  value_ = value;
  update();
}

// Repaints on every pick but emits only when the value changed, so dragging within one value sends
// a single signal.
void OpacityGauge::pick(double x) {
  const int v = valueAt(x, width());
  const bool differs = v != value_;
  value_ = v;
  update();
  if (differs) Q_EMIT valueChanged(value_);
}

void OpacityGauge::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pick(e->position().x());
}

void OpacityGauge::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) pick(e->position().x());
}

void OpacityGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QColor(150, 150, 150));
  p.setBrush(QColor(250, 250, 250));
  p.drawRoundedRect(r, 3, 3);
  // The bar fills (value − 20) / 235 of the inner width: 20 shows empty and 255 full.
  const double fraction = double(value_ - kMin) / (kMax - kMin);
  QRectF filled = r.adjusted(1, 1, -1, -1);
  filled.setWidth(filled.width() * fraction);
  QLinearGradient g(filled.topLeft(), filled.bottomLeft());
  g.setColorAt(0, QColor(120, 170, 230));
  g.setColorAt(1, QColor(60, 120, 200));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(filled, 2, 2);
  p.setPen(QColor(30, 30, 30));
  p.drawText(rect(), Qt::AlignCenter, QString::number(value_));
}

}  // namespace tisnar
