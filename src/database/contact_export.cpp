// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/contact_export.h"

#include "texts/named_texts.h"

#include <QDir>
#include <QSaveFile>

namespace tisnar {

namespace {

using enum DataField;

// Backslash, comma and semicolon get a backslash before them, a line break becomes the two
// characters "\n", and a carriage return is dropped. For example "a,b\r\nc" becomes "a\,b\nc".
QString escape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == u'\\' || c == u',' || c == u';') out += u'\\', out += c;
    else if (c == u'\n') out += QStringLiteral("\\n");
    else if (c != u'\r') out += c;
  }
  return out;
}

// Lines longer than 75 octets are folded, never inside a UTF-8 sequence.
void appendLine(QByteArray& out, const QString& line) {
  const QByteArray bytes = line.toUtf8();
  qsizetype start = 0;
  qsizetype limit = 75;
  while (bytes.size() - start > limit) {
    // The cut steps back over UTF-8 continuation bytes (10xxxxxx) so that it lands on the first
    // byte of a character. A line of 80 ASCII bytes is written as 75 bytes, CR LF, a blank, and
    // the last 5 bytes.
    qsizetype cut = start + limit;
    while (cut > start && (uchar(bytes[cut]) & 0xC0) == 0x80) --cut;
    out += bytes.mid(start, cut - start);
    out += "\r\n ";
    start = cut;
    limit = 74;  // the blank that starts a continuation counts
  }
  out += bytes.mid(start);
  out += "\r\n";
}

// An empty value writes no line at all.
void property(QByteArray& out, const char* name, const QString& value) {
  if (value.isEmpty()) return;
  appendLine(out, QString::fromLatin1(name) + u':' + escape(value));
}

// When there is a company, the address, site, slogan and description come from it. A card with no
// person's name but with a company becomes a KIND:org card named after the company.
void card(QByteArray& out, const ContactRecord& person, const ContactRecord* company) {
  out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  const ContactRecord& place = company ? *company : person;  // address, site, slogan
  if (person[vnPerson].isEmpty() && company) {
    out += "KIND:org\r\n";
    appendLine(out, QStringLiteral("FN:") + escape((*company)[vnCompany]));
  } else {
    appendLine(out, QStringLiteral("FN:") + escape(person[vnPerson]));
  }
  if (company) appendLine(out, QStringLiteral("ORG:") + escape((*company)[vnCompany]));
  property(out, "TITLE", person[vnJob]);
  // an empty first phone keeps its place, so the second reads back as the second
  if (!person[vnPhone1].isEmpty() || !person[vnPhone2].isEmpty())
    appendLine(out, QStringLiteral("TEL;VALUE=text:") + escape(person[vnPhone1]));
  if (!person[vnPhone2].isEmpty()) appendLine(out, QStringLiteral("TEL;VALUE=text:") + escape(person[vnPhone2]));
  property(out, "EMAIL", person[vnEmail]);
  property(out, "NOTE", person[vnInfo2]);
  // The address text sits in the third (street) component of the seven. The two empty components
  // before it and the four after it keep that position.
  if (!place[vnAdres].isEmpty()) appendLine(out, QStringLiteral("ADR:;;") + escape(place[vnAdres]) + QStringLiteral(";;;;"));
  property(out, "URL", place[vnSite]);
  property(out, "X-TISNAR-SLOGAN", place[vnSlogan]);
  property(out, "X-TISNAR-DESC", place[vnDesc]);
  out += "END:VCARD\r\n";
}

}  // namespace

// Companies are written first, each followed by its employees, and private specialists come last.
// `skipped` adds up the listing failures and every record file that could not be read.
QByteArray exportContactsText(const RecordStore& store, ExportSummary* summary) {
  *summary = ExportSummary{};
  QByteArray out;
  const RecordListing companies = store.list(RecordKind::rkCompany);
  summary->skipped += int(companies.failures.size());
  for (const RecordEntry& c : companies.entries) {
    ContactRecord company;
    if (!RecordStore::read(c.path, &company)) {
      ++summary->skipped;
      continue;
    }
    const RecordListing employees = store.listEmployees(c.path);
    summary->skipped += int(employees.failures.size());
    int written = 0;
    // the company's own phones, e-mail and information ride on a card of its own, written
    // first so that an import creates the company from it
    const bool ownContacts = !company[vnPhone1].isEmpty() || !company[vnPhone2].isEmpty() ||
                             !company[vnEmail].isEmpty() || !company[vnInfo2].isEmpty();
    // With the person and job cleared, card() writes this as the company's own KIND:org card. This
    // way a company with no employees still leaves one card.
    if (ownContacts || employees.entries.isEmpty()) {
      ContactRecord alone = company;
      alone[vnPerson].clear();
      alone[vnJob].clear();
      card(out, alone, &company);
      ++written;
    }
    for (const RecordEntry& e : employees.entries) {
      ContactRecord person;
      if (!RecordStore::read(e.path, &person)) {
        ++summary->skipped;
        continue;
      }
      if (person[vnPerson].isEmpty()) person[vnPerson] = e.name;  // "Новая" rather than a lost card
      card(out, person, &company);
      ++written;
    }
    // Counted per company so that the company card and the employees' cards are added together.
    summary->cards += written;
  }
  const RecordListing specialists = store.list(RecordKind::rkPrivate);
  summary->skipped += int(specialists.failures.size());
  for (const RecordEntry& s : specialists.entries) {
    ContactRecord person;
    if (!RecordStore::read(s.path, &person)) {
      ++summary->skipped;
      continue;
    }
    if (person[vnPerson].isEmpty()) person[vnPerson] = s.name;
    card(out, person, nullptr);
    ++summary->cards;
  }
  return out;
}

// The summary is filled before the file is opened, so it is set even when writing fails. QSaveFile
// writes to a temporary file and replaces `path` only on commit, so a failed open or commit leaves
// any earlier file as it was.
Status exportContacts(const RecordStore& store, const QString& path, ExportSummary* summary) {
  const QByteArray text = exportContactsText(store, summary);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return Status::failure(
        namedText(NamedText::MSG_FILE_NOT_WRITTEN).arg(QDir::toNativeSeparators(path)),
        file.errorString());
  file.write(text);
  if (!file.commit())
    return Status::failure(
        namedText(NamedText::MSG_FILE_NOT_WRITTEN).arg(QDir::toNativeSeparators(path)),
        file.errorString());
  return {};
}

}  // namespace tisnar
