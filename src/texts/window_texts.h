// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts a window is designed with (captions, hints, memo lines, list items) and the rules
// by which a language file replaces them. Widget-free, so that `tisnar-batch` can write a
// language template and the rules are testable without a window.

#include "platform/status.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <span>

namespace tisnar {

class IniFile;

/// Which text of a component a language key replaces.
enum class TextProperty { Caption, Caption2, Hint, Lines, Items };

/// The name of a property as it stands in a key ("Caption", "lines", ...).
QStringView textPropertyName(TextProperty property);

/// The section of every window, named like the window (its object name); the print check
/// ("Preflight") is the one window the program added to the designed set.
inline constexpr std::array<QStringView, 20> kWindowSections = {
    u"Form1",        u"NewVis",    u"DataVisa", u"FmTextur",  u"VsPictura",
    u"Full",         u"CropLa",    u"VisLogos", u"VisTemps",  u"MasterForm",
    u"PrintPreview", u"SavedVisa", u"ProCap",   u"FindData",  u"StartForm",
    u"Abouto",       u"ShemColor", u"ExceptionForm", u"FirstStartForm",
    u"Preflight"};

/// Whether a window's object name is one of the sections above.
bool isWindowSection(QStringView name);

/// A widget that shows data rather than designed texts (a font list, a folder's entries)
/// carries this dynamic property set to true; its items are never localized.
inline constexpr char kDataTextProperty[] = "tisnarDataText";
/// A widget with a second caption (shown in another state) keeps it in this dynamic property.
inline constexpr char kCaption2Property[] = "caption2";

/// Gives a component the object name its language keys use, in the expression that makes it.
template <typename T>
T* named(T* component, const char* name) {
  component->setObjectName(QLatin1String(name));
  return component;
}

/// One localizable text of a window as designed: an empty `component` is the window's own
/// caption; `index` counts lines and items from 0 and is -1 for the other properties.
struct WindowText {
  QStringView section;
  QStringView component;
  TextProperty property;
  int index;
  QStringView text;
};

/// Every localizable text of every window, in each window's component order. The list is
/// written from the real windows (see the window tests) and checked against them.
std::span<const WindowText> windowTexts();

/// The language key of a text: "Form1.Caption", "Form1.N5.Caption", "NewVis.Memo.lines[0]".
QString windowTextKey(QStringView section, QStringView component, TextProperty property,
                      int index = -1);
inline QString windowTextKey(const WindowText& t) {
  return windowTextKey(t.section, t.component, t.property, t.index);
}

/// A caption, second caption, hint or item read from a language file: trimmed, every "||" a
/// line break. Nothing when the result is empty (the designed text stays).
std::optional<QString> localizedCaption(const IniFile* language, QStringView section,
                                        const QString& key);
/// The window caption: used unchanged (no trimming, no line breaks) when not empty.
std::optional<QString> localizedWindowCaption(const IniFile* language, QStringView section);
/// Memo lines: each existing line is read with the default "fsdef", trimmed, "||" made line
/// breaks; any result but "fsdef" replaces the line, an empty one too. Lines are never added.
QStringList localizedLines(const IniFile* language, QStringView section, QStringView component,
                           const QStringList& lines);
/// List items: a non-empty value replaces the item; items are never added or removed, and
/// keys beyond the current count are not read.
QStringList localizedItems(const IniFile* language, QStringView section, QStringView component,
                           const QStringList& items);

/// The language file as the program is designed: section "Version500" with every named text,
/// then every window's section with its designed texts ("||" for line breaks), UTF-8 with a
/// byte-order mark, written whole or not at all. Loading it unchanged changes nothing.
QByteArray languageTemplate();
Status writeLanguageTemplate(const QString& path);

}  // namespace tisnar
