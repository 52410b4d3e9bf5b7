// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/project_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace tisnar {

namespace {

// These are the byte sizes of a record's leading signed 32-bit count and of the signed 64-bit
// trailer that follows its text.
constexpr qint64 kCountSize = 4;
constexpr qint64 kTrailerSize = 8;

// Every container failure carries the same message, with the specific cause in the details.
Status invalidHeader(const QString& details) {
  return Status::failure(QString::fromLatin1(TProjectFile::InvalidHeaderMessage), details);
}

// Only A to Z are lowered, so non-ASCII letters keep their case and compare as different names.
char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// Equal lengths are required first, so "Koef" never matches "Koef2"; the comparison is per UTF-16
// unit with ASCII letters folded.
bool sameNameFolded(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (foldAscii(a[i].unicode()) != foldAscii(b[i].unicode())) return false;
  }
  return true;
}

// A value name as the readers compare it. Names in code are mostly 8-bit literals, so an
// ASCII name is compared in place; anything else is converted once per read, not per child.
class FoldedName {
 public:
  // A UTF-16 or pure-ASCII name is held as a view into the caller's argument, so the object must
  // not outlive it; only a Latin-1 or UTF-8 name with a byte of 0x80 or more is converted into
  // storage_.
  explicit FoldedName(QAnyStringView name) {
    name.visit([this](auto view) {
      if constexpr (std::is_same_v<decltype(view), QStringView>) {
        utf16_ = view;
      } else {
        const auto* bytes = reinterpret_cast<const unsigned char*>(view.data());
        // Bytes below 0x80 mean the same character in Latin-1 and UTF-8, so such a name can be
        // compared byte by byte whichever encoding it came in.
        if (std::all_of(bytes, bytes + view.size(), [](unsigned char c) { return c < 0x80; })) {
          ascii_ = bytes;
          size_ = view.size();
        } else {
          storage_ = view.toString();
          utf16_ = storage_;
        }
      }
    });
  }

  // The ASCII path compares each byte, widened to UTF-16, against the candidate; otherwise the
  // UTF-16 view goes through sameNameFolded.
  bool matches(QStringView candidate) const {
    if (!ascii_) return sameNameFolded(candidate, utf16_);
    if (candidate.size() != size_) return false;
    for (qsizetype i = 0; i < size_; ++i) {
      if (foldAscii(candidate[i].unicode()) != foldAscii(char16_t(ascii_[i]))) return false;
    }
    return true;
  }

 private:
  QString storage_;
  QStringView utf16_;
  // This is non-null only on the ASCII path, where size_ gives its length in bytes.
  const unsigned char* ascii_ = nullptr;
  qsizetype size_ = 0;
};

// Strips every code unit up to 0x20 (space, tab, line breaks and other controls) from both ends;
// an all-blank text gives an empty view.
QStringView trimmedBlanks(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= 0x20) ++begin;
  while (end > begin && text[end - 1].unicode() <= 0x20) --end;
  return text.sliced(begin, end - begin);
}

// Numbers are parsed and formatted here, never through the C locale: the process keeps "." for
// the libraries, while the files use ",".
bool toAscii(QStringView text, std::string* out) {
  // Any character above 0x7F makes the whole text invalid, so non-ASCII digits never parse as
  // numbers.
  out->clear();
  out->reserve(size_t(text.size()));
  for (QChar c : text) {
    if (c.unicode() > 0x7F) return false;
    out->push_back(char(c.unicode()));
  }
  return true;
}

}  // namespace

// --- Number texts ----------------------------------------------------------------------------

