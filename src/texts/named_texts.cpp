// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/named_texts.h"

#include "platform/platform_texts.h"

#include "platform/ini_file.h"

namespace tisnar {

namespace {

// One row of kTable: the key as the language file spells it, and the built-in value. Both are
// views of string literals, which live as long as the program. That lets the table be constexpr,
// and a view handed out never dangles.
struct NamedTextDef {
  QStringView key;
  QStringView builtIn;
};

// In enumerator order; the language file is read in this order too.
constexpr std::array<NamedTextDef, kNamedTextCount> kTable = {{
    {u"APP_TITLE", u"Тиснар"},
    {u"CAPTION_IMAGE", u"Картинка"},
    {u"CAPTION_SHAPE", u"Фигура"},
    {u"CAPTION_LINE", u"Линия"},
    {u"CAPTION_TEXT", u"Текст"},
    {u"CAPTION_STATUS_BC", u"Визитная карта"},
    {u"CAPTION_STATUS_CONTACT", u"Контактная карта"},
    {u"CAPTION_STATUS_COMPANY", u"Карта компании"},
    {u"CAPTION_STATUS_BADGE", u"Бейдж"},
    {u"CAPTION_DEFAULT_TEXT", u"Текст"},
    {u"CAPTION_EXCEPTION",
     u"В процессе работы программы обнаружена ошибка. Просьба сообщить о ней в службу "
     u"поддержки."},
    {u"CAPTION_BOX_ANIMAL", u"Животные"},
    {u"CAPTION_BOX_PHOTO", u"Примеры фото"},
    {u"CAPTION_BOX_AUTO", u"Автомобили"},
    {u"CAPTION_BOX_BEAUTY", u"Красота, стиль"},
    {u"CAPTION_BOX_COMPUTER", u"Компьютеры"},
    {u"CAPTION_BOX_CUSTOM", u"Мои картинки"},
    {u"CAPTION_BOX_FLOWER", u"Цветы"},
    {u"CAPTION_BOX_FOOD", u"Продукты"},
    {u"CAPTION_BOX_GOVERMENT", u"Государство"},
    {u"CAPTION_BOX_MEDICAL", u"Медицина"},
    {u"CAPTION_BOX_TOURIZM", u"Туризм"},
    {u"CAPTION_BOX_TECHNIK", u"Техника"},
    {u"CAPTION_BOX_EDUCATION", u"Образование"},
    {u"CAPTION_BOX_SPORT", u"Спорт"},
    {u"CAPTION_BOX_MISC", u"Разное"},
    {u"CAPTION_BOX_CONSTRUCTION", u"Строительство"},
    {u"CAPTION_BOX_REALTY", u"Недвижимость"},
    {u"CAPTION_BOX_WITH_PHOTO", u"Визитки с фото"},
    {u"CAPTION_BOX_CUSTOM_TEMPLATES", u"Мои шаблоны"},
    {u"CAPTION_BOX_SIMPLE", u"Простые"},
    {u"CAPTION_BOX_UNIVERSAL", u"Универсальные"},
    {u"CAPTION_BOX_PHOTO_AND_VIDEO", u"Фото и видео"},
    {u"CAPTION_BOX_DOCTOR", u"Врачи"},
    {u"CAPTION_BOX_LAWYER", u"Юристы"},
    {u"CAPTION_BOX_PSYCHOLOGIST", u"Психологи"},
    {u"CAPTION_BOX_THEMED", u"Тематические"},
    {u"CAPTION_COMPANY", u"Название компании"},
    {u"CAPTION_PERSON", u"Имя сотрудника"},
    {u"CAPTION_SLOGAN", u"Текст слогана компании"},
    {u"CAPTION_JOB", u"Должность сотрудника"},
    {u"CAPTION_ADDRESS", u"Адрес компании"},
    {u"CAPTION_PHONE", u"Телефон, факс"},
    {u"CAPTION_INFORMATION", u"График работы"},
    {u"CAPTION_SITE", u"Официальный сайт"},
    {u"CAPTION_CREATE_CARD", u"Создать визитку"},
    {u"CAPTION_NEXT", u"Далее >>"},
    {u"ITEM_NEW_COMPANY", u"Новая компания"},
    {u"ITEM_NEW_PERSON", u"Новый сотрудник"},
    {u"ITEM_NEW_SPEC", u"Новый специалист"},
    {u"ITEM_NEW", u"Новая"},
    {u"MSG_DEL_LAYER", u"Удалить выделенный слой?"},
    {u"MSG_FILE_NOT_FOUND",
     u"Файл не выбран или не может быть найден. Пожалуйста, выберите другой файл."},
    {u"MSG_SAVE_PROJECT", u"Сохранить текущий проект?"},
    {u"MSG_TO_MANY_LAYERS", u"Программа позволяет добавлять не более 10 объектов каждого типа."},
    {u"MSG_DEL_PROJECT", u"Вы действительно хотите удалить проект?"},
    {u"MSG_DEL_IMAGE", u"Вы действительно хотите удалить картинку?"},
    {u"MSG_VERTICAL_CARD",
     u"Вы выбрали вертикальную визитку. Программа поддерживает только горизонтальные визитки."},
    {u"MSG_OBREZ",
     u"Выпуск под обрез используется для того, чтобы компенсировать сдвиг листов в пачке при "
     u"резке в типографии. Точный размер зависит от оборудования."},
    {u"MSG_ENTER_COMPANY", u"Пожалуйста, введите название компании."},
    {u"MSG_ENTER_SPEC", u"Пожалуйста, введите имя специалиста."},
    {u"MSG_ENTER_NAME", u"Пожалуйста, введите имя сотрудника."},
    {u"MSG_SAVE_CHANGES", u"Сохранить изменения данных?"},
    {u"MSG_DEL_COMPANY", u"данную компанию и всех её сотрудников?"},
    {u"MSG_DEL_PERSON", u"данного сотрудника?"},
    {u"MSG_DEL_SPEC", u"данного частного специалиста?"},
    {u"MSG_DEL_GENERAL", u"Вы действительно хотите удалить"},
    {u"MSG_COMPANY_FOUND1", u"Найдена компания"},
    {u"MSG_COMPANY_FOUND2", u"Открыть данные компании?"},
    {u"MSG_SPEC_FOUND1", u"Найден специалист"},
    {u"MSG_SPEC_FOUND2", u"Открыть найденную запись?"},
    {u"MSG_NOT_FOUND", u"Не найдено."},
    {u"CAPTION_UNDO", u"Отменить"},
    {u"CAPTION_REDO", u"Повторить"},
    {u"CAPTION_UNDO_ADD", u"Добавление объекта"},
    {u"CAPTION_UNDO_DUPLICATE", u"Дублирование"},
    {u"CAPTION_UNDO_DELETE", u"Удаление объекта"},
    {u"CAPTION_UNDO_ORDER", u"Порядок объектов"},
    {u"CAPTION_UNDO_ALIGN", u"Выравнивание"},
    {u"CAPTION_UNDO_FIX", u"Фиксация положения"},
    {u"CAPTION_UNDO_MOVE", u"Перемещение"},
    {u"CAPTION_UNDO_PROPERTIES", u"Изменение свойств"},
    {u"CAPTION_UNDO_TYPING", u"Ввод текста"},
    {u"CAPTION_UNDO_DATA", u"Данные визитки"},
    {u"CAPTION_UNDO_BACKGROUND", u"Фон и рамка"},
    {u"CAPTION_FORMAT_PDFX", u"PDF для типографии (PDF/X-1a, CMYK)"},
    {u"MSG_PICTURE_FILE_MISSING", u"файл «%1» не найден: при печати и экспорте картинки не будет"},
    {u"MSG_PICTURE_FILE_UNREADABLE",
     u"файл «%1» повреждён, слишком велик или не является картинкой: при печати и экспорте "
     u"картинки не будет"},
    {u"MSG_EXPORT_LACKS_PICTURES",
     u"Файл сохранён, но в нём нет картинок, файлы которых не удалось прочитать:"},
    {u"MSG_REPLACE_PROJECT", u"Проект «%1» уже существует. Заменить его?"},
    {u"MSG_FILE_MISSING", u"Файл «%1» не найден."},
    {u"MSG_FILE_NOT_SAVED", u"Не удалось сохранить файл «%1»."},
    {u"MSG_FILE_NOT_WRITTEN", u"Не удалось записать файл «%1»."},
    {u"MSG_FILE_NOT_READ", u"Не удалось прочитать файл «%1»."},
    {u"MSG_FILE_NOT_OPENED", u"Не удалось открыть файл «%1»."},
    {u"MSG_FILE_NOT_DELETED", u"Не удалось удалить файл «%1»."},
    {u"MSG_FOLDER_NOT_CREATED", u"Не удалось создать папку «%1»."},
    {u"MSG_REPLACE_FILE", u"Файл «%1» уже существует. Заменить его?"},
    {u"MSG_START_CARD_DEFAULT", u"Открыта визитка по умолчанию."},
    {u"MSG_START_CARD_NOT_CARD", u"«%1» нельзя открыть: это не файл визитки."},
    {u"MSG_START_CARD_NOT_TISNAR", u"Файл «%1» не является визиткой Тиснара."},
    {u"MSG_START_CARD_CONVERT",
     u"Визитку прежней версии можно преобразовать командой «tisnar-batch convert»."},
    {u"MSG_CARD_FILE_NOT_FOUND", u"Файл визитки не найден."},
    {u"MSG_NOT_CARD_FILE", u"Файл не является файлом визитки."},
    {u"MSG_CARD_NOT_SAVED", u"Не удалось сохранить визитку."},
    {u"MSG_SAVE_ABANDONED", u"Сохранение прервано."},
    {u"MSG_ENTER_PROJECT_NAME", u"Введите имя проекта."},
    {u"MSG_PROJECT_NAME_FORBIDDEN", u"Проект нельзя назвать «%1»."},
    {u"MSG_PROJECT_NAME_CHARS",
     u"Имя проекта не может содержать символы %1 и управляющие символы."},
    {u"MSG_PROJECT_NAME_DOT", u"Имя проекта не может оканчиваться точкой."},
    {u"MSG_PROJECT_NAME_RESERVED", u"Имя «%1» зарезервировано системой. Выберите другое имя."},
    {u"MSG_PROJECT_NAME_LONG", u"Имя проекта слишком длинное."},
    {u"MSG_PROJECT_NAME_INVALID", u"Недопустимое имя проекта."},
    {u"MSG_NO_USER_FOLDER", u"Не удалось сохранить: папка данных пользователя не задана."},
    {u"MSG_PROJECT_FOLDER_NOT_CREATED", u"Не удалось создать папку проектов."},
    {u"MSG_TEMPLATE_FOLDER_NOT_CREATED", u"Не удалось создать папку шаблонов."},
    {u"MSG_INI_FILE_MISSING", u"Файл %1 не найден."},
    {u"MSG_INI_FILE_TOO_LARGE", u"Файл %1 слишком велик для файла прежней версии."},
    {u"MSG_NOT_INI_FILE", u"Файл %1 не является файлом INI."},
    {u"MSG_CARD_FILE_MISSING", u"Файл визитки «%1» не найден."},
    {u"MSG_LEGACY_CARD_UNREADABLE", u"Визитку прежней версии «%1» прочитать нельзя."},
    {u"MSG_CARD_FILE_DAMAGED", u"Файл «%1» повреждён или не является визиткой."},
    {u"MSG_PICTURE_NOT_DELETABLE", u"Эту картинку удалить нельзя."},
    {u"MSG_PROJECT_NOT_DELETED", u"Проект удалить не удалось: файлы защищены от записи."},
    {u"MSG_CATALOGUE_PICTURE_INVALID", u"Картинка каталога «%1» указана неверно."},
    {u"MSG_QR_LOW_CONTRAST",
     u"Цвета QR-кода слишком близки: телефон не сможет его прочитать. Выберите тёмный цвет "
     u"модулей на светлом фоне."},
    {u"MSG_CSV_OPEN_QUOTE", u"Файл CSV повреждён: кавычка в конце файла не закрыта."},
    {u"MSG_CSV_EMPTY", u"Файл CSV пуст."},
    {u"MSG_CSV_NO_COLUMNS",
     u"В первой строке файла CSV нет ни одного известного столбца (Компания, Ф.И.О., Телефон 1 "
     u"...)."},
    {u"MSG_TOO_MANY_CONTACTS", u"В файле больше %1 контактов."},
    {u"MSG_VCARD_END_WITHOUT_BEGIN",
     u"Файл vCard повреждён: в строке %1 конец карточки без её начала."},
    {u"MSG_VCARD_UNFINISHED",
     u"Файл vCard повреждён: карточка, начатая в строке %1, не закончена."},
    {u"MSG_VCARD_NONE", u"В файле нет ни одной карточки vCard."},
    {u"MSG_CONTACTS_FILE_TOO_LARGE", u"Файл «%1» слишком велик для списка контактов."},
    {u"MSG_CONTACTS_NOT_IMPORTED", u"Файл «%1» не импортирован. %2"},
    {u"MSG_CONTACTS_COMPANY_TWICE",
     u"Контакты не импортированы: запись компании не читается, и компания «%1» могла бы "
     u"появиться дважды. Исправьте или удалите повреждённую запись."},
    {u"MSG_RECORD_NOT_FOUND", u"Запись базы данных не найдена: %1"},
    {u"MSG_RECORD_UNREADABLE", u"Не удалось прочитать запись базы данных «%1»."},
    {u"MSG_RECORD_NOT_DELETED", u"Не удалось удалить запись «%1»."},
    {u"MSG_STAFF_FOLDER_NOT_DELETED", u"Не удалось удалить папку сотрудников «%1»."},
    {u"MSG_CREATE_COMPANY_FIRST",
     u"Сначала создайте компанию: сотрудник хранится в папке своей компании."},
    {u"MSG_CONTACTS_IMPORTED",
     u"Импортировано: компаний — %1, сотрудников — %2, частных специалистов — %3."},
    {u"MSG_CONTACTS_MERGED", u"Дополнено компаний: %1."},
    {u"MSG_CONTACTS_SKIPPED", u"Пропущено контактов без имени или уже известных: %1."},
    {u"MSG_CONTACTS_EXPORTED", u"Записано карточек: %1."},
    {u"MSG_RECORDS_SKIPPED", u"Не прочитано и пропущено записей: %1."},
    {u"CAPTION_IMPORT_CONTACTS", u"Импорт контактов"},
    {u"CAPTION_EXPORT_CONTACTS", u"Экспорт контактов"},
    {u"CAPTION_CONTACT_FILES", u"Контакты (*.vcf *.vcard *.csv);;Все файлы (*)"},
    {u"MSG_CARD_PICTURE_NOT_MADE", u"Не удалось подготовить изображение визитки для «%1»."},
    {u"MSG_NO_PAPER", u"Не выбран формат бумаги."},
    {u"MSG_BAD_PRINT_DPI", u"Неверное разрешение печати."},
    {u"MSG_NO_CARD_PICTURE", u"Нет изображения визитки для печати."},
    {u"MSG_SHEET_NO_MEMORY", u"Недостаточно памяти для листа печати."},
    {u"MSG_COMPANY_NUMBER_NOT_FOUND", u"Компания №%1 не найдена в базе данных."},
    {u"MSG_CARD_DOES_NOT_FIT", u"Визитка не помещается на лист с такими полями."},
    {u"MSG_NO_STAFF", u"У компании нет сотрудников."},
    {u"MSG_COMPANY_HAS_NO_STAFF", u"У компании «%1» нет сотрудников."},
    {u"MSG_NO_COMPANIES", u"В базе данных нет ни одной компании."},
    {u"MSG_STAFF_CARDS_NOT_MADE", u"Не удалось подготовить визитки сотрудников."},
    {u"MSG_NOT_A_NUMBER", u"«%1» не является правильным числом."},
    {u"MSG_NOT_A_WHOLE_NUMBER", u"«%1» не является правильным целым числом."},
    {u"MSG_NO_SHEET", u"Нет листа для печати."},
    {u"MSG_PRINT_NOT_STARTED", u"Не удалось начать печать."},
    {u"MSG_PRINT_NOT_CONTINUED", u"Не удалось продолжить печать."},
    {u"MSG_PRINT_NOT_FINISHED", u"Не удалось завершить печать."},
    {u"CAPTION_PRINT_STAFF", u"Печать для всех сотрудников"},
    {u"CAPTION_COMPANY_CHOICE", u"Компания:"},
    {u"CAPTION_SAVE_AS", u"Сохранить как"},
    {u"CAPTION_RECTANGLE", u"Прямоугольник"},
    {u"CAPTION_OVAL", u"Овал"},
    {u"CAPTION_QR_CODE", u"QR-код"},
    {u"CAPTION_OBJECT", u"Объект"},
    {u"CAPTION_BACKGROUND", u"Фон"},
    {u"CAPTION_COLOURS", u"Цвета"},
    {u"CAPTION_TEXT_NAMED", u"Текст «%1»"},
    {u"CAPTION_IMAGE_NAMED", u"Картинка «%1»"},
    {u"MSG_PREFLIGHT_BLEED",
     u"фон не заходит на поле под обрез: после резки останется белая кромка"},
    {u"MSG_PREFLIGHT_GAMUT",
     u"%1 цвет(ов) вне охвата печатной машины; наибольшее отклонение ΔE %2 (цвет %3)"},
    {u"MSG_PREFLIGHT_SAFE_AREA", u"выходит за безопасное поле: его может срезать при резке"},
    {u"MSG_PREFLIGHT_RESOLUTION", u"разрешение на визитке %1 dpi, нужно не меньше %2 dpi"},
    {u"MSG_PREFLIGHT_TEXT_SIZE", u"кегль %1 пт меньше %2 пт"},
    {u"MSG_PREFLIGHT_CONTRAST", u"контраст с фоном %1:1, нужно не меньше 3:1"},
    {u"MSG_PREFLIGHT_LINE_WIDTH", u"толщина линии %1 пт меньше 0,25 пт"},
    {u"MSG_PREFLIGHT_OUTLINE_WIDTH", u"толщина контура %1 пт меньше 0,25 пт"},
    {u"MSG_PREFLIGHT_QR_EMPTY", u"нечего кодировать или данных слишком много: код не прочитается"},
    {u"MSG_PREFLIGHT_QR_MODULE", u"модуль %1 мм меньше 0,25 мм: телефон не прочитает код"},
    {u"CAPTION_SCHEME_HEADING", u"Заголовок"},
    {u"CAPTION_SCHEME_TEXT", u"Обычный текст"},
    {u"CAPTION_PICTURE_FILE", u"Файл изображения"},
    {u"CAPTION_PREVIEW", u"Просмотр"},
    {u"CAPTION_OPEN_PICTURE", u"Открыть изображение"},
    {u"CAPTION_ABOUT_VERSION", u"Визитки и бейджи · версия %1"},
    {u"CAPTION_YES", u"Да"},
    {u"CAPTION_NO", u"Нет"},
    {u"CAPTION_CANCEL", u"Отмена"},
    {u"MSG_IMAGE_FILE_NOT_FOUND", u"Файл изображения «%1» не найден."},
    {u"MSG_IMAGE_UNREADABLE",
     u"Не удалось прочитать изображение из файла «%1». Файл повреждён или его формат не "
     u"поддерживается."},
    {u"MSG_IMAGE_TOO_LARGE",
     u"Изображение «%1» слишком велико (%2 × %3 точек). Можно открывать изображения не больше "
     u"%4 миллионов точек."},
    {u"MSG_VECTOR_FILE_TOO_LARGE", u"Файл «%1» слишком велик для векторного рисунка."},
    {u"CAPTION_IMAGE_FILE_FILTER", u"Изображения (%1);;Все файлы (*)"},
    {u"MSG_UNKNOWN_FILE_FORMAT", u"Неизвестный формат файла."},
    {u"MSG_INI_FILE_NOT_OPENED", u"Не удалось открыть файл %1."},
    {u"MSG_INI_FILE_OVERSIZED", u"Файл %1 слишком велик."},
    {u"MSG_NO_PRESS_PROFILE", u"Не найден профиль печати CMYK для PDF/X: «%1» не записан."},
    {u"MSG_NO_PAGES_TO_WRITE", u"Нет страниц для записи."},
}};

// Blanks as the language files' authors meant them: every control character and the space,
// but not the no-break space, which is sometimes typed on purpose.
QString trimBlanks(const QString& text) {
  // Both ends move inward over UTF-16 code units at or below 0x20, so " \tДалее >>\r\n" becomes
  // "Далее >>". A U+00A0 at either end (0xA0) is kept. A text made only of blanks comes back
  // empty, which loadOne takes as no value. Begin never passes end, so mid always gets a length of
  // zero or more.
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= 0x20) ++begin;
  while (end > begin && text[end - 1].unicode() <= 0x20) --end;
  return text.mid(begin, end - begin);
}

// These texts are shown joined with a name, so they carry the blank that separates them.
bool takesTrailingBlank(NamedText id) {
  // MSG_DEL_GENERAL, MSG_COMPANY_FOUND1 and MSG_SPEC_FOUND1 get a trailing blank. loadOne adds it
  // after trimming, so neither the built-in value nor a language file has to carry it, and a
  // language file cannot remove it.
  return id == NamedText::MSG_DEL_GENERAL || id == NamedText::MSG_COMPANY_FOUND1 ||
         id == NamedText::MSG_SPEC_FOUND1;
}
// The two FOUND2 texts get a leading blank. If they are joined as FOUND1 + name + FOUND2, the name
// ends up with exactly one blank on each side.
bool takesLeadingBlank(NamedText id) {
  return id == NamedText::MSG_COMPANY_FOUND2 || id == NamedText::MSG_SPEC_FOUND2;
}

// Builds one finished text. With a language file, the value under the enumerator's key in the
// "Version500" section is read, with the built-in value passed as the default. Without a file, the
// built-in value is taken as is. Both then go through the same steps, so the default table and a
// file-filled one differ only in the values the file supplies.
QString loadOne(NamedText id, const IniFile* languageFile) {
  const NamedTextDef& def = kTable[size_t(id)];
  const QString builtIn = def.builtIn.toString();
  QString result = builtIn;
  if (languageFile) result = languageFile->value(kNamedTextSection, def.key, builtIn);

  // Only the first "|" breaks the line; the language files use later ones literally.
  const qsizetype bar = result.indexOf(u'|');
  // For "one|two|three" the result is "one\ntwo|three". The replacement comes before trimming, so
  // a bar at either end becomes a newline that trimBlanks then removes.
  if (bar >= 0) result.replace(bar, 1, u'\n');

  result = trimBlanks(result);
  // A value that trims to nothing, such as only spaces or a lone bar, falls back to the built-in
  // value. That value is trimmed the same way but skips the bar step, so a blank key in a language
  // file cannot empty a caption.
  if (result.isEmpty()) result = trimBlanks(builtIn);
  // The separating blanks are added last, after every trim, so trimming cannot remove them. No id
  // is in both lists, so a text gets at most one added blank.
  if (takesTrailingBlank(id)) result += u' ';
  if (takesLeadingBlank(id)) result.prepend(u' ');
  return result;
}

// The table the program runs with, held in a function-local static. It is built on the first call,
// with every built-in value supplied by the default constructor. So namedTexts() works before
// installNamedTexts, whatever order other statics start up in.
NamedTexts& installed() {
  static NamedTexts table;
  return table;
}

}  // namespace

