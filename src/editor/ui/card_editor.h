#pragma once

#include "documents/card_io.h"
#include "editor/card_document.h"
#include "editor/grid.h"
#include "editor/object_commands.h"
#include "editor/shape_operations.h"
#include "editor/ui/background_page.h"
#include "editor/ui/canvas_view.h"
#include "editor/ui/grid_page.h"
#include "editor/ui/object_page.h"
#include "platform/status.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace tisnar {

class SelectionController;

/// The editor of the one open card: it owns the card, its canvas control, the selection and
/// the property pages, and carries out the object commands. The main window places the
/// widgets and routes its menu commands here; questions and errors go through hooks so the
/// editor needs no window of its own.
class CardEditor : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    /// A Yes/No question; true for Yes.
    std::function<bool(const QString& question)> ask;
    /// A warning with an OK button.
    std::function<void(const QString& message)> warn;
    /// An error for the error window.
    std::function<void(const Status& status)> error;
    /// The open-picture dialog; empty when cancelled.
    std::function<QString()> choosePictureFile;
  };

  explicit CardEditor(QObject* parent = nullptr);
  ~CardEditor() override;

  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  TCard& card() { return card_; }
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

  /// Rebuilds the card view after its content was replaced (a card was loaded).
  void cardReplaced();

  // ---- cards as files
  /// Loads blank `num` of `kind`, or the card file `path` when given, as a new card.
  Status openCard(CardKind kind, int num, const QString& path = {});
  /// Opens a saved project of `kind`.
  Status openProject(CardKind kind, const QString& path);
  /// "Сохранить проект" under a name the user typed (checked as a file name).
  Status saveProject(const QString& typedName, QString* savedPath = nullptr);
  /// "Сохранить как шаблон": the user's own template folder of the card's kind.
  Status saveTemplate(QString* savedPath = nullptr);
  /// "Вернуться к исходному".
  Status revertToOriginal();
  /// "Обновить данные на визитке": every data text follows its field.
  void refreshDataTexts();
  /// "Копировать визитку": the flat card.
  QImage cardPicture();
  const LoadOrigin& origin() const { return origin_; }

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
  /// A card of another kind is open: the status bar and the data edits follow.
  void cardKindChanged(tisnar::CardKind kind);

 private:
  void loadPanel(TPositionedLayer* layer);
  void onPressed(TPositionedLayer* layer, QPointF bitmapPos, Qt::MouseButton button);
  void onReleased(TPositionedLayer* layer);
  void onHovered(QPointF bitmapPos);
  void applyTextFromPanel();
  void applyShapeFromPanel();
  void applyLineFromPanel();
  void applyOpacity(int value);
  void applyFix();
  void applyGrayscale(bool on);
  void applyKeepAspect(bool on);
  void freeTextEdited(const QString& text);
  void startDropper(DropperTarget target);
  void finishDropper(QPointF bitmapPos);
  QColor colorUnderPointer(QPointF bitmapPos) const;
  void selectNew(TPositionedLayer* layer);
  void reselect();
  std::optional<int> allocateTag(LayerKind kind);
  void updateZOrderEnabling();
  void warn(const QString& message) const;
  void report(const Status& status) const;

  TCard card_;
  GridSettings grid_;
  Hooks hooks_;
  // The window adopts these widgets and may free them first.
  QPointer<CanvasView> view_;
  SelectionController* selectionController_ = nullptr;
  QPointer<ObjectPage> objectPage_;
  QPointer<GridPage> gridPage_;
  QPointer<BackgroundPage> backgroundPage_;
  std::optional<DropperTarget> dropper_;
  std::optional<int> backgroundDropper_;
  int currentDataTag_ = 0;
  LoadOrigin origin_;
};

}  // namespace tisnar
