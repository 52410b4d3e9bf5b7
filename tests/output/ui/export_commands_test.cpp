// SPDX-License-Identifier: GPL-3.0-or-later
// The export commands as the user runs them: the dialog's filters, the chosen format and
// name, the written file (opened by independent tools), the editor afterwards, and a
// cancelled dialog.
#include "output/ui/export_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <QToolButton>
#include <QHeaderView>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "documents/card_io.h"
#include "documents/card_controller.h"
#include "card/object_record.h"
#include "platform/settings_store.h"
#include "app/editor_binding.h"
#include "app/main_window.h"
#include "output/file_checks.h"
#include "app/main_actions.h"
#include "support/card_access.h"

namespace tisnar {
namespace {

using F = ImageFileFormat;

// Opens a business card, selects its last layer, and routes the reporter's questions, failures and
// warnings into lists. It replaces the save dialog with a stub returning answer and the renderer
// with one that records each dpi before calling exportPicture.
class ExportCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TCard& card = test::mutableCard(controller);
    card.settings.sizeChoice = SizeChoice::vsRus;
    ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 5));
    // Selecting a layer lets tests see that an export clears the selection and a cancelled one
    // keeps it.
    selected = card.canvas.layers().item(card.canvas.layers().count() - 1);
    controller.select(selected);
    ASSERT_EQ(controller.selection(), selected);

    Reporter reporter;
    // Every overwrite question is recorded and answered with replace, so a test switches between
    // yes and no by setting that flag.
    reporter.ask = [this](const QString& q) {
      questions << q;
      return replace;
    };
    reporter.fail = [this](const Status& s) { errors.push_back(s); };
    reporter.warn = [this](const QString& w) { warnings << w; };
    controller.setReporter(reporter);
    setUpCommands(commands);
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  // The filter is the dialog's filter index. For the image commands that is 0 JPEG, 1 TIFF RGB, 2
  // TIFF CMYK, 3 PNG, 4 PDF/X, as DialogOffersTheCommandsFormats lists them.
  void choose(const QString& name, int filter = 0) {
    answer = ExportDialogChoice{path(name), filter};
  }

  void setUpCommands(ExportCommands& c) {
    c.setDialog([this](const ExportDialogRequest& r) -> std::optional<ExportDialogChoice> {
      requests.push_back(r);
      return answer;
    });
    c.setRenderer([this](TCard& card, int dpi) {
      rendered.push_back(dpi);
      return exportPicture(card, dpi);
    });
  }

  // Declared before commands, which is built from controller and its reporter; members are
  // constructed in declaration order.
  CardController controller{CurrentDataRoots()};
  ExportCommands commands{controller, controller.reporter(), nullptr};
  TPositionedLayer* selected = nullptr;
  QTemporaryDir dir;

  // Empty unless choose() is called, so the stub dialog acts as cancelled by default.
  std::optional<ExportDialogChoice> answer;
  bool replace = true;
  std::vector<ExportDialogRequest> requests;
  QStringList questions;
  QStringList warnings;
  std::vector<Status> errors;
  std::vector<int> rendered;
};

