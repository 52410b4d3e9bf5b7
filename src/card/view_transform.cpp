// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/view_transform.h"

#include <algorithm>

namespace tisnar {

QPointF ViewTransform::bitmapOffset() const {
  // When the scaled bitmap is wider than the viewport, dx is negative and is clamped to 0, so the
  // bitmap starts at the viewport's edge instead of being centred. Example: a viewport 800 wide
  // and a bitmap 400 wide at scale 1.5 (600) give dx = 100.
  const double dx = (viewport.width() - bitmap.width() * scale) / 2.0;
  const double dy = (viewport.height() - bitmap.height() * scale) / 2.0;
  return QPointF(viewport.left() + std::max(0.0, dx), viewport.top() + std::max(0.0, dy));
}

// This is the inverse of bitmapToControl because both use the same offset, so a round trip returns
// the point. Scale must not be zero.
QPointF ViewTransform::controlToBitmap(QPointF control) const {
  const QPointF o = bitmapOffset();
  return QPointF((control.x() - o.x()) / scale, (control.y() - o.y()) / scale);
}

QPointF ViewTransform::bitmapToControl(QPointF point) const {
  const QPointF o = bitmapOffset();
  return QPointF(point.x() * scale + o.x(), point.y() * scale + o.y());
}

QPointF ViewTransform::viewCentre() const {
  // This is left + width/2 in integers, truncated. Example: left 0 and width 801 give cx = 400,
  // not 400.5.
  const int cx = (viewport.left() + viewport.left() + viewport.width()) / 2;
  const int cy = (viewport.top() + viewport.top() + viewport.height()) / 2;
  return controlToBitmap(QPointF(cx, cy));
}

std::optional<double> ViewTransform::fittingScale(QSize bitmap, QSize client) {
  if (bitmap.isEmpty()) return std::nullopt;
  const int cw = client.width(), ch = client.height();
  const int bw = bitmap.width(), bh = bitmap.height();
  // A non-empty bitmap has positive sides, so this test fails for a client with no room, and the
  // check below still catches it. Example: a bitmap of 300×200 in a client of 400×300 gives 1.0.
  if (cw - 50 >= bw && ch - 50 >= bh) return 1.0;
  if (cw <= 0 || ch <= 0) return std::nullopt;
  // The side whose aspect ratio is relatively larger limits the scale. Example: a bitmap of
  // 2000×1000 (ratio 2.0) in a client of 1000×800 (ratio 1.25) gives 1000/2000 = 0.5, then 0.5/1.1
  // ≈ 0.4545, so about 909 px of width.
  const double scale = double(bw) / bh >= double(cw) / ch ? double(cw) / bw : double(ch) / bh;
  return scale / 1.1;
}

}  // namespace tisnar
