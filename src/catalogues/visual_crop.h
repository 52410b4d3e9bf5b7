// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cutting a rectangle out of a picture layer's picture: the working copy the crop window
// shows, its fit into the view, and the cut itself as one undo step.

#include <QImage>
#include <QRectF>
#include <QSize>

#include "documents/card_controller.h"
#include "card/picture_layer.h"

namespace tisnar {

/// The dimming of the working copy and the brightening of the part kept.
constexpr int kCropDimAmount = -130;
constexpr int kCropBrightAmount = 200;

/// For each of red, green and blue: c + trunc(amount × c / 255), clamped to 0..255; alpha
/// unchanged.
QImage brightened(const QImage& image, int amount);

/// The view scale that shows the whole picture in the view's client area with some room
/// around it.
double cropFitScale(QSize picture, QSize client);

/// The crop rectangle limited to the picture.
QRectF clampCropRect(const QRectF& rect, QSize picture);

/// The picture the crop starts from: the whole picture of the layer even when it is cropped
/// already (read again from its file, grey when the layer is grey); the layer itself is not
/// touched, so a cancelled crop leaves it as it was.
Status fullPictureOf(const TPicturesLayer& layer, const DataRoots& roots, QImage* picture);

/// The crop rectangle as the window opens on `picture`, the layer's whole picture: around
/// the part the layer shows when it is cropped already, else around the whole picture.
QRectF startCropRect(const TPicturesLayer& layer, QSize picture);

/// "OK": the part `rect` (picture pixels of `fullPicture`, clamped) becomes the layer's
/// bitmap and its `CropRect`; the layer keeps its top left corner and the scale at which it
/// showed its picture, so the part kept keeps its size on the card. One undo step.
void applyVisualCrop(CardController& controller, TPositionedLayer* layer, const QImage& fullPicture,
                     const QRectF& rect);

}  // namespace tisnar
