// SPDX-License-Identifier: GPL-3.0-or-later
// Every Russian text the program shows comes from the named texts or is a designed text of a
// window (the window text list, which a language file replaces by component name). This reads
// every source file under src/ and fails on a Cyrillic string literal that is neither, unless
// the short allow-list below says why it may stay.
#include "texts/window_texts.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <vector>

namespace tisnar {
namespace {

const QString kSourceDir = QStringLiteral(TISNAR_SOURCE_DIR "/src/");

// The two tables that hold the texts themselves.
const QStringList kTextTables = {QStringLiteral("texts/named_texts.cpp"),
                                 QStringLiteral("texts/window_text_list.cpp")};

// Literals that may stay where they are: a file or folder (ending in "/") and a pattern the
// whole literal matches.
struct Allowed {
  const char* where;
  const char* pattern;
  const char* reason;
};
const Allowed kAllowed[] = {
    {"platform/platform_texts.cpp", ".*",
     "the platform's sentences before the named texts take over, equal to their defaults"},
    {"batch/", ".*",
     "tisnar-batch speaks English on the command line; Russian only quotes a card's data"},
    {"database/contact_csv.cpp", "[а-яё0-9 .()-]+",
     "column headers of Russian contact exports, matched when reading, never shown"},
    {"card/qr_code_layer.cpp", R"(\(.*\|.*\).*)",
     "patterns of phone and fax labels in the card's text, matched, never shown"},
    {"output/ui/print_window.cpp", "Авто 150 120 100 80 50 30 20 15 10 8 5",
     "the zoom list's designed items, split at the blanks"},
};

struct Literal {
  QString file;  // relative to src/
  int line = 0;
  QString text;  // adjacent literals joined, the common escapes undone
};

bool isCyrillic(QChar c) { return (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё'; }
bool hasCyrillic(const QString& s) { return std::any_of(s.begin(), s.end(), isCyrillic); }

QString unescape(QStringView raw) {
  QString out;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    if (raw[i] != u'\\' || i + 1 == raw.size()) {
      out += raw[i];
      continue;
    }
    const QChar next = raw[++i];
    if (next == u'n') out += u'\n';
    else if (next == u't') out += u'\t';
    else out += next;  // \" \\ \' and anything rarer stands for itself here
  }
  return out;
}

// The string literals of a C++ file outside comments and character literals; literals with
// only blanks or comments between them are one text, as the compiler joins them.
std::vector<Literal> literalsOf(const QString& file, const QString& src) {
  std::vector<Literal> result;
  bool joinable = false;  // nothing but blanks since the last literal
  int line = 1;
  const qsizetype n = src.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = src[i];
    if (c == u'\n') ++line;
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (src.mid(i, 2) == u"//") {
      while (i < n && src[i] != u'\n') ++i;
      continue;
    }
    if (src.mid(i, 2) == u"/*") {
      const qsizetype end = src.indexOf(u"*/", i + 2);
      const qsizetype stop = end < 0 ? n : end + 2;
      line += int(QStringView(src).mid(i, stop - i).count(u'\n'));
      i = stop;
      continue;
    }
    if (c == u'\'' && i > 0 && src[i - 1].isDigit()) {  // a digit separator: 1'000
      ++i;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      qsizetype j = i + 1;
      while (j < n && src[j] != c && src[j] != u'\n') j += src[j] == u'\\' ? 2 : 1;
      if (c == u'"') {
        const QString text = unescape(QStringView(src).mid(i + 1, j - i - 1));
        if (joinable && !result.empty()) result.back().text += text;
        else result.push_back({file, line, text});
        joinable = true;
      } else {
        joinable = false;
      }
      i = j + 1;
      continue;
    }
    // A prefix (u"", u8"", L"") keeps the literal joinable with the one before.
    const bool prefix = (c == u'u' || c == u'U' || c == u'L' || c == u'8') && i + 1 < n &&
                        (src[i + 1] == u'"' || src[i + 1] == u'8' || src[i + 1] == u'\'');
    if (!prefix) joinable = false;
    ++i;
  }
  return result;
}

// A designed text, a memo of designed lines, or a designed text with its number as %1.
bool isDesignedText(const QString& text, const QSet<QString>& designed) {
  if (designed.contains(text)) return true;
  const QStringList lines = text.split(u'\n');
  if (lines.size() > 1 &&
      std::all_of(lines.begin(), lines.end(), [&](const QString& l) { return designed.contains(l); }))
    return true;
  if (!text.contains(u'%')) return false;
  static const QRegularExpression placeholder(QStringLiteral("%\\d"));
  QStringList parts = text.split(placeholder);
  for (QString& part : parts) part = QRegularExpression::escape(part);
  const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".+"))));
  for (const QString& t : designed)
    if (pattern.match(t).hasMatch()) return true;
  return false;
}

