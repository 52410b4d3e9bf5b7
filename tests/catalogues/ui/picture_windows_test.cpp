// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue, crop and design windows as a user works them, and the commands of the main
// window behind them. With TISNAR_SCREENSHOT_DIR set, each window is saved as a picture.
#include "catalogues/ui/catalogue_windows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "catalogues/catalogue_fixture.h"
#include "catalogues/ui/crop_window.h"
#include "catalogues/ui/design_window.h"
#include "editor/card_editor.h"
#include "platform/settings_store.h"
#include "texts/named_texts.h"
#include "app/application.h"
#include "app/picture_binding.h"
#include "app/catalogue_commands.h"
#include "app/data_strip.h"
#include "app/editor_binding.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "support/main_window_fixture.h"

namespace tisnar {
namespace {

using test::writeGarbage;
using test::writePng;
using test::writeSvg;

// Saves a picture of the widget only when TISNAR_SCREENSHOT_DIR is set, so the tests run the same
// without it. processEvents first lets pending layout and paint events run, so the grab shows the
// window as it is laid out.
void shoot(QWidget* w, const QString& name) {
  const QString dir = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QApplication::processEvents();
  w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Polls up to 500 times with 10 ms waits, about five seconds, and lets events run so background
// thumbnail loading can finish. It then fails if the view is still incomplete. ASSERT in a void
// helper only returns from the helper, so the calling test carries on after such a failure.
void waitFor(ThumbnailView* view) {
  for (int i = 0; i < 500 && !view->isComplete(); ++i) QTest::qWait(10);
  QApplication::processEvents();
  ASSERT_TRUE(view->isComplete());
}

// Reads the file path each item keeps under Qt::UserRole, in row order, so a test can compare the
// listed pictures with the files it wrote.
QStringList shownPaths(ThumbnailView* view) {
  QStringList out;
  for (int i = 0; i < view->count(); ++i) out << view->item(i)->data(Qt::UserRole).toString();
  return out;
}

/// Runs `work` on the modal window once it is open.
void whenModal(std::function<void(QDialog*)> work) {
  // A zero-delay single shot runs from the event loop that the modal window's exec() starts, so it
  // must be queued before the call that opens the window. If no modal widget is active by then,
  // the assertion fails inside the lambda.
  QTimer::singleShot(0, [work = std::move(work)] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    work(dialog);
  });
}

// Every message box in these tests is answered Yes, and its text is kept in asked so a test can
// check which question was shown. TearDown clears the responder because it captures this fixture.
class CatalogueWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initShellResources();
    setMessageResponder([this](const MessageRequest& r) {
      asked << r.text;
      return QMessageBox::Yes;
    });
  }
  void TearDown() override { setMessageResponder({}); }
  // Joins the name directly onto logoGroupFolder's result, with no separator added here.
  QString logo(const QString& group, const QString& name) {
    return logoGroupFolder(roots, group) + name;
  }

  // Member initialisers run again for each test, so every test gets fresh catalogue roots and an
  // empty asked list.
  DataRoots roots = test::catalogueRoots();
  Reporter reporter = messageBoxReporter();
  QStringList asked;
};

