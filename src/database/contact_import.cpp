// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/contact_import.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <optional>

#include "platform/ini_file.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

using enum DataField;

// ---------------------------------------------------------------- vCard

struct VProperty {
  QByteArray name;             // upper case, group removed
  QList<QByteArray> params;    // upper case
  QByteArray value;            // raw bytes
};

bool hasParam(const VProperty& p, QByteArrayView what) {
  for (const QByteArray& param : p.params) {
    if (param == what) return true;
    const qsizetype eq = param.indexOf('=');
    if (eq < 0) continue;
    // TYPE=a,b and ENCODING=x alike: any of the listed values counts
    for (const QByteArray& v : param.mid(eq + 1).split(','))
      if (v == what || (v.size() >= 2 && v.startsWith('"') && v.endsWith('"') && v.sliced(1, v.size() - 2) == what))
        return true;
  }
  return false;
}

QByteArray paramValue(const VProperty& p, QByteArrayView key) {
  for (const QByteArray& param : p.params)
    if (param.startsWith(key) && param.size() > key.size() && param[key.size()] == '=')
      return param.mid(key.size() + 1);
  return {};
}

bool isQuotedPrintable(QByteArrayView head) {
  return head.toByteArray().toUpper().contains("QUOTED-PRINTABLE");
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

QByteArray decodeQuotedPrintable(QByteArrayView in) {
  QByteArray out;
  out.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == '=' && i + 2 < in.size() && hexDigit(in[i + 1]) >= 0 && hexDigit(in[i + 2]) >= 0) {
      out += char(hexDigit(in[i + 1]) * 16 + hexDigit(in[i + 2]));
      i += 2;
    } else if (in[i] == '=' && i + 1 == in.size()) {
      // a soft break left at the very end
    } else {
      out += in[i];
    }
  }
  return out;
}

QString decodeText(const QByteArray& bytes, const QByteArray& charset) {
  const QByteArray cs = charset.toUpper();
  if (cs.isEmpty() || cs == "UTF-8" || cs == "UTF8") {
    // phones that leave the charset out write their own code page; valid UTF-8 is taken as such
    return IniFile::decode(bytes);
  }
  // a declared code page is believed even where its bytes happen to be valid UTF-8
  if (cs == "WINDOWS-1251" || cs == "CP1251" || cs == "WIN-1251") return IniFile::decodeWindows1251(bytes);
  QStringDecoder decoder(cs.constData());
  if (decoder.isValid()) return decoder.decode(bytes);
  return IniFile::decode(bytes);
}

// The escapes of vCard 3.0 and 4.0 texts; an unknown one keeps its backslash. vCard 2.1 knows
// only "\;", so a backslash there is text ("DOMAIN\nikolaev" is a login, not a line break).
QString unescape(QStringView s, bool v21) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != u'\\' || i + 1 == s.size() || (v21 && s[i + 1] != u';')) {
      out += s[i];
      continue;
    }
    const QChar next = s[++i];
    if (next == u'n' || next == u'N') out += u'\n';
    else if (next == u',' || next == u';' || next == u'\\' || next == u':') out += next;
    else out += u'\\', out += next;
  }
  return out;
}

// Components of a structured value (N, ADR, ORG), split at the semicolons that are not escaped.
QStringList components(const QString& value, bool v21) {
  QStringList parts;
  QString current;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] == u'\\' && i + 1 < value.size() && (!v21 || value[i + 1] == u';')) {
      current += value[i];
      current += value[++i];
    } else if (value[i] == u';') {
      parts << unescape(current, v21);
      current.clear();
    } else {
      current += value[i];
    }
  }
  parts << unescape(current, v21);
  return parts;
}

VProperty parseProperty(const QByteArray& line) {
  VProperty p;
  qsizetype colon = -1;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon < 0) return p;
  QList<QByteArray> head = line.left(colon).split(';');
  QByteArray name = head.takeFirst().trimmed().toUpper();
  if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) name = name.mid(dot + 1);
  p.name = name;
  for (const QByteArray& param : head) p.params << param.trimmed().toUpper();
  p.value = line.mid(colon + 1);
  return p;
}

