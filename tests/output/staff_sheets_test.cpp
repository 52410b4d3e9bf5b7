// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets for a whole company: the fields each employee's card gets, the order and names of
// the files, and `tisnar-batch sheet --company` run on a small contact database.
#include "output/staff_sheets.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "output/file_checks.h"
#include "platform/paths.h"
#include "platform/pdf_writer.h"
#include "platform/settings_store.h"
#include "support/batch_run.h"

namespace tisnar {
namespace {

// Builds a contact record from field and text pairs, storing each text from UTF-8 so that the
// Cyrillic literals below keep their letters.
ContactRecord record(std::initializer_list<std::pair<DataField, const char*>> values) {
  ContactRecord r;
  for (const auto& [f, text] : values) r[f] = QString::fromUtf8(text);
  return r;
}

// The company whose keys every employee card inherits. Its second phone, e-mail and information
// line are set so that the employee-card test can show that the employee's empty values replace
// them.
const ContactRecord kCompany = record({{DataField::vnCompany, "Рога и копыта"},
                                       {DataField::vnSlogan, "Всегда с вами"},
                                       {DataField::vnSite, "roga.example"},
                                       {DataField::vnPhone1, "100"},
                                       {DataField::vnPhone2, "200"},
                                       {DataField::vnEmail, "office@roga.example"},
                                       {DataField::vnInfo2, "Офис"}});

// A fixture database: company 1 with employees 10 and 2 (written in that order, so that
// neither the files' nor the names' order is the numbers'), company 3 without employees.
struct Database {
  // Declared before settings and store: members are destroyed in reverse order, so the store and
  // the settings are gone before the temporary folder is removed.
  QTemporaryDir dir;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<RecordStore> store;
  Database() {
    settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("s.conf")));
    store = std::make_unique<RecordStore>(*settings, dir.path());
    // ASSERT_TRUE inside a lambda returning void only leaves the lambda. A failed write marks the
    // test failed, but the constructor goes on writing the other records.
    const auto write = [&](RecordKind kind, int number, int company, const ContactRecord& r) {
      ASSERT_TRUE(RecordStore::write(store->recordPath(kind, number, company), kind, r).ok());
    };
    // Companies are written with company 0. Employees are written under their company's number,
    // here 1.
    write(RecordKind::rkCompany, 1, 0, kCompany);
    // Employee 10 is written before employee 2. Numeric order puts 2 first, while text order of
    // "10" and "2" would put 10 first, so the order check below tells the two apart.
    write(RecordKind::rkPerson, 10, 1,
          record({{DataField::vnPerson, "Андреев Андрей"},
                  {DataField::vnJob, "Директор"},
                  {DataField::vnPhone1, "101"}}));
    write(RecordKind::rkPerson, 2, 1,
          record({{DataField::vnPerson, "Яковлева Яна"},
                  {DataField::vnJob, "Бухгалтер"},
                  {DataField::vnPhone1, "102"},
                  {DataField::vnEmail, "yana@roga.example"}}));
    // Company 3 has no employee files. It serves as the empty case for readCompanyStaff and for
    // the programs' "has no employees" refusal.
    write(RecordKind::rkCompany, 3, 0, record({{DataField::vnCompany, "Пустая"}}));
  }
};

