// SPDX-License-Identifier: GPL-3.0-or-later
// The picture catalogues on disk, the logo commands, the crop and the design settings, as
// the card controller runs them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <cmath>

#include "catalogues/catalogue_fixture.h"
#include "catalogues/design_settings.h"
#include "catalogues/image_catalogue.h"
#include "catalogues/logo_commands.h"
#include "catalogues/visual_crop.h"
#include "documents/card_controller.h"
#include "card/flatten.h"
#include "card/text_layers.h"
#include "texts/named_texts.h"
#include "support/card_access.h"

namespace tisnar {
namespace {

using test::writeGarbage;
using test::writePng;
using test::writeSvg;

// Each test gets fresh program and user folders from catalogueRoots and a card controller bound to
// them, with the controller's reports collected in messages.
class CatalogueTest : public ::testing::Test {
 protected:
  // The reporter is installed before any test step runs. Questions are always answered yes, and
  // warnings and failing statuses are collected, so a test can check that a refusal produced a
  // message.
  void SetUp() override {
    Reporter reporter;
    reporter.ask = [](const QString&) { return true; };
    reporter.warn = [this](const QString& w) { messages << w; };
    reporter.fail = [this](const Status& s) {
      // Only a failing status adds its message; a successful status passed to fail is ignored.
      if (!s) messages << s.message();
    };
    controller.setReporter(reporter);
  }
  QString logo(const QString& group, const QString& name) {
    // logoGroupFolder chooses the program or user root for the group, so this helper builds paths
    // in the folder the catalogue itself reads.
    return logoGroupFolder(roots, group) + name;
  }
  // Returns the picture layers in the canvas's layer order. The tests treat the first as the
  // lowest and the last as the upper one that the logo commands act on.
  std::vector<TPicturesLayer*> pictures() {
    std::vector<TPicturesLayer*> out;
    for (const auto& l : controller.card().canvas.layers())
      if (auto* p = dynamic_cast<TPicturesLayer*>(l.get())) out.push_back(p);
    return out;
  }
  static double aspect(const TPositionedLayer* l) {
    // Width over height of the layer's box, taken as absolute values so the ratio is positive
    // whatever the signs of width and height; a box 400 wide and 100 high gives 4.
    return std::abs(l->location().width()) / std::abs(l->location().height());
  }

