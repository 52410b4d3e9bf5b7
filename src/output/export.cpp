// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/export.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "card/card_model.h"
#include "card/flatten.h"
#include "platform/units.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

using F = ImageFileFormat;

}  // namespace

// Each entry is a function-local static, so the returned reference stays valid for the rest of the
// run. The four multi-format commands share one format list and differ only in dpi. Every
// single-format command uses 600 dpi.
const ExportCommandInfo& exportCommandInfo(ExportCommand command) {
  // The four picture formats, and the print shop's PDF after them.
  static const std::vector<F> kFour = {F::Jpeg, F::TiffRgb, F::TiffCmyk, F::Png, F::PdfX};
  static const ExportCommandInfo kCardPdf{kOptimalDpi, {F::Pdf}};
  static const ExportCommandInfo k300{kEconomyDpi, kFour};
  static const ExportCommandInfo k600{kOptimalDpi, kFour};
  static const ExportCommandInfo k1200{kMaximumDpi, kFour};
  static const ExportCommandInfo kJpeg{kOptimalDpi, {F::Jpeg}};
  static const ExportCommandInfo kPdf{kOptimalDpi, {F::Pdf}};
  static const ExportCommandInfo kPng{kOptimalDpi, {F::Png}};
  static const ExportCommandInfo kTiffRgb{kOptimalDpi, {F::TiffRgb}};
  static const ExportCommandInfo kTiffCmyk{kOptimalDpi, {F::TiffCmyk}};
  static const ExportCommandInfo kPdfX{kOptimalDpi, {F::PdfX}};
  switch (command) {
    case ExportCommand::CardPdf:
      return kCardPdf;
    case ExportCommand::Image300:
      return k300;
    case ExportCommand::Image600:
      return k600;
    case ExportCommand::Image1200:
      return k1200;
    case ExportCommand::Jpeg:
      return kJpeg;
    case ExportCommand::Pdf:
      return kPdf;
    case ExportCommand::Png:
      return kPng;
    case ExportCommand::TiffRgb:
      return kTiffRgb;
    case ExportCommand::TiffCmyk:
      return kTiffCmyk;
    case ExportCommand::PdfX:
      return kPdfX;
  }
  // Reached only for a value outside the enum, which falls back to the 600-dpi entry.
  return k600;
}

QString exportFormatName(ImageFileFormat format) {
  switch (format) {
    case F::Jpeg:
      return QStringLiteral("JPEG");
    case F::Png:
      return QStringLiteral("PNG");
    case F::TiffRgb:
      return QStringLiteral("TIFF (RGB)");
    case F::TiffCmyk:
      return QStringLiteral("TIFF (CMYK)");
    case F::Bmp:
      return QStringLiteral("BMP");
    case F::Pdf:
      return QStringLiteral("PDF");
    case F::PdfX:
      return namedText(NamedText::CAPTION_FORMAT_PDFX);
  }
  // A value outside the enum gets an empty name.
  return {};
}

QString exportFormatFilter(ImageFileFormat format) {
  return exportFormatName(format) + QStringLiteral(" (*") + imageFileExtension(format) + u')';
}

std::optional<ImageFileFormat> exportFormatFromExtension(const QString& extension) {
  QString e = extension.toLower();
  // Only one leading dot is removed. "tif" and "tiff" always map to RGB TIFF, so CMYK TIFF, BMP
  // and PDF/X never come from an extension.
  if (e.startsWith(u'.')) e.remove(0, 1);
  if (e == u"jpg" || e == u"jpeg") return F::Jpeg;
  if (e == u"png") return F::Png;
  if (e == u"tif" || e == u"tiff") return F::TiffRgb;
  if (e == u"pdf") return F::Pdf;
  return std::nullopt;
}

QString fixExportFileName(const QString& typed, ImageFileFormat format) {
  // Only the extensions of pictures and documents are taken for the format's: a dot inside
  // a person's name or a date ("Петров И.И", "card 12.05") is part of the name.
  static const QStringList kReplaced =
      QStringLiteral("jpg jpeg jpe jfif png tif tiff pdf bmp gif webp svg eps ps").split(u' ');
  // Taking the later of either separator means a dot inside a folder name ("C:\out.v2\card") lies
  // before the slash and is not read as an extension.
  const int slash = std::max(typed.lastIndexOf(u'/'), typed.lastIndexOf(u'\\'));
  const int dot = typed.lastIndexOf(u'.');
  QString stem = typed;
  // "dot > slash + 1" leaves a name that starts with its dot (".png") whole. For example,
  // "card.PNG" for JPEG gives stem "card", while in "Петров И.И" the text after the dot ("И") is
  // not in the list and stays.
  if (dot > slash + 1 && kReplaced.contains(typed.mid(dot + 1).toLower())) stem = typed.left(dot);
  // A name ending with a dot would otherwise give "name..jpg".
  while (stem.size() > slash + 2 && stem.endsWith(u'.')) stem.chop(1);
  return stem + imageFileExtension(format);
}

