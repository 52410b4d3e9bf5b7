#include "output/ui/print_commands.h"

#include <QAction>

#include "editor/flatten.h"
#include "documents/card_controller.h"
#include "output/ui/full_screen_preview.h"
#include "output/ui/print_window.h"
#include "shell/ui/main_actions.h"

namespace tisnar {

PrintCommands::PrintCommands(CardController& controller, QWidget* window)
    : QObject(window),
      controller_(controller),
      printWindow_(new PrintWindow(window)),
      fullScreen_(new FullScreenPreview(window)) {}

PrintCommands::~PrintCommands() {
  // Without a main window (tests) nothing else would free the two windows.
  delete printWindow_;
  delete fullScreen_;
}

PrintCard PrintCommands::currentCard() {
  const TCard& card = controller_.card();
  return {FlattenSave(card.imaga), card.settings.backObrez, card.settings.workingDpi};
}

void PrintCommands::backToBackground() {
  controller_.select(nullptr);
  Q_EMIT finished();
}

void PrintCommands::openPrintWindow(bool forPrinting) {
  if (preflight_ && !preflight_(controller_.card().settings.workingDpi, false)) return;
  if (forPrinting) backToBackground();
  PrintCard card = currentCard();
  // The new-card wizard's unit preference is not kept yet: the fields open in millimetres.
  printWindow_->open(std::move(card.picture), card.bleedMm, card.canvasDpi, forPrinting, false);
  if (!modal_) {
    printWindow_->show();
    return;
  }
  printWindow_->setWindowState(printWindow_->windowState() | Qt::WindowMaximized);
  printWindow_->exec();
}

void PrintCommands::openFullScreen() {
  backToBackground();
  const auto flatten = [this] { return currentCard().picture; };
  if (modal_)
    fullScreen_->run(flatten);
  else
    fullScreen_->present(flatten);
  backToBackground();
}

void PrintCommands::connectActions(const MainActions& a) {
  if (a.printCards) {
    connect(a.printCards, &QAction::triggered, this, [this] { openPrintWindow(true); });
    a.printCards->setEnabled(true);
  }
  if (a.savePrintLayout) {
    connect(a.savePrintLayout, &QAction::triggered, this, [this] { openPrintWindow(false); });
    a.savePrintLayout->setEnabled(true);
  }
  if (a.fullScreenPreview) {
    connect(a.fullScreenPreview, &QAction::triggered, this, [this] { openFullScreen(); });
    a.fullScreenPreview->setEnabled(true);
  }
}

}  // namespace tisnar
