// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/card_start.h"

#include "catalogues/card_catalogue.h"
#include "documents/card_controller.h"

namespace tisnar {

Status openTemplate(CardController& controller, CardKind kind, const QString& thumbnail,
                    const CardFormat& format) {
  QString file;
  // A failure returns before the controller is touched, which is why the open card stays.
  if (Status st = cardFileOfThumbnail(controller.roots(), thumbnail, &file); !st) return st;
  // Bleed is passed as 0 when it is not used. The wizard's bleedMm itself is left as it is.
  const CardSize size{format.size, format.widthMm, format.heightMm, format.useBleed ? format.bleedMm : 0};
  return controller.openCardAtSize(kind, 1, file, size, format.data);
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
  // Nothing is selected once the default card is shown.
  controller.select(nullptr);
}

bool canvasEmpty(const CardController& controller) {
  return controller.card().canvas.layers().count() == 0;
}

}  // namespace tisnar
