// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rectangles, ovals and lines: vector shapes that rasterise themselves into their layer's
// bitmap at the layer's size in working-bitmap pixels, so they stay sharp at any card
// resolution. Geometry is built in the layer's own pixel coordinates, where (0, 0) is the
// centre of the top-left pixel and (W, H) = (bitmap width − 1, bitmap height − 1) the centre
// of the bottom-right one.

#include "card/canvas.h"
#include "card/shape_geometry.h"

#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <vector>

namespace tisnar {

enum class TFillType { ftSolid, ftGradient };
enum class TGradientType { gtHorisontal = 0, gtVertical = 1, gtRadial = 2 };
enum class TOutlineType { otSolid, otDouble, otDashed };
enum class TArrowKind { akOrigin, akTail };

/// A set of arrow heads.
struct TArrows {
  bool origin = false;  ///< akOrigin: at the line's start
  bool tail = false;    ///< akTail: at the line's end

  bool has(TArrowKind k) const { return k == TArrowKind::akOrigin ? origin : tail; }
  bool empty() const { return !origin && !tail; }
  bool operator==(const TArrows&) const = default;
  /// The card files' code: 0 none, 1 tail only, 2 origin only, 3 both.
  int fileCode() const { return (tail ? 1 : 0) | (origin ? 2 : 0); }
  static TArrows fromFileCode(int code) { return {(code & 2) != 0, (code & 1) != 0}; }
};

/// One contour of a shape's geometry, in layer pixels.
struct TContour {
  QPolygonF points;
  bool closed = true;
};
using TContours = std::vector<TContour>;

/// The outline's geometry: areas filled with the outline colour and 1-pixel polylines.
struct TOutlineGeometry {
  QPainterPath area;  ///< carries its own fill rule
  /// The dashes of a wide dashed outline, each filled on its own: one path of many long
  /// thin pieces would cost the rasteriser time in the square of their number.
  std::vector<QPolygonF> pieces;
  /// A straight dash of an outline broader than any the panel makes: a band `width` wide
  /// with square ends, centred on `centre`.
  struct Bar {
    QLineF centre;
    double width = 0;
  };
  /// Such dashes are drawn as wide pen strokes, which the rasteriser fills in time of their
  /// area; a filled polygon costs it time along each long slanted edge, many times over.
  std::vector<Bar> bars;
  /// The dashes of a closed outline that covers its shape's whole inside: each dash's
  /// sector from the centre, filled by pixel centres.
  std::vector<QPolygonF> sectors;
  TContours lines;
  bool empty() const {
    return area.isEmpty() && pieces.empty() && bars.empty() && sectors.empty() && lines.empty();
  }
};

/// Fills a polygon with a gradient whose colours follow fixed integer formulas, so that a
/// card looks the same on screen, in every export and at every resolution.
class TGradientPolygonFiller {
 public:
  TGradientType MyType = TGradientType::gtHorisontal;
  QRgb Color1 = 0xFF000000;
  QRgb Color2 = 0xFFFFFFFF;
  /// The polygon's bounding rectangle, in layer pixels.
  QRectF Rect;

  /// The colour of the pixel (x, y) of the layer, opaque.
  QRgb colorAt(int x, int y) const;
  /// The gradient over a whole bitmap of `size`, row by row (opaque, premultiplied).
  QImage render(QSize size) const;
  /// The same into an existing premultiplied ARGB bitmap, every pixel overwritten.
  void renderInto(QImage& image) const;

 private:
  struct Setup;
  Setup setup() const;
};

/// Base of the three shapes: fill, outline, angle, and the rasterisation into the bitmap.
class TShapesLayer : public TBitmapLayer {
 public:
  /// Moves the layer; a change of its pixel size re-rasterises the shape 1:1.
  void setLocation(const FloatRect& r) override;