  // Declared before the controller, so the folders exist by the time the controller is built from
  // them; swapping the two members would hand it uninitialised roots.
  DataRoots roots = test::catalogueRoots();
  CardController controller{roots};
  QStringList messages;
};

TEST_F(CatalogueTest, GroupsAreTheLongFolderNamesWithTheUsersOwnLast) {
  for (const char* folder : {"Misc", "ab", "Unknown Things", "Z-Custom"})
    QDir().mkpath(roots.programFolder + QStringLiteral("Data/Logo/") + QLatin1String(folder));
  const QList<LogoGroup> groups = logoGroups(roots);
  QStringList folders, captions;
  for (const LogoGroup& g : groups) folders << g.folder, captions << g.caption;
  // "ab" is too short; the rest come in their captions' order, the user's own last.
  EXPECT_EQ(folders.size(), 3);
  EXPECT_TRUE(folders.contains(QStringLiteral("Misc")));
  EXPECT_FALSE(folders.contains(QStringLiteral("ab")));
  EXPECT_EQ(folders.last(), QStringLiteral("Z-Custom"));
  EXPECT_EQ(captions.last(), namedText(NamedText::CAPTION_BOX_CUSTOM));
  EXPECT_TRUE(captions.contains(namedText(NamedText::CAPTION_BOX_MISC)));
  EXPECT_TRUE(captions.contains(QStringLiteral("Unknown Things")));
  // The user's group is read from the user's folder, never the program's.
  EXPECT_TRUE(logoGroupFolder(roots, QStringLiteral("Z-Custom")).startsWith(roots.userDataFolder));

  // b.png is written before a.svg, yet a.svg is expected first, so the files come in name order,
  // not creation order; the .txt file checks that other extensions are left out.
  writePng(logo("Misc", "b.png"), {20, 10});
  writeSvg(logo("Misc", "a.svg"), 40, 20);
  writeGarbage(logo("Misc", "notes.txt"));
  const QStringList files = catalogueImageFiles(logoGroupFolder(roots, QStringLiteral("Misc")));
  ASSERT_EQ(files.size(), 2);
  EXPECT_TRUE(files[0].endsWith(u"a.svg"));
}

TEST_F(CatalogueTest, AddingFromAFileCopiesIntoTheUsersGroupAndOnlyThoseCanBeDeleted) {
  // The source lies outside any catalogue folder. Adding it copies it under the same file name
  // into the user's Z-Custom group and reports the copy's path.
  const QString source = writePng(test::scratchDir() + QStringLiteral("/mine.png"), {30, 30});
  QString copied;
  ASSERT_TRUE(addCustomLogo(roots, source, &copied));
  EXPECT_EQ(copied, logo(QStringLiteral("Z-Custom"), QStringLiteral("mine.png")));
  EXPECT_EQ(catalogueImageFiles(logoGroupFolder(roots, QStringLiteral("Z-Custom"))),
            QStringList{copied});
  EXPECT_TRUE(isCustomLogo(roots, copied));

  // A file that is no picture is refused with a message and not copied.
  const Status refused =
      addCustomLogo(roots, writeGarbage(test::scratchDir() + QStringLiteral("/bad.png")));
  EXPECT_FALSE(refused);
  EXPECT_FALSE(refused.message().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(logo(QStringLiteral("Z-Custom"), QStringLiteral("bad.png"))));

  // A picture written straight into a shipped group is not custom. Deleting it is refused and the
  // file stays, while the user's copy can be deleted.
  const QString shipped = writePng(logo(QStringLiteral("Misc"), QStringLiteral("s.png")), {10, 10});
  EXPECT_FALSE(isCustomLogo(roots, shipped));
  EXPECT_FALSE(deleteCustomLogo(roots, shipped));
  EXPECT_TRUE(QFileInfo::exists(shipped));
  ASSERT_TRUE(deleteCustomLogo(roots, copied));
  EXPECT_FALSE(QFileInfo::exists(copied));
}

TEST_F(CatalogueTest, ThumbnailsArriveInBatchesAndUnreadableFilesComeEmpty) {
  QStringList paths;
  for (int i = 0; i < 20; ++i)
    paths << writeSvg(logo("Misc", QStringLiteral("%1.svg").arg(i)), 60, 30);
  paths << writeGarbage(logo("Misc", "broken.png"));
  // Every thumbnail is 100 by 100, whatever the picture's shape.
  ThumbnailLoader loader({100, 100});
  QList<ThumbnailLoader::Item> got;
  // ready can fire more than once, so every batch is appended and the total can be compared with
  // the request.
  QObject::connect(&loader, &ThumbnailLoader::ready,
                   [&](const QList<ThumbnailLoader::Item>& items) { got << items; });
  QSignalSpy finished(&loader, &ThumbnailLoader::finished);
  loader.request(paths);
  // The loading runs in the event loop; finished is waited for for up to ten seconds.
  ASSERT_TRUE(finished.wait(10000));
  // Each requested path yields one item, including the unreadable file, which comes back with a
  // null thumbnail.
  ASSERT_EQ(got.size(), paths.size());
  for (const auto& item : got) {
    if (item.path.endsWith(u"broken.png")) {
      EXPECT_TRUE(item.thumbnail.isNull());
    } else {
      // A 60 by 30 picture scales to 100 by 50, centred in the square. Row 2 therefore lies in the
      // white band above it, and point (2, 50) lies on the red rectangle near its left edge, far
      // from the white circle of radius about 17 at the centre.
      ASSERT_EQ(item.thumbnail.size(), QSize(100, 100));
      EXPECT_EQ(item.thumbnail.pixel(50, 2), qRgb(255, 255, 255));  // white around a 2:1 picture
      EXPECT_EQ(item.thumbnail.pixel(2, 50), qRgb(0xC0, 0x30, 0x30));
    }
  }
  // A second request is served from the cache at once.
  got.clear();
  // There is no wait here: these three thumbnails are already cached, so ready fires inside
  // request and the loader is idle right after.
  loader.request(paths.mid(0, 3));
  EXPECT_EQ(got.size(), 3);
  EXPECT_TRUE(loader.isIdle());
}

// ---------------------------------------------------------------- logo commands

TEST_F(CatalogueTest, ALogoFromAFileReplacesTheUpperOfTwoPictures) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
  const QString first = writePng(test::scratchDir() + QStringLiteral("/p1.png"), {100, 100});
  // The same file added twice gives two picture layers; the lower one's id is kept to prove that
  // layer is left untouched.
  ASSERT_TRUE(controller.addPicture(first));
  ASSERT_TRUE(controller.addPicture(first));
  ASSERT_EQ(pictures().size(), 2u);
  const quint64 lowerId = pictures()[0]->objectId();
  const QString wide = writePng(test::scratchDir() + QStringLiteral("/wide.png"), {200, 50});
  const FloatRect before = pictures()[1]->location();

