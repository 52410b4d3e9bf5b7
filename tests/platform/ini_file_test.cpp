// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ini_file.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace tisnar {
namespace {

// Encodes without a byte-order mark, since WriteBom is not among the flags, so the UTF-16 cases
// below prepend their own mark.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding) {
  QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
  return encoder.encode(text);
}

// Uses CRLF line ends and Cyrillic text, and serves both the encoding cases and the file that the
// load test writes.
const QString kSample = QStringLiteral("[Version500]\r\nMSG_NOT_FOUND = Не найдено!\r\n");

TEST(IniFile, NamesMatchWithoutRegardToCase) {
  const IniFile ini = IniFile::fromText(
      u"; comment\nstray=before any section\n[Form1]\nForm1.N5.Caption=Файл\n"
      u"[ПРИМЕР]\nКлюч=1\n");
  EXPECT_EQ(ini.value(u"form1", u"FORM1.n5.caption"), "Файл");
  EXPECT_EQ(ini.value(u"пример", u"КЛЮЧ"), "1");
  // "stray" comes before any header, so it belongs to no section and this lookup falls back to the
  // default.
  EXPECT_EQ(ini.value(u"Form1", u"stray", QStringLiteral("none")), "none");
  // Sections keep their file order and their original spelling, and the comment and stray lines
  // before the first header add no section.
  EXPECT_EQ(ini.sections(), QStringList({"Form1", "ПРИМЕР"}));
}

TEST(IniFile, LinesAndValues) {
  // Mixes bare "\r", "\r\n" and "\n" line ends; "=no key" and "not a pair" carry no usable pair
  // and must be dropped.
  const IniFile ini = IniFile::fromText(
      u"[Main]\r  Comp =  5 \r\nDefa=a=b\n=no key\nnot a pair\nComp=second\n[ Other ]\r\n"
      u"[main]\nPriva=3\n[broken\nEmpty=\n");
  EXPECT_EQ(ini.value(u"Main", u"Comp"), "5");      // trimmed, first occurrence wins
  EXPECT_EQ(ini.value(u"Main", u"Defa"), "a=b");    // split at the first "="
  EXPECT_EQ(ini.value(u"Main", u"Priva"), "3");     // a repeated section adds to the first
  EXPECT_EQ(ini.value(u"Main", u"Empty", "x"), ""); // "[broken" is no section header
  // The spaces inside "[ Other ]" are trimmed, so a lower-case lookup of "other" finds it.
  EXPECT_TRUE(ini.hasSection(u"other"));
  // Keys come in insertion order across both "Main" blocks, with the repeated "Comp" listed once.
  EXPECT_EQ(ini.keys(u"MAIN"), QStringList({"Comp", "Defa", "Priva", "Empty"}));
}

TEST(IniFile, EncodingIsChosenByMarkThenByValidity) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"utf-8 with mark", "\xEF\xBB\xBF" + kSample.toUtf8()},
      {"utf-8 without mark", kSample.toUtf8()},
      {"utf-16 le", "\xFF\xFE" + utf16(kSample, QStringConverter::Utf16LE)},
      {"utf-16 be", "\xFE\xFF" + utf16(kSample, QStringConverter::Utf16BE)},
      // the same text in Windows-1251, as an old language file holds it
      {"windows-1251", "[Version500]\r\nMSG_NOT_FOUND = \xCD\xE5 \xED\xE0\xE9\xE4\xE5\xED\xEE!\r\n"},
  };
  // SCOPED_TRACE adds the case name to any failure inside this iteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IniFile::fromBytes(c.bytes).value(u"version500", u"msg_not_found"),
              QStringLiteral("Не найдено!"));
  }
}

TEST(IniFile, Windows1251UpperHalfMatchesTheCodePage) {
  QByteArray all;
  // Builds the 128 bytes 0x80 through 0xFF, one of each, in order.
  for (int b = 0x80; b <= 0xFF; ++b) all += char(b);
  const QString decoded = IniFile::decode(all);
  // Each byte of the upper half decodes to exactly one character.
  ASSERT_EQ(decoded.size(), 128);
  // Offset 0x40 is byte 0xC0, where the 64 letters begin in alphabet order.
  EXPECT_EQ(decoded.mid(0x40), QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                                              "абвгдежзийклмнопрстуфхцчшщъыьэюя"));
  // Each index is the byte value minus 0x80, for example 0xA8 - 0x80 = 0x28.
  EXPECT_EQ(decoded[0xA8 - 0x80], QChar(u'Ё'));
  EXPECT_EQ(decoded[0xB8 - 0x80], QChar(u'ё'));
  EXPECT_EQ(decoded[0xB9 - 0x80], QChar(u'№'));
  EXPECT_EQ(decoded[0x88 - 0x80], QChar(u'€'));
}

TEST(IniFile, GarbageNeverBreaksTheReader) {
  QByteArray noise;
  quint32 x = 12345;
  // A linear congruential step from a fixed seed gives the same 200000 bytes on every run, so a
  // failure repeats exactly.
  for (int i = 0; i < 200000; ++i) {
    x = x * 1103515245u + 12345u;
    noise += char(x >> 24);
  }
  // A 4 MiB value on one line checks that long lines are neither cut nor lost, and that the next
  // section is still found.
  const QByteArray hugeLine = "[S]\nk=" + QByteArray(4 * 1024 * 1024, 'v') + "\n[T]\nz=1\n";
  // Covers a UTF-16 LE mark followed by an odd byte, a bare BE mark, runs of NUL bytes and bracket
  // and "=" junk.
  const QByteArray cases[] = {noise, QByteArray("\xFF\xFE\x00", 3), QByteArray("\xFE\xFF"),
                              QByteArray(1000, '\0'), QByteArray("[[[]]]\n===\n[\n]\n"), hugeLine};
  for (const QByteArray& bytes : cases) {
    const IniFile ini = IniFile::fromBytes(bytes);
    (void)ini.sections();
  }
  const IniFile big = IniFile::fromBytes(hugeLine);
  EXPECT_EQ(big.value(u"S", u"k").size(), 4 * 1024 * 1024);
  EXPECT_EQ(big.value(u"T", u"z"), "1");
}

TEST(IniFile, LoadRefusesMissingAndOversizedFiles) {
  IniFile ini = IniFile::fromText(u"[A]\nb=c\n");
  const QString dir = test::scratchDir();
  // A failed load also clears the text read earlier, which the next check confirms.
  EXPECT_FALSE(ini.load(dir + QStringLiteral("/missing.ini")).ok());
  EXPECT_TRUE(ini.isEmpty());

  const QString big = dir + QStringLiteral("/big.ini");
  QFile file(big);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // One byte over kMaxFileBytes must make load refuse the file.
  ASSERT_TRUE(file.resize(IniFile::kMaxFileBytes + 1));
  file.close();
  EXPECT_FALSE(ini.load(big).ok());

  const QString good = dir + QStringLiteral("/English.ini");
  QFile out(good);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(kSample.toUtf8());
  out.close();
  // The same object still loads a good file after the two failures.
  ASSERT_TRUE(ini.load(good).ok());
  EXPECT_EQ(ini.value(u"Version500", u"MSG_NOT_FOUND"), QStringLiteral("Не найдено!"));
}

}  // namespace
}  // namespace tisnar
