// SPDX-License-Identifier: GPL-3.0-or-later
// The print window as the user works it: units, typed and stepped lengths, the card count,
// the deferred recomposition, saving the sheet and printing it (to a PDF through QPrinter,
// opened by poppler's tools). With TISNAR_SCREENSHOT_DIR set, it saves the window with each
// kind of cutting marks there.
#include "output/ui/print_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

#include "editor/card_editor.h"
#include "output/file_checks.h"
#include "output/ui/full_screen_preview.h"
#include "output/ui/print_commands.h"
#include "app/main_actions.h"

namespace tisnar {
namespace {

/// A 90 × 50 mm card picture at 600 dpi: grey with a dark band, so the sheet shows cards.
QImage sampleCard() {
  QImage card(2126, 1182, QImage::Format_ARGB32_Premultiplied);
  card.fill(QColor(235, 240, 250));
  QPainter p(&card);
  p.fillRect(QRect(0, 900, 2126, 282), QColor(30, 80, 150));
  p.setPen(QPen(QColor(30, 80, 150), 12));
  p.drawText(QRect(120, 120, 1800, 400), QStringLiteral("Tisnar"));
  return card;
}

class PrintWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrintWindow::Hooks hooks;
    hooks.saveDialog = [this](const SheetSaveRequest& r) -> std::optional<SheetSaveChoice> {
      requests.push_back(r);
      return answer;
    };
    hooks.printDialog = [this](QPrinter&) { return printAnswer; };
    hooks.makePrinter = [this] {
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
      return printer;
    };
    window.setHooks(hooks);
    window.resize(1280, 860);
    window.show();
    openAndWait();
  }

