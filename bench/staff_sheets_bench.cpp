// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets for a company of ten employees on A4 at 600 dpi, the way `tisnar-batch sheet
// --company` makes them: each employee's card built from the card file, composed, and either
// only composed (Compose) or written as one PDF of ten pages (Pdf). Counter:
//   s_per_employee   wall time per employee's sheet
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "card/flatten.h"
#include "batch/batch_export.h"
#include "output/staff_sheets.h"

namespace tisnar {
namespace {

// The card file every employee's card is built from, taken from the source tree's data folder, so
// the benchmark needs no installed data.
const QString kCard = QStringLiteral(TISNAR_SOURCE_DIR "/data/Data/Blank/5.prgi");
constexpr int kStaff = 10;

// Ten members numbered 2 to 11, all in one company, each with a distinct person name and phone
// number, so every sheet is built from different fields.
QList<StaffMember> staff() {
  QList<StaffMember> members;
  for (int i = 0; i < kStaff; ++i) {
    StaffMember m;
    m.number = i + 2;
    m.fields[size_t(DataField::vnCompany)] = QStringLiteral("Рога и копыта");
    m.fields[size_t(DataField::vnPerson)] = QStringLiteral("Сотрудник %1").arg(i + 1);
    // Width 2, base 10, padded with '0': employee index 3 gives the suffix "03", so the ten
    // numbers end in 00 to 09.
    m.fields[size_t(DataField::vnPhone1)] =
        QStringLiteral("+7 495 000-00-%1").arg(i, 2, 10, QChar(u'0'));
    members << m;
  }
  return members;
}

// For each employee, the callback copies every data field into the batch options, builds the card
// from kCard and returns its flattened canvas with the card's bleed and working dpi. A failed
// build returns its status at once and leaves *out unchanged.
StaffCardMaker maker() {
  return [](const ContactFields& fields, StaffCard* out) {
    BatchOptions o;
    o.input = kCard;
    for (DataField f : allDataFields()) o.fields.emplace_back(f, fields[size_t(f)]);
    TCard card;
    if (Status s = buildBatchCard(card, o); !s) return s;
    *out = {flattenCanvas(card.canvas), card.settings.bleedMm, card.settings.workingDpi};
    return Status{};
  };
}

void BM_StaffSheetsCompose(benchmark::State& state) {
  const QList<StaffMember> members = staff();
  for (auto _ : state) {
    const Status s = composeStaffSheets(SheetSettings{}, members, maker(),
                                        [](int, const StaffMember&, const SheetResult& r) {
                                          // Touching the sheet's pixels keeps the composed image
                                          // from being optimised away; the callback then returns
                                          // the same default Status the maker returns on success.
                                          benchmark::DoNotOptimize(r.sheet.constBits());
                                          return Status{};
                                        });
    if (!s) state.SkipWithError(s.message().toStdString().c_str());
  }
  // kIsRate divides the count by the elapsed time and kInvert turns that rate over. For example, 2
  // iterations of 10 employees in 20 s give 1 employee per second, reported as 1 s per employee.
  state.counters["s_per_employee"] =
      benchmark::Counter(double(kStaff) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StaffSheetsCompose)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

void BM_StaffSheetsPdf(benchmark::State& state) {
  const QList<StaffMember> members = staff();
  // The temporary folder lives for the whole benchmark, and each iteration writes its PDF to the
  // same path.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("staff.pdf"));
  for (auto _ : state) {
    const Status s =
        writeStaffSheets(SheetSettings{}, members, maker(), path, ImageFileFormat::Pdf, 100);
    if (!s) state.SkipWithError(s.message().toStdString().c_str());
  }
  state.counters["s_per_employee"] =
      benchmark::Counter(double(kStaff) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StaffSheetsPdf)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace tisnar
