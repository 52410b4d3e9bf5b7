// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "card/card_model.h"
#include "platform/large_image.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

using units::kSheetBleedInchPerMm;
using units::kSheetInchPerMm;

/// Pixels of `mm` millimetres on the sheet, unrounded.
double sheetPx(double mm, int dpi) { return mm * kSheetInchPerMm * dpi; }

// Non-finite input gives 0, and the clamp keeps the int conversion in range. Truncation goes
// toward zero, so 3.9 gives 3 and -0.5 gives 0.
int truncToward0(double v) {
  if (!std::isfinite(v)) return 0;
  return int(std::clamp(std::trunc(v), -2.0e9, 2.0e9));
}

struct Rgb {
  uchar r, g, b;
};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

/// Pixel writes clipped to the sheet: marks that fall outside it are dropped.
class SheetPen {
 public:
  // The pen keeps a reference and reads the size once, so the sheet must outlive the pen and must
  // not be resized while it is used.
  explicit SheetPen(QImage& sheet) : sheet_(sheet), w_(sheet.width()), h_(sheet.height()) {}

  void dot(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    // Writes three bytes per pixel in red, green, blue order, so the sheet must be Format_RGB888.
    uchar* p = sheet_.scanLine(y) + 3 * size_t(x);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
  /// Pixels [y0, y1) of column x; with `dashed`, two drawn and two left out from y0.
  void vertical(int x, int y0, int y1, Rgb c, bool dashed = false) {
    if (x < 0 || x >= w_) return;
    for (int y = std::max(y0, 0), end = std::min(y1, h_); y < end; ++y)
      if (!dashed || (y - y0) % 4 < 2) dot(x, y, c);
  }
  // The horizontal twin of vertical: it is clipped the same way, and its dash phase is counted
  // from x0.
  void horizontal(int y, int x0, int x1, Rgb c, bool dashed = false) {
    if (y < 0 || y >= h_) return;
    for (int x = std::max(x0, 0), end = std::min(x1, w_); x < end; ++x)
      if (!dashed || (x - x0) % 4 < 2) dot(x, y, c);
  }

 private:
  QImage& sheet_;
  int w_, h_;
};

/// The card laid on white paper, 24-bit. Premultiplied colour over white is the colour plus
/// what the alpha leaves of white.
QImage opaqueCard(const QImage& card) {
  // Other formats are converted first, because the loop below relies on premultiplied colour.
  const QImage src = card.format() == QImage::Format_ARGB32_Premultiplied
                         ? card
                         : card.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage out(src.size(), QImage::Format_RGB888);
  if (out.isNull()) return out;
  for (int y = 0; y < src.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    uchar* o = out.scanLine(y);
    for (int x = 0; x < src.width(); ++x, o += 3) {
      const QRgb p = in[x];
      // With premultiplied colour each channel is at most alpha, so adding 255 - alpha never
      // passes 255. For example, half-transparent red (128, 0, 0, alpha 128) gives (255, 127,
      // 127).
      const int white = 255 - qAlpha(p);
      o[0] = uchar(qRed(p) + white);
      o[1] = uchar(qGreen(p) + white);
      o[2] = uchar(qBlue(p) + white);
    }
  }
  return out;
}

/// Copies the 24-bit card onto the sheet with its top left at (x, y), clipped.
void placeCard(QImage& sheet, const QImage& card, int x, int y) {
  // The range is clipped to both the sheet and the card. The source offset x0 - x skips the card
  // columns that lie left of the sheet.
  const int x0 = std::max(x, 0), x1 = std::min(x + card.width(), sheet.width());
  const int y0 = std::max(y, 0), y1 = std::min(y + card.height(), sheet.height());
  if (x0 >= x1 || y0 >= y1) return;
  const size_t bytes = 3 * size_t(x1 - x0);
  for (int row = y0; row < y1; ++row)
    std::memcpy(sheet.scanLine(row) + 3 * size_t(x0),
                card.constScanLine(row - y) + 3 * size_t(x0 - x), bytes);
}

/// Fills the sheet with white except where the first `count` cards will lie: those pixels are
/// all written by the opaque cards, and skipping them spares most of a pass over the sheet.
void whitePaper(QImage& sheet, const SheetLayout& l, int count) {
  const int width = sheet.width();
  for (int y = 0; y < sheet.height(); ++y) {
    uchar* line = sheet.scanLine(y);
    int cardsInRow = 0;
    if (l.card.height() > 0 && l.columns > 0) {
      // Works out which card row this scan line would fall in. The test below rejects lines above
      // the first row, lines in the spacing between rows, and lines past the last row.
      const int row = (y - l.cardY(0)) / (l.card.height() + l.spacingPx);
      // In a partly filled last row only the cards actually placed leave holes. For example, a
      // count of 10 with 4 columns leaves 2 holes in row 2, and the rest of that line is made
      // white.
      if (y >= l.cardY(0) && row < l.rows && y < l.cardY(row) + l.card.height())
        cardsInRow = std::clamp(count - row * l.columns, 0, l.columns);
    }
    int x = 0;
    for (int j = 0; j < cardsInRow; ++j) {
      const int left = std::clamp(l.cardX(j), 0, width);
      if (left > x) std::memset(line + 3 * size_t(x), 0xFF, 3 * size_t(left - x));
      // max keeps x from stepping back when a card starts left of where the previous one ended or
      // is clipped.
      x = std::max(x, std::clamp(l.cardX(j) + l.card.width(), 0, width));
    }
    if (x < width) std::memset(line + 3 * size_t(x), 0xFF, 3 * size_t(width - x));
  }
}

}  // namespace

