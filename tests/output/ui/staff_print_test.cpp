// SPDX-License-Identifier: GPL-3.0-or-later
// "Печать для всех сотрудников..." in the print window, driven through its hooks: the company
// asked for, one print job with a sheet per employee, files per employee when saving, and the
// open card left as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "documents/card_controller.h"
#include "card/flatten.h"
#include "editor/card_editor.h"
#include "output/file_checks.h"
#include "output/ui/full_screen_preview.h"
#include "output/ui/print_commands.h"
#include "output/ui/print_window.h"
#include "platform/settings_store.h"
#include "support/card_access.h"

namespace tisnar {
namespace {

// Builds a ContactRecord from field and text pairs, reading each text as UTF-8 so the Cyrillic
// literals keep their letters; a field given twice keeps its last text.
ContactRecord record(std::initializer_list<std::pair<DataField, const char*>> values) {
  ContactRecord r;
  for (const auto& [f, text] : values) r[f] = QString::fromUtf8(text);
  return r;
}

// A record store in a temporary folder holding two companies and two employees of company 1, a
// sample business card opened in the controller, and print commands whose window's dialogs are
// replaced by hooks answering from the fields below. The fields are built in the order declared:
// dir comes before settings, store and printed, which take paths inside it, and controller comes
// before editor and commands, which take its reporter and roots.
class StaffPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each record goes to the path the store derives from its kind, number and company; a failed
    // write stops the setup.
    const auto write = [&](RecordKind kind, int number, int company, const ContactRecord& r) {
      ASSERT_TRUE(RecordStore::write(store.recordPath(kind, number, company), kind, r).ok());
    };
    // Company 4 gets no employees and serves the "no staff" case; company 1 gets employees 7 and
    // 3, whose record numbers name the per-employee files in the saving test.
    write(RecordKind::rkCompany, 4, 0, record({{DataField::vnCompany, "Без сотрудников"}}));
    write(RecordKind::rkCompany, 1, 0,
          record({{DataField::vnCompany, "Рога и копыта"}, {DataField::vnPhone1, "100"}}));
    write(RecordKind::rkPerson, 7, 1,
          record({{DataField::vnPerson, "Андреев Андрей"}, {DataField::vnPhone1, "101"}}));
    write(RecordKind::rkPerson, 3, 1,
          record({{DataField::vnPerson, "Яковлева Яна"}, {DataField::vnPhone1, "102"}}));

    // Every data field gets its sample text before the card is opened, so each sheet has text to
    // replace with an employee's data.
    TCard& card = test::mutableCard(controller);
    card.settings.sizeChoice = SizeChoice::vsRus;
    for (DataField f : allDataFields()) card.setDataText(f, dataFieldSampleText(dataFieldKey(f)));
    ASSERT_TRUE(controller.openCard(CardKind::ckBusinessCard, 5));
    // Non-modal, so opening the print window returns and the test can drive it.
    commands.setModal(false);
    // With a store set the staff command is offered; with none its button stays hidden.
    commands.setRecordStore(&store);

    PrintWindow::Hooks hooks;
    // Keeps what was offered and which index came preselected, then answers with companyAnswer,
    // where an empty answer stands for a cancelled choice.
    hooks.chooseCompany = [this](const QStringList& names, int first) -> std::optional<int> {
      offered = names;
      preselected = first;
      return companyAnswer;
    };
    hooks.printDialog = [](QPrinter&) { return true; };
    // Every job goes to the PDF at printed, at screen resolution.
    hooks.makePrinter = [this] {
      auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(printed);
      return printer;
    };
    // An empty saveAnswer stands for a cancelled save dialog.
    hooks.saveDialog = [this](const SheetSaveRequest&) { return saveAnswer; };
    window().setHooks(hooks);
    // Failures are collected in errors instead of being shown; questions are always answered yes.
    controller.setReporter({.ask = [](const QString&) { return true; },
                            .fail = [this](const Status& s) { errors.push_back(s); }});
  }

  PrintWindow& window() { return *commands.printWindow(); }