QString propertyText(const VProperty& p) {
  QByteArray raw = p.value;
  if (hasParam(p, "QUOTED-PRINTABLE")) raw = decodeQuotedPrintable(raw);
  return decodeText(raw, paramValue(p, "CHARSET"));
}

struct VCardBuilder {
  QString fn, org, title, note, adr, url, slogan, desc;
  QStringList n;
  QStringList tels, faxes, emails;
  bool hasFn = false, hasOrg = false, hasAdr = false, hasUrl = false, hasNote = false, hasTitle = false;
  bool isOrg = false, isGroup = false;
  bool v21 = false;  // the card says VERSION:2.1

  QString text(const VProperty& p) const { return unescape(propertyText(p), v21); }
  QStringList parts(const VProperty& p) const { return components(propertyText(p), v21); }

  void take(const VProperty& p) {
    if (hasParam(p, "B") || hasParam(p, "BASE64")) return;  // photos and sounds
    const QByteArray& name = p.name;
    if (name == "VERSION") {
      v21 = p.value.trimmed() == "2.1";
    } else if (name == "FN" && !hasFn) {
      fn = text(p), hasFn = true;
    } else if (name == "N" && n.isEmpty()) {
      n = parts(p);
    } else if (name == "ORG" && !hasOrg) {
      org = parts(p).value(0), hasOrg = true;
    } else if (name == "TITLE" && !hasTitle) {
      title = text(p), hasTitle = true;
    } else if (name == "TEL") {
      QString tel = text(p).trimmed();
      if (tel.startsWith(u"tel:", Qt::CaseInsensitive)) tel = tel.mid(4);
      // a fax takes a phone's place only when the card has no second number to call
      (hasParam(p, "FAX") && !hasParam(p, "VOICE") ? faxes : tels) << tel;
    } else if (name == "EMAIL") {
      QString mail = text(p).trimmed();
      if (mail.startsWith(u"mailto:", Qt::CaseInsensitive)) mail = mail.mid(7);
      emails << mail;
    } else if (name == "NOTE" && !hasNote) {
      note = text(p), hasNote = true;
    } else if (name == "ADR" && !hasAdr) {
      // post box, extended, street, locality, region, postal code, country
      const QStringList c = parts(p);
      QStringList shown;
      for (int i : {2, 3, 4, 5, 6})
        if (!c.value(i).trimmed().isEmpty()) shown << c.value(i).trimmed();
      adr = shown.join(QStringLiteral(", ")), hasAdr = true;
    } else if (name == "URL" && !hasUrl) {
      url = text(p).trimmed(), hasUrl = true;
    } else if (name == "KIND" || name == "X-ADDRESSBOOKSERVER-KIND" || name == "X-ABSHOWAS") {
      // vCard 4.0, the address-book servers' 3.0 form, and the phones' "show as company"
      const QString kind = propertyText(p).trimmed();
      isOrg = kind.compare(u"org", Qt::CaseInsensitive) == 0 || kind.compare(u"company", Qt::CaseInsensitive) == 0;
      isGroup = kind.compare(u"group", Qt::CaseInsensitive) == 0;
    } else if (name == "X-TISNAR-SLOGAN") {
      slogan = text(p);
    } else if (name == "X-TISNAR-DESC") {
      desc = text(p);
    }
  }

  ContactRecord record() const {
    ContactRecord r;
    if (isGroup) return r;  // a list of other cards, no contact of its own
    QString person = fn.trimmed();
    if (!hasFn || person.isEmpty()) {
      // family, given, additional: the order of a Russian full name
      QStringList shown;
      for (int i : {0, 1, 2})
        if (!n.value(i).trimmed().isEmpty()) shown << n.value(i).trimmed();
      person = shown.join(u' ');
    }
    QString company = org.trimmed();
    // an organisation's card names it in FN alone when it has no ORG
    if (isOrg && company.isEmpty()) company = person;
    // a card of an organisation, or one whose only name is the company's, names no person
    const bool namesNoPerson = n.join(QString()).trimmed().isEmpty();
    if (isOrg || (!company.isEmpty() && person == company && namesNoPerson)) person.clear();
    r[vnCompany] = company;
    r[vnPerson] = person;
    r[vnJob] = title;
    const QStringList phones = tels + faxes;
    r[vnPhone1] = phones.value(0);
    r[vnPhone2] = phones.value(1);
    r[vnEmail] = emails.value(0);
    r[vnInfo2] = note;
    r[vnAdres] = adr;
    r[vnSite] = url;
    r[vnSlogan] = slogan;
    r[vnDesc] = desc;
    return r;
  }
};

