// Contacts from a CSV file whose first line names the columns, as spreadsheets write it.

#include "database/contact_import.h"

#include <QHash>

#include "platform/ini_file.h"

namespace tisnar {

namespace {

using enum DataField;

std::optional<DataField> columnField(QString header) {
  header = header.trimmed();
  if (header.startsWith(u'"') && header.endsWith(u'"') && header.size() >= 2) header = header.mid(1).chopped(1);
  for (const DataFieldInfo& info : kDataFields) {
    const DataField f = DataField(info.tag - kFirstDataTextTag);
    if (header.compare(info.key, Qt::CaseInsensitive) == 0 ||
        header.compare(info.key.mid(2), Qt::CaseInsensitive) == 0 ||
        header.compare(info.label, Qt::CaseInsensitive) == 0)
      return f;
  }
  // the spellings spreadsheets add to the form's own
  static const QHash<QString, DataField> more = {
      {QStringLiteral("e-mail"), vnEmail},     {QStringLiteral("email"), vnEmail},
      {QStringLiteral("эл. почта"), vnEmail},  {QStringLiteral("телефон"), vnPhone1},
      {QStringLiteral("телефон1"), vnPhone1},  {QStringLiteral("телефон2"), vnPhone2},
      {QStringLiteral("фио"), vnPerson},       {QStringLiteral("address"), vnAdres},
      {QStringLiteral("инфо"), vnInfo2},       {QStringLiteral("организация"), vnCompany},
  };
  return more.contains(header.toLower()) ? std::optional(more.value(header.toLower())) : std::nullopt;
}

QChar detectDelimiter(QStringView text) {
  int semicolons = 0, commas = 0, tabs = 0;
  bool quoted = false;
  for (QChar c : text) {
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'\n') break;
    if (c == u';') ++semicolons;
    if (c == u',') ++commas;
    if (c == u'\t') ++tabs;
  }
  if (tabs > semicolons && tabs > commas) return u'\t';
  return semicolons > commas ? u';' : u',';
}

}  // namespace

Status parseContactCsv(const QByteArray& bytes, QList<ContactRecord>* contacts) {
  contacts->clear();
  const QString text = IniFile::decode(bytes);
  const QChar delimiter = detectDelimiter(text);

  QList<QStringList> rows;
  QStringList row;
  QString cell;
  bool quoted = false;
  bool cellStarted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == u'"') {
        if (i + 1 < text.size() && text[i + 1] == u'"') cell += u'"', ++i;
        else quoted = false;
      } else if (c != u'\r' || i + 1 == text.size() || text[i + 1] != u'\n') {
        cell += c;  // a line break inside a field is kept as "\n" whatever the file used
      }
    } else if (c == u'"' && cell.trimmed().isEmpty()) {
      cell.clear();
      quoted = true;
      cellStarted = true;
    } else if (c == delimiter) {
      row << cell;
      cell.clear();
      cellStarted = false;
    } else if (c == u'\n' || c == u'\r') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      row << cell;
      rows << row;
      if (rows.size() > kMaxContacts + 1) return Status::failure(tooManyContacts());
      row.clear();
      cell.clear();
      cellStarted = false;
    } else {
      cell += c;
      cellStarted = true;
    }
  }
  if (quoted) return Status::failure(QStringLiteral("Файл CSV повреждён: кавычка в конце файла не закрыта."));
  if (cellStarted || !cell.isEmpty() || !row.isEmpty()) rows << (row << cell);
  if (rows.isEmpty()) return Status::failure(QStringLiteral("Файл CSV пуст."));

  QList<std::optional<DataField>> columns;
  bool any = false;
  for (const QString& header : rows.first()) {
    columns << columnField(header);
    any = any || columns.last().has_value();
  }
  if (!any)
    return Status::failure(QStringLiteral(
        "В первой строке файла CSV нет ни одного известного столбца (Компания, Ф.И.О., Телефон 1 ...)."));

  for (qsizetype r = 1; r < rows.size(); ++r) {
    ContactRecord record;
    for (qsizetype c = 0; c < rows[r].size() && c < columns.size(); ++c)
      if (columns[c] && record[*columns[c]].isEmpty()) record[*columns[c]] = rows[r][c].trimmed();
    if (!isBlankContact(record)) contacts->append(record);
  }
  return {};
}

}  // namespace tisnar