  // An empty group marks a picture taken from a file rather than from a catalogue.
  ASSERT_TRUE(placeLogo(controller, {wide, {}}));
  ASSERT_EQ(pictures().size(), 2u);
  EXPECT_EQ(pictures()[0]->objectId(), lowerId);
  EXPECT_EQ(pictures()[0]->Image, first);
  TPicturesLayer* upper = pictures()[1];
  EXPECT_EQ(upper->Image, wide);
  EXPECT_FALSE(upper->FromCatalogue);
  // Left, top and right kept, the bottom follows the new picture's 4:1.
  EXPECT_EQ(upper->location().left, before.left);
  EXPECT_EQ(upper->location().top, before.top);
  EXPECT_EQ(upper->location().right, before.right);
  // 200 by 50 is 4:1, so with the width kept, the new height is a quarter of the box's width.
  EXPECT_NEAR(aspect(upper), 4.0, 0.01);
  EXPECT_EQ(controller.selection(), upper);

  // One undo step brings the old picture back.
  controller.undoStack().undo();
  EXPECT_EQ(pictures()[1]->Image, first);
}

TEST_F(CatalogueTest, ALogoFromTheCatalogueOnACardWithoutPicturesIsAddedWithItsProportions) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
  // The card's own pictures are removed, so placeLogo must add a new layer instead of replacing
  // one.
  for (TPicturesLayer* p : pictures()) controller.deleteObject(p);
  ASSERT_TRUE(pictures().empty());
  const QString svg = writeSvg(logo(QStringLiteral("Misc"), QStringLiteral("star.svg")), 90, 30);
  // A group name marks a catalogue picture; as the checks below show, the layer then stores only
  // the file name and the group.
  ASSERT_TRUE(placeLogo(controller, {svg, QStringLiteral("Misc")}));
  ASSERT_EQ(pictures().size(), 1u);
  const TPicturesLayer* added = pictures()[0];
  EXPECT_TRUE(added->FromCatalogue);
  EXPECT_EQ(added->CatalogueGroup, QStringLiteral("Misc"));
  EXPECT_EQ(added->Image, QStringLiteral("star.svg"));
  EXPECT_TRUE(added->AspectProp);
  EXPECT_EQ(added->FixedPlace, 4);
  // 90 by 30 gives 3, checked with a looser tolerance than the file pictures.
  EXPECT_NEAR(aspect(added), 3.0, 0.05);
}

TEST_F(CatalogueTest, ANewPictureGetsA400PixelBoxAtItsProportions) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
  const QString big = writePng(test::scratchDir() + QStringLiteral("/big.png"), {3000, 2000});
  const QString svg = writeSvg(logo(QStringLiteral("Misc"), QStringLiteral("wide.svg")), 90, 30);
  // One 3000 by 2000 file and one 90 by 30 catalogue picture. Both get a width of 400 and a height
  // from their own shape: 400 / 1.5 ≈ 266.7 and 400 / 3 ≈ 133.3.
  for (const PictureSource& source : {PictureSource{big, {}}, PictureSource{svg, QStringLiteral("Misc")}}) {
    SCOPED_TRACE(source.path.toStdString());
    TPositionedLayer* added = controller.addPicture(source.path, source.fromCatalogue(), source.group);
    ASSERT_TRUE(added);
    EXPECT_FLOAT_EQ(added->location().width(), 400);
    EXPECT_NEAR(aspect(added), source.fromCatalogue() ? 3.0 : 1.5, 0.01);
  }
}