  void openAndWait(bool inches = false) {
    QSignalSpy shown(&window, &PrintWindow::sheetShown);
    window.open(sampleCard(), 0, 600, true, inches);
    ASSERT_TRUE(shown.wait(20000));
  }
  void waitForSheet() {
    QSignalSpy shown(&window, &PrintWindow::sheetShown);
    ASSERT_TRUE(shown.wait(20000));
  }
  /// Waits for the sheet `spy` watches unless it has come already.
  static void waitFor(QSignalSpy& spy) {
    if (spy.isEmpty()) ASSERT_TRUE(spy.wait(20000));
  }
  template <class T>
  T* child(const char* name) {
    T* w = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* field(const char* name) { return child<LengthEdit>(name)->findChild<QLineEdit*>(); }
  /// Types `text` into a field as the user does and presses Enter.
  void type(const char* name, const QString& text) {
    QLineEdit* edit = field(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  void setUnits(int index) {
    QComboBox* units = child<QComboBox>("cbUnitsSize");
    units->setCurrentIndex(index);
  }
  void shoot(const QString& name) {
    const QString out = qEnvironmentVariable("TISNAR_SCREENSHOT_DIR");
    if (out.isEmpty()) return;
    QApplication::processEvents();
    window.grab().save(QDir(out).filePath(name + QStringLiteral(".png")));
  }

  QTemporaryDir dir;
  std::vector<Status> errors;
  Reporter reporter{.ask = [](const QString&) { return true; },
                    .fail = [this](const Status& s) { errors.push_back(s); }};
  PrintWindow window{reporter};
  std::optional<SheetSaveChoice> answer;
  bool printAnswer = true;
  std::vector<SheetSaveRequest> requests;
};

TEST_F(PrintWindowTest, OpensOnTheA4SheetWithTheSpacingLowered) {
  EXPECT_EQ(window.sheet().size(), QSize(4964, 7021));
  EXPECT_EQ(window.sheet().format(), QImage::Format_RGB888);
  EXPECT_EQ(window.sheetCards(), 10);
  EXPECT_EQ(window.maxSpacingMm(), 3);
  EXPECT_EQ(field("sMez")->text(), QStringLiteral("3"));
  EXPECT_EQ(field("sSidePol")->text(), QStringLiteral("10"));
  QComboBox* count = child<QComboBox>("MaxViz");
  EXPECT_EQ(count->count(), 10);
  EXPECT_EQ(count->currentText(), QStringLiteral("10"));
  EXPECT_EQ(child<QProgressBar>("progress")->value(), 0);
  EXPECT_TRUE(child<QPushButton>("print")->isEnabled());
}

TEST_F(PrintWindowTest, InchesAreTypedAndStoredAsWholeMillimetres) {
  QSignalSpy shown(&window, &PrintWindow::sheetShown);
  setUnits(1);
  EXPECT_EQ(field("sSidePol")->text(), QStringLiteral("0,39"));  // 10 / 25.4
  type("sSidePol", QStringLiteral("0.4"));
  EXPECT_EQ(window.settings().marginTopBottomMm, 10);  // round(10.16)
  type("sUpPol", QStringLiteral("0,6"));
  EXPECT_EQ(window.settings().marginLeftRightMm, 15);         // round(15.24)
  EXPECT_EQ(field("sUpPol")->text(), QStringLiteral("0,6"));  // typed inches stay as typed
  setUnits(0);
  EXPECT_EQ(field("sSidePol")->text(), QStringLiteral("10"));
  EXPECT_EQ(field("sUpPol")->text(), QStringLiteral("15"));
  EXPECT_TRUE(errors.empty());
  waitFor(shown);  // the typed change recomposes the sheet
}

TEST_F(PrintWindowTest, TypedValuesAreHeldToTheirRanges) {
  type("sMez", QStringLiteral("9"));
  EXPECT_EQ(window.settings().spacingMm, 3);
  EXPECT_EQ(field("sMez")->text(), QStringLiteral("3"));
  type("sSidePol", QStringLiteral("70"));
  EXPECT_EQ(window.settings().marginTopBottomMm, 50);
  EXPECT_EQ(field("sSidePol")->text(), QStringLiteral("50"));
  type("sUpPol", QStringLiteral("-4"));
  EXPECT_EQ(window.settings().marginLeftRightMm, 0);

  // Not a number: refused with an error, the fields taken before it keep their values.
  type("sUpPol", QStringLiteral("abc"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(window.settings().spacingMm, 3);
  EXPECT_EQ(window.settings().marginLeftRightMm, 0);
}

TEST_F(PrintWindowTest, ArrowsStopAtTheirLimits) {
  LengthEdit* topBottom = child<LengthEdit>("sSidePol");
  QSignalSpy shown(&window, &PrintWindow::sheetShown);
  type("sSidePol", QStringLiteral("50"));
  waitFor(shown);
  topBottom->stepBy(1);
  EXPECT_EQ(window.settings().marginTopBottomMm, 50);
  EXPECT_FALSE(window.composing());  // nothing changed, nothing recomposed
  topBottom->stepBy(-1);
  EXPECT_EQ(window.settings().marginTopBottomMm, 49);
  EXPECT_EQ(field("sSidePol")->text(), QStringLiteral("49"));

  LengthEdit* spacing = child<LengthEdit>("sMez");
  type("sMez", QStringLiteral("0"));
  spacing->stepBy(-1);
  EXPECT_EQ(window.settings().spacingMm, 0);
  for (int i = 0; i < 10; ++i) spacing->stepBy(1);
  EXPECT_EQ(window.settings().spacingMm, window.maxSpacingMm());  // up to MezMax only
  // In inches the arrows still step whole millimetres.
  setUnits(1);
  QTest::keyClick(field("sUpPol"), Qt::Key_Up);
  EXPECT_EQ(window.settings().marginLeftRightMm, 11);
  EXPECT_EQ(field("sUpPol")->text(), QStringLiteral("0,43"));
}

TEST_F(PrintWindowTest, ChosenCountShowsThatManyAndTheListShowsTheCapacityAgain) {
  QComboBox* count = child<QComboBox>("MaxViz");
  QSignalSpy shown(&window, &PrintWindow::sheetShown);
  count->setCurrentIndex(2);
  Q_EMIT count->activated(2);
  waitFor(shown);
  EXPECT_EQ(window.sheetCards(), 3);
  EXPECT_EQ(count->currentText(), QStringLiteral("10"));

  // Landscape refills the list at once (3 × 3 cards), before the sheet is recomposed.
  for (QRadioButton* r : window.findChildren<QRadioButton*>())
    if (r->text() == QStringLiteral("Горизонтально")) r->click();
  EXPECT_EQ(count->count(), 9);
  shown.clear();
  waitFor(shown);
  EXPECT_EQ(window.sheet().size(), QSize(7021, 4964));
  EXPECT_EQ(window.sheetCards(), 9);
}

TEST_F(PrintWindowTest, ManyQuickChangesGiveOneSheetOfTheLast) {
  QSignalSpy shown(&window, &PrintWindow::sheetShown);
  // Five values entered in a row, with no pause for the event loop between them.
  LengthEdit* topBottom = child<LengthEdit>("sSidePol");
  for (const char* text : {"1", "2", "3", "4", "5"}) {
    field("sSidePol")->setText(QString::fromLatin1(text));
    Q_EMIT field("sSidePol")->textEdited(QString::fromLatin1(text));
    Q_EMIT topBottom->editingFinished();
  }
  EXPECT_EQ(window.settings().marginTopBottomMm, 5);
  EXPECT_TRUE(window.composing());
  waitFor(shown);
  QTest::qWait(700);
  EXPECT_EQ(shown.count(), 1);
  // Top margin 5 mm: round(5 × 0.0394 × 600) = 118; the first card starts on that row.
  EXPECT_NE(window.sheet().pixel(400, 118) | 0xFF000000, 0xFFFFFFFF);
  EXPECT_EQ(window.sheet().pixel(400, 117) | 0xFF000000, 0xFFFFFFFF);
}

// What the user enters while a sheet is being composed wins over the sheet that comes back:
// a typed spacing stays, a chosen count stays chosen for the next sheet. The entry is made
// at the composition's last step; its sheet is then let in (posted events only, no timers)
// before the window's own timer takes the entry.
TEST_F(PrintWindowTest, EntriesMadeWhileASheetIsComposedWin) {
  QComboBox* count = child<QComboBox>("MaxViz");
  const struct {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  } cases[] = {
      {"spacing", [this] { type("sMez", QStringLiteral("2")); },
       [this] {
         EXPECT_EQ(field("sMez")->text(), QStringLiteral("2"));
         EXPECT_EQ(window.settings().spacingMm, 2);
       }},
      {"count",
       [count] {
         count->setCurrentIndex(2);
         Q_EMIT count->activated(2);
       },
       [this, count] {
         EXPECT_EQ(window.sheetCards(), 3);
         EXPECT_EQ(count->currentText(), QStringLiteral("10"));  // the capacity again
       }},
  };
  int mark = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* progress = child<QProgressBar>("progress");
    bool acted = false;
    bool oldSheetIn = false;
    QObject::connect(&window, &PrintWindow::sheetShown, &window, [&] { oldSheetIn = acted; });
    QObject::connect(progress, &QProgressBar::valueChanged, &window, [&](int value) {
      if (value < kSheetProgressSteps || acted) return;
      acted = true;
      c.act();
      QDeadlineTimer deadline(30000);
      while (!oldSheetIn && !deadline.hasExpired()) {
        QThread::msleep(20);
        QCoreApplication::sendPostedEvents();
      }
    });
    child<QRadioButton>(++mark % 2 ? "Marks2" : "Marks1")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window.composing(); }, 60000));
    QObject::disconnect(progress, nullptr, &window, nullptr);
    QObject::disconnect(&window, &PrintWindow::sheetShown, &window, nullptr);
    ASSERT_TRUE(acted);
    ASSERT_TRUE(oldSheetIn);
    c.check();
  }
}

// A typed spacing is held to the largest spacing of the settings as they are now: before any
// sheet is composed, and after the margins were narrowed.
TEST_F(PrintWindowTest, TypedSpacingIsHeldToTheSettingsAsTheyAreNow) {
  PrintWindow fresh(reporter);
  fresh.resize(1280, 860);
  fresh.show();
  fresh.open(sampleCard(), 0, 600, true, false);
  QLineEdit* spacing = fresh.findChild<LengthEdit*>(QStringLiteral("sMez"))->findChild<QLineEdit*>();
  spacing->setFocus();
  spacing->selectAll();
  QTest::keyClicks(spacing, QStringLiteral("2"));
  QTest::keyClick(spacing, Qt::Key_Return);
  EXPECT_EQ(fresh.settings().spacingMm, 2);
  EXPECT_EQ(spacing->text(), QStringLiteral("2"));
  ASSERT_TRUE(QTest::qWaitFor([&fresh] { return !fresh.composing(); }, 60000));
  EXPECT_EQ(fresh.settings().spacingMm, 2);

  // narrower margins leave room for a wider spacing than the sheet shown has
  type("sSidePol", QStringLiteral("0"));
  type("sUpPol", QStringLiteral("0"));
  const int widest = sheetLayout(window.settings(), sampleCard().size(), 0, 600).maxSpacingMm;
  ASSERT_GT(widest, window.maxSpacingMm());
  type("sMez", QStringLiteral("40"));
  EXPECT_EQ(window.settings().spacingMm, widest);
  EXPECT_EQ(field("sMez")->text(), QString::number(widest));
  EXPECT_TRUE(errors.empty());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window.composing(); }, 60000));
}

