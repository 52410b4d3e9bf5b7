// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/text_layers.h"

#include "card/renderer.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <cstdlib>


namespace tisnar {
namespace {

// Counts the columns that hold at least one pixel exactly equal to color. The break stops at the
// first match, so each column counts once.
int columnsWithColor(const QImage& img, QRgb color) {
  int n = 0;
  for (int x = 0; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      if (img.pixel(x, y) == color) {
        ++n;
        break;
      }
  return n;
}

// Exact match only, with no tolerance, in column x.
bool columnHasColor(const QImage& img, int x, QRgb color) {
  for (int y = 0; y < img.height(); ++y)
    if (img.pixel(x, y) == color) return true;
  return false;
}

// Total coverage: the sum of alpha over every pixel. Two renderings with the same ink give nearly
// the same sum wherever the ink lands.
double alphaSum(const QImage& img) {
  double sum = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) sum += qAlpha(img.pixel(x, y));
  return sum;
}

/// Bounds of the pixels at least half covered.
QRect inkBounds(const QImage& img) {
  // Starts as a null rect, and each union grows it. An image with no pixel at or above alpha 128
  // gives a null rect.
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) >= 128) r |= QRect(x, y, 1, 1);
  return r;
}

/// Opaque pixels of `color`, within two levels a channel.
int opaquePixelsOf(const QImage& img, QRgb color) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb px = img.pixel(x, y);
      // The bool adds 0 or 1. Alpha must be exactly 255, and only the colour channels get the
      // tolerance.
      n += qAlpha(px) == 255 && std::abs(qRed(px) - qRed(color)) <= 2 &&
           std::abs(qGreen(px) - qGreen(color)) <= 2 && std::abs(qBlue(px) - qBlue(color)) <= 2;
    }
  return n;
}

// A default style with only the point size set.
TextStyle styleOfSize(int size) {
  TextStyle style;
  style.size = size;
  return style;
}

// ---------------------------------------------------------------- RenderSimple

TEST(RenderSimple, ScratchIsTextPlusSlackAndTenRowsThenTrimmedToTheInk) {
  // Five spaces of slack up to 25 characters, six from 26.
  const QString t25 = QStringLiteral("Визитная карточка Tisnar1");
  // 26 characters, one more than t25, which crosses into six spaces of slack.
  const QString t26 = t25 + QStringLiteral("2");
  ASSERT_EQ(t25.size(), 25);
  // Metrics of the same font at size 112 predict the scratch size: the width is the advance of the
  // slack spaces plus the advance of the text, and the height is the font height plus 10 rows.
  const QFontMetrics fm(makeTextFont(QStringLiteral("Arial"), 112));
  struct Case {
    QString text;
    int spaces;
  } cases[] = {{t25, 5}, {t26, 6}};
  for (const Case& c : cases) {
    const RenderedText r = RenderSimple(c.text, styleOfSize(112), 600);
    EXPECT_EQ(r.slackSpaces, c.spaces);
    // The text is drawn one column in and five rows down inside the scratch bitmap.
    EXPECT_EQ(r.origin, QPoint(1, 5));
    EXPECT_EQ(r.untrimmedSize, QSize(fm.horizontalAdvance(QString(c.spaces, QLatin1Char(' '))) +
                                         fm.horizontalAdvance(c.text),
                                     fm.height() + 10));
    // Trimmed: the last fully inked column lies three columns from the right edge.
    ASSERT_LT(r.image.width(), r.untrimmedSize.width());
    EXPECT_EQ(r.image.height(), r.untrimmedSize.height());
    // Opaque black is the colour a default style draws in here. The trim leaves two empty columns
    // past the last black column.
    EXPECT_TRUE(columnHasColor(r.image, r.image.width() - 3, 0xFF000000));
    EXPECT_FALSE(columnHasColor(r.image, r.image.width() - 2, 0xFF000000));
    EXPECT_EQ(r.image.pixel(0, 0), 0u);  // cleared to transparent
  }
}

