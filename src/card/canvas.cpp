// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/canvas.h"

#include <QPainter>

#include <algorithm>

namespace tisnar {

// ---------------------------------------------------------------- layers

TPositionedLayer::~TPositionedLayer() = default;

// Notifies the union of the old and new rects, so the vacated area is redrawn along with the new
// one. A hidden or unattached layer only stores the location.
void TPositionedLayer::setLocation(const FloatRect& r) {
  if (r == location_) return;
  const QRectF old = location_.toQRectF();
  location_ = r;
  if (canvas_ && visible_) canvas_->notifyChanged(old.united(r.toQRectF()));
}

void TPositionedLayer::setVisible(bool v) {
  if (v == visible_) return;
  // changed() runs after the flip, so both showing and hiding redraw the layer's area.
  visible_ = v;
  changed();
}

void TPositionedLayer::changed() const {
  // Reports the location whether or not the layer is visible.
  if (canvas_) canvas_->notifyChanged(location_.toQRectF());
}

void TPositionedLayer::paint(QPainter& p, const QRectF& target) const {
  if (paintHandler_) paintHandler_(p, target);
}

void TBitmapLayer::setBitmap(QImage image) {
  // Converts only when needed; the move avoids copying an image that is already in the right
  // format.
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  bitmap_ = std::move(image);
  changed();
}

void TBitmapLayer::editBitmap(const std::function<void(QImage&)>& edit) {
  edit(bitmap_);
  changed();
}

void TBitmapLayer::setMasterAlpha(int alpha) {
  // Out-of-range values are clamped; 0 makes paint() draw nothing.
  alpha = std::clamp(alpha, 0, 255);
  if (alpha == masterAlpha_) return;
  masterAlpha_ = alpha;
  changed();
}

void TBitmapLayer::paint(QPainter& p, const QRectF& target) const {
  if (bitmap_.isNull() || masterAlpha_ == 0) return;
  const double old = p.opacity();
  // Multiplies the painter's current opacity and restores it afterwards, so nested opacities
  // compose.
  p.setOpacity(old * masterAlpha_ / 255.0);
  p.drawImage(target, bitmap_, QRectF(bitmap_.rect()));
  p.setOpacity(old);
}

// ---------------------------------------------------------------- collection

TPositionedLayer* TLayerCollection::add(std::unique_ptr<TPositionedLayer> layer) {
  // Attaching the canvas is what lets the layer's later changes reach it.
  layer->canvas_ = owner_;
  layers_.push_back(std::move(layer));
  TPositionedLayer* added = layers_.back().get();
  if (owner_) owner_->notifyChanged(added->location().toQRectF());
  return added;
}

std::unique_ptr<TPositionedLayer> TLayerCollection::take(TPositionedLayer* layer) {
  const int i = indexOf(layer);
  if (i < 0) return nullptr;
  // Listeners are told while the layer is still in the collection. Detaching it afterwards stops a
  // taken layer from signalling this canvas.
  if (owner_) owner_->notifyRemoved(layer);
  std::unique_ptr<TPositionedLayer> taken = std::move(layers_[size_t(i)]);
  layers_.erase(layers_.begin() + i);
  taken->canvas_ = nullptr;
  if (owner_) owner_->notifyChanged(taken->location().toQRectF());
  return taken;
}

// The returned pointer is dropped, which destroys the layer.
void TLayerCollection::remove(TPositionedLayer* layer) { take(layer); }

void TLayerCollection::clear() {
  if (layers_.empty()) return;
  if (owner_)
    for (const auto& l : layers_) owner_->notifyRemoved(l.get());
  layers_.clear();
  // After the per-layer notices, the whole bitmap area is redrawn.
  if (owner_) owner_->notifyChanged(QRectF(QPointF(0, 0), QSizeF(owner_->bitmap().size())));
}

int TLayerCollection::indexOf(const TPositionedLayer* layer) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].get() == layer) return int(i);
  return -1;
}

void TLayerCollection::move(int from, int to) {
  // An invalid `from`, such as indexOf's −1 for a foreign layer, is ignored. With 3 layers,
  // move(0, 10) clamps `to` to 2.
  if (from < 0 || from >= count()) return;
  to = std::clamp(to, 0, count() - 1);
  if (from == to) return;
  auto layer = std::move(layers_[size_t(from)]);
  layers_.erase(layers_.begin() + from);
  layers_.insert(layers_.begin() + to, std::move(layer));
  if (owner_) owner_->notifyChanged(layers_[size_t(to)]->location().toQRectF());
}

TPositionedLayer* TLayerCollection::findByTag(int tag) const {
  // Searches from the bottom, so the lowest layer with the tag wins.
  for (const auto& l : layers_)
    if (l->tag() == tag) return l.get();
  return nullptr;
}

std::vector<int> TLayerCollection::tags() const {
  std::vector<int> result;
  result.reserve(layers_.size());
  for (const auto& l : layers_) result.push_back(l->tag());
  return result;
}

// ---------------------------------------------------------------- canvas

TCanvas::TCanvas(QObject* parent) : QObject(parent), layers_(this) {}

TCanvas::~TCanvas() = default;

void TCanvas::setBitmapSize(QSize size, QRgb fill) {
  // An empty size gives a null bitmap. A same-size bitmap is reused; either way clearBitmap fills
  // it and emits the change.
  if (size.isEmpty()) {
    bitmap_ = QImage();
  } else if (bitmap_.size() != size) {
    bitmap_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
  }
  clearBitmap(fill);
}

void TCanvas::clearBitmap(QRgb fill) {
  // The bitmap is premultiplied, so the fill colour is converted to match.
  if (!bitmap_.isNull()) bitmap_.fill(qPremultiply(fill));
  bitmapChanged();
}

void TCanvas::clearToWhite() {
  layers_.clear();
  clearBitmap(0xFFFFFFFF);
}

TPositionedLayer* TCanvas::layerAt(QPointF bitmapPoint) const {
  // Only the card takes clicks: layers parked outside it stay out of reach.
  if (!QRectF(QPointF(0, 0), QSizeF(bitmap_.size())).contains(bitmapPoint)) return nullptr;
  // Searches from the top down, so the topmost layer under the point wins.
  for (int i = layers_.count() - 1; i >= 0; --i) {
    TPositionedLayer* l = layers_.item(i);
    if (l->mouseEvents() && l->location().contains(bitmapPoint)) return l;
  }
  return nullptr;
}

void TCanvas::render(QPainter& p, const QRectF& area,
                     const std::function<bool(const TPositionedLayer&)>& skip) const {
  const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
  // The card bitmap is shown with nearest-neighbour sampling; the layers are resampled smoothly.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (!bitmap_.isNull()) {
    // The painter works in bitmap coordinates, so the clipped source rect is also the target rect.
    const QRectF src = QRectF(area.intersected(QRectF(bitmap_.rect())).toAlignedRect());
    if (!src.isEmpty()) p.drawImage(src, bitmap_, src);
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  for (const auto& l : layers_) {
    if (!l->visible()) continue;
    if (skip && skip(*l)) continue;
    const QRectF target = l->location().toQRectF();
    if (!target.intersects(area)) continue;
    l->paint(p, target);
  }
  // Restores the caller's smoothing hint, which the bitmap and layer passes changed.
  p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace tisnar
