// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The print commands of the main window: "Печать визиток", "Сохранить макет для печати" and
// "Полноэкранный просмотр". They hand the card's flat picture to the print window and the
// full-screen preview, which read nothing of the editor themselves.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

// The windows' full types: the accessors below hand out their QPointers.
#include "output/ui/full_screen_preview.h"
#include "output/ui/print_window.h"

#include "output/preflight.h"
#include "platform/paths.h"
#include "platform/reporter.h"

namespace tisnar {

class CardController;
class RecordStore;

/// What the print window needs of the card.
struct PrintCard {
  QImage picture;  ///< the flat card with its bleed band, at the canvas resolution
  int bleedMm = 0;
  int canvasDpi = 600;
};

class PrintCommands : public QObject {
  Q_OBJECT
 public:
  PrintCommands(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* window);
  ~PrintCommands() override;

  /// The one place the print commands read the card.
  PrintCard currentCard();

  /// Fills the print window from the card and shows it, maximized and modal.
  void openPrintWindow(bool forPrinting);
  /// Shows the card alone, full screen, until a click or Esc.
  void openFullScreen();

  PrintWindow* printWindow() const { return printWindow_; }
  FullScreenPreview* fullScreenPreview() const { return fullScreen_; }
  /// The contact database "Печать для всех сотрудников..." prints from; without one the print
  /// window does not offer it.
  void setRecordStore(RecordStore* store);

  /// Whether the windows are shown modally (tests switch it off to act on them).
  void setModal(bool modal) { modal_ = modal; }
  /// Asked before the print window opens; a false answer ends the command.
  void setPreflight(PreflightGate gate) { preflight_ = std::move(gate); }

 Q_SIGNALS:
  /// The card was flattened for a window: the panel shows the card as a whole.
  void finished();

 private:
  void backToBackground();

  CardController& controller_;
  const Reporter& reporter_;  ///< the program's one reporter (the app plugs in message boxes)
  const DataRoots roots_;
  QPointer<PrintWindow> printWindow_;
  QPointer<FullScreenPreview> fullScreen_;
  bool modal_ = true;
  RecordStore* store_ = nullptr;
  /// The copy of the card the staff's cards are built from.
  std::unique_ptr<QTemporaryDir> staffCardDir_;
  PreflightGate preflight_;
};

}  // namespace tisnar