// Size 5 is raised to 15 at 600 dpi. The font height scales with the resolution: 15 becomes 30 at
// 1200, and 112 becomes 224.
TEST(RenderSimple, SizeHasAMinimumAndFollowsTheResolution) {
  EXPECT_EQ(RenderSimple(QStringLiteral("a"), styleOfSize(5), 600).size, 15);
  EXPECT_EQ(RenderSimple(QStringLiteral("a"), styleOfSize(5), 600).fontHeight, 15);
  EXPECT_EQ(RenderSimple(QStringLiteral("a"), styleOfSize(5), 1200).fontHeight, 30);
  EXPECT_EQ(RenderSimple(QStringLiteral("a"), styleOfSize(112), 1200).fontHeight, 224);
  // Empty text renders as a marker with the text "no#" instead of nothing.
  const RenderedText empty = RenderSimple(QString(), styleOfSize(112), 600);
  EXPECT_TRUE(empty.isMarker);
  EXPECT_EQ(empty.text, QStringLiteral("no#"));
}

// A contour is dropped below size 27. At 20 the width of 7 becomes 0 and no red pixel appears,
// while at 27 the width stays 7.
TEST(RenderSimple, ContourOnlyFromSize27) {
  TextStyle look = styleOfSize(20);
  look.contourWidth = 7;
  look.contourColor = colors::clRed;
  const RenderedText small = RenderSimple(QStringLiteral("Контур"), look, 600);
  EXPECT_EQ(small.contourWidth, 0);
  EXPECT_EQ(columnsWithColor(small.image, 0xFFFF0000), 0);
  look.size = 27;
  const RenderedText large = RenderSimple(QStringLiteral("Контур"), look, 600);
  EXPECT_EQ(large.contourWidth, 7);
  // More than 20 columns with red show that the contour is drawn, not just kept in the result.
  EXPECT_GT(columnsWithColor(large.image, 0xFFFF0000), 20);
  // The trim keys on the contour colour: two columns past the contour's last opaque column.
  EXPECT_TRUE(columnHasColor(large.image, large.image.width() - 3, 0xFFFF0000));
}

TEST(RenderSimple, ThickContourAndItalicsAreNotCutOff) {
  // Everything the renderer inks on an unbounded bitmap lands in the scratch bitmap too.
  struct Case {
    const char* text;
    int size;
    bool italic;
    int contourWidth;
  } cases[] = {{"Ayj", 400, false, 7}, {"Ёжуд", 200, false, 7}, {"ƒjy", 200, true, 0}, {"Jупр", 150, true, 5}};
  // Large sizes, descenders, accents and italics: each case checks that nothing spills out of the
  // scratch bitmap.
  for (const Case& c : cases) {
    TextStyle look = styleOfSize(c.size);
    look.italic = c.italic ? 1 : 0;
    look.contourWidth = c.contourWidth;
    const QString text = QString::fromUtf8(c.text);
    const RenderedText r = RenderSimple(text, look, 600);
    // 200 px of spare room on every side, with the text drawn at (200, 200), so nothing inked here
    // can be clipped.
    QImage unbounded(r.image.width() + 400, r.image.height() + 400, QImage::Format_ARGB32_Premultiplied);
    unbounded.fill(Qt::transparent);
    const QFont font = makeTextFont(look.fontName, c.size, false, c.italic);
    // Draws the text the same way, with the contour routine when there is a contour and the plain
    // routine otherwise.
    if (c.contourWidth > 0)
      RenderOutlinedText(unbounded, font, 200, 200, text, 1, 0xFF000000, c.contourWidth, argbFromSystemColor(look.contourColor));
    else
      RenderText(unbounded, font, 200, 200, text, 1, 0xFF000000);
    // Total alpha must match within 0.2 %, which shows the scratch bitmap lost no ink to clipping.
    EXPECT_NEAR(alphaSum(r.image), alphaSum(unbounded), alphaSum(unbounded) * 0.002) << c.text;
  }
  // Ordinary upright text needs no room beyond the box.
  EXPECT_EQ(RenderSimple(QStringLiteral("Привет"), styleOfSize(112), 600).origin, QPoint(1, 5));
}

