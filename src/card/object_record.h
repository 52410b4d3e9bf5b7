// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One object of the card as plain values: what a layer shows and where, without its
// pixels' origin. The card file is read into records and written from them; the loader,
// the 1200-dpi rendering, duplicate, the add commands and undo all build layers from a
// record through buildLayer(), so an object looks the same whichever way it was made.

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

#include "card/canvas.h"
#include "card/card_model.h"
#include "card/picture_layer.h"
#include "card/qr_code_layer.h"
#include "card/shape_operations.h"

namespace tisnar {

class TCard;

/// The stored fields of a picture layer.
struct PictureRecord {
  QString image;
  bool fromCatalogue = false;
  QString catalogueGroup;
  bool isCrop = false;
  TCropRect cropRect{0, 0, 100, 100};
  bool isGrayscale = false;
  bool aspectProp = true;
  int fixedPlace = kNotFixed;
  bool operator==(const PictureRecord&) const = default;
};

/// One object. `kind` says which of the bodies counts: lkLine → line, lkRectangle and lkOval
/// → shape, lkPicture → picture, lkDataText and lkFreeText → style and text, lkQrCode → qr
/// (its `text` in memory is what it encodes, which follows the card's data).
struct ObjectRecord {
  int tag = 0;
  LayerKind kind = LayerKind::lkNone;
  /// In working-bitmap pixels of the card.
  FloatRect location;
  /// Z-order, 0 = bottom.
  int layerIndex = 0;
  int opacity = 255;

  LineProps line;
  ShapeProps shape;
  PictureRecord picture;
  QrCodeProps qr;
  TextStyle style;
  /// The text shown: free texts in files; in memory also the data texts.
  QString text;

  // What an open card knows of an object beyond its file: none of it is written.
  /// Fixed place of a shape or line (texts keep theirs in the style, pictures in `picture`).
  int shapeFix = kNotFixed;
  bool visible = true;
  /// The text's box at 600 dpi. With it the text keeps `location` exactly (a stretched text
  /// stays stretched); without it the text takes its natural size at the location's corner.
  std::optional<QSize> box600;
  /// The picture as the layer held it: shown when the file cannot be opened, and shared
  /// instead of reading a raster file again.
  QImage bitmap;

  bool operator==(const ObjectRecord&) const = default;
};

/// The record of a layer of the card's editor canvas; nothing for layers that are no
/// object of the card (the grid, the selection frame).
std::optional<ObjectRecord> recordOf(const TCard& card, const TPositionedLayer& layer);

/// The record as a card file holds it: the in-memory fields cleared.
ObjectRecord fileRecord(ObjectRecord record);

/// Builds the layer of `record` on top of `canvas` at `dpi`: its location and stroke sizes
/// scaled from the card's working resolution, pictures opened as the card holds them
/// (vector pictures drawn anew at the layer's width), texts rendered at that resolution.
/// On the editor's canvas a text's style and string become the card's. Data texts of
/// fields the card kind does not use are hidden. Null when the record is no object.
/// `pictureStatus` receives the outcome of opening a picture's file.
TPositionedLayer* buildLayer(TCard& card, const ObjectRecord& record, TCanvas& canvas, int dpi,
                             Status* pictureStatus = nullptr);

/// A rounded rectangle's corner radius at `location`: its corners follow the width, 5 % of it.
float cornerRadius(const FloatRect& location);

/// The fixed place of any object as the panel numbers it: 0 centre, 1 left margin, 2 right
/// margin, kNotFixed for none. Shapes and pictures keep it in their layer, texts in their style.
int fixedPlaceOf(const TCard& card, const TPositionedLayer& layer);
/// Records a fixed place (or kNotFixed) wherever the object's kind keeps it; nothing moves.
void setFixedPlace(TCard& card, TPositionedLayer& layer, int place);

/// What the add commands start from: the default object of each kind around `centre`.
ObjectRecord newRectangleRecord(QPointF centre);
ObjectRecord newOvalRecord(QPointF centre);
ObjectRecord newLineRecord(QPointF centre, LineCommand command);
ObjectRecord newTextRecord(QPointF topLeft, const QString& text);
/// A picture from a file or the logo catalogue; its size follows once it is opened.
ObjectRecord newPictureRecord(const QString& path, bool fromCatalogue, const QString& group);
/// The card's QR code: a 20-mm square around `centre` at `workingDpi`, black on white.
ObjectRecord newQrCodeRecord(QPointF centre, int workingDpi);

/// Offset of a duplicate from its original, in working pixels.
constexpr float kDuplicateOffset = 10;
/// The record of a duplicate: moved by the offset and never fixed.
ObjectRecord duplicateRecord(ObjectRecord record);

}  // namespace tisnar