bool TProjectFile::ParseInteger(QStringView text, qint64* value) {
  std::string ascii;
  if (!toAscii(trimmedBlanks(text), &ascii) || ascii.empty()) return false;
  size_t start = 0;
  // from_chars accepts a leading '-' but not '+', so a plus sign is stepped over by hand: "+12"
  // parses from "12".
  if (ascii[0] == '+') start = 1;
  if (start == ascii.size()) return false;
  long long parsed = 0;
  const char* first = ascii.data() + start;
  const char* last = ascii.data() + ascii.size();
  // Stepping over '+' must not let "+-5" through as -5.
  if (start == 1 && *first == '-') return false;
  // Requiring ptr == last rejects trailing text such as "12a"; a value beyond the 64-bit range
  // comes back as result_out_of_range and fails.
  const auto [ptr, ec] = std::from_chars(first, last, parsed, 10);
  if (ec != std::errc() || ptr != last) return false;
  *value = parsed;
  return true;
}

bool TProjectFile::ParseDouble(QStringView text, double* value) {
  std::string ascii;
  if (!toAscii(trimmedBlanks(text), &ascii) || ascii.empty()) return false;
  // Both separators are accepted by turning "," into ".", so "12,5" and "12.5" read alike; "1,2.3"
  // still fails at the end check below.
  for (char& c : ascii) {
    if (c == ',') c = '.';
  }
  bool negative = false;
  size_t start = 0;
  // The sign is removed here and applied after parsing, because from_chars does not take '+';
  // "-12,5" parses "12.5" and becomes -12.5.
  if (ascii[0] == '+' || ascii[0] == '-') {
    negative = ascii[0] == '-';
    start = 1;
  }
  // from_chars would also take "inf" and "nan"; a value in a file must be a plain number.
  if (start == ascii.size() || !(std::isdigit(static_cast<unsigned char>(ascii[start])) ||
                                 ascii[start] == '.')) {
    return false;
  }
  double parsed = 0;
  const char* last = ascii.data() + ascii.size();
  const auto [ptr, ec] = std::from_chars(ascii.data() + start, last, parsed,
                                         std::chars_format::general);
  if (ec != std::errc() || ptr != last || !std::isfinite(parsed)) return false;
  *value = negative ? -parsed : parsed;
  return true;
}