// Six SVG logos of widths 60, 80 … 160, one PNG and one unreadable file go into Misc. A user
// picture is written outside the logo folders.
TEST_F(CatalogueWindowsTest, LogoCatalogueShowsAGroupAddsTheUsersOwnAndDeletesOnlyThose) {
  for (int i = 0; i < 6; ++i)
    writeSvg(logo(QStringLiteral("Misc"), QStringLiteral("logo%1.svg").arg(i)), 60 + 20 * i, 40);
  writePng(logo(QStringLiteral("Misc"), QStringLiteral("photo.png")), {120, 80});
  writeGarbage(logo(QStringLiteral("Misc"), QStringLiteral("broken.png")));
  const QString mine =
      writePng(test::scratchDir() + QStringLiteral("/mine.png"), {50, 50}, Qt::darkGreen);

  // The chooser callback returns mine every time, so Add from file copies that picture without
  // showing a file dialog.
  LogoCatalogueWindow window(roots, reporter, [&](QWidget*) { return std::optional<QString>(mine); });
  window.resize(800, 520);
  window.show();
  // Two groups are expected: Misc, and the user's own group, which is listed last.
  ASSERT_EQ(window.groupCount(), 2);
  EXPECT_EQ(window.groupList()->item(0)->text(), namedText(NamedText::CAPTION_BOX_MISC));
  EXPECT_EQ(window.groupList()->item(1)->text(), namedText(NamedText::CAPTION_BOX_CUSTOM));
  waitFor(window.view());
  // Six SVGs plus photo.png give 7.
  EXPECT_EQ(window.view()->count(), 7);  // the broken file is left out
  EXPECT_FALSE(shownPaths(window.view())
                   .contains(logo(QStringLiteral("Misc"), QStringLiteral("broken.png"))));
  // The first push button found is taken to be OK, so this depends on the order in which the
  // window creates its buttons.
  auto* ok = window.findChildren<QPushButton*>().at(0);
  auto* remove = window.findChild<QPushButton*>(QStringLiteral("delete"));
  // With no current item OK is off. Picking row 2 turns it on, while delete stays off for a
  // shipped Misc picture.
  EXPECT_FALSE(ok->isEnabled());
  window.view()->setCurrentRow(2);
  EXPECT_EQ(window.chosenGroup(), QStringLiteral("Misc"));
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_FALSE(remove->isEnabled());  // shipped pictures stay
  shoot(&window, QStringLiteral("logo_catalogue"));

  // Adding switches the window to Z-Custom, copies mine.png there under its own name, and makes
  // the copy the current choice, which turns delete on.
  window.findChild<QPushButton*>(QStringLiteral("addFromFile"))->click();
  waitFor(window.view());
  EXPECT_EQ(window.chosenGroup(), QStringLiteral("Z-Custom"));
  const QString copied = logo(QStringLiteral("Z-Custom"), QStringLiteral("mine.png"));
  EXPECT_EQ(shownPaths(window.view()), QStringList{copied});
  EXPECT_EQ(window.chosenPath(), copied);
  EXPECT_TRUE(remove->isEnabled());

  // Another run of the program finds it in "Мои картинки".
  {
    // A second window built from the same roots and given an empty chooser lists the copy. This
    // shows the file is on disk, not only in the first window's list.
    LogoCatalogueWindow again(roots, reporter, {});
    again.showGroup(again.groupCount() - 1);
    waitFor(again.view());
    EXPECT_EQ(shownPaths(again.view()), QStringList{copied});
  }

  // Delete asks one question, answered Yes by the fixture. It then removes the file and leaves the
  // group empty.
  remove->click();
  EXPECT_EQ(asked, QStringList{namedText(NamedText::MSG_DEL_IMAGE)});
  EXPECT_FALSE(QFileInfo::exists(copied));
  EXPECT_EQ(window.view()->count(), 0);
}

// Folders are created under their internal names. The expected list follows the shown captions in
// alphabetical order, with the Z-Custom caption kept last, not the folder names.
TEST_F(CatalogueWindowsTest, LogoGroupsAreListedInTheirCaptionsAlphabeticalOrder) {
  for (const char* folder : {"Tourism", "Sport", "Animals", "Realty", "Auto", "Flowers", "Photo",
                             "Education", "Gover", "Beauty", "Z-Custom"})
    QDir().mkpath(roots.programFolder + QStringLiteral("Data/Logo/") + QLatin1String(folder));
  LogoCatalogueWindow window(roots, reporter, {});
  window.show();
  QStringList shown;
  for (int i = 0; i < window.groupList()->count(); ++i) shown << window.groupList()->item(i)->text();
  EXPECT_EQ(shown, (QStringList{"Автомобили", "Государство", "Животные", "Красота, стиль",
                                "Недвижимость", "Образование", "Примеры фото", "Спорт", "Туризм",
                                "Цветы", "Мои картинки"}));
}

