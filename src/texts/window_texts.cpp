// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/window_texts.h"

#include "platform/ini_file.h"
#include "texts/named_texts.h"

#include <QSaveFile>

#include <algorithm>

namespace tisnar {

namespace {

// Sentinel default for memo-line lookups. Only a value that still equals it after trimming leaves
// the designed line in place.
constexpr QStringView kUnchangedLine = u"fsdef";

// The language files mark a line break inside a caption with "||".
QString withLineBreaks(QString value) {
  // Trimming comes before the replacement, so "  a||b " becomes "a\nb". A value of only spaces
  // becomes empty: localizedCaption then returns nothing, while localizedLines uses it as an empty
  // line.
  value = value.trimmed();
  value.replace(QStringLiteral("||"), QStringLiteral("\n"));
  return value;
}

// The opposite, for writing a designed text as a value: a line break becomes "||", and the
// text stays on one line of the file whatever it holds.
QString asValue(QStringView text, QStringView lineBreak = u"||") {
  QString value = text.toString();
  // "\r\n" is replaced before a lone '\n', so a Windows break gives one separator, not two. A
  // stray '\r' becomes a space so the value stays on one line. Example: "a\r\nb\rc" gives "a||b
  // c".
  value.replace(QStringLiteral("\r\n"), lineBreak.toString());
  value.replace(u'\n', lineBreak.toString());
  value.replace(u'\r', u' ');
  return value;
}

}  // namespace

// Lines and Items use lower-case names, unlike the others. The return after the switch covers a
// value outside the enum, which falls back to "Caption".
QStringView textPropertyName(TextProperty property) {
  switch (property) {
    case TextProperty::Caption: return u"Caption";
    case TextProperty::Caption2: return u"Caption2";
    case TextProperty::Hint: return u"Hint";
    case TextProperty::Lines: return u"lines";
    case TextProperty::Items: return u"items";
  }
  return u"Caption";
}

// Exact, case-sensitive comparison against each listed section name in turn.
bool isWindowSection(QStringView name) {
  return std::any_of(kWindowSections.begin(), kWindowSections.end(),
                     [name](QStringView s) { return s == name; });
}

// Trace: ("NewVis", "Memo", Lines, 0) gives "NewVis" + ".Memo" + ".lines" + "[0]". An empty
// component adds no dot, giving "Form1.Caption". The index is appended only for Lines and Items,
// so the default -1 never appears in a key.
QString windowTextKey(QStringView section, QStringView component, TextProperty property,
                      int index) {
  QString key = section.toString();
  if (!component.isEmpty()) key += u'.' + component.toString();
  key += u'.' + textPropertyName(property).toString();
  if (property == TextProperty::Lines || property == TextProperty::Items)
    key += u'[' + QString::number(index) + u']';
  return key;
}

std::optional<QString> localizedCaption(const IniFile* language, QStringView section,
                                        const QString& key) {
  if (!language) return std::nullopt;
  const QString value = withLineBreaks(language->value(section, key));
  if (value.isEmpty()) return std::nullopt;
  return value;
}

// Unlike localizedCaption, the value skips withLineBreaks. Surrounding spaces and "||" stay
// literal, and a value of only spaces counts as non-empty and replaces the caption.
std::optional<QString> localizedWindowCaption(const IniFile* language, QStringView section) {
  if (!language) return std::nullopt;
  const QString value =
      language->value(section, windowTextKey(section, {}, TextProperty::Caption));
  if (value.isEmpty()) return std::nullopt;
  return value;
}

// Only indexes below the current count are looked up, so a key past the last line is never read.
// Any value other than the sentinel, after trimming and "||" handling, overwrites its line.
QStringList localizedLines(const IniFile* language, QStringView section, QStringView component,
                           const QStringList& lines) {
  QStringList result = lines;
  if (!language) return result;
  for (int i = 0; i < result.size(); ++i) {
    const QString key = windowTextKey(section, component, TextProperty::Lines, i);
    const QString value = withLineBreaks(language->value(section, key, kUnchangedLine.toString()));
    if (value != kUnchangedLine) result[i] = value;
  }
  return result;
}

// Items go through localizedCaption, so an empty or blank value keeps the designed item, unlike
// memo lines.
QStringList localizedItems(const IniFile* language, QStringView section, QStringView component,
                           const QStringList& items) {
  QStringList result = items;
  if (!language) return result;
  for (int i = 0; i < result.size(); ++i) {
    const QString key = windowTextKey(section, component, TextProperty::Items, i);
    if (auto value = localizedCaption(language, section, key)) result[i] = *value;
  }
  return result;
}

// Writes the named-text section first, then each window section in kWindowSections order, with
// CRLF line ends. Each section scans the whole windowTexts() list and keeps its own entries in
// list order. A text whose section is not in kWindowSections is never written.
QByteArray languageTemplate() {
  QString text;
  text += u'[' + kNamedTextSection.toString() + QStringLiteral("]\r\n");
  for (int i = 0; i < kNamedTextCount; ++i) {
    // Each index from 0 to kNamedTextCount - 1 is cast to a NamedText id.
    const auto id = NamedText(i);
    // A named text breaks its line at the first single "|".
    text += namedTextKey(id) + u'=' + asValue(builtInText(id), u"|") + QStringLiteral("\r\n");
  }
  const std::span<const WindowText> texts = windowTexts();
  for (QStringView section : kWindowSections) {
    text += QStringLiteral("\r\n[") + section.toString() + QStringLiteral("]\r\n");
    for (const WindowText& t : texts) {
      if (t.section != section) continue;
      text += windowTextKey(t) + u'=' + asValue(t.text) + QStringLiteral("\r\n");
    }
  }
  // The byte-order mark goes in front of the UTF-8 encoded text.
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

Status writeLanguageTemplate(const QString& path) {
  // QSaveFile writes to a temporary file and replaces the file at the path only on commit, so a
  // failure leaves any existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return Status::failure(QStringLiteral("Cannot write %1").arg(path), file.errorString());
  const QByteArray bytes = languageTemplate();
  // A short write counts as a failure, and commit is then not attempted. Both failure paths report
  // the file's own error string.
  if (file.write(bytes) != bytes.size() || !file.commit())
    return Status::failure(QStringLiteral("Cannot write %1").arg(path), file.errorString());
  return {};
}

}  // namespace tisnar
