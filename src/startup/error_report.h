// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text of the error report: sixteen lines that name the program, the error, the screen,
// the window in front, the operating system and a census of the open card's objects. It is
// what the user copies and sends to support, so it carries counts and sizes only: no text of
// the card and no file path, whatever the card holds. The error's own message is kept as it
// stands.

#include "texts/named_texts.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace tisnar {

class TCanvas;
class TCard;

/// The version text on the report's first line.
inline constexpr QStringView kReportVersion = fixed_text::kVersion;

/// The operating system as the report names it.
struct SystemVersion {
  QString platform;
  int build = 0;
  int major = 0;
  int minor = 0;
};

/// The running system: the platform is the kernel type ("linux"); major, minor and build
/// are the first three numbers of the kernel version (6.1.0-18-amd64 gives 6, 1 and 0), 0
/// where the version has fewer.
SystemVersion currentSystemVersion();
/// The numbers of a kernel version text, as currentSystemVersion reads them.
SystemVersion splitKernelVersion(const QString& kernelType, const QString& kernelVersion);

/// How many layers of the card's canvas fall in each object range; a layer is counted in
/// every range its tag lies in.
struct LayerCensus {
  int layers = 0;      ///< every layer of the canvas, the grid included
  int texts = 0;       ///< tags 10..30: data-field and free texts
  int lines = 0;       ///< tags 800..810
  int images = 0;      ///< tags 300..311
  int rectangles = 0;  ///< tags 900..910
  int ellipses = 0;    ///< tags 500..510
};

LayerCensus takeLayerCensus(const TCanvas& canvas);

/// Everything the report says.
struct ErrorReportFacts {
  QString message;
  QSize screen;
  /// The class name of the window in front ("TForm1").
  QString activeForm;
  SystemVersion system;
  LayerCensus census;
  /// The card's trimmed size in whole millimetres.
  QSize cardMm;
};

/// Fills the census and the card size from the open card.
void addCardFacts(ErrorReportFacts& facts, const TCard& card);

/// The sixteen lines, in order.
QStringList errorReportLines(const ErrorReportFacts& facts);
/// The lines joined by line breaks.
QString errorReportText(const ErrorReportFacts& facts);

}  // namespace tisnar