TEST_F(CatalogueTest, ReplacingFromAFileTakesTheNewProportionsAndDropsGreyCropAndGroup) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
  const QString square = writePng(logo(QStringLiteral("Misc"), QStringLiteral("sq.png")), {100, 100});
  // Added as a catalogue picture, then made grey and cropped to its left half, so the replacement
  // has a group, a crop and the grey flag to clear.
  auto* layer = dynamic_cast<TPicturesLayer*>(controller.addPicture(square, true, QStringLiteral("Misc")));
  ASSERT_TRUE(layer);
  controller.setGrayscale(layer, true);
  QImage full;
  ASSERT_TRUE(fullPictureOf(*layer, roots, &full));
  applyVisualCrop(controller, layer, full, QRectF(0, 0, 50, 100));
  // The crop command leaves a layer selected, and the pointer is taken again from the selection
  // instead of being reused.
  layer = dynamic_cast<TPicturesLayer*>(controller.selection());
  ASSERT_TRUE(layer && layer->IsCrop && layer->IsGrayscale);
  const FloatRect before = layer->location();

  const QString wide = writePng(test::scratchDir() + QStringLiteral("/wide3.png"), {300, 100});
  // The new 300 by 100 file is 3:1. Left, top and right are kept, so only the bottom moves.
  ASSERT_TRUE(controller.replacePicture(layer, wide));
  EXPECT_EQ(layer->Image, wide);
  EXPECT_FALSE(layer->FromCatalogue);
  EXPECT_TRUE(layer->CatalogueGroup.isEmpty());
  EXPECT_FALSE(layer->IsCrop);
  EXPECT_FALSE(layer->IsGrayscale);
  // x = 250 lies in the right half, which writePng fills with the default colour rather than the
  // yellow of the left half.
  EXPECT_EQ(layer->bitmap().pixel(250, 50), qRgb(30, 90, 200));  // in colour
  EXPECT_EQ(layer->location().left, before.left);
  EXPECT_EQ(layer->location().top, before.top);
  EXPECT_EQ(layer->location().right, before.right);
  EXPECT_NEAR(aspect(layer), 3.0, 0.01);
}

TEST_F(CatalogueTest, NoLogoRemovesTheLastPictureAndWithoutPicturesChangesNothing) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
  for (TPicturesLayer* p : pictures()) controller.deleteObject(p);
  // Both counts are taken after the pictures are deleted. With nothing to remove, removeLogo must
  // add no undo step and leave the layers alone.
  const int steps = controller.undoStack().count();
  const int layers = controller.card().canvas.layers().count();
  removeLogo(controller);
  EXPECT_EQ(controller.undoStack().count(), steps);
  EXPECT_EQ(controller.card().canvas.layers().count(), layers);

  const QString png = writePng(test::scratchDir() + QStringLiteral("/p.png"), {40, 40});
  controller.addPicture(png);
  controller.addPicture(png);
  // With two pictures, removeLogo deletes the upper one and the lower keeps its id.
  const quint64 lower = pictures()[0]->objectId();
  removeLogo(controller);
  ASSERT_EQ(pictures().size(), 1u);
  EXPECT_EQ(pictures()[0]->objectId(), lower);
}

TEST_F(CatalogueTest, AnUnreadablePictureLeavesTheLogoAsItWas) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
  const QString png = writePng(test::scratchDir() + QStringLiteral("/ok.png"), {40, 40});
  controller.addPicture(png);
  TPicturesLayer* logoLayerBefore = pictures().back();
  const FloatRect where = logoLayerBefore->location();
  // Snapshot of the upper picture's file and box and of the undo count. A refused logo must leave
  // all three as they were and report a message through the reporter.
  const int steps = controller.undoStack().count();
  messages.clear();
  EXPECT_FALSE(
      placeLogo(controller, {writeGarbage(test::scratchDir() + QStringLiteral("/bad.png")), {}}));
  EXPECT_FALSE(messages.isEmpty());
  EXPECT_EQ(pictures().back()->Image, png);
  EXPECT_EQ(pictures().back()->location(), where);
  EXPECT_EQ(controller.undoStack().count(), steps);
}

TEST_F(CatalogueTest, CatalogueLogosLoadBackFromTheCatalogueAfterSaving) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
  for (TPicturesLayer* p : pictures()) controller.deleteObject(p);
  // The custom logo is added to the user's group first, so the project holds one user-group logo
  // and one shipped-group picture.
  ASSERT_TRUE(
      addCustomLogo(roots, writePng(test::scratchDir() + QStringLiteral("/own.png"), {60, 20})));
  const QString own = logo(QStringLiteral("Z-Custom"), QStringLiteral("own.png"));
  ASSERT_TRUE(placeLogo(controller, {own, QStringLiteral("Z-Custom")}));
  const QString shipped = writePng(logo(QStringLiteral("Misc"), QStringLiteral("m.png")), {50, 50});
  ASSERT_TRUE(controller.addPicture(shipped, true, QStringLiteral("Misc")));
  QString saved;
  // saved receives the project's path without an extension; the reopen appends ".prgi".
  ASSERT_TRUE(controller.saveProject(QStringLiteral("С логотипом"), &saved));

  // A second controller on the same roots reads the project back, so nothing is carried over in
  // memory.
  CardController again{roots};
  ASSERT_TRUE(again.openProject(CardKind::ckBusinessCard, saved + QStringLiteral(".prgi")));
  std::vector<TPicturesLayer*> loaded;
  for (const auto& l : again.card().canvas.layers())
    if (auto* p = dynamic_cast<TPicturesLayer*>(l.get())) loaded.push_back(p);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_TRUE(loaded[0]->FromCatalogue);
  EXPECT_EQ(loaded[0]->CatalogueGroup, QStringLiteral("Z-Custom"));
  EXPECT_EQ(loaded[0]->Image, QStringLiteral("own.png"));
  // The stored name alone finds each bitmap again in its group's folder: the sizes match the 60 by
  // 20 and 50 by 50 files.
  EXPECT_EQ(loaded[0]->bitmap().size(), QSize(60, 20));
  EXPECT_EQ(loaded[1]->CatalogueGroup, QStringLiteral("Misc"));
  EXPECT_EQ(loaded[1]->bitmap().size(), QSize(50, 50));
}