QImage halvedPicture(const QImage& picture) {
  if (picture.isNull()) return {};
  // Each half is rounded to even: 601 gives 300 (300.5), and 603 gives 302 (301.5). The max keeps
  // a 1-pixel side from becoming 0.
  const int w = std::max(1, roundHalfEven(picture.width() / 2.0));
  const int h = std::max(1, roundHalfEven(picture.height() / 2.0));
  return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage exportPicture(TCard& card, int dpi) {
  QImage picture;
  // Any dpi other than the three constants gives a null picture, which writeExportFile turns into
  // a failure status.
  switch (dpi) {
    case kOptimalDpi:
      picture = flattenCanvas(card.canvas);
      break;
    case kEconomyDpi:
      picture = halvedPicture(flattenCanvas(card.canvas));
      break;
    case kMaximumDpi:
      picture = flattenAt1200(card);
      break;
    default:
      return {};
  }
  if (picture.isNull()) return {};
  // 24 bits: the card lies on white paper, so whatever is transparent is white. White goes
  // under the picture in place, which spares a second full-size bitmap at 1200 dpi.
  if (picture.format() != QImage::Format_ARGB32_Premultiplied)
    picture = std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&picture);
    // DestinationOver adds white only where the picture is not yet opaque, so white ends up
    // beneath the existing pixels instead of covering them.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    p.fillRect(picture.rect(), Qt::white);
  }
  // After the fill every pixel is opaque, so dropping alpha to RGB888 loses nothing.
  QImage rgb = std::move(picture).convertToFormat(QImage::Format_RGB888);
  // The resolution is stored per metre, so 600 dpi is about 23622 dots per metre after rounding.
  const int dpm = int(std::lround(dpi / units::kMetresPerInch));
  rgb.setDotsPerMeterX(dpm);
  rgb.setDotsPerMeterY(dpm);
  return rgb;
}

ExportDocument exportDocumentOf(const TCard& card) {
  // simplified() trims and collapses whitespace, so a company made only of spaces counts as empty
  // and the person is used.
  QString title = card.dataText(DataField::vnCompany).simplified();
  if (title.isEmpty()) title = card.dataText(DataField::vnPerson).simplified();
  return {double(card.settings.bleedMm), title};
}

Status writeExportFile(const QImage& picture, const QString& path, ImageFileFormat format,
                       int dpi, const ExportDocument& document, const CmykOptions& cmyk) {
  // A null picture comes from exportPicture at an unsupported dpi or from an empty card. The
  // second text carries the dpi for the technical detail.
  if (picture.isNull())
    return Status::failure(
        namedText(NamedText::MSG_CARD_PICTURE_NOT_MADE).arg(path),
        QStringLiteral("Unsupported resolution %1 dpi or an empty card.").arg(dpi));
  // Plain PDF and PDF/X differ only in colour mode. Both get the card's title, its bleed and the
  // CMYK separation options.
  if (isPdfFormat(format)) {
    PdfDocumentSettings settings;
    settings.colour = format == F::PdfX ? PdfColour::PdfX1a : PdfColour::Rgb;
    settings.title = document.title;
    settings.cmyk = cmyk;
    return writePdf(picture, path, {dpi, document.bleedMm, {}}, settings);
  }
  // Quality 100 is what the JPEG writer uses; the other formats are passed the same value.
  return writeImageFile(picture, path, format, dpi, 100, cmyk);
}

Status exportCard(TCard& card, const QString& path, ImageFileFormat format, int dpi, QSize* size,
                  const CmykOptions& cmyk) {
  const QImage picture = exportPicture(card, dpi);
  // The size is reported even when rendering failed, in which case it is the null picture's empty
  // size.
  if (size) *size = picture.size();
  return writeExportFile(picture, path, format, dpi, exportDocumentOf(card), cmyk);
}

CmykOptions cmykExportOptions(const SettingsStore& settings) {
  CmykOptions options;
  // Any non-zero integer turns rich black on, and a missing value reads as the default 0.
  options.richBlack = settings.RegReadInteger(kSettingsBranch, kRichBlackSetting, 0) != 0;
  return options;
}

}  // namespace tisnar