TEST_F(PrintWindowTest, JpegEntryFixesTheExtensionAndWritesItsQuality) {
  if (!test::hasTools({QStringLiteral("identify")})) GTEST_SKIP() << "identify missing";
  auto quality = [](const QString& path) {
    return test::runTool(QStringLiteral("identify"),
                         {QStringLiteral("-format"), QStringLiteral("%m %Q"), path})
        .output.trimmed();
  };
  // "Формат BMP" changed to JPEG in the dialog before any JPEG entry: quality 80.
  answer = SheetSaveChoice{dir.filePath(QStringLiteral("first.bmp")), 0};
  EXPECT_EQ(window.save(SheetSaveEntry::Bmp), dir.filePath(QStringLiteral("first.jpg")));
  EXPECT_EQ(requests.back().selectedFilter, 2);
  EXPECT_EQ(quality(dir.filePath(QStringLiteral("first.jpg"))), QStringLiteral("JPEG 80"));

  answer = SheetSaveChoice{dir.filePath(QStringLiteral("sheet.png")), 0};
  const QString written = window.save(SheetSaveEntry::Jpeg60);
  EXPECT_EQ(written, dir.filePath(QStringLiteral("sheet.jpg")));
  EXPECT_EQ(requests.back().filters,
            QStringList({QStringLiteral("JPEG (*.jpg)"), QStringLiteral("TIFF (*.tif)"),
                         QStringLiteral("BMP (*.bmp)"), QStringLiteral("PDF (*.pdf)")}));
  EXPECT_EQ(quality(written), QStringLiteral("JPEG 60"));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("sheet.png"))));

  // "Формат PDF" switched to JPEG: the last quality set, 60.
  answer = SheetSaveChoice{dir.filePath(QStringLiteral("again")), 0};
  EXPECT_EQ(quality(window.save(SheetSaveEntry::Pdf)), QStringLiteral("JPEG 60"));
  // A TIFF and a BMP version 3 of the sheet's size.
  answer = SheetSaveChoice{dir.filePath(QStringLiteral("sheet.tif")), 1};
  const QString tif = window.save(SheetSaveEntry::Tiff);
  EXPECT_EQ(test::runTool(QStringLiteral("identify"),
                          {QStringLiteral("-format"), QStringLiteral("%m %w %h %C"), tif})
                .output.trimmed(),
            QStringLiteral("TIFF 4964 7021 LZW"));
  answer = SheetSaveChoice{dir.filePath(QStringLiteral("sheet")), 2};
  const QString bmp = window.save(SheetSaveEntry::Bmp);
  EXPECT_EQ(bmp, dir.filePath(QStringLiteral("sheet.bmp")));
  EXPECT_EQ(test::runTool(QStringLiteral("identify"),
                          {QStringLiteral("-format"), QStringLiteral("%m %w %h"), bmp})
                .output.trimmed(),
            QStringLiteral("BMP3 4964 7021"));
  // Cancelled: nothing written.
  answer.reset();
  EXPECT_TRUE(window.save(SheetSaveEntry::Pdf).isEmpty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrintWindowTest, PrintsOnePageWithTheSheetAtItsNaturalSize) {
  if (!test::hasTools({QStringLiteral("pdfinfo"), QStringLiteral("pdfimages")}))
    GTEST_SKIP() << "poppler-utils missing";
  child<QComboBox>("dpi")->setCurrentIndex(0);  // 300 dpi keeps the file small
  waitForSheet();
  ASSERT_EQ(window.sheet().size(), QSize(2482, 3511));
  printAnswer = false;
  EXPECT_FALSE(window.print());
  const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
  EXPECT_FALSE(QFileInfo::exists(pdf));

  printAnswer = true;
  ASSERT_TRUE(window.print());
  const QString info = test::runTool(QStringLiteral("pdfinfo"), {pdf}).output;
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
  // pdfimages -list: page num type width height color comp bpc enc interp object ID x-ppi y-ppi
  const QStringList rows =
      test::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
          .output.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GE(rows.size(), 3);
  const QStringList image = rows[2].simplified().split(u' ');
  ASSERT_GE(image.size(), 14);
  EXPECT_EQ(image[3], QStringLiteral("2482"));
  EXPECT_EQ(image[4], QStringLiteral("3511"));
  EXPECT_NEAR(image[12].toDouble(), 300, 1);
  EXPECT_NEAR(image[13].toDouble(), 300, 1);
  EXPECT_TRUE(errors.empty());
}