// ---------------------------------------------------------------- crop

TEST(VisualCrop, BrightnessStepFitAndClamping) {
  QImage one(1, 1, QImage::Format_ARGB32);
  one.setPixel(0, 0, qRgba(200, 100, 0, 77));
  // As the expected values show, each channel drops by amount × channel / 255, truncated. Red 200
  // falls by 101 to 99, green 100 falls by 50 to 50, and alpha stays 77.
  const QRgb dim = brightened(one, -130).pixel(0, 0);
  EXPECT_EQ(qRed(dim), 200 - 130 * 200 / 255);  // trunc(-101.96) = -101
  EXPECT_EQ(qGreen(dim), 100 - 50);
  EXPECT_EQ(qAlpha(brightened(one, -130).convertToFormat(QImage::Format_ARGB32).pixel(0, 0)), 77);
  // A rise of 200 on red 200 is clamped at 255.
  EXPECT_EQ(qRed(brightened(one, 200).pixel(0, 0)), 255);

  // A wide picture fits the width, a tall one the height, both with room around them.
  EXPECT_DOUBLE_EQ(cropFitScale({1000, 100}, {500, 400}), 0.5 / 1.1);
  EXPECT_DOUBLE_EQ(cropFitScale({100, 1000}, {500, 400}), 0.4 / 1.1);

  struct Case {
    QRectF in, out;
  } cases[] = {
      {{-20, -10, 100, 50}, {0, 0, 80, 40}},
      {{350, 250, 100, 100}, {350, 250, 50, 50}},
      {{10, 10, 20, 20}, {10, 10, 20, 20}},
      {{500, 10, 20, 20}, {400, 10, 0, 20}},
  };
  // For a 400 by 300 picture: a rectangle hanging off the top left loses its outside part (right
  // 80, bottom 40 kept), one past the bottom right is cut at 400 and 300, one inside is unchanged,
  // and one starting right of the picture moves to x 400 with zero width.
  for (const Case& c : cases) EXPECT_EQ(clampCropRect(c.in, {400, 300}), c.out) << c.in.x();
}