TEST(RenderSimple, HugeSizesAndEndlessTextsStayBounded) {
  // A size of a million and a contour of 700 test the clamps. The size drops to kMaxRenderedSize
  // and the contour to 7.
  TextStyle look = styleOfSize(1000000);
  look.contourWidth = 700;
  // 100000 characters, which get shortened with a trailing ellipsis, U+2026.
  const RenderedText r = RenderSimple(QString(100000, QChar(0x0416)), look, 1200);  // "ЖЖЖ..."
  EXPECT_EQ(r.size, kMaxRenderedSize);
  EXPECT_EQ(r.contourWidth, 7);
  EXPECT_TRUE(r.text.endsWith(QChar(0x2026)));
  // The bound uses integer division before doubling, and the product is taken in qint64 so that it
  // cannot overflow int.
  EXPECT_LE(qint64(r.untrimmedSize.width()) * r.untrimmedSize.height(), kMaxMaskPixels / 4 * 2);
  EXPECT_GT(r.image.width(), 1000);  // what fits is still drawn
}

// ---------------------------------------------------------------- ApplyText

class TextLayers : public ::testing::Test {
 protected:
  TCard card{CurrentDataRoots()};  // 89 × 51 mm preset at 600 dpi: 2100 × 1200 px, margin 3 mm = 71 px

  // Stores the free text on the card before rendering, then builds its layer at `at`. The tag
  // defaults to 21.
  TTextLayer* addFreeText(const QString& text, int size, QPointF at, int tag = 21) {
    card.setFreeText(tag, text);
    TextRenderRequest request;
    request.tag = tag;
    request.text = text;
    request.style = styleOfSize(size);
    request.position = at;
    return ApplyText(card, request);
  }
};

// ApplyText renders the request, places the layer at the given position and stores the style in
// card.styles under the tag.
TEST_F(TextLayers, ApplyTextBuildsALayerStoresItsBoxAndWritesTheStyle) {
  TextRenderRequest request;
  request.tag = 21;
  request.text = QStringLiteral("Текст");
  request.style.size = 90;
  request.style.bold = 1;
  request.style.color = colors::clRed;
  request.style.contourWidth = 4;
  request.style.opacity = 200;
  request.position = QPointF(300, 250);
  TTextLayer* layer = ApplyText(card, request);
  ASSERT_NE(layer, nullptr);
  // The layer's bitmap matches a direct RenderSimple at 600 dpi pixel for pixel.
  const RenderedText expected = RenderSimple(request.text, request.style, 600);
  EXPECT_EQ(layer->bitmap(), expected.image);
  // The look reaches the pixels: red letters with a contour of the default colour around them
  // (4 × 90 / 150 = 2 px thick), and nothing outside the bitmap's transparent slack.
  EXPECT_GT(opaquePixelsOf(layer->bitmap(), qRgb(255, 0, 0)), 500);
  EXPECT_GT(opaquePixelsOf(layer->bitmap(), argbFromSystemColor(request.style.contourColor)), 200);
  EXPECT_EQ(layer->bitmap().pixel(0, 0), 0u);
  // The stored box is the 600 dpi image size, and the location is that size put at the requested
  // top-left.
  EXPECT_EQ(layer->box600(), expected.image.size());
  EXPECT_EQ(layer->location(), (FloatRect{300, 250, 300.0f + expected.image.width(), 250.0f + expected.image.height()}));
  // Opacity 200 becomes the layer's master alpha.
  EXPECT_EQ(layer->masterAlpha(), 200);
  EXPECT_TRUE(layer->visible());
  EXPECT_EQ(layer->tag(), 21);
  const TextStyle& style = card.styles[21];
  EXPECT_EQ(style.size, 90);
  EXPECT_EQ(style.bold, 1);
  EXPECT_EQ(style.color, colors::clRed);
  EXPECT_EQ(style.contourWidth, 4);
  EXPECT_EQ(style.opacity, 200);

  // A rebuild replaces the layer in place: same index, same top-left, tag from the layer.
  card.canvas.layers().create<TBitmapLayer>()->setTag(901);
  card.canvas.layers().move(1, 0);
  ASSERT_EQ(card.canvas.layers().indexOf(layer), 1);
  // No tag and no position: the rebuild takes both from the layer passed in.
  request.tag = -1;
  request.position.reset();
  request.style.contourWidth = 0;
  request.text = QStringLiteral("Другой текст");
  TTextLayer* rebuilt = ApplyText(card, request, layer);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(card.canvas.layers().count(), 2);
  EXPECT_EQ(card.canvas.layers().indexOf(rebuilt), 1);
  EXPECT_EQ(rebuilt->tag(), 21);
  EXPECT_EQ(rebuilt->location().left, 300);
  EXPECT_EQ(rebuilt->location().top, 250);
  // The rebuild writes its own style back, so a contour of 0 replaces the earlier 4.
  EXPECT_EQ(card.styles[21].contourWidth, 0);
}