TEST_F(ExportCommandsTest, EachCommandWritesItsFormatAtItsResolution) {
  if (!test::hasTools({QStringLiteral("identify"), QStringLiteral("pngcheck"),
                       QStringLiteral("tiffinfo"), QStringLiteral("qpdf"),
                       QStringLiteral("pdfinfo"), QStringLiteral("pdfimages")}))
    GTEST_SKIP() << "tools missing";
  // The 300 and 1200 dpi sizes are half and double the 600 dpi one.
  const QSize s600(2126, 1182), s300(1063, 591), s1200(4252, 2364);
  // Each case covers a command, the dialog filter, the name typed and the file expected. A missing
  // extension is added, an extension of another format is replaced (max.jpg with the PNG filter
  // becomes max.png), and ".PDF" becomes ".pdf". "Петров И.И" keeps its dot-separated tail and
  // gets ".png" appended.
  const struct {
    ExportCommand command;
    int filter;
    const char* typed;
    const char* written;
    F format;
    QSize pixels;
    int dpi;
  } cases[] = {
      {ExportCommand::CardPdf, 0, "card", "card.pdf", F::Pdf, s600, 600},
      {ExportCommand::Image300, 0, "e300", "e300.jpg", F::Jpeg, s300, 300},
      {ExportCommand::Image300, 3, "e300.png", "e300.png", F::Png, s300, 300},
      {ExportCommand::Image600, 1, "rgb.tif", "rgb.tif", F::TiffRgb, s600, 600},
      {ExportCommand::Image600, 2, "cmyk", "cmyk.tif", F::TiffCmyk, s600, 600},
      {ExportCommand::Image1200, 3, "max.jpg", "max.png", F::Png, s1200, 1200},
      {ExportCommand::Jpeg, 0, "photo.tiff", "photo.jpg", F::Jpeg, s600, 600},
      {ExportCommand::Pdf, 0, "doc.PDF", "doc.pdf", F::Pdf, s600, 600},
      {ExportCommand::Png, 0, "Петров И.И", "Петров И.И.png", F::Png, s600, 600},
      {ExportCommand::TiffRgb, 0, "t.tif", "t.tif", F::TiffRgb, s600, 600},
      {ExportCommand::TiffCmyk, 0, "print.jpg", "print.tif", F::TiffCmyk, s600, 600},
      {ExportCommand::Image300, 4, "shop", "shop.pdf", F::PdfX, s300, 300},
      {ExportCommand::PdfX, 0, "press.tif", "press.pdf", F::PdfX, s600, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    rendered.clear();
    choose(QString::fromUtf8(c.typed), c.filter);
    const QString written = commands.run(c.command);
    EXPECT_EQ(written, path(QString::fromUtf8(c.written)));
    EXPECT_EQ(rendered, std::vector<int>{c.dpi});
    // Checks the written file's format, pixel size and resolution with the outside tools named
    // above.
    test::checkExportedFile(written, {c.format, c.pixels, c.dpi});
    // A name typed with another format's extension is not written under that name.
    if (QString::fromUtf8(c.typed) != QString::fromUtf8(c.written)) {
      EXPECT_FALSE(QFile::exists(path(QString::fromUtf8(c.typed))));
    }
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(questions.isEmpty());
  // The dialog opens where the last card went.
  EXPECT_EQ(requests.back().directory, dir.path());
}

TEST_F(ExportCommandsTest, AFileLackingAPictureIsWrittenWithAWarning) {
  TCard& card = test::mutableCard(controller);
  // A picture layer pointing at a file that does not exist.
  ObjectRecord r = newPictureRecord(path(QStringLiteral("gone.png")), false, {});
  r.location = {700, 300, 1000, 600};
  ASSERT_TRUE(buildLayer(card, r, card.canvas, card.settings.workingDpi));
  choose(QStringLiteral("card.png"));
  // The export still succeeds. The missing picture produces exactly one warning, naming the file
  // in «» quotes, and no error.
  EXPECT_EQ(commands.run(ExportCommand::Png), path(QStringLiteral("card.png")));
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("«gone.png»"))) << warnings[0].toStdString();
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("не найден"))) << warnings[0].toStdString();

  // A card whose pictures are all there exports without a word.
  card.canvas.layers().remove(card.canvas.layers().item(card.canvas.layers().count() - 1));
  warnings.clear();
  choose(QStringLiteral("whole.png"));
  EXPECT_EQ(commands.run(ExportCommand::Png), path(QStringLiteral("whole.png")));
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST_F(ExportCommandsTest, DialogOffersTheCommandsFormats) {
  const QString pdfx = QStringLiteral("PDF для типографии (PDF/X-1a, CMYK) (*.pdf)");
  const QStringList four = {QStringLiteral("JPEG (*.jpg)"), QStringLiteral("TIFF (RGB) (*.tif)"),
                            QStringLiteral("TIFF (CMYK) (*.tif)"), QStringLiteral("PNG (*.png)"),
                            pdfx};
  // With no answer every dialog cancels, so only the requests' filters are observed.
  answer.reset();
  commands.run(ExportCommand::Image1200);
  commands.run(ExportCommand::TiffCmyk);
  commands.run(ExportCommand::CardPdf);
  commands.run(ExportCommand::PdfX);
  ASSERT_EQ(requests.size(), 4u);
  // The resolution commands offer all five formats. TiffCmyk, CardPdf and PdfX each offer only
  // their own filter.
  EXPECT_EQ(requests[0].filters, four);
  EXPECT_EQ(requests[1].filters, QStringList{QStringLiteral("TIFF (CMYK) (*.tif)")});
  EXPECT_EQ(requests[2].filters, QStringList{QStringLiteral("PDF (*.pdf)")});
  EXPECT_EQ(requests[3].filters, QStringList{pdfx});
}

