// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Picture layers: a raster image (a logo, a photo, a catalogue picture) held in the layer's
// bitmap and stretched to the layer's location. Vector pictures are rendered at 1.5 times
// the layer's width so that they stay sharp when the layer is enlarged a little.

#include "card/canvas.h"
#include "platform/paths.h"
#include "platform/status.h"

#include <QString>

namespace tisnar {

/// An integer rectangle (left, top, right, bottom) in pixels of the picture it was taken
/// from, `fromWidth` × `fromHeight`. A vector picture is drawn at another size whenever its
/// layer's width changes, so the rectangle is scaled to the picture as loaded; a rectangle
/// without that size (cards written before it was kept) is in pixels of the picture as
/// loaded, whatever its size.
struct TCropRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int fromWidth = 0, fromHeight = 0;
  bool hasSize() const { return fromWidth > 0 && fromHeight > 0; }
  bool operator==(const TCropRect&) const = default;
};

class TPicturesLayer : public TBitmapLayer {
 public:
  LayerKind classKind() const override { return LayerKind::lkPicture; }

  /// The picture's file: a full path, or for a catalogue picture its bare file name.
  QString Image;
  /// The picture comes from the logo catalogue, group `CatalogueGroup`.
  bool FromCatalogue = false;
  QString CatalogueGroup;
  /// The part `CropRect` of the loaded picture is shown.
  bool IsCrop = false;
  TCropRect CropRect;
  bool IsGrayscale = false;
  /// Resizing keeps the picture's aspect ratio.
  bool AspectProp = false;
  /// Fixed horizontal position: 0 centre, 1 left, 2 right, 4 not fixed.
  int FixedPlace = 4;
  /// Why the last load of the picture's file failed; None after one that worked.
  PictureFault fault = PictureFault::None;
};

/// Why the layer's picture would be missing from a print: its last load failed and it has
/// nothing to show. None when it shows a picture.
PictureFault printFault(const TPicturesLayer& layer);

/// The logo catalogue's group of the user's own pictures ("Мои картинки"). It lives in the
/// user data folder, since the program folder is read-only once installed.
inline constexpr char16_t kCustomLogoGroup[] = u"Z-Custom";

/// The folder of a logo catalogue group, ending with "/": "Data/Logo/" + group under the
/// program folder, or under the user data folder for `kCustomLogoGroup`.
QString logoGroupFolder(const DataRoots& roots, const QString& group);

/// The file a picture layer shows: `Image` itself, or for a catalogue picture its group's
/// folder + `Image`. Fails when a catalogue name would lead out of its group folder.
Status pictureFilePath(const TPicturesLayer& layer, const DataRoots& roots, QString* path);

/// (Re)loads the layer's picture into its bitmap, alpha kept. Vector pictures (".wmf",
/// ".svg") are rendered at round(1.5 × the layer's width), the height following the
/// picture's proportions; a cropped one so large that its part `CropRect` comes out at that
/// width. On failure the layer is left as it was.
Status loadLayerPicture(TPicturesLayer& layer, const DataRoots& roots);

/// Copies what a picture layer shows and how (file, catalogue, crop, grey, aspect, fixed
/// place), not its bitmap or location.
void copyPictureSettings(const TPicturesLayer& from, TPicturesLayer& to);

/// Opens the layer's picture as a card holds it: grey when `IsGrayscale`, cropped to
/// `CropRect` when `IsCrop`. On failure the layer is left as it was.
Status openStoredPicture(TPicturesLayer& layer, const DataRoots& roots);

/// Keeps the layer's left, top and right edges and sets its bottom so that the layer has
/// the proportions of its bitmap.
void fitToPictureAspect(TPicturesLayer& layer);

/// Replaces every pixel by its grey (61·R + 174·G + 21·B) >> 8, alpha kept.
QImage grayscaled(const QImage& image);

/// "Чёрно-белое": on makes the picture grey in place; off reloads it in colour and crops it
/// again when it is cropped.
Status setGrayscale(TPicturesLayer& layer, bool on, const DataRoots& roots);

/// Replaces the layer's bitmap by its part `CropRect` (scaled to the bitmap when the
/// rectangle knows the size it was taken from, and limited to the bitmap). A rectangle
/// without that size takes the bitmap's, so it keeps meaning this part from now on.
void ApplyCropTo(TPicturesLayer& layer);

}  // namespace tisnar
