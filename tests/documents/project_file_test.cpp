// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/project_file.h"

#include "documents/sample_documents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <sys/resource.h>

// Declared inside Qt's namespace so that argument-dependent lookup finds this PrintTo for QString,
// and a failing EXPECT_EQ on text prints the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace tisnar {
namespace {

// This must match, character for character, the text that writeCard produces for Koef "1", because
// the byte checks below compare whole records against it. Its size() counts UTF-16 code units,
// which is the number stored in a record's count field.
const QString kCardText = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?><DataBase><Back><Koef>1</Koef></Back></DataBase>");

// If the file cannot be opened, this returns an empty array instead of failing, so a missing file
// simply compares unequal to any non-empty expectation.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERTs here return only from this helper, not from the calling test, which keeps running
// after a failed write.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// This gives the 4-byte little-endian form used for a record's code-unit count; le64 below gives
// the 8-byte trailer.
QByteArray le32(qint32 v) {
  QByteArray out(4, Qt::Uninitialized);
  qToLittleEndian(v, out.data());
  return out;
}

QByteArray le64(qint64 v) {
  QByteArray out(8, Qt::Uninitialized);
  qToLittleEndian(v, out.data());
  return out;
}

// Each code unit becomes two bytes, low byte first, so a text of n units gives 2n bytes, and a
// 5-unit text gives 10.
QByteArray utf16le(const QString& text) {
  QByteArray out(text.size() * 2, Qt::Uninitialized);
  qToLittleEndian<quint16>(text.utf16(), text.size(), out.data());
  return out;
}

// Writes a card the way every writer does: open, build, flush, close.
Status writeCard(const QString& path, const QString& koef) {
  TProjectFile file;
  file.SetFileName(path);
  // The file is opened for writing before the document is built. The record is written by FlushXML
  // and made final by CloseFile, and each failing step's Status is returned as it is.
  if (Status s = file.OpenFile(false); !s) return s;
  TElementDocXML* root = file.AddElementXML("DataBase");
  file.WriteString("Koef", koef, file.AddElementXML("Back", root));
  if (Status s = file.FlushXML(); !s) return s;
  return file.CloseFile();
}

class ProjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("card.prgi");
    // Read errors are silenced so the tests that feed damaged documents stay quiet. TearDown puts
    // an empty handler back.
    TSimploXML::SetDefaultReadErrorHandler([](const QString&) {});
  }
  void TearDown() override { TSimploXML::SetDefaultReadErrorHandler({}); }
  QTemporaryDir dir;
  QString path;
};

// One record is a 4-byte count, 2 bytes per code unit and an 8-byte trailer holding the offset of
// the chosen record. With n units, that is 4 + 2n + 8 = 2n + 12 bytes, and the trailer is 0
// because the record starts the file.
TEST_F(ProjectFileTest, OneFlushWritesOneRecordAndAZeroTrailer) {
  ASSERT_TRUE(writeCard(path, "1"));
  const QByteArray bytes = readAll(path);
  EXPECT_EQ(bytes.size(), 2 * kCardText.size() + 12);
  EXPECT_EQ(bytes, le32(qint32(kCardText.size())) + utf16le(kCardText) + le64(0));

  TProjectFile file;
  file.SetFileName(path);
  ASSERT_TRUE(file.OpenFile(true));
  EXPECT_EQ(file.FileState(), pfsOpen);
  EXPECT_EQ(file.Document().AsString(), kCardText);
  EXPECT_TRUE(file.CloseFile());
  EXPECT_EQ(file.FileState(), pfsClosed);
  // The document stays readable after CloseFile. The default 2 differs from the stored 1, so a
  // fallback would show up.
  EXPECT_EQ(file.ReadInteger(u"Koef", 2, file.GetElementXML(u"Back")), 1) << "document survives";
}

