// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/debug_binding.h"

#include "documents/card_controller.h"
#include "texts/named_texts.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app/message_box.h"

#include <QAction>
#include <QString>

namespace tisnar {

// The path is built by plain concatenation, so the two parts are separated only if programFolder
// already ends with a separator.
QString templateLocalizationFolder(const MainWindow& window) {
  return window.roots().programFolder + QStringLiteral("Localization/");
}

void bindDebugCommands(MainWindow& window, CardController& controller) {
  QAction* action = window.actions().debugLocalizeTemplates;
  QObject::connect(action, &QAction::triggered, &controller, [&window, &controller] {
    runGuarded([&] {
      const QString folder = templateLocalizationFolder(window);
      const PreviewRegeneration run = controller.regenerateTemplatePreviews(folder);
      // Every card found is either written or skipped. Zero found gets its own message naming the
      // folder. Any skipped card turns the result into a failure with skipped and total counts,
      // plus the skipped entries one per line.
      const qsizetype total = run.written.size() + run.skipped.size();
      if (total == 0) {
        showFailure(Status::failure(fixed_text::kThumbnailsNoCards.toString().arg(folder)));
      } else if (!run.skipped.isEmpty()) {
        showFailure(Status::failure(
            fixed_text::kThumbnailsFailed.toString().arg(run.skipped.size()).arg(total),
            run.skipped.join(u'\n')));
      } else {
        showMessage(QMessageBox::Information, fixed_text::kThumbnailsDone.toString());
      }
      return true;
    });
  });
  // The command becomes usable only after it is connected.
  action->setEnabled(true);
}

}  // namespace tisnar
