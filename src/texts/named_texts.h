// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include "platform/platform_texts.h"
#include "tisnar_version.h"

#include <array>
#include <optional>

namespace tisnar {

class IniFile;

/// The localizable messages and captions. Each has a key (the enumerator's name spelt as in
/// the language file, e.g. "MSG_SAVE_PROJECT") and a built-in Russian value.
enum class NamedText {
  APP_TITLE,
  CAPTION_IMAGE,
  CAPTION_SHAPE,
  CAPTION_LINE,
  CAPTION_TEXT,
  CAPTION_STATUS_BC,
  CAPTION_STATUS_CONTACT,
  CAPTION_STATUS_COMPANY,
  CAPTION_STATUS_BADGE,
  CAPTION_DEFAULT_TEXT,
  CAPTION_EXCEPTION,
  CAPTION_BOX_ANIMAL,
  CAPTION_BOX_PHOTO,
  CAPTION_BOX_AUTO,
  CAPTION_BOX_BEAUTY,
  CAPTION_BOX_COMPUTER,
  CAPTION_BOX_CUSTOM,
  CAPTION_BOX_FLOWER,
  CAPTION_BOX_FOOD,
  CAPTION_BOX_GOVERMENT,
  CAPTION_BOX_MEDICAL,
  CAPTION_BOX_TOURIZM,
  CAPTION_BOX_TECHNIK,
  CAPTION_BOX_EDUCATION,
  CAPTION_BOX_SPORT,
  CAPTION_BOX_MISC,
  CAPTION_BOX_CONSTRUCTION,
  CAPTION_BOX_REALTY,
  CAPTION_BOX_WITH_PHOTO,
  CAPTION_BOX_CUSTOM_TEMPLATES,
  CAPTION_BOX_SIMPLE,
  CAPTION_BOX_UNIVERSAL,
  CAPTION_BOX_PHOTO_AND_VIDEO,
  CAPTION_BOX_DOCTOR,
  CAPTION_BOX_LAWYER,
  CAPTION_BOX_PSYCHOLOGIST,
  CAPTION_BOX_THEMED,
  CAPTION_COMPANY,
  CAPTION_PERSON,
  CAPTION_SLOGAN,
  CAPTION_JOB,
  CAPTION_ADDRESS,
  CAPTION_PHONE,
  CAPTION_INFORMATION,
  CAPTION_SITE,
  CAPTION_CREATE_CARD,
  CAPTION_NEXT,
  ITEM_NEW_COMPANY,
  ITEM_NEW_PERSON,
  ITEM_NEW_SPEC,
  ITEM_NEW,
  MSG_DEL_LAYER,
  MSG_FILE_NOT_FOUND,
  MSG_SAVE_PROJECT,
  MSG_TO_MANY_LAYERS,
  MSG_DEL_PROJECT,
  MSG_DEL_IMAGE,
  MSG_VERTICAL_CARD,
  MSG_OBREZ,
  MSG_ENTER_COMPANY,
  MSG_ENTER_SPEC,
  MSG_ENTER_NAME,
  MSG_SAVE_CHANGES,
  MSG_DEL_COMPANY,
  MSG_DEL_PERSON,
  MSG_DEL_SPEC,
  MSG_DEL_GENERAL,
  MSG_COMPANY_FOUND1,
  MSG_COMPANY_FOUND2,
  MSG_SPEC_FOUND1,
  MSG_SPEC_FOUND2,
  MSG_NOT_FOUND,
  // Undo and redo, which older language files do not have.
  CAPTION_UNDO,
  CAPTION_REDO,
  CAPTION_UNDO_ADD,
  CAPTION_UNDO_DUPLICATE,
  CAPTION_UNDO_DELETE,
  CAPTION_UNDO_ORDER,
  CAPTION_UNDO_ALIGN,
  CAPTION_UNDO_FIX,
  CAPTION_UNDO_MOVE,
  CAPTION_UNDO_PROPERTIES,
  CAPTION_UNDO_TYPING,
  CAPTION_UNDO_DATA,
  CAPTION_UNDO_BACKGROUND,
  // Export for the print shop.
  CAPTION_FORMAT_PDFX,
  // Pictures whose files could not be read when the card was opened (%1: the file).
  MSG_PICTURE_FILE_MISSING,
  MSG_PICTURE_FILE_UNREADABLE,
  MSG_EXPORT_LACKS_PICTURES,
  // Saving under the name of a project that exists.
  MSG_REPLACE_PROJECT,
  // The failures, notices and captions the program once wrote where it used them (%1, %2, %3:
  // the file, name or number the text is about). A text shown after another one starts
  // without the separating blank: the code adds it.
  MSG_FILE_MISSING,
  MSG_FILE_NOT_SAVED,
  MSG_FILE_NOT_WRITTEN,
  MSG_FILE_NOT_READ,
  MSG_FILE_NOT_OPENED,
  MSG_FILE_NOT_DELETED,
  MSG_FOLDER_NOT_CREATED,
  MSG_REPLACE_FILE,
  MSG_START_CARD_DEFAULT,
  MSG_START_CARD_NOT_CARD,
  MSG_START_CARD_NOT_TISNAR,
  MSG_START_CARD_CONVERT,
  MSG_CARD_FILE_NOT_FOUND,
  MSG_NOT_CARD_FILE,
  MSG_CARD_NOT_SAVED,
  MSG_SAVE_ABANDONED,
  MSG_ENTER_PROJECT_NAME,
  MSG_PROJECT_NAME_FORBIDDEN,
  MSG_PROJECT_NAME_CHARS,
  MSG_PROJECT_NAME_DOT,
  MSG_PROJECT_NAME_RESERVED,
  MSG_PROJECT_NAME_LONG,
  MSG_PROJECT_NAME_INVALID,
  MSG_NO_USER_FOLDER,
  MSG_PROJECT_FOLDER_NOT_CREATED,
  MSG_TEMPLATE_FOLDER_NOT_CREATED,
  MSG_INI_FILE_MISSING,
  MSG_INI_FILE_TOO_LARGE,
  MSG_NOT_INI_FILE,
  MSG_CARD_FILE_MISSING,
  MSG_LEGACY_CARD_UNREADABLE,
  MSG_CARD_FILE_DAMAGED,
  MSG_PICTURE_NOT_DELETABLE,
  MSG_PROJECT_NOT_DELETED,
  MSG_CATALOGUE_PICTURE_INVALID,
  MSG_QR_LOW_CONTRAST,
  MSG_CSV_OPEN_QUOTE,
  MSG_CSV_EMPTY,
  MSG_CSV_NO_COLUMNS,
  MSG_TOO_MANY_CONTACTS,
  MSG_VCARD_END_WITHOUT_BEGIN,
  MSG_VCARD_UNFINISHED,
  MSG_VCARD_NONE,
  MSG_CONTACTS_FILE_TOO_LARGE,
  MSG_CONTACTS_NOT_IMPORTED,
  MSG_CONTACTS_COMPANY_TWICE,
  MSG_RECORD_NOT_FOUND,
  MSG_RECORD_UNREADABLE,
  MSG_RECORD_NOT_DELETED,
  MSG_STAFF_FOLDER_NOT_DELETED,
  MSG_CREATE_COMPANY_FIRST,
  MSG_CONTACTS_IMPORTED,
  MSG_CONTACTS_MERGED,
  MSG_CONTACTS_SKIPPED,
  MSG_CONTACTS_EXPORTED,
  MSG_RECORDS_SKIPPED,
  CAPTION_IMPORT_CONTACTS,
  CAPTION_EXPORT_CONTACTS,
  CAPTION_CONTACT_FILES,
  MSG_CARD_PICTURE_NOT_MADE,
  MSG_NO_PAPER,
  MSG_BAD_PRINT_DPI,
  MSG_NO_CARD_PICTURE,
  MSG_SHEET_NO_MEMORY,
  MSG_COMPANY_NUMBER_NOT_FOUND,
  MSG_CARD_DOES_NOT_FIT,
  MSG_NO_STAFF,
  MSG_COMPANY_HAS_NO_STAFF,
  MSG_NO_COMPANIES,
  MSG_STAFF_CARDS_NOT_MADE,
  MSG_NOT_A_NUMBER,
  MSG_NOT_A_WHOLE_NUMBER,
  MSG_NO_SHEET,
  MSG_PRINT_NOT_STARTED,
  MSG_PRINT_NOT_CONTINUED,
  MSG_PRINT_NOT_FINISHED,
  CAPTION_PRINT_STAFF,
  CAPTION_COMPANY_CHOICE,
  CAPTION_SAVE_AS,
  CAPTION_RECTANGLE,
  CAPTION_OVAL,
  CAPTION_QR_CODE,
  CAPTION_OBJECT,
  CAPTION_BACKGROUND,
  CAPTION_COLOURS,
  CAPTION_TEXT_NAMED,
  CAPTION_IMAGE_NAMED,
  MSG_PREFLIGHT_BLEED,
  MSG_PREFLIGHT_GAMUT,
  MSG_PREFLIGHT_SAFE_AREA,
  MSG_PREFLIGHT_RESOLUTION,
  MSG_PREFLIGHT_TEXT_SIZE,
  MSG_PREFLIGHT_CONTRAST,
  MSG_PREFLIGHT_LINE_WIDTH,
  MSG_PREFLIGHT_OUTLINE_WIDTH,
  MSG_PREFLIGHT_QR_EMPTY,
  MSG_PREFLIGHT_QR_MODULE,
  CAPTION_SCHEME_HEADING,
  CAPTION_SCHEME_TEXT,
  CAPTION_PICTURE_FILE,
  CAPTION_PREVIEW,
  CAPTION_OPEN_PICTURE,
  CAPTION_ABOUT_VERSION,
  CAPTION_YES,
  CAPTION_NO,
  CAPTION_CANCEL,
  // What the platform layer says (PlatformText), in its order; MSG_FILE_NOT_SAVED serves too.
  MSG_IMAGE_FILE_NOT_FOUND,
  MSG_IMAGE_UNREADABLE,
  MSG_IMAGE_TOO_LARGE,
  MSG_VECTOR_FILE_TOO_LARGE,
  CAPTION_IMAGE_FILE_FILTER,
  MSG_UNKNOWN_FILE_FORMAT,
  MSG_INI_FILE_NOT_OPENED,
  MSG_INI_FILE_OVERSIZED,
  MSG_NO_PRESS_PROFILE,
  MSG_NO_PAGES_TO_WRITE,
};

inline constexpr int kNamedTextCount = int(NamedText::MSG_NO_PAGES_TO_WRITE) + 1;

/// The section of the language file that holds the named texts.
inline constexpr QStringView kNamedTextSection = u"Version500";

/// The key of a named text as it stands in the language file ("MSG_SAVE_PROJECT").
QString namedTextKey(NamedText id);
/// The named text of a key, matched without regard to case; nothing for an unknown key.
std::optional<NamedText> namedTextFromKey(QStringView key);
/// The built-in Russian value.
QString builtInText(NamedText id);

/// The table of named texts as filled at start-up.
class NamedTexts {
 public:
  /// Every text at its built-in value (as when no language file is present).
  NamedTexts();