// The employee's person, job and phone 1 are used. The company's name, slogan and site are used
// even though the employee file holds its own company name.
TEST(StaffSheets, EmployeeCardTakesTheCompanysKeysAndTheEmployeesOverThem) {
  const ContactRecord employee = record({{DataField::vnPerson, "Иванов"},
                                         {DataField::vnJob, "Инженер"},
                                         {DataField::vnPhone1, "555"},
                                         // a company field an employee file should not hold
                                         {DataField::vnCompany, "Чужая"}});
  // The result is indexed by the DataField value, which is why at casts the enum to size_t.
  const ContactFields f = employeeCardFields(kCompany, employee);
  const auto at = [&](DataField d) { return f[size_t(d)]; };
  EXPECT_EQ(at(DataField::vnCompany), QStringLiteral("Рога и копыта"));
  EXPECT_EQ(at(DataField::vnSlogan), QStringLiteral("Всегда с вами"));
  EXPECT_EQ(at(DataField::vnSite), QStringLiteral("roga.example"));
  EXPECT_EQ(at(DataField::vnPerson), QStringLiteral("Иванов"));
  EXPECT_EQ(at(DataField::vnJob), QStringLiteral("Инженер"));
  EXPECT_EQ(at(DataField::vnPhone1), QStringLiteral("555"));
  // the employee's empty phone, e-mail and information replace the company's
  EXPECT_EQ(at(DataField::vnPhone2), QString());
  EXPECT_EQ(at(DataField::vnEmail), QString());
  EXPECT_EQ(at(DataField::vnInfo2), QString());
}

// Reads company 1 from the fixture database written out of order.
TEST(StaffSheets, CompanyStaffInRecordNumberOrder) {
  Database db;
  CompanyStaff staff;
  ASSERT_TRUE(readCompanyStaff(*db.store, 1, &staff).ok());
  EXPECT_EQ(staff.companyName, QStringLiteral("Рога и копыта"));
  ASSERT_EQ(staff.members.size(), 2);
  // Members come sorted by record number (2, then 10), not in write order.
  EXPECT_EQ(staff.members[0].number, 2);
  EXPECT_EQ(staff.members[1].number, 10);
  // Each member's fields are already merged. Employee 2 keeps its own e-mail, and employee 10
  // carries the company slogan it never stored.
  EXPECT_EQ(staff.members[0].fields[size_t(DataField::vnEmail)],
            QStringLiteral("yana@roga.example"));
  EXPECT_EQ(staff.members[1].fields[size_t(DataField::vnSlogan)], QStringLiteral("Всегда с вами"));

  // A company with no employees reads fine with an empty member list. Company 7 does not exist and
  // 0 is not a company, so both calls fail.
  ASSERT_TRUE(readCompanyStaff(*db.store, 3, &staff).ok());
  EXPECT_TRUE(staff.members.isEmpty());
  EXPECT_FALSE(readCompanyStaff(*db.store, 7, &staff).ok());
  EXPECT_FALSE(readCompanyStaff(*db.store, 0, &staff).ok());

  // a damaged employee file is left out and reported, the others still print
  QFile bad(db.store->recordPath(RecordKind::rkPerson, 5, 1));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("\x01\x02 not a record <<<");
  bad.close();
  // The staff object is reused from the calls above, so these counts hold only if each call
  // replaces what the previous call left. The damaged file lands in exactly one of members or
  // failures, bringing the total to 3.
  ASSERT_TRUE(readCompanyStaff(*db.store, 1, &staff).ok());
  EXPECT_EQ(staff.members.size() + staff.failures.size(), 3);
  EXPECT_GE(staff.members.size(), 2);
}