TEST_F(ProjectFileTest, TheTrailerChoosesTheRecord) {
  // Two flushes in one open append a second record whose trailer wins.
  TProjectFile writer;
  writer.SetFileName(path);
  ASSERT_TRUE(writer.OpenFile(false));
  TElementDocXML* back = writer.AddElementXML("Back", writer.AddElementXML("DataBase"));
  writer.WriteInteger("Koef", 1, back);
  ASSERT_TRUE(writer.FlushXML());
  // Only the in-memory Koef text changes, and "7" has as many units as "1". The second record
  // therefore has the same size as the first, which is why the file is exactly twice firstRecord.
  back->Elements().front()->Text = "7";
  ASSERT_TRUE(writer.FlushXML());
  ASSERT_TRUE(writer.CloseFile());

  const QByteArray bytes = readAll(path);
  const qint64 firstRecord = 2 * kCardText.size() + 12;
  EXPECT_EQ(bytes.size(), 2 * firstRecord);
  // The last trailer holds the offset of the second record, which begins where the first record
  // ends.
  EXPECT_EQ(bytes.right(8), le64(firstRecord));

  TProjectFile reader;
  reader.SetFileName(path);
  ASSERT_TRUE(reader.OpenFile(true));
  EXPECT_EQ(reader.ReadInteger(u"Koef", 0, reader.GetElementXML(u"Back")), 7);

  // A trailer may also point back at the first record.
  QByteArray rewound = bytes;
  // Setting the final trailer to 0 makes the reader take the first record. LoadFromBytes parses
  // from memory, with no file involved.
  rewound.replace(rewound.size() - 8, 8, le64(0));
  ASSERT_TRUE(reader.LoadFromBytes(rewound));
  EXPECT_EQ(reader.ReadInteger(u"Koef", 0, reader.GetElementXML(u"Back")), 1);
}

struct DamagedCase {
  // The title names each generated test instance and is what PrintTo shows.
  const char* title;
  QByteArray bytes;
};
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.title; }

class DamagedContainer : public ProjectFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedContainer, IsRefusedAsAnInvalidHeader) {
  TProjectFile file;
  // This earlier document is there so the test can prove that a failed load drops it instead of
  // keeping it.
  file.AddElementXML("Stale");
  const Status status = file.LoadFromBytes(GetParam().bytes);
  EXPECT_FALSE(status);
  EXPECT_EQ(status.message(), "Invalid file header");
  EXPECT_EQ(file.GetRoot(), nullptr) << "no values of an earlier document leak through";

  // The same bytes must be refused the same way when read from disk, and the object must be left
  // closed.
  writeAll(path, GetParam().bytes);
  file.SetFileName(path);
  EXPECT_EQ(file.OpenFile(true).message(), "Invalid file header");
  EXPECT_EQ(file.FileState(), pfsClosed);
}

// kText and kUnits form a valid record body. Each case below breaks exactly one field of it.
const QByteArray kText = utf16le(kCardText);
const qint32 kUnits = qint32(kCardText.size());

