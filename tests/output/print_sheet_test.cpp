// SPDX-License-Identifier: GPL-3.0-or-later
// The print sheet. Every number below was worked out by hand from the layout rules (paper
// millimetres × 0.0394, margins and spacing × 0.0394 × dpi, halves rounded to even), not taken
// from the code.

#include "output/print_sheet.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <vector>

#include "output/file_checks.h"

namespace tisnar {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlackPx = 0xFF000000;
constexpr QRgb kBluePx = 0xFF0000FF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGrey = 0xFFC8C8C8;

/// A card picture of the canvas size: grey inside a one-pixel red border.
QImage borderedCard(QSize size = {2126, 1182}) {
  QImage card(size, QImage::Format_ARGB32_Premultiplied);
  card.fill(kRed);
  QPainter p(&card);
  p.fillRect(card.rect().adjusted(1, 1, -1, -1), QColor(kGrey));
  return card;
}

QImage whiteCard(QSize size = {2126, 1182}) {
  QImage card(size, QImage::Format_ARGB32_Premultiplied);
  card.fill(kWhite);
  return card;
}

QRgb px(const QImage& sheet, int x, int y) { return sheet.pixel(x, y) | 0xFF000000; }

struct LayoutCase {
  const char* name;
  SheetSettings settings;
  QSize sheet, card;
  int columns, rows, leftoverX, leftoverY, gapX, gapY, maxSpacing, spacingUsed, firstX, secondX,
      firstY, secondRowY;
};

TEST(PrintSheetLayout, TableOfSheets) {
  SheetSettings a4;
  SheetSettings landscape = a4;
  landscape.landscape = true;
  SheetSettings economy = a4;
  economy.dpi = 300;
  SheetSettings wideSpacing = a4;
  wideSpacing.spacingMm = 1;  // below the maximum: kept
  const LayoutCase cases[] = {
      // A4 portrait: AW 4491.2, AH 6548.2; gaps 239/3 and 638/6; MezMax round(80 / 23.64).
      {"A4 portrait 600",
       a4,
       {4964, 7021},
       {2126, 1182},
       2,
       5,
       239,
       638,
       80,
       106,
       3,
       3,
       307,
       2504,
       236,
       1489},
      // Landscape: AW 6548.2 → 3 columns, LW 170, GW round(42.5) = 42; AH 4491.2 → 3 rows,
      // LH 945, GH 236; MezMax round(1.78) = 2, S = round(47.28) = 47.
      {"A4 landscape 600",
       landscape,
       {7021, 4964},
       {2126, 1182},
       3,
       3,
       170,
       945,
       42,
       236,
       2,
       2,
       283,
       2456,
       236,
       1465},
      // 300 dpi: card halved to 1063 × 591; MX 118.2; LW round(119.6) = 120, LH round(319.6) =
      // 320; gaps 40 and 53; MezMax round(40 / 11.82) = 3; S = round(35.46) = 35.
      {"A4 portrait 300",
       economy,
       {2482, 3511},
       {1063, 591},
       2,
       5,
       120,
       320,
       40,
       53,
       3,
       3,
       153,
       1251,
       118,
       744},
      // Spacing 1 mm: S = round(23.64) = 24.
      {"spacing below the maximum",
       wideSpacing,
       {4964, 7021},
       {2126, 1182},
       2,
       5,
       239,
       638,
       80,
       106,
       3,
       1,
       260,
       2410,
       236,
       1442},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SheetLayout l = sheetLayout(c.settings, {2126, 1182});
    EXPECT_EQ(l.sheet, c.sheet);
    EXPECT_EQ(l.card, c.card);
    EXPECT_EQ(l.columns, c.columns);
    EXPECT_EQ(l.rows, c.rows);
    EXPECT_EQ(l.leftoverX, c.leftoverX);
    EXPECT_EQ(l.leftoverY, c.leftoverY);
    EXPECT_EQ(l.gapX, c.gapX);
    EXPECT_EQ(l.gapY, c.gapY);
    EXPECT_EQ(l.maxSpacingMm, c.maxSpacing);
    EXPECT_EQ(l.spacingMm, c.spacingUsed);
    EXPECT_EQ(l.cardX(0), c.firstX);
    EXPECT_EQ(l.cardX(1), c.secondX);
    EXPECT_EQ(l.cardY(0), c.firstY);
    EXPECT_EQ(l.cardY(1), c.secondRowY);
    EXPECT_EQ(sheetCapacity(c.settings, {2126, 1182}), c.columns * c.rows);
  }
}

TEST(PrintSheetLayout, PaperSizesInPixels) {
  const struct {
    PaperFormat paper;
    QSize px600;
  } cases[] = {
      {PaperFormat::A3, {7021, 9929}},      // 11.7018 × 16.548 in
      {PaperFormat::A5, {3499, 4964}},      // 5.8312 → 3498.72; 8.274 → 4964.4
      {PaperFormat::Letter, {5104, 6605}},  // 8.50646 → 5103.876; 11.00836 → 6605.016
      {PaperFormat::A6, {2482, 3499}},      // 4.137 → 2482.2
      {PaperFormat::SRA4, {5319, 7565}},    // 8.865 → 5319; 12.608 → 7564.8
      {PaperFormat::SRA3, {7565, 10638}},
  };
  for (const auto& c : cases) {
    SheetSettings s;
    s.paper = c.paper;
    EXPECT_EQ(sheetPixelSize(s), c.px600) << paperInfo(c.paper).shortName.toStdString();
  }
  EXPECT_EQ(paperFromShortName(QStringLiteral("sra3")), PaperFormat::SRA3);
  EXPECT_FALSE(paperFromShortName(QStringLiteral("B5")).has_value());
}

// A sheet saved as a PDF is a page the size of its paper, in either direction, holding every
// pixel of the sheet.
TEST(PrintSheetFile, PdfPageIsThePaper) {
  TISNAR_REQUIRE_TOOLS(test::toolsFor(ImageFileFormat::Pdf));
  QTemporaryDir dir;
  const struct {
    PaperFormat paper;
    double shortMm, longMm;
  } papers[] = {{PaperFormat::A4, 210, 297}, {PaperFormat::A5, 148, 210},
                {PaperFormat::Letter, 215.9, 279.4}};
  for (const auto& p : papers)
    for (bool landscape : {false, true}) {
      SheetSettings s;
      s.paper = p.paper;
      s.landscape = landscape;
      s.dpi = kSheetEconomyDpi;
      SCOPED_TRACE(paperInfo(p.paper).shortName.toStdString() + (landscape ? " landscape" : ""));
      const SheetResult r = composePrintSheet(s, borderedCard({1063, 591}), 0, 300);
      ASSERT_TRUE(r.status);
      const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
      ASSERT_TRUE(writeSheetFile(r.sheet, s, file, ImageFileFormat::Pdf));
      const test::PdfPageBoxes boxes = test::pdfPageBoxes(file);
      ASSERT_TRUE(boxes.ok);
      EXPECT_NEAR(boxes.media.width(), landscape ? p.longMm : p.shortMm, 0.2);
      EXPECT_NEAR(boxes.media.height(), landscape ? p.shortMm : p.longMm, 0.2);
      EXPECT_NEAR(boxes.trim.width(), boxes.media.width(), 0.01);
      EXPECT_NEAR(boxes.trim.height(), boxes.media.height(), 0.01);
      const test::ToolRun check = test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
      EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
      const test::ToolRun images =
          test::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
      const QStringList row = images.output.split(u'\n', Qt::SkipEmptyParts).value(2).simplified().split(u' ');
      ASSERT_GE(row.size(), 5) << images.output.toStdString();
      EXPECT_EQ(row[3].toInt(), r.sheet.width());
      EXPECT_EQ(row[4].toInt(), r.sheet.height());
    }
}

TEST(PrintSheetCompose, PlacesTheCardsAndLowersTheSpacing) {
  SheetSettings s;
  s.marks = CutMarks::None;
  const SheetResult r = composePrintSheet(s, borderedCard());
  ASSERT_TRUE(r.status.ok());
  EXPECT_EQ(r.sheet.format(), QImage::Format_RGB888);
  EXPECT_EQ(r.sheet.size(), QSize(4964, 7021));
  EXPECT_EQ(r.placed, 10);
  EXPECT_EQ(r.layout.spacingMm, 3);
  EXPECT_EQ(r.layout.spacingPx, 71);
  // Card (0, 0) at 307, 236 with no spacing above the first row; card (0, 1) at 2504.
  EXPECT_EQ(px(r.sheet, 307, 236), kRed);
  EXPECT_EQ(px(r.sheet, 306, 236), kWhite);
  EXPECT_EQ(px(r.sheet, 307, 235), kWhite);
  EXPECT_EQ(px(r.sheet, 308, 237), kGrey);
  EXPECT_EQ(px(r.sheet, 2432, 1417), kRed);
  EXPECT_EQ(px(r.sheet, 2433, 1417), kWhite);
  EXPECT_EQ(px(r.sheet, 2504, 236), kRed);
  EXPECT_EQ(px(r.sheet, 2503, 236), kWhite);
  // Last row i = 4 at 236 + 4 × 1253 = 5248.
  EXPECT_EQ(px(r.sheet, 307, 5248), kRed);
  EXPECT_EQ(px(r.sheet, 307, 5247), kWhite);
}

TEST(PrintSheetCompose, FewerCardsFillRowByRowAndOnlyTheLastGridRowGetsLowerTicks) {
  SheetSettings s;
  s.count = 3;
  const SheetResult three = composePrintSheet(s, borderedCard());
  ASSERT_TRUE(three.status.ok());
  EXPECT_EQ(three.placed, 3);
  EXPECT_EQ(px(three.sheet, 2504 + 5, 236 + 5), kGrey);    // (0, 1)
  EXPECT_EQ(px(three.sheet, 307 + 5, 1489 + 5), kGrey);    // (1, 0)
  EXPECT_EQ(px(three.sheet, 2504 + 5, 1489 + 5), kWhite);  // (1, 1) stays empty
  // F = round(1182 × 0.03) = 35; the lower tick of row 1 would start at
  // 1489 + 1182 + round(17.5) + 1 = 2690; row 1 is not the grid's last row.
  EXPECT_EQ(px(three.sheet, 308, 2690), kWhite);

  s.count = 0;
  const SheetResult all = composePrintSheet(s, borderedCard());
  // The last row's tick: 5248 + 1182 + 18 + 1 = 6449, 3F = 105 long.
  EXPECT_EQ(px(all.sheet, 308, 6449), kBlackPx);
  EXPECT_EQ(px(all.sheet, 308, 6553), kBlackPx);
  EXPECT_EQ(px(all.sheet, 308, 6554), kWhite);
  EXPECT_EQ(px(all.sheet, 308, 6448), kWhite);
}

TEST(PrintSheetCompose, CardLargerThanTheUsableAreaGivesAWhiteSheet) {
  SheetSettings s;
  s.paper = PaperFormat::A6;  // 2482 wide, usable 2009.2 < 2126
  const SheetResult r = composePrintSheet(s, borderedCard());
  ASSERT_TRUE(r.status.ok());
  EXPECT_EQ(r.layout.capacity(), 0);
  EXPECT_EQ(r.placed, 0);
  for (int y = 0; y < r.sheet.height(); y += 7)
    for (int x = 0; x < r.sheet.width(); x += 7) ASSERT_EQ(px(r.sheet, x, y), kWhite);
}

TEST(PrintSheetCompose, RefusesWhatCannotBeASheet) {
  SheetSettings noPaper;
  noPaper.paper.reset();
  EXPECT_EQ(sheetPixelSize(noPaper), QSize(0, 0));
  SheetResult r = composePrintSheet(noPaper, borderedCard());
  EXPECT_FALSE(r.status.ok());
  EXPECT_TRUE(r.sheet.isNull());
  r = composePrintSheet(SheetSettings{}, QImage());
  EXPECT_FALSE(r.status.ok());
  SheetSettings badDpi;
  badDpi.dpi = 0;
  EXPECT_FALSE(composePrintSheet(badDpi, borderedCard()).status.ok());
}

TEST(PrintSheetCompose, TransparentCardIsLaidOnWhite) {
  QImage card(2126, 1182, QImage::Format_ARGB32_Premultiplied);
  card.fill(Qt::transparent);
  SheetSettings s;
  s.marks = CutMarks::None;
  const SheetResult r = composePrintSheet(s, card);
  EXPECT_EQ(px(r.sheet, 1000, 1000), kWhite);
}

TEST(PrintSheetCompose, ProgressInSevenStepsAndCancellation) {
  std::vector<int> steps;
  SheetSettings s;
  s.dpi = 300;
  composePrintSheet(s, borderedCard(), 0, 600, [&](int n) { steps.push_back(n); });
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

  int asked = 0;
  const SheetResult r =
      composePrintSheet(s, borderedCard(), 0, 600, {}, [&] { return ++asked > 3; });
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.sheet.isNull());
}

