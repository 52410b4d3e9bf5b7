// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ui/print_commands.h"

#include <QAction>

#include "database/record_store.h"
#include "documents/card_controller.h"
#include "documents/card_io.h"
#include "card/flatten.h"
#include "output/staff_sheets.h"
#include "output/ui/full_screen_preview.h"
#include "output/ui/print_window.h"
#include "texts/named_texts.h"

namespace tisnar {

PrintCommands::PrintCommands(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* window)
    : QObject(window),
      controller_(controller),
      reporter_(reporter),
      roots_(std::move(roots)),
      printWindow_(new PrintWindow(reporter_, window)),
      fullScreen_(new FullScreenPreview(window)) {}

PrintCommands::~PrintCommands() {
  // Without a main window (tests) nothing else would free the two windows.
  delete printWindow_;
  delete fullScreen_;
}

PrintCard PrintCommands::currentCard() {
  const TCard& card = controller_.card();
  return {flattenCanvas(card.canvas), card.settings.bleedMm, card.settings.workingDpi};
}

void PrintCommands::setRecordStore(RecordStore* store) {
  store_ = store;
  if (!store_) {
    printWindow_->setStaffSource({});
    return;
  }
  StaffSource source;
  source.companies = [this] { return companiesByNumber(*store_); };
  source.readStaff = [this](int number, CompanyStaff* staff) {
    return readCompanyStaff(*store_, number, staff);
  };
  source.cardMaker = [this](StaffCardMaker* maker) {
    // The card as it stands goes to a project file of its own; each employee's card is loaded
    // from that, so the open card and its undo steps are never touched.
    staffCardDir_ = std::make_unique<QTemporaryDir>();
    if (!staffCardDir_->isValid())
      return Status::failure(namedText(NamedText::MSG_STAFF_CARDS_NOT_MADE),
                             staffCardDir_->errorString());
    const QString stem = staffCardDir_->filePath(QStringLiteral("card"));
    Status saved;
    controller_.outputWith([&](TCard& card) { saved = saveCardFiles(card, stem, true, true, true); });
    if (!saved) return saved;
    *maker = staffCardFromFile(stem + QStringLiteral(".prgi"), controller_.card().settings, roots_);
    return Status{};
  };
  source.cardCompany = [this] { return controller_.dataField(DataField::vnCompany); };
  printWindow_->setStaffSource(std::move(source));
}

void PrintCommands::backToBackground() {
  controller_.select(nullptr);
  Q_EMIT finished();
}

void PrintCommands::openPrintWindow(bool forPrinting) {
  // The sheet is printed at the resolution the print window keeps from its last use.
  if (preflight_ && !preflight_(printWindow_->settings().dpi, false)) return;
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

}  // namespace tisnar