// The number goes in as "-N" before the last dot of the file name only. A dot in a folder name is
// not an extension, a name without one just gets "-N", and of "staff.v2.jpg" only ".jpg" counts.
TEST(StaffSheets, FileNamesCarryTheRecordNumberBeforeTheExtension) {
  const struct {
    const char* path;
    int number;
    const char* expected;
  } cases[] = {
      {"staff.png", 12, "staff-12.png"},
      {"/a.b/staff.tif", 3, "/a.b/staff-3.tif"},
      {"/a.b/staff", 3, "/a.b/staff-3"},
      {"out/staff.v2.jpg", 7, "out/staff.v2-7.jpg"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(staffFilePath(QString::fromUtf8(c.path), c.number), QString::fromUtf8(c.expected));
}

// PdfPagesWriter puts the finished file in place only on finish(). It fails to finish with no
// pages, and when destroyed unfinished it leaves no file at all.
TEST(StaffSheets, PdfOfManyPagesAndNoPages) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("pdfinfo"), QStringLiteral("qpdf"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.pdf"));
  {
    PdfPagesWriter pdf(path);
    // Two colours at 30×20 pixels; pdfinfo later reports 30 x 20 pts, one point per pixel.
    QImage red(30, 20, QImage::Format_RGB888), blue(30, 20, QImage::Format_RGB888);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    ASSERT_TRUE(pdf.addPage(red).ok());
    ASSERT_TRUE(pdf.addPage(blue).ok());
    ASSERT_TRUE(pdf.addPage(red).ok());
    EXPECT_FALSE(QFileInfo::exists(path));  // not in place before it is whole
    ASSERT_TRUE(pdf.finish().ok());
  }
  // qpdf checks the structure, and pdfinfo confirms three pages.
  EXPECT_EQ(test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}).exitCode, 0);
  const test::ToolRun info = test::runTool(QStringLiteral("pdfinfo"), {path});
  EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))))
      << info.output.toStdString();
  EXPECT_TRUE(info.output.contains(QStringLiteral("30 x 20 pts")));

  const QString none = dir.filePath(QStringLiteral("none.pdf"));
  {
    PdfPagesWriter pdf(none);
    // No pages: finish reports failure and nothing is written.
    EXPECT_FALSE(pdf.finish().ok());
  }
  {
    // Pages are added but finish is never called. Leaving the scope must discard the partial file,
    // checked by the exists test below.
    PdfPagesWriter abandoned(none);
    QImage one(4, 4, QImage::Format_RGB888);
    one.fill(Qt::white);
    ASSERT_TRUE(abandoned.addPage(one).ok());
  }
  EXPECT_FALSE(QFileInfo::exists(none));
}

// ---------------------------------------------------------------- the program

using test::runBatchProgram;

// Prepends the "sheet" subcommand to the arguments for tisnar-batch.
test::ProgramRun runSheet(const QStringList& arguments) {
  return runBatchProgram(QStringList{QStringLiteral("sheet")} + arguments);
}

// The card template both programs print from, taken from the program's data folder.
QString blankCard() { return ProgramFolder() + QStringLiteral("Data/Blank/5.prgi"); }

