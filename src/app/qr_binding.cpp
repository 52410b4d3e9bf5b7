// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qr_binding.h"

#include <QAction>

#include "documents/card_controller.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/property_panel.h"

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
