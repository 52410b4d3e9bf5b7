// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export commands of the main window: "Сохранить визитку в PDF", the three resolutions
// of "Сохранить как изображение" and the formats of the "Сохранить как..." button. Each
// asks for a file in a save dialog with a picture preview, renders the card at its
// resolution, writes it in the chosen format and then shows the card's background page.

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "output/export.h"
#include "output/preflight.h"
#include "platform/status.h"
#include "platform/reporter.h"

class QAction;
class QWidget;

namespace tisnar {

class CardController;

/// What the save dialog of an export command offers.
struct ExportDialogRequest {
  QString title;
  /// Filters in the command's order, e.g. "JPEG (*.jpg)", "TIFF (RGB) (*.tif)".
  QStringList filters;
  /// The folder it opens in.
  QString directory;
};

/// What the user chose in it: the name as typed (with its folder) and the filter.
struct ExportDialogChoice {
  QString path;
  int filterIndex = 0;
};

/// The save dialog; nothing when it was cancelled.
using ExportDialog = std::function<std::optional<ExportDialogChoice>(const ExportDialogRequest&)>;

/// The program's save dialog for exported cards: the request's filters and a preview of the
/// picture under the cursor.
std::optional<ExportDialogChoice> showExportSaveDialog(QWidget* parent,
                                                       const ExportDialogRequest& request);

/// The export commands of the open card.
class ExportCommands : public QObject {
  Q_OBJECT
 public:
  /// Renders the card's export picture at a resolution (default: exportPicture).
  using Renderer = std::function<QImage(TCard& card, int dpi)>;

  ExportCommands(CardController& controller, const Reporter& reporter, QWidget* window);

  /// The save dialog (default: showExportSaveDialog over the window).
  void setDialog(ExportDialog dialog);
  void setRenderer(Renderer renderer) { renderer_ = std::move(renderer); }
  /// Asked before the save dialog; a false answer ends the command.
  void setPreflight(PreflightGate gate) { preflight_ = std::move(gate); }
  /// The user's settings, read at each export (rich black); none: the defaults.
  void setSettings(const SettingsStore* settings) { settings_ = settings; }

  /// Runs `command` when `action` is triggered, and enables the action.
  void connectAction(QAction* action, ExportCommand command);

  /// Runs one command; returns the file written, or an empty string when the dialog was
  /// cancelled, the replacement refused or the write failed. Questions and failures go
  /// through the controller's reporter.
  QString run(ExportCommand command);

  /// The folder the next dialog opens in: the last one a file was exported to.
  QString lastDirectory() const { return lastDirectory_; }

 Q_SIGNALS:
  /// A card was written to `path`.
  void exported(const QString& path);
  /// A command rendered the card (written or not): the panel shows the card as a whole.
  void finished();

 private:
  CardController& controller_;
  const Reporter& reporter_;  ///< the program's one reporter (the app plugs in message boxes)
  QWidget* window_;
  ExportDialog dialog_;
  Renderer renderer_;
  PreflightGate preflight_;
  const SettingsStore* settings_ = nullptr;
  QString lastDirectory_;
};

}  // namespace tisnar