// Marks of card (0, 0) of the A4 sheet at 600 dpi: X 307, Y 236, F 35, S 71, margins 236.4;
// with 2 mm bleed B = round(2 × 0.0393 × 600) = 47, so the trim box starts at 354, 283.
struct MarkPixel {
  int x, y;
  QRgb colour;
};
struct MarkCase {
  const char* name;
  CutMarks marks;
  int bleedMm;
  std::vector<MarkPixel> pixels;
};

TEST(PrintSheetMarks, EachKindAtTheTopLeftCorner) {
  const MarkCase cases[] = {
      {"none", CutMarks::None, 0, {{308, 130, kWhite}, {203, 235, kWhite}, {306, 118, kWhite}}},
      // Ticks: vertical x = XL + 1 from Y - 3F - 1 = 130, round(87.5) = 88 long (130..217);
      // horizontal y = YT - 1 from X - 3F + 1 = 203 (203..290).
      {"standard",
       CutMarks::Standard,
       0,
       {{308, 129, kWhite},
        {308, 130, kBlackPx},
        {308, 217, kBlackPx},
        {308, 218, kWhite},
        {307, 150, kWhite},
        {202, 235, kWhite},
        {203, 235, kBlackPx},
        {290, 235, kBlackPx},
        {291, 235, kWhite},
        {250, 236, kWhite}}},
      // With bleed the ticks line up with the trim box (x 355, y 282) but keep their distance
      // from the picture's edge.
      {"standard, bleed",
       CutMarks::Standard,
       2,
       {{355, 129, kWhite},
        {355, 130, kBlackPx},
        {355, 217, kBlackPx},
        {355, 218, kWhite},
        {308, 150, kWhite},
        {203, 282, kBlackPx},
        {290, 282, kBlackPx},
        {291, 282, kWhite},
        {203, 235, kWhite}}},
      // Cross: vertical x = 308, y 200..269; horizontal y = 235, x 273..342.
      {"crosses",
       CutMarks::Crosses,
       0,
       {{308, 199, kWhite},
        {308, 200, kBlackPx},
        {308, 269, kBlackPx},
        {308, 270, kWhite},
        {272, 235, kWhite},
        {273, 235, kBlackPx},
        {342, 235, kBlackPx},
        {343, 235, kWhite}}},
      {"crosses, bleed",
       CutMarks::Crosses,
       2,
       {{355, 246, kWhite},
        {355, 247, kBlackPx},
        {355, 316, kBlackPx},
        {355, 317, kWhite},
        {319, 282, kWhite},
        {320, 282, kBlackPx},
        {389, 282, kBlackPx},
        {390, 282, kWhite}}},
      // Dashed blue lines just outside the trim box, from round(MY / 2) = 118 down and
      // round(MX / 2) = 118 across: two pixels drawn, two left out.
      {"lines",
       CutMarks::Lines,
       0,
       {{306, 117, kWhite},
        {306, 118, kBluePx},
        {306, 119, kBluePx},
        {306, 120, kWhite},
        {306, 121, kWhite},
        {306, 122, kBluePx},
        {117, 235, kWhite},
        {118, 235, kBluePx},
        {119, 235, kBluePx},
        {120, 235, kWhite},
        {4843, 235, kBluePx},
        {4844, 235, kWhite},
        {307, 118, kWhite},
        {2433, 118, kBluePx},
        {118, 1418, kBluePx}}},
      {"lines, bleed",
       CutMarks::Lines,
       2,
       {{353, 118, kBluePx},
        {353, 120, kWhite},
        {306, 118, kWhite},
        {118, 282, kBluePx},
        {120, 282, kWhite},
        {118, 235, kWhite},
        {2386, 118, kBluePx}}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    SheetSettings s;
    s.marks = c.marks;
    const SheetResult r = composePrintSheet(s, whiteCard(), c.bleedMm);
    ASSERT_TRUE(r.status.ok());
    for (const MarkPixel& p : c.pixels)
      EXPECT_EQ(px(r.sheet, p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
  }
}

TEST(PrintSheetMarks, MarksOutsideTheSheetAreClipped) {
  SheetSettings s;
  s.marginLeftRightMm = 0;
  s.marginTopBottomMm = 0;
  s.marks = CutMarks::Standard;
  const SheetResult r = composePrintSheet(s, whiteCard());
  ASSERT_TRUE(r.status.ok());
  EXPECT_EQ(r.placed, r.layout.capacity());
}

}  // namespace
}  // namespace tisnar
