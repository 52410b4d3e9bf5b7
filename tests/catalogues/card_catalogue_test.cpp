// SPDX-License-Identifier: GPL-3.0-or-later
// Catalogue folders: the categories of a kind and their captions, the card file behind a
// thumbnail (an old card converted into the user's tree), refusals, deleting a project.
#include "catalogues/card_catalogue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "texts/named_texts.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// Creates the parent folders first, so a test can write into a tree that does not exist yet. The
// ASSERT inside ends only this helper, not the calling test, so a failed open leaves the file
// missing and the caller's own checks report it.
void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class CardCatalogue : public ::testing::Test {
 protected:
  // Both roots come from the test's scratch folder and carry the trailing slash that the expected
  // paths below rely on when "Data/..." is joined to them.
  DataRoots roots{test::scratchDir() + u'/', test::scratchDir() + u'/'};
};

TEST_F(CardCatalogue, CategoriesAreSortedCaptionedAndTheLastIsTheUsers) {
  // Four program folders and one user folder. "ab" is expected to drop out, "Auto" and "A-Simple"
  // to take named captions, "Weird" to keep its own name and the user's "Z-Custom" to come last.
  // The Temp_pers folder belongs to another card kind and must not show up for business cards.
  for (const char* folder : {"Auto", "A-Simple", "ab", "Weird"})
    QDir().mkpath(roots.programFolder + QStringLiteral("Data/Templates/") +
                  QString::fromLatin1(folder));
  QDir().mkpath(roots.userDataFolder + QStringLiteral("Data/Templates/Z-Custom"));
  QDir().mkpath(roots.programFolder + QStringLiteral("Data/Temp_pers/Sport"));

  QStringList captions;
  const QList<TemplateCategory> list = templateCategories(roots, CardKind::ckBusinessCard);
  for (const TemplateCategory& c : list) captions << c.caption;
  EXPECT_EQ(captions, (QStringList{namedText(NamedText::CAPTION_BOX_SIMPLE),
                                   namedText(NamedText::CAPTION_BOX_AUTO), QStringLiteral("Weird"),
                                   namedText(NamedText::CAPTION_BOX_CUSTOM_TEMPLATES)}));
  // Category paths end with a slash, and the user's category points into the user data folder.
  EXPECT_EQ(list.last().path, roots.userDataFolder + QStringLiteral("Data/Templates/Z-Custom/"));
  EXPECT_EQ(list.first().path, roots.programFolder + QStringLiteral("Data/Templates/A-Simple/"));
  // The contact card kind reads the Temp_pers folder, where only "Sport" exists; badges have no
  // folder here, so their list is empty.
  ASSERT_EQ(templateCategories(roots, CardKind::ckContactCard).size(), 1);
  EXPECT_EQ(templateCategories(roots, CardKind::ckBadge).size(), 0);
}

TEST_F(CardCatalogue, OldCardUnderTheProgramFolderIsConvertedIntoTheUserTree) {
  const QString folder = roots.programFolder + QStringLiteral("Data/Templates/Old/");
  // An old-format .kzr card sits beside an empty thumbnail of the same stem; the lookup is
  // expected to reach the card through that shared stem.
  write(folder + QStringLiteral("7.kzr"), "[Back]\nKind=Solid\nColor=clRed\n");
  write(folder + QStringLiteral("7.jpg"), "");

  QString card;
  ASSERT_TRUE(cardFileOfThumbnail(roots, folder + QStringLiteral("7.jpg"), &card));
  // The converted .prgi goes to the same relative folder under the user data root, not beside the
  // program's old card.
  EXPECT_EQ(card, roots.userDataFolder + QStringLiteral("Data/Templates/Old/7.prgi"));
  EXPECT_TRUE(QFileInfo(card).isFile());
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("7.prgi")));
  // The next look finds the converted card without converting again.
  QFile::remove(folder + QStringLiteral("7.kzr"));
  QString again;
  ASSERT_TRUE(cardFileOfThumbnail(roots, folder + QStringLiteral("7.jpg"), &again));
  EXPECT_EQ(again, card);

  // Beside the user's own cards the conversion lands beside the old card.
  const QString own = roots.userDataFolder + QStringLiteral("Data/Projects/Standart/");
  // No thumbnail is written here; the lookup is expected to work from the .jpg path alone.
  write(own + QStringLiteral("old.kzr"), "[Back]\nKind=None\n");
  ASSERT_TRUE(cardFileOfThumbnail(roots, own + QStringLiteral("old.jpg"), &card));
  EXPECT_EQ(card, own + QStringLiteral("old.prgi"));
}

TEST_F(CardCatalogue, MissingOrDamagedCardIsRefusedWithAMessage) {
  const QString folder = roots.userDataFolder + QStringLiteral("Data/Templates/Z-Custom/");
  // Three failure cases by stem: 2 is not XML, 3 is XML with another root element, and 4 has no
  // file at all.
  write(folder + QStringLiteral("2.prgi"), "not a card at all");
  write(folder + QStringLiteral("3.prgi"), "<?xml version=\"1.0\"?><Other/>");
  for (const char* stem : {"2", "3", "4"}) {
    // The sentinel value shows that a refused lookup leaves the out-parameter as it was.
    QString card = QStringLiteral("unchanged");
    const Status st = cardFileOfThumbnail(
        roots, folder + QString::fromLatin1(stem) + QStringLiteral(".jpg"), &card);
    EXPECT_FALSE(st) << stem;
    EXPECT_FALSE(st.message().isEmpty());
    EXPECT_EQ(card, QStringLiteral("unchanged"));
  }
}

TEST_F(CardCatalogue, DeletingAProjectWithoutItsThumbnailStillDeletesTheCard) {
  // The stem uses a non-Latin file name, so deletion is checked with such names too.
  const QString stem = roots.userDataFolder + QStringLiteral("Data/Projects/Person/Моя");
  write(stem + QStringLiteral(".prgi"), "x");
  // Only the .prgi exists. Given the thumbnail's path, deleteProject must still succeed and remove
  // the card.
  EXPECT_TRUE(deleteProject(stem + QStringLiteral(".jpg")));
  EXPECT_FALSE(QFileInfo::exists(stem + QStringLiteral(".prgi")));
}

}  // namespace
}  // namespace tisnar
