// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The canvas model: the working bitmap and the ordered collection of positioned layers
// drawn above it. No widgets and no view state here: the editor's CanvasView shows a TCanvas
// at its own scale, and flattening, print and export draw the same TCanvas through render().

#include "card/card_model.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace tisnar {

/// Why a picture's file (a picture layer's or the background's) is not on the card, so that
/// printing and export would lack it.
enum class PictureFault {
  None,
  Missing,     ///< no such file
  Unreadable,  ///< too large, damaged or not a picture
};

class TCanvas;

/// A layer's location: single-precision edges in working-bitmap pixels.
struct FloatRect {
  float left = 0, top = 0, right = 0, bottom = 0;

  float width() const { return right - left; }
  float height() const { return bottom - top; }
  QRectF toQRectF() const { return QRectF(left, top, right - left, bottom - top); }
  static FloatRect fromQRectF(const QRectF& r) {
    return {float(r.left()), float(r.top()), float(r.right()), float(r.bottom())};
  }
  bool contains(QPointF p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
  bool operator==(const FloatRect&) const = default;
};

/// Base of every layer: a location in bitmap pixels, visibility and a tag.
class TPositionedLayer {
 public:
  using PaintHandler = std::function<void(QPainter&, const QRectF& target)>;

  virtual ~TPositionedLayer();

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const FloatRect& location() const { return location_; }
  /// Virtual so that shape layers can re-rasterise at their new pixel size.
  virtual void setLocation(const FloatRect& r);
  bool visible() const { return visible_; }
  void setVisible(bool v);
  /// Identity of the card object the layer shows, kept when the layer is rebuilt (a text
  /// re-rendered) and across undo; 0 until the card's controller gives one.
  quint64 objectId() const { return objectId_; }
  void setObjectId(quint64 id) { objectId_ = id; }
  /// Layers without mouse events (the grid) are never hit by a click.
  bool mouseEvents() const { return mouseEvents_; }
  void setMouseEvents(bool m) { mouseEvents_ = m; }
  /// Custom drawing (the grid); drawn in bitmap coordinates into `target`.
  void setPaintHandler(PaintHandler h) { paintHandler_ = std::move(h); }

  /// Draws the layer into `target` (its location, in the painter's bitmap coordinates).
  virtual void paint(QPainter& p, const QRectF& target) const;
  /// The canvas holding this layer, if any.
  TCanvas* canvas() const { return canvas_; }
  /// The kind a layer's class stands for (shapes, pictures); lkNone for plain layers, whose
  /// kind follows from the tag. Use layerKindOf() to ask.
  virtual LayerKind classKind() const { return LayerKind::lkNone; }

 protected:
  /// Tells the canvas that the layer's area must be redrawn.
  void changed() const;

 private:
  friend class TLayerCollection;
  int tag_ = 0;
  FloatRect location_;
  bool visible_ = true;
  quint64 objectId_ = 0;
  bool mouseEvents_ = true;
  PaintHandler paintHandler_;
  TCanvas* canvas_ = nullptr;
};

/// The kind of a layer: its class first, then its tag range.
inline LayerKind layerKindOf(const TPositionedLayer& layer) {
  const LayerKind k = layer.classKind();
  return k != LayerKind::lkNone ? k : layerKindOfTag(layer.tag());
}

/// A layer with its own 32-bit ARGB bitmap, stretched to its location and blended with a
/// master alpha.
class TBitmapLayer : public TPositionedLayer {
 public:
  /// The layer's picture (ARGB32 premultiplied).
  const QImage& bitmap() const { return bitmap_; }
  /// Replaces the picture; converted to ARGB32 premultiplied.
  void setBitmap(QImage image);
  /// Edits the picture in place, then repaints.
  void editBitmap(const std::function<void(QImage&)>& edit);
  int masterAlpha() const { return masterAlpha_; }
  void setMasterAlpha(int alpha);

  void paint(QPainter& p, const QRectF& target) const override;