// The picture at its natural size, centred on the paper: a one-inch black square at 300 dpi
// printed on A4, rendered back at 30 dpi, is 30 pixels wide in the middle of the page.
TEST_F(PrintWindowTest, PrintedPictureIsCentredAtItsNaturalSize) {
  if (!test::hasTools({QStringLiteral("pdftoppm")})) GTEST_SKIP() << "poppler-utils missing";
  QImage square(300, 300, QImage::Format_RGB888);
  square.fill(Qt::black);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  const QString pdf = dir.filePath(QStringLiteral("square.pdf"));
  printer.setOutputFileName(pdf);
  ASSERT_TRUE(PrintWindow::printSheet(printer, square, 300, false));
  const QString stem = dir.filePath(QStringLiteral("square"));
  test::runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-gray"),
                 QStringLiteral("-singlefile"), pdf, stem});
  const QImage page(stem + QStringLiteral(".pgm"));
  ASSERT_FALSE(page.isNull());
  QRect dark;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) dark |= QRect(x, y, 1, 1);
  EXPECT_NEAR(dark.width(), 30, 1);
  EXPECT_NEAR(dark.height(), 30, 1);
  EXPECT_NEAR(dark.center().x(), page.width() / 2.0, 1.5);
  EXPECT_NEAR(dark.center().y(), page.height() / 2.0, 1.5);
}