// The preflight comes before the dialog, where the format is not chosen yet: every command
// whose dialog offers a CMYK file gets the gamut check.
TEST_F(ExportCommandsTest, PreflightChecksTheGamutWheneverACmykFileIsOffered) {
  // Records each preflight call. Returning false stops the command before the dialog, which is why
  // no request reaches it.
  std::vector<std::pair<int, bool>> asked;
  commands.setPreflight([&](int dpi, bool cmyk) {
    asked.emplace_back(dpi, cmyk);
    return false;
  });
  for (ExportCommand c : {ExportCommand::Image300, ExportCommand::Image600,
                          ExportCommand::Image1200, ExportCommand::TiffCmyk, ExportCommand::PdfX,
                          ExportCommand::Jpeg, ExportCommand::Pdf, ExportCommand::TiffRgb})
    EXPECT_TRUE(commands.run(c).isEmpty());
  // The flag is true for every command whose dialog includes a CMYK format. That means all three
  // resolution commands (their filters include CMYK TIFF and PDF/X), TiffCmyk and PdfX; JPEG, PDF
  // and RGB TIFF get false at 600 dpi.
  EXPECT_EQ(asked, (std::vector<std::pair<int, bool>>{{300, true},
                                                      {600, true},
                                                      {1200, true},
                                                      {600, true},
                                                      {600, true},
                                                      {600, false},
                                                      {600, false},
                                                      {600, false}}));
  EXPECT_TRUE(requests.empty());
}

// A successful export clears the selection and emits finished and exported once each.
TEST_F(ExportCommandsTest, AfterExportTheBackgroundPageShows) {
  QSignalSpy page(&commands, &ExportCommands::finished);
  QSignalSpy done(&commands, &ExportCommands::exported);
  choose(QStringLiteral("card.png"), 3);
  ASSERT_FALSE(commands.run(ExportCommand::Image600).isEmpty());
  EXPECT_EQ(controller.selection(), nullptr);
  EXPECT_EQ(page.count(), 1);
  EXPECT_EQ(done.count(), 1);
}

TEST_F(ExportCommandsTest, CancelledOrEmptyDialogWritesAndRendersNothing) {
  QSignalSpy page(&commands, &ExportCommands::finished);
  // A cancelled dialog, an empty name and a name of spaces are all treated as a cancel.
  for (const std::optional<ExportDialogChoice>& a :
       {std::optional<ExportDialogChoice>(),
        std::optional<ExportDialogChoice>(ExportDialogChoice{QString(), 0}),
        std::optional<ExportDialogChoice>(ExportDialogChoice{QStringLiteral("  "), 0})}) {
    answer = a;
    for (ExportCommand c : {ExportCommand::CardPdf, ExportCommand::Image300,
                            ExportCommand::Image1200, ExportCommand::TiffCmyk})
      EXPECT_TRUE(commands.run(c).isEmpty());
  }
  // Nothing was rendered or written, the selection stays, and finished is never emitted.
  EXPECT_TRUE(rendered.empty());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_EQ(controller.selection(), selected);
  EXPECT_EQ(page.count(), 0);
}

