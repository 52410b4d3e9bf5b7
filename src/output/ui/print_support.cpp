// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ui/print_support.h"

#include "texts/named_texts.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

namespace tisnar::print_support {

// Supports the print window's saving and printing of sheets. A fixed list of save filters gives
// the positions that entryFilter returns, and entryQuality gives the JPEG quality of each entry.
// Paper formats are mapped to QPageSize, and drawSheet centres a sheet on the printer's paper at
// the printer's resolution. A wait cursor covers the duration of a scope.
const QStringList& saveFilters() {
  static const QStringList filters = {QStringLiteral("JPEG (*.jpg)"),
                                      QStringLiteral("TIFF (*.tif)"), QStringLiteral("BMP (*.bmp)"),
                                      QStringLiteral("PDF (*.pdf)")};
  return filters;
}

// The numbers are positions in saveFilters(): 3 is PDF, 2 BMP, 1 TIFF, and every other entry, the
// JPEG qualities included, falls to 0.
int entryFilter(SheetSaveEntry e) {
  switch (e) {
    case SheetSaveEntry::Pdf:
      return 3;
    case SheetSaveEntry::Bmp:
      return 2;
    case SheetSaveEntry::Tiff:
      return 1;
    default:
      return 0;
  }
}

// Only the three JPEG entries carry a quality; every other entry gets nullopt.
std::optional<int> entryQuality(SheetSaveEntry e) {
  switch (e) {
    case SheetSaveEntry::Jpeg100:
      return 100;
    case SheetSaveEntry::Jpeg80:
      return 80;
    case SheetSaveEntry::Jpeg60:
      return 60;
    default:
      return std::nullopt;
  }
}

QPageSize pageSizeOf(PaperFormat paper) {
  switch (paper) {
    case PaperFormat::A3:
      return QPageSize(QPageSize::A3);
    case PaperFormat::A4:
      return QPageSize(QPageSize::A4);
    case PaperFormat::A5:
      return QPageSize(QPageSize::A5);
    case PaperFormat::Letter:
      return QPageSize(QPageSize::Letter);
    case PaperFormat::A6:
      return QPageSize(QPageSize::A6);
    case PaperFormat::SRA4:
      // SRA4 and SRA3 are given as named custom sizes in millimetres, 225 x 320 and 320 x 450.
      return QPageSize(QSizeF(225, 320), QPageSize::Millimeter, QStringLiteral("SRA4"));
    case PaperFormat::SRA3:
      return QPageSize(QSizeF(320, 450), QPageSize::Millimeter, QStringLiteral("SRA3"));
  }
  // Reached only for a value outside the cases above; such a value gets A4.
  return QPageSize(QPageSize::A4);
}

void drawSheet(QPainter& p, QPrinter& printer, const QImage& sheet, int dpi) {
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  // Converts sheet pixels at `dpi` into printer device pixels. For example, a 300 dpi sheet 2480
  // pixels wide on a 600 dpi printer has a scale of 2 and is drawn 4960 device pixels wide,
  // centred on the whole paper rectangle.
  const double scale = double(printer.resolution()) / dpi;
  const QSizeF size(sheet.width() * scale, sheet.height() * scale);
  const QRectF target(paper.left() + (paper.width() - size.width()) / 2,
                      paper.top() + (paper.height() - size.height()) / 2, size.width(),
                      size.height());
  p.drawImage(target, sheet);
}

const QString& staffCaption() { return namedText(NamedText::CAPTION_PRINT_STAFF); }

// The override cursor is pushed here and popped in the destructor, so it comes back on every exit
// from the owning scope.
WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace tisnar::print_support