TEST_F(CatalogueTest, CroppingKeepsThePartsSizeOnTheCardAndASecondCropStartsFromTheWhole) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
  const QString png = writePng(test::scratchDir() + QStringLiteral("/crop.png"), {400, 300});
  auto* layer = dynamic_cast<TPicturesLayer*>(controller.addPicture(png));
  ASSERT_TRUE(layer);
  // The box is set to 200 by 150 card units, half the 400 by 300 picture. The crop keeps that
  // scale, so the 200-pixel-wide part becomes 100 units wide, giving right 150 and bottom 210.
  controller.edit(QStringLiteral("place"), int(MergeKey::None), [&](TCard&) {
    layer->setLocation({50, 60, 250, 210});
  });

  QImage full;
  ASSERT_TRUE(fullPictureOf(*layer, roots, &full));
  // Dragged partly outside on the left: clamped to the picture.
  applyVisualCrop(controller, layer, full, QRectF(-30, 0, 230, 300));
  layer = dynamic_cast<TPicturesLayer*>(controller.selection());
  ASSERT_TRUE(layer);
  EXPECT_TRUE(layer->IsCrop);
  // CropRect holds the part's left, top, right and bottom in picture pixels, followed by the whole
  // picture's width and height.
  EXPECT_EQ(layer->CropRect, (TCropRect{0, 0, 200, 300, 400, 300}));
  EXPECT_EQ(layer->bitmap().size(), QSize(200, 300));
  EXPECT_EQ(layer->location(), (FloatRect{50, 60, 150, 210}));
  // The left half is the yellow one writePng draws, so this crop shows yellow; the later crop of
  // the right half shows the base colour.
  EXPECT_EQ(layer->bitmap().pixel(10, 10), qRgb(250, 200, 40));

  // Opened again: the whole picture, while the layer still shows its part.
  ASSERT_TRUE(fullPictureOf(*layer, roots, &full));
  EXPECT_EQ(full.size(), QSize(400, 300));
  EXPECT_EQ(layer->bitmap().size(), QSize(200, 300));
  // Now the right half, at the scale the layer shows its picture.
  applyVisualCrop(controller, layer, full, QRectF(200, 0, 200, 300));
  EXPECT_EQ(layer->CropRect, (TCropRect{200, 0, 400, 300, 400, 300}));
  EXPECT_EQ(layer->location(), (FloatRect{50, 60, 150, 210}));
  EXPECT_EQ(layer->bitmap().pixel(10, 10), qRgb(30, 90, 200));

  QString saved;
  ASSERT_TRUE(controller.saveProject(QStringLiteral("Обрезка"), &saved));
  CardController again{roots};
  ASSERT_TRUE(again.openProject(CardKind::ckBusinessCard, saved + QStringLiteral(".prgi")));
  TPicturesLayer* loaded = nullptr;
  for (const auto& l : again.card().canvas.layers())
    if (auto* p = dynamic_cast<TPicturesLayer*>(l.get()); p && p->Image == png) loaded = p;
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->IsCrop);
  EXPECT_EQ(loaded->CropRect, (TCropRect{200, 0, 400, 300, 400, 300}));
  EXPECT_EQ(loaded->bitmap().size(), QSize(200, 300));
}

/// A 200 × 100 vector picture in four quadrants: red, green / blue, yellow.
QString writeQuadrantsSvg(const QString& path) {
  // Each quadrant has its own solid colour, so a crop to any quadrant can be checked by colour
  // alone.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly))
    f.write("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
            "<rect width='100' height='50' fill='#ff0000'/><rect x='100' width='100' height='50' fill='#00ff00'/>"
            "<rect y='50' width='100' height='50' fill='#0000ff'/>"
            "<rect x='100' y='50' width='100' height='50' fill='#ffff00'/></svg>");
  return path;
}

/// Whether the picture is the green quadrant alone (grey of green when `grey`): its
/// proportions 2:1 and every sampled point green.
::testing::AssertionResult isTheGreenQuadrant(const QImage& image, bool grey = false) {
  // A null image fails at once. Otherwise the shape must be within 0.1 of 2:1, and nine sample
  // points must each have every channel within 8 of the expected colour.
  if (image.isNull()) return ::testing::AssertionFailure() << "no picture";
  if (std::abs(double(image.width()) / image.height() - 2.0) > 0.1)
    return ::testing::AssertionFailure() << "size " << image.width() << "x" << image.height();
  const QRgb want = grey ? qRgb(173, 173, 173) : qRgb(0, 255, 0);
  for (double fx : {0.1, 0.5, 0.9})
    for (double fy : {0.1, 0.5, 0.9}) {
      // Scaling by width - 1 and height - 1 keeps the 90 % samples inside the image.
      const QRgb c = image.pixel(int(fx * (image.width() - 1)), int(fy * (image.height() - 1)));
      if (qAbs(qRed(c) - qRed(want)) > 8 || qAbs(qGreen(c) - qGreen(want)) > 8 || qAbs(qBlue(c) - qBlue(want)) > 8)
        return ::testing::AssertionFailure() << "at " << fx << ", " << fy << ": " << std::hex << c;
    }
  return ::testing::AssertionSuccess();
}