// Passing a picture layer as the one to replace returns null. No layer is added and style 21 stays
// at its default.
TEST_F(TextLayers, ApplyTextLeavesPicturesAndShapesAlone) {
  auto* picture = card.canvas.layers().create<TBitmapLayer>();
  picture->setTag(301);
  TextRenderRequest request;
  request.tag = 21;
  request.text = QStringLiteral("Текст");
  EXPECT_EQ(ApplyText(card, request, picture), nullptr);
  EXPECT_EQ(card.canvas.layers().count(), 1);
  EXPECT_EQ(card.styles[21], TextStyle{});
}

TEST_F(TextLayers, OneLayerPerText) {
  TTextLayer* first = addFreeText(QStringLiteral("Первый"), 112, {100, 100}, 21);
  TTextLayer* second = addFreeText(QStringLiteral("Второй"), 112, {100, 400}, 22);
  first->setMasterAlpha(90);  // the gauge acts on the layer alone
  // Rebuilding 21 while 22 is named leaves 22 alone; naming no layer replaces 21's own.
  TextRenderRequest request = textRequestFromStyle(card, 21);
  // The request picks up the 90 set on layer 21 as its opacity.
  EXPECT_EQ(request.style.opacity, 90);
  TTextLayer* rebuilt = ApplyText(card, request, second);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(card.canvas.layers().count(), 2);
  EXPECT_EQ(card.canvas.layers().findByTag(22), second);
  EXPECT_EQ(card.canvas.layers().findByTag(21), rebuilt);
  // The rebuilt layer keeps the first text's top of 100, not the 400 of the layer passed in.
  EXPECT_EQ(rebuilt->location().top, 100);
  EXPECT_EQ(rebuilt->masterAlpha(), 90);
}

// A data field with no text renders the marker and hides the layer. Filling the field and
// refreshing shows it.
TEST_F(TextLayers, EmptyDataFieldGivesAHiddenLayerThatTypingShows) {
  card.styles[17].size = 60;
  TextRenderRequest request = textRequestFromStyle(card, 17);
  request.position = QPointF(100, 900);
  TTextLayer* layer = ApplyText(card, request);
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->visible());
  EXPECT_EQ(layer->bitmap(), RenderSimple(QString(), request.style, 600).image);  // the marker's size

  // Fills the field that tag 17 shows in this test, then refreshes the same layer.
  card.setDataText(DataField::vnPhone1, QStringLiteral("+7 495 123-45-67"));
  const TextRefreshResult typed =
      refreshText(card, layer, card.styles[17], RefreshTrigger::ApplyButton);
  ASSERT_NE(typed.layer, nullptr);
  EXPECT_TRUE(typed.layer->visible());
  EXPECT_EQ(typed.layer->location().left, 100);
  EXPECT_EQ(typed.layer->location().top, 900);
  // The refresh replaced the layer at the kept top-left instead of adding a second one.
  EXPECT_EQ(card.canvas.layers().count(), 1);
}

// Tag 10 shows the company field: hidden on a contact card and visible on a company card, with the
// same data.
TEST_F(TextLayers, CompanyTextIsHiddenOnCardsWithoutCompany) {
  card.setDataText(DataField::vnCompany, QStringLiteral("ООО «Ромашка»"));
  card.settings.kind = CardKind::ckContactCard;
  EXPECT_FALSE(ApplyText(card, textRequestFromStyle(card, 10))->visible());
  card.settings.kind = CardKind::ckCompanyCard;
  EXPECT_TRUE(ApplyText(card, textRequestFromStyle(card, 10))->visible());
}