  /// Fills the table from the section "Version500" of a language file; a null or damaged
  /// file, a missing key or a blank value keeps the built-in value.
  static NamedTexts fromLanguageFile(const IniFile* languageFile);

  const QString& text(NamedText id) const { return texts_[size_t(id)]; }
  /// The text of a key such as "MSG_NOT_FOUND"; nothing for an unknown key.
  std::optional<QString> text(QStringView key) const;

 private:
  std::array<QString, kNamedTextCount> texts_;
};

/// The table the program runs with. Until `installNamedTexts` is called it holds the
/// built-in values, so code and tests can use it without any set-up.
const NamedTexts& namedTexts();
/// Makes a filled table the one the program runs with (start-up only), and the source of
/// what the platform layer says.
void installNamedTexts(const NamedTexts& texts);
/// The named text that words a sentence of the platform layer.
NamedText namedTextOf(PlatformText id);
/// Shorthand for `namedTexts().text(id)`.
inline const QString& namedText(NamedText id) { return namedTexts().text(id); }

/// Texts that no language file changes.
namespace fixed_text {
/// Caption of each of the four sections of the property panel's header.
inline constexpr QStringView kPanelHeaderCaption = u"Project Design";
/// Names of the four card kinds in the saved-projects window, in kind order 1..4.
inline constexpr std::array<QStringView, 4> kProjectKindNames = {
    u"Visiting Cards", u"Contact Cards", u"Company Cards", u"Badges"};
/// The disabled picture field of the wizard's data panel and of the database window.
inline constexpr QStringView kAddedInEditor = u"Added in editor";
/// The hidden "Локализация шаблонов" (a developer's command): every thumbnail written, some
/// not written (%1 of %2), no card found under the folder (%1).
inline constexpr QStringView kThumbnailsDone = u"Done!";
inline constexpr QStringView kThumbnailsFailed = u"%1 of %2 thumbnails were not written.";
inline constexpr QStringView kThumbnailsNoCards = u"No cards found under %1.";
/// The program's version as the About window and the error report name it.
inline constexpr QStringView kVersion = u"" TISNAR_VERSION;
}  // namespace fixed_text

/// The number of contact data fields (`DataField` in card/card_model.h names them).
constexpr int kDataFieldCount = 11;

/// One contact data field: its key, the tag of its text layer, its label in the data strip
/// and its sample text (what a fresh installation shows). `kDataFields` is the one table of
/// the fields: the card model, the wizard, the database and the data strip all read it.
struct DataFieldInfo {
  QStringView key;
  int tag;
  QStringView label;
  QStringView sample;
};

/// The eleven data fields in tag order (vnCompany = 10 ... vnInfo2 = 20).
extern const std::array<DataFieldInfo, kDataFieldCount> kDataFields;

/// The order in which the settings store reads and writes the data fields.
extern const std::array<QStringView, kDataFieldCount> kDataFieldSettingsOrder;

/// The sample text of a data field by its key ("vnCompany"); empty for an unknown key.
QString dataFieldSampleText(QStringView key);

}  // namespace tisnar