QString TProjectFile::FormatDouble(double value) {
  // ParseDouble refuses these words, so such a value reads back as the reader's default.
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // Zero, including negative zero, is written as plain "0".
  if (value == 0) return QStringLiteral("0");

  // Fifteen significant digits, then the shorter of fixed and scientific notation in the manner
  // of the general number form: fixed while the integer part has at most 15 digits and the
  // value is not below 0.00001.
  char buffer[64];
  // Precision 14 in scientific form gives one digit before the point and 14 after, fifteen
  // significant digits in all; 12.5 comes out as "1.25000000000000e+01".
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string sci(buffer, result.ptr);  // [-]d.ddddddddddddddde[+-]dd
  const bool negative = sci[0] == '-';
  const size_t mantissaStart = negative ? 1 : 0;
  const size_t ePos = sci.find('e');
  std::string digits;
  // The mantissa digits are collected without the point, and trailing zeros are dropped: for 12.5
  // this leaves "125" with exponent 1.
  for (size_t i = mantissaStart; i < ePos; ++i) {
    if (sci[i] != '.') digits.push_back(sci[i]);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(sci.c_str() + ePos + 1);

  std::string out = negative ? "-" : "";
  const int count = int(digits.size());
  // Fixed form covers exponents -5 to 14: 12.5 has two integer digits, so it becomes "12,5"; 1000
  // has digits "1" and four integer digits, so three zeros are appended.
  if (exponent >= -5 && exponent < 15) {
    if (exponent >= 0) {
      const int integerDigits = exponent + 1;
      if (count <= integerDigits) {
        out += digits;
        out.append(size_t(integerDigits - count), '0');
      } else {
        out += digits.substr(0, size_t(integerDigits));
        out += ',';
        out += digits.substr(size_t(integerDigits));
      }
    } else {
      // Small values get leading zeros: 0.001 has exponent -3, so it becomes "0," then two zeros
      // then "1".
      out += "0,";
      out.append(size_t(-exponent - 1), '0');
      out += digits;
    }
  } else {
    // Outside that range the form is one digit, an optional comma and fraction, then "E" and the
    // exponent: 1e20 becomes "1E20" and 1.5e-7 becomes "1,5E-7".
    out += digits[0];
    if (count > 1) {
      out += ',';
      out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
  }
  return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// --- Container -------------------------------------------------------------------------------

QByteArray TProjectFile::EncodeRecord(QStringView text, qint64 offset) {
  // The image is the count, the UTF-16 units and the trailer: three units at offset 0 give 4 + 6 +
  // 8 = 18 bytes.
  const qint64 units = text.size();
  QByteArray out(qsizetype(kCountSize + 2 * units + kTrailerSize), Qt::Uninitialized);
  char* data = out.data();
  qToLittleEndian<qint32>(qint32(units), data);
  // The code units are byte-swapped while copied on big-endian hosts and copied as they are on
  // little-endian ones.
  qToLittleEndian<quint16>(text.utf16(), qsizetype(units), data + kCountSize);
  qToLittleEndian<qint64>(offset, data + kCountSize + 2 * units);
  return out;
}

Status TProjectFile::ReadContainer(QIODevice& device, QString* text) {
  text->clear();
  // Size and seek are needed to find the trailer at the end, and a stream cannot give them.
  if (device.isSequential()) return invalidHeader(QStringLiteral("not a regular file"));
  const qint64 size = device.size();
  // Even an empty record needs its count and trailer, so anything under 12 bytes cannot be a
  // container.
  if (size < kTrailerSize + kCountSize) {
    return invalidHeader(QStringLiteral("the file is %1 bytes long").arg(size));
  }
  char raw[kTrailerSize];
  if (!device.seek(size - kTrailerSize) || device.read(raw, kTrailerSize) != kTrailerSize) {
    return invalidHeader(device.errorString());
  }
  // The trailer names the record that counts; in a file flushed twice it points at the second
  // record, not at offset 0.
  const qint64 offset = qFromLittleEndian<qint64>(raw);
  // The record must lie wholly before the trailer; anything else is damage, and checking it
  // here keeps a forged count from allocating more than the file holds.
  const qint64 room = size - kTrailerSize;
  // Example: an 18-byte file has room 10, so the offset may be at most 6 for a 4-byte count to fit
  // before the trailer.
  if (offset < 0 || offset > room - kCountSize) {
    return invalidHeader(QStringLiteral("the trailer points at offset %1 of %2").arg(offset).arg(size));
  }
  if (!device.seek(offset) || device.read(raw, kCountSize) != kCountSize) {
    return invalidHeader(device.errorString());
  }
  // The count is read as signed 32 bits and widened, so 2 * units below cannot overflow.
  const qint64 units = qFromLittleEndian<qint32>(raw);
  // With offset 0 in the 18-byte example, the text may take at most 10 - 0 - 4 = 6 bytes, so three
  // units pass and four fail.
  if (units < 0 || units > MaxTextUnits || 2 * units > room - offset - kCountSize) {
    return invalidHeader(QStringLiteral("the record at offset %1 claims %2 characters in a file of "
                                        "%3 bytes")
                             .arg(offset)
                             .arg(units)
                             .arg(size));
  }
  QString result(qsizetype(units), Qt::Uninitialized);
  char* target = reinterpret_cast<char*>(result.data());
  if (device.read(target, 2 * units) != 2 * units) return invalidHeader(device.errorString());
  // The bytes were read straight into the string's storage, which already matches host order on
  // little-endian machines; only big-endian hosts swap them in place.
  if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
    qFromLittleEndian<quint16>(target, qsizetype(units), target);
  }
  // This check also refuses an empty text.
  if (!result.startsWith(u"<?xml")) {
    return invalidHeader(QStringLiteral("the text does not begin with \"<?xml\""));
  }
  *text = std::move(result);
  return {};
}

Status TProjectFile::loadFromDevice(QIODevice& device) {
  QString text;
  Status status = ReadContainer(device, &text);
  if (!status) {
    // A caller that ignores the error must meet defaults, not the previous file's values.
    FDocument.Clear();
    return status;
  }
  // A text that is not a well-formed document still yields what could be read; readers meet
  // the rest as missing values.
  FDocument.LoadFromString(text);
  return {};
}

// A QBuffer over the bytes is random-access, so it passes the same checks as a file on disk.
Status TProjectFile::LoadFromBytes(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return loadFromDevice(buffer);
}

// The offset is 0 because the single record starts the image, as in a file after its first flush.
QByteArray TProjectFile::SaveToBytes() const { return EncodeRecord(FDocument.AsString(), 0); }

// --- Life cycle ------------------------------------------------------------------------------

TProjectFile::TProjectFile() = default;

// The unique_ptr discards an uncommitted QSaveFile, which removes its temporary file.
TProjectFile::~TProjectFile() = default;

Status TProjectFile::SetFileName(const QString& fileName) {
  // An unchanged name keeps an open file open; a new name closes it first and is taken even when
  // that close failed.
  if (fileName == FFileName) return {};
  Status status = CloseFile();
  FFileName = fileName;
  return status;
}

Status TProjectFile::OpenFile(bool ReadOnly) {
  // A failed close of an earlier writer aborts here, before anything is opened, so its error
  // reaches the caller.
  if (Status closed = CloseFile(); !closed) return closed;

  if (ReadOnly) {
    // A directory or other non-file gets its own message; a missing file fails at the open below
    // with the system's error text.
    const QFileInfo info(FFileName);
    if (info.exists() && !info.isFile()) {
      FDocument.Clear();
      return Status::failure(QStringLiteral("Not a file: %1").arg(FFileName));
    }
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly)) {
      FDocument.Clear();
      return Status::failure(file.errorString(), FFileName);
    }
    // The whole record is read at once, so the file itself need not stay open.
    Status status = loadFromDevice(file);
    // The container failure keeps its message and gains the file name in the details; the state
    // stays pfsClosed.
    if (!status) return Status::failure(status.message(), FFileName + ": " + status.details());
    // FSaveFile stays null here, so IsWriting is false and FlushXML refuses until the object is
    // reopened for writing.
    FFileState = pfsOpen;
    return {};
  }

  auto saveFile = std::make_unique<QSaveFile>(FFileName);
  // Unbuffered: a buffered QSaveFile that fails while flushing on commit() (disk full) still
  // reports success over a cut-short file. Each record is written in one call anyway.
  if (!saveFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    return Status::failure(saveFile->errorString(), FFileName);
  }
  // Per-write state is reset, so each open starts a fresh replacement at offset 0 with no earlier
  // error.
  FSaveFile = std::move(saveFile);
  FPosition = 0;
  FFlushed = false;
  FWriteFailed = false;
  FWriteError.clear();
  FFileState = pfsOpen;
  return {};
}

