// SPDX-License-Identifier: GPL-3.0-or-later
// Contacts from a CSV file whose first line names the columns: as spreadsheets write it with
// the form's own names, and as the common address books export it (Outlook in English and
// Russian, Google Contacts old and new, Thunderbird).

#include "database/contact_import.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "platform/ini_file.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

using enum DataField;

// What a column holds. A field column fills its field; the columns of one kind (phones,
// e-mails, sites) are ranked, and the best filled ones of a row win; a person's name and a
// business address are put together from their parts.
enum class Role { Field, Phone, Email, Site, Job, Company, Notes, FullName, Given, Middle, Family, Street,
                  Street2, City, Region, Postal, Country, FormattedAddress, PhoneType };

struct Column {
  Role role = Role::Field;
  DataField field = vnCompany;  // Role::Field only
  int rank = 0;
  int group = 0;  // Google's numbered columns: "Phone 2 - Type" goes with "Phone 2 - Value"
};

std::optional<Column> exportColumn(const QString& lower) {
  static const QHash<QString, Column> known = {
      // the spellings spreadsheets add to the form's own
      {QStringLiteral("e-mail"), {Role::Field, vnEmail}},
      {QStringLiteral("email"), {Role::Field, vnEmail}},
      {QStringLiteral("эл. почта"), {Role::Field, vnEmail}},
      {QStringLiteral("телефон"), {Role::Field, vnPhone1}},
      {QStringLiteral("телефон1"), {Role::Field, vnPhone1}},
      {QStringLiteral("телефон2"), {Role::Field, vnPhone2}},
      {QStringLiteral("фио"), {Role::Field, vnPerson}},
      {QStringLiteral("address"), {Role::Field, vnAdres}},
      {QStringLiteral("инфо"), {Role::Field, vnInfo2}},
      // a whole name
      {QStringLiteral("name"), {Role::FullName}},
      {QStringLiteral("full name"), {Role::FullName}},
      {QStringLiteral("display name"), {Role::FullName}},
      {QStringLiteral("отображаемое имя"), {Role::FullName}},
      // its parts
      {QStringLiteral("first name"), {Role::Given}},
      {QStringLiteral("given name"), {Role::Given}},
      {QStringLiteral("имя"), {Role::Given}},
      {QStringLiteral("middle name"), {Role::Middle}},
      {QStringLiteral("additional name"), {Role::Middle}},
      {QStringLiteral("отчество"), {Role::Middle}},
      {QStringLiteral("last name"), {Role::Family}},
      {QStringLiteral("family name"), {Role::Family}},
      {QStringLiteral("фамилия"), {Role::Family}},
      // company and position ("Title" of Outlook is Mr. or Ms., not the position)
      {QStringLiteral("company"), {Role::Company}},
      {QStringLiteral("organization"), {Role::Company}},
      {QStringLiteral("organisation"), {Role::Company}},
      {QStringLiteral("organization name"), {Role::Company}},
      {QStringLiteral("organization 1 - name"), {Role::Company}},
      {QStringLiteral("организация"), {Role::Company}},
      {QStringLiteral("job title"), {Role::Job}},
      {QStringLiteral("organization title"), {Role::Job}},
      {QStringLiteral("organization 1 - title"), {Role::Job}},
      // phones, the business ones first
      {QStringLiteral("business phone"), {Role::Phone, vnPhone1, 1}},
      {QStringLiteral("work phone"), {Role::Phone, vnPhone1, 1}},
      {QStringLiteral("рабочий телефон"), {Role::Phone, vnPhone1, 1}},
      {QStringLiteral("business phone 2"), {Role::Phone, vnPhone1, 2}},
      {QStringLiteral("телефон раб. 2"), {Role::Phone, vnPhone1, 2}},
      {QStringLiteral("company main phone"), {Role::Phone, vnPhone1, 3}},
      {QStringLiteral("основной телефон организации"), {Role::Phone, vnPhone1, 3}},
      {QStringLiteral("mobile phone"), {Role::Phone, vnPhone1, 4}},
      {QStringLiteral("mobile number"), {Role::Phone, vnPhone1, 4}},
      {QStringLiteral("мобильный телефон"), {Role::Phone, vnPhone1, 4}},
      {QStringLiteral("телефон переносной"), {Role::Phone, vnPhone1, 4}},
      {QStringLiteral("primary phone"), {Role::Phone, vnPhone1, 5}},
      {QStringLiteral("основной телефон"), {Role::Phone, vnPhone1, 5}},
      {QStringLiteral("other phone"), {Role::Phone, vnPhone1, 6}},
      {QStringLiteral("другой телефон"), {Role::Phone, vnPhone1, 6}},
      {QStringLiteral("home phone"), {Role::Phone, vnPhone1, 7}},
      {QStringLiteral("домашний телефон"), {Role::Phone, vnPhone1, 7}},
      // a fax only where no second number to call is left
      {QStringLiteral("business fax"), {Role::Phone, vnPhone1, 50}},
      {QStringLiteral("fax number"), {Role::Phone, vnPhone1, 50}},
      {QStringLiteral("рабочий факс"), {Role::Phone, vnPhone1, 50}},
      // e-mail
      {QStringLiteral("e-mail address"), {Role::Email, vnEmail, 1}},
      {QStringLiteral("email address"), {Role::Email, vnEmail, 1}},
      {QStringLiteral("primary email"), {Role::Email, vnEmail, 1}},
      {QStringLiteral("адрес эл. почты"), {Role::Email, vnEmail, 1}},
      {QStringLiteral("e-mail 2 address"), {Role::Email, vnEmail, 2}},
      {QStringLiteral("secondary email"), {Role::Email, vnEmail, 2}},
      {QStringLiteral("адрес 2 эл. почты"), {Role::Email, vnEmail, 2}},
      // site
      {QStringLiteral("web page"), {Role::Site, vnSite, 1}},
      {QStringLiteral("web page 1"), {Role::Site, vnSite, 1}},
      {QStringLiteral("веб-страница"), {Role::Site, vnSite, 1}},
      {QStringLiteral("web page 2"), {Role::Site, vnSite, 2}},
      {QStringLiteral("personal web page"), {Role::Site, vnSite, 3}},
      // notes
      {QStringLiteral("notes"), {Role::Notes}},
      {QStringLiteral("заметки"), {Role::Notes}},
      // the business address
      {QStringLiteral("business street"), {Role::Street}},
      {QStringLiteral("work address"), {Role::Street}},
      {QStringLiteral("улица (раб. адрес)"), {Role::Street}},
      {QStringLiteral("business street 2"), {Role::Street2}},
      {QStringLiteral("work address 2"), {Role::Street2}},
      {QStringLiteral("улица 2 (раб. адрес)"), {Role::Street2}},
      {QStringLiteral("business city"), {Role::City}},
      {QStringLiteral("work city"), {Role::City}},
      {QStringLiteral("город (раб. адрес)"), {Role::City}},
      {QStringLiteral("business state"), {Role::Region}},
      {QStringLiteral("work state"), {Role::Region}},
      {QStringLiteral("область (раб. адрес)"), {Role::Region}},
      {QStringLiteral("business postal code"), {Role::Postal}},
      {QStringLiteral("work zipcode"), {Role::Postal}},
      {QStringLiteral("индекс (раб. адрес)"), {Role::Postal}},
      {QStringLiteral("business country/region"), {Role::Country}},
      {QStringLiteral("work country"), {Role::Country}},
      {QStringLiteral("страна или регион (раб. адрес)"), {Role::Country}},
  };
  if (const auto found = known.constFind(lower); found != known.cend()) return *found;

  // Google Contacts numbers what a contact has several of: "Phone 2 - Value" with its
  // "Phone 2 - Type" (older files) or "Phone 2 - Label" (newer ones).
  static const QRegularExpression numbered(
      QStringLiteral("^(phone|e-mail|website|address) (\\d{1,2}) - (value|type|label|formatted|street|city|"
                     "region|postal code|country)$"));
  const QRegularExpressionMatch m = numbered.match(lower);
  if (!m.hasMatch()) return std::nullopt;
  const QString what = m.captured(1), part = m.captured(3);
  const int n = m.captured(2).toInt();
  if (what == u"phone" && part == u"value") return Column{Role::Phone, vnPhone1, 10 + n, n};
  if (what == u"phone" && (part == u"type" || part == u"label")) return Column{Role::PhoneType, vnPhone1, 0, n};
  if (what == u"e-mail" && part == u"value") return Column{Role::Email, vnEmail, 10 + n, n};
  if (what == u"website" && part == u"value") return Column{Role::Site, vnSite, 10 + n, n};
  if (what == u"address" && n == 1) {
    if (part == u"formatted") return Column{Role::FormattedAddress};
    if (part == u"street") return Column{Role::Street};
    if (part == u"city") return Column{Role::City};
    if (part == u"region") return Column{Role::Region};
    if (part == u"postal code") return Column{Role::Postal};
    if (part == u"country") return Column{Role::Country};
  }
  return std::nullopt;
}

