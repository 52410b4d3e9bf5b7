// SPDX-License-Identifier: GPL-3.0-or-later
// The template catalogue and the saved projects window as a user meets them: own templates
// under "Мои шаблоны", a chosen template or project opened, refusals, deleting a project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "catalogues/ui/saved_projects.h"
#include "catalogues/ui/template_catalogue.h"
#include "catalogues/ui/thumbnail_view.h"
#include "documents/card_controller.h"
#include "texts/named_texts.h"
#include "app/message_box.h"
#include "support/card_access.h"

namespace tisnar {
namespace {

// Tests the template catalogue and saved-projects windows against a real CardController whose
// reporter goes through the message-box layer. The fixture swaps in a responder that records each
// message text in said and replies with answer, so a test can pick Yes or No and then check what
// the user would have been told. Each test first creates files on disk through the controller:
// templates, projects, a damaged card or an old .kzr entry. It then drives the window by choosing
// thumbnails and clicking buttons, and checks visibility, the opened card and the files left
// behind.
QStringList names(const QStringList& paths) {
  QStringList list;
  for (const QString& p : paths) list << QFileInfo(p).fileName();
  return list;
}

class CatalogueWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    controller.setReporter(messageBoxReporter());
    // The lambda captures this, so it must not outlive the fixture; TearDown installs an empty
    // responder for that reason.
    setMessageResponder([this](const MessageRequest& r) {
      said << r.text;
      return answer;
    });
  }
  void TearDown() override { setMessageResponder({}); }

  CardController controller{CurrentDataRoots()};
  QStringList said;
  // Read at the moment each message is answered, so a test can change it between two clicks to
  // take a different branch.
  QMessageBox::StandardButton answer = QMessageBox::Yes;
};

TEST_F(CatalogueWindows, OwnTemplatesAreShownUnderMyTemplatesAndOpen) {
  // Own templates need a card open to save from; opening contact card 1 gives saveTemplate
  // something to write.
  ASSERT_TRUE(controller.openCard(CardKind::ckContactCard, 1));
  QString first, second;
  ASSERT_TRUE(controller.saveTemplate(&first));
  ASSERT_TRUE(controller.saveTemplate(&second));
  // Saved templates are expected to be numbered: two saves in a row give the stems 2 and 3. The
  // returned path has no extension.
  EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("2"));
  EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("3"));

  TemplateCatalogueWindow catalogue(controller, controller.reporter(), controller.roots());
  catalogue.setKind(CardKind::ckContactCard);
  QStringList captions;
  for (int i = 0; i < catalogue.categoryList()->count(); ++i)
    captions << catalogue.categoryList()->item(i)->text();
  // The own-templates caption is expected to close the category list, after the built-in
  // categories.
  EXPECT_EQ(captions.last(), namedText(NamedText::CAPTION_BOX_CUSTOM_TEMPLATES));
  ASSERT_TRUE(catalogue.showCategory(QStringLiteral("Z-Custom")));
  // Each saved template is listed by its .jpg thumbnail beside the stem, so two saves show 2.jpg
  // and 3.jpg in save order.
  EXPECT_EQ(names(catalogue.thumbnails()->files()), (QStringList{"2.jpg", "3.jpg"}));
  // Business cards have no own templates yet.
  catalogue.setKind(CardKind::ckBusinessCard);
  // The category is per card kind: with no business-card template saved, showCategory refuses it
  // and returns false.
  EXPECT_FALSE(catalogue.showCategory(QStringLiteral("Z-Custom")));

  // "ОК" with nothing chosen does nothing.
  catalogue.setKind(CardKind::ckContactCard);
  catalogue.show();
  QTest::mouseClick(catalogue.okButton(), Qt::LeftButton);
  // A click on OK with no thumbnail chosen must neither close the window nor report anything.
  EXPECT_TRUE(catalogue.isVisible());

  ASSERT_TRUE(catalogue.showCategory(QStringLiteral("Z-Custom")));
  // Thumbnails are chosen by their full .jpg path; OK then opens the .prgi with the same stem, as
  // the origin check below shows.
  ASSERT_TRUE(catalogue.thumbnails()->choose(second + QStringLiteral(".jpg")));
  QSignalSpy chosen(&catalogue, &TemplateCatalogueWindow::kindChosen);
  QTest::mouseClick(catalogue.okButton(), Qt::LeftButton);
  EXPECT_FALSE(catalogue.isVisible());
  EXPECT_EQ(chosen.size(), 1);
  EXPECT_EQ(controller.origin().path, second + QStringLiteral(".prgi"));
  EXPECT_EQ(controller.card().settings.kind, CardKind::ckContactCard);
  // A good template opens silently, so the recorder must still be empty.
  EXPECT_TRUE(said.isEmpty());
}

