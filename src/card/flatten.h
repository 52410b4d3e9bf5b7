// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The flat picture of a card: everything that leaves the editor as an image (print sheets,
// exports, the full-screen preview, thumbnails, the copied card) is taken from it. At the
// working resolution it is the editor's canvas composed as it stands; at 1200 dpi the whole
// card is first rebuilt at that resolution on the preview canvas, so that shapes and texts
// are drawn sharp rather than enlarged.

#include <QImage>

#include "card/card_document.h"

namespace tisnar {

/// Where a layer is parked out of sight: left of and above the card.
constexpr FloatRect kParkedLocation{-200, -300, -170, -280};

/// Resolution of the high-resolution rendering.
constexpr int kPreviewDpi = 1200;

/// Whether flattening skips the layer: the grid is an editing aid and never part of the
/// card's picture.
bool isEditingAid(const TPositionedLayer& layer);

/// The flat picture of `canvas` at its own resolution (bitmap size, ARGB32 premultiplied):
/// the working bitmap, then every visible layer but the editing aids in z-order, each
/// blended with its master alpha. The grid's settings are not touched.
QImage flattenCanvas(const TCanvas& canvas);

/// Rebuilds the whole card at `dpi` on `card.previewImage`: the bitmap sized for the card at
/// that resolution with background and frame, then a twin of every object of the editor's
/// canvas in the same z-order: geometry and stroke sizes scaled, pictures at full
/// resolution, texts rendered at the scaled font size into their scaled 600-dpi boxes.
/// The editor's canvas, text styles and settings stay as they are. The twins are left on
/// the preview canvas.
void buildPreviewCanvas(TCard& card, int dpi = kPreviewDpi);

/// The flat picture of the card at 1200 dpi (4252 × 2364 for a 90 × 50 mm card without
/// bleed). The preview canvas is emptied afterwards to give its memory back. The caller
/// clears the editor's selection, as after every rendering.
QImage flattenAt1200(TCard& card);

/// Sends `layer` to the bottom of its canvas and parks it outside the card.
void parkLayer(TPositionedLayer& layer);

}  // namespace tisnar
