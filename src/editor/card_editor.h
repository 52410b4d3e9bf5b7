// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/card_controller.h"
#include "card/card_document.h"
#include "card/grid.h"
#include "card/object_commands.h"
#include "card/shape_operations.h"
#include "editor/background_page.h"
#include "editor/canvas_view.h"
#include "editor/grid_page.h"
#include "editor/object_page.h"
#include "platform/status.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace tisnar {

class SelectionController;

/// The editing view of the one open card: its canvas control, the selection frame and the
/// property pages, all showing the card controller's card. Mouse work and panel edits are
/// turned into the controller's operations; nothing here changes the card by itself. The
/// main window places the widgets and routes its menu commands here.
class CardEditor : public QObject {
  Q_OBJECT
 public:
  explicit CardEditor(CardController& controller, const Reporter& reporter, DataRoots roots, QObject* parent = nullptr);
  ~CardEditor() override;

  /// The open-picture dialog; it gives an empty path when cancelled.
  void setPictureChooser(std::function<QString()> chooser) { choosePictureFile_ = std::move(chooser); }

  CardController& controller() { return controller_; }
  const TCard& card() const { return controller_.card(); }
  GridSettings& grid() { return grid_; }
  CanvasView* canvasView() const { return view_; }
  ObjectPage* objectPage() const { return objectPage_; }
  GridPage* gridPage() const { return gridPage_; }
  BackgroundPage* backgroundPage() const { return backgroundPage_; }

  TPositionedLayer* selection() const;
  /// Selects a layer (or nothing) and loads the panel from it.
  void setSelection(TPositionedLayer* layer);
  /// Whether the selection may be deleted ("Удалить" of the "Объект" menu: tags above 20).
  bool canDeleteSelection() const;

  // ---- object commands
  void addText();
  void addRectangle();
  void addOval();
  void addLine(LineCommand command);
  /// Asks for a picture file and adds it.
  void addPictureFromFile();
  /// Adds the picture in `path`; false when it could not be added.
  bool addPicture(const QString& path, bool fromCatalogue = false, const QString& group = {});
  void duplicateSelection();
  /// Asks "Удалить выделенный слой?" and deletes the selection on Yes.
  void deleteSelection();
  void arrange(ZOrder order);
  void alignSelection(Align align);
  void zoomIn();
  void zoomOut();
  void zoomFit();
  void zoom100();

  // ---- data fields
  /// A press in the edit of a data field: that field's text becomes the selection.
  void dataFieldActivated(int tag);
  /// The text of a data field changed: its text on the card follows at once.
  void dataFieldEdited(int tag, const QString& text);

 Q_SIGNALS:
  /// The object tab shows (with its caption) or hides.
  void objectTabChanged(bool visible, const QString& caption);
  /// The panel should show the background page (a click on the empty card).
  void backgroundPageRequested();
  /// The panel should show the object page.
  void objectPageRequested();
  /// The highlight frame of a data field (tag 10..20) shows; 0 hides them all.
  void dataFieldHighlighted(int tag);
  /// The edit of a data field takes the focus, caret at the end.
  void dataFieldFocusRequested(int tag);
  /// Enabling of the z-order commands after a selection or a move.
  void zOrderEnablingChanged(bool up, bool down);
  /// The selection changed; `deletable` is false for data texts.
  void selectionChanged(bool hasSelection, bool deletable);

 private:
  void cardReplaced();
  void showSelection(TPositionedLayer* layer);
  void loadPanel(TPositionedLayer* layer);
  void onPressed(TPositionedLayer* layer, QPointF bitmapPos, Qt::MouseButton button);
  void onReleased(TPositionedLayer* layer);
  void onHovered(QPointF bitmapPos);
  void applyTextFromPanel();
  void applyShapeFromPanel();
  void applyLineFromPanel();
  void applyFix();
  void freeTextEdited(const QString& text);
  void startDropper(DropperTarget target);
  void finishDropper(QPointF bitmapPos);
  QColor colorUnderPointer(QPointF bitmapPos) const;
  void updateZOrderEnabling();

  CardController& controller_;
  const Reporter& reporter_;  ///< the program's one reporter (the app plugs in message boxes)
  const DataRoots roots_;
  GridSettings grid_;
  std::function<QString()> choosePictureFile_;
  // The window adopts these widgets and may free them first.
  QPointer<CanvasView> view_;
  SelectionController* selectionController_ = nullptr;
  QPointer<ObjectPage> objectPage_;
  QPointer<GridPage> gridPage_;
  QPointer<BackgroundPage> backgroundPage_;
  std::optional<DropperTarget> dropper_;
  std::optional<int> backgroundDropper_;
  int currentDataTag_ = 0;
};

}  // namespace tisnar