// Renders the same request a second time into the preview image at 1200 dpi and checks that the
// editor card is not touched.
TEST_F(TextLayers, HighResolutionRenderingFillsTwiceTheBoxAndChangesNothingOfTheCard) {
  card.styles[21].fixedPlace = TextFix::fxaLeft;
  card.styles[21].contourWidth = 3;
  TextRenderRequest request = textRequestFromStyle(card, 21);
  card.setFreeText(21, QStringLiteral("Печать"));
  request.text = card.freeText(21);
  request.position = QPointF(400, 300);
  TTextLayer* editorLayer = ApplyText(card, request);
  ASSERT_NE(editorLayer, nullptr);
  const QSize box = editorLayer->box600();
  const FloatRect editorLocation = editorLayer->location();
  const TextStyle styleBefore = card.styles[21];

  // 1200 dpi holds for this one call only, and the next line sets 600 back.
  card.settings.workingDpi = 1200;
  card.previewImage.setBitmapSize(card.settings.bitmapSizePx());
  // The position stays in 600 dpi coordinates, and the twin's location comes out doubled.
  request.position = QPointF(editorLocation.left, editorLocation.top);
  request.target = &card.previewImage;
  TTextLayer* twin = ApplyText(card, request);
  card.settings.workingDpi = 600;

  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->canvas(), &card.previewImage);
  EXPECT_EQ(twin->bitmap().size(), box * 2);
  EXPECT_EQ(twin->location().left, editorLocation.left * 2);
  EXPECT_EQ(twin->location().top, editorLocation.top * 2);
  // Neither the style, the editor layer's box nor the editor's layer count changes.
  EXPECT_EQ(card.styles[21], styleBefore);
  EXPECT_EQ(editorLayer->box600(), box);
  EXPECT_EQ(card.canvas.layers().count(), 1);
  // The 1200-dpi twin is the same text in the same place of its box, twice as large.
  const QRect editorInk = inkBounds(editorLayer->bitmap());
  const QRect twinInk = inkBounds(twin->bitmap());
  // Each ink edge of the twin, halved, lies within 1.5 px of the editor's edge. The + 1 turns
  // QRect's inclusive right and bottom into exclusive edges before halving.
  EXPECT_NEAR(twinInk.left() / 2.0, editorInk.left(), 1.5);
  EXPECT_NEAR(twinInk.top() / 2.0, editorInk.top(), 1.5);
  EXPECT_NEAR((twinInk.right() + 1) / 2.0, editorInk.right() + 1, 1.5);
  EXPECT_NEAR((twinInk.bottom() + 1) / 2.0, editorInk.bottom() + 1, 1.5);
}

// ---------------------------------------------------------------- refresh after a stretch

TEST_F(TextLayers, StretchRerendersAtAProportionalSize) {
  // Mouse-release refresh after a resize renders the text again at a size scaled by the stretch.
  TTextLayer* layer = addFreeText(QStringLiteral("Растяни меня"), 60, {200, 300});
  card.canvas.layers().create<TBitmapLayer>()->setTag(501);  // something above it
  const int width = layer->bitmap().width();
  // A 1.5× stretch in both directions: 60 × 1.5 = 90.
  layer->setLocation({200, 300, 200 + 1.5f * width, 300 + 1.5f * layer->bitmap().height()});

  const TextRefreshResult r = refreshText(card, layer, card.styles[21], RefreshTrigger::MouseRelease);
  ASSERT_NE(r.layer, nullptr);
  EXPECT_EQ(r.size, 90);
  EXPECT_EQ(card.styles[21].size, 90);
  EXPECT_EQ(r.layer->bitmap(), RenderSimple(QStringLiteral("Растяни меня"), styleOfSize(90), 600).image);
  // Natural size at the kept top-left, in the same place of the z-order.
  EXPECT_EQ(r.layer->location(), (FloatRect{200, 300, 200.0f + r.layer->bitmap().width(),
                                            300.0f + r.layer->bitmap().height()}));
  // Still at index 0, under the 501 layer added above it.
  EXPECT_EQ(card.canvas.layers().indexOf(r.layer), 0);
}