// A texture becomes result() as soon as its row is picked, even if the window is then cancelled. A
// picture replaces result() only when the window is accepted.
TEST_F(CatalogueWindowsTest, TextureChoiceCountsAtOnceAndPictureChoiceOnlyAfterOk) {
  const QString textures = textureCatalogueFolder(roots), pictures = pictureCatalogueFolder(roots);
  const QString sky = writePng(textures + QStringLiteral("sky.jpg"), {80, 80}, Qt::cyan);
  const QString wood =
      writePng(textures + QStringLiteral("wood.png"), {80, 80}, QColor(120, 70, 20));
  for (int i = 0; i < 5; ++i)
    writePng(textures + QStringLiteral("t%1.png").arg(i), {64, 64}, QColor(40 * i, 90, 160));
  const QString p05 = writePng(pictures + QStringLiteral("05.jpg"), {300, 200}, Qt::magenta);
  const QString p07 = writePng(pictures + QStringLiteral("07.png"), {300, 200}, Qt::yellow);

  BackgroundCatalogueWindow texture(BackgroundCatalogueWindow::Kind::Textures, roots);
  BackgroundCatalogueWindow picture(BackgroundCatalogueWindow::Kind::Pictures, roots);
  // Both windows already hold a result before they are shown or anything is chosen.
  EXPECT_EQ(texture.result(), sky);
  EXPECT_EQ(picture.result(), p05);
  EXPECT_EQ(texture.windowTitle(), QStringLiteral("Каталог текстур"));
  waitFor(texture.view());
  waitFor(picture.view());

  // Queued before choose() so that it runs inside choose's modal loop. The row is looked up
  // through shownPaths rather than assuming the view's order.
  whenModal([&](QDialog* d) {
    texture.view()->setCurrentRow(int(shownPaths(texture.view()).indexOf(wood)));
    shoot(d, QStringLiteral("texture_catalogue"));
    d->reject();
  });
  // Cancelling returns nullopt, yet the highlighted texture has already become the result.
  EXPECT_EQ(texture.choose(), std::nullopt);
  EXPECT_EQ(texture.result(), wood);

  whenModal([&](QDialog* d) {
    picture.view()->setCurrentRow(int(shownPaths(picture.view()).indexOf(p07)));
    d->reject();
  });
  // A cancelled picture choice leaves p05. The accepted run that follows both returns and keeps
  // p07.
  EXPECT_EQ(picture.choose(), std::nullopt);
  EXPECT_EQ(picture.result(), p05);
  whenModal([&](QDialog* d) {
    picture.view()->setCurrentRow(int(shownPaths(picture.view()).indexOf(p07)));
    shoot(d, QStringLiteral("picture_catalogue"));
    d->accept();
  });
  EXPECT_EQ(picture.choose(), std::optional<QString>(p07));
  EXPECT_EQ(picture.result(), p07);
}

