// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preflight_binding.h"

#include "documents/card_controller.h"
#include "output/ui/export_commands.h"
#include "output/ui/full_screen_preview.h"
#include "output/ui/preflight_window.h"
#include "output/ui/print_commands.h"
#include "output/ui/print_window.h"
#include "app/main_window.h"

namespace tisnar {

void bindPreflight(MainWindow& window, CardController& controller, ExportCommands* exports,
                   PrintCommands* prints) {
  // The gate holds window and controller by reference, so both must outlive the export and print
  // commands. Each call builds fresh options from the dpi and CMYK flag it is given and returns
  // runPreflight's result.
  const PreflightGate gate = [&window, &controller](int dpi, bool cmyk) {
    PreflightOptions options;
    options.dpi = dpi;
    options.cmyk = cmyk;
    return runPreflight(controller, options, &window);
  };
  // Either command set may be null; that one then gets no gate.
  if (exports) exports->setPreflight(gate);
  if (prints) prints->setPreflight(gate);
}

}  // namespace tisnar