// kTable is in enumerator order, so the enumerator's value indexes it directly. id must be one of
// the enumerators, because nothing checks the range.
QString namedTextKey(NamedText id) { return kTable[size_t(id)].key.toString(); }

// A linear scan of all kNamedTextCount keys, compared without regard to case, so "msg_not_found"
// gives MSG_NOT_FOUND. Because the table is in enumerator order, the row index converts straight
// back to the enumerator. The first matching row wins.
std::optional<NamedText> namedTextFromKey(QStringView key) {
  for (int i = 0; i < kNamedTextCount; ++i) {
    if (kTable[size_t(i)].key.compare(key, Qt::CaseInsensitive) == 0) return NamedText(i);
  }
  return std::nullopt;
}

// Returns the literal as written, without loadOne's bar, trim and blank steps. For example,
// builtInText(MSG_DEL_GENERAL) lacks the trailing blank that namedText gives for the same id.
QString builtInText(NamedText id) { return kTable[size_t(id)].builtIn.toString(); }

// Sends each id through loadOne with no file. The built-in table therefore gets the same bar, trim
// and blank treatment as a filled one: MSG_COMPANY_FOUND2 starts with its blank here too.
NamedTexts::NamedTexts() {
  for (int i = 0; i < kNamedTextCount; ++i) texts_[size_t(i)] = loadOne(NamedText(i), nullptr);
}