TEST_F(PrintWindowTest, FittedZoomKeepsTheCuttingMarks) {
  for (QRadioButton* r : window.findChildren<QRadioButton*>())
    if (r->text() == QStringLiteral("Линии") && !r->isChecked()) {
      r->click();
      waitForSheet();
    }
  // The window made smaller, then "Авто" chosen again.
  window.resize(900, 640);
  QApplication::processEvents();
  QComboBox* zoom = child<QComboBox>("zoom");
  zoom->setCurrentIndex(0);
  Q_EMIT zoom->textActivated(zoom->itemText(0));
  QApplication::processEvents();
  auto* view = child<SheetView>("sheetView");
  ASSERT_LT(view->zoom(), 0.5);
  const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
  const QImage averaged = view->sheet()
                              .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_Grayscale8);
  // The view is the sheet with every pixel averaged in: the hairlines of the marks, a few
  // grey levels above white at this size, are there; point sampling loses most of them.
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (std::abs(qGray(shown.pixel(x, y)) - qGray(averaged.pixel(x, y))) > 6) ++differing;
  EXPECT_LT(differing, shown.width() * shown.height() / 200)
      << differing << " of " << shown.width() * shown.height();
}

TEST_F(PrintWindowTest, ScreenshotsOfEachKindOfMarks) {
  const char* names[] = {"none", "standard", "crosses", "lines"};
  const QList<QRadioButton*> radios = window.findChildren<QRadioButton*>();
  for (int i = 0; i < 4; ++i) {
    QRadioButton* radio = nullptr;
    for (QRadioButton* r : radios)
      if (r->text() == QStringList({"Нет", "Обычные", "Крестики", "Линии"})[i]) radio = r;
    ASSERT_NE(radio, nullptr);
    if (!radio->isChecked()) {
      radio->click();
      waitForSheet();
    }
    EXPECT_EQ(window.settings().marks, CutMarks(i));
    shoot(QStringLiteral("print_window_marks_") + QString::fromLatin1(names[i]));
  }
}

}  // namespace
}  // namespace tisnar
