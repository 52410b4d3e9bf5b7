// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/object_commands.h"

namespace tisnar {

// For free texts, every text layer at or below the last free-text tag counts, with data texts
// entered as 0 so they take no free slot; for other kinds, only layers of that kind count. nextTag
// picks the tag, or nothing, from that list.
std::optional<int> newObjectTag(const TCanvas& canvas, LayerKind kind) {
  std::vector<int> tags;
  for (const auto& l : canvas.layers()) {
    if (kind == LayerKind::lkFreeText) {
      // Data texts take no free slot but still count towards the ten.
      if (l->tag() <= kLastFreeTextTag) tags.push_back(l->tag() >= kFirstFreeTextTag ? l->tag() : 0);
    } else if (layerKindOf(*l) == kind) {
      tags.push_back(l->tag());
    }
  }
  return nextTag(kind, tags);
}

// The layer must belong to a canvas. A free text's string is removed at index tag − first free
// tag, and its style renumbered, before the layer itself goes.
void deleteObject(TCard& card, TPositionedLayer* layer) {
  TCanvas& canvas = *layer->canvas();
  const int tag = layer->tag();
  if (layerKindOf(*layer) == LayerKind::lkFreeText) {
    const int i = tag - kFirstFreeTextTag;
    if (i >= 0 && i < card.layerTexts.size()) card.layerTexts.removeAt(i);
    card.styles.renumberAfterDelete(tag);
  }
  // Removed before renumbering, so the remaining tags are computed without it; `layer` is not
  // touched after this.
  canvas.layers().remove(layer);
  // Every remaining layer passes through tagAfterDelete, which decides which tags shift down to
  // close the gap.
  for (const auto& l : canvas.layers()) l->setTag(tagAfterDelete(l->tag(), tag));
}

bool changeZOrder(TCanvas& canvas, TPositionedLayer* layer, ZOrder order) {
  auto& layers = canvas.layers();
  // A layer not in this canvas's collection moves nowhere.
  const int i = layers.indexOf(layer);
  if (i < 0) return false;
  switch (order) {
    case ZOrder::ToTop:
      layers.move(i, layers.count() - 1);
      return true;
    case ZOrder::ToBottom:
      layers.move(i, 0);
      return true;
    case ZOrder::UpOne:
      if (i >= layers.count() - 1) return false;
      layers.move(i, i + 1);
      return true;
    case ZOrder::DownOne:
      // "Down one" refuses at index 1 as well as 0, so it never moves a layer to index 0; "to
      // bottom" does.
      if (i < 2) return false;
      layers.move(i, i - 1);
      return true;
  }
  return false;
}

bool canMoveUp(const TCanvas& canvas, const TPositionedLayer* layer) {
  const int i = canvas.layers().indexOf(layer);
  return i >= 0 && i < canvas.layers().count() - 1;
}

bool canMoveDown(const TCanvas& canvas, const TPositionedLayer* layer) {
  return canvas.layers().indexOf(layer) > 0;
}

// Horizontal cases set only left/right and vertical cases only top/bottom, keeping the width and
// height. For example, a bitmap width of 2126, a layer width of 400 and margin 50 give Right a
// left edge of 1676.
FloatRect alignedLocation(const FloatRect& r, Align align, QSize bitmap, int marginPx) {
  const float W = float(bitmap.width()), H = float(bitmap.height());
  const float w = r.width(), h = r.height();
  FloatRect out = r;
  auto setLeft = [&](float left) { out.left = left, out.right = left + w; };
  auto setTop = [&](float top) { out.top = top, out.bottom = top + h; };
  switch (align) {
    case Align::Left: setLeft(float(marginPx)); break;
    case Align::Right: setLeft(W - marginPx - w); break;
    case Align::Middle: setLeft((W - w) / 2); break;
    case Align::Top: setTop(float(marginPx)); break;
    case Align::Bottom: setTop(H - marginPx - h); break;
    case Align::Centre: setTop((H - h) / 2); break;
    case Align::CanvasCentre:
      setLeft((W - w) / 2);
      setTop((H - h) / 2);
      break;
  }
  return out;
}

// Any other value, including kNotFixed, returns the location unchanged.
FloatRect fixedLocation(const FloatRect& r, int fix, QSize bitmap, int marginPx) {
  switch (fix) {
    case 0: return alignedLocation(r, Align::Middle, bitmap, marginPx);
    case 1: return alignedLocation(r, Align::Left, bitmap, marginPx);
    case 2: return alignedLocation(r, Align::Right, bitmap, marginPx);
    default: return r;
  }
}

}  // namespace tisnar