  /// Opens the window on a small, quick sheet: A5 at 300 dpi.
  void open(bool forPrinting) {
    // A5 and the first resolution entry, 300 dpi, keep the sheets small and quick to compose.
    commands.openPrintWindow(forPrinting);
    window().findChild<QComboBox*>(QStringLiteral("BumBox"))->setCurrentIndex(int(PaperFormat::A5));
    window().findChild<QComboBox*>(QStringLiteral("dpi"))->setCurrentIndex(0);
  }

  QTemporaryDir dir;
  SettingsStore settings{dir.filePath(QStringLiteral("s.conf"))};
  RecordStore store{settings, dir.filePath(QStringLiteral("user"))};
  CardController controller{CurrentDataRoots()};
  CardEditor editor{controller, controller.reporter(), controller.roots()};
  PrintCommands commands{controller, controller.reporter(), controller.roots(), nullptr};
  QString printed = dir.filePath(QStringLiteral("printed.pdf"));
  // Index 0 picks the first company offered.
  std::optional<int> companyAnswer = 0;
  std::optional<SheetSaveChoice> saveAnswer;
  QStringList offered;
  // Stays -1 until the company hook is called.
  int preselected = -1;
  std::vector<Status> errors;
};

TEST_F(StaffPrintTest, PrintsOneJobWithASheetPerEmployeeAndLeavesTheCardAlone) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("pdfinfo"));
  // Taken before the run so the checks below show that filling the sheets with each employee's
  // data left the card's texts, picture and undo history untouched.
  const auto dataBefore = controller.card().dataTexts;
  const QImage cardBefore = flattenCanvas(controller.card().canvas);
  const int stepsBefore = controller.undoStack().count();

  open(true);
  QPushButton* button = window().findChild<QPushButton*>(QStringLiteral("printStaff"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isHidden());
  // Company 1 has two employees, so two sheets and two PDF pages are expected.
  companyAnswer = 0;  // companies come in record-number order: 1, then 4
  EXPECT_EQ(window().runForStaff(), 2);
  EXPECT_EQ(offered,
            QStringList({QStringLiteral("Рога и копыта"), QStringLiteral("Без сотрудников")}));
  EXPECT_TRUE(errors.empty()) << errors.front().message().toStdString();
  const test::ToolRun info = test::runTool(QStringLiteral("pdfinfo"), {printed});
  EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))))
      << info.output.toStdString();

  EXPECT_EQ(controller.card().dataTexts, dataBefore);
  EXPECT_EQ(flattenCanvas(controller.card().canvas), cardBefore);
  EXPECT_EQ(controller.undoStack().count(), stepsBefore);

  // Cancelled at the company: nothing printed. A company without staff: a clear message.
  QFile::remove(printed);
  // The hook answers with nothing, as a cancelled choice, and the run returns 0.
  companyAnswer.reset();
  EXPECT_EQ(window().runForStaff(), 0);
  // Index 1 is company 4, which has no employees: the run returns 0 and reports one error.
  companyAnswer = 1;
  EXPECT_EQ(window().runForStaff(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].message().contains(QStringLiteral("нет сотрудников")))
      << errors[0].message().toStdString();
  EXPECT_FALSE(QFileInfo::exists(printed));
  window().reject();
}

