#include "database/contact_import.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <climits>

#include "platform/ini_file.h"
#include "shell/named_texts.h"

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
  if (cs == "WINDOWS-1251" || cs == "CP1251" || cs == "WIN-1251") return IniFile::decode(bytes);
  QStringDecoder decoder(cs.constData());
  if (decoder.isValid()) return decoder.decode(bytes);
  return IniFile::decode(bytes);
}

// The escapes of vCard texts; an unknown one keeps its backslash.
QString unescape(QStringView s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != u'\\' || i + 1 == s.size()) {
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
QStringList components(const QString& value) {
  QStringList parts;
  QString current;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] == u'\\' && i + 1 < value.size()) {
      current += value[i];
      current += value[++i];
    } else if (value[i] == u';') {
      parts << unescape(current);
      current.clear();
    } else {
      current += value[i];
    }
  }
  parts << unescape(current);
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
  QStringList tels, emails;
  bool hasFn = false, hasOrg = false, hasAdr = false, hasUrl = false, hasNote = false, hasTitle = false;
  bool isOrg = false;

  void take(const VProperty& p) {
    if (hasParam(p, "B") || hasParam(p, "BASE64")) return;  // photos and sounds
    const QByteArray& name = p.name;
    if (name == "FN" && !hasFn) {
      fn = unescape(propertyText(p)), hasFn = true;
    } else if (name == "N" && n.isEmpty()) {
      n = components(propertyText(p));
    } else if (name == "ORG" && !hasOrg) {
      org = components(propertyText(p)).value(0), hasOrg = true;
    } else if (name == "TITLE" && !hasTitle) {
      title = unescape(propertyText(p)), hasTitle = true;
    } else if (name == "TEL") {
      QString tel = unescape(propertyText(p)).trimmed();
      if (tel.startsWith(u"tel:", Qt::CaseInsensitive)) tel = tel.mid(4);
      tels << tel;
    } else if (name == "EMAIL") {
      QString mail = unescape(propertyText(p)).trimmed();
      if (mail.startsWith(u"mailto:", Qt::CaseInsensitive)) mail = mail.mid(7);
      emails << mail;
    } else if (name == "NOTE" && !hasNote) {
      note = unescape(propertyText(p)), hasNote = true;
    } else if (name == "ADR" && !hasAdr) {
      // post box, extended, street, locality, region, postal code, country
      const QStringList c = components(propertyText(p));
      QStringList parts;
      for (int i : {2, 3, 4, 5, 6})
        if (!c.value(i).trimmed().isEmpty()) parts << c.value(i).trimmed();
      adr = parts.join(QStringLiteral(", ")), hasAdr = true;
    } else if (name == "URL" && !hasUrl) {
      url = unescape(propertyText(p)).trimmed(), hasUrl = true;
    } else if (name == "KIND" || name == "X-ADDRESSBOOKSERVER-KIND") {
      isOrg = propertyText(p).trimmed().compare(u"org", Qt::CaseInsensitive) == 0 ||
              propertyText(p).trimmed().compare(u"group", Qt::CaseInsensitive) == 0;
    } else if (name == "X-TISNAR-SLOGAN") {
      slogan = unescape(propertyText(p));
    } else if (name == "X-TISNAR-DESC") {
      desc = unescape(propertyText(p));
    }
  }

  ContactRecord record() const {
    ContactRecord r;
    QString person = fn.trimmed();
    if (!hasFn || person.isEmpty()) {
      // family, given, additional: the order of a Russian full name
      QStringList parts;
      for (int i : {0, 1, 2})
        if (!n.value(i).trimmed().isEmpty()) parts << n.value(i).trimmed();
      person = parts.join(u' ');
    }
    // a card of an organisation, or one whose only name is the company's, names no person
    const bool namesNoPerson = n.join(QString()).trimmed().isEmpty();
    if (isOrg || (!org.isEmpty() && person == org.trimmed() && namesNoPerson)) person.clear();
    r[vnCompany] = org.trimmed();
    r[vnPerson] = person;
    r[vnJob] = title;
    r[vnPhone1] = tels.value(0);
    r[vnPhone2] = tels.value(1);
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

}  // namespace

QString tooManyContacts() { return QStringLiteral("В файле больше %1 контактов.").arg(kMaxContacts); }

bool isBlankContact(const ContactRecord& r) {
  for (const QString& f : r.fields)
    if (!f.trimmed().isEmpty()) return false;
  return true;
}