Status TProjectFile::FlushXML() {
  if (FFileState != pfsOpen) return {};
  if (!FSaveFile) return Status::failure(QStringLiteral("The file is open for reading"), FFileName);
  const QString text = FDocument.AsString();
  // Refused here rather than written into a file no reader would accept.
  if (text.size() > MaxTextUnits) {
    FWriteFailed = true;
    FWriteError = QStringLiteral("The document is too large");
    return Status::failure(FWriteError, FFileName);
  }
  // Each flush appends a record whose trailer names its own start: 3 units write 18 bytes at 0,
  // then 5 units write 22 bytes at 18 with trailer 18, and readers take the last record.
  const QByteArray record = EncodeRecord(text, FPosition);
  if (FSaveFile->write(record) != record.size()) {
    FWriteFailed = true;
    FWriteError = FSaveFile->errorString();
    return Status::failure(FWriteError, FFileName);
  }
  FPosition += record.size();
  FFlushed = true;
  return {};
}

Status TProjectFile::CloseFile() {
  if (FFileState != pfsOpen) return {};
  // The state is set first, so even a failing close leaves the object closed, and a second
  // CloseFile returns success without repeating the error.
  FFileState = pfsClosed;
  // Moving the save file out means it is destroyed when this method returns, whichever path is
  // taken.
  std::unique_ptr<QSaveFile> saveFile = std::move(FSaveFile);
  if (!saveFile) return {};
  // After a failed flush the replacement is cancelled, keeping the old file, and the recorded
  // error is returned.
  if (FWriteFailed) {
    saveFile->cancelWriting();
    return Status::failure(FWriteError, FFileName);
  }
  // A writer that never flushed has nothing to put in place of the old file.
  if (!FFlushed) {
    saveFile->cancelWriting();
    return {};
  }
  // commit is where the replacement takes the old file's place; its failure is returned with the
  // save file's error text.
  if (!saveFile->commit()) return Status::failure(saveFile->errorString(), FFileName);
  return {};
}