TEST_F(StaffPrintTest, SavingWritesAFilePerEmployeeOrAPdfOfPages) {
  open(false);
  companyAnswer = 0;
  // Filter index 2 is BMP in the order JPEG, TIFF, BMP, PDF; each employee gets a file named from
  // this stem and the employee's record number, and the typed name itself is not written.
  saveAnswer = SheetSaveChoice{dir.filePath(QStringLiteral("staff.bmp")), 2};  // BMP
  EXPECT_EQ(window().runForStaff(), 2);
  EXPECT_TRUE(errors.empty());
  const QImage third(dir.filePath(QStringLiteral("staff-3.bmp")));
  const QImage seventh(dir.filePath(QStringLiteral("staff-7.bmp")));
  ASSERT_FALSE(third.isNull());
  ASSERT_FALSE(seventh.isNull());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("staff.bmp"))));
  EXPECT_EQ(third.size(), seventh.size());
  EXPECT_NE(third, seventh);
  // The sheet of the window's own settings: A5 at 300 dpi.
  EXPECT_EQ(third.size(), QSize(1749, 2482));

  // Filter index 3 is PDF: ".pdf" is added to "staff" and the two employees become two pages of
  // one file.
  saveAnswer = SheetSaveChoice{dir.filePath(QStringLiteral("staff")), 3};  // PDF
  EXPECT_EQ(window().runForStaff(), 2);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("staff.pdf"))));
  if (test::hasTools({QStringLiteral("pdfinfo")})) {
    const test::ToolRun info =
        test::runTool(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("staff.pdf"))});
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));
  }
  window().reject();
}

TEST_F(StaffPrintTest, AFolderUnderTheTypedPdfNameIsRefused) {
  open(false);
  companyAnswer = 0;
  // A folder already holding the PDF's name makes the run refuse with one error and return 0.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
  saveAnswer = SheetSaveChoice{dir.filePath(QStringLiteral("folder.pdf")), 3};  // PDF
  EXPECT_EQ(window().runForStaff(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].details(), QStringLiteral("A folder of that name exists."));
  window().reject();
}

TEST_F(StaffPrintTest, ACardThatFitsNowhereIsRefusedNotPrintedAsBlankPages) {
  open(true);
  // A6 upright less 10 mm margins is narrower than the 90 mm card.
  window().findChild<QComboBox*>(QStringLiteral("BumBox"))->setCurrentIndex(int(PaperFormat::A6));
  // The card fits on no sheet, so the run returns 0 with one error rather than sending blank
  // pages.
  EXPECT_EQ(window().runForStaff(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].message().contains(QStringLiteral("не помещается")));
  window().reject();
}

TEST_F(StaffPrintTest, TheCompanyQuestionShowsItsTitleAndOffersTheCardsCompany) {
  // The card is for the second company in the list.
  controller.setDataField(DataField::vnCompany, QStringLiteral("Без сотрудников"));
  open(true);
  companyAnswer.reset();
  window().runForStaff();
  EXPECT_EQ(preselected, 1);

  // The dialog the user sees: the whole title and the card's company chosen.
  PrintWindow::Hooks hooks;
  hooks.printDialog = [](QPrinter&) { return false; };
  window().setHooks(hooks);
  QString shownTitle, shownCompany;
  int shownWidth = 0;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    shownTitle = dialog->windowTitle();
    shownWidth = dialog->width();
    if (auto* box = dialog->findChild<QComboBox*>()) shownCompany = box->currentText();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(window().runForStaff(), 0);
  EXPECT_EQ(shownTitle, QStringLiteral("Печать для всех сотрудников"));
  // The dialog is at least 100 pixels wider than its title text, so the whole title shows.
  EXPECT_GE(shownWidth, QFontMetrics(QApplication::font()).horizontalAdvance(shownTitle) + 100);
  EXPECT_EQ(shownCompany, QStringLiteral("Без сотрудников"));

  // A card of a company the database does not hold starts on the first.
  controller.setDataField(DataField::vnCompany, QStringLiteral("Кто-то ещё"));
  // A company name the store lacks gives 0, the first company, as the preselected index.
  window().setHooks({.chooseCompany = [this](const QStringList&, int first) -> std::optional<int> {
    preselected = first;
    return std::nullopt;
  }});
  window().runForStaff();
  EXPECT_EQ(preselected, 0);
}

TEST_F(StaffPrintTest, WithoutADatabaseTheCommandIsNotOffered) {
  // Without a database the button is hidden and a run does nothing, returning 0.
  commands.setRecordStore(nullptr);
  open(true);
  EXPECT_TRUE(window().findChild<QPushButton*>(QStringLiteral("printStaff"))->isHidden());
  EXPECT_EQ(window().runForStaff(), 0);
  window().reject();
}

}  // namespace
}  // namespace tisnar