 private:
  QImage bitmap_;
  int masterAlpha_ = 255;
};

/// The ordered layers of a canvas; index 0 is the bottom.
class TLayerCollection {
 public:
  explicit TLayerCollection(TCanvas* owner) : owner_(owner) {}
  TLayerCollection(const TLayerCollection&) = delete;
  TLayerCollection& operator=(const TLayerCollection&) = delete;

  int count() const { return int(layers_.size()); }
  TPositionedLayer* item(int index) const { return layers_.at(size_t(index)).get(); }
  /// Adds a layer on top and returns it.
  TPositionedLayer* add(std::unique_ptr<TPositionedLayer> layer);
  template <class T>
  T* create() {
    return static_cast<T*>(add(std::make_unique<T>()));
  }
  /// Removes and destroys a layer.
  void remove(TPositionedLayer* layer);
  /// Removes a layer and hands it to the caller.
  std::unique_ptr<TPositionedLayer> take(TPositionedLayer* layer);
  void clear();
  int indexOf(const TPositionedLayer* layer) const;
  void move(int from, int to);
  void bringToFront(TPositionedLayer* layer) { move(indexOf(layer), count() - 1); }
  void sendToBack(TPositionedLayer* layer) { move(indexOf(layer), 0); }
  /// The first layer with the tag, or null.
  TPositionedLayer* findByTag(int tag) const;
  std::vector<int> tags() const;

  auto begin() const { return layers_.begin(); }
  auto end() const { return layers_.end(); }

 private:
  TCanvas* owner_;
  std::vector<std::unique_ptr<TPositionedLayer>> layers_;
};

/// The working bitmap with its layers and view. Emits `changed` with the bitmap-pixel area
/// that needs repainting.
class TCanvas : public QObject {
  Q_OBJECT
 public:
  explicit TCanvas(QObject* parent = nullptr);
  ~TCanvas() override;

  // ---- the working bitmap (background and frame are painted into it)
  QImage& bitmap() { return bitmap_; }
  const QImage& bitmap() const { return bitmap_; }
  /// Resizes the bitmap and clears it to `fill` (every pixel, alpha included).
  void setBitmapSize(QSize size, QRgb fill = 0xFFFFFFFF);
  void clearBitmap(QRgb fill);
  /// Call after painting into bitmap() directly.
  void bitmapChanged() { Q_EMIT changed(QRectF(QPointF(0, 0), QSizeF(bitmap_.size()))); }

  TLayerCollection& layers() { return layers_; }
  const TLayerCollection& layers() const { return layers_; }

  /// Removes every layer and clears the bitmap to opaque white.
  void clearToWhite();

  /// Topmost layer with mouse events whose location holds the bitmap point; hidden layers
  /// count. Points outside the card hit nothing, so parked layers cannot be reached.
  TPositionedLayer* layerAt(QPointF bitmapPoint) const;

  /// Draws the working bitmap and the visible layers, in bitmap coordinates.
  /// `skip` may exclude layers (e.g. the grid when flattening).
  void render(QPainter& p, const QRectF& area,
              const std::function<bool(const TPositionedLayer&)>& skip = {}) const;

  /// Why the background's picture or texture file is not painted into the bitmap; None when
  /// it is, or when the background has no file. Set by the background painting.
  PictureFault backgroundFault() const { return backgroundFault_; }
  void setBackgroundFault(PictureFault fault) { backgroundFault_ = fault; }

  /// Emitted by layers and bitmap changes; bitmap-pixel area.
  void notifyChanged(const QRectF& bitmapArea) { Q_EMIT changed(bitmapArea); }
  void notifyRemoved(const TPositionedLayer* layer) { Q_EMIT layerRemoved(layer); }

 Q_SIGNALS:
  void changed(const QRectF& bitmapArea);
  /// A layer is leaving the collection (it may be destroyed right after).
  void layerRemoved(const tisnar::TPositionedLayer* layer);

 private:
  QImage bitmap_;
  TLayerCollection layers_;
  PictureFault backgroundFault_ = PictureFault::None;
};

}  // namespace tisnar
