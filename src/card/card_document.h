// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one open card of the editor: its settings, its canvas with the object layers, the
// text styles and texts, and the auxiliary canvases that renderings use. Editor operations
// (background, shapes, texts, selection, saving) are functions over this state; none of
// them reads a widget.

#include "card/canvas.h"
#include "card/card_model.h"
#include "platform/paths.h"

#include <QStringList>

#include <array>

namespace tisnar {

class TCard {
 public:
  explicit TCard(DataRoots roots = {});

  CardSettings settings;
  /// The canvas shown in the editor.
  TCanvas canvas;
  /// The canvas on which 1200-dpi renderings of the whole card are built.
  TCanvas previewImage;
  /// Where the shipped content and the user's files are.
  DataRoots roots;

  TextStyles styles;
  /// Texts of free-text layers: entry t − 21 belongs to tag t.
  QStringList layerTexts;
  /// Current texts of the eleven data fields, in tag order.
  std::array<QString, kDataFieldCount> dataTexts;

  int workingDpi() const { return settings.workingDpi; }
  int MarginPx() const { return settings.MarginPx(); }
  int BleedPx() const { return settings.BleedPx(); }

  QString dataText(DataField f) const { return dataTexts[size_t(f)]; }
  void setDataText(DataField f, const QString& text) { dataTexts[size_t(f)] = text; }
  /// The text of the free text with `tag`; empty when the list has no entry for it.
  QString freeText(int tag) const;
  void setFreeText(int tag, const QString& text);
};

}  // namespace tisnar