std::optional<size_t> allowedBy(const Literal& l) {
  for (size_t i = 0; i < std::size(kAllowed); ++i) {
    const QString where = QString::fromUtf8(kAllowed[i].where);
    const bool inPlace = where.endsWith(u'/') ? l.file.startsWith(where) : l.file == where;
    if (inPlace && QRegularExpression(QRegularExpression::anchoredPattern(
                                          QString::fromUtf8(kAllowed[i].pattern)),
                                      QRegularExpression::DotMatchesEverythingOption)
                       .match(l.text)
                       .hasMatch())
      return i;
  }
  return std::nullopt;
}

std::vector<Literal> cyrillicLiteralsOfTheSources() {
  std::vector<Literal> found;
  QDirIterator it(kSourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString file = path.mid(kSourceDir.size());
    if (kTextTables.contains(file)) continue;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QStringDecoder utf8(QStringDecoder::Utf8);
    for (Literal& l : literalsOf(file, utf8.decode(f.readAll())))
      if (hasCyrillic(l.text)) found.push_back(std::move(l));
  }
  return found;
}

TEST(InlineTexts, TheScannerFindsLiteralsAsTheCompilerJoinsThem) {
  const QString src = QStringLiteral(
      "// \"Комментарий\"\n"
      "x = QStringLiteral(\"Первая \"\n  \"вторая\"); /* \"нет\" */ y = 1'000'000;\n"
      "z = u\"\\\"Цитата\\\"\\n\"; c = '\"'; w = tr(\"Ещё\");\n");
  const std::vector<Literal> found = literalsOf(QStringLiteral("a.cpp"), src);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].text, QStringLiteral("Первая вторая"));
  EXPECT_EQ(found[0].line, 2);
  EXPECT_EQ(found[1].text, QStringLiteral("\"Цитата\"\n"));
  EXPECT_EQ(found[1].line, 4);
  EXPECT_EQ(found[2].text, QStringLiteral("Ещё"));
}

TEST(InlineTexts, EveryRussianLiteralIsANamedOrADesignedText) {
  QSet<QString> designed;
  for (const WindowText& t : windowTexts()) designed.insert(t.text.toString());
  std::vector<bool> used(std::size(kAllowed), false);
  QStringList inline_;
  for (const Literal& l : cyrillicLiteralsOfTheSources()) {
    if (isDesignedText(l.text, designed)) continue;
    if (const auto entry = allowedBy(l)) {
      used[*entry] = true;
      continue;
    }
    inline_ << QStringLiteral("src/%1:%2: %3").arg(l.file).arg(l.line).arg(l.text);
  }
  EXPECT_TRUE(inline_.isEmpty())
      << "Russian texts written where they are used; give each a named text "
         "(src/texts/named_texts.*) or, for stored keys and data, an entry in kAllowed:\n"
      << inline_.join(u'\n').toStdString();
  for (size_t i = 0; i < std::size(kAllowed); ++i) {
    if (QByteArray(kAllowed[i].where).endsWith('/')) continue;  // a whole folder may fall silent
    EXPECT_TRUE(used[i]) << "allow-list entry matches nothing any more: " << kAllowed[i].where
                         << " " << kAllowed[i].pattern;
  }
}

}  // namespace
}  // namespace tisnar