// `tisnar-batch export --company`: a card-size page per employee, for the print shop.
TEST(StaffCardsProgram, OneCardPagePerEmployeeInRecordOrder) {
  TISNAR_REQUIRE_TOOLS(QStringLiteral("pdfinfo"), QStringLiteral("pdftoppm"), QStringLiteral("qpdf"),
                       QStringLiteral("pdfimages"));
  Database db;
  QTemporaryDir out;
  const QStringList common = {QStringLiteral("export"),      blankCard(),
                              QStringLiteral("--company"),   QStringLiteral("1"),
                              QStringLiteral("--data-folder"), db.dir.path(),
                              QStringLiteral("--dpi"),       QStringLiteral("300"),
                              QStringLiteral("--bleed"),     QStringLiteral("2")};

  // A picture format gives a file per employee: what each page must show.
  const QString png = out.filePath(QStringLiteral("staff.png"));
  // A PNG output name makes one file per employee, named as staffFilePath does: staff-2.png and
  // staff-10.png.
  test::ProgramRun r = runBatchProgram(common + QStringList{QStringLiteral("-o"), png});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // Without --progress nothing reaches stderr.
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();  // no progress into a pipe unasked
  const QImage second(out.filePath(QStringLiteral("staff-2.png")));
  const QImage tenth(out.filePath(QStringLiteral("staff-10.png")));
  ASSERT_FALSE(second.isNull());
  // 90×50 mm trim plus 2 mm bleed on each side is 94×54 mm. At 300 dpi, 94 / 25.4 × 300 ≈ 1110.2 →
  // 1110 and 54 / 25.4 × 300 ≈ 637.8 → 638.
  ASSERT_EQ(second.size(), QSize(1110, 638));  // 94 × 54 mm at 300 dpi
  EXPECT_NE(second, tenth);

  const QString pdf = out.filePath(QStringLiteral("staff.pdf"));
  // With --progress there is one "page i/2: " line per employee on stderr.
  r = runBatchProgram(common + QStringList{QStringLiteral("-o"), pdf, QStringLiteral("--progress")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.err.count(QStringLiteral("page ")), 2) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("page 1/2: "))) << r.err.toStdString();
  EXPECT_EQ(test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
  const test::ToolRun info = test::runTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))))
      << info.output.toStdString();
  // The media box includes the bleed (90 + 2 × 2 = 94 mm wide), and the trim box is the 90×50 mm
  // card.
  const test::PdfPageBoxes boxes = test::pdfPageBoxes(pdf);
  EXPECT_NEAR(boxes.media.width(), 94, 0.2);
  EXPECT_NEAR(boxes.trim.width(), 90, 0.2);
  EXPECT_NEAR(boxes.trim.height(), 50, 0.2);
  // The pages' pictures are the employees' cards exactly, in record-number order.
  const QString prefix = out.filePath(QStringLiteral("img"));
  // pdfimages writes each page's embedded picture as img-000.png, img-001.png, … in page order.
  ASSERT_EQ(test::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, prefix})
                .exitCode,
            0);
  // Both sides are converted to RGB888 so that only pixels are compared, not the storage format.
  // Equality means each page holds the employee's card pixel for pixel.
  const auto rgb = [](const QImage& i) { return i.convertToFormat(QImage::Format_RGB888); };
  EXPECT_EQ(rgb(QImage(prefix + QStringLiteral("-000.png"))), rgb(second));
  EXPECT_EQ(rgb(QImage(prefix + QStringLiteral("-001.png"))), rgb(tenth));

  // The same for the print shop: PDF/X, a CMYK picture on every page.
  const QString pdfx = out.filePath(QStringLiteral("staff-x.pdf"));
  // The same arguments with --format pdfx. Two " cmyk " entries in pdfimages' list mean one CMYK
  // picture per page, and pdfinfo reports the PDF/X-1a:2003 subtype.
  r = runBatchProgram(common + QStringList{QStringLiteral("-o"), pdfx, QStringLiteral("--format"),
                                           QStringLiteral("pdfx")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdfx}).exitCode, 0);
  const test::ToolRun list =
      test::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfx});
  EXPECT_EQ(list.output.count(QStringLiteral(" cmyk ")), 2) << list.output.toStdString();
  EXPECT_TRUE(test::runTool(QStringLiteral("pdfinfo"), {pdfx})
                  .output.contains(QStringLiteral("PDF subtype:    PDF/X-1a:2003")));

  // A company without employees writes nothing.
  const QString none = out.filePath(QStringLiteral("none.pdf"));
  // Company 3 has no employees: status 3, and no file is created.
  r = runBatchProgram({QStringLiteral("export"), blankCard(), QStringLiteral("--company"),
                       QStringLiteral("3"), QStringLiteral("--data-folder"), db.dir.path(),
                       QStringLiteral("-o"), none});
  EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(none));
}