QByteArray toUtf8Bytes(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return bytes.mid(3);
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return IniFile::decode(bytes).toUtf8();
  return bytes;
}

// The physical lines of a file: LF, CR LF, a lone CR and the CR CR LF of a file converted
// twice all end a line.
QList<QByteArray> physicalLines(const QByteArray& bytes) {
  QList<QByteArray> lines;
  qsizetype i = 0;
  const qsizetype size = bytes.size();
  while (i < size) {
    qsizetype end = i;
    while (end < size && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    lines << bytes.mid(i, end - i);
    if (end < size && bytes[end] == '\r') {
      while (end < size && bytes[end] == '\r') ++end;
      if (end < size && bytes[end] == '\n') ++end;
    } else if (end < size) {
      ++end;
    }
    i = end;
  }
  return lines;
}

bool startsWithKey(const QByteArray& line, QByteArrayView key) {
  return line.size() > key.size() && line.first(key.size()).toUpper() == key && line[key.size()] == ':';
}

}  // namespace

QString tooManyContacts() { return namedText(NamedText::MSG_TOO_MANY_CONTACTS).arg(kMaxContacts); }

bool isBlankContact(const ContactRecord& r) {
  for (const QString& f : r.fields)
    if (!f.trimmed().isEmpty()) return false;
  return true;
}

void cleanContact(ContactRecord* r) {
  for (QString& f : r->fields) {
    QString out;
    out.reserve(f.size());
    for (qsizetype i = 0; i < f.size(); ++i) {
      const char16_t c = f[i].unicode();
      if (c == u'\r') {
        if (i + 1 < f.size() && f[i + 1] == u'\n') continue;
        out += u'\n';
      } else if (c == u'\t') {
        out += u' ';
      } else if (c == u'\n' || (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))) {
        out += QChar(c);
      }
    }
    f = out.trimmed();
  }
}

Status parseVCard(const QByteArray& input, QList<ContactRecord>* contacts) {
  contacts->clear();
  const QByteArray bytes = toUtf8Bytes(input);
  // logical lines: folded lines joined, quoted-printable soft breaks joined
  QList<QPair<int, QByteArray>> lines;
  const QList<QByteArray> raw = physicalLines(bytes);
  bool v21 = false;  // of the card being read: 2.1 keeps the blank that starts a folded line
  for (int i = 0; i < raw.size(); ++i) {
    const QByteArray& line = raw[i];
    if (!lines.isEmpty()) {
      // a quoted-printable soft break first: its next line may well start with a blank. The
      // bytes are joined before they are decoded, so a character split by the break is whole.
      QByteArray& last = lines.last().second;
      const qsizetype colon = last.indexOf(':');
      if (colon > 0 && last.endsWith('=') && isQuotedPrintable(last.left(colon))) {
        last.chop(1);
        last += line;
        continue;
      }
    }
    if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t'))) {
      lines.last().second += v21 ? line : line.mid(1);
      continue;
    }
    if (line.trimmed().isEmpty()) continue;
    if (startsWithKey(line, "BEGIN")) v21 = false;
    if (startsWithKey(line, "VERSION")) v21 = line.mid(8).trimmed() == "2.1";
    lines.append({i + 1, line});
  }

  int depth = 0;
  int startLine = 0;
  VCardBuilder card;
  for (const auto& [number, line] : lines) {
    const VProperty p = parseProperty(line);
    const QByteArray value = p.value.trimmed().toUpper();
    if (p.name == "BEGIN" && value == "VCARD") {
      if (depth++ == 0) {
        card = VCardBuilder{};
        startLine = number;
      }
      continue;
    }
    if (p.name == "END" && value == "VCARD") {
      if (depth == 0)
        return Status::failure(namedText(NamedText::MSG_VCARD_END_WITHOUT_BEGIN).arg(number));
      if (--depth == 0) {
        ContactRecord r = card.record();
        cleanContact(&r);
        if (contacts->size() >= kMaxContacts) return Status::failure(tooManyContacts());
        contacts->append(r);  // a card without a name is counted when it is skipped
      }
      continue;
    }
    if (depth == 1) card.take(p);  // a card nested in another (AGENT) is not a contact of its own
  }
  if (depth > 0)
    return Status::failure(namedText(NamedText::MSG_VCARD_UNFINISHED).arg(startLine));
  if (startLine == 0) return Status::failure(namedText(NamedText::MSG_VCARD_NONE));
  return {};
}