// A 400x300 picture is placed on the card at 50,60–250,210. The crop frame works in the picture's
// own pixels, not in card coordinates, as its start of 0,0,400,300 shows.
TEST_F(CatalogueWindowsTest, TheCropRectangleIsDraggedPartlyOutsideAndTheCutIsClamped) {
  CardController controller{roots};
  ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 1));
  const QString png = writePng(test::scratchDir() + QStringLiteral("/crop.png"), {400, 300});
  auto* layer = controller.addPicture(png);
  ASSERT_TRUE(layer);
  controller.edit(QStringLiteral("place"), int(MergeKey::None), [&](TCard&) {
    layer->setLocation({50, 60, 250, 210});
  });
  controller.select(layer);

  // prepare() must succeed before the window is shown. It loads the selected layer's picture into
  // the view.
  CropWindow window(controller, controller.reporter(), controller.roots());
  ASSERT_TRUE(window.prepare());
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.size(), QSize(592, 462));
  CropView* view = window.view();
  // The frame opens around the whole picture, its handles at the picture's corners and
  // edges.
  const QRectF start = view->cropRect();
  EXPECT_EQ(start, QRectF(0, 0, 400, 300));
  shoot(&window, QStringLiteral("crop_frame"));
  // The whole picture fits with room around it.
  EXPECT_LT(400 * view->scale(), window.findChild<QScrollArea*>()->viewport()->width());

  // Drag a handle in, the inside far to the left and up, then the bottom-right handle out.
  auto drag = [&](QPointF from, QPointF to) {
    // The move is built by hand as a QMouseEvent with Qt::LeftButton in its buttons, so the view
    // sees a drag between the press and the release rather than a hover.
    QTest::mousePress(view, Qt::LeftButton, {}, from.toPoint());
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to.toPoint());
  };
  // The top-left handle, taken from just outside the picture, pulled inwards.
  drag(view->toView({0, 0}) - QPointF(3, 3), view->toView({40, 30}) - QPointF(3, 3));
  EXPECT_NEAR(view->cropRect().left(), 40, 1);
  EXPECT_NEAR(view->cropRect().top(), 30, 1);
  // Dragging from the old centre moves the whole frame 250 left and 200 up. That is further than
  // the corner at 40,30 allows, so while dragged the frame's left goes below 0.
  drag(view->toView(start.center()), view->toView(start.center() - QPointF(250, 200)));
  const QRectF moved = view->cropRect();
  EXPECT_LT(moved.left(), 0);
  // The bottom-right handle of the moved frame is then pulled 60 right and 100 down.
  drag(view->toView(moved.bottomRight()), view->toView(QPointF(moved.right() + 60, moved.bottom() + 100)));
  shoot(&window, QStringLiteral("crop_window"));
  const QRectF wanted = view->cropRect();
  // apply() clamps the cut to the picture: left and top become 0, and right and bottom are the
  // frame's edges rounded to whole pixels.
  window.apply();
  auto* cropped = dynamic_cast<TPicturesLayer*>(controller.selection());
  ASSERT_TRUE(cropped);
  EXPECT_TRUE(cropped->IsCrop);
  EXPECT_EQ(cropped->CropRect.left, 0);
  EXPECT_EQ(cropped->CropRect.top, 0);
  EXPECT_EQ(cropped->CropRect.right, int(std::lround(wanted.right())));
  EXPECT_EQ(cropped->CropRect.bottom, int(std::lround(wanted.bottom())));

  // Opened again it shows the whole picture with the frame around the part kept;
  // cancelling leaves the layer as it was.
  const QImage before = cropped->bitmap();
  // Reopening on the cropped layer shows the whole 400x300 picture at the view's scale, with the
  // frame around the kept part from 0,0.
  ASSERT_TRUE(window.prepare());
  EXPECT_EQ(view->toView({400, 300}) - view->toView({0, 0}), QPointF(400, 300) * view->scale());
  EXPECT_EQ(view->cropRect(), QRectF(0, 0, cropped->CropRect.right, cropped->CropRect.bottom));
  // Rejecting leaves the layer's bitmap pixel for pixel as it was.
  window.reject();
  EXPECT_EQ(cropped->bitmap(), before);
}

// Checks the default settings, then scheme 9 from the schemes window, then the preview labels'
// placement and font browsing.
TEST_F(CatalogueWindowsTest, DesignWindowTakesASchemeAndPlacesItsPreview) {
  DesignWindow window;
  window.show();
  QApplication::processEvents();
  const DesignSettings initial = window.settings();
  EXPECT_EQ(initial.baseColour, QColor(0xFF, 0x42, 0x42));
  EXPECT_EQ(initial.otherColour, QColor(0x6E, 0x6E, 0x6E));
  EXPECT_EQ(initial.background.hsvHue(), 120);
  EXPECT_TRUE(initial.applyFont && initial.applyTextColour && !initial.applyBackground);
  EXPECT_EQ(window.baseFontBox()->count(), window.otherFontBox()->count());
  shoot(&window, QStringLiteral("design_settings"));

  // Queued before the click that opens the schemes window. The checks after the click show that
  // pressing scheme9 closes it with that scheme taken.
  whenModal([](QDialog* schemes) {
    shoot(schemes, QStringLiteral("colour_schemes"));
    schemes->findChild<QPushButton*>(QStringLiteral("scheme9"))->click();
  });
  window.findChild<QPushButton*>(QStringLiteral("chooseScheme"))->click();
  const DesignSettings nine = window.settings();
  EXPECT_EQ(nine.baseColour, QColor(0x8B, 0x00, 0x2A));
  EXPECT_EQ(nine.otherColour, QColor(Qt::white));
  EXPECT_EQ(nine.background, QColor(0xEA, 0x69, 0x90));
  EXPECT_EQ(window.preview()->palette().color(QPalette::Window), QColor(0xEA, 0x69, 0x90));
  EXPECT_EQ(window.previewLabels()[0]->palette().color(QPalette::WindowText),
            QColor(0x8B, 0x00, 0x2A));
  shoot(&window, QStringLiteral("design_settings_scheme9"));

  // Labels 0 to 3 are centred, at x = round((w − width) / 2). For example w = 300 and width = 101
  // give 99.5, which rounds to 100. Labels 6 and 7 sit 16 px in from the right edge.
  const int w = window.preview()->width();
  for (int i : {0, 1, 2, 3}) {
    const QLabel* l = window.previewLabels()[size_t(i)];
    EXPECT_EQ(l->x(), int(std::lround((w - l->width()) / 2.0))) << i;
  }
  for (int i : {6, 7}) {
    const QLabel* l = window.previewLabels()[size_t(i)];
    EXPECT_EQ(l->x(), w - l->width() - 16) << i;
  }

  // While the list is open the preview follows the highlighted font.
  FontListBox* base = window.baseFontBox();
  // Only runs when at least two fonts are listed. Highlighting row 1 in the open popup changes the
  // preview after 250 ms without choosing it, and closing the popup brings back the font actually
  // chosen.
  if (base->count() > 1) {
    base->showPopup();
    const QString browsed = base->itemText(1);
    base->view()->setCurrentIndex(base->model()->index(1, 0));
    QTest::qWait(250);
    EXPECT_EQ(window.previewLabels()[0]->font().family(), QFont(browsed).family());
    base->hidePopup();
    EXPECT_EQ(window.previewLabels()[0]->font().family(), QFont(base->currentText()).family());
  }

  // "Закрыть" changes nothing.
  whenModal([](QDialog* schemes) { schemes->reject(); });
  // Closing the schemes window without a choice keeps scheme nine's colours.
  window.findChild<QPushButton*>(QStringLiteral("chooseScheme"))->click();
  EXPECT_EQ(window.settings().baseColour, nine.baseColour);
}

