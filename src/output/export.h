// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exporting the open card, alone and at print resolution, to a file for a print shop or for
// other programs: the picture at 300, 600 or 1200 dpi, the file name's extension, and the
// writing. The menu commands (src/output/ui/export_commands.h) and the command-line
// exporter both come through here, so a card exported either way is the same file.

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

#include "card/card_document.h"
#include "platform/image_writers.h"
#include "platform/settings_store.h"
#include "platform/status.h"

namespace tisnar {

/// Resolutions a card is exported at.
constexpr int kEconomyDpi = 300;
constexpr int kOptimalDpi = 600;
constexpr int kMaximumDpi = 1200;
inline bool isExportDpi(int dpi) {
  return dpi == kEconomyDpi || dpi == kOptimalDpi || dpi == kMaximumDpi;
}

/// The export commands of the main window.
enum class ExportCommand {
  CardPdf,    ///< "Сохранить визитку в PDF"
  Image300,   ///< "Экономичное 300 dpi"
  Image600,   ///< "Оптимальное 600 dpi"
  Image1200,  ///< "Максимальное 1200 dpi"
  Jpeg,       ///< "Сохранить как JPEG"
  Pdf,        ///< "Сохранить как PDF"
  Png,        ///< "Сохранить как PNG"
  TiffRgb,    ///< "RGB" of "Сохранить как TIFF"
  TiffCmyk,   ///< "CMYK(для типографии)" of "Сохранить как TIFF"
  PdfX,       ///< "PDF для типографии (PDF/X-1a, CMYK)" of "Сохранить как..."
};

/// What a command exports: its resolution and the formats its save dialog offers, in the
/// dialog's order.
struct ExportCommandInfo {
  int dpi = kOptimalDpi;
  std::vector<ImageFileFormat> formats;
};
const ExportCommandInfo& exportCommandInfo(ExportCommand command);

/// The name of a format in the save dialog: "JPEG", "TIFF (RGB)", "TIFF (CMYK)", "PNG", "PDF",
/// "PDF для типографии (PDF/X-1a, CMYK)".
QString exportFormatName(ImageFileFormat format);
/// The save dialog's filter of a format, e.g. "TIFF (CMYK) (*.tif)".
QString exportFormatFilter(ImageFileFormat format);

/// The format a file extension (with or without its dot, any case) names: ".jpg"/".jpeg",
/// ".png", ".tif"/".tiff" (RGB), ".pdf"; nothing for any other.
std::optional<ImageFileFormat> exportFormatFromExtension(const QString& extension);

/// The file name to write for the name typed in the save dialog and the format chosen
/// there: the chosen format's extension replaces the extension of a picture or PDF file
/// (".png" typed for JPEG becomes ".jpg") and is added to any other name, so that a name
/// such as "Петров И.И" keeps all its characters.
QString fixExportFileName(const QString& typed, ImageFileFormat format);

/// The card's picture for export at `dpi`: at 600 the flat card as the editor shows it, at
/// 300 the same halved by linear resampling (round(w / 2) × round(h / 2)), at 1200 the card
/// rendered anew at that resolution. 24-bit colour (anything transparent laid on white)
/// with `dpi` recorded as its resolution. A resolution other than these three gives a null
/// picture. The caller clears the editor's selection afterwards.
QImage exportPicture(TCard& card, int dpi);

/// The halving of the 300-dpi export: round(w / 2) × round(h / 2) (halves to even), each
/// pixel the linear blend of the pixels under it.
QImage halvedPicture(const QImage& picture);

/// What a card's PDF says beyond its picture: the bleed band around the trimmed card (its
/// TrimBox) and the document's title.
struct ExportDocument {
  double bleedMm = 0;
  QString title;
};
/// The card's bleed and its title: the company, else the person.
ExportDocument exportDocumentOf(const TCard& card);

/// Writes an export picture made by exportPicture in `format`, with `dpi` as its recorded
/// resolution: JPEG quality 100 baseline, PNG level 5 without row filter, TIFF LZW (CMYK
/// separated for TiffCmyk as `cmyk` says), a one-page PDF whose page measures the picture at
/// `dpi` with the trim and bleed boxes of `document` (PDF/X-1a in CMYK for PdfX, separated as
/// `cmyk` says). The file is written whole or not at all.
Status writeExportFile(const QImage& picture, const QString& path, ImageFileFormat format, int dpi,
                       const ExportDocument& document = {}, const CmykOptions& cmyk = {});

/// Renders the card at `dpi` and writes it to `path` in `format` (the path is used as it
/// stands). `*size` gets the picture's size in pixels.
Status exportCard(TCard& card, const QString& path, ImageFileFormat format, int dpi,
                  QSize* size = nullptr, const CmykOptions& cmyk = {});

/// The setting (in the settings store's main branch) that keeps the press profile's
/// four-ink separation for greys and black in CMYK files: 1 on, 0 or missing off.
inline constexpr QStringView kRichBlackSetting = u"CmykRichBlack";

/// How CMYK files are separated, as the user's settings say.
CmykOptions cmykExportOptions(const SettingsStore& settings);

}  // namespace tisnar
