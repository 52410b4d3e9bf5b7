// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The card's background and frame, painted straight into a canvas's working bitmap (never
// into a layer), and the page "Фон"'s operations on the card: background, frame, margin.

#include "card/card_model.h"
#include "platform/status.h"

#include <QImage>
#include <QString>

#include <functional>

namespace tisnar {

class TCanvas;
class TCard;

/// Width of the bitmap a texture is scaled for: a 90 mm card at 300 dpi. Textures keep
/// their physical size on cards of every resolution.
constexpr double kTextureReferenceWidth = 1062.0;

/// Where a split style ends the first colour (x exclusive) on a bitmap `width` wide;
/// -1 for the two gradient styles.
int twoColorSplitX(TwoColorStyle style, int width);

/// The two-colour gradients: a 256-step pattern from `c1` to `c2`, left to right or top to
/// bottom, stretched over the whole bitmap.
void GradFull(QImage& bitmap, QRgb c1, QRgb c2, bool vertical);

/// Tiles the texture in `fileName` over the bitmap from its top-left corner, scaled by
/// bitmap width / 1062. A missing or unreadable file leaves the bitmap as it was and gives
/// a failure (the background painting ignores a missing texture).
Status tileTexture(const QString& fileName, QImage& bitmap);

/// Stretches `src` over the whole of `dst`.
void stretchOver(const QImage& src, QImage& dst);

/// The frame: `band` + 1 pixels of `color` along every edge of the bitmap.
void drawFrame(QImage& bitmap, int band, QRgb color);

/// Paints background and frame into the canvas's working bitmap (`canvas` or the preview
/// canvas), at the resolution in `settings`. A missing picture file keeps the bitmap's
/// previous pixels; an unreadable or oversized one does too and is reported. The frame is
/// painted either way.
Status paintBackground(TCanvas& sender, const CardSettings& settings);

/// The default choices of the texture and picture catalogues, below the program folder.
QString defaultTexturePath(const QString& programFolder);
QString defaultPicturePath(const QString& programFolder);

// ---------------------------------------------------------------- operations on the card

/// Stores the background and repaints the editor's canvas.
Status applyBackground(TCard& card, const BackgroundSettings& back);

/// Stores the frame (width clamped to 1..15 mm) and repaints the editor's canvas.
Status applyFrame(TCard& card, bool useFrame, int backFrameMm, TColor frameColor);

/// Stores the safe margin (clamped to 1..50 mm), so that `MarginPx` follows it, and lets the
/// texts re-place themselves through `replaceFixedTexts`. The margin is never drawn, so the
/// background is not repainted.
void applyMargin(TCard& card, int marginMm, const std::function<void(TCard&)>& replaceFixedTexts);

}  // namespace tisnar