// Typing "card" with the JPEG filter turns into card.jpg. The dialog never saw that name, so the
// command itself must ask before overwriting.
TEST_F(ExportCommandsTest, FileThatOnlyTheFixedNameHitsIsReplacedOnlyOnYes) {
  const QString existing = path(QStringLiteral("card.jpg"));
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("keep");
  f.close();

  choose(QStringLiteral("card"), 0);
  replace = false;
  // Answering no stops before rendering and leaves the old contents in place.
  EXPECT_TRUE(commands.run(ExportCommand::Image600).isEmpty());
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].contains(QStringLiteral("card.jpg")));
  EXPECT_TRUE(rendered.empty());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("keep"));
  f.close();

  replace = true;
  // Answering yes replaces the file with a 600 dpi picture.
  EXPECT_EQ(commands.run(ExportCommand::Image600), existing);
  EXPECT_EQ(QImage(existing).size(), QSize(2126, 1182));

  // The dialog itself asked about a name typed in full.
  choose(QStringLiteral("card.jpg"), 0);
  EXPECT_EQ(commands.run(ExportCommand::Image600), existing);
  EXPECT_EQ(questions.size(), 2);
}

TEST_F(ExportCommandsTest, WriteErrorReachesTheErrorReport) {
  // The folder does not exist, so writing fails. There is one error naming the final file
  // card.png.
  choose(QStringLiteral("no/such/folder/card"), 0);
  EXPECT_TRUE(commands.run(ExportCommand::Png).isEmpty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].message().contains(QStringLiteral("card.png")))
      << errors[0].message().toStdString();
  // The card was rendered all the same, so the editor starts afresh from it.
  EXPECT_EQ(controller.selection(), nullptr);
}

// The export actions stay disabled until installExportCommands binds them to a controller. The
// installed commands then get this fixture's stub dialog and renderer.
TEST_F(ExportCommandsTest, MenuActionsAreEnabledAndRunTheirCommands) {
  SettingsStore settings(dir.filePath(QStringLiteral("Tisnar Cards.ini")));
  MainWindow window(settings, CurrentDataRoots());
  const MainActions& a = window.actions();
  EXPECT_FALSE(a.saveImage300->isEnabled());
  ExportCommands* installed = installExportCommands(window, controller);
  setUpCommands(*installed);
  for (QAction* action : {a.savePdf, a.saveImage300, a.saveImage600, a.saveImage1200, a.saveAsJpeg,
                          a.saveAsPdf, a.saveAsPng, a.saveAsTiffRgb, a.saveAsTiffCmyk,
                          a.saveAsPdfX})
    EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
  EXPECT_TRUE(a.saveImageMenu->isEnabled());
  EXPECT_TRUE(a.saveAsTiffMenu->isEnabled());

  // The same answer serves both actions: economy.jpg at 300 dpi, then economy.tif at 600 dpi
  // through the CMYK TIFF command's single filter.
  choose(QStringLiteral("economy"), 0);
  a.saveImage300->trigger();
  a.saveAsTiffCmyk->trigger();
  EXPECT_EQ(rendered, (std::vector<int>{300, 600}));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].filters.size(), 5);
  EXPECT_EQ(requests[1].filters, QStringList{QStringLiteral("TIFF (CMYK) (*.tif)")});
  EXPECT_EQ(QImage(path(QStringLiteral("economy.jpg"))).size(), QSize(1063, 591));
}