Status parseVCard(const QByteArray& input, QList<ContactRecord>* contacts) {
  contacts->clear();
  const QByteArray bytes = toUtf8Bytes(input);
  // logical lines: folded lines joined, quoted-printable soft breaks joined
  QList<QPair<int, QByteArray>> lines;
  const QList<QByteArray> raw = bytes.split('\n');
  for (int i = 0; i < raw.size(); ++i) {
    QByteArray line = raw[i];
    if (line.endsWith('\r')) line.chop(1);
    if (!lines.isEmpty()) {
      // a quoted-printable soft break first: its next line may well start with a blank
      QByteArray& last = lines.last().second;
      const qsizetype colon = last.indexOf(':');
      if (colon > 0 && last.endsWith('=') && isQuotedPrintable(last.left(colon))) {
        last.chop(1);
        last += line;
        continue;
      }
    }
    if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t'))) {
      lines.last().second += line.mid(1);
      continue;
    }
    if (line.trimmed().isEmpty()) continue;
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
        return Status::failure(QStringLiteral("Файл vCard повреждён: в строке %1 конец карточки без её начала.").arg(number));
      if (--depth == 0) {
        const ContactRecord r = card.record();
        if (!isBlankContact(r)) {
          if (contacts->size() >= kMaxContacts) return Status::failure(tooManyContacts());
          contacts->append(r);
        }
      }
      continue;
    }
    if (depth == 1) card.take(p);  // a card nested in another (AGENT) is not a contact of its own
  }
  if (depth > 0)
    return Status::failure(
        QStringLiteral("Файл vCard повреждён: карточка, начатая в строке %1, не закончена.").arg(startLine));
  if (startLine == 0) return Status::failure(QStringLiteral("В файле нет ни одной карточки vCard."));
  return {};
}

Status readContactFile(const QString& path, QList<ContactRecord>* contacts) {
  contacts->clear();
  const QString shown = QFileInfo(path).fileName();
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    return Status::failure(QStringLiteral("Не удалось открыть файл «%1».").arg(shown), file.errorString());
  if (file.size() > kMaxContactFileBytes)
    return Status::failure(QStringLiteral("Файл «%1» слишком велик для списка контактов.").arg(shown));
  const QByteArray bytes = file.readAll();
  const QByteArray head = toUtf8Bytes(bytes.left(4096)).trimmed().toUpper();
  const Status s = head.startsWith("BEGIN:VCARD") || path.endsWith(u".vcf", Qt::CaseInsensitive)
                       ? parseVCard(bytes, contacts)
                       : parseContactCsv(bytes, contacts);
  if (!s) contacts->clear();  // nothing of a damaged file goes in
  if (!s) return Status::failure(QStringLiteral("Файл «%1» не импортирован. %2").arg(shown, s.message()), s.details());
  return {};
}

Status importContacts(RecordStore& store, const QList<ContactRecord>& contacts, ImportSummary* summary) {
  *summary = ImportSummary{};
  QHash<QString, QString> companies;  // name -> file
  for (const RecordEntry& e : store.list(RecordKind::rkCompany).entries) companies.insert(e.name, e.path);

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
  auto storeCounters = [&store, &counters] {
    for (const Counter& c : counters)
      if (c.moved) store.setCurrentNumber(c.kind, c.next);
  };

  auto add = [&store, &counterOf](RecordKind kind, const ContactRecord& source, const QList<DataField>& fields,
                                  int companyNumber, QString* path) {
    ContactRecord r;
    for (DataField f : fields) r[f] = source[f];
    Counter& c = counterOf(kind);
    int number = c.next + 1;  // as starting a new record does
    while (c.taken.contains(number) && number < INT_MAX) ++number;
    c.next = number;
    c.moved = true;
    c.taken.insert(number);
    *path = store.recordPath(kind, number, companyNumber);
    return RecordStore::write(*path, kind, r);
  };

  static const QList<DataField> companyOwn = {vnCompany, vnSlogan, vnDesc, vnAdres, vnSite};
  for (const ContactRecord& c : contacts) {
    QString path;
    const QString company = c[vnCompany];
    const bool person = !c[vnPerson].trimmed().isEmpty();
    if (company.trimmed().isEmpty()) {
      if (Status s = add(RecordKind::rkPrivate, c, recordFields(RecordKind::rkPrivate), 0, &path); !s) {
        storeCounters();
        return s;
      }
      ++summary->specialists;
      continue;
    }
    QString companyPath = companies.value(company);
    if (companyPath.isEmpty()) {
      // a card of the company alone brings its phones too; an employee's card keeps them
      const QList<DataField>& fields = person ? companyOwn : recordFields(RecordKind::rkCompany);
      if (Status s = add(RecordKind::rkCompany, c, fields, 0, &companyPath); !s) {
        storeCounters();
        return s;
      }
      companies.insert(company, companyPath);
      ++summary->companies;
    }
    if (!person) continue;
    if (Status s = add(RecordKind::rkPerson, c, recordFields(RecordKind::rkPerson), recordNumber(companyPath), &path);
        !s) {
      storeCounters();
      return s;
    }
    ++summary->employees;
  }
  storeCounters();
  return {};
}

}  // namespace tisnar