// --- Elements --------------------------------------------------------------------------------

TElementDocXML* TProjectFile::AddElementXML(const QString& ElementName, TElementDocXML* Root) {
  if (!Root) return FDocument.CreateRoot(ElementName);
  return Root->AddElement(ElementName);
}

TElementDocXML* TProjectFile::GetElementXML(QAnyStringView ElementName,
                                            const TElementDocXML* Root) const {
  if (!Root) Root = FDocument.Root();
  if (!Root || ElementName.isEmpty()) return nullptr;
  for (const auto& child : Root->Elements()) {
    // Unlike the typed reads, this match is exact and case-sensitive, so "back" does not find
    // "Back".
    if (QAnyStringView::equal(child->Name, ElementName)) return child.get();
  }
  return nullptr;
}

// --- Typed values ----------------------------------------------------------------------------

const TElementDocXML* TProjectFile::valueElement(QAnyStringView TagName,
                                                 const TElementDocXML* ElementDocXML) const {
  if (!ElementDocXML) ElementDocXML = FDocument.Root();
  if (!ElementDocXML) return nullptr;
  // The name is prepared once for the whole loop, not once per child.
  const FoldedName name(TagName);
  for (const auto& child : ElementDocXML->Elements()) {
    // The first match wins; since writes always append, writing the same tag twice leaves the
    // earlier value as the one that reads back.
    if (name.matches(child->Name)) return child.get();
  }
  return nullptr;
}

TElementDocXML* TProjectFile::writeTarget(TElementDocXML* ElementDocXML) {
  // Without an explicit parent and without a root this gives nullptr, and the writers then drop
  // the value without any report.
  return ElementDocXML ? ElementDocXML : FDocument.Root();
}

void TProjectFile::WriteString(const QString& TagName, const QString& Value,
                               TElementDocXML* ElementDocXML) {
  if (TElementDocXML* target = writeTarget(ElementDocXML)) target->AddElement(TagName)->Text = Value;
}

void TProjectFile::WriteInteger(const QString& TagName, qint64 Value,
                                TElementDocXML* ElementDocXML) {
  WriteString(TagName, QString::number(Value), ElementDocXML);
}

void TProjectFile::WriteDouble(const QString& TagName, double Value,
                               TElementDocXML* ElementDocXML) {
  WriteString(TagName, FormatDouble(Value), ElementDocXML);
}

void TProjectFile::WriteBoolean(const QString& TagName, bool Value,
                                TElementDocXML* ElementDocXML) {
  // "-1" reads back as true through ReadBoolean's numeric path.
  WriteString(TagName, Value ? QStringLiteral("-1") : QStringLiteral("0"), ElementDocXML);
}

void TProjectFile::WriteDateTime(const QString& TagName, const QDateTime& Value,
                                 TElementDocXML* ElementDocXML) {
  // The empty text has two characters or fewer, so ReadDateTime returns its default for it.
  if (!Value.isValid()) {
    WriteString(TagName, QString(), ElementDocXML);
    return;
  }
  const QDate date = Value.date();
  const QTime time = Value.time();
  // There is no zero padding: 3 March 2012 at 09:05:07 becomes "3.3.2012 9:5:7".
  WriteString(TagName,
              QStringLiteral("%1.%2.%3 %4:%5:%6")
                  .arg(date.day())
                  .arg(date.month())
                  .arg(date.year())
                  .arg(time.hour())
                  .arg(time.minute())
                  .arg(time.second()),
              ElementDocXML);
}