TEST_F(CatalogueWindows, TemplateSavedSinceTheLastShowingIsListed) {
  ASSERT_TRUE(controller.openCard(CardKind::ckCompanyCard, 1));
  TemplateCatalogueWindow catalogue(controller, controller.reporter(), controller.roots());
  catalogue.setKind(CardKind::ckCompanyCard);
  catalogue.show();
  // Before any company-card template exists, the own category is missing even while the window is
  // shown.
  EXPECT_FALSE(catalogue.showCategory(QStringLiteral("Z-Custom")));
  QTest::keyClick(&catalogue, Qt::Key_Escape);
  ASSERT_FALSE(catalogue.isVisible());

  // The first own template of the kind brings "Мои шаблоны" with it.
  QString first, second;
  ASSERT_TRUE(controller.saveTemplate(&first));
  // Showing the window again rereads the folders, so a template saved while it was hidden becomes
  // visible.
  catalogue.show();
  ASSERT_TRUE(catalogue.showCategory(QStringLiteral("Z-Custom")));
  EXPECT_EQ(catalogue.thumbnails()->files(), QStringList{first + QStringLiteral(".jpg")});
  QTest::keyClick(&catalogue, Qt::Key_Escape);

  // The next one joins the category the user left open.
  ASSERT_TRUE(controller.saveTemplate(&second));
  catalogue.show();
  // The category current at Escape stays current on the next showing, and its list is refreshed
  // rather than kept from before.
  EXPECT_EQ(catalogue.categoryList()->currentItem()->text(),
            namedText(NamedText::CAPTION_BOX_CUSTOM_TEMPLATES));
  EXPECT_EQ(catalogue.thumbnails()->files(),
            (QStringList{first + QStringLiteral(".jpg"), second + QStringLiteral(".jpg")}));
}

TEST_F(CatalogueWindows, DamagedTemplateIsExplainedAndTheCardStays) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBadge, 1));
  QString saved;
  ASSERT_TRUE(controller.saveTemplate(&saved));
  // Overwrites the saved card with junk while its thumbnail stays, so the catalogue still offers
  // it.
  QFile card(saved + QStringLiteral(".prgi"));
  ASSERT_TRUE(card.open(QIODevice::WriteOnly | QIODevice::Truncate));
  card.write("damaged");
  card.close();

  TemplateCatalogueWindow catalogue(controller, controller.reporter(), controller.roots());
  catalogue.setKind(CardKind::ckBadge);
  ASSERT_TRUE(catalogue.showCategory(QStringLiteral("Z-Custom")));
  catalogue.show();
  ASSERT_TRUE(catalogue.thumbnails()->choose(saved + QStringLiteral(".jpg")));
  // The layer count before the click shows that a failed open leaves the current card untouched.
  const int layers = controller.card().canvas.layers().count();
  QTest::mouseClick(catalogue.okButton(), Qt::LeftButton);
  EXPECT_TRUE(catalogue.isVisible());
  ASSERT_EQ(said.size(), 1);
  // Exactly one message must appear, and its text has to name the damage ("повреждён"). The window
  // stays open so the user can choose again.
  EXPECT_TRUE(said.first().contains(QStringLiteral("повреждён")));
  EXPECT_EQ(controller.card().canvas.layers().count(), layers);
  EXPECT_EQ(controller.origin().num, 1);
}