// Each id is read on its own, so a file with only some of the keys gives a table that mixes its
// values with built-in ones. The table is returned by value, and the program uses it only once it
// is passed to installNamedTexts.
NamedTexts NamedTexts::fromLanguageFile(const IniFile* languageFile) {
  NamedTexts table;
  for (int i = 0; i < kNamedTextCount; ++i) {
    table.texts_[size_t(i)] = loadOne(NamedText(i), languageFile);
  }
  return table;
}

// Finds the key as namedTextFromKey does, without regard to case, and returns this table's
// finished text rather than the built-in one. An unknown key gives nothing, not an empty string.
std::optional<QString> NamedTexts::text(QStringView key) const {
  const auto id = namedTextFromKey(key);
  if (!id) return std::nullopt;
  return text(*id);
}

// Hands out the static from installed(). It holds the built-in values until installNamedTexts
// assigns a filled table.
const NamedTexts& namedTexts() { return installed(); }

// kOf is indexed by the value of PlatformText, so its entries must follow PlatformText's order.
// Ten of them are the last ten enumerators of NamedText, in their own order. MSG_FILE_NOT_SAVED
// sits sixth (index 5), between CAPTION_IMAGE_FILE_FILTER and MSG_UNKNOWN_FILE_FORMAT, and is the
// one entry taken from elsewhere in NamedText.
NamedText namedTextOf(PlatformText id) {
  static constexpr std::array<NamedText, kPlatformTextCount> kOf = {
      NamedText::MSG_IMAGE_FILE_NOT_FOUND, NamedText::MSG_IMAGE_UNREADABLE,
      NamedText::MSG_IMAGE_TOO_LARGE,      NamedText::MSG_VECTOR_FILE_TOO_LARGE,
      NamedText::CAPTION_IMAGE_FILE_FILTER, NamedText::MSG_FILE_NOT_SAVED,
      NamedText::MSG_UNKNOWN_FILE_FORMAT,  NamedText::MSG_INI_FILE_NOT_OPENED,
      NamedText::MSG_INI_FILE_OVERSIZED,       NamedText::MSG_NO_PRESS_PROFILE,
      NamedText::MSG_NO_PAGES_TO_WRITE};
  // No range check is made: id must be a real PlatformText below kPlatformTextCount.
  return kOf[size_t(id)];
}

