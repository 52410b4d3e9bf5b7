// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/open_start_card.h"

#include "documents/card_controller.h"

namespace tisnar {

void openStartCard(CardController& controller, const StartCard& start) {
  if (!start.problem.isEmpty()) controller.reporter().warning(start.problem);
  // Opening reports nothing: what a file lacks takes its default.
  if (start.path.isEmpty())
    (void)controller.openCard(start.kind, start.blank);
  else if (start.isProject)
    (void)controller.openProject(start.kind, start.path);
  else
    (void)controller.openCard(start.kind, 1, start.path);
}

}  // namespace tisnar