// A 1 % stretch is within the two percent: no new layer, the size stays 60, and the layer keeps
// both its stretched box and its old bitmap.
TEST_F(TextLayers, StretchWithinTwoPercentChangesNothing) {
  TTextLayer* layer = addFreeText(QStringLiteral("Почти"), 60, {200, 300});
  const QImage before = layer->bitmap();
  const FloatRect stretched{200, 300, 200 + 1.01f * before.width(), 300 + 1.01f * before.height()};
  layer->setLocation(stretched);
  const TextRefreshResult r = refreshText(card, layer, card.styles[21], RefreshTrigger::MouseRelease);
  EXPECT_EQ(r.layer, nullptr);
  EXPECT_EQ(r.size, 60);
  ASSERT_EQ(card.canvas.layers().count(), 1);
  EXPECT_EQ(card.canvas.layers().item(0), layer);
  EXPECT_EQ(layer->location(), stretched);
  EXPECT_EQ(layer->bitmap(), before);
}

// 300 × 1.5 = 450 goes past the cap, so the size stops at 400. The 400 rendering is shown
// stretched to fill the dragged box.
TEST_F(TextLayers, SizeStopsAt400AndTheStretchIsKept) {
  TTextLayer* layer = addFreeText(QStringLiteral("Big"), 300, {10, 20});
  const QSize natural300 = layer->bitmap().size();
  const FloatRect stretched{10, 20, 10 + 1.5f * natural300.width(), 20 + 1.5f * natural300.height()};
  layer->setLocation(stretched);
  TextRefreshResult r = refreshText(card, layer, card.styles[21], RefreshTrigger::MouseRelease);
  ASSERT_NE(r.layer, nullptr);
  EXPECT_EQ(r.size, 400);
  EXPECT_EQ(r.layer->fontSize(), 400);
  EXPECT_EQ(r.layer->location(), stretched);

  // The apply button keeps the stretch of a capped text: the 400 rendering stretched by r.
  const double ratio = double(stretched.width()) / r.layer->bitmap().width();
  r = refreshText(card, r.layer, card.styles[21], RefreshTrigger::ApplyButton);
  ASSERT_NE(r.layer, nullptr);
  EXPECT_EQ(r.size, 400);
  EXPECT_NEAR(r.layer->location().width(), r.layer->bitmap().width() * ratio, 0.01);
  EXPECT_EQ(r.layer->location().left, 10);
}

// ---------------------------------------------------------------- fixed positions

TEST_F(TextLayers, RightFixedTextKeepsTheMarginAfterEveryRebuild) {
  // The existing comment holds: round(3 / 25.4 × 600) = round(70.87) = 71.
  ASSERT_EQ(card.MarginPx(), 71);  // round(3 / 25.4 × 600)
  // B is the canvas bitmap width, the edge that the right margin is measured from.
  const float B = float(card.canvas.bitmap().width());
  TTextLayer* layer = addFreeText(QStringLiteral("Справа"), 112, {100, 100});
  // Place 2 puts the layer's right edge at the margin and records fxaRight in the card's style.
  moveToFixedPlace(card, *layer, 2);
  EXPECT_EQ(card.styles[21].fixedPlace, TextFix::fxaRight);
  EXPECT_FLOAT_EQ(layer->location().right, B - 71);

  // The panel's style carries no fixed place: the card's stays.
  TextStyle look = card.styles[21];
  look.fixedPlace = TextFix::fxaNone;
  // A longer text and then a shorter one: each rebuild keeps the right edge at the margin and the
  // top at 100.
  for (const QString& text : {QStringLiteral("Длиннее, чем было"), QStringLiteral("Коротко")}) {
    card.setFreeText(21, text);
    const TextRefreshResult r = refreshText(card, layer, look, RefreshTrigger::ApplyButton);
    ASSERT_NE(r.layer, nullptr);
    layer = r.layer;
    EXPECT_FLOAT_EQ(layer->location().right, B - 71) << text.toStdString();
    EXPECT_EQ(layer->location().top, 100);
  }
  // A 1.5× stretch followed by a mouse-release refresh keeps the right edge too.
  layer->setLocation({layer->location().left, 100, layer->location().left + 1.5f * layer->bitmap().width(),
                      100 + 1.5f * layer->bitmap().height()});
  layer = refreshText(card, layer, look, RefreshTrigger::MouseRelease).layer;
  ASSERT_NE(layer, nullptr);
  EXPECT_FLOAT_EQ(layer->location().right, B - 71);

  // A new margin re-places every fixed text.
  card.settings.marginMm = 5;
  replaceFixedTexts(card);
  EXPECT_FLOAT_EQ(layer->location().right, B - card.MarginPx());
}