// The real dialog in its detailed view: the preview beside the list leaves every column its
// heading and the names their room.
TEST(ExportSaveDialog, DetailedListKeepsRoomForItsColumns) {
  // A file with a long Cyrillic name gives the name column something to fit.
  QTemporaryDir dir;
  QImage(30, 20, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("визитка_иванова_итог.png")));
  QStringList cut;
  int listWidth = 0;
  // showExportSaveDialog blocks, so a 10 ms timer waits for the modal file dialog. It switches the
  // dialog to detail mode, measures the columns, rejects the dialog, and then stops and deletes
  // itself.
  QTimer* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [&, poll] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    if (auto* detail = dialog->findChild<QToolButton*>(QStringLiteral("detailModeButton")))
      QTest::mouseClick(detail, Qt::LeftButton);
    QApplication::processEvents();
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree && tree->isVisible()) {
      listWidth = tree->viewport()->width();
      const QHeaderView* header = tree->header();
      for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const QString title = tree->model()->headerData(i, Qt::Horizontal).toString();
        // A column is cut if it is narrower than its heading plus 12 pixels, or if it ends past
        // the list's visible width.
        const int room = header->sectionViewportPosition(i) + header->sectionSize(i);
        if (header->sectionSize(i) < header->fontMetrics().horizontalAdvance(title) + 12 ||
            room > listWidth)
          cut << title;
      }
    }
    QDialog* asDialog = dialog;
    asDialog->reject();
  });
  poll->start(10);
  showExportSaveDialog(nullptr, {QStringLiteral("Сохранить как"), {QStringLiteral("PNG (*.png)")}, dir.path()});
  EXPECT_GT(listWidth, 0);
  EXPECT_TRUE(cut.isEmpty()) << cut.join(u',').toStdString() << " in " << listWidth;
}

// The real dialog: the two TIFF filters share a pattern and must still be told apart; the
// preview shows the picture under the cursor.
TEST(ExportSaveDialog, ReturnsTheTypedNameAndTheChosenFilter) {
  QTemporaryDir dir;
  const QString picture = dir.filePath(QStringLiteral("old.png"));
  QImage(300, 150, QImage::Format_RGB32).save(picture);
  const QStringList filters = {QStringLiteral("JPEG (*.jpg)"), QStringLiteral("TIFF (RGB) (*.tif)"),
                               QStringLiteral("TIFF (CMYK) (*.tif)"),
                               QStringLiteral("PNG (*.png)")};
  bool previewShown = false;
  // Schedules the answer before the blocking call. It fires the preview through currentChanged,
  // picks the filter, types the name into the name field and accepts or rejects.
  auto drive = [&](const QString& filter, const QString& name, bool accept) {
    QTimer* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&, poll, filter, name, accept] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      Q_EMIT dialog->currentChanged(picture);
      for (QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->pixmap().isNull() && label->pixmap().width() <= 200) previewShown = true;
      dialog->selectNameFilter(filter);
      // Typed as the user types it: selectFile leaves a focused name field alone.
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (edit) edit->setText(name);
      EXPECT_TRUE(edit) << "the dialog has no name field";
      // QFileDialog hides accept(); through QDialog it still checks and takes the name.
      QDialog* asDialog = dialog;
      if (accept && edit)
        asDialog->accept();
      else
        asDialog->reject();
    });
    poll->start(10);
  };

  drive(filters[2], dir.filePath(QStringLiteral("card")), true);
  auto choice =
      showExportSaveDialog(nullptr, {QStringLiteral("Сохранить как"), filters, dir.path()});
  ASSERT_TRUE(choice);
  // Both TIFF filters share *.tif, yet the index returned is the CMYK one.
  EXPECT_EQ(choice->filterIndex, 2);
  // The path comes back as typed, without an extension; adding it is left to the export commands.
  EXPECT_EQ(choice->path, dir.filePath(QStringLiteral("card")));
  EXPECT_TRUE(previewShown);

  drive(filters[1], dir.filePath(QStringLiteral("card")), true);
  choice = showExportSaveDialog(nullptr, {QStringLiteral("Сохранить как"), filters, dir.path()});
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->filterIndex, 1);

  // A rejected dialog returns no choice.
  drive(filters[0], dir.filePath(QStringLiteral("card")), false);
  EXPECT_FALSE(
      showExportSaveDialog(nullptr, {QStringLiteral("Сохранить как"), filters, dir.path()}));
}

}  // namespace
}  // namespace tisnar
