// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the canvas control shows the working bitmap: a scale and the control's client
// rectangle, the bitmap centred while it is smaller than the control. This is the view's
// state, not the card's: the canvas model knows nothing of it.

#include <QPointF>
#include <QRect>
#include <QSize>

#include <optional>

namespace tisnar {

struct ViewTransform {
  double scale = 1.0;
  QRect viewport;  ///< the control's client rectangle, in control coordinates
  QSize bitmap;    ///< the working bitmap shown

  /// Where the bitmap's top-left corner lies in the control.
  QPointF bitmapOffset() const;
  QPointF controlToBitmap(QPointF control) const;
  QPointF bitmapToControl(QPointF bitmap) const;
  /// The centre of the viewport, in bitmap coordinates (integer halves of the viewport,
  /// rounded toward zero).
  QPointF viewCentre() const;
  /// The scale that fits the bitmap: 1 when it fits with 50 px to spare, else the limiting
  /// side fills about 91 % of the client. Nothing for an empty bitmap or client.
  static std::optional<double> fittingScale(QSize bitmap, QSize client);
};

}  // namespace tisnar
