// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Print sheets for a whole company: one sheet per employee, each of the card filled with the
// company's and that employee's contact data, as an office orders cards for its staff. The
// print window and `tisnar-batch sheet --company` both go through here; where the card comes
// from is the caller's (a card file, or a copy of the editor's card).

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "database/record_store.h"
#include "card/card_model.h"
#include "output/print_sheet.h"
#include "platform/image_writers.h"
#include "platform/paths.h"
#include "platform/status.h"

namespace tisnar {

class TCard;

using ContactFields = std::array<QString, kDataFieldCount>;

/// The eleven fields an employee's card gets, as the database window assembles them: the
/// company's nine keys, then the employee's six (name, job, phones, e-mail, information)
/// over them, empty ones included.
ContactFields employeeCardFields(const ContactRecord& company, const ContactRecord& employee);

/// One employee to print.
struct StaffMember {
  int number = 0;  ///< the record number
  QString name;
  ContactFields fields;
};

/// A company's staff in record-number order. Employee files that cannot be read are left out
/// and listed in `failures`, so one damaged file does not stop the order.
struct CompanyStaff {
  QString companyName;
  QList<StaffMember> members;
  QList<Status> failures;
};

/// The companies of the store in record-number order, for the choice of a company.
QList<RecordEntry> companiesByNumber(const RecordStore& store);

/// Reads company `companyNumber` and its employees. A company with no record file of that
/// number is a failure; a company without employees is not (its list is empty).
Status readCompanyStaff(const RecordStore& store, int companyNumber, CompanyStaff* staff);

/// The file of one employee's sheet when a picture is written per employee: the record
/// number before the extension ("staff.png" → "staff-12.png").
QString staffFilePath(const QString& path, int number);

/// An employee's flat card: the picture with its bleed band at the canvas resolution.
struct StaffCard {
  QImage picture;
  int bleedMm = 0;
  int canvasDpi = 600;
};
/// Makes the card of one employee from `fields`; the caller's card stays untouched.
using StaffCardMaker = std::function<Status(const ContactFields& fields, StaffCard* card)>;

/// A maker that loads `cardFile` afresh for every employee onto a card of `settings` (size,
/// bleed, kind), then pours in the employee's fields.
StaffCardMaker staffCardFromFile(const QString& cardFile, const CardSettings& settings,
                                 const DataRoots& roots);
/// Fills `card` (whose settings and data are set) from `cardFile` with `fields`.
Status buildStaffCard(TCard& card, const QString& cardFile, const ContactFields& fields);

/// Progress over the whole run: `done` of `total` steps (kSheetProgressSteps per employee).
using StaffProgress = std::function<void(int done, int total)>;
/// Receives each employee's composed sheet in order; a failure stops the run.
using StaffSheetSink =
    std::function<Status(int index, const StaffMember& member, const SheetResult& sheet)>;

/// Composes one sheet per member, holding one sheet at a time, and hands each to `sink`.
Status composeStaffSheets(const SheetSettings& settings, const QList<StaffMember>& members,
                          const StaffCardMaker& makeCard, const StaffSheetSink& sink,
                          const StaffProgress& progress = {});

/// Writes the sheets of `members` to `path` in `format`: a PDF gets one page per employee, a
/// picture format one file per employee named by staffFilePath. `*written` lists the files
/// put in place (also those written before a failure).
Status writeStaffSheets(const SheetSettings& settings, const QList<StaffMember>& members,
                        const StaffCardMaker& makeCard, const QString& path, ImageFileFormat format,
                        int jpegQuality, QStringList* written = nullptr,
                        const StaffProgress& progress = {});

}  // namespace tisnar