// ---------------------------------------------------------------- the main window's commands

class LogoCommandsTest : public CatalogueWindowsTest, public test::MainWindowFixture {
 protected:
  // The base SetUp installs the message responder before the main window is built.
  // bindPictureCatalogues needs the window and editor that makeWindow and makeEditor create.
  // reveal shows the main window at 1400x900.
  void SetUp() override {
    CatalogueWindowsTest::SetUp();
    makeWindow(roots);
    makeEditor();
    commands = bindPictureCatalogues(*window, *controller, *editor);
    reveal({1400, 900});
  }
  // Rebuilt from the canvas on every call, in layer order, so it reflects pictures added or
  // deleted since the last call.
  std::vector<TPicturesLayer*> pictures() {
    std::vector<TPicturesLayer*> out;
    for (const auto& l : controller->card().canvas.layers())
      if (auto* p = dynamic_cast<TPicturesLayer*>(l.get())) out.push_back(p);
    return out;
  }

  // Set by bindPictureCatalogues. The tests reach the catalogue windows through it.
  CatalogueCommands* commands = nullptr;
};

// sun.svg is 80x40, so the placed logo must keep a 2:1 aspect ratio within 0.05.
TEST_F(LogoCommandsTest, TheLogoRowPutsACatalogueLogoOnAndNoneTakesItOff) {
  const QString svg = writeSvg(logo(QStringLiteral("Misc"), QStringLiteral("sun.svg")), 80, 40);
  // Removes the pictures the opening card has, so the counts below start from zero.
  for (TPicturesLayer* p : pictures()) controller->deleteObject(p);
  ASSERT_TRUE(window->actions().logoFromCatalogue->isEnabled());
  DataStrip* strip = window->dataStrip();

  // "Нет" on a card without pictures changes nothing.
  const int steps = controller->undoStack().count();
  // With no picture on the card, None must not add an undo step.
  strip->logoNone()->click();
  EXPECT_EQ(controller->undoStack().count(), steps);

  // Picks the first logo of group row 0 and accepts, which places it on the card and checks the
  // catalogue option in the strip.
  whenModal([&](QDialog* d) {
    auto* logos = commands->logos();
    logos->groupList()->setCurrentRow(0);  // "Разное"
    waitFor(logos->view());
    logos->view()->setCurrentRow(0);
    d->accept();
  });
  strip->logoCatalogueButton()->click();
  ASSERT_EQ(pictures().size(), 1u);
  EXPECT_EQ(pictures()[0]->CatalogueGroup, QStringLiteral("Misc"));
  EXPECT_NEAR(pictures()[0]->location().width() / pictures()[0]->location().height(), 2.0, 0.05);
  EXPECT_TRUE(strip->logoFromCatalogue()->isChecked());

  // "Заменить → Из каталога" on the selected picture, cancelled: nothing changes.
  controller->select(pictures()[0]);
  whenModal([](QDialog* d) { d->reject(); });
  // The replace request is emitted straight from the object page. With its window rejected, the
  // picture's Image name stays sun.svg.
  Q_EMIT editor->objectPage()->replaceRequested(true);
  EXPECT_EQ(pictures()[0]->Image, QStringLiteral("sun.svg"));

  // None now removes the logo picture it placed.
  strip->logoNone()->click();
  EXPECT_TRUE(pictures().empty());
  shoot(window.get(), QStringLiteral("main_window_after_logo"));
}