// Some cases need working out. "TrailerPointsAtItself" uses offset 4 + 2·kUnits, which is where
// the trailer starts. "RecordOverlapsTheTrailer" counts 4 extra units, that is 8 bytes, so the
// text runs over the whole trailer. "OddByteCut" leaves an odd number of text bytes.
// "HeaderInOtherCase" shows that the header check is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Reader, DamagedContainer,
    ::testing::Values(
        DamagedCase{"Empty", {}},
        DamagedCase{"ShorterThanATrailer", QByteArray(5, 'x')},
        DamagedCase{"EmptyText", le32(0) + le64(0)},
        DamagedCase{"NotXml", le32(5) + utf16le("hello") + le64(0)},
        DamagedCase{"HeaderInOtherCase", le32(5) + utf16le("<?XML") + le64(0)},
        DamagedCase{"NegativeCount", le32(-1) + kText + le64(0)},
        DamagedCase{"CountBeyondTheFile", le32(kUnits + 1) + kText + le64(0)},
        DamagedCase{"HugeCount", le32(std::numeric_limits<qint32>::max()) + kText + le64(0)},
        DamagedCase{"NegativeTrailer", le32(kUnits) + kText + le64(-4)},
        DamagedCase{"TrailerBeyondTheFile", le32(kUnits) + kText + le64(1 << 20)},
        DamagedCase{"TrailerPointsAtItself", le32(kUnits) + kText + le64(4 + 2 * kUnits)},
        DamagedCase{"RecordOverlapsTheTrailer", le32(kUnits + 4) + kText + le64(0)},
        DamagedCase{"OddByteCut", (le32(kUnits) + kText).chopped(1) + le64(0)}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(ProjectFileTest, MissingFileIsAnError) {
  TProjectFile file;
  file.SetFileName(dir.filePath("absent.prgi"));
  EXPECT_FALSE(file.OpenFile(true));
  EXPECT_EQ(file.FileState(), pfsClosed);
  file.SetFileName(dir.path());
  // A path that exists but is a folder must also be refused.
  EXPECT_FALSE(file.OpenFile(true)) << "a folder is not a project file";
}

TEST_F(ProjectFileTest, MalformedDocumentGivesDefaultsNotAnError) {
  TProjectFile file;
  // A document cut off mid-tree still loads. The value parsed before the break is read, and the
  // value that never got text falls back to its default.
  ASSERT_TRUE(file.LoadFromBytes(TProjectFile::EncodeRecord(
      u"<?xml version=\"1.0\"?><DataBase><Back><Koef>5</Koef><Polem>", 0)));
  const TElementDocXML* back = file.GetElementXML(u"Back");
  EXPECT_EQ(file.ReadInteger(u"Koef", 2, back), 5);
  EXPECT_EQ(file.ReadInteger(u"Polem", 3, back), 3);
}

TEST_F(ProjectFileTest, NamesFoldForValuesButNotForElements) {
  TProjectFile file;
  ASSERT_TRUE(file.LoadFromBytes(TProjectFile::EncodeRecord(kCardText, 0)));
  // Element lookup is exact, so "back" misses "Back".
  EXPECT_EQ(file.GetElementXML(u"back"), nullptr);
  const TElementDocXML* back = file.GetElementXML(u"Back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(file.ReadString(u"koef", "none", back), "1");
  EXPECT_EQ(file.ReadString(u"KOEF", "none", back), "1");
  EXPECT_TRUE(file.TagExists(u"kOeF", back));
  EXPECT_FALSE(file.TagExists(u"Koef")) << "reads default to the root, not the whole tree";
  EXPECT_EQ(file.GetElementXML(u""), nullptr);
  // TagExists folds case even for element names, while GetElementXML above does not.
  EXPECT_TRUE(file.TagExists(u"BACK"));
  EXPECT_EQ(file.GetElementXML("Back"), back) << "8-bit literals name elements too";
  EXPECT_EQ(file.ReadInteger("KOEF", 0, back), 1);
  EXPECT_EQ(file.ReadInteger(QString("koef"), 0, back), 1);

  // Only ASCII letters fold: Cyrillic names must match exactly.
  file.WriteString("Имя", "x", file.GetRoot());
  EXPECT_EQ(file.ReadString("Имя", "none"), "x");
  EXPECT_EQ(file.ReadString(u"Имя", "none"), "x");
  EXPECT_EQ(file.ReadString("ИМЯ", "none"), "none");
}

TEST_F(ProjectFileTest, WritesAppendAndReadsTakeTheFirst) {
  TProjectFile file;
  // With no root yet, the write is dropped.
  file.WriteString("Lost", "no root yet");
  EXPECT_EQ(file.GetRoot(), nullptr);
  file.AddElementXML("Old");
  // Adding an element with no parent replaces the whole document, so "Old" is gone.
  TElementDocXML* root = file.AddElementXML("DataBase");
  EXPECT_EQ(file.GetRoot(), root) << "a new root discards the old document";
  file.WriteString("Name", "first");
  file.WriteString("Name", "second", root);
  file.WriteString("Empty", "");
  // A second write of the same name appends a new element instead of replacing the first one.
  EXPECT_EQ(root->ElementsByName(u"Name").size(), 2u);
  EXPECT_EQ(file.ReadString(u"Name", "default"), "first");
  EXPECT_EQ(file.ReadString(u"Empty", "default"), "");
  // Empty text reads back as "" for strings, but the integer parse rejects it, so the default 42
  // is returned.
  EXPECT_EQ(file.ReadInteger(u"Empty", 42), 42);
  EXPECT_EQ(file.ReadString(u"Missing", "default"), "default");
}

template <typename T>
struct ValueCase {
  QString text;
  T expected;
};

TEST_F(ProjectFileTest, ReadIntegerTable) {
  // The default -1 marks a rejection. "9223372036854775808" is one past the qint64 maximum and is
  // refused instead of wrapping. Surrounding spaces and one leading '+' are accepted, but hex,
  // fractions and non-ASCII digits are refused.
  const std::vector<ValueCase<qint64>> cases = {
      {"42", 42},          {"-7", -7},         {"+5", 5},           {" 12 ", 12},
      {"9223372036854775807", std::numeric_limits<qint64>::max()},
      {"-9223372036854775808", std::numeric_limits<qint64>::min()},
      {"9223372036854775808", -1}, {"1.5", -1}, {"0x10", -1},       {"--1", -1},
      {"+-1", -1},         {"", -1},           {"12a", -1},         {"١٢", -1}};
  for (const auto& c : cases) {
    TProjectFile file;
    file.WriteString("V", c.text, file.AddElementXML("R"));
    EXPECT_EQ(file.ReadInteger(u"V", -1), c.expected) << c.text.toStdString();
  }
}

TEST_F(ProjectFileTest, ReadDoubleTakesPointAndComma) {
  // A point or a comma is taken as the decimal mark, including a leading ",5". Mixed marks, nan,
  // inf, overflow such as 1e999, and trailing units are refused.
  const std::vector<ValueCase<double>> cases = {
      {"12.5", 12.5}, {"12,5", 12.5}, {" 12,5 ", 12.5}, {"-0,5", -0.5}, {"+3", 3},
      {"1E3", 1000},  {"1,5E-7", 1.5e-7}, {",5", 0.5}, {"abc", -1}, {"1.2,3", -1},
      {"nan", -1},    {"inf", -1},    {"1e999", -1},   {"", -1},     {"1,5 kg", -1}};
  for (const auto& c : cases) {
    TProjectFile file;
    file.WriteString("V", c.text, file.AddElementXML("R"));
    EXPECT_DOUBLE_EQ(file.ReadDouble(u"V", -1), c.expected) << c.text.toStdString();
  }
}

TEST_F(ProjectFileTest, WriteDoubleUsesFifteenDigitsAndAComma) {
  struct Case {
    double value;
    const char* text;
  };
  // Fifteen significant digits turn 0.1 + 0.2 into "0,3" and 1/3 into fifteen threes.
  // 123456789012345 has 15 digits and stays plain, while 1e15 switches to "1E15". 0.00001 stays
  // plain, but 0.000001 becomes "1E-6".
  const Case table[] = {{12.5, "12,5"},
                        {0.1 + 0.2, "0,3"},
                        {100, "100"},
                        {-2.5, "-2,5"},
                        {0, "0"},
                        {1.0 / 3, "0,333333333333333"},
                        {123456789012345, "123456789012345"},
                        {1e15, "1E15"},
                        {1.5e20, "1,5E20"},
                        {0.00001, "0,00001"},
                        {0.000001, "1E-6"},
                        {-1.25e-7, "-1,25E-7"}};
  for (const Case& c : table) {
    EXPECT_EQ(TProjectFile::FormatDouble(c.value), c.text) << c.value;
    TProjectFile file;
    file.WriteDouble("V", c.value, file.AddElementXML("R"));
    // The tolerance scales with the value, so a stored 0 must read back exactly.
    EXPECT_NEAR(file.ReadDouble(u"V", -1), c.value, std::abs(c.value) * 1e-14) << c.text;
  }
}

TEST_F(ProjectFileTest, ReadBooleanTable) {
  const std::vector<ValueCase<int>> cases = {  // 1 true, 0 false, -1 the default
      {"-1", 1},   {"1", 1},     {"TRUE", 1}, {"True", 1},  {"tRuE", 1}, {"2,5", 1},
      {"0", 0},    {"false", 0}, {"FALSE", 0}, {"0,0", 0},  {" 0 ", 0},
      {"yes", -1}, {"", -1},     {"T", -1},    {"истина", -1}};
  for (const auto& c : cases) {
    for (bool defaultValue : {false, true}) {
      TProjectFile file;
      file.WriteString("V", c.text, file.AddElementXML("R"));
      // Each text is read with both defaults, so a text that falls back to the default cannot pass
      // by matching the expected value by chance.
      const bool expected = c.expected < 0 ? defaultValue : c.expected == 1;
      EXPECT_EQ(file.ReadBoolean(u"V", defaultValue), expected) << c.text.toStdString();
    }
  }
  TProjectFile file;
  file.AddElementXML("R");
  file.WriteBoolean("T", true);
  file.WriteBoolean("F", false);
  // True is stored as "-1" and false as "0". Any non-zero number such as "2,5" reads as true, and
  // "0,0" reads as false.
  EXPECT_EQ(file.ReadString(u"T", {}), "-1");
  EXPECT_EQ(file.ReadString(u"F", {}), "0");
}

TEST_F(ProjectFileTest, DateTimeKeepsTheDateOnly) {
  TProjectFile file;
  file.AddElementXML("R");
  file.WriteDateTime("When", QDateTime(QDate(2012, 3, 3), QTime(9, 5, 7)));
  // The value is written as day.month.year h:m:s with no zero padding.
  EXPECT_EQ(file.ReadString(u"When", {}), "3.3.2012 9:5:7");
  const QDateTime fallback(QDate(2000, 6, 15), QTime(12, 30));
  // Reading keeps only the date, and the time becomes midnight.
  EXPECT_EQ(file.ReadDateTime(u"When", fallback), QDateTime(QDate(2012, 3, 3), QTime(0, 0)));

  const std::vector<ValueCase<QDate>> cases = {
      {"31.12.1999", QDate(1999, 12, 31)}, {"7.x.2020", QDate(2020, 6, 7)},
      {"1.2", QDate(2000, 2, 1)},          {"31.2.2020", QDate()},
      {"ab", QDate()},                     {"5.13.2012 10:00", QDate()},
      {"01.02.2003 junk", QDate(2003, 2, 1)}, {"1.1.0", QDate()}};
  for (const auto& c : cases) {
    TProjectFile other;
    other.WriteString("D", c.text, other.AddElementXML("R"));
    const QDateTime expected = c.expected.isValid() ? QDateTime(c.expected, QTime(0, 0)) : fallback;
    EXPECT_EQ(other.ReadDateTime(u"D", fallback), expected) << c.text.toStdString();
  }
  EXPECT_EQ(file.ReadDateTime(u"Missing", fallback), fallback);
}

TEST_F(ProjectFileTest, ChangingTheNameClosesTheOpenFile) {
  TProjectFile file;
  file.SetFileName(path);
  ASSERT_TRUE(file.OpenFile(false));
  file.AddElementXML("DataBase");
  ASSERT_TRUE(file.FlushXML());
  // Setting the same name again changes nothing, so the file stays open.
  file.SetFileName(path);
  EXPECT_EQ(file.FileState(), pfsOpen) << "the same name changes nothing";
  // A different name closes the open file first, and that close commits the flushed record to the
  // old path.
  EXPECT_TRUE(file.SetFileName(dir.filePath("other.prgi")));
  EXPECT_EQ(file.FileState(), pfsClosed);
  EXPECT_EQ(file.FileName(), dir.filePath("other.prgi"));
  EXPECT_TRUE(QFile::exists(path)) << "closing committed what was flushed";
}

TEST_F(ProjectFileTest, FlushOnlyWritesFilesOpenForWriting) {
  TProjectFile file;
  file.AddElementXML("DataBase");
  // With no file open, flushing succeeds and writes nothing.
  EXPECT_TRUE(file.FlushXML()) << "closed: nothing to do";
  ASSERT_TRUE(writeCard(path, "1"));
  file.SetFileName(path);
  ASSERT_TRUE(file.OpenFile(true));
  // A file opened for reading refuses to flush, and its size on disk stays at one record.
  EXPECT_FALSE(file.FlushXML());
  EXPECT_EQ(readAll(path).size(), 2 * kCardText.size() + 12);
}

TEST_F(ProjectFileTest, OpeningForWritingKeepsTheDocument) {
  TProjectFile file;
  samples::buildCard(file, true);
  const QString text = file.Document().AsString();
  file.SetFileName(path);
  // Opening for writing keeps the document built before it instead of clearing it.
  ASSERT_TRUE(file.OpenFile(false));
  EXPECT_EQ(file.Document().AsString(), text);
  ASSERT_TRUE(file.FlushXML());
  ASSERT_TRUE(file.CloseFile());
  // One flush puts on disk exactly what SaveToBytes returns.
  EXPECT_EQ(readAll(path), file.SaveToBytes());

  TProjectFile reader;
  reader.SetFileName(path);
  ASSERT_TRUE(reader.OpenFile(true));
  EXPECT_EQ(reader.Document().AsString(), text);
  // This text contains "<", "&&" and "]]>", and it must round-trip through the file unchanged.
  EXPECT_EQ(reader.ReadString(u"Text", {}, reader.GetElementXML(u"22")), "a < b && c ]]> d");
}

// --- No lost files ---------------------------------------------------------------------------

class SafeSaving : public ProjectFileTest {
 protected:
  void SetUp() override {
    ProjectFileTest::SetUp();
    // Each test starts from a committed card holding Koef "old", and its bytes are kept in before.
    ASSERT_TRUE(writeCard(path, "old"));
    before = readAll(path);
  }
  void expectOldFileIntact() {
    EXPECT_EQ(readAll(path), before);
    // The folder listing also proves that no temporary file is left next to the card.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"card.prgi"})
        << "no temporary files are left behind";
  }
  QByteArray before;
};

TEST_F(SafeSaving, AbandonedWriterLeavesTheOldFile) {
  {
    TProjectFile file;
    file.SetFileName(path);
    ASSERT_TRUE(file.OpenFile(false));
    file.AddElementXML("DataBase");
    ASSERT_TRUE(file.FlushXML());
    EXPECT_EQ(readAll(path), before) << "nothing replaces the file before CloseFile";
  }
  expectOldFileIntact();
}

TEST_F(SafeSaving, WriterThatNeverFlushedLeavesTheOldFile) {
  TProjectFile file;
  file.SetFileName(path);
  ASSERT_TRUE(file.OpenFile(false));
  EXPECT_TRUE(file.CloseFile());
  expectOldFileIntact();
}

TEST_F(SafeSaving, ProcessKilledDuringSaveLeavesTheOldFile) {
  // This death-test style re-runs the test binary for the child process. std::_Exit skips
  // destructors and atexit handlers, so no close can happen after the flush.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TProjectFile file;
        file.SetFileName(path);
        if (file.OpenFile(false)) {
          samples::buildCard(file, true);
          file.FlushXML();
        }
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(readAll(path), before);
}

TEST_F(SafeSaving, WriteFailureIsReportedAndTheOldFileStays) {
  // A file-size limit makes the disk refuse the write, even for root.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  TProjectFile file;
  file.SetFileName(path);
  Status status = file.OpenFile(false);
  if (status) {
    // 8192 characters take 16384 bytes in UTF-16, well beyond the 4096-byte limit.
    file.AddElementXML("DataBase")->Text = QString(8192, u'x');
    const Status flushed = file.FlushXML();
    const Status closed = file.CloseFile();
    // The first failure wins: flushed is kept when it failed, and otherwise closed is kept.
    status = flushed ? closed : flushed;
  }
  // The limit and the handler are restored before any check, and no ASSERT sits between setting
  // and restoring them.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(status);
  EXPECT_FALSE(status.message().isEmpty());
  expectOldFileIntact();
}

TEST_F(SafeSaving, UnwritableFolderIsReported) {
  // The parent folders do not exist, so opening for writing must fail with a message and leave
  // card.prgi untouched.
  const Status status = writeCard(dir.filePath("missing/folder/card.prgi"), "1");
  EXPECT_FALSE(status);
  EXPECT_FALSE(status.message().isEmpty());
  expectOldFileIntact();
}

}  // namespace
}  // namespace tisnar
