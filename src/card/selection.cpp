// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/selection.h"

#include "card/card_model.h"

#include <algorithm>
#include <cmath>

namespace tisnar {

namespace {
bool movesLeft(DragHandle h) {
  // Corner handles count for both of their edges.
  return h == DragHandle::Left || h == DragHandle::TopLeft || h == DragHandle::BottomLeft;
}
bool movesRight(DragHandle h) {
  return h == DragHandle::Right || h == DragHandle::TopRight || h == DragHandle::BottomRight;
}
bool movesTop(DragHandle h) {
  return h == DragHandle::Top || h == DragHandle::TopLeft || h == DragHandle::TopRight;
}
bool movesBottom(DragHandle h) {
  return h == DragHandle::Bottom || h == DragHandle::BottomLeft || h == DragHandle::BottomRight;
}

}  // namespace

FloatRect proposeDrag(const FloatRect& s, DragHandle h, QPointF d, bool proportional) {
  FloatRect r = s;
  const float dx = float(d.x()), dy = float(d.y());
  // A move shifts all four edges by the delta and keeps the size.
  if (h == DragHandle::Move) {
    r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
    return r;
  }
  // Each dragged edge stops one pixel short of the opposite edge of the starting rectangle, so
  // width and height stay at least 1.
  if (movesLeft(h)) r.left = std::min(s.left + dx, s.right - 1);
  if (movesRight(h)) r.right = std::max(s.right + dx, s.left + 1);
  if (movesTop(h)) r.top = std::min(s.top + dy, s.bottom - 1);
  if (movesBottom(h)) r.bottom = std::max(s.bottom + dy, s.top + 1);
  // A starting rectangle of zero width or height has no aspect ratio, so proportional dragging is
  // skipped.
  if (proportional && s.width() > 0 && s.height() > 0) {
    const double aspect = double(s.width()) / s.height();
    const bool horizontalOnly = h == DragHandle::Left || h == DragHandle::Right;
    const bool verticalOnly = h == DragHandle::Top || h == DragHandle::Bottom;
    if (verticalOnly) {
      // An edge handle derives the other side from the dragged one, keeping the left or top edge
      // in place.
      r.right = r.left + float(r.height() * aspect);
    } else if (horizontalOnly) {
      r.bottom = r.top + float(r.width() / aspect);
    } else {
      // Corners follow the larger relative change; the opposite corner stays put.
      const double sx = r.width() / s.width(), sy = r.height() / s.height();
      const double k = std::max(sx, sy);
      // Example: 100 × 50 dragged at a corner to 130 × 55 gives sx 1.3 and sy 1.1, so k = 1.3 and
      // the result is 130 × 65.
      const float w = float(s.width() * k), hgt = float(s.height() * k);
      if (movesLeft(h)) r.left = r.right - w; else r.right = r.left + w;
      if (movesTop(h)) r.top = r.bottom - hgt; else r.bottom = r.top + hgt;
    }
  }
  return r;
}

ResizeOutcome applyResizingRule(const ResizeInputs& in) {
  ResizeOutcome out;
  FloatRect r = in.proposed;
  const FloatRect& old = in.oldLocation;

  if (in.handle == DragHandle::Move) {
    bool fixed = in.fixActive;
    if (fixed) {
      out.showFixWarning = true;
      // Only horizontal travel counts: more than kFixReleaseDistance control pixels releases the
      // fix for this drag and reports unfix.
      if (std::abs(in.current.x() - in.start.x()) > kFixReleaseDistance) {
        out.unfix = true;
        fixed = false;
      }
    }
    // A move keeps the size: snapping shifts the proposed rectangle as a whole.
    r = FloatRect::fromQRectF(snapToGrid(r.toQRectF(), in.bitmapSize, in.grid));
    // A still-fixed object keeps its old left and right edges, so only vertical movement and its
    // snapping apply.
    if (fixed) {
      r.left = old.left;
      r.right = old.right;
    }
    out.location = r;
    return out;
  }

  if (in.ctrl) {
    // With Ctrl the old centre stays put, and each dragged edge sets the half-size on its axis,
    // mirrored to the other side.
    const double cx = (old.left + old.right) / 2.0, cy = (old.top + old.bottom) / 2.0;
    double hx = old.width() / 2.0, hy = old.height() / 2.0;
    if (movesLeft(in.handle)) hx = cx - r.left;
    if (movesRight(in.handle)) hx = r.right - cx;
    if (movesTop(in.handle)) hy = cy - r.top;
    if (movesBottom(in.handle)) hy = r.bottom - cy;
    // Half-sizes of at least 2 keep a symmetric rectangle at least 4 pixels wide and tall.
    hx = std::max(hx, 2.0);
    hy = std::max(hy, 2.0);
    r = {float(cx - hx), float(cy - hy), float(cx + hx), float(cy + hy)};
  }
  if (in.pictureAspect && *in.pictureAspect > 0) {
    const double a = *in.pictureAspect;
    // Top and bottom handles set the height, so the width follows from it; every other handle sets
    // the width, and the height follows. Example: aspect 2 and width 100 give height 50.
    if (in.handle == DragHandle::Top || in.handle == DragHandle::Bottom)
      r.right = r.left + roundHalfEven(a * std::abs(r.top - r.bottom));
    else
      r.bottom = r.top + roundHalfEven(std::abs(r.right - r.left) / a);
  }
  out.location = r;
  return out;
}

}  // namespace tisnar
