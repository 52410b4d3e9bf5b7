// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The print sheet: copies of the flat card laid out on a sheet of paper at the print
// resolution, with cutting marks. Pure arithmetic over pictures: the print window, its
// "Сохранить макет в файл" and `tisnar-batch sheet` all compose through here, off or on the
// interface thread alike.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/image_writers.h"
#include "platform/status.h"
#include "platform/units.h"

namespace tisnar {

/// Paper formats in the order of the print window's list.
enum class PaperFormat { A3, A4, A5, Letter, A6, SRA4, SRA3 };
constexpr int kPaperFormatCount = 7;

/// Cutting marks drawn around the cards.
enum class CutMarks {
  None,      ///< "Нет"
  Standard,  ///< "Обычные": ticks outside the block of cards
  Crosses,   ///< "Крестики": a cross at every trim corner
  Lines,     ///< "Линии": dashed blue lines across the sheet
};

/// Print resolutions of a sheet.
constexpr int kSheetEconomyDpi = 300;
constexpr int kSheetOptimalDpi = 600;
inline bool isSheetDpi(int dpi) { return dpi == kSheetEconomyDpi || dpi == kSheetOptimalDpi; }

/// Margins are whole millimetres up to this.
constexpr int kMaxSheetMarginMm = 50;

/// A paper's list text ("A4 - 210 x 297 мм"), its short name for the command line ("A4") and
/// its sides in inches as the sheet measures them (millimetres × 0.0394).
struct PaperInfo {
  QString listText;
  QString shortName;
  double shortSideIn = 0;
  double longSideIn = 0;
};
const PaperInfo& paperInfo(PaperFormat paper);
/// The paper a short name names, any case ("a4", "SRA3"); nothing for any other.
std::optional<PaperFormat> paperFromShortName(const QString& name);

/// What the sheet is made of. Lengths are whole millimetres.
struct SheetSettings {
  /// Nothing gives a 0 × 0 sheet, which composition refuses.
  std::optional<PaperFormat> paper = PaperFormat::A4;
  bool landscape = false;
  int dpi = kSheetOptimalDpi;
  int marginTopBottomMm = 10;
  int marginLeftRightMm = 10;
  /// Lowered to the largest spacing that fits (`MezMax`) by composition.
  int spacingMm = 5;
  /// Cards to place; 0 (or more than fit) fills every cell.
  int count = 0;
  CutMarks marks = CutMarks::Standard;
};

/// The sheet's size in pixels at its resolution: round(inches × dpi) each side; 0 × 0 without a
/// paper.
QSize sheetPixelSize(const SheetSettings& settings);

/// The paper in millimetres as the sheet lies (landscape turns it); empty without a paper.
QSizeF sheetPaperMm(const SheetSettings& settings);

/// Writes a composed sheet to `path`: a PDF page is the paper itself, which the sheet's
/// pixels fill; any other format as writeImageFile with the sheet's resolution.
Status writeSheetFile(const QImage& sheet, const SheetSettings& settings, const QString& path,
                      ImageFileFormat format, int jpegQuality = 100);
/// A PDF page of a sheet made with `settings`: the paper.
PdfPageSettings sheetPdfPage(const SheetSettings& settings);

/// Where the cards go. Everything in pixels at the print resolution unless named otherwise.
struct SheetLayout {
  QSize sheet;           ///< SW × SH
  QSize card;            ///< CW × CH, the card scaled by dpi / canvas dpi
  double marginX = 0;    ///< MX
  double marginY = 0;    ///< MY
  int columns = 0;       ///< NC
  int rows = 0;          ///< NR
  int leftoverX = 0;     ///< LW
  int leftoverY = 0;     ///< LH
  int gapX = 0;          ///< GW, the largest even gap across
  int gapY = 0;          ///< GH, the same down
  int maxSpacingMm = 0;  ///< `MezMax`
  int spacingMm = 0;     ///< the spacing used: the setting lowered to `MezMax`
  int spacingPx = 0;     ///< S
  int markUnit = 0;      ///< F
  int bleedPx = 0;       ///< B
  int capacity() const { return columns * rows; }
  /// Top left of the card in cell (row, column).
  int cardX(int column) const;
  int cardY(int row) const;
};

/// The layout of a sheet for a card picture of `cardCanvasSize` pixels at `canvasDpi` with
/// `bleedMm` of bleed. A card larger than the usable area gives a capacity of 0.
SheetLayout sheetLayout(const SheetSettings& settings, QSize cardCanvasSize, int bleedMm = 0,
                        int canvasDpi = 600);

/// How many cards fit; the print window fills its list of card counts with 1 .. capacity.
int sheetCapacity(const SheetSettings& settings, QSize cardCanvasSize, int canvasDpi = 600);

/// What composition gave.
struct SheetResult {
  /// The sheet, 24-bit (RGB888); null when refused or cancelled.
  QImage sheet;
  SheetLayout layout;
  int placed = 0;  ///< cards drawn
  bool cancelled = false;
  Status status;
  /// A copy scaled down for showing and its scale; made by SheetComposer when asked.
  QImage preview;
  double previewZoom = 0;
};

/// Composition's progress: the step done, 1 .. kSheetProgressSteps.
using SheetProgress = std::function<void(int step)>;
constexpr int kSheetProgressSteps = 7;
/// Asked between steps and between cards; true stops the composition.
using SheetCancelled = std::function<bool()>;

/// Composes the sheet from the flat card `cardPicture` (at `canvasDpi`, bleed band included;
/// transparent parts are laid on white). The picture is taken by value and released as soon
/// as its print-resolution copy exists, so that the sheet and at most two card pictures are
/// held at once. A missing paper, an empty card or a sheet that cannot be allocated is refused.
SheetResult composePrintSheet(const SheetSettings& settings, QImage cardPicture, int bleedMm = 0,
                              int canvasDpi = 600, const SheetProgress& progress = {},
                              const SheetCancelled& cancelled = {});

/// Draws one card's cutting marks on a 24-bit sheet (used by composition; public for tests).
void drawCutMarks(QImage& sheet, const SheetLayout& layout, CutMarks marks, int row, int column);

}  // namespace tisnar
