// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/error_report.h"

#include "card/canvas.h"
#include "card/card_document.h"

#include <QSysInfo>

namespace tisnar {

namespace {

// The leading digits of one part of a version ("18-amd64" gives 18); 0 without any.
int leadingNumber(QStringView part) {
  // At most nine digits are read, so toInt always fits in an int; "18-amd64" stops at '-' with n =
  // 2 and gives 18.
  qsizetype n = 0;
  while (n < part.size() && n < 9 && part[n].isDigit()) ++n;
  return n == 0 ? 0 : part.left(n).toInt();
}

// Both ends are included: 10 and 30 are in range 10..30.
bool inRange(int tag, int first, int last) { return tag >= first && tag <= last; }

}  // namespace

SystemVersion splitKernelVersion(const QString& kernelType, const QString& kernelVersion) {
  SystemVersion v;
  v.platform = kernelType;
  const QStringList parts = kernelVersion.split(u'.');
  // A missing part reads as 0: "6" gives major 6, minor 0, build 0.
  auto number = [&](int i) { return i < parts.size() ? leadingNumber(parts[i]) : 0; };
  v.major = number(0);
  v.minor = number(1);
  v.build = number(2);
  return v;
}

SystemVersion currentSystemVersion() {
  return splitKernelVersion(QSysInfo::kernelType(), QSysInfo::kernelVersion());
}

LayerCensus takeLayerCensus(const TCanvas& canvas) {
  LayerCensus c;
  for (const auto& layer : canvas.layers()) {
    // The five ranges do not overlap, so a layer adds to at most one object count, while every
    // layer adds to layers whatever its tag.
    const int tag = layer->tag();
    ++c.layers;
    if (inRange(tag, 10, 30)) ++c.texts;
    if (inRange(tag, 800, 810)) ++c.lines;
    if (inRange(tag, 300, 311)) ++c.images;
    if (inRange(tag, 900, 910)) ++c.rectangles;
    if (inRange(tag, 500, 510)) ++c.ellipses;
  }
  return c;
}

void addCardFacts(ErrorReportFacts& facts, const TCard& card) {
  facts.census = takeLayerCensus(card.canvas);
  facts.cardMm = QSize(card.settings.widthMm, card.settings.heightMm);
}

QStringList errorReportLines(const ErrorReportFacts& f) {
  // Every number in the report is written in plain decimal.
  const auto n = [](int v) { return QString::number(v); };
  // The build line comes before major and minor, and "System information: " is a heading with
  // nothing after it.
  return {
      QStringLiteral("Tisnar Cards ") + kReportVersion.toString(),
      QStringLiteral("Message: ") + f.message,
      QStringLiteral("Resolution: ") + n(f.screen.width()) + u'x' + n(f.screen.height()),
      QStringLiteral("Active form: ") + f.activeForm,
      QStringLiteral("System information: "),
      QStringLiteral("Platform: ") + f.system.platform,
      QStringLiteral("Build: ") + n(f.system.build),
      QStringLiteral("Major: ") + n(f.system.major),
      QStringLiteral("Minor: ") + n(f.system.minor),
      QStringLiteral("General Layers: ") + n(f.census.layers - 1),
      QStringLiteral("Card: ") + n(f.cardMm.width()) + u'x' + n(f.cardMm.height()),
      QStringLiteral("Text: ") + n(f.census.texts),
      QStringLiteral("Line: ") + n(f.census.lines),
      QStringLiteral("Image: ") + n(f.census.images),
      QStringLiteral("Rectangle: ") + n(f.census.rectangles),
      QStringLiteral("Ellipse: ") + n(f.census.ellipses),
  };
}

QString errorReportText(const ErrorReportFacts& facts) {
  // The lines are joined with no trailing line break.
  return errorReportLines(facts).join(u'\n');
}

}  // namespace tisnar
