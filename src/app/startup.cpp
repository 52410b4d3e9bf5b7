// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/debug_binding.h"
#include "app/editor_binding.h"
#include "app/error_report_window.h"
#include "app/main_window.h"
#include "app/picture_binding.h"
#include "app/preflight_binding.h"
#include "app/qr_binding.h"
#include "documents/card_controller.h"
#include "editor/card_editor.h"
#include "output/ui/print_commands.h"
#include "texts/named_texts.h"

#include <QDebug>
#include <QFileInfo>
#include <QLocale>

namespace tisnar {

namespace {

// A function-local static, created on first use; it holds at most one language file for the whole
// process until exit.
std::unique_ptr<IniFile>& loadedLanguage() {
  static std::unique_ptr<IniFile> file;
  return file;
}

}  // namespace

// Code 0 and any code not listed here give "English.ini".
QString languageFileName(int code) {
  switch (code) {
    case 1: return QStringLiteral("French.ini");
    case 2: return QStringLiteral("German.ini");
    case 3: return QStringLiteral("Italian.ini");
    case 4: return QStringLiteral("Polish.ini");
    case 5: return QStringLiteral("Russian.ini");
    case 6: return QStringLiteral("Spanish.ini");
    case 999: return QStringLiteral("Custom.ini");
    default: return QStringLiteral("English.ini");
  }
}

void loadLanguage(const QString& programFolder, int code) {
  // The previous file is dropped first, so a missing or refused new file leaves no file loaded
  // rather than the old one.
  loadedLanguage().reset();
  const QString path = programFolder + QStringLiteral("Lang/") + languageFileName(code);
  // A file that does not exist is skipped without a warning; only a file that fails to load is
  // reported.
  if (QFileInfo(path).isFile()) {
    auto file = std::make_unique<IniFile>();
    // A file that cannot be read counts as absent: the built-in texts stay.
    if (const Status loaded = file->load(path); loaded.ok()) {
      loadedLanguage() = std::move(file);
    } else {
      qWarning("Language file refused, built-in texts kept: %s (%s)", qUtf8Printable(path),
               qUtf8Printable(loaded.message() + u' ' + loaded.details()));
    }
  }
  // Runs in every case, with a null file when nothing was loaded, so the named texts are always
  // set again.
  installNamedTexts(NamedTexts::fromLanguageFile(loadedLanguage().get()));
}

const IniFile* languageFile() { return loadedLanguage().get(); }

void useDecimalComma() {
  // The Russian locale gives the decimal comma. With the group separator omitted, 1234.5 is shown
  // as "1234,5", not "1 234,5".
  QLocale locale(QLocale::Russian, QLocale::Russia);
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QLocale::setDefault(locale);
}

DataRoots prepareDataRoots() {
  DataRoots roots = CurrentDataRoots();
  // Only the user data folder is created; the other root is returned unchanged.
  ForceFolders(roots.userDataFolder);
  return roots;
}

MainWindowParts wireMainWindow(MainWindow& window, const DataRoots& roots, RecordStore& records,
                               const StartCard& start) {
  MainWindowParts parts;
  // The controller is made first, because the editor and every binding below take it.
  parts.controller = new CardController(roots, &window);
  CardController& controller = *parts.controller;
  parts.editor = new CardEditor(controller, controller.reporter(), roots, &window);
  bindEditor(window, *parts.editor, start);
  parts.exports = installExportCommands(window, controller);
  parts.prints = installPrintCommands(window, controller);
  // The record store is held by pointer, so records must outlive the print commands.
  parts.prints->setRecordStore(&records);
  // The preflight binding has to run after both export and print commands exist, since it installs
  // its gate into them.
  bindPreflight(window, controller, parts.exports, parts.prints);
  parts.database = installDatabaseCommands(window, controller, records);
  parts.catalogues = bindCatalogues(window, controller, start);
  // The picture binding needs the editor, for its background and object pages.
  parts.pictures = bindPictureCatalogues(window, controller, *parts.editor);
  bindQrCode(window, controller);
  bindDebugCommands(window, controller);
  installErrorReport(window, controller);
  return parts;
}

}  // namespace tisnar