TEST_F(CatalogueTest, ACroppedVectorPictureShowsItsPartWhateverSizeItIsDrawnAt) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
  const QString svg = writeQuadrantsSvg(test::scratchDir() + QStringLiteral("/quadrants.svg"));
  auto* layer = dynamic_cast<TPicturesLayer*>(controller.addPicture(svg));
  ASSERT_TRUE(layer);
  QImage full;
  ASSERT_TRUE(fullPictureOf(*layer, roots, &full));
  // The top right quadrant, in pixels of the picture as the crop window shows it.
  applyVisualCrop(controller, layer, full, QRectF(full.width() / 2.0, 0, full.width() / 2.0, full.height() / 2.0));
  layer = dynamic_cast<TPicturesLayer*>(controller.selection());
  ASSERT_TRUE(layer);
  ASSERT_TRUE(isTheGreenQuadrant(layer->bitmap()));

  // Grey off draws the picture anew at the cropped layer's width.
  controller.setGrayscale(layer, true);
  EXPECT_TRUE(isTheGreenQuadrant(layer->bitmap(), true));
  controller.setGrayscale(layer, false);
  EXPECT_TRUE(isTheGreenQuadrant(layer->bitmap()));
  // Drawn sharp: the part has at least the pixels the layer shows it at.
  EXPECT_GE(layer->bitmap().width(), int(std::abs(layer->location().width())));

  // The card drawn anew at 1200 dpi.
  buildPreviewCanvas(test::mutableCard(controller));
  // The preview holds its own copies of the layers, and the copy is found by the picture's path.
  const TPicturesLayer* twin = nullptr;
  for (const auto& l : controller.card().previewImage.layers())
    if (auto* p = dynamic_cast<const TPicturesLayer*>(l.get()); p && p->Image == svg) twin = p;
  ASSERT_TRUE(twin);
  EXPECT_TRUE(isTheGreenQuadrant(twin->bitmap()));

  // Saved and opened again.
  QString saved;
  ASSERT_TRUE(controller.saveProject(QStringLiteral("Обрезанный вектор"), &saved));
  CardController again{roots};
  ASSERT_TRUE(again.openProject(CardKind::ckBusinessCard, saved + QStringLiteral(".prgi")));
  const TPicturesLayer* loaded = nullptr;
  for (const auto& l : again.card().canvas.layers())
    if (auto* p = dynamic_cast<const TPicturesLayer*>(l.get()); p && p->Image == svg) loaded = p;
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(isTheGreenQuadrant(loaded->bitmap()));
}

TEST_F(CatalogueTest, UndoAfterReplacingACroppedLogoBringsBackTheSamePictureAndCrop) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
  for (TPicturesLayer* p : pictures()) controller.deleteObject(p);
  const QString svg = writeQuadrantsSvg(logo(QStringLiteral("Misc"), QStringLiteral("quadrants.svg")));
  // Placed from the catalogue, so the layer stores only "quadrants.svg". After undo, that name,
  // the crop, the box and the exact bitmap must all return.
  ASSERT_TRUE(placeLogo(controller, {svg, QStringLiteral("Misc")}));
  auto* layer = pictures().back();
  QImage full;
  ASSERT_TRUE(fullPictureOf(*layer, roots, &full));
  applyVisualCrop(controller, layer, full, QRectF(full.width() / 2.0, 0, full.width() / 2.0, full.height() / 2.0));
  layer = pictures().back();
  const QImage cropped = layer->bitmap();
  const TCropRect crop = layer->CropRect;
  const FloatRect where = layer->location();
  ASSERT_TRUE(isTheGreenQuadrant(cropped));

  const QString other = writePng(logo(QStringLiteral("Misc"), QStringLiteral("other.png")), {300, 100});
  // Replacing with a 300 by 100 catalogue picture clears the crop, and a single undo reverts the
  // whole replacement.
  ASSERT_TRUE(placeLogo(controller, {other, QStringLiteral("Misc")}));
  EXPECT_FALSE(pictures().back()->IsCrop);
  controller.undoStack().undo();
  layer = pictures().back();
  EXPECT_EQ(layer->Image, QStringLiteral("quadrants.svg"));
  EXPECT_TRUE(layer->IsCrop);
  EXPECT_EQ(layer->CropRect, crop);
  EXPECT_EQ(layer->location(), where);
  EXPECT_EQ(layer->bitmap(), cropped);
}

// ---------------------------------------------------------------- design

TEST(ColourSchemes, TheTenSchemesAndShortTextsGiveBlack) {
  // Only some entries are spot-checked. Scheme 1's background is the colour that the design test
  // below expects on the card.
  const auto& s = colourSchemes();
  EXPECT_EQ(s[0].background, QColor(0xCD, 0x00, 0x74));
  EXPECT_EQ(s[1].background, QColor(0xFF, 0x65, 0x2B));
  EXPECT_EQ(s[1].heading, QColor(Qt::white));
  EXPECT_EQ(s[1].text, QColor(Qt::black));
  EXPECT_EQ(s[8].heading, QColor(0x8B, 0x00, 0x2A));
  EXPECT_EQ(s[8].text, QColor(Qt::white));
  EXPECT_EQ(s[9].text, QColor(0x00, 0x00, 0x93));
  // A three-character colour text gives black.
  EXPECT_EQ(schemeColour(u"FFF"), QColor(Qt::black));
}

