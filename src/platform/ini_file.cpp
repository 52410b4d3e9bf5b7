// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ini_file.h"
#include "platform/platform_texts.h"

#include <QFile>
#include <QStringDecoder>

#include <array>

namespace tisnar {

namespace {

// Windows-1251, upper half. Written out so that decoding does not depend on whether the Qt
// build carries ICU; 0x98 is unassigned in that code page.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// Each byte becomes exactly one UTF-16 unit, so the string is sized to the byte count up front and
// filled in place; bytes below 0x80 keep their code point, the rest index the table at byte minus
// 0x80, so 0xC0 reads entry 0x40.
QString decodeCp1251(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    *out++ = byte < 0x80 ? QChar(byte) : QChar(kCp1251High[byte - 0x80]);
  }
  return text;
}

// Stateless decoding treats the bytes as one complete chunk, so a sequence cut off at the end is
// not held back for a later call.
QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes) {
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  return decoder.decode(bytes);
}

QString foldCase(QStringView name) { return name.toString().toCaseFolded(); }

}  // namespace

QString IniFile::decode(const QByteArray& bytes) {
  const QByteArrayView view(bytes);
  // The byte-order mark decides the encoding and is cut off, so it never reaches the first line.
  if (view.startsWith("\xEF\xBB\xBF")) return decodeWith(QStringConverter::Utf8, view.sliced(3));
  if (view.startsWith("\xFF\xFE")) return decodeWith(QStringConverter::Utf16LE, view.sliced(2));
  if (view.startsWith("\xFE\xFF")) return decodeWith(QStringConverter::Utf16BE, view.sliced(2));

  // Without a mark, a decode that reports no error counts as UTF-8; a single invalid sequence
  // anywhere, such as a lone 0xC0 byte, sends the whole file to code page 1251. Pure ASCII reads
  // the same either way.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(view);
  if (!utf8.hasError()) return text;
  return decodeCp1251(view);
}

QString IniFile::decodeWindows1251(QByteArrayView bytes) { return decodeCp1251(bytes); }

IniFile IniFile::fromBytes(const QByteArray& bytes) { return fromText(decode(bytes)); }

IniFile IniFile::fromText(QStringView text) {
  IniFile ini;
  qsizetype current = -1;  // keys before the first section belong nowhere
  qsizetype pos = 0;
  const qsizetype size = text.size();
  // Lines end at "\n", "\r" or "\r\n"; each pass cuts out one line, trims it and moves pos past
  // its break, so "a\r\nb" yields "a" then "b".
  while (pos < size) {
    qsizetype end = pos;
    while (end < size && text[end] != u'\n' && text[end] != u'\r') ++end;
    const QStringView line = text.sliced(pos, end - pos).trimmed();
    pos = end;
    if (pos < size && text[pos] == u'\r') ++pos;
    if (pos < size && text[pos] == u'\n') ++pos;

    // A ";" is a comment only at the start of the trimmed line; one further on stays part of the
    // value.
    if (line.isEmpty() || line.front() == u';') continue;
    if (line.front() == u'[') {
      // A line opening with "[" but not closing with "]" is dropped and leaves the current section
      // as it was.
      if (line.back() != u']') continue;
      // Blanks inside the brackets go, so "[ General ]" names "General".
      const QStringView name = line.sliced(1, line.size() - 2).trimmed();
      const QString folded = foldCase(name);
      const auto found = ini.sectionIndex_.constFind(folded);
      if (found != ini.sectionIndex_.cend()) {
        current = found.value();  // a repeated section adds to the first one
      } else {
        current = qsizetype(ini.sections_.size());
        ini.sections_.push_back(Section{name.toString(), {}, {}});
        ini.sectionIndex_.insert(folded, current);
      }
      continue;
    }
    // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c".
    const qsizetype equals = line.indexOf(u'=');
    // Keys before any section, lines without "=" and lines starting with it are dropped.
    if (current < 0 || equals <= 0) continue;
    const QStringView key = line.first(equals).trimmed();
    if (key.isEmpty()) continue;
    ini.addEntry(current, key.toString(), line.sliced(equals + 1).trimmed().toString());
  }
  return ini;
}

// Keys are compared case-folded; a key already in the section keeps its first value and position,
// and later repeats are ignored.
void IniFile::addEntry(qsizetype section, QString key, QString value) {
  Section& target = sections_[size_t(section)];
  const QString folded = foldCase(key);
  if (target.index.contains(folded)) return;
  target.index.insert(folded, qsizetype(target.entries.size()));
  target.entries.push_back(Entry{std::move(key), std::move(value)});
}

Status IniFile::load(const QString& path) {
  *this = IniFile();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return Status::failure(platformText(PlatformText::FileNotOpened).arg(path),
                           file.errorString());
  }
  // The reported size is checked before reading, so an oversized file costs no memory.
  if (file.size() > kMaxFileBytes) {
    return Status::failure(platformText(PlatformText::FileTooLarge).arg(path),
                           QStringLiteral("%1 bytes").arg(file.size()));
  }
  // Reading one byte past the limit shows whether the device held more than it reported.
  const QByteArray bytes = file.read(kMaxFileBytes + 1);
  if (bytes.size() > kMaxFileBytes) {  // a device that reported a wrong size
    return Status::failure(platformText(PlatformText::FileTooLarge).arg(path));
  }
  *this = fromBytes(bytes);
  return {};
}

// The pointer points into sections_ and lasts only until the content is replaced, by load or
// assignment.
const IniFile::Section* IniFile::findSection(QStringView name) const {
  const auto found = sectionIndex_.constFind(foldCase(name));
  return found == sectionIndex_.cend() ? nullptr : &sections_[size_t(found.value())];
}

QString IniFile::value(QStringView section, QStringView key, const QString& defaultValue) const {
  const Section* s = findSection(section);
  if (!s) return defaultValue;
  const auto found = s->index.constFind(foldCase(key));
  return found == s->index.cend() ? defaultValue : s->entries[size_t(found.value())].value;
}

bool IniFile::hasKey(QStringView section, QStringView key) const {
  const Section* s = findSection(section);
  return s && s->index.contains(foldCase(key));
}

bool IniFile::hasSection(QStringView section) const { return findSection(section) != nullptr; }

// Names keep the spelling of their first occurrence, in file order.
QStringList IniFile::sections() const {
  QStringList names;
  names.reserve(qsizetype(sections_.size()));
  for (const Section& s : sections_) names << s.name;
  return names;
}

QStringList IniFile::keys(QStringView section) const {
  QStringList names;
  if (const Section* s = findSection(section)) {
    for (const Entry& e : s->entries) names << e.key;
  }
  return names;
}

}  // namespace tisnar