std::optional<Column> columnOf(QString header) {
  header = header.trimmed();
  if (header.startsWith(u'"') && header.endsWith(u'"') && header.size() >= 2) header = header.mid(1).chopped(1);
  for (const DataFieldInfo& info : kDataFields) {
    const DataField f = DataField(info.tag - kFirstDataTextTag);
    if (header.compare(info.key, Qt::CaseInsensitive) == 0 ||
        header.compare(info.key.mid(2), Qt::CaseInsensitive) == 0 ||
        header.compare(info.label, Qt::CaseInsensitive) == 0)
      return Column{Role::Field, f};
  }
  return exportColumn(header.toLower().simplified());
}

// The delimiter of the header line; none when it holds a single column, so that the commas
// in its cells stay text.
std::optional<QChar> detectDelimiter(QStringView text) {
  int semicolons = 0, commas = 0, tabs = 0;
  bool quoted = false;
  for (QChar c : text) {
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'\n' || c == u'\r') break;
    if (c == u';') ++semicolons;
    if (c == u',') ++commas;
    if (c == u'\t') ++tabs;
  }
  if (semicolons + commas + tabs == 0) return std::nullopt;
  if (tabs > semicolons && tabs > commas) return u'\t';
  return semicolons > commas ? u';' : u',';
}

