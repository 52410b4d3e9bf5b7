// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/card_start.h"

#include "catalogues/card_catalogue.h"
#include "documents/card_controller.h"

namespace tisnar {

namespace {

// The size and bleed decide the canvas the loader prepares, so they are set just before a
// load, which starts the card's history afresh anyway.
void applyFormat(CardController& controller, const CardFormat& format) {
  CardSettings& s = controller.card().settings;
  s.sizeChoice = format.size;
  if (format.size == SizeChoice::vaPro) {
    s.widthMm = format.widthMm;
    s.heightMm = format.heightMm;
  } else {
    const QSize mm = standardSizeMm(format.size);
    s.widthMm = mm.width();
    s.heightMm = mm.height();
  }
  s.bleedMm = format.useBleed ? format.bleedMm : 0;
}

}  // namespace

Status openTemplate(CardController& controller, CardKind kind, const QString& thumbnail,
                    const CardFormat& format) {
  QString file;
  if (Status st = cardFileOfThumbnail(controller.roots(), thumbnail, &file); !st) return st;
  applyFormat(controller, format);
  if (format.data) controller.setDataFields(*format.data);
  return controller.openCard(kind, 1, file);
}

Status openSavedProject(CardController& controller, CardKind kind, const QString& thumbnail) {
  QString file;
  if (Status st = cardFileOfThumbnail(controller.roots(), thumbnail, &file); !st) return st;
  return controller.openProject(kind, file);
}

void loadDefaultCard(CardController& controller) {
  // What the blank lacks takes its default; there is nothing to report.
  (void)controller.openCard(
      CardKind::ckBusinessCard, 1,
      blankFolder(controller.roots(), CardKind::ckBusinessCard) + QStringLiteral("5.prgi"));
  controller.select(nullptr);
}

bool canvasEmpty(const CardController& controller) {
  return controller.card().canvas.layers().count() == 0;
}

}  // namespace tisnar
