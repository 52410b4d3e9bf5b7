// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/staff_sheets.h"

#include <QFileInfo>
#include <algorithm>

#include "documents/card_io.h"
#include "card/card_document.h"
#include "card/data_fields.h"
#include "card/flatten.h"
#include "platform/pdf_writer.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

// Stable, so entries with equal numbers keep the order the store listed them in.
void sortByNumber(QList<RecordEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const RecordEntry& a, const RecordEntry& b) { return a.number < b.number; });
}

}  // namespace

// Company fields go in first and the person's fields after, so a field in both kinds' lists ends
// up with the employee's value.
ContactFields employeeCardFields(const ContactRecord& company, const ContactRecord& employee) {
  ContactFields fields;
  for (DataField f : recordFields(RecordKind::rkCompany)) fields[size_t(f)] = company[f];
  for (DataField f : recordFields(RecordKind::rkPerson)) fields[size_t(f)] = employee[f];
  return fields;
}

QList<RecordEntry> companiesByNumber(const RecordStore& store) {
  QList<RecordEntry> entries = store.list(RecordKind::rkCompany).entries;
  sortByNumber(entries);
  return entries;
}

// The output is cleared first, so any failure leaves an empty staff. An unreadable employee record
// is added to `failures` and skipped rather than stopping the read, so success can come with a
// partial staff list.
Status readCompanyStaff(const RecordStore& store, int companyNumber, CompanyStaff* staff) {
  *staff = CompanyStaff{};
  const QString companyPath = store.recordPath(RecordKind::rkCompany, companyNumber);
  if (companyNumber < 1 || !QFileInfo(companyPath).isFile())
    return Status::failure(
        namedText(NamedText::MSG_COMPANY_NUMBER_NOT_FOUND).arg(companyNumber),
        companyPath + QStringLiteral(": no such company record"));
  ContactRecord company;
  if (Status s = RecordStore::read(companyPath, &company); !s) return s;
  staff->companyName = company[DataField::vnCompany];

  RecordListing listing = store.listEmployees(companyPath);
  staff->failures = listing.failures;
  sortByNumber(listing.entries);
  for (const RecordEntry& e : listing.entries) {
    ContactRecord employee;
    if (Status s = RecordStore::read(e.path, &employee); !s) {
      staff->failures << s;
      continue;
    }
    staff->members << StaffMember{e.number, e.name, employeeCardFields(company, employee)};
  }
  return {};
}

// Example: "out/sheet.png" and 12 give "out/sheet-12.png"; "out/sheet" gives "out/sheet-12". The
// suffix comes from the file name only, so "a.b/sheet" also gives "a.b/sheet-12".
QString staffFilePath(const QString& path, int number) {
  const QString suffix = QFileInfo(path).suffix();  // of the file name only
  const QString tag = u'-' + QString::number(number);
  if (suffix.isEmpty()) return path + tag;
  return path.left(path.size() - suffix.size() - 1) + tag + u'.' + suffix;
}

// The data texts are set before the card file is loaded so that the loader finds them.
Status buildStaffCard(TCard& card, const QString& cardFile, const ContactFields& fields) {
  card.dataTexts = fields;
  if (Status s = openCard(card, card.settings.kind, 1, cardFile, nullptr); !s) return s;
  // The loader shows the fields already; this also hides the texts of fields the kind lacks
  // the same way the database's "Загрузить данные" does.
  takeContactFields(card, fields);
  return {};
}

StaffCardMaker staffCardFromFile(const QString& cardFile, const CardSettings& settings,
                                 const DataRoots& roots) {
  // Each call builds a fresh TCard from the captured settings and roots, so calls share no card
  // state; only the flattened picture, bleed and working dpi leave it.
  return [cardFile, settings, roots](const ContactFields& fields, StaffCard* out) {
    TCard card(roots);
    card.settings = settings;
    if (Status s = buildStaffCard(card, cardFile, fields); !s) return s;
    *out = {flattenCanvas(card.canvas), card.settings.bleedMm, card.settings.workingDpi};
    return Status{};
  };
}

// One sheet per member, with progress counted across all: member i's step k reports i × 7 + k of
// members × 7, so with 3 members the second member's step 4 reports 11 of 21. The first failure
// stops the run; sheets already handed to the sink stay handed.
Status composeStaffSheets(const SheetSettings& settings, const QList<StaffMember>& members,
                          const StaffCardMaker& makeCard, const StaffSheetSink& sink,
                          const StaffProgress& progress) {
  const int total = int(members.size()) * kSheetProgressSteps;
  for (int i = 0; i < members.size(); ++i) {
    SheetResult sheet;
    {
      StaffCard card;
      if (Status s = makeCard(members[i].fields, &card); !s) return s;
      const int base = i * kSheetProgressSteps;
      sheet = composePrintSheet(settings, std::move(card.picture), card.bleedMm, card.canvasDpi,
                                [&](int step) {
                                  if (progress) progress(base + step, total);
                                });
    }
    if (!sheet.status) return sheet.status;
    // A page per employee with none of their cards on it would pass for a finished order.
    if (sheet.placed == 0)
      return Status::failure(namedText(NamedText::MSG_CARD_DOES_NOT_FIT),
                             QStringLiteral("No card fits on the sheet."));
    if (Status s = sink(i, members[i], sheet); !s) return s;
  }
  return {};
}

Status writeStaffSheets(const SheetSettings& settings, const QList<StaffMember>& members,
                        const StaffCardMaker& makeCard, const QString& path, ImageFileFormat format,
                        int jpegQuality, QStringList* written, const StaffProgress& progress) {
  // An empty list is refused before any file is opened.
  if (members.isEmpty())
    return Status::failure(namedText(NamedText::MSG_NO_STAFF),
                           path + QStringLiteral(": nothing to write"));
  // PDF collects every sheet as a page of one file; any other format writes one file per member.
  if (isPdfFormat(format)) {
    PdfDocumentSettings document;
    if (format == ImageFileFormat::PdfX) document.colour = PdfColour::PdfX1a;
    PdfPagesWriter pdf(path, document);
    // Each page is the paper at its true size.
    Status s = composeStaffSheets(
        settings, members, makeCard,
        [&](int, const StaffMember&, const SheetResult& r) {
          return pdf.addPage(r.sheet, sheetPdfPage(settings));
        },
        progress);
    if (!s) return s;
    // The document is finished only after every page was added; a failed composition returns
    // without finishing it.
    if (s = pdf.finish(); !s) return s;
    // The path is reported only once the PDF was finished without error.
    if (written) *written << path;
    return {};
  }
  return composeStaffSheets(
      settings, members, makeCard,
      [&](int, const StaffMember& m, const SheetResult& r) {
        // Named by the member's number, so member 7 of "sheet.png" goes to "sheet-7.png".
        const QString file = staffFilePath(path, m.number);
        if (Status s = writeImageFile(r.sheet, file, format, settings.dpi, jpegQuality); !s)
          return s;
        if (written) *written << file;
        return Status{};
      },
      progress);
}

}  // namespace tisnar
