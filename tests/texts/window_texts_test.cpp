// SPDX-License-Identifier: GPL-3.0-or-later
// The rules by which a language file replaces window texts, and the language template.
#include "texts/window_texts.h"

#include "platform/ini_file.h"
#include "texts/named_texts.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace tisnar {
namespace {

TEST(WindowTexts, KeysJoinWindowComponentAndProperty) {
  // A key joins window, component and property with dots. Traced: an empty component drops its
  // part ("Form1.Caption"), and an indexed property writes its index in lower-case brackets, so
  // Lines with index 2 gives "lines[2]".
  EXPECT_EQ(windowTextKey(u"Form1", u"N5", TextProperty::Caption), "Form1.N5.Caption");
  EXPECT_EQ(windowTextKey(u"Form1", {}, TextProperty::Caption), "Form1.Caption");
  EXPECT_EQ(windowTextKey(u"NewVis", u"Next", TextProperty::Caption2), "NewVis.Next.Caption2");
  EXPECT_EQ(windowTextKey(u"Abouto", u"Memo1", TextProperty::Lines, 2), "Abouto.Memo1.lines[2]");
  EXPECT_EQ(windowTextKey(u"DataVisa", u"List", TextProperty::Items, 0), "DataVisa.List.items[0]");
}

TEST(WindowTexts, CaptionsAreTrimmedAndBrokenAtDoubleBars) {
  // Values are trimmed at both ends, then each "||" becomes a line break. A single bar stays as
  // written, a value of only blanks counts as absent, and "||" alone gives one line break.
  const IniFile ini = IniFile::fromText(
      u"[Form1]\nForm1.Caption=  Визитки  ||  \nForm1.b1.Caption=  Печать||визиток  \n"
      u"Form1.b2.Caption=   \nForm1.b3.Hint=a|b\nForm1.b4.Caption=||\n");
  EXPECT_EQ(localizedCaption(&ini, u"Form1", "Form1.b1.Caption"), "Печать\nвизиток");
  EXPECT_EQ(localizedCaption(&ini, u"Form1", "Form1.b2.Caption"), std::nullopt);
  EXPECT_EQ(localizedCaption(&ini, u"Form1", "Form1.missing.Caption"), std::nullopt);
  EXPECT_EQ(localizedCaption(&ini, u"Form1", "Form1.b3.Hint"), "a|b");  // one bar stays
  EXPECT_EQ(localizedCaption(&ini, u"Form1", "Form1.b4.Caption"), "\n");
  // The window caption takes the value as it stands: no line breaks made.
  EXPECT_EQ(localizedWindowCaption(&ini, u"Form1"), "Визитки  ||");
  // Without a language file, both lookups give nullopt, so the caller keeps its designed text.
  EXPECT_EQ(localizedCaption(nullptr, u"Form1", "Form1.b1.Caption"), std::nullopt);
  EXPECT_EQ(localizedWindowCaption(nullptr, u"Form1"), std::nullopt);
}

TEST(WindowTexts, MemoLinesBlankOnAnEmptyValueAndStayWithoutAKey) {
  // Traced against four designed lines: lines[0] is empty and gives an empty line, lines[1] is
  // trimmed and broken at "||", lines[2] has no key so "три" stays, and the value "fsdef" at
  // lines[3] leaves "четыре" in place.
  const IniFile ini = IniFile::fromText(
      u"[Abouto]\nAbouto.Memo.lines[0]=\nAbouto.Memo.lines[1]= Вторая||строка \n"
      u"Abouto.Memo.lines[3]=fsdef\nAbouto.Memo.lines[4]=Пятая\n");
  const QStringList designed = {"один", "два", "три", "четыре"};
  EXPECT_EQ(localizedLines(&ini, u"Abouto", u"Memo", designed),
            QStringList({"", "Вторая\nстрока", "три", "четыре"}));  // no fifth line is added
  EXPECT_EQ(localizedLines(nullptr, u"Abouto", u"Memo", designed), designed);
}

TEST(WindowTexts, ItemsReplaceOnlyExistingEntriesWithNonEmptyValues) {
  // Only entries that already exist are replaced, and only by non-blank values. Traced: items[1]
  // holds only blanks, so "b" stays; items[5] lies past the three entries and is dropped.
  const IniFile ini = IniFile::fromText(
      u"[DataVisa]\nDataVisa.L.items[0]=One\nDataVisa.L.items[1]=  \n"
      u"DataVisa.L.items[5]=Six\n");
  EXPECT_EQ(localizedItems(&ini, u"DataVisa", u"L", {"a", "b", "c"}),
            QStringList({"One", "b", "c"}));
}

// A translator's file arrives in the Russian code page without a mark, or as UTF-16 with one.
TEST(WindowTexts, LanguageFilesInOtherEncodings) {
  // The same text is encoded twice: once as windows-1251 with no mark, and once as UTF-16LE behind
  // its byte-order mark. Both must load to the same Cyrillic caption.
  const QString text = QStringLiteral("[Form1]\r\nForm1.btnPrint.Caption=Печать\r\n");
  QStringEncoder cp1251("windows-1251");
  QStringEncoder utf16(QStringConverter::Utf16LE);
  const QByteArray files[] = {QByteArray(cp1251.encode(text)),
                              QByteArray("\xFF\xFE") + QByteArray(utf16.encode(text))};
  for (const QByteArray& bytes : files) {
    const IniFile ini = IniFile::fromBytes(bytes);
    // The section and key are given in a case that differs from the file's ("form1", "FORM1"), so
    // the lookup must ignore case in both.
    EXPECT_EQ(localizedCaption(&ini, u"form1", "FORM1.btnPrint.Caption"), "Печать");
  }
}

TEST(WindowTexts, TemplateHoldsEveryNamedTextAndEveryWindowText) {
  // The template goes into a scratch folder, which keeps the source tree untouched.
  const QString path = QDir(test::scratchDir()).filePath(QStringLiteral("English.ini"));
  ASSERT_TRUE(writeLanguageTemplate(path).ok());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The template starts with the UTF-8 byte-order mark.
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const IniFile ini = IniFile::fromBytes(bytes);
  for (int i = 0; i < kNamedTextCount; ++i)
    EXPECT_TRUE(ini.hasKey(kNamedTextSection, namedTextKey(NamedText(i))));
  for (QStringView section : kWindowSections) EXPECT_TRUE(ini.hasSection(section));
  ASSERT_FALSE(windowTexts().empty());
  // For each window text, the template's value, with "||" turned back into line breaks, equals the
  // designed text trimmed. Multi-line designed texts are therefore written with "||" in place of
  // each break.
  for (const WindowText& t : windowTexts()) {
    QString designed = t.text.toString();
    EXPECT_EQ(ini.value(t.section, windowTextKey(t)).replace(QStringLiteral("||"), QStringLiteral("\n")),
              designed.trimmed())
        << qPrintable(windowTextKey(t));
  }
  // A path inside a folder that does not exist gives a status that is not ok.
  EXPECT_FALSE(writeLanguageTemplate(path + QStringLiteral("/no/such/folder.ini")).ok());
}

}  // namespace
}  // namespace tisnar
