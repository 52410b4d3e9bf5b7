// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/background.h"

#include "card/card_document.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace tisnar {
namespace {

// Colours are held with red in the low byte and blue in the high byte, so kRed 0x0000FF reads back
// from the bitmap as the opaque ARGB value 0xFFFF0000 (kRedArgb). The Argb constants are what each
// painted pixel is compared against.
constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;
constexpr QRgb kRedArgb = 0xFFFF0000, kBlueArgb = 0xFF0000FF, kGreenArgb = 0xFF00FF00;

/// A 90 × 50 mm card at 600 dpi without bleed: 2126 × 1182.
CardSettings card90x50() {
  CardSettings s;
  s.sizeChoice = SizeChoice::vsRus;
  return s;
}

// Fills the canvas with opaque green before any painting, so a pixel that a painter leaves
// untouched reads back as kGreenArgb. The missing-file and broken-file tests depend on this to
// tell "kept" from "painted".
TCanvas& canvasFor(TCanvas& canvas, const CardSettings& s) {
  canvas.setBitmapSize(s.bitmapSizePx(), 0xFF00FF00);
  return canvas;
}

// twoColorSplitX gives the first column of the second colour: width times the style's ratio,
// rounded half to even. For example, Split23 gives 2126 × 2/3 = 1417.33, which rounds to 1417.
// Split43 mirrors Split34 (2126 − 1594 = 532). A gradient style has no split and yields −1.
TEST(Background, SplitPositions) {
  struct Case {
    TwoColorStyle style;
    int width, x;
  } cases[] = {
      {TwoColorStyle::Split11, 2126, 1063},
      {TwoColorStyle::Split23, 2126, 1417},  // round(1417.33)
      {TwoColorStyle::Split32, 2126, 709},   // 2126 − 1417
      {TwoColorStyle::Split34, 2126, 1594},  // round(1594.5), half to even
      {TwoColorStyle::Split43, 2126, 532},
      {TwoColorStyle::Split11, 1063, 532},   // round(531.5), half to even
      {TwoColorStyle::GradHorizontal, 2126, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(twoColorSplitX(c.style, c.width), c.x) << int(c.style);
}

// With Split11 on a 2126-px card the boundary is 1063, so column 1062 is the last red one and
// column 1063 the first blue one, on every row.
TEST(Background, TwoColoursSplitOneToOne) {
  CardSettings s = card90x50();
  s.back.kind = BackKind::Two;
  s.back.color1 = kRed;
  s.back.color2 = kBlue;
  TCanvas canvas;
  ASSERT_EQ(canvasFor(canvas, s).bitmap().size(), QSize(2126, 1182));
  ASSERT_TRUE(paintBackground(canvas, s));
  EXPECT_EQ(canvas.bitmap().pixel(0, 0), kRedArgb);
  EXPECT_EQ(canvas.bitmap().pixel(1062, 600), kRedArgb);
  EXPECT_EQ(canvas.bitmap().pixel(1063, 600), kBlueArgb);
  EXPECT_EQ(canvas.bitmap().pixel(2125, 1181), kBlueArgb);
}

TEST(Background, GradientsRunFromTheFirstColourToTheSecond) {
  for (bool vertical : {false, true}) {
    CardSettings s = card90x50();
    // The aggregate order is kind, solid colour, first colour, second colour, style, file. The
    // solid white is ignored here; black runs to white.
    s.back = {BackKind::Two, colors::clWhite, 0x000000, 0xFFFFFF,
              vertical ? TwoColorStyle::GradVertical : TwoColorStyle::GradHorizontal, {}};
    TCanvas canvas;
    canvasFor(canvas, s);
    ASSERT_TRUE(paintBackground(canvas, s));
    const QImage& b = canvas.bitmap();
    const QPoint last = vertical ? QPoint(10, 1181) : QPoint(2125, 10);
    const QPoint middle = vertical ? QPoint(10, 591) : QPoint(1063, 10);
    EXPECT_EQ(b.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(b.pixel(last), 0xFFFFFFFFu);
    // The probe sits at 1063 of 2125 steps along the horizontal gradient, about half way, so red
    // should be near 127.5; the tolerance of 1 absorbs the rounding.
    EXPECT_NEAR(qRed(b.pixel(middle)), 128, 1);
    // Constant across the other direction.
    EXPECT_EQ(b.pixel(vertical ? QPoint(2000, 591) : QPoint(1063, 1100)), b.pixel(middle));
  }
}

TEST(Background, TextureTilesFromTheTopLeftScaledToTheCard) {
  // A 100 × 50 texture on a 2126-px card: f = 2.0019, tile 200 × 100, 11 tiles across.
  CardSettings s = card90x50();
  s.back.kind = BackKind::Texture;
  s.back.file = test::cardFixture("texture_100x50.png");
  TCanvas canvas;
  canvasFor(canvas, s);
  ASSERT_TRUE(paintBackground(canvas, s));
  const QImage& b = canvas.bitmap();
  // Each 200-px tile is probed at +50 (expected red) and +150 (expected blue). The eleventh tile's
  // second probe would land at 2150, past the 2126-px card, so it is skipped.
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(b.pixel(200 * i + 50, 20), kRedArgb) << i;
    if (200 * i + 150 < 2126) EXPECT_EQ(b.pixel(200 * i + 150, 20), kBlueArgb) << i;
  }
  EXPECT_EQ(b.pixel(2125, 1181), kBlueArgb);  // the eleventh tile and the twelfth row reach the corner
}

// A file that does not exist is not an error for any of the three file-based kinds: the call
// succeeds and the green prefill stays.
TEST(Background, MissingFilesKeepThePreviousPixels) {
  for (BackKind kind : {BackKind::Texture, BackKind::Picture, BackKind::File}) {
    CardSettings s = card90x50();
    s.back.kind = kind;
    s.back.file = test::cardFixture("no-such-file.png");
    TCanvas canvas;
    canvasFor(canvas, s);
    EXPECT_TRUE(paintBackground(canvas, s));
    EXPECT_EQ(canvas.bitmap().pixel(700, 700), kGreenArgb);
  }
}

// Unlike a missing file, a file that exists but cannot be decoded or is too large yields a failing
// Status with a non-empty message. The background still stays green, while the frame is drawn
// anyway.
TEST(Background, UnreadableAndOversizedPicturesAreReportedAndKeepThePixels) {
  for (const char* name : {"broken.png", "bomb.png"}) {
    for (BackKind kind : {BackKind::Texture, BackKind::File}) {
      CardSettings s = card90x50();
      s.back.kind = kind;
      s.back.file = test::cardFixture(name);
      s.useFrame = true;
      s.frameColor = kRed;
      TCanvas canvas;
      canvasFor(canvas, s);
      const Status st = paintBackground(canvas, s);
      EXPECT_FALSE(st) << name;
      EXPECT_FALSE(st.message().isEmpty());
      EXPECT_EQ(canvas.bitmap().pixel(700, 700), kGreenArgb);
      EXPECT_EQ(canvas.bitmap().pixel(0, 0), kRedArgb);  // the frame is painted all the same
    }
  }
}

TEST(Background, PicturesAreStretchedOverTheCardOnWhite) {
  CardSettings s = card90x50();
  s.back.kind = BackKind::File;
  s.back.file = test::cardFixture("logo_alpha.png");  // 40 × 20: left half green, right half clear
  TCanvas canvas;
  canvasFor(canvas, s);
  ASSERT_TRUE(paintBackground(canvas, s));
  // Column 300 falls in the stretched logo's green left half. Column 1900 falls in its clear right
  // half, which is composited over white.
  EXPECT_EQ(canvas.bitmap().pixel(300, 600), 0xFF00C800u);
  EXPECT_EQ(canvas.bitmap().pixel(1900, 600), 0xFFFFFFFFu);
  s.back.kind = BackKind::Picture;
  s.back.file = test::cardFixture("shape.svg");  // vector: rendered at the card's size
  // The same canvas is painted again, so the SVG result must fully replace the previous picture's
  // pixels.
  ASSERT_TRUE(paintBackground(canvas, s));
  EXPECT_EQ(canvas.bitmap().pixel(1000, 50), kRedArgb);
  // This point is the centre of the right half of the card, at 1063 + 531 across and 591 down.
  EXPECT_EQ(canvas.bitmap().pixel(1063 + 531, 591), kBlueArgb);
}

TEST(Background, FrameIsBandPlusOnePixels) {
  // 1 mm at 600 dpi without bleed: b = round(23.62) = 24, a 25-pixel frame.
  CardSettings s = card90x50();
  s.useFrame = true;
  s.backFrame = 1;
  s.frameColor = kRed;
  s.back.color = kBlue;
  TCanvas canvas;
  canvasFor(canvas, s);
  ASSERT_TRUE(paintBackground(canvas, s));
  const QImage& b = canvas.bitmap();
  // A band of 24 gives columns 0 through 24 in the frame colour, and column 25 is the first inner
  // pixel; the same holds on each of the four edges.
  EXPECT_EQ(b.pixel(24, 500), kRedArgb);
  EXPECT_EQ(b.pixel(25, 500), kBlueArgb);
  EXPECT_EQ(b.pixel(2126 - 25, 500), kRedArgb);
  EXPECT_EQ(b.pixel(2126 - 26, 500), kBlueArgb);
  EXPECT_EQ(b.pixel(1000, 24), kRedArgb);
  EXPECT_EQ(b.pixel(1000, 25), kBlueArgb);
  EXPECT_EQ(b.pixel(1000, 1182 - 25), kRedArgb);
  EXPECT_EQ(b.pixel(1000, 1182 - 26), kBlueArgb);
  // With 2 mm of bleed the frame covers the bleed too: b = round(3 / 25.4 × 600) = 71.
  QImage small(200, 200, QImage::Format_ARGB32_Premultiplied);
  small.fill(0xFF0000FF);
  // drawFrame paints b + 1 pixels from each edge, so columns 0 to 71 are red and column 72 keeps
  // the fill.
  drawFrame(small, 71, kRedArgb);
  EXPECT_EQ(small.pixel(71, 100), kRedArgb);
  EXPECT_EQ(small.pixel(72, 100), 0xFF0000FFu);
  // A band of 150 is past the 100-px centre, so the bands from opposite edges overlap and cover
  // the whole 200 × 200 image.
  drawFrame(small, 150, kRedArgb);  // wider than half the bitmap: all frame
  EXPECT_EQ(small.pixel(100, 100), kRedArgb);
}

TEST(Background, CardOperationsStoreAndRepaint) {
  TCard card{CurrentDataRoots()};
  card.settings = card90x50();
  card.canvas.setBitmapSize(card.settings.bitmapSizePx());
  QSignalSpy repaints(&card.canvas, &TCanvas::changed);
  ASSERT_TRUE(applyBackground(card, {BackKind::Solid, kGreen, 0, 0, TwoColorStyle::Split11, {}}));
  EXPECT_EQ(card.canvas.bitmap().pixel(5, 5), kGreenArgb);
  // A frame of 99 mm is stored as 15, so applyFrame limits the width before storing and drawing
  // it.
  ASSERT_TRUE(applyFrame(card, true, 99, kRed));
  EXPECT_EQ(card.settings.backFrame, 15);
  EXPECT_EQ(card.canvas.bitmap().pixel(300, 300), kRedArgb);  // b = round(15 / 25.4 × 600) = 354
  // Records how many repaints have happened so far, so the margin change can be shown to emit
  // none.
  const int before = int(repaints.count());

  int replaced = 0;
  // applyMargin calls the callback exactly once, with the margin already stored: 5 mm at 600 dpi
  // is 118 px.
  applyMargin(card, 5, [&](TCard& c) {
    ++replaced;
    EXPECT_EQ(c.MarginPx(), 118);  // round(5 / 25.4 × 600)
  });
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(repaints.count(), before);  // the margin is never drawn
  // A margin of 0 is stored as 1 mm, and an empty callback is accepted.
  applyMargin(card, 0, {});
  EXPECT_EQ(card.settings.marginMm, 1);
}

}  // namespace
}  // namespace tisnar
