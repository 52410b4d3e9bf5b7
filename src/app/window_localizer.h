// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replaces a window's designed texts with those of the language file.
//
// A window's components are its QObject children, depth first in creation order (QActions
// and QMenus included); a child window (a dialog) is a window of its own and is not entered.
// The language key of a component is its object name. Which text each kind of component
// has:
//
// | component                                  | Caption     | Hint        | lines / items  |
// |--------------------------------------------|-------------|-------------|----------------|
// | the window (key "Section.Caption")         | title       |             |                |
// | button, check box, radio button            | text        | tool tip    |                |
// |   (a tool button showing an action: none)  |             |             |                |
// | label on one line                          | text        | tool tip    |                |
// | label broken into lines                    |             | tool tip    | lines: lines   |
// | group box                                  | title       | tool tip    |                |
// | action (not a separator, not a menu's own) | text        | tool tip *  |                |
// | menu                                       | title       | tool tip *  |                |
// | page of a tab widget                       | tab text    | tool tip    |                |
// | combo box, list box, tab bar               |             | tool tip    | items: entries |
// | plain or rich text box                     |             | tool tip    | lines: lines   |
// | any other widget                           |             | tool tip    |                |
//
// * only a tool tip set apart from the caption; one that follows the caption is not a hint.
// Caption2 is the dynamic property `kCaption2Property` of any component that has one. A
// component marked with `kDataTextProperty` shows data and has no texts here.

#include "texts/window_texts.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCoreApplication;
class QObject;
class QWidget;

namespace tisnar {

class IniFile;

/// One localizable text property of a component as the window has it now.
struct ComponentText {
  QObject* object = nullptr;
  QString component;  ///< object name; empty for the window's caption
  TextProperty property = TextProperty::Caption;
  QStringList texts;  ///< one text for Caption, Caption2 and Hint; every line or item else
  std::function<void(const QStringList&)> apply;
  /// Something showing this text has no object name, so no key can reach it.
  bool unnamed = false;
};

/// Every localizable text of a window in the fixed component order, its caption first.
/// Empty texts are left out; so are components marked as data.
std::vector<ComponentText> componentTexts(QWidget* window);

/// Applies the section named like the window's object name: does nothing without a
/// language file, and a missing or blank value leaves the designed text. A window takes its
/// texts once; later calls leave it alone.
void localizeWindow(QWidget* window, const IniFile* language);

/// The main window and every dialog it owns (their dialogs too), each by its own section.
void localizeWindowTree(QWidget* mainWindow, const IniFile* language);

/// From now on every window made later (on use) takes its texts as it is first shown;
/// a window that took them already is left alone.
void localizeWindowsAsShown(QCoreApplication* app, const IniFile* language);

}  // namespace tisnar
