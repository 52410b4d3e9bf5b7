// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/template_previews.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "documents/card_samples.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// A template: a red band down the left side and, on the right, the first phone's data text,
// which only a kind that uses that field shows.
void writeTemplate(const QString& stem) {
  QDir().mkpath(QFileInfo(stem).path());
  TCard card;
  samples::prepareCanvas(card);
  ShapeProps red;
  red.fillColor = 0xFFE00000;
  red.outline = false;
  samples::addRect(card, 901, samples::at(card, 0, 0, 60, 300), red);
  TextStyle style;
  style.size = 500;
  style.bold = 1;
  samples::addText(card, dataFieldTag(DataField::vnPhone1), QStringLiteral("WWWW"), 170, 90, style);
  ASSERT_TRUE(saveCardFiles(card, stem, true, false, false));
}

// Whether the right part of a thumbnail has any dark pixel (the phone text).
bool hasDarkRightPart(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = img.width() / 2; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 100) return true;
  return false;
}

TEST(TemplatePreviews, KindFollowsTheFolderLastMatchWinning) {
  const struct {
    const char* folder;
    std::optional<CardKind> kind;
  } cases[] = {
      {"/p/Localization/Data/Templates/Auto", CardKind::ckBusinessCard},
      {"/p/Data/Temp_pers/All", CardKind::ckContactCard},
      {"/p/Data/Temp_comp/All", CardKind::ckCompanyCard},
      {"/p/Data/Temp_badge/A-Simple", CardKind::ckBadge},
      {"/p/Data/Blank", CardKind::ckBusinessCard},
      {"/p/Data/BlankPriv", CardKind::ckContactCard},
      {"/p/Data/BlankComp/Temp_pers", CardKind::ckCompanyCard},
      {"/p/Data/Temp_badge/Templates", CardKind::ckBadge},
      {"/p/Data/BlankBedg", CardKind::ckBadge},
      {"/p/Data/templates", std::nullopt},
      {"/p/Data/Projects", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cardKindFromFolder(QString::fromLatin1(c.folder)), c.kind) << c.folder;
}

TEST(TemplatePreviews, ThumbnailNameReplacesTheFirstSuffixOfTheFileName) {
  EXPECT_EQ(thumbnailPathOf(QStringLiteral("/a/Templates/12.prgi")), QStringLiteral("/a/Templates/12.jpg"));
  EXPECT_EQ(thumbnailPathOf(QStringLiteral("/a/x.prgi/n.prgi.prgi")), QStringLiteral("/a/x.prgi/n.jpg.prgi"));
  EXPECT_TRUE(thumbnailPathOf(QStringLiteral("/a/n.PRGI")).isEmpty());
}

TEST(TemplatePreviews, EveryCardUnderTheFolderGetsItsThumbnail) {
  const QString root = test::scratchDir() + QStringLiteral("/Localization");
  writeTemplate(root + QStringLiteral("/Data/Templates/A-Simple/1"));
  writeTemplate(root + QStringLiteral("/Data/Templates/A-Simple/2"));
  writeTemplate(root + QStringLiteral("/Data/Temp_badge/A-Simple/1"));
  // a damaged card keeps its old thumbnail; other spellings of the suffix are not cards
  const QString broken = root + QStringLiteral("/Data/Templates/Auto/3.prgi");
  test::writeBytes(broken, QByteArray("\x89PNG not a card at all"));
  test::writeBytes(root + QStringLiteral("/Data/Templates/Auto/3.jpg"), QByteArray("old picture"));
  test::writeBytes(root + QStringLiteral("/Data/Templates/Auto/4.PRGI"), QByteArray("<x/>"));
  // a linked folder inside the tree is walked, once; a link back up the tree neither loops
  // nor repeats a card
  const QString shared = root + QStringLiteral("/Shared");
  writeTemplate(shared + QStringLiteral("/5"));
  ASSERT_TRUE(QFile::link(shared, root + QStringLiteral("/Data/Temp_comp")));
  ASSERT_TRUE(QFile::link(root + QStringLiteral("/Data"), root + QStringLiteral("/Data/Templates/A-Simple/loop")));

  TCard card;
  card.setDataText(DataField::vnPhone1, QStringLiteral("WWWW"));
  const PreviewRegeneration run = regenerateTemplatePreviews(card, root);

  const QStringList expected{root + QStringLiteral("/Data/Temp_badge/A-Simple/1.jpg"),
                             root + QStringLiteral("/Data/Temp_comp/5.jpg"),
                             root + QStringLiteral("/Data/Templates/A-Simple/1.jpg"),
                             root + QStringLiteral("/Data/Templates/A-Simple/2.jpg")};
  EXPECT_EQ(run.written, expected);
  EXPECT_EQ(run.skipped, QStringList{broken});
  EXPECT_EQ(test::readBytes(root + QStringLiteral("/Data/Templates/Auto/3.jpg")), QByteArray("old picture"));
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Data/Templates/Auto/4.jpg")));

  const QSize cardPx = card.canvas.bitmap().size();
  const int expectedHeight = qRound(150.0 * cardPx.height() / cardPx.width());
  for (const QString& path : expected) {
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("jpeg")) << path.toStdString();
    const QImage img = reader.read();
    ASSERT_FALSE(img.isNull()) << path.toStdString();
    EXPECT_EQ(img.size(), QSize(150, expectedHeight));
    const QRgb band = img.pixel(4, img.height() / 2);
    EXPECT_GT(qRed(band), 180);
    EXPECT_LT(qGreen(band), 60);
    // the phone is a field of business and company cards, not of badges
    EXPECT_EQ(hasDarkRightPart(img), !path.contains(u"/Temp_badge/")) << path.toStdString();
  }
}

// Links that lead out of the folder are not followed: neither a linked folder nor a linked
// card outside is read, and a thumbnail that is a link to a file outside is not written
// through. Nothing outside the folder changes.
TEST(TemplatePreviews, LinksOutOfTheFolderAreNotFollowed) {
  const QString outside = test::scratchDir() + QStringLiteral("/Outside");
  writeTemplate(outside + QStringLiteral("/Templates/9"));
  test::writeBytes(outside + QStringLiteral("/Templates/9.jpg"), QByteArray("outside picture"));
  test::writeBytes(outside + QStringLiteral("/victim.jpg"), QByteArray("not a thumbnail"));
  const QString root = test::scratchDir() + QStringLiteral("/Localization");
  writeTemplate(root + QStringLiteral("/Templates/1"));
  writeTemplate(root + QStringLiteral("/Templates/2"));
  QFile::remove(root + QStringLiteral("/Templates/2.jpg"));
  ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/Templates/away")));
  ASSERT_TRUE(QFile::link(outside + QStringLiteral("/Templates/9.prgi"),
                          root + QStringLiteral("/Templates/3.prgi")));
  ASSERT_TRUE(QFile::link(outside + QStringLiteral("/victim.jpg"),
                          root + QStringLiteral("/Templates/2.jpg")));

  TCard card;
  const PreviewRegeneration run = regenerateTemplatePreviews(card, root);
  EXPECT_EQ(run.written, QStringList{root + QStringLiteral("/Templates/1.jpg")});
  EXPECT_EQ(run.skipped, QStringList{root + QStringLiteral("/Templates/2.prgi")});
  EXPECT_EQ(test::readBytes(outside + QStringLiteral("/Templates/9.jpg")), QByteArray("outside picture"));
  EXPECT_EQ(test::readBytes(outside + QStringLiteral("/victim.jpg")), QByteArray("not a thumbnail"));
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Templates/3.jpg")));
}

}  // namespace
}  // namespace tisnar