const PaperInfo& paperInfo(PaperFormat paper) {
  // Millimetre sizes × 0.0394, as the sheet measures paper.
  static const PaperInfo kPapers[kPaperFormatCount] = {
      {QStringLiteral("A3 - 297 x 420 мм"), QStringLiteral("A3"), 297 * kSheetInchPerMm,
       420 * kSheetInchPerMm},
      {QStringLiteral("A4 - 210 x 297 мм"), QStringLiteral("A4"), 210 * kSheetInchPerMm,
       297 * kSheetInchPerMm},
      {QStringLiteral("A5 - 148 x 210 мм"), QStringLiteral("A5"), 148 * kSheetInchPerMm,
       210 * kSheetInchPerMm},
      {QStringLiteral("Letter - 8.5 x 11 дюймов"), QStringLiteral("Letter"),
       215.9 * kSheetInchPerMm, 279.4 * kSheetInchPerMm},
      {QStringLiteral("A6 - 148 x 105 мм"), QStringLiteral("A6"), 105 * kSheetInchPerMm,
       148 * kSheetInchPerMm},
      {QStringLiteral("Обрезной SRA4"), QStringLiteral("SRA4"), 225 * kSheetInchPerMm,
       320 * kSheetInchPerMm},
      {QStringLiteral("Обрезной SRA3"), QStringLiteral("SRA3"), 320 * kSheetInchPerMm,
       450 * kSheetInchPerMm},
  };
  // A value outside the enum is clamped to the first or last paper instead of reading past the
  // table.
  return kPapers[std::clamp(int(paper), 0, kPaperFormatCount - 1)];
}

