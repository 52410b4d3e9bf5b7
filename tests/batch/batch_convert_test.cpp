// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_convert.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "documents/legacy_card.h"
#include "batch/batch_commands.h"
#include "batch/batch_export.h"
#include "support/batch_run.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

using BatchRun = test::ProgramRun;

// Tests the convert command, which reads legacy cards (.kzr) and records (.vdf, in any letter
// case) and writes .prgi and .bcdb files beside them while keeping the sources. run calls the
// program in process with the command name put first. write creates the parent folders before
// writing the bytes, and read yields empty bytes for a file it cannot open. Each file is handled
// on its own, so readable files are still converted and the exit status reports the worst outcome.
BatchRun run(const QStringList& arguments) {
  return test::runBatchInProcess(QStringList{QStringLiteral("convert")} + arguments);
}

QString write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  // A failed open is recorded as a test failure, but the path is still returned so the test goes
  // on.
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

QByteArray read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BatchConvert, CardsAndRecordsAreConvertedBesideThemselvesQuietly) {
  const QString folder = test::scratchDir();
  // The non-ASCII name checks that the output keeps the source's stem, Визитка.prgi.
  const QString card = write(folder + "/old/Визитка.kzr", "[Back]\nKind=Solid\nColor=clRed\n");
  const QString record = write(folder + "/old/Base/12.VDF", "[Main]\nPerson=Анна\n");
  BatchRun r = run({card, record});
  EXPECT_EQ(r.exitCode, kBatchOk) << r.err.toStdString();
  // A successful run prints nothing unless --verbose is given, as the second run below shows; the
  // verbose output names the file written.
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_TRUE(r.err.isEmpty());
  // The upper-case .VDF extension still gives a .bcdb in the record's own folder.
  EXPECT_TRUE(QFileInfo::exists(folder + "/old/Base/12.bcdb"));
  EXPECT_TRUE(QFileInfo::exists(card));  // the old files stay

  // Exactly what the converter itself writes.
  const QByteArray converted = read(folder + "/old/Визитка.prgi");
  // The batch output must equal, byte for byte, what ConvertKzrCard writes for the same card.
  ASSERT_TRUE(ConvertKzrCard(card, folder + "/direct.prgi").written.ok());
  EXPECT_EQ(converted, read(folder + "/direct.prgi"));

  r = run({"--verbose", card});
  EXPECT_EQ(r.exitCode, kBatchOk);
  EXPECT_TRUE(r.out.contains(QStringLiteral("Визитка.prgi")));
}

TEST(BatchConvert, ExitStatusTellsTheWorstOutcome) {
  const QString folder = test::scratchDir();
  const QString card = write(folder + "/a.kzr", "[Back]\n");
  const QString huge = write(folder + "/huge.vdf", QByteArray(2 * 1024 * 1024, 'x'));
  const QString other = write(folder + "/notes.txt", "[Back]\n");
  const struct {
    const char* why;
    QStringList arguments;
    int status;
    const char* err;  // part of the message on standard error
  } cases[] = {
      {"no file", {}, kBatchUsage, "no file given"},
      {"unknown option", {"--fast", card}, kBatchUsage, "unknown option"},
      {"missing file", {folder + "/gone.kzr", card}, kBatchBadInput, "no such file"},
      {"a folder", {folder}, kBatchBadInput, "no such file"},
      {"neither kind", {other}, kBatchBadInput, "neither a card"},
      {"an unreadable record: the empty record, told as a failure", {huge}, kBatchBadInput,
       "cannot read"},
  };
  // Every case prints nothing on standard output and part of a message on standard error. The
  // missing-file case still converts a.kzr. The 2 MiB record cannot be read, yet it still leaves a
  // huge.bcdb holding the empty record, and the run is reported as bad input.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const BatchRun r = run(c.arguments);
    EXPECT_EQ(r.exitCode, c.status);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
  EXPECT_TRUE(QFileInfo::exists(folder + "/a.prgi"));  // converted despite the missing file
  EXPECT_TRUE(QFileInfo::exists(folder + "/huge.bcdb"));
  // A file that is neither a card nor a record gets no output, even when its content looks like a
  // card.
  EXPECT_FALSE(QFileInfo::exists(folder + "/notes.prgi"));
}

// An old file that cannot be read never replaces the file converted from it before (an
// edited card, a filled record): both stay byte for byte and the run fails.
TEST(BatchConvert, AnUnreadableSourceKeepsTheFileBesideIt) {
  const QString folder = test::scratchDir();
  // A card padded to over 2 MiB and an empty record are the unreadable sources, and each one
  // already has a converted file with known content.
  const QString card = write(folder + "/Визитка.kzr",
                             "[Back]\nKind=Solid\n" + QByteArray(2 * 1024 * 1024, 'x'));
  const QString record = write(folder + "/Base/12.vdf", "");
  const QString goodCard = write(folder + "/Визитка.prgi", "edited card, not defaults");
  const QString goodRecord = write(folder + "/Base/12.bcdb", "a filled record");
  const QString fine = write(folder + "/fine.kzr", "[Back]\nKind=Solid\n");

  const BatchRun r = run({card, record, fine});
  EXPECT_EQ(r.exitCode, kBatchBadInput);
  EXPECT_EQ(read(goodCard), "edited card, not defaults");
  EXPECT_EQ(read(goodRecord), "a filled record");
  // Each kept file is reported once, and the readable fine.kzr is still converted.
  EXPECT_EQ(r.err.count(QStringLiteral("kept as it was")), 2) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(folder + "/fine.prgi"));  // the readable one is converted
}

}  // namespace
}  // namespace tisnar
