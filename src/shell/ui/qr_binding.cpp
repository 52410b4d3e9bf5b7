#include "shell/ui/qr_binding.h"

#include <QAction>

#include "documents/card_controller.h"
#include "shell/ui/main_actions.h"
#include "shell/ui/main_window.h"

namespace tisnar {

void bindQrCode(MainWindow& window, CardController& controller) {
  QAction* add = window.actions().addQrCode;
  if (!add) return;
  add->setEnabled(true);
  QObject::connect(add, &QAction::triggered, &controller,
                   [&controller] { controller.addQrCode(); });
}

}  // namespace tisnar