Status readContactFile(const QString& path, QList<ContactRecord>* contacts) {
  contacts->clear();
  const QString shown = QFileInfo(path).fileName();
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    return Status::failure(
        namedText(NamedText::MSG_FILE_NOT_OPENED).arg(shown), file.errorString());
  if (file.size() > kMaxContactFileBytes)
    return Status::failure(namedText(NamedText::MSG_CONTACTS_FILE_TOO_LARGE).arg(shown));
  return readContactBytes(file.readAll(), path, contacts);
}

Status readContactBytes(const QByteArray& bytes, const QString& path, QList<ContactRecord>* contacts) {
  contacts->clear();
  const QString shown = QFileInfo(path).fileName();
  const QByteArray head = toUtf8Bytes(bytes.left(4096)).trimmed().toUpper();
  const Status s = head.startsWith("BEGIN:VCARD") || path.endsWith(u".vcf", Qt::CaseInsensitive)
                       ? parseVCard(bytes, contacts)
                       : parseContactCsv(bytes, contacts);
  if (!s) contacts->clear();  // nothing of a damaged file goes in
  if (!s)
    return Status::failure(
        namedText(NamedText::MSG_CONTACTS_NOT_IMPORTED).arg(shown, s.message()), s.details());
  return {};
}

namespace {

ContactRecord only(const ContactRecord& source, const QList<DataField>& fields) {
  ContactRecord r;
  for (DataField f : fields) r[f] = source[f];
  return r;
}

// Whether a record with the same texts is there already (its logo does not count).
bool holds(const QList<ContactRecord>& records, const ContactRecord& r) {
  return std::any_of(records.begin(), records.end(), [&r](const ContactRecord& e) { return e.fields == r.fields; });
}

}  // namespace