// One row's cells as a record.
ContactRecord rowRecord(const QList<std::optional<Column>>& columns, const QStringList& row) {
  ContactRecord r;
  QString fullName, given, middle, family, formatted, company, job, notes;
  QString address[6];  // street, street 2, city, region, postal code, country
  struct Ranked {
    int rank;
    qsizetype column;
    QString text;
  };
  QList<Ranked> phones, emails, sites;
  QHash<int, QString> phoneTypes;
  auto first = [](QString& into, const QString& text) {
    if (into.isEmpty()) into = text;
  };
  for (qsizetype c = 0; c < row.size() && c < columns.size(); ++c) {
    if (!columns[c] || columns[c]->role != Role::PhoneType) continue;
    phoneTypes.insert(columns[c]->group, row[c]);
  }
  for (qsizetype c = 0; c < row.size() && c < columns.size(); ++c) {
    const QString text = row[c].trimmed();
    if (!columns[c] || text.isEmpty()) continue;
    const Column& col = *columns[c];
    // Google puts several values of one kind in a cell, " ::: " between them
    const QStringList values = text.split(QStringLiteral(" ::: "), Qt::SkipEmptyParts);
    switch (col.role) {
      case Role::Field: first(r[col.field], text); break;
      case Role::Phone:
        for (const QString& v : values)
          phones << Ranked{phoneTypes.value(col.group).contains(u"fax", Qt::CaseInsensitive) ? 50 + col.rank : col.rank,
                           c, v.trimmed()};
        break;
      case Role::Email:
        for (const QString& v : values) emails << Ranked{col.rank, c, v.trimmed()};
        break;
      case Role::Site:
        for (const QString& v : values) sites << Ranked{col.rank, c, v.trimmed()};
        break;
      case Role::Job: first(job, text); break;
      case Role::Company: first(company, text); break;
      case Role::Notes: first(notes, text); break;
      case Role::FullName: first(fullName, text); break;
      case Role::Given: first(given, text); break;
      case Role::Middle: first(middle, text); break;
      case Role::Family: first(family, text); break;
      case Role::Street: first(address[0], text); break;
      case Role::Street2: first(address[1], text); break;
      case Role::City: first(address[2], text); break;
      case Role::Region: first(address[3], text); break;
      case Role::Postal: first(address[4], text); break;
      case Role::Country: first(address[5], text); break;
      case Role::FormattedAddress: first(formatted, text); break;
      case Role::PhoneType: break;
    }
  }
  auto best = [](QList<Ranked>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Ranked& a, const Ranked& b) {
      return a.rank != b.rank ? a.rank < b.rank : a.column < b.column;
    });
    QStringList texts;
    for (const Ranked& x : list)
      if (!texts.contains(x.text)) texts << x.text;
    return texts;
  };

  // the form's own columns come first; the export's fill what they leave empty
  if (r[vnPerson].isEmpty()) {
    // the name as the address book shows it: given name first
    QStringList parts;
    for (const QString& p : {given, middle, family})
      if (!p.isEmpty()) parts << p;
    r[vnPerson] = fullName.isEmpty() ? parts.join(u' ') : fullName;
  }
  first(r[vnCompany], company);
  first(r[vnJob], job);
  first(r[vnInfo2], notes);
  for (const QString& phone : best(phones)) {
    if (r[vnPhone1].isEmpty()) r[vnPhone1] = phone;
    else if (r[vnPhone2].isEmpty() && phone != r[vnPhone1]) r[vnPhone2] = phone;
  }
  first(r[vnEmail], best(emails).value(0));
  first(r[vnSite], best(sites).value(0));
  if (r[vnAdres].isEmpty()) {
    QStringList parts;
    for (const QString& p : address)
      if (!p.isEmpty()) parts << p;
    r[vnAdres] = parts.isEmpty() ? formatted.split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral(", "))
                                 : parts.join(QStringLiteral(", "));
  }
  return r;
}

}  // namespace