// The "sheet" subcommand with -v, which reports the employee count on stdout.
TEST(StaffSheetsProgram, OnePagePerEmployeeOrOneFileEach) {
  Database db;
  QTemporaryDir out;
  const QStringList common = {blankCard(),           QStringLiteral("--company"),
                              QStringLiteral("1"),   QStringLiteral("--data-folder"),
                              db.dir.path(),         QStringLiteral("--dpi"),
                              QStringLiteral("300"), QStringLiteral("-v")};

  const QString png = out.filePath(QStringLiteral("staff.png"));
  test::ProgramRun r = runSheet(common + QStringList{QStringLiteral("-o"), png});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("2 employees"))) << r.out.toStdString();
  // With --company a picture format writes only the numbered files, never the plain name.
  EXPECT_FALSE(QFileInfo::exists(png));
  const QImage second(out.filePath(QStringLiteral("staff-2.png")));
  const QImage tenth(out.filePath(QStringLiteral("staff-10.png")));
  ASSERT_FALSE(second.isNull());
  ASSERT_FALSE(tenth.isNull());
  ASSERT_EQ(second.size(), tenth.size());
  // Both sheets have the A4 page size at 300 dpi and differ in content.
  EXPECT_EQ(second.size(), QSize(2482, 3511));  // A4 at 300 dpi
  EXPECT_NE(second, tenth);  // each sheet carries its own employee's name and phone

  TISNAR_REQUIRE_TOOLS(QStringLiteral("pdfinfo"), QStringLiteral("pdftoppm"));
  const QString pdf = out.filePath(QStringLiteral("staff.pdf"));
  r = runSheet(common + QStringList{QStringLiteral("-o"), pdf});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const test::ToolRun info = test::runTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))))
      << info.output.toStdString();
  // The pages in record-number order: page 1 is employee 2's sheet.
  const QString prefix = out.filePath(QStringLiteral("page"));
  // pdftoppm renders each PDF page at 18 dpi as page-1.png and page-2.png, small enough to compare
  // cheaply.
  ASSERT_EQ(test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("18"),
                                                       QStringLiteral("-png"), pdf, prefix})
                .exitCode,
            0);
  const QImage page1(prefix + QStringLiteral("-1.png")), page2(prefix + QStringLiteral("-2.png"));
  ASSERT_FALSE(page1.isNull());
  ASSERT_FALSE(page2.isNull());
  // Scales a full-size PNG sheet down to the rendered page's size so the two can be compared byte
  // by byte.
  const auto small = [&](const QImage& sheet) {
    return sheet.scaled(page1.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
  };
  // Sums absolute byte differences over every RGB888 row. Both images must have the same size and
  // format, which small and the conversions below ensure.
  const auto distance = [](const QImage& a, const QImage& b) {
    qint64 d = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width() * 3; ++x)
        d += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
    return d;
  };
  const QImage p1 = page1.convertToFormat(QImage::Format_RGB888);
  const QImage p2 = page2.convertToFormat(QImage::Format_RGB888);
  EXPECT_NE(p1, p2);
  // Rendering and scaling never match exactly, so each page only needs to be nearer to its own
  // employee's sheet than to the other's. Page 1 must resemble employee 2 and page 2 employee 10.
  EXPECT_LT(distance(p1, small(second)), distance(p1, small(tenth)));
  EXPECT_LT(distance(p2, small(tenth)), distance(p2, small(second)));
}

// Status 3 covers a company without employees and a card file that does not exist. Status 2 covers
// an unknown company number, a company that is not a number, and a missing --company.
TEST(StaffSheetsProgram, RefusalsAndTheirStatuses) {
  Database db;
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("staff.pdf"));
  const auto run = [&](const char* company) {
    return runSheet({blankCard(), QStringLiteral("--company"), QString::fromLatin1(company),
                     QStringLiteral("--data-folder"), db.dir.path(), QStringLiteral("-o"), pdf});
  };
  test::ProgramRun r = run("3");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.err.contains(QStringLiteral("has no employees"))) << r.err.toStdString();
  r = run("7");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains(QStringLiteral("no company 7"))) << r.err.toStdString();
  EXPECT_EQ(run("first").exitCode, 2);
  EXPECT_EQ(runSheet({blankCard(), QStringLiteral("--data-folder"), db.dir.path(),
                      QStringLiteral("-o"), pdf})
                .exitCode,
            2);
  EXPECT_EQ(runSheet({out.filePath(QStringLiteral("missing.prgi")), QStringLiteral("--company"),
                      QStringLiteral("1"), QStringLiteral("--data-folder"), db.dir.path(),
                      QStringLiteral("-o"), pdf})
                .exitCode,
            3);
  // None of the refused runs leaves an output file.
  EXPECT_FALSE(QFileInfo::exists(pdf));
}

}  // namespace
}  // namespace tisnar
