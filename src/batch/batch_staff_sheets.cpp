// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_staff_sheets.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "batch/batch_report.h"
#include "batch/batch_sheet.h"
#include "batch/batch_text.h"
#include "card/flatten.h"
#include "database/record_store.h"
#include "output/staff_sheets.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

namespace tisnar {

// Only the help of --company differs between the commands, so each caller passes its own text;
// --data-folder and --settings keep fixed help.
QList<BatchOptionDeclaration> staffOptionDeclarations(const QString& companyHelp) {
  return {
      {{}, QStringLiteral("--company"), QStringLiteral("N"), companyHelp},
      {{},
       QStringLiteral("--data-folder"),
       QStringLiteral("DIR"),
       QStringLiteral("with --company: the user data folder that holds Data/Base")},
      {{},
       QStringLiteral("--settings"),
       QStringLiteral("FILE"),
       QStringLiteral("with --company: the settings file of the database")},
  };
}

// The struct holds references, so assigning through the by-value `fields` writes the calling
// command's own variables. A recognised option always returns true, even when its value is
// rejected: the caller then reads *error. For example "12" sets company 12, " 7 " is trimmed to 7,
// and "0", "-3" or "x" only set the error.
bool applyStaffOption(const QString& name, const QString& value, StaffOptionFields fields,
                      QString* error) {
  if (name == u"--company") {
    int n = 0;
    if (!parseWholeNumber(value, &n) || n < 1)
      *error = QStringLiteral("--company must be a record number, not '%1'").arg(value);
    else
      fields.company = n;
    return true;
  }
  if (name == u"--data-folder" || name == u"--settings") {
    if (value.isEmpty())
      *error = QStringLiteral("option %1 needs a value").arg(name);
    else
      (name == u"--data-folder" ? fields.dataFolder : fields.settingsFile) = value;
    return true;
  }
  // False lets the caller try its other options on this name.
  return false;
}

int readStaffForBatch(int company, const QString& dataFolder, const QString& settingsFile,
                      BatchReport& report, CompanyStaff* staff) {
  // Holds a settings store only when --settings is given. It lives for the whole function, so the
  // record store built from it never outlives it.
  std::unique_ptr<SettingsStore> ownSettings;
  if (!settingsFile.isEmpty()) ownSettings = std::make_unique<SettingsStore>(settingsFile);
  // Empty options fall back to the user's own settings and data folder.
  const RecordStore store(ownSettings ? *ownSettings : SettingsStore::user(),
                          dataFolder.isEmpty() ? UserDataFolder() : dataFolder);
  // An unreadable company is reported as a usage error, since the number the user typed is what
  // failed.
  if (Status s = readCompanyStaff(store, company, staff); !s)
    return report.fail(kBatchUsage,
                       QStringLiteral("no company %1 in the contact database at %2 (%3)")
                           .arg(company)
                           .arg(QDir::toNativeSeparators(store.userDataFolder()), statusLine(s)));
  // Skipped employee records are only warnings; the run goes on with the rest.
  for (const Status& f : staff->failures)
    report.warn(QStringLiteral("an employee record was skipped: ") + statusLine(f));
  if (staff->members.isEmpty())
    return report.fail(kBatchBadInput,
                       QStringLiteral("company %1 (%2) has no employees; nothing written")
                           .arg(company)
                           .arg(staff->companyName));
  // 0 means carry on; callers treat any non-zero value as the exit status to return.
  return 0;
}

int runStaffSheets(const BatchSheetOptions& o, const QString& path, BatchReport& report) {
  auto fail = [&](int code, const QString& message) { return report.fail(code, message); };
  CompanyStaff staff;
  // `*o.company` assumes --company was given, as the header says.
  if (const int code = readStaffForBatch(*o.company, o.dataFolder, o.settingsFile, report, &staff))
    return code;

  // The card is loaded once up front so that a bad card file is told apart from a bad output.
  QSize cardSize;
  // These defaults are overwritten from the card as soon as it builds.
  int bleedMm = 0, canvasDpi = 600;
  {
    TCard card;
    int code = kBatchOk;
    // buildBatchCard sets `code` to the exit status matching the kind of failure.
    if (Status s = buildBatchCard(card, o.card, &code); !s) return fail(code, statusLine(s));
    cardSize = card.canvas.bitmap().size();
    bleedMm = card.settings.bleedMm;
    canvasDpi = card.settings.workingDpi;
  }
  const SheetLayout l = sheetLayout(o.sheet, cardSize, bleedMm, canvasDpi);
  // Asking for more cards than fit is a warning, not a failure.
  if (o.sheet.count > l.capacity())
    report.warn(QStringLiteral("%1 cards asked for, %2 fit on the sheet")
                    .arg(o.sheet.count)
                    .arg(l.capacity()));

  // Set inside the card maker so that a failure from writeStaffSheets can be told apart as a bad
  // card or a bad output.
  bool cardFailed = false;
  // Called once per employee. Each call builds a fresh card from the command's options, with that
  // employee's record as the field values.
  const StaffCardMaker makeCard = [&](const ContactFields& fields, StaffCard* result) {
    BatchOptions options = o.card;
    // The record's fields first; --field still has the last word.
    options.fields.clear();
    // One entry per data field, taken from the record at that field's index; the user's --field
    // entries are appended after them.
    for (DataField f : allDataFields()) options.fields.emplace_back(f, fields[size_t(f)]);
    options.fields.insert(options.fields.end(), o.card.fields.begin(), o.card.fields.end());
    TCard card;
    if (Status s = buildBatchCard(card, options); !s) {
      cardFailed = true;
      return s;
    }
    *result = {flattenCanvas(card.canvas), card.settings.bleedMm, card.settings.workingDpi};
    return Status{};
  };
  QStringList written;
  const Status s =
      writeStaffSheets(o.sheet, staff.members, makeCard, path, o.format, o.jpegQuality, &written);
  if (o.card.verbose) {
    QTextStream& out = report.info();
    out << "company " << *o.company << " (" << staff.companyName << "): " << staff.members.size()
        << " employees, capacity " << l.capacity() << " a sheet\n";
    // When `path` is the temporary file behind standard output, the user's output name is listed
    // in its place.
    for (const QString& file : written) out << (file == path ? o.card.output : file) << '\n';
    out.flush();
  }
  // A card that failed to build is bad input; any other failure means the sheets could not be
  // written.
  if (!s) return fail(cardFailed ? kBatchBadInput : kBatchCannotWrite, statusLine(s));
  return kBatchOk;
}

}  // namespace tisnar