// Copies the table into the installed static first, then points the platform layer at it. The
// lambda captures nothing and looks namedText up at each call, so platform messages follow
// whatever table is installed, including one installed later.
void installNamedTexts(const NamedTexts& texts) {
  installed() = texts;
  // From now on the platform layer speaks the language file's words too.
  setPlatformTextSource([](PlatformText id) { return namedText(namedTextOf(id)); });
}

// The rows are in tag order, with tags 10 to 20 one apart, so the field for tag t is kDataFields[t
// - 10]. Labels and samples are fixed here, outside kTable, so loadOne never reads them from a
// language file.
const std::array<DataFieldInfo, kDataFieldCount> kDataFields = {{
    {u"vnCompany", 10, u"Компания", u"Smart Systems"},
    {u"vnSlogan", 11, u"Слоган", u"Best software solutions"},
    {u"vnDesc", 12, u"Описание", u"Corporate software development"},
    {u"vnAdres", 13, u"Адрес", u"25 Park Avenue, Office 310, New York"},
    {u"vnSite", 14, u"Сайт", u"www.example.com"},
    {u"vnPerson", 15, u"Ф.И.О.", u"John Smith"},
    {u"vnJob", 16, u"Должность", u"Sales Manager"},
    {u"vnPhone1", 17, u"Телефон 1", u"Phone: +1 (555) 010-2030"},
    {u"vnPhone2", 18, u"Телефон 2", u"Fax: +1 (555) 010-2031"},
    {u"vnEmail", 19, u"E-mail", u"E-mail: info@example.com"},
    {u"vnInfo2", 20, u"Инфо", u"Working hours 9.00 to 18.00 Mon to Fri"},
}};

// The same eleven keys as kDataFields with one change: vnDesc comes after vnSite here, instead of
// before vnAdres. Reordering this list changes the order in which the settings store reads and
// writes the fields.
const std::array<QStringView, kDataFieldCount> kDataFieldSettingsOrder = {
    u"vnCompany", u"vnSlogan", u"vnAdres", u"vnSite", u"vnDesc", u"vnPerson",
    u"vnJob",     u"vnPhone1", u"vnPhone2", u"vnEmail", u"vnInfo2"};

// A linear scan that compares keys exactly, with case, unlike namedTextFromKey. "vnCompany" gives
// "Smart Systems", while "vncompany" gives an empty string, as does any unknown key.
QString dataFieldSampleText(QStringView key) {
  for (const DataFieldInfo& field : kDataFields) {
    if (field.key == key) return field.sample.toString();
  }
  return {};
}

}  // namespace tisnar
