// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Arranging the card's objects: tags for new objects, delete with renumbering, z-order,
// alignment. Creation and duplication of each kind live with their renderers.

#include "card/card_document.h"

#include <optional>

namespace tisnar {

/// Tag for a new object of `kind` on the main canvas, or nothing at the limit of ten.
/// Free texts count every text layer, data texts included, so the first free text is always 21.
std::optional<int> newObjectTag(const TCanvas& canvas, LayerKind kind);

/// Removes `layer` from the card: its free-text string and style move out, and the tags
/// (with their styles and strings) of the same kind above it close the gap.
void deleteObject(TCard& card, TPositionedLayer* layer);

enum class ZOrder { ToTop, UpOne, ToBottom, DownOne };
/// Moves the layer in the collection. Returns false when "up one" or "down one" could not
/// move it (at the top; at index 0 or 1), which disables that command.
bool changeZOrder(TCanvas& canvas, TPositionedLayer* layer, ZOrder order);
/// Whether "На один уровень вверх" / "вниз" apply to a freshly selected layer.
bool canMoveUp(const TCanvas& canvas, const TPositionedLayer* layer);
bool canMoveDown(const TCanvas& canvas, const TPositionedLayer* layer);

enum class Align { Right, Left, Middle, Top, Bottom, Centre, CanvasCentre };
/// The layer's location after an alignment on a bitmap of `bitmap` size; size unchanged.
FloatRect alignedLocation(const FloatRect& r, Align align, QSize bitmap, int marginPx);

/// Fixed horizontal placement: 0 centre, 1 left, 2 right (shapes and pictures; texts use
/// the same order in their style). Returns the moved location.
FloatRect fixedLocation(const FloatRect& r, int fix, QSize bitmap, int marginPx);

}  // namespace tisnar
