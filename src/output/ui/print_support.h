// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the print window's single sheet and its whole-staff run share: the save dialog's
// formats, the paper, drawing a sheet on the printer's page and the wait cursor.

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "output/print_sheet.h"
#include "output/ui/print_window.h"
#include "platform/image_writers.h"

class QPainter;
class QPrinter;

namespace tisnar::print_support {

/// The save dialog's formats in its order: "JPEG|*.jpg|TIFF|*.tif|BMP|*.bmp|PDF|*.pdf".
inline constexpr ImageFileFormat kSaveFormats[] = {ImageFileFormat::Jpeg, ImageFileFormat::TiffRgb,
                                                   ImageFileFormat::Bmp, ImageFileFormat::Pdf};
/// The save dialog's filters, one per format of kSaveFormats.
const QStringList& saveFilters();
/// The filter a save entry opens the dialog on.
int entryFilter(SheetSaveEntry e);
/// The JPEG quality of a save entry; nothing for entries of other formats.
std::optional<int> entryQuality(SheetSaveEntry e);

QPageSize pageSizeOf(PaperFormat paper);
/// Draws `sheet` at its natural size (sheet pixels / `dpi` inches), centred on the paper.
void drawSheet(QPainter& p, QPrinter& printer, const QImage& sheet, int dpi);

/// "Печать для всех сотрудников".
const QString& staffCaption();

struct WaitCursor {
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tisnar::print_support
