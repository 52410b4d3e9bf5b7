// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Contacts from the files that phones, mail clients and spreadsheets write: vCard 2.1, 3.0
// and 4.0, and CSV. A file is read whole and checked before anything reaches the database,
// so a damaged file changes nothing.
//
// Each contact is a ContactRecord: with a company it is an employee of that company (or the
// company alone when it names no person), without one a private specialist.

#include <QByteArray>
#include <QList>
#include <QString>

#include "database/record_store.h"
#include "platform/status.h"

namespace tisnar {

/// Larger files are refused instead of read into memory.
inline constexpr qint64 kMaxContactFileBytes = 16 * 1024 * 1024;
/// More contacts than any address book holds: a bound on what a hostile file can make us write.
inline constexpr int kMaxContacts = 100000;
/// The refusal of a file with more than kMaxContacts contacts.
QString tooManyContacts();
/// Whether a contact has no field worth a record.
bool isBlankContact(const ContactRecord& contact);
/// Takes control characters out of every field (a line break stays, a tab becomes a blank)
/// and trims it.
void cleanContact(ContactRecord* contact);

/// The contacts of a vCard file (any mix of 2.1, 3.0 and 4.0 cards), one per card, those
/// without a name too: the import counts them as skipped.
Status parseVCard(const QByteArray& bytes, QList<ContactRecord>* contacts);
/// The contacts of a CSV file whose first line names the columns (the record keys, the form's
/// labels, or the headers of the common address-book exports), one per row that holds any text.
Status parseContactCsv(const QByteArray& bytes, QList<ContactRecord>* contacts);
/// Reads a contact file, vCard or CSV by its content (a CSV never starts with BEGIN:VCARD).
Status readContactFile(const QString& path, QList<ContactRecord>* contacts);
/// The same for the bytes of a contact file read elsewhere (standard input); `path` names it
/// in messages.
Status readContactBytes(const QByteArray& bytes, const QString& path, QList<ContactRecord>* contacts);

/// What an import did: the records it made, and what became of each contact.
struct ImportSummary {
  int companies = 0;
  int employees = 0;
  int specialists = 0;
  int imported = 0;  ///< contacts that made a record
  int merged = 0;    ///< contacts that only filled empty fields of a company already there
  int skipped = 0;   ///< contacts without a name, or with nothing the database lacks
};

/// Puts contacts into the database: a company is found by its exact name or created (once,
/// however often it is named) and its empty fields are filled from the contacts that name it;
/// each employee and specialist becomes a new record unless the same one is there already
/// (so an import run again adds nothing). When a company file cannot be read and a contact
/// names a company the others lack, nothing is imported.
Status importContacts(RecordStore& store, const QList<ContactRecord>& contacts, ImportSummary* summary);

}  // namespace tisnar
