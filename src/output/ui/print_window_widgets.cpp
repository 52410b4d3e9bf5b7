// SPDX-License-Identifier: GPL-3.0-or-later
// The print window's own controls: the length fields and the view of the composed sheet.

#include "output/ui/print_window.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tisnar {

// ---------------------------------------------------------------- LengthEdit

LengthEdit::LengthEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setKeyboardTracking(true);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  connect(lineEdit(), &QLineEdit::textEdited, this, &LengthEdit::typed);
}

void LengthEdit::stepBy(int steps) { Q_EMIT stepped(steps); }
QString LengthEdit::text() const { return lineEdit()->text(); }
void LengthEdit::setText(const QString& text) { lineEdit()->setText(text); }

// ---------------------------------------------------------------- SheetView

SheetView::SheetView(QWidget* parent) : QWidget(parent) {}

void SheetView::setSheet(const QImage& sheet, const QImage& preview, double previewZoom) {
  sheet_ = sheet;
  preview_ = preview;
  previewZoom_ = previewZoom;
  resize(sizeHint());
  update();
}

void SheetView::setZoom(double zoom) {
  zoom_ = std::clamp(zoom, 0.01, 4.0);
  // Well below actual size the painter's sampling skips whole rows and columns of the sheet,
  // and with them hairlines and cutting marks: such a zoom is shown from a copy scaled down
  // by averaging every pixel in.
  if (!sheet_.isNull() && zoom_ < 0.5 && std::abs(zoom_ - previewZoom_) >= 1e-9) {
    preview_ = sheet_.scaled(std::max(1, int(std::lround(sheet_.width() * zoom_))),
                             std::max(1, int(std::lround(sheet_.height() * zoom_))),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    previewZoom_ = zoom_;
  }
  resize(sizeHint());
  update();
}

QSize SheetView::sizeHint() const {
  if (sheet_.isNull()) return {1, 1};
  return {std::max(1, int(std::lround(sheet_.width() * zoom_))),
          std::max(1, int(std::lround(sheet_.height() * zoom_)))};
}

void SheetView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (sheet_.isNull()) return;
  p.setClipRect(event->rect());
  if (!preview_.isNull() && std::abs(zoom_ - previewZoom_) < 1e-9) {
    p.drawImage(QPoint(0, 0), preview_);
    return;
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(zoom_, zoom_);
  // Only the exposed part of the sheet is scaled: the whole of it is a hundred megabytes.
  const QRectF exposed =
      p.transform().inverted().mapRect(QRectF(event->rect())).adjusted(-2, -2, 2, 2);
  const QRect source = exposed.toAlignedRect().intersected(sheet_.rect());
  p.drawImage(QRectF(source), sheet_, QRectF(source));
}

}  // namespace tisnar