TEST_F(CatalogueWindows, SavedProjectsOpenWithTheirSizeAndAreDeleted) {
  ASSERT_TRUE(controller.openCard(CardKind::ckContactCard, 1));
  controller.setDataField(DataField::vnPerson, QStringLiteral("Первый"));
  // The project name becomes the file stem; saving "Клиент" twice must leave one .prgi, which the
  // folder count below checks.
  ASSERT_TRUE(controller.saveProject(QStringLiteral("Клиент")));
  // The same name again replaces the project.
  test::mutableCard(controller).settings.sizeChoice = SizeChoice::vaPro;
  test::mutableCard(controller).settings.widthMm = 100;
  test::mutableCard(controller).settings.heightMm = 60;
  ASSERT_TRUE(controller.openCard(CardKind::ckContactCard, 1));
  controller.setDataField(DataField::vnPerson, QStringLiteral("Второй"));
  QString path;
  ASSERT_TRUE(controller.saveProject(QStringLiteral("Клиент"), &path));
  const QString folder = QFileInfo(path).absolutePath();
  EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.prgi")}, QDir::Files).size(), 1);

  // Switches to a business card so that loading the contact-card project has to change the kind,
  // the data and the size.
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 5));
  SavedProjectsWindow projects(controller, controller.reporter(), controller.roots());
  // Row 1 of the kind list is expected to be the contact-card kind.
  EXPECT_EQ(projects.kindList()->item(1)->text(), QStringLiteral("Contact Cards"));
  EXPECT_TRUE(projects.loadButton()->font().bold());
  projects.showKind(CardKind::ckContactCard);
  projects.show();
  EXPECT_EQ(names(projects.thumbnails()->files()), QStringList{QStringLiteral("Клиент.jpg")});
  // As in the catalogue, load with no thumbnail chosen is refused without closing.
  QTest::mouseClick(projects.loadButton(), Qt::LeftButton);  // nothing chosen
  EXPECT_TRUE(projects.isVisible());
  ASSERT_TRUE(projects.thumbnails()->choose(path + QStringLiteral(".jpg")));
  QTest::mouseClick(projects.loadButton(), Qt::LeftButton);
  EXPECT_FALSE(projects.isVisible());
  EXPECT_EQ(controller.card().settings.kind, CardKind::ckContactCard);
  EXPECT_EQ(controller.dataField(DataField::vnPerson), QStringLiteral("Второй"));
  EXPECT_EQ(controller.card().settings.widthMm, 100);
  // The canvas width follows the stored millimetres: for example, at 300 dpi it is qRound(100 ×
  // 0.0393 × 300) = qRound(1179.0) = 1179.
  EXPECT_EQ(controller.card().canvas.bitmap().width(),
            qRound(100 * 0.0393 * controller.card().settings.workingDpi));

  // Deleting asks first; No keeps the files, Yes deletes card and thumbnail.
  projects.show();
  ASSERT_TRUE(projects.thumbnails()->choose(path + QStringLiteral(".jpg")));
  answer = QMessageBox::No;
  QTest::mouseClick(projects.deleteButton(), Qt::LeftButton);
  // Only the confirmation has been said so far, so loading the project produced no message.
  EXPECT_EQ(said, QStringList{namedText(NamedText::MSG_DEL_PROJECT)});
  EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".prgi")));
  answer = QMessageBox::Yes;
  QTest::mouseClick(projects.deleteButton(), Qt::LeftButton);
  EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".prgi")));
  EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".jpg")));
  // A confirmed delete also empties the thumbnail list without the window being reshown.
  EXPECT_EQ(projects.thumbnails()->count(), 0);
}

TEST_F(CatalogueWindows, OldCardEntryOpensAfterConversion) {
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 5));
  QString saved;
  // The template is saved only to get a folder and a real .jpg that the old entry can reuse.
  ASSERT_TRUE(controller.saveTemplate(&saved));  // the folder and a thumbnail to borrow
  const QString stem = QFileInfo(saved).absolutePath() + QStringLiteral("/old");
  ASSERT_TRUE(QFile::copy(saved + QStringLiteral(".jpg"), stem + QStringLiteral(".jpg")));
  QFile kzr(stem + QStringLiteral(".kzr"));
  ASSERT_TRUE(kzr.open(QIODevice::WriteOnly));
  // An old-format card with a solid yellow background and no .prgi beside it.
  kzr.write("[Back]\nKind=Solid\nColor=clYellow\n");
  kzr.close();

  TemplateCatalogueWindow catalogue(controller, controller.reporter(), controller.roots());
  ASSERT_TRUE(catalogue.showCategory(QStringLiteral("Z-Custom")));
  catalogue.show();
  ASSERT_TRUE(catalogue.thumbnails()->choose(stem + QStringLiteral(".jpg")));
  QTest::mouseClick(catalogue.okButton(), Qt::LeftButton);
  EXPECT_FALSE(catalogue.isVisible());
  EXPECT_TRUE(said.isEmpty());
  // Opening the .kzr entry writes a converted .prgi next to it and then opens that file, with no
  // message.
  EXPECT_TRUE(QFileInfo(stem + QStringLiteral(".prgi")).isFile());
  EXPECT_EQ(controller.origin().path, stem + QStringLiteral(".prgi"));
  // The background from the old entry must reach the canvas as pure yellow.
  EXPECT_EQ(controller.card().canvas.bitmap().pixel(5, 5), qRgb(255, 255, 0));
}

}  // namespace
}  // namespace tisnar
