// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/error_report.h"

#include <gtest/gtest.h>

#include "card/card_document.h"

namespace tisnar {
namespace {

// Builds the report as addCardFacts fills it from the card, with only the message set by hand; the
// screen, active form and system fields keep their defaults.
QStringList reportOf(const TCard& card, const QString& message = QStringLiteral("boom")) {
  ErrorReportFacts facts;
  facts.message = message;
  addCardFacts(facts, card);
  return errorReportLines(facts);
}

// Each tag makes one new bitmap layer on the card's canvas, in the order given, so a repeated tag
// gives two layers.
void addLayers(TCard& card, std::initializer_list<int> tags) {
  for (int tag : tags) card.canvas.layers().create<TBitmapLayer>()->setTag(tag);
}

// The census fields are filled in the order layers, texts, lines, images, rectangles, ellipses.
// The report prints layers less one, so 7 layers come out as "General Layers: 6".
TEST(ErrorReport, SixteenLinesInOrderWithTheirLabels) {
  ErrorReportFacts f;
  f.message = QStringLiteral("Error Message");
  f.screen = QSize(1920, 1080);
  f.activeForm = QStringLiteral("TForm1");
  // The order is platform, build, major, minor: {linux, 3, 6, 1} prints Build 3, Major 6 and Minor
  // 1.
  f.system = {QStringLiteral("linux"), 3, 6, 1};
  f.census = {7, 3, 1, 2, 1, 0};
  f.cardMm = QSize(90, 50);
  EXPECT_EQ(errorReportText(f),
            QStringLiteral("Tisnar Cards " TISNAR_VERSION
                           "\nMessage: Error Message\nResolution: 1920x1080\n"
                           "Active form: TForm1\nSystem information: \nPlatform: linux\nBuild: 3\n"
                           "Major: 6\nMinor: 1\nGeneral Layers: 6\nCard: 90x50\nText: 3\nLine: 1\n"
                           "Image: 2\nRectangle: 1\nEllipse: 0"));
}

// A new card has no layers, so the count less one is -1. The card size comes from the settings in
// millimetres.
TEST(ErrorReport, EmptyCanvasCountsMinusOneLayerAndNoObjects) {
  TCard card;
  card.settings.widthMm = 86;
  card.settings.heightMm = 54;
  const QStringList lines = reportOf(card);
  ASSERT_EQ(lines.size(), 16);
  EXPECT_EQ(lines[9], QStringLiteral("General Layers: -1"));
  EXPECT_EQ(lines[10], QStringLiteral("Card: 86x54"));
  for (int i = 11; i < 16; ++i) EXPECT_TRUE(lines[i].endsWith(QStringLiteral(": 0"))) << lines[i].toStdString();
}

// A layer counts for a kind only when its tag lies in that kind's range. The grid at 700 and the
// tags just past each edge count as nothing, though each of them still adds to the layer total.
TEST(ErrorReport, CensusCountsEachLayerInEveryRangeItsTagFallsIn) {
  struct Case {
    std::initializer_list<int> tags;
    LayerCensus expected;
  };
  const Case cases[] = {
      // two free texts, the company text, a rectangle and the grid
      {{21, 22, 10, 901, 700}, {5, 3, 0, 0, 1, 0}},
      // range edges: 30 is a text, 31 nothing; 311 an image, 312 and the QR code nothing
      {{30, 31, 300, 311, 312, 401}, {6, 1, 0, 2, 0, 0}},
      {{800, 810, 811, 500, 510, 511, 910, 911, 9}, {9, 0, 2, 0, 1, 2}},
  };
  // Each case starts from a new card, so no layers carry over from the case before.
  for (const Case& c : cases) {
    TCard card;
    addLayers(card, c.tags);
    const LayerCensus got = takeLayerCensus(card.canvas);
    EXPECT_EQ(got.layers, c.expected.layers);
    EXPECT_EQ(got.texts, c.expected.texts);
    EXPECT_EQ(got.lines, c.expected.lines);
    EXPECT_EQ(got.images, c.expected.images);
    EXPECT_EQ(got.rectangles, c.expected.rectangles);
    EXPECT_EQ(got.ellipses, c.expected.ellipses);
  }
  // The first case again, this time through the report: five layers print as 4, and the company
  // text counts among the three texts.
  TCard card;
  addLayers(card, {21, 22, 10, 901, 700});
  const QStringList lines = reportOf(card);
  EXPECT_EQ(lines[9], QStringLiteral("General Layers: 4"));
  EXPECT_EQ(lines[11], QStringLiteral("Text: 3"));
  EXPECT_EQ(lines[14], QStringLiteral("Rectangle: 1"));
}

// A person's name and a free text holding a path are set on the card. The report may carry only
// counts and sizes of the card, so neither may appear, while the error message still does.
TEST(ErrorReport, CarriesNoTextOfTheCard) {
  TCard card;
  card.setDataText(DataField::vnPerson, QStringLiteral("Иван Секретов"));
  card.setFreeText(21, QStringLiteral("/home/ivan/tajna.prgi"));
  addLayers(card, {16, 21});
  const QString text = reportOf(card, QStringLiteral("disk full")).join(u'\n');
  EXPECT_FALSE(text.contains(QStringLiteral("Секретов")));
  EXPECT_FALSE(text.contains(QStringLiteral("tajna")));
  EXPECT_TRUE(text.contains(QStringLiteral("Message: disk full")));
}

// The first three dot-separated numbers become major, minor and build, and the fourth and anything
// after a dash are dropped. A missing part gives 0, so "6.8" has build 0. A string with no number
// gives all zeros, and the platform is passed through unchanged.
TEST(ErrorReport, KernelVersionGivesMajorMinorBuild) {
  const struct {
    const char* version;
    int major, minor, build;
  } cases[] = {
      {"6.1.0-18-amd64", 6, 1, 0},
      {"5.15.153.1-microsoft-standard-WSL2", 5, 15, 153},
      {"6.8", 6, 8, 0},
      {"", 0, 0, 0},
      {"unknown", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const SystemVersion v = splitKernelVersion(QStringLiteral("linux"), QString::fromLatin1(c.version));
    EXPECT_EQ(v.platform, QStringLiteral("linux"));
    EXPECT_EQ(v.major, c.major) << c.version;
    EXPECT_EQ(v.minor, c.minor) << c.version;
    EXPECT_EQ(v.build, c.build) << c.version;
  }
}

}  // namespace
}  // namespace tisnar