QString TProjectFile::ReadString(QAnyStringView TagName, const QString& DefaultValue,
                                 const TElementDocXML* ElementDocXML) const {
  const TElementDocXML* element = valueElement(TagName, ElementDocXML);
  return element ? element->Text : DefaultValue;
}

qint64 TProjectFile::ReadInteger(QAnyStringView TagName, qint64 DefaultValue,
                                 const TElementDocXML* ElementDocXML) const {
  const TElementDocXML* element = valueElement(TagName, ElementDocXML);
  qint64 value = 0;
  // A missing element and malformed text both give the default; "12,5", for one, is not integer
  // text.
  return element && ParseInteger(element->Text, &value) ? value : DefaultValue;
}

double TProjectFile::ReadDouble(QAnyStringView TagName, double DefaultValue,
                                const TElementDocXML* ElementDocXML) const {
  const TElementDocXML* element = valueElement(TagName, ElementDocXML);
  double value = 0;
  return element && ParseDouble(element->Text, &value) ? value : DefaultValue;
}

bool TProjectFile::ReadBoolean(QAnyStringView TagName, bool DefaultValue,
                               const TElementDocXML* ElementDocXML) const {
  const TElementDocXML* element = valueElement(TagName, ElementDocXML);
  if (!element) return DefaultValue;
  double number = 0;
  // Numbers come first: "-1", "2" and "0,5" are true, while "0" and "0,0" are false.
  if (ParseDouble(element->Text, &number)) return number != 0;
  const QStringView word = trimmedBlanks(element->Text);
  // Only "true" and "false" in any ASCII case count as words; anything else, such as "yes", gives
  // the default.
  if (sameNameFolded(word, u"true")) return true;
  if (sameNameFolded(word, u"false")) return false;
  return DefaultValue;
}

QDateTime TProjectFile::ReadDateTime(QAnyStringView TagName, const QDateTime& DefaultValue,
                                     const TElementDocXML* ElementDocXML) const {
  const TElementDocXML* element = valueElement(TagName, ElementDocXML);
  // Two characters cannot hold a day, month and year, so such text, including the empty text of an
  // invalid write, gives the default.
  if (!element || element->Text.size() <= 2) return DefaultValue;
  const QDate start = DefaultValue.date();
  // The pieces start as the default's day, month and year, so missing or bad pieces fall back one
  // by one.
  int parts[3] = {start.day(), start.month(), start.year()};
  QStringView datePart = element->Text;
  // Only the text before the first blank is read, so the time written by WriteDateTime is ignored.
  if (const qsizetype blank = datePart.indexOf(u' '); blank >= 0) datePart = datePart.first(blank);
  int index = 0;
  // Pieces beyond the third are ignored; with default 1.1.2000, the text "15.x.2012" keeps month 1
  // and gives 15.1.2012.
  for (QStringView piece : datePart.split(u'.')) {
    if (index == 3) break;
    qint64 number = 0;
    // The range check keeps the narrowing to int exact; an out-of-range piece keeps the default's
    // value.
    if (ParseInteger(piece, &number) && number >= std::numeric_limits<int>::min() &&
        number <= std::numeric_limits<int>::max()) {
      parts[index] = int(number);
    }
    ++index;
  }
  const QDate date(parts[2], parts[1], parts[0]);
  // The year range 1 to 9999 is enforced here; an impossible day such as 30.2.2012 makes the date
  // invalid and gives the default.
  if (!date.isValid() || date.year() < 1 || date.year() > 9999) return DefaultValue;
  return QDateTime(date, QTime(0, 0));
}

bool TProjectFile::TagExists(QAnyStringView TagName, const TElementDocXML* ElementDocXML) const {
  // Names are compared as for reads, with ASCII letters folded.
  return valueElement(TagName, ElementDocXML) != nullptr;
}

}  // namespace tisnar