class DesignTest : public CatalogueTest {
 protected:
  // Each design test starts from a business card with one added free text, whose tag and style are
  // recorded so the tests can prove that design changes skip it.
  void SetUp() override {
    CatalogueTest::SetUp();
    ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
    free = controller.addText();
    ASSERT_TRUE(free);
    freeTag = free->tag();
    freeLook = controller.card().styles[freeTag];
  }
  std::vector<int> dataTags() {
    std::vector<int> tags;
    for (const auto& l : controller.card().canvas.layers())
      if (l->tag() >= kFirstDataTextTag && l->tag() <= kLastDataTextTag) tags.push_back(l->tag());
    return tags;
  }
  QColor colourOf(int tag) { return toQColor(controller.card().styles[tag].color); }
  QString fontOf(int tag) { return controller.card().styles[tag].fontName; }
  static bool heading(int tag) {
    // The company and person fields take the heading colour and the base font; every other data
    // text takes the text colour and the other font.
    return tag == dataFieldTag(DataField::vnCompany) || tag == dataFieldTag(DataField::vnPerson);
  }
  TPositionedLayer* free = nullptr;
  int freeTag = 0;
  TextStyle freeLook;
};

TEST_F(DesignTest, SchemeTwoWithEveryFlagRestylesTheDataTextsAndTheCard) {
  ASSERT_GE(dataTags().size(), 3u);
  DesignSettings s;
  s.baseFont = QStringLiteral("DejaVu Serif");
  s.otherFont = QStringLiteral("DejaVu Sans Mono");
  // applyScheme copies scheme 1's colours into the settings; applyBackground is switched on so the
  // card's background is painted too.
  s.applyScheme(colourSchemes()[1]);
  s.applyBackground = true;
  const int steps = controller.undoStack().count();
  applyDesign(controller, s);
  // The whole design change is a single undo step.
  EXPECT_EQ(controller.undoStack().count(), steps + 1);
  for (int tag : dataTags()) {
    EXPECT_EQ(colourOf(tag), heading(tag) ? QColor(Qt::white) : QColor(Qt::black)) << tag;
    EXPECT_EQ(fontOf(tag), heading(tag) ? s.baseFont : s.otherFont) << tag;
  }
  EXPECT_EQ(controller.card().settings.back.kind, BackKind::Solid);
  EXPECT_EQ(toQColor(controller.card().settings.back.color), QColor(0xFF, 0x65, 0x2B));
  const QImage& canvas = controller.card().canvas.bitmap();
  // A pixel near the top middle of the redrawn canvas shows the new background, so the card is
  // repainted, not only its settings changed.
  EXPECT_EQ(QColor(canvas.pixel(canvas.width() / 2, 3)), QColor(0xFF, 0x65, 0x2B));
  // A free text keeps its font and colour.
  EXPECT_EQ(controller.card().styles[freeTag], freeLook);
}

TEST_F(DesignTest, EachFlagLeavesTheOtherPartAlone) {
  const std::vector<int> tags = dataTags();
  std::map<int, QString> fonts;
  std::map<int, QColor> colours;
  // Fonts and colours are recorded per tag before any change.
  for (int tag : tags) fonts[tag] = fontOf(tag), colours[tag] = colourOf(tag);
  const TColor back = controller.card().settings.back.color;

  DesignSettings s;
  s.baseFont = s.otherFont = QStringLiteral("DejaVu Serif");
  s.applyScheme(colourSchemes()[8]);
  // With fonts off, scheme 8 recolours the headings and texts while the fonts stay.
  // applyBackground is not set here, and the background colour stays as it was.
  s.applyFont = false;
  applyDesign(controller, s);
  for (int tag : tags) {
    EXPECT_EQ(fontOf(tag), fonts[tag]) << tag;
    EXPECT_EQ(colourOf(tag), heading(tag) ? QColor(0x8B, 0x00, 0x2A) : QColor(Qt::white)) << tag;
  }
  EXPECT_EQ(controller.card().settings.back.color, back);  // "Цвет фона" unchecked

  // Undo restores the original look before the second run, so the colour check compares with the
  // first snapshot.
  controller.undoStack().undo();
  s.applyFont = true;
  // The second run applies fonts only and must leave every data text's colour as it was.
  s.applyTextColour = false;
  applyDesign(controller, s);
  for (int tag : tags) {
    EXPECT_EQ(fontOf(tag), QStringLiteral("DejaVu Serif")) << tag;
    EXPECT_EQ(colourOf(tag), colours[tag]) << tag;
  }
}

}  // namespace
}  // namespace tisnar