Status importContacts(RecordStore& store, const QList<ContactRecord>& contacts, ImportSummary* summary) {
  *summary = ImportSummary{};
  // A company and what is known of it: its file, and its record and its employees once read.
  struct Company {
    QString path;
    std::optional<ContactRecord> record;
    std::optional<QList<ContactRecord>> employees;
  };
  QHash<QString, Company> companies;  // name -> the last file of that name, as a lookup by name finds
  const RecordListing listing = store.list(RecordKind::rkCompany);
  for (const RecordEntry& e : listing.entries) companies.insert(e.name.trimmed(), Company{e.path, {}, {}});

  QList<ContactRecord> rows = contacts;
  for (ContactRecord& r : rows) cleanContact(&r);

  // A company file that cannot be read may bear any name: a company the contacts name and the
  // readable files lack is then refused, not made a second time.
  if (!listing.failures.isEmpty()) {
    for (const ContactRecord& r : rows)
      if (!r[vnCompany].isEmpty() && !companies.contains(r[vnCompany]))
        return Status::failure(
            namedText(NamedText::MSG_CONTACTS_COMPANY_TWICE).arg(r[vnCompany]),
            listing.failures.first().message());
  }

  // Numbers are handed out here and the counters stored once at the end: a settings write
  // per record would cost more than the records. Files already there keep their numbers.
  struct Counter {
    RecordKind kind;
    int next;
    QSet<int> taken;
    bool moved = false;
  };
  Counter counters[] = {{RecordKind::rkCompany, store.currentNumber(RecordKind::rkCompany),
                         store.takenNumbers(RecordKind::rkCompany)},
                        {RecordKind::rkPerson, store.currentNumber(RecordKind::rkPerson),
                         store.takenNumbers(RecordKind::rkPerson)},
                        {RecordKind::rkPrivate, store.currentNumber(RecordKind::rkPrivate),
                         store.takenNumbers(RecordKind::rkPrivate)}};
  auto counterOf = [&counters](RecordKind kind) -> Counter& {
    for (Counter& c : counters)
      if (c.kind == kind) return c;
    return counters[0];
  };
  struct StoreCounters {
    RecordStore& store;
    Counter* counters;
    ~StoreCounters() {
      for (int i = 0; i < 3; ++i)
        if (counters[i].moved) store.setCurrentNumber(counters[i].kind, counters[i].next);
    }
  } storeCounters{store, counters};

  auto add = [&store, &counterOf](RecordKind kind, const ContactRecord& r, int companyNumber, QString* path) {
    Counter& c = counterOf(kind);
    int number = c.next + 1;  // as starting a new record does
    while (c.taken.contains(number) && number < INT_MAX) ++number;
    c.next = number;
    c.moved = true;
    c.taken.insert(number);
    *path = store.recordPath(kind, number, companyNumber);
    return RecordStore::write(*path, kind, r);
  };
  auto readAll = [](const RecordListing& l) {
    QList<ContactRecord> records;
    for (const RecordEntry& e : l.entries) {
      ContactRecord r;
      if (RecordStore::read(e.path, &r)) {
        cleanContact(&r);
        records << r;
      }
    }
    return records;
  };
  std::optional<QList<ContactRecord>> specialists;

  static const QList<DataField> companyOwn = {vnCompany, vnSlogan, vnDesc, vnAdres, vnSite};
  for (const ContactRecord& c : rows) {
    QString path;
    const QString& company = c[vnCompany];
    const bool person = !c[vnPerson].isEmpty();
    if (company.isEmpty() && !person) {
      ++summary->skipped;  // nothing to list it by
      continue;
    }
    if (company.isEmpty()) {
      const ContactRecord r = only(c, recordFields(RecordKind::rkPrivate));
      if (!specialists) specialists = readAll(store.list(RecordKind::rkPrivate));
      if (holds(*specialists, r)) {
        ++summary->skipped;  // imported before
        continue;
      }
      if (Status s = add(RecordKind::rkPrivate, r, 0, &path); !s) return s;
      specialists->append(r);
      ++summary->specialists;
      ++summary->imported;
      continue;
    }

    // an employee's card brings what the company itself keeps; the company's own card its
    // phones and e-mail too
    const QList<DataField>& fields = person ? companyOwn : recordFields(RecordKind::rkCompany);
    bool created = false, filled = false;
    auto found = companies.find(company);
    if (found == companies.end()) {
      Company made;
      made.record = only(c, fields);
      if (Status s = add(RecordKind::rkCompany, *made.record, 0, &made.path); !s) return s;
      made.employees = QList<ContactRecord>{};
      found = companies.insert(company, made);
      created = true;
      ++summary->companies;
    } else {
      // a company already there: its empty fields are filled, none is overwritten
      if (!found->record) {
        ContactRecord r;
        if (Status s = RecordStore::read(found->path, &r); !s) return s;
        found->record = r;
      }
      ContactRecord& r = *found->record;
      for (DataField f : fields)
        if (r[f].trimmed().isEmpty() && !c[f].isEmpty()) r[f] = c[f], filled = true;
      if (filled)
        if (Status s = RecordStore::write(found->path, RecordKind::rkCompany, r); !s) return s;
    }

    bool added = false;
    if (person) {
      const ContactRecord r = only(c, recordFields(RecordKind::rkPerson));
      if (!found->employees) found->employees = readAll(store.listEmployees(found->path));
      if (!holds(*found->employees, r)) {
        if (Status s = add(RecordKind::rkPerson, r, recordNumber(found->path), &path); !s) return s;
        found->employees->append(r);
        ++summary->employees;
        added = true;
      }
    }
    if (created || added) ++summary->imported;
    else if (filled) ++summary->merged;
    else ++summary->skipped;
  }
  return {};
}

}  // namespace tisnar