// An accepted crop window with a 200x300 frame marks the layer cropped and cuts its bitmap to that
// size.
TEST_F(LogoCommandsTest, CropAndDesignRunFromTheirCommands) {
  const QString png = writePng(test::scratchDir() + QStringLiteral("/c.png"), {400, 300});
  TPositionedLayer* layer = controller->addPicture(png);
  ASSERT_TRUE(layer);
  controller->select(layer);
  whenModal([](QDialog* d) {
    auto* crop = qobject_cast<CropWindow*>(d);
    ASSERT_TRUE(crop);
    crop->view()->setCropRect(QRectF(0, 0, 200, 300));
    d->findChildren<QPushButton*>().at(0)->click();  // "OK"
  });
  Q_EMIT editor->objectPage()->cropRequested();
  auto* cropped = dynamic_cast<TPicturesLayer*>(controller->selection());
  ASSERT_TRUE(cropped);
  EXPECT_TRUE(cropped->IsCrop);
  EXPECT_EQ(cropped->bitmap().size(), QSize(200, 300));

  // Scheme index 1 with the background flag on. Apply then sets the card's background colour and
  // the company field's text colour, as checked below.
  whenModal([](QDialog* d) {
    auto* design = qobject_cast<DesignWindow*>(d);
    ASSERT_TRUE(design);
    design->applyScheme(colourSchemes()[1]);
    design->backgroundFlag()->setChecked(true);
    d->findChild<QPushButton*>(QStringLiteral("apply"))->click();
  });
  window->actions().designSettings->trigger();
  EXPECT_EQ(toQColor(controller->card().settings.back.color), QColor(0xFF, 0x65, 0x2B));
  // The company field must have a layer on the card for the style check to mean anything.
  const int company = dataFieldTag(DataField::vnCompany);
  ASSERT_TRUE(controller->card().canvas.layers().findByTag(company));
  EXPECT_EQ(toQColor(controller->card().styles[company].color), QColor(Qt::white));
}

// Setting a texture background makes the texture window offer that file. The picture window's
// choice reaches the card only on OK.
TEST_F(LogoCommandsTest, BackgroundWindowsStartFromTheCardsFilesAndApplyOnOk) {
  const QString textures = textureCatalogueFolder(roots), pictures = pictureCatalogueFolder(roots);
  const QString wood =
      writePng(textures + QStringLiteral("wood.png"), {80, 80}, QColor(120, 70, 20));
  const QString p07 = writePng(pictures + QStringLiteral("07.png"), {300, 200}, Qt::yellow);
  // A loaded card names its texture: the texture window starts from it.
  BackgroundSettings back = controller->card().settings.back;
  back.kind = BackKind::Texture;
  back.file = wood;
  controller->setBackground(back);
  QString offered;
  whenModal([&](QDialog* d) {
    offered = commands->textures()->result();
    d->reject();
  });
  editor->backgroundPage()->chooseTexture();
  EXPECT_EQ(offered, wood);

  // "Выбрать фон из каталога": on OK the card shows the ready picture.
  whenModal([&](QDialog* d) {
    // Selects p07 and emits pathChosen for it before accepting, so on OK the card's background
    // becomes that picture.
    commands->pictures()->view()->chooseQuietly(p07);
    Q_EMIT commands->pictures()->view()->pathChosen(p07);
    d->accept();
  });
  window->actions().backgroundFromCatalogue->trigger();
  EXPECT_EQ(controller->card().settings.back.kind, BackKind::Picture);
  EXPECT_EQ(controller->card().settings.back.file, p07);
}

}  // namespace
}  // namespace tisnar