  // Properties: each setter rebuilds and repaints only when the value changes.
  int Opacity() const { return masterAlpha(); }
  void setOpacity(int alpha) { setMasterAlpha(alpha); }
  TFillType FillType() const { return FFillType; }
  void setFillType(TFillType v);
  QRgb FillColor() const { return FFillColor; }
  void setFillColor(QRgb v);
  QRgb GradientColor1() const { return FGradientColor1; }
  void setGradientColor1(QRgb v);
  QRgb GradientColor2() const { return FGradientColor2; }
  void setGradientColor2(QRgb v);
  TGradientType GradientType() const { return FGradientType; }
  void setGradientType(TGradientType v);
  bool Outline() const { return FOutline; }
  void setOutline(bool v);
  float OutlineWidth() const { return FOutlineWidth; }
  void setOutlineWidth(float v);
  TOutlineType OutlineType() const { return FOutlineType; }
  void setOutlineType(TOutlineType v);
  QRgb OutlineColor() const { return FOutlineColor; }
  void setOutlineColor(QRgb v);
  float DashLength() const { return FDashLength; }
  void setDashLength(float v);
  float Angle() const { return FAngle; }
  void setAngle(float v);

  /// Fixed horizontal position: 0 centre, 1 left, 2 right, 4 not fixed. Not a drawing
  /// property: no rebuild.
  int shapeFix() const { return FShapeFix; }
  void setShapeFix(int fix) { FShapeFix = fix; }

  const TContours& Polygon() const { return FPolygon; }
  const TOutlineGeometry& OutlinePoly() const { return FOutlinePoly; }
  const QPainterPath& ArrowsPoly() const { return FArrowsPoly; }
  const TGradientPolygonFiller& Filler() const { return FFiller; }

  /// Builds the geometry for the current size and attributes. Subclasses build `Polygon`
  /// (and arrow heads) and then call this base version, which builds the outline.
  virtual void BuildShape();
  /// Rasterises the geometry into the layer bitmap and signals the change.
  void PaintShape();
  /// How many times the shape was rasterised into a bitmap (tells a real change from a no-op).
  int paintCount() const { return paintCount_; }

 protected:
  /// W and H of the geometry: the bitmap's size less one.
  double geometryW() const { return size_.width() - 1; }
  double geometryH() const { return size_.height() - 1; }
  bool hasGeometry() const { return size_.width() > 0 && size_.height() > 0; }
  /// Rebuilds and repaints after an attribute changed.
  void rebuild();
  template <class T>
  void assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    rebuild();
  }

  TContours FPolygon;
  TOutlineGeometry FOutlinePoly;
  QPainterPath FArrowsPoly;

 private:
  TFillType FFillType = TFillType::ftSolid;
  QRgb FFillColor = 0x00C0C0C0;
  QRgb FGradientColor1 = 0x00000000;
  QRgb FGradientColor2 = 0x00FFFFFF;
  QRgb FOutlineColor = 0x00000000;
  TGradientType FGradientType = TGradientType::gtHorisontal;
  bool FOutline = true;
  float FOutlineWidth = 1.0f;
  float FDashLength = 10.0f;
  float FAngle = 0.0f;
  TOutlineType FOutlineType = TOutlineType::otSolid;
  int FShapeFix = kNotFixed;
  TGradientPolygonFiller FFiller;
  QSize size_;
  int paintCount_ = 0;
};

class TShapesRectangle : public TShapesLayer {
 public:
  LayerKind classKind() const override { return LayerKind::lkRectangle; }
  bool Rounded() const { return FRounded; }
  void setRounded(bool v) { assign(FRounded, v); }
  float Radius() const { return FRadius; }
  void setRadius(float v) { assign(FRadius, v); }
  void BuildShape() override;

 private:
  bool FRounded = false;
  float FRadius = 10.0f;
};

class TShapesOval : public TShapesLayer {
 public:
  LayerKind classKind() const override { return LayerKind::lkOval; }
  bool Circle() const { return FCircle; }
  void setCircle(bool v) { assign(FCircle, v); }
  void BuildShape() override;

 private:
  bool FCircle = false;
};

class TShapesLine : public TShapesLayer {
 public:
  LayerKind classKind() const override { return LayerKind::lkLine; }
  TArrows Arrows() const { return FArrows; }
  void setArrows(TArrows v) { assign(FArrows, v); }
  float ArrowSize() const { return FArrowSize; }
  void setArrowSize(float v) { assign(FArrowSize, v); }
  void BuildShape() override;

 private:
  TArrows FArrows;
  float FArrowSize = 10.0f;
};


}  // namespace tisnar
