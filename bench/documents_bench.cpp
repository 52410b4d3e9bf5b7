// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and reading card documents: the in-memory text form, the container on disk, and
// documents of growing size to show that reading stays linear.
#include "../tests/documents/sample_documents.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using tisnar::TProjectFile;
using tisnar::TSimploXML;

QString cardText() {
  TProjectFile file;
  tisnar::samples::buildCard(file, true);
  return file.Document().AsString();
}

void BM_WriteCardText(benchmark::State& state) {
  TProjectFile file;
  tisnar::samples::buildCard(file, true);
  for (auto _ : state) benchmark::DoNotOptimize(file.Document().AsString());
  state.SetBytesProcessed(state.iterations() * file.Document().AsString().size() * 2);
}
BENCHMARK(BM_WriteCardText);

void BM_ReadCardText(benchmark::State& state) {
  const QString text = cardText();
  for (auto _ : state) {
    TSimploXML document;
    if (!document.LoadFromString(text)) state.SkipWithError("the card did not read cleanly");
  }
  state.SetBytesProcessed(state.iterations() * text.size() * 2);
  state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_ReadCardText)->Unit(benchmark::kMicrosecond);

// Reading a text of state.range(0) characters (UTF-16, so twice as many bytes on disk).
void BM_ReadLargeText(benchmark::State& state) {
  const QString text = tisnar::samples::largeDocumentText(state.range(0));
  for (auto _ : state) {
    TSimploXML document;
    if (!document.LoadFromString(text)) state.SkipWithError("the text did not read cleanly");
  }
  state.SetBytesProcessed(state.iterations() * text.size() * 2);
  state.SetComplexityN(text.size());
}
BENCHMARK(BM_ReadLargeText)
    ->Arg(128 << 10)
    ->Arg(512 << 10)  // a 1 MB file
    ->Arg(1 << 20)
    ->Arg(2 << 20)  // about 330,000 tokens, near the reader's capacity
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_WriteLargeText(benchmark::State& state) {
  TSimploXML document;
  document.LoadFromString(tisnar::samples::largeDocumentText(state.range(0)));
  qsizetype size = 0;
  for (auto _ : state) {
    const QString text = document.AsString();
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(state.iterations() * size * 2);
}
BENCHMARK(BM_WriteLargeText)->Arg(512 << 10)->Unit(benchmark::kMillisecond);

// The whole save of a card: build, write beside, commit (QSaveFile syncs the file to disk).
void BM_SaveCardFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("card.prgi");
  for (auto _ : state) {
    TProjectFile file;
    file.SetFileName(path);
    file.OpenFile(false);
    tisnar::samples::buildCard(file, true);
    file.FlushXML();
    if (!file.CloseFile()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveCardFile)->Unit(benchmark::kMicrosecond);

void BM_OpenCardFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("card.prgi");
  {
    TProjectFile file;
    file.SetFileName(path);
    file.OpenFile(false);
    tisnar::samples::buildCard(file, true);
    file.FlushXML();
    file.CloseFile();
  }
  for (auto _ : state) {
    TProjectFile file;
    file.SetFileName(path);
    if (!file.OpenFile(true)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(file.ReadInteger(u"Koef", 2, file.GetElementXML(u"Back")));
  }
}
BENCHMARK(BM_OpenCardFile)->Unit(benchmark::kMicrosecond);

}  // namespace
