// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/card_document.h"

namespace tisnar {

// imaga takes its bitmap size from the settings as soon as the card exists.
TCard::TCard(DataRoots dataRoots) : roots(std::move(dataRoots)) {
  imaga.setBitmapSize(settings.bitmapSizePx());
}

QString TCard::freeText(int tag) const {
  const int i = tag - kFirstFreeTextTag;
  return (i >= 0 && i < slTextLayer.size()) ? slTextLayer.at(i) : QString();
}

// Tags outside the free-text range are ignored. The list is padded with empty strings, so a later
// tag can be set before earlier ones.
void TCard::setFreeText(int tag, const QString& text) {
  const int i = tag - kFirstFreeTextTag;
  if (i < 0 || i > kLastFreeTextTag - kFirstFreeTextTag) return;
  while (slTextLayer.size() <= i) slTextLayer.append(QString());
  slTextLayer[i] = text;
}

}  // namespace tisnar
