// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/card_document.h"

namespace tisnar {

// The canvas bitmap is sized from the default settings: a US-size card at 600 dpi with no bleed
// starts at 2100 × 1200 pixels.
TCard::TCard(DataRoots dataRoots) : roots(std::move(dataRoots)) {
  canvas.setBitmapSize(settings.bitmapSizePx());
}

QString TCard::freeText(int tag) const {
  const int i = tag - kFirstFreeTextTag;
  return (i >= 0 && i < layerTexts.size()) ? layerTexts.at(i) : QString();
}

void TCard::setFreeText(int tag, const QString& text) {
  const int i = tag - kFirstFreeTextTag;
  // Tags outside 21..30 are ignored. The list is padded with empty texts up to the index, so
  // setting tag 24 on an empty list leaves entries 0..2 empty.
  if (i < 0 || i > kLastFreeTextTag - kFirstFreeTextTag) return;
  while (layerTexts.size() <= i) layerTexts.append(QString());
  layerTexts[i] = text;
}

}  // namespace tisnar
