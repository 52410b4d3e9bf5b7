// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_staff_sheets.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "database/record_store.h"
#include "card/flatten.h"
#include "batch/batch_sheet.h"
#include "batch/batch_text.h"
#include "output/staff_sheets.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

namespace tisnar {

namespace {

constexpr QStringView kProgram = u"tisnar-batch";


}  // namespace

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
  return false;
}

int readStaffForBatch(int company, const QString& dataFolder, const QString& settingsFile,
                      QTextStream& err, CompanyStaff* staff) {
  auto fail = [&](int code, const QString& message) {
    err << kProgram << ": " << message << '\n';
    err.flush();
    return code;
  };
  std::unique_ptr<SettingsStore> ownSettings;
  if (!settingsFile.isEmpty()) ownSettings = std::make_unique<SettingsStore>(settingsFile);
  const RecordStore store(ownSettings ? *ownSettings : SettingsStore::user(),
                          dataFolder.isEmpty() ? UserDataFolder() : dataFolder);
  if (Status s = readCompanyStaff(store, company, staff); !s)
    return fail(kBatchUsage,
                QStringLiteral("no company %1 in the contact database at %2 (%3)")
                    .arg(company)
                    .arg(QDir::toNativeSeparators(store.userDataFolder()), statusLine(s)));
  for (const Status& f : staff->failures)
    err << kProgram << ": warning: an employee record was skipped: " << statusLine(f) << '\n';
  err.flush();
  if (staff->members.isEmpty())
    return fail(kBatchBadInput, QStringLiteral("company %1 (%2) has no employees; nothing written")
                                    .arg(company)
                                    .arg(staff->companyName));
  return 0;
}

int runStaffSheets(const BatchSheetOptions& o, QTextStream& out, QTextStream& err) {
  auto fail = [&](int code, const QString& message) {
    err << kProgram << ": " << message << '\n';
    err.flush();
    return code;
  };
  const QString& output = o.card.output;
  const bool pdf = o.format == ImageFileFormat::Pdf;
  const QFileInfo target(output);
  const QFileInfo source(o.card.input);
  if (pdf && source.exists() && target.exists() &&
      source.canonicalFilePath() == target.canonicalFilePath())
    return fail(kBatchUsage, output + QStringLiteral(": the output would replace the card file"));
  if (target.isDir()) return fail(kBatchCannotWrite, output + QStringLiteral(": it is a folder"));
  if (!target.absoluteDir().exists())
    return fail(kBatchCannotWrite,
                QStringLiteral("%1: cannot write: the folder %2 does not exist")
                    .arg(output, QDir::toNativeSeparators(target.absolutePath())));

  CompanyStaff staff;
  if (const int code = readStaffForBatch(*o.company, o.dataFolder, o.settingsFile, err, &staff))
    return code;

  // The card is loaded once up front so that a bad card file is told apart from a bad output.
  QSize cardSize;
  int bleedMm = 0, canvasDpi = 600;
  {
    TCard card;
    int code = kBatchOk;
    if (Status s = buildBatchCard(card, o.card, &code); !s) return fail(code, statusLine(s));
    cardSize = card.canvas.bitmap().size();
    bleedMm = card.settings.bleedMm;
    canvasDpi = card.settings.workingDpi;
  }
  const SheetLayout l = sheetLayout(o.sheet, cardSize, bleedMm, canvasDpi);
  if (o.sheet.count > l.capacity())
    err << kProgram << ": warning: " << o.sheet.count << " cards asked for, " << l.capacity()
        << " fit on the sheet\n";
  err.flush();

  bool cardFailed = false;
  const StaffCardMaker makeCard = [&](const ContactFields& fields, StaffCard* result) {
    BatchOptions options = o.card;
    // The record's fields first; --field still has the last word.
    options.fields.clear();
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
      writeStaffSheets(o.sheet, staff.members, makeCard, output, o.format, o.jpegQuality, &written);
  if (o.card.verbose) {
    out << "company " << *o.company << " (" << staff.companyName << "): " << staff.members.size()
        << " employees, capacity " << l.capacity() << " a sheet\n";
    for (const QString& file : written) out << file << '\n';
    out.flush();
  }
  if (!s) return fail(cardFailed ? kBatchBadInput : kBatchCannotWrite, statusLine(s));
  return kBatchOk;
}

}  // namespace tisnar
