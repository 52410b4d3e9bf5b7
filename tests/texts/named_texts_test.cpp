// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/named_texts.h"

#include "platform/image_loader.h"
#include "platform/ini_file.h"
#include "platform/platform_texts.h"

#include <gtest/gtest.h>

namespace tisnar {
namespace {

// Builds a table from language-file text held in memory, the same way the program builds one from
// a file read from disk.
NamedTexts loadFrom(QStringView iniText) {
  const IniFile ini = IniFile::fromText(iniText);
  return NamedTexts::fromLanguageFile(&ini);
}

TEST(NamedTexts, WithoutLanguageFileEveryTextIsBuiltIn) {
  // A null language file means none was read, so each id answers with its built-in Russian text.
  const NamedTexts texts = NamedTexts::fromLanguageFile(nullptr);
  EXPECT_EQ(texts.text(NamedText::APP_TITLE), "Тиснар");
  EXPECT_EQ(texts.text(NamedText::MSG_SAVE_PROJECT), "Сохранить текущий проект?");
  EXPECT_EQ(texts.text(NamedText::MSG_NOT_FOUND), "Не найдено.");
  // the texts shown joined with a name carry their blank already
  EXPECT_EQ(texts.text(NamedText::MSG_DEL_GENERAL), "Вы действительно хотите удалить ");
  EXPECT_EQ(texts.text(NamedText::MSG_SPEC_FOUND2), " Открыть найденную запись?");
  // namedText reads the installed, process-wide table rather than `texts`, so this holds only
  // while the defaults are installed. The later tests that install a language file put
  // NamedTexts() back before they end.
  EXPECT_EQ(namedText(NamedText::CAPTION_STATUS_BADGE), "Бейдж");  // the installed default
}

TEST(NamedTexts, KeysRoundTripAndLookUpWithoutRegardToCase) {
  // Walks every id from 0 to kNamedTextCount-1. Each key must map back to its own id, and each id
  // must have a non-empty default, so a new id that lacks either one fails here.
  for (int i = 0; i < kNamedTextCount; ++i) {
    const auto id = NamedText(i);
    EXPECT_EQ(namedTextFromKey(namedTextKey(id)), id);
    EXPECT_FALSE(builtInText(id).isEmpty()) << namedTextKey(id).toStdString();
  }
  const NamedTexts texts;
  // Lookup by a key string ignores case, so the lower-case key finds its text. An unknown key
  // gives nullopt rather than an empty string.
  EXPECT_EQ(texts.text(u"caption_status_bc"), QStringLiteral("Визитная карта"));
  EXPECT_EQ(texts.text(u"MSG_NO_SUCH_TEXT"), std::nullopt);
}

TEST(NamedTexts, LanguageFileValuesFollowTheLoadingRules) {
  // Each case is one line under the header "[version500]", so the section name is matched without
  // regard to case too. Traced: "one|two|three" becomes "one\ntwo|three", "|Text" trims to "Text",
  // and "  Open it?" keeps a single leading blank.
  const struct {
    const char* why;
    QString line;  // in section Version500
    NamedText id;
    QString expected;
  } cases[] = {
      {"plain value", "MSG_NOT_FOUND=Not found.", NamedText::MSG_NOT_FOUND, "Not found."},
      {"only the first bar breaks", "MSG_OBREZ=one|two|three", NamedText::MSG_OBREZ,
       "one\ntwo|three"},
      {"blanks only", "MSG_NOT_FOUND=   ", NamedText::MSG_NOT_FOUND, "Не найдено."},
      {"empty", "APP_TITLE=", NamedText::APP_TITLE, "Тиснар"},
      {"bar at the edge trims away", "CAPTION_TEXT=|Text", NamedText::CAPTION_TEXT, "Text"},
      {"appended blank", "MSG_COMPANY_FOUND1=Company found", NamedText::MSG_COMPANY_FOUND1,
       "Company found "},
      {"prepended blank", "MSG_COMPANY_FOUND2=  Open it?", NamedText::MSG_COMPANY_FOUND2,
       " Open it?"},
      {"key case ignored", "msg_save_project=Save?", NamedText::MSG_SAVE_PROJECT, "Save?"},
      {"missing key", "OTHER=x", NamedText::ITEM_NEW, "Новая"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const NamedTexts texts = loadFrom(QStringLiteral("[version500]\n") + c.line + u'\n');
    EXPECT_EQ(texts.text(c.id), c.expected);
  }
}

TEST(NamedTexts, DamagedLanguageFileFallsBackToBuiltIns) {
  // None of these three inputs yields a usable entry: binary bytes with an unclosed section header
  // (28 bytes, the NUL counted), a key outside Version500, and a byte-order mark followed by a
  // lone zero byte.
  const QByteArray cases[] = {
      QByteArray("\x00\xff\x13garbage[Version500\nAPP_TITLE", 28),
      QByteArray("[Other]\nAPP_TITLE=Wrong section\n"),
      QByteArray("\xFF\xFE\x00"),
  };
  for (const QByteArray& bytes : cases) {
    const IniFile ini = IniFile::fromBytes(bytes);
    const NamedTexts texts = NamedTexts::fromLanguageFile(&ini);
    for (int i = 0; i < kNamedTextCount; ++i) {
      // The expected value comes from a default-constructed table, not a written-out string, so
      // every id is checked against its own default.
      EXPECT_EQ(texts.text(NamedText(i)), NamedTexts().text(NamedText(i)));
    }
  }
}

TEST(NamedTexts, InstalledTableIsWhatTheProgramUses) {
  // Installing replaces the table that namedText reads. Putting NamedTexts() back keeps the
  // defaults in place for the tests that run afterwards.
  installNamedTexts(loadFrom(u"[Version500]\nAPP_TITLE=Tisnar\n"));
  EXPECT_EQ(namedText(NamedText::APP_TITLE), "Tisnar");
  installNamedTexts(NamedTexts());
  EXPECT_EQ(namedText(NamedText::APP_TITLE), "Тиснар");
}

// The platform layer below the named texts says the same as they do before a language file is
// read, and the language file's words once it is.
TEST(NamedTexts, ThePlatformsSentencesAreNamedTexts) {
  for (int i = 0; i < kPlatformTextCount; ++i) {
    const auto id = PlatformText(i);
    // Each platform sentence equals the default of the named text it maps to, so the platform
    // layer says the same thing before any language file is read.
    EXPECT_EQ(builtInPlatformText(id), builtInText(namedTextOf(id))) << namedTextKey(namedTextOf(id)).toStdString();
  }
  installNamedTexts(loadFrom(u"[Version500]\nMSG_IMAGE_FILE_NOT_FOUND=Picture %1 not found.\n"));
  QImage image;
  // The path cannot exist, so loading fails. The message comes from the installed named text, with
  // %1 filled by the file name "logo.png" and not by the full path.
  const Status missing = loadImageFile(QStringLiteral("/nonexistent/logo.png"), &image);
  EXPECT_EQ(missing.message(), "Picture logo.png not found.");
  installNamedTexts(NamedTexts());
  // Once the defaults are reinstalled, platformText gives the Russian default again, with its
  // placeholder still unfilled.
  EXPECT_EQ(platformText(PlatformText::ImageFileNotFound), "Файл изображения «%1» не найден.");
}

TEST(NamedTexts, DataFieldsHaveTagsAndSamples) {
  // Tags start at 10 and rise by one per field in table order. A field inserted in the middle
  // shifts every later tag and fails this test.
  int tag = 10;
  for (const DataFieldInfo& field : kDataFields) {
    EXPECT_EQ(field.tag, tag++);
    EXPECT_FALSE(field.sample.isEmpty());
  }
  EXPECT_EQ(dataFieldSampleText(u"vnCompany"), "Smart Systems");
  EXPECT_TRUE(dataFieldSampleText(u"vnEmail").startsWith(u"E-mail: "));
  // An unknown field name gives an empty string.
  EXPECT_EQ(dataFieldSampleText(u"vnNothing"), QString());
}

}  // namespace
}  // namespace tisnar
