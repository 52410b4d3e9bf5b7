// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/qr_binding.h"

#include <QAction>

#include "documents/card_controller.h"
#include "shell/ui/main_actions.h"
#include "shell/ui/main_window.h"
#include "shell/ui/property_panel.h"

namespace tisnar {

void bindQrCode(MainWindow& window, CardController& controller) {
  QAction* add = window.actions().addQrCode;
  if (!add) return;
  add->setEnabled(true);
  // As with every added object, the panel turns to the new code's page.
  QObject::connect(add, &QAction::triggered, &controller, [&controller, &window] {
    if (controller.addQrCode()) window.propertyPanel()->showPage(PropertyPanel::ObjectPage);
  });
}

}  // namespace tisnar
