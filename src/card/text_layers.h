// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Card texts as layers: a text is rendered on a scratch bitmap sized to it, copied into a
// bitmap layer at the working resolution and swapped for the layer it replaces. Every
// change of content or style rebuilds the layer; stretching a text with the mouse changes
// its font size and rebuilds it, so it stays sharp. Fixed texts are re-placed at the left
// margin, the centre or the right margin after every rebuild.
//
// A rebuild takes all its inputs as one value (TextRenderRequest): the property panel, the
// data-field edits, the card loader, the design settings and the 1200-dpi rendering each
// fill one, and none of them drives a widget to render a text.

#include "card/card_document.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace tisnar {

/// Rendered in place of an empty text; a layer built from it is hidden.
QString emptyTextMarker();

/// Texts (data fields and free texts) carry tags 1..30.
bool isTextTag(int tag);
/// Whether a layer is a text: a bitmap layer with a text tag.
bool isTextLayer(const TPositionedLayer* layer);

/// Everything one rebuild of a text layer needs.
struct TextRenderRequest {
  /// Tag of the text; -1 takes the tag of the layer being replaced.
  int tag = -1;
  /// The text to show; an empty one renders the hidden marker.
  QString text;
  /// The style to draw in; its `opacity` is the layer's master alpha. Its `fixedPlace` is not
  /// used: a text's fixed place is the card's (the style of its tag), not the request's.
  TextStyle style;
  /// Where the layer's top-left goes, in 600-dpi pixels. Without it the new layer keeps the
  /// top-left of the layer it replaces (0, 0 when it replaces none).
  std::optional<QPointF> position;
  /// The canvas that receives the layer; null: the card's target canvas (the preview
  /// canvas while a high-resolution rendering is built, else the editor's canvas).
  TCanvas* target = nullptr;
  /// Resolution of the rendering; 0: the card's working resolution.
  int workingDpi = 0;
  /// The text's box at 600 dpi, for renderings at higher resolutions; without it the box of
  /// the editor canvas's layer with the same tag is used.
  std::optional<QSize> box600;
};

/// A text layer: a plain bitmap layer that remembers the box it was built in at 600 dpi
/// and the size it was rendered at.
class TTextLayer : public TBitmapLayer {
 public:
  /// Scratch bitmap size of the last 600-dpi rebuild; higher resolutions stretch into it.
  QSize box600() const { return box600_; }
  void setBox600(QSize box) { box600_ = box; }
  /// "Размер" the layer was rendered with (after the minimum of 15).
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size; }

 private:
  QSize box600_;
  int fontSize_ = 0;
};

/// The scratch rendering of one text.
struct RenderedText {
  QImage image;         ///< ARGB32 premultiplied, transparent around the text, right side trimmed
  QString text;         ///< what was drawn (the marker for an empty text)
  bool isMarker = false;
  int size = 0;         ///< "Размер" after the minimum of 15
  int fontHeight = 0;   ///< pixels at the rendering's resolution
  int contourWidth = 0; ///< thickness handed to the renderer; 0 without contour
  int slackSpaces = 5;  ///< spaces of room right of the text before trimming
  QSize untrimmedSize;  ///< the scratch size before trimming
  QPoint origin;        ///< where the text box was drawn: (1, 5), moved by any overhang room
};

/// Minimum "Размер" a text is rendered at, and the least size that gets a contour.
constexpr int kMinTextSize = 15;
constexpr int kMinContourSize = 27;
constexpr int kMaxTextSize = 400;
/// Largest size rendered at all: cards scaled up from smaller ones may exceed 400, damaged
/// files may hold anything.
constexpr int kMaxRenderedSize = 1000;
/// Characters of a text rendered at most (several card widths at the smallest size).
constexpr int kMaxTextLength = 1000;

/// Renders `text` (or the marker when empty) with `style` at `workingDpi` on a scratch bitmap
/// sized to it: (slack + width) × (height + 10), the text drawn at (1, 5), five spaces of
/// slack (six from 26 characters), then trimmed to the ink on the right. Room is added on
/// any side where italics or a thick contour would otherwise be cut off. Sizes above
/// kMaxRenderedSize render at it, and a text too long for the renderer's mask budget is cut
/// short with an ellipsis.
RenderedText RenderSimple(const QString& text, const TextStyle& style, int workingDpi);

/// Builds the layer of a text and puts it in place of its old layer, which it destroys:
/// `replaced` (the text's layer), or else the target canvas's layer of the tag. The new
/// layer keeps the old one's index in the collection and its top-left (unless a position is
/// given); its master alpha is the style's opacity. At 600 dpi on the editor's canvas it stores the box, writes the style into
/// the text style of the tag and moves a fixed text to its place; renderings at higher
/// resolutions change nothing of the card's state. Returns the new layer, or null when
/// nothing was built (`replaced` is not a text; no tag).
TTextLayer* ApplyText(TCard& card, const TextRenderRequest& request, TPositionedLayer* replaced = nullptr);

/// The current text of a text tag: the bound data field's text for tags 10..20, else the
/// free text's string.
QString SetTextId(const TCard& card, int tag);

/// A request that rebuilds the text with `tag` from the card's own state: its current text,
/// stored style and the opacity of its layer, kept position.
TextRenderRequest textRequestFromStyle(const TCard& card, int tag);

/// Who asks for a text refresh.
enum class RefreshTrigger { MouseRelease, ApplyButton };

struct TextRefreshResult {
  TTextLayer* layer = nullptr;  ///< the new layer, or null when nothing was rebuilt
  int size = 0;                 ///< "Размер" for the panel after the refresh
};

/// Re-renders the selected text after a stretch or a panel change: the new size is
/// proportional to the stretch (a mouse release within 2 % rebuilds nothing), at most 400,
/// where the larger stretch is kept by stretching the 400 rendering; the z-index is kept.
/// A rebuild destroys `selection`: the caller selects the returned layer instead.
TextRefreshResult refreshText(TCard& card, TPositionedLayer* selection, const TextStyle& style,
                              RefreshTrigger trigger);

/// Records a fixed place for layers that are not texts (shapes and pictures keep it in
/// their own classes).
using FixRecorder = std::function<void(TPositionedLayer& layer, int posa)>;

/// Moves `layer` horizontally to its fixed place (`posa`: 0 centre, 1 left margin, 2 right
/// margin) on its canvas and records the place: in the text style for texts, through
/// `recordOther` for other layers.
void moveToFixedPlace(TCard& card, TPositionedLayer& layer, int posa, const FixRecorder& recordOther = {});
/// The same move without recording.
void moveToFixedPlaceUnrecorded(TCard& card, TPositionedLayer& layer, int posa);

/// After a change of the margin: every fixed text of the editor's canvas moves to its place.
void replaceFixedTexts(TCard& card);

}  // namespace tisnar