// Place 0 centres the layer, giving a left of (B − w) / 2. Place 1 puts its left edge at the
// margin.
TEST_F(TextLayers, FixedPlacesAndTheirRecording) {
  TTextLayer* text = addFreeText(QStringLiteral("Центр"), 112, {100, 100});
  const float w = text->location().width();
  moveToFixedPlace(card, *text, 0);
  EXPECT_FLOAT_EQ(text->location().left, (card.canvas.bitmap().width() - w) / 2);
  moveToFixedPlaceUnrecorded(card, *text, 1);
  EXPECT_FLOAT_EQ(text->location().left, 71);
  EXPECT_EQ(card.styles[21].fixedPlace, TextFix::fxaCenter);  // the move alone records nothing
  EXPECT_EQ(text->location().top, 100);

  // A non-text layer with a callback: the callback receives the place, and the move still sets the
  // right edge at the margin.
  auto* shape = card.canvas.layers().create<TBitmapLayer>();
  shape->setTag(901);
  shape->setLocation({10, 10, 110, 60});
  int recorded = -1;
  moveToFixedPlace(card, *shape, 2, [&](TPositionedLayer&, int posa) { recorded = posa; });
  EXPECT_EQ(recorded, 2);
  EXPECT_FLOAT_EQ(shape->location().right, card.canvas.bitmap().width() - 71.0f);
}

// ---------------------------------------------------------------- the picture

struct Sample {
  // The text is UTF-8, and colours are system colours converted with argbFromSystemColor.
  // contourWidth applies only when contour is set.
  const char* text;
  int size;
  bool bold, italic, underline, contour;
  int contourWidth;
  TColor color, contourColor;
  const char* font;
};
// The 20 pt sample has a contour turned on but lies below size 27, so its contour must not show.
const Sample kSamples[] = {
    {"Тиснар — визитки", 150, true, false, false, false, 3, 0x602010, 0, "Arial"},
    {"Ivan Petrov, Иван Петров", 90, false, true, false, false, 3, colors::clBlack, 0, "Times New Roman"},
    {"Подчёркнутый underline", 70, false, false, true, false, 3, 0x0000A0, 0, "Arial"},
    {"Контур Outline", 130, true, false, false, true, 4, colors::clWhite, 0x004080FF, "Arial"},
    {"Тонкий контур 3", 60, false, false, false, true, 3, 0x00FFFF, 0x400000, "DejaVu Sans"},
    {"+7 (495) 123-45-67  info@tisnar.ru", 40, false, false, false, false, 3, colors::clBlack, 0, "Courier New"},
    {"мелкий текст 20 pt, italic", 20, false, true, false, true, 5, colors::clBlack, colors::clRed, "Arial"},
    // The thickest contour, bold italic.
    {"Ёлка", 260, true, true, false, true, 7, 0x00C000, 0x003000, "Arial"},
};

