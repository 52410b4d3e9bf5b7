// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QImage>
#include <QRectF>

#include "catalogues/visual_crop.h"
#include "platform/paths.h"
#include "platform/reporter.h"

class QScrollArea;

namespace tisnar {

/// The picture shown dimmed with the crop rectangle over it, bright inside; the rectangle
/// moves with a drag inside it and resizes with its eight handles. Positions are kept in
/// picture pixels.
class CropView : public QWidget {
  Q_OBJECT
 public:
  explicit CropView(QWidget* parent = nullptr);

  /// The working copy (the whole picture, not yet dimmed) at `scale`.
  void setPicture(const QImage& picture, double scale);
  QRectF cropRect() const { return rect_; }
  void setCropRect(const QRectF& r);
  double scale() const { return scale_; }
  /// Where a point of the picture lies in the view.
  QPointF toView(QPointF picturePoint) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QRectF viewRect() const;
  int handleAt(QPointF p) const;  ///< -1 none, 0..7 handles, 8 inside

  QImage dimmed_, bright_;
  double scale_ = 1.0;
  QRectF rect_;
  int drag_ = -1;
  QPointF dragStart_;
  QRectF rectAtStart_;
};

/// "Визуальная обрезка слоя" for the selected picture layer.
class CropWindow : public QDialog {
  Q_OBJECT
 public:
  CropWindow(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* parent = nullptr);

  /// Opens the window for the selected picture layer; true when a crop was applied.
  bool run();
  /// Prepares the window for the selected picture layer without showing it; false when the
  /// selection is no picture or its picture cannot be read (reported).
  bool prepare();
  /// "OK": cuts the layer; the window then closes.
  void apply();
  CropView* view() const { return view_; }

 private:
  void release();

  CardController& controller_;
  const Reporter& reporter_;  ///< the program's one reporter (the app plugs in message boxes)
  const DataRoots roots_;
  TPicturesLayer* layer_ = nullptr;
  QImage picture_;
  QScrollArea* scroll_ = nullptr;
  CropView* view_ = nullptr;
};

}  // namespace tisnar
