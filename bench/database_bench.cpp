// SPDX-License-Identifier: GPL-3.0-or-later
// The contact database at the sizes address books reach: parsing a phone's vCard export,
// importing it (one file per record, a counter per kind), and listing a table again, which
// every view switch of the database window does.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "database/contact_import.h"
#include "database/record_store.h"
#include "platform/settings_store.h"

namespace {

using namespace tisnar;

// n cards, one company for every ten of them
QByteArray addressBook(int n) {
  QByteArray out;
  for (int i = 0; i < n; ++i) {
    out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    out += "FN:Сотрудник " + QByteArray::number(i) + "\r\n";
    out += "ORG:Компания " + QByteArray::number(i / 10) + "\r\n";
    out += "TEL;TYPE=CELL:+7 916 " + QByteArray::number(1000000 + i) + "\r\n";
    out += "EMAIL:person" + QByteArray::number(i) + "@example.ru\r\nEND:VCARD\r\n";
  }
  return out;
}

void BM_ParseVCard(benchmark::State& state) {
  const QByteArray bytes = addressBook(int(state.range(0)));
  for (auto _ : state) {
    QList<ContactRecord> contacts;
    if (!parseVCard(bytes, &contacts)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(contacts);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseVCard)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ImportContacts(benchmark::State& state) {
  QList<ContactRecord> contacts;
  (void)parseVCard(addressBook(int(state.range(0))), &contacts);
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("s.ini")));
    RecordStore store(settings, dir.path());
    state.ResumeTiming();
    ImportSummary summary;
    if (!importContacts(store, contacts, &summary)) state.SkipWithError("import failed");
  }
  state.counters["contacts"] = double(state.range(0));
}
BENCHMARK(BM_ImportContacts)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListCompanies(benchmark::State& state) {
  QTemporaryDir dir;
  SettingsStore settings(dir.filePath(QStringLiteral("s.ini")));
  RecordStore store(settings, dir.path());
  for (int i = 0; i < state.range(0); ++i) {
    ContactRecord r;
    r[DataField::vnCompany] = QStringLiteral("Компания %1").arg(i);
    (void)RecordStore::write(store.recordPath(RecordKind::rkCompany, i + 2), RecordKind::rkCompany, r);
  }
  for (auto _ : state) benchmark::DoNotOptimize(store.list(RecordKind::rkCompany));
}
BENCHMARK(BM_ListCompanies)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