std::optional<PaperFormat> paperFromShortName(const QString& name) {
  for (int i = 0; i < kPaperFormatCount; ++i)
    if (paperInfo(PaperFormat(i)).shortName.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
      return PaperFormat(i);
  return std::nullopt;
}

QSize sheetPixelSize(const SheetSettings& s) {
  // Without a paper or a positive dpi the size is 0 × 0, which composePrintSheet reports as no
  // paper.
  if (!s.paper || s.dpi <= 0) return {0, 0};
  const PaperInfo& p = paperInfo(*s.paper);
  // Each side is rounded half to even. For example, A4's short side is 210 × 0.0394 = 8.274
  // inches, which is 2482 pixels at 300 dpi.
  const int shortSide = roundHalfEven(p.shortSideIn * s.dpi);
  const int longSide = roundHalfEven(p.longSideIn * s.dpi);
  // Landscape only swaps the two pixel sides.
  return s.landscape ? QSize(longSide, shortSide) : QSize(shortSide, longSide);
}

QSizeF sheetPaperMm(const SheetSettings& s) {
  if (!s.paper) return {};
  // The papers are kept in the sheet's inches; a millimetre is exactly kSheetInchPerMm of them.
  const PaperInfo& p = paperInfo(*s.paper);
  const QSizeF portrait(p.shortSideIn / kSheetInchPerMm, p.longSideIn / kSheetInchPerMm);
  return s.landscape ? portrait.transposed() : portrait;
}

PdfPageSettings sheetPdfPage(const SheetSettings& s) {
  PdfPageSettings page;
  page.dpi = s.dpi;
  page.pageMm = sheetPaperMm(s);
  return page;
}

Status writeSheetFile(const QImage& sheet, const SheetSettings& s, const QString& path,
                      ImageFileFormat format, int jpegQuality) {
  if (isPdfFormat(format)) {
    PdfDocumentSettings document;
    if (format == ImageFileFormat::PdfX) document.colour = PdfColour::PdfX1a;
    return writePdf(sheet, path, sheetPdfPage(s), document);
  }
  return writeImageFile(sheet, path, format, s.dpi, jpegQuality);
}

int SheetLayout::cardX(int column) const {
  // A spacing comes before every column, the first included, but rows get none above the first.
  // For example, with margin 100, card 500 and spacing 20, column 0 is at 120 and column 1 at 640,
  // while row 0 is at 100 and row 1 at 620.
  return roundHalfEven(marginX) + column * card.width() + (column + 1) * spacingPx;
}

int SheetLayout::cardY(int row) const {
  return roundHalfEven(marginY) + row * card.height() + row * spacingPx;
}

SheetLayout sheetLayout(const SheetSettings& s, QSize cardCanvasSize, int bleedMm, int canvasDpi) {
  SheetLayout l;
  l.sheet = sheetPixelSize(s);
  if (l.sheet.isEmpty() || canvasDpi <= 0) return l;
  // The card keeps its physical size on paper. For example, 1050 canvas pixels at 300 dpi become
  // 2100 pixels when printed at 600.
  const double scale = double(s.dpi) / canvasDpi;
  l.card = QSize(roundHalfEven(cardCanvasSize.width() * scale),
                 roundHalfEven(cardCanvasSize.height() * scale));
  if (l.card.isEmpty()) return l;

  // The margins are clamped to 0 through kMaxSheetMarginMm before being converted to pixels.
  const int marginLR = std::clamp(s.marginLeftRightMm, 0, kMaxSheetMarginMm);
  const int marginTB = std::clamp(s.marginTopBottomMm, 0, kMaxSheetMarginMm);
  l.marginX = sheetPx(marginLR, s.dpi);
  l.marginY = sheetPx(marginTB, s.dpi);
  const double usableW = l.sheet.width() - 2 * l.marginX;
  const double usableH = l.sheet.height() - 2 * l.marginY;

  const int cw = l.card.width(), ch = l.card.height();
  // The counts ignore spacing; the spacing is fitted into whatever is left over afterwards.
  l.columns = truncToward0(usableW / cw);
  l.rows = truncToward0(usableH / ch);
  l.leftoverX = roundHalfEven(usableW - double(cw) * l.columns);
  l.leftoverY = roundHalfEven(usableH - double(ch) * l.rows);
  // Truncation toward zero gives 0 columns for a slightly negative usable width and leaves the
  // leftover negative, so one column fewer is tried. The counts are brought back to zero just
  // below.
  if (l.leftoverX < 0) {
    --l.columns;
    l.leftoverX = roundHalfEven(usableW - double(cw) * l.columns);
  }
  // A usable area below nothing (margins wider than the paper) fits no card; the gaps must
  // not be divided by a count of zero or less.
  if (l.columns <= 0 || l.rows <= 0) {
    l.columns = std::max(l.columns, 0);
    l.rows = std::max(l.rows, 0);
  }
  l.leftoverX = std::max(l.leftoverX, 0);
  l.leftoverY = std::max(l.leftoverY, 0);

  // The leftover is split into one more gap than there are cards, counting both outer sides. For
  // example, 300 pixels left with 2 columns gives gaps of 100. The smaller axis's gap caps the
  // spacing, so the cards stay inside the margins.
  l.gapX = roundHalfEven(double(l.leftoverX) / (l.columns + 1));
  l.gapY = roundHalfEven(double(l.leftoverY) / (l.rows + 1));
  const int gap = std::min(l.gapX, l.gapY);
  // The cap is kept in whole millimetres, rounded half to even, and the requested spacing is
  // clamped to it.
  l.maxSpacingMm = std::max(0, roundHalfEven(gap / (s.dpi * kSheetInchPerMm)));
  l.spacingMm = std::clamp(s.spacingMm, 0, l.maxSpacingMm);
  l.spacingPx = roundHalfEven(sheetPx(l.spacingMm, s.dpi));
  // The cut-mark length unit is 3 % of the card height, for example 63 pixels for a 2100-pixel
  // card.
  l.markUnit = roundHalfEven(ch * 0.03);
  // The bleed uses its own inch-per-millimetre factor, and a bleed of zero or less gives no inset.
  l.bleedPx = bleedMm > 0 ? roundHalfEven(bleedMm * kSheetBleedInchPerMm * s.dpi) : 0;
  return l;
}

int sheetCapacity(const SheetSettings& settings, QSize cardCanvasSize, int canvasDpi) {
  // The bleed doesn't change how many cards fit, so 0 is passed.
  return sheetLayout(settings, cardCanvasSize, 0, canvasDpi).capacity();
}

void drawCutMarks(QImage& sheet, const SheetLayout& l, CutMarks marks, int i, int j) {
  if (marks == CutMarks::None) return;
  SheetPen pen(sheet);
  const int cw = l.card.width(), ch = l.card.height();
  const int x = l.cardX(j), y = l.cardY(i);
  const int b = l.bleedPx, f = l.markUnit, s = l.spacingPx;
  // The trim lines lie bleedPx inside the card's picture, and every mark is placed from them, not
  // from the picture's edge.
  const int xl = x + b, xr = x + cw - b, yt = y + b, yb = y + ch - b;

  switch (marks) {
    case CutMarks::None:
      return;
    case CutMarks::Lines: {
      // The lines run the full sheet width minus half a margin on each side. Vertically they run
      // from half the top margin down past this card's row, so later rows draw longer lines over
      // the same columns.
      const int top = roundHalfEven(l.marginY / 2);
      const int bottom = top + s + (ch + s) * (i + 1);
      // xl - 1 and xr both lie on the pixels just outside the trimmed card; the same holds for yt
      // - 1 and yb.
      pen.vertical(xl - 1, top, bottom, kBlue, true);
      pen.vertical(xr, top, bottom, kBlue, true);
      const int left = roundHalfEven(l.marginX / 2);
      const int right = l.sheet.width() - left;
      pen.horizontal(yt - 1, left, right, kBlue, true);
      pen.horizontal(yb, left, right, kBlue, true);
      return;
    }
    case CutMarks::Crosses:
      // Each trim corner gets a cross whose arms run about f pixels each way from the corner.
      for (int cx : {xl + 1, xr - 1}) {
        pen.vertical(cx, yt - f - 1, yt + f - 1, kBlack);
        pen.vertical(cx, yb - f + 1, yb + f + 1, kBlack);
      }
      for (int cy : {yt - 1, yb}) {
        pen.horizontal(cy, xl - f + 1, xl + f + 1, kBlack);
        pen.horizontal(cy, xr - f - 1, xr + f - 1, kBlack);
      }
      return;
    case CutMarks::Standard: {
      const int shortTick = roundHalfEven(2.5 * f);
      const int longTick = 3 * f;
      // Standard ticks go only on the outer edges: above the first row, below the last row, left
      // of the first column and right of the last column. Inner cards get no marks.
      if (i == 0)
        for (int cx : {xl + 1, xr - 1})
          pen.vertical(cx, y - 3 * f - 1, y - 3 * f - 1 + shortTick, kBlack);
      if (i == l.rows - 1) {
        const int from = y + ch + roundHalfEven(0.5 * f) + 1;
        // The bottom and right ticks are the longer 3f and start half a unit beyond the card's
        // edge.
        for (int cx : {xl + 1, xr - 1}) pen.vertical(cx, from, from + longTick, kBlack);
      }
      if (j == 0)
        for (int cy : {yt - 1, yb})
          pen.horizontal(cy, x - 3 * f + 1, x - 3 * f + 1 + shortTick, kBlack);
      if (j == l.columns - 1) {
        const int from = x + cw + roundHalfEven(0.5 * f) - 1;
        for (int cy : {yt - 1, yb}) pen.horizontal(cy, from, from + longTick, kBlack);
      }
      return;
    }
  }
}

SheetResult composePrintSheet(const SheetSettings& settings, QImage cardPicture, int bleedMm,
                              int canvasDpi, const SheetProgress& progress,
                              const SheetCancelled& cancelled) {
  SheetResult result;
  auto step = [&](int n) {
    if (progress) progress(n);
  };
  // On cancel the sheet is dropped so that no half-made sheet is returned. result.placed keeps the
  // number of cards placed so far.
  auto stopped = [&] {
    if (cancelled && cancelled()) {
      result.cancelled = true;
      result.sheet = QImage();
      return true;
    }
    return false;
  };

  const QSize sheetSize = sheetPixelSize(settings);
  if (sheetSize.isEmpty()) {
    result.status = Status::failure(namedText(NamedText::MSG_NO_PAPER),
                                    QStringLiteral("The sheet would measure 0 x 0 pixels."));
    return result;
  }
  // The canvas dpi must be positive because sheetLayout divides by it.
  if (!isSheetDpi(settings.dpi) || canvasDpi <= 0) {
    result.status = Status::failure(
        namedText(NamedText::MSG_BAD_PRINT_DPI),
        QStringLiteral("Print %1 dpi, canvas %2 dpi.").arg(settings.dpi).arg(canvasDpi));
    return result;
  }
  if (cardPicture.isNull()) {
    result.status = Status::failure(namedText(NamedText::MSG_NO_CARD_PICTURE),
                                    QStringLiteral("The flat card picture is empty."));
    return result;
  }

  // 1. The sheet, white. 24-bit from the start: converting a 32-bit sheet at the end would
  // hold two sheets at once.
  result.sheet = allocateLargeImage(sheetSize, QImage::Format_RGB888);
  if (result.sheet.isNull()) {
    result.status = Status::failure(namedText(NamedText::MSG_SHEET_NO_MEMORY),
                                    QStringLiteral("Cannot allocate %1 x %2 pixels.")
                                        .arg(sheetSize.width())
                                        .arg(sheetSize.height()));
    return result;
  }
  SheetLayout& l = result.layout;
  l = sheetLayout(settings, cardPicture.size(), bleedMm, canvasDpi);
  const int capacity = l.capacity();
  // A count of zero or less fills every cell, and a larger count is cut to the capacity.
  const int count = settings.count > 0 ? std::min(settings.count, capacity) : capacity;
  // Only the cells that the loop below fills are skipped here, so the two must agree on the count
  // and the row-by-row order.
  whitePaper(result.sheet, l, count);
  step(1);
  if (stopped()) return result;

  // 2. The card at print resolution; the canvas-resolution picture goes as soon as it is scaled.
  const QSize canvasSize = cardPicture.size();
  QImage printCard;
  // When the sizes already match, the picture is moved instead of scaled, so no second copy is
  // made.
  if (l.card == canvasSize) {
    printCard = std::move(cardPicture);
  } else if (!l.card.isEmpty()) {
    printCard = cardPicture.scaled(l.card, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  cardPicture = QImage();
  step(2);
  if (stopped()) return result;

  // 3. Margins, grid, gaps and the spacing that fits (the layout above).
  step(3);

  // 4. The card on white, 24-bit like the sheet, so that placing it is a copy of rows.
  QImage card = printCard.isNull() ? QImage() : opaqueCard(printCard);
  printCard = QImage();
  // A null card is an error only when the layout asked for a non-empty card size.
  if (!l.card.isEmpty() && card.isNull()) {
    result.sheet = QImage();
    result.status = Status::failure(namedText(NamedText::MSG_SHEET_NO_MEMORY),
                                    QStringLiteral("Cannot allocate the card at print size."));
    return result;
  }
  step(4);

  // 5-6. Cells filled row by row until the count is reached, each card's marks right after it.
  bool halfDone = false;
  for (int i = 0; i < l.rows && result.placed < count; ++i) {
    for (int j = 0; j < l.columns && result.placed < count; ++j) {
      if (stopped()) return result;
      placeCard(result.sheet, card, l.cardX(j), l.cardY(i));
      drawCutMarks(result.sheet, l, settings.marks, i, j);
      ++result.placed;
      // Step 5 fires once, when half the cards are placed. With a count of zero the loop places
      // nothing, and the step after the loop sends it instead.
      if (!halfDone && result.placed * 2 >= count) {
        halfDone = true;
        step(5);
      }
    }
  }
  if (!halfDone) step(5);
  card = QImage();
  step(6);
  if (stopped()) return result;
  // Step 7 marks the sheet as complete; steps 1 to 7 are the progress callback's stages.
  step(7);
  return result;
}

}  // namespace tisnar