Status parseContactCsv(const QByteArray& bytes, QList<ContactRecord>* contacts) {
  contacts->clear();
  const QString text = IniFile::decode(bytes);
  const std::optional<QChar> delimiter = detectDelimiter(text);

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
    } else if (delimiter && c == *delimiter) {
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
  if (quoted) return Status::failure(namedText(NamedText::MSG_CSV_OPEN_QUOTE));
  if (cellStarted || !cell.isEmpty() || !row.isEmpty()) rows << (row << cell);
  if (rows.isEmpty()) return Status::failure(namedText(NamedText::MSG_CSV_EMPTY));

  QList<std::optional<Column>> columns;
  bool any = false;
  for (const QString& header : rows.first()) {
    columns << columnOf(header);
    any = any || columns.last().has_value();
  }
  if (!any)
    return Status::failure(namedText(NamedText::MSG_CSV_NO_COLUMNS));

  for (qsizetype r = 1; r < rows.size(); ++r) {
    // a line with no text at all is no row; one whose text says nothing the database keeps is
    // passed on, and the import counts it as skipped
    if (std::all_of(rows[r].cbegin(), rows[r].cend(), [](const QString& cell) { return cell.trimmed().isEmpty(); }))
      continue;
    ContactRecord record = rowRecord(columns, rows[r]);
    cleanContact(&record);
    contacts->append(record);
  }
  return {};
}

}  // namespace tisnar