// Sample i gets tag 21 + i, so no two samples share a layer.
TTextLayer* applySample(TCard& card, size_t i, QPointF at) {
  const Sample& s = kSamples[i];
  TextRenderRequest request;
  request.tag = 21 + int(i);
  request.text = QString::fromUtf8(s.text);
  request.style.size = s.size;
  request.style.fontName = QString::fromLatin1(s.font);
  request.style.bold = s.bold ? 1 : 0;
  request.style.italic = s.italic ? 1 : 0;
  request.style.underline = s.underline ? 1 : 0;
  request.style.contourWidth = s.contour ? s.contourWidth : 0;
  request.style.color = s.color;
  request.style.contourColor = s.contourColor;
  request.position = at;
  return ApplyText(card, request);
}

/// Whether some row is inked (at least half covered) over nine tenths of the ink's width.
bool hasARuledRow(const QImage& img) {
  // Checks only the rows inside the ink bounds.
  const QRect ink = inkBounds(img);
  for (int y = ink.top(); y <= ink.bottom(); ++y) {
    int inked = 0;
    for (int x = ink.left(); x <= ink.right(); ++x) inked += qAlpha(img.pixel(x, y)) >= 128;
    // Integer form of inked / width ≥ 0.9.
    if (inked * 10 >= ink.width() * 9) return true;
  }
  return false;
}

// Every style of the sample texts shows in the pixels: the text colour, the contour colour
// exactly when a contour is on and the size is at least 27, an underline as a ruled row.
TEST_F(TextLayers, EveryStyleInksInItsOwnColours) {
  for (size_t i = 0; i < std::size(kSamples); ++i) {
    const Sample& s = kSamples[i];
    SCOPED_TRACE(s.text);
    TTextLayer* layer = applySample(card, i, QPointF(60, 40));
    ASSERT_NE(layer, nullptr);
    const QImage& img = layer->bitmap();
    EXPECT_EQ(layer->tag(), 21 + int(i));
    EXPECT_EQ(layer->masterAlpha(), 255);
    // More than size / 2 opaque pixels of the text colour.
    EXPECT_GT(opaquePixelsOf(img, argbFromSystemColor(s.color)), s.size / 2);
    const bool contourShows = s.contour && s.size >= 27;
    if (contourShows)
      EXPECT_GT(opaquePixelsOf(img, argbFromSystemColor(s.contourColor)), s.size / 2);
    else if (s.contourColor != s.color)
      EXPECT_EQ(opaquePixelsOf(img, argbFromSystemColor(s.contourColor)), 0);
    // Only an underline runs on across the gaps between words.
    if (QString::fromUtf8(s.text).contains(u' ')) EXPECT_EQ(hasARuledRow(img), s.underline);
  }
}

// Not a check: writes a card of the sample texts as PNG for a look, to TISNAR_TEXT_SAMPLE or
// text_sample.png in the build folder. Run with --gtest_also_run_disabled_tests.
TEST_F(TextLayers, DISABLED_WriteSampleCard) {
  // An opaque background, so that the PNG shows the text over a card colour instead of
  // transparency.
  card.canvas.clearBitmap(0xFFF4F0E6);
  float y = 40;
  // Every sample except the last is stacked from the top, 10 px below the one before. The last
  // goes at (1250, 640).
  for (size_t i = 0; i + 1 < std::size(kSamples); ++i) {
    TTextLayer* layer = applySample(card, i, QPointF(60, y));
    ASSERT_NE(layer, nullptr);
    y = layer->location().bottom + 10;
  }
  ASSERT_NE(applySample(card, std::size(kSamples) - 1, QPointF(1250, 640)), nullptr);

  // Flattens every layer into one image of the canvas size by rendering it.
  QImage flat(card.canvas.bitmap().size(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&flat);
  card.canvas.render(p, QRectF(QPointF(0, 0), QSizeF(flat.size())));
  p.end();
  // TISNAR_TEXT_SAMPLE, when set, overrides the default output path.
  const QByteArray named = qgetenv("TISNAR_TEXT_SAMPLE");
  const QString out = named.isEmpty() ? QStringLiteral(TISNAR_BINARY_DIR "/text_sample.png")
                                      : QString::fromLocal8Bit(named);
  ASSERT_TRUE(QImageWriter(out).write(flat)) << out.toStdString();
  std::printf("text sample written to %s\n", qPrintable(out));
}

}  // namespace
}  // namespace tisnar
