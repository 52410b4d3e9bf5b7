// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/named_texts.h"

#include "platform/ini_file.h"

namespace tisnar {

namespace {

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
}};

// Blanks as the language files' authors meant them: every control character and the space,
// but not the no-break space, which is sometimes typed on purpose.
QString trimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= 0x20) ++begin;
  while (end > begin && text[end - 1].unicode() <= 0x20) --end;
  return text.mid(begin, end - begin);
}

// These texts are shown joined with a name, so they carry the blank that separates them.
bool takesTrailingBlank(NamedText id) {
  return id == NamedText::MSG_DEL_GENERAL || id == NamedText::MSG_COMPANY_FOUND1 ||
         id == NamedText::MSG_SPEC_FOUND1;
}
bool takesLeadingBlank(NamedText id) {
  return id == NamedText::MSG_COMPANY_FOUND2 || id == NamedText::MSG_SPEC_FOUND2;
}

QString loadOne(NamedText id, const IniFile* languageFile) {
  const NamedTextDef& def = kTable[size_t(id)];
  const QString builtIn = def.builtIn.toString();
  QString result = builtIn;
  if (languageFile) result = languageFile->value(kNamedTextSection, def.key, builtIn);

  // Only the first "|" breaks the line; the language files use later ones literally.
  const qsizetype bar = result.indexOf(u'|');
  if (bar >= 0) result.replace(bar, 1, u'\n');

  result = trimBlanks(result);
  if (result.isEmpty()) result = trimBlanks(builtIn);
  if (takesTrailingBlank(id)) result += u' ';
  if (takesLeadingBlank(id)) result.prepend(u' ');
  return result;
}

NamedTexts& installed() {
  static NamedTexts table;
  return table;
}

}  // namespace

QString namedTextKey(NamedText id) { return kTable[size_t(id)].key.toString(); }

std::optional<NamedText> namedTextFromKey(QStringView key) {
  for (int i = 0; i < kNamedTextCount; ++i) {
    if (kTable[size_t(i)].key.compare(key, Qt::CaseInsensitive) == 0) return NamedText(i);
  }
  return std::nullopt;
}

QString builtInText(NamedText id) { return kTable[size_t(id)].builtIn.toString(); }

NamedTexts::NamedTexts() {
  for (int i = 0; i < kNamedTextCount; ++i) texts_[size_t(i)] = loadOne(NamedText(i), nullptr);
}

NamedTexts NamedTexts::fromLanguageFile(const IniFile* languageFile) {
  NamedTexts table;
  for (int i = 0; i < kNamedTextCount; ++i) {
    table.texts_[size_t(i)] = loadOne(NamedText(i), languageFile);
  }
  return table;
}

std::optional<QString> NamedTexts::text(QStringView key) const {
  const auto id = namedTextFromKey(key);
  if (!id) return std::nullopt;
  return text(*id);
}

const NamedTexts& namedTexts() { return installed(); }

void installNamedTexts(const NamedTexts& texts) { installed() = texts; }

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

const std::array<QStringView, kDataFieldCount> kDataFieldSettingsOrder = {
    u"vnCompany", u"vnSlogan", u"vnAdres", u"vnSite", u"vnDesc", u"vnPerson",
    u"vnJob",     u"vnPhone1", u"vnPhone2", u"vnEmail", u"vnInfo2"};

QString dataFieldSampleText(QStringView key) {
  for (const DataFieldInfo& field : kDataFields) {
    if (field.key == key) return field.sample.toString();
  }
  return {};
}

}  // namespace tisnar
