// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The object page's part for a picture: its thumbnail, crop and replace, grayscale and
// keeping the proportions.

#include <QImage>

#include "editor/object_page_part.h"

class QCheckBox;
class QLabel;

namespace tisnar {

class PicturePart : public ObjectPagePart {
  Q_OBJECT
 public:
  PicturePart();

  void load(const QImage& thumbnail, bool grayscale, bool keepAspect);
  bool grayscale() const;
  bool keepAspect() const;

 Q_SIGNALS:
  void cropRequested();
  void replaceRequested(bool fromCatalogue);
  void grayscaleToggled(bool on);
  void keepAspectToggled(bool on);

 private:
  QLabel* thumbnail_;
  QCheckBox* gray_;
  QCheckBox* keepAspect_;
};

}  // namespace tisnar
