// SPDX-License-Identifier: GPL-3.0-or-later
// Contacts from files that phones, mail clients and spreadsheets write, into the record store,
// and the whole database out as vCard and back.
#include "database/contact_import.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <iostream>

#include "database/contact_export.h"
#include "database/store_fixture.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

using enum DataField;
using K = RecordKind;

// Builds the path of a named file under the database folder of the test data directory, taking the
// name as UTF-8.
QString fixture(const char* name) { return test::dataDir() + QStringLiteral("/database/") + QString::fromUtf8(name); }

// The database as text, independent of numbers and of the folder order: one line per record,
// employees under their company.
QStringList snapshot(const RecordStore& store) {
  // Joins every field the kind keeps as key=value pairs separated by '|', in the order
  // recordFields gives, so two records compare field by field without their numbers or file paths.
  auto line = [](const ContactRecord& r, K kind) {
    QStringList parts;
    for (DataField f : recordFields(kind)) parts << recordKey(f) + u'=' + r[f];
    return parts.join(u'|');
  };
  QStringList out;
  // Each company line is followed by one line per employee, prefixed with the company's listed
  // name, so an employee filed under the wrong company changes the snapshot even when its fields
  // are the same.
  for (const RecordEntry& c : store.list(K::rkCompany).entries) {
    ContactRecord r;
    (void)RecordStore::read(c.path, &r);
    out << QStringLiteral("company ") + line(r, K::rkCompany);
    for (const RecordEntry& e : store.listEmployees(c.path).entries) {
      ContactRecord p;
      (void)RecordStore::read(e.path, &p);
      out << QStringLiteral("employee of ") + c.name + u' ' + line(p, K::rkPerson);
    }
  }
  for (const RecordEntry& s : store.list(K::rkPrivate).entries) {
    ContactRecord r;
    (void)RecordStore::read(s.path, &r);
    out << QStringLiteral("specialist ") + line(r, K::rkPrivate);
  }
  // Sorting removes any dependence on the order list returns. Two stores with the same records
  // under different numbers therefore give equal lists.
  out.sort();
  return out;
}

// Reads and imports one file. A failed read or import is a non-fatal test failure that shows the
// reader's message, and the summary is returned either way so later checks still run.
ImportSummary importFile(RecordStore& store, const QString& path) {
  QList<ContactRecord> contacts;
  const Status s = readContactFile(path, &contacts);
  EXPECT_TRUE(s) << s.message().toStdString();
  ImportSummary summary;
  EXPECT_TRUE(importContacts(store, contacts, &summary));
  return summary;
}

// Searches the employees of every company and returns the first one with that listed name.
// Employee files are written without a Company element, so vnCompany is filled in from the company
// the match was found under. If nothing matches, the record is empty.
ContactRecord employeeNamed(const RecordStore& store, const QString& person) {
  for (const RecordEntry& c : store.list(K::rkCompany).entries)
    for (const RecordEntry& e : store.listEmployees(c.path).entries)
      if (e.name == person) {
        ContactRecord r;
        (void)RecordStore::read(e.path, &r);
        r[vnCompany] = c.name;
        return r;
      }
  return {};
}

// Returns the first entry of the kind with that listed name, or an empty record, so a missing
// contact fails the field checks instead of stopping the test.
ContactRecord recordNamed(const RecordStore& store, K kind, const QString& name) {
  for (const RecordEntry& e : store.list(kind).entries)
    if (e.name == name) {
      ContactRecord r;
      (void)RecordStore::read(e.path, &r);
      return r;
    }
  return {};
}

// One card that names an organisation creates both that company and its employee. A card without
// one becomes a specialist. The summary counts each of the three separately.
TEST(ContactImport, PhoneVCard21QuotedPrintableWindows1251) {
  test::StoreFixture f;
  const ImportSummary s = importFile(f.store, fixture("phone_v21_qp_cp1251.vcf"));
  EXPECT_EQ(s.companies, 1);
  EXPECT_EQ(s.employees, 1);
  EXPECT_EQ(s.specialists, 1);

  const ContactRecord petrov = employeeNamed(f.store, QStringLiteral("Иван Петров"));
  EXPECT_EQ(petrov[vnCompany], "ООО Ромашка");
  EXPECT_EQ(petrov[vnJob], "Менеджер");
  EXPECT_EQ(petrov[vnPhone1], "+79161234567");  // the first two in file order
  EXPECT_EQ(petrov[vnPhone2], "+74951234567");
  EXPECT_EQ(petrov[vnEmail], "petrov@romashka.ru");
  EXPECT_EQ(petrov[vnInfo2], "Звонить после 10:00, кроме выходных");  // across a soft break

  const ContactRecord company = recordNamed(f.store, K::rkCompany, QStringLiteral("ООО Ромашка"));
  // The address and site are checked on the company, because an employee record has no Adres or
  // Site field. The address parts come in joined by ', '.
  EXPECT_EQ(company[vnAdres], "ул. Ленина, 5, Москва, 101000, Россия");
  EXPECT_EQ(company[vnSite], "http://romashka.ru");
  EXPECT_EQ(company[vnPhone1], "");  // the employee's phones stay the employee's

  // no FN: the name comes from N, family name first
  const ContactRecord sidorova = recordNamed(f.store, K::rkPrivate, QStringLiteral("Сидорова Анна"));
  EXPECT_EQ(sidorova[vnPhone1], "8 903 111-22-33");
}

// A second file that names an existing company adds its employee to that company and creates none.
// Importing the same file again still leaves a single company record.
TEST(ContactImport, DesktopVCard30AndTheSameCompanyOnlyOnce) {
  test::StoreFixture f;
  importFile(f.store, fixture("phone_v21_qp_cp1251.vcf"));
  const ImportSummary s = importFile(f.store, fixture("desktop_v30.vcf"));
  EXPECT_EQ(s.companies, 0);  // "ООО Ромашка" is already there
  EXPECT_EQ(s.employees, 1);
  EXPECT_EQ(s.specialists, 1);
  // Importing the same file a second time must not add a company, whatever it does with the cards
  // themselves.
  importFile(f.store, fixture("desktop_v30.vcf"));
  EXPECT_EQ(f.store.list(K::rkCompany).entries.size(), 1);

  const ContactRecord smirnov = employeeNamed(f.store, QStringLiteral("Олег Смирнов"));
  EXPECT_EQ(smirnov[vnCompany], "ООО Ромашка");
  EXPECT_EQ(smirnov[vnJob], "Директор по развитию, партнёр");
  EXPECT_EQ(smirnov[vnPhone1], "+7 (916) 000-11-22");
  // The expected note holds a real line break and a semicolon, so the escapes of the 3.0 card must
  // be undone rather than kept as written.
  EXPECT_EQ(smirnov[vnInfo2],
            "Первая строка\nвторая строка; с точкой с запятой и очень длинная строка которая продолжается на "
            "следующей");

  const ContactRecord volkova = recordNamed(f.store, K::rkPrivate, QStringLiteral("Мария Волкова"));
  EXPECT_EQ(volkova[vnAdres], "Невский пр., 10, Санкт-Петербург, 190000, Россия");
  EXPECT_EQ(volkova[vnSite], "https://volkova.example");
  EXPECT_EQ(volkova[vnEmail], "maria@volkova.example");
  EXPECT_EQ(volkova[vnPhone1], "812-555-01-01");
}

// Phones are expected as bare numbers with no URI scheme, while an extension parameter stays
// attached to the second number. The card of the organisation itself yields a company, so no
// specialist is counted.
TEST(ContactImport, VCard40WithTelUrisAndAnOrganisationCard) {
  test::StoreFixture f;
  const ImportSummary s = importFile(f.store, fixture("v40_tel_uri.vcf"));
  EXPECT_EQ(s.companies, 1);
  EXPECT_EQ(s.employees, 1);
  EXPECT_EQ(s.specialists, 0);
  const ContactRecord vector = recordNamed(f.store, K::rkCompany, QStringLiteral("ЗАО Вектор"));
  EXPECT_EQ(vector[vnPhone1], "+7-495-222-33-44");
  EXPECT_EQ(vector[vnSite], "https://vector.example");
  const ContactRecord jane = employeeNamed(f.store, QStringLiteral("Dr. Jane Roe"));
  EXPECT_EQ(jane[vnCompany], "ЗАО Вектор");
  EXPECT_EQ(jane[vnPhone1], "+1-555-555-0100");
  EXPECT_EQ(jane[vnPhone2], "+1-555-555-0101;ext=42");
  EXPECT_EQ(jane[vnEmail], "jane@vector.example");
}

TEST(ContactImport, NumbersFollowTheCountersAndNeverOverwrite) {
  test::StoreFixture f;
  f.company(2, QStringLiteral("Старая"));  // the counters were lost: 2 would be handed out again
  f.employee(2, 2, QStringLiteral("Старый"));
  importFile(f.store, fixture("v40_tel_uri.vcf"));
  // The old company still carries its own name, so the import did not write over file 2.
  EXPECT_EQ(recordNamed(f.store, K::rkCompany, QStringLiteral("Старая"))[vnCompany], "Старая");
  // Fresh counters read 1, so the next number would be 2. That file exists, so the new company
  // goes to 3 and the counter follows it to 3.
  EXPECT_EQ(f.store.findByName(K::rkCompany, QStringLiteral("ЗАО Вектор")), 3);
  EXPECT_EQ(f.store.currentNumber(K::rkCompany), 3);
  EXPECT_EQ(f.store.findByName(K::rkPerson, QStringLiteral("Dr. Jane Roe"), 3), 3);  // 2 is taken elsewhere
  EXPECT_EQ(f.store.currentNumber(K::rkPerson), 3);
  EXPECT_EQ(f.store.currentNumber(K::rkPrivate), 1);  // untouched
}

// The expected counts come from the fixture: two companies, each with one employee, and one
// specialist.
TEST(ContactImport, SpreadsheetCsvInARussianLocale) {
  test::StoreFixture f;
  const ImportSummary s = importFile(f.store, fixture("spreadsheet_ru.csv"));
  EXPECT_EQ(s.companies, 2);
  EXPECT_EQ(s.employees, 2);
  EXPECT_EQ(s.specialists, 1);
  const ContactRecord kuz = employeeNamed(f.store, QStringLiteral("Кузнецов Пётр"));
  EXPECT_EQ(kuz[vnCompany], "ООО Ромашка");
  EXPECT_EQ(kuz[vnJob], "Инженер");
  EXPECT_EQ(kuz[vnEmail], "kuz@romashka.ru");
  EXPECT_EQ(employeeNamed(f.store, QStringLiteral("Орлов Игорь"))[vnCompany], "ООО Лютик");
  const ContactRecord belova = recordNamed(f.store, K::rkPrivate, QStringLiteral("Белова Ольга"));
  // The expected address holds a semicolon and quote marks, so the row's quoting must be undone
  // without splitting the field.
  EXPECT_EQ(belova[vnAdres], "ул. Мира, д. 1; офис \"Центр\"");
  // A line break inside a quoted field stays in the note as a line break.
  EXPECT_EQ(belova[vnInfo2], "приём по записи\nсуббота — выходной");
  EXPECT_EQ(belova[vnPhone2], "+7 916 000-00-03");
}

TEST(ContactImport, CsvVariants) {
  // Column titles may be record keys, data-field keys or Russian titles, and the separator may be
  // a comma or a semicolon. A quoted name keeps its comma, and a missing column leaves the field
  // empty.
  const struct {
    const char* name;
    QByteArray bytes;
    QString person;
    QString company;
  } cases[] = {
      {"comma, UTF-8 with a byte-order mark, record keys",
       QByteArray("\xEF\xBB\xBFPerson,Company,Phone1\r\n\"Roe, Jane\",Acme,1\r\n"), "Roe, Jane", "Acme"},
      {"comma, UTF-8 without a mark, data-field keys", QByteArray("vnPerson,vnJob\nАнна,Юрист\n"), "Анна", ""},
      {"last line without a line break", QByteArray("Ф.И.О.;Компания\nИван;Альфа"), "Иван", "Альфа"},
  };
  // Each case holds a header row and one data row, so exactly one contact must come out, and the
  // header never becomes a contact.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QList<ContactRecord> contacts;
    ASSERT_TRUE(parseContactCsv(c.bytes, &contacts));
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts[0][vnPerson], c.person);
    EXPECT_EQ(contacts[0][vnCompany], c.company);
  }
}

TEST(ContactImport, DamagedFilesAreRefusedAndChangeNothing) {
  const QString bad = test::scratchDir() + QStringLiteral("/bad.csv");
  {
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // None of these header names is a column the reader knows, so the file must be refused as a
    // whole.
    out.write("Nom;Num\xC3\xA9ro\nIvan;1\n");
  }
  const QString openQuote = test::scratchDir() + QStringLiteral("/quote.csv");
  {
    QFile out(openQuote);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Person;Info2\nIvan;\"never closed\n");
  }
  // Each kind of damage has its own message: a cut card, a header with no known column, an
  // unclosed quote, and a file that cannot be opened. Each case checks for a fragment of its
  // message.
  const struct {
    QString path;
    const char* says;
  } cases[] = {
      {fixture("damaged_cut.vcf"), "не закончена"},
      {bad, "нет ни одного известного столбца"},
      {openQuote, "не закрыта"},
      {test::scratchDir() + QStringLiteral("/missing.vcf"), "Не удалось открыть"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    // A fresh store for each case lets the last check prove that a refused file leaves no Data
    // folder behind.
    test::StoreFixture f;
    QList<ContactRecord> contacts;
    const Status s = readContactFile(c.path, &contacts);
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.says))) << s.message().toStdString();
    // A failed read leaves the list empty rather than half filled, so no partial import can
    // follow.
    EXPECT_TRUE(contacts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.store.userDataFolder() + QStringLiteral("Data")));
  }
  QList<ContactRecord> contacts;
  // The message for the cut card also gives its line in the file, here 5.
  EXPECT_TRUE(readContactFile(fixture("damaged_cut.vcf"), &contacts).message().contains("строке 5"));
}

TEST(ContactImport, OddLinesReadWithoutFault) {
  // found by mutating the fixtures: a lone quote as a parameter value
  const struct {
    QByteArray bytes;
    bool reads;
  } cases[] = {
      {"BEGIN:VCARD\nTEL;TYPE=\":1\nEND:VCARD\n", true},
      // a soft break at the end of a value swallows the card's end: the card is unfinished
      {"BEGIN:VCARD\nNOTE;ENCODING=QUOTED-PRINTABLE:=\nEND:VCARD\n", false},
      {"BEGIN:VCARD\nFN:\\\nORG:;\n:\nEND:VCARD", true},
  };
  // Only the success flag is checked. Every line must parse without fault, and the one card whose
  // soft break swallows END:VCARD is the only one that fails.
  for (const auto& c : cases) {
    QList<ContactRecord> contacts;
    EXPECT_EQ(bool(parseVCard(c.bytes, &contacts)), c.reads) << c.bytes.constData();
  }
}

// ---------------------------------------------------------------- what comes in whole

// One contact as it must come in: where it lands, its name and company, its phones and e-mail.
struct Expected {
  // Which list the contact must land in. rkPerson means an employee, looked up under its company.
  K kind;
  const char* name;
  const char* company;  // employees: their company; companies: empty
  // Phones and e-mail exactly as the record must hold them. An empty string means the field must
  // be empty.
  const char* phone1;
  const char* phone2;
  const char* email;
};

// Whether the database holds the contact as expected.
bool cameIn(const RecordStore& store, const Expected& e) {
  const QString name = QString::fromUtf8(e.name);
  ContactRecord r;
  // An employee is found by name across all companies and must sit under the expected one. Other
  // kinds are found by name in their own list.
  if (e.kind == K::rkPerson) {
    r = employeeNamed(store, name);
    if (r[vnCompany] != QString::fromUtf8(e.company)) return false;
  } else {
    r = recordNamed(store, e.kind, name);
  }
  // The name field depends on the kind. A lookup that found nothing returns an empty record, whose
  // name cannot equal the non-empty expected name, so a missing contact fails here.
  return r[nameField(e.kind)] == name && r[vnPhone1] == QString::fromUtf8(e.phone1) &&
         r[vnPhone2] == QString::fromUtf8(e.phone2) && r[vnEmail] == QString::fromUtf8(e.email);
}

// Counts specialists, plus each company and each of its employees, which are the same records
// snapshot sees.
int recordCount(const RecordStore& store) {
  qsizetype n = store.list(K::rkPrivate).entries.size();
  for (const RecordEntry& c : store.list(K::rkCompany).entries) n += 1 + store.listEmployees(c.path).entries.size();
  return int(n);
}

// The address books people move from, each as its program writes it: every contact with a name
// comes in with the right name, company, phones and e-mail, and nothing else comes in. A table
// of the figures is printed.
TEST(ContactImport, AddressBookExportsComeInWhole) {
  const K P = K::rkPerson, C = K::rkCompany, S = K::rkPrivate;
  const struct {
    const char* file;
    QList<Expected> contacts;
    int skipped;  // contacts without a name
  } books[] = {
      {"iphone_v30.vcf",
       {{P, "Иван Сергеевич Петров", "ООО Ромашка", "+7 (916) 123-45-67", "+7 (495) 123-45-67", "petrov@romashka.ru"},
        {C, "ООО Ромашка", "", "+7 (495) 100-20-30", "+7 (495) 100-20-31", "info@romashka.ru"},
        {S, "Мария Волкова", "", "+7 921 555-01-01", "", "maria@volkova.example"}},
       1},
      {"android_v21.vcf",
       {{P, "Елена Смирнова", "ООО Лютик", "+79031234567", "+74959876543", "smirnova@lyutik.ru"},
        {S, "Алексей Козлов", "", "+74957778899", "+79167778899", "kozlov@mail.example"}},
       1},
      {"outlook_v21_cp1251.vcf",
       {{P, "Кузнецов Пётр", "ООО Лютик", "+7 (495) 000-00-01", "+7 (916) 000-00-02", "kuz@lyutik.ru"},
        {P, "Лі", "ООО Лютик", "+7 (495) 000-00-03", "", "li@lyutik.ru"}},
       0},
      {"nokia_v21.vcf",
       {{P, "John Smith", "Smart Systems", "+1 (555) 010-2030", "+1 (555) 010-9999", "john.smith@example.com"}},
       0},
      {"thunderbird_v40.vcf",
       {{P, "Игорь Орлов", "ООО Лютик", "+7 495 000-00-05", "+7 916 000-00-06", "orlov@lyutik.ru"},
        {S, "Ольга Белова", "", "+7 916 000-00-03", "", "belova@example.ru"}},
       0},
      {"nextcloud_v40.vcf",
       {{P, "Dr. Jane Roe", "ЗАО Вектор", "+1-555-555-0100", "", "jane@vector.example"},
        {C, "ЗАО Вектор", "", "+7-495-222-33-44", "", "info@vector.example"}},
       1},  // the group
      {"outlook_en.csv",
       {{P, "John Smith", "Smart Systems", "+1 (555) 010-2030", "+1 (555) 010-9999", "john.smith@example.com"},
        {P, "Jane Doe", "Smart Systems", "+1 (555) 010-2040", "", "jane.doe@example.com"},
        {S, "Bob Lee", "", "+1 (555) 301-4001", "+1 (555) 301-4000", "bob.lee@mail.example"}},
       1},
      {"outlook_ru.csv",
       {{P, "Иван Сергеевич Петров", "ООО Ромашка", "+7 (495) 123-45-67", "+7 (916) 123-45-67", "petrov@romashka.ru"},
        {P, "Анна Сидорова", "ООО Ромашка", "+7 (903) 111-22-33", "", "sidorova@romashka.ru"},
        {S, "Ольга Белова", "", "+7 (916) 000-00-03", "+7 (495) 000-00-02", "belova@example.ru"}},
       1},
      {"google_contacts.csv",
       {{P, "Игорь Орлов", "ООО Лютик", "+7 495 000-00-05", "+7 916 000-00-06", "orlov@lyutik.ru"},
        {S, "Мария Волкова", "", "+7 921 555-01-01", "", "maria@volkova.example"}},
       1},
      {"google_contacts_2024.csv",
       {{P, "Елена Смирнова", "ООО Лютик", "+7 903 123-45-67", "+7 495 987-65-43", "smirnova@lyutik.ru"},
        {S, "Алексей Козлов", "", "+7 495 777-88-99", "", "kozlov@mail.example"},
        {C, "ЗАО Вектор", "", "+7 495 222-33-44", "", "info@vector.example"}},
       1},
      {"thunderbird.csv",
       {{P, "Пётр Кузнецов", "ООО Лютик", "+7 (495) 000-00-01", "+7 (916) 000-00-02", "kuz@lyutik.ru"},
        {S, "Ольга Белова", "", "+7 916 000-00-03", "", "belova@example.ru"}},
       1},
  };
  std::string table = "file | right | expected | records made | expected records\n";
  for (const auto& book : books) {
    SCOPED_TRACE(book.file);
    test::StoreFixture f;
    QList<ContactRecord> contacts;
    (void)readContactFile(fixture(book.file), &contacts);
    ImportSummary summary;
    (void)importContacts(f.store, contacts, &summary);
    int right = 0;
    QSet<QString> companies;
    for (const Expected& e : book.contacts) {
      // Counts the right contacts for the printed table. The next line reports each missing one by
      // name.
      right += cameIn(f.store, e) ? 1 : 0;
      EXPECT_TRUE(cameIn(f.store, e)) << e.name;
      // Collects the companies the book implies: a company card's own name, or the company an
      // employee names. The set keeps each name once.
      companies << QString::fromUtf8(e.kind == C ? e.name : e.company);
    }
    // Specialists add an empty company name, which is taken out before counting.
    companies.remove(QString());
    int records = 0;  // each contact, and each company once
    // Every contact except a company card is one record, and companies come in through the set.
    // For iphone_v30 that is one employee plus one specialist, plus one company for both the
    // employee's and the company card's name: 3 records.
    for (const Expected& e : book.contacts) records += e.kind == C ? 0 : 1;
    records += int(companies.size());
    // Anything extra, such as a record made from a group or a second copy of a company, raises the
    // count above the expected one.
    EXPECT_EQ(recordCount(f.store), records);
    EXPECT_EQ(summary.skipped, book.skipped);
    table += std::string(book.file) + " | " + std::to_string(right) + " | " + std::to_string(book.contacts.size()) +
             " | " + std::to_string(recordCount(f.store)) + " | " + std::to_string(records) + "\n";
  }
  std::cout << table;
}

// ---------------------------------------------------------------- companies, names, repeats

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parses as CSV or vCard by the flag, then imports. Failures of either step are reported, but the
// summary is still returned.
ImportSummary importBytes(RecordStore& store, const QByteArray& bytes, bool csv = false) {
  QList<ContactRecord> contacts;
  const Status s = csv ? parseContactCsv(bytes, &contacts) : parseVCard(bytes, &contacts);
  EXPECT_TRUE(s) << s.message().toStdString();
  ImportSummary summary;
  const Status done = importContacts(store, contacts, &summary);
  EXPECT_TRUE(done) << done.message().toStdString();
  return summary;
}

// A company's own card gives the company its phones and e-mail whether it comes before or after
// one of its employees; an organisation's card without ORG is named by its FN; a group is no
// contact. The employee's numbers stay the employee's.
TEST(ContactImport, CompanyCardsFillTheirCompanyInAnyOrder) {
  const QByteArray iphone = fileBytes(fixture("iphone_v30.vcf"));
  QList<QByteArray> cards = iphone.split('\n');
  // the employee's card first, or the company's first
  const qsizetype split = iphone.indexOf("END:VCARD\r\n") + 11;
  // The offset just past the second card, the company's. The third card and the rest are left out
  // of both orders.
  const qsizetype second = iphone.indexOf("END:VCARD\r\n", split) + 11;
  // The company's card moved ahead of the employee's card.
  const QByteArray companyFirst = iphone.mid(split, second - split) + iphone.left(split);
  const struct {
    const char* name;
    QByteArray bytes;
    const char* company;
    const char* companyPhone;
    const char* companyEmail;
    const char* employee;
    const char* employeePhone;
  } cases[] = {
      {"employee first", iphone.left(second), "ООО Ромашка", "+7 (495) 100-20-30", "info@romashka.ru",
       "Иван Сергеевич Петров", "+7 (916) 123-45-67"},
      {"company first", companyFirst, "ООО Ромашка", "+7 (495) 100-20-30", "info@romashka.ru", "Иван Сергеевич Петров",
       "+7 (916) 123-45-67"},
      {"KIND:org without ORG", fileBytes(fixture("nextcloud_v40.vcf")), "ЗАО Вектор", "+7-495-222-33-44",
       "info@vector.example", "Dr. Jane Roe", "+1-555-555-0100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::StoreFixture f;
    importBytes(f.store, c.bytes);
    const RecordListing companies = f.store.list(K::rkCompany);
    // Exactly one company is expected: the company card and the employee's organisation must merge
    // into one record.
    ASSERT_EQ(companies.entries.size(), 1);
    EXPECT_EQ(companies.entries[0].name.toStdString(), c.company);
    const ContactRecord company = recordNamed(f.store, K::rkCompany, QString::fromUtf8(c.company));
    EXPECT_EQ(company[vnPhone1].toStdString(), c.companyPhone);
    EXPECT_EQ(company[vnEmail].toStdString(), c.companyEmail);
    const ContactRecord employee = employeeNamed(f.store, QString::fromUtf8(c.employee));
    EXPECT_EQ(employee[vnPhone1].toStdString(), c.employeePhone);
    EXPECT_EQ(f.store.list(K::rkPrivate).entries.size(), 0);  // neither the group nor a nameless record
  }
}

// A contact without a name would be a record listed as "Новая": it is skipped and counted.
TEST(ContactImport, ContactsWithoutANameAreSkippedAndCounted) {
  const struct {
    const char* name;
    QByteArray bytes;
    bool csv;
  } cases[] = {
      {"Android 2.1, a number alone", "BEGIN:VCARD\r\nVERSION:2.1\r\nTEL;CELL:+79990001122\r\nEND:VCARD\r\n", false},
      {"iPhone, an empty FN", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:\r\nTEL;type=CELL:+7 999 000-11-22\r\nEND:VCARD\r\n",
       false},
      {"an FN of blanks", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:   \r\nEMAIL:a@b.example\r\nEND:VCARD\r\n", false},
      {"a CSV row with a phone alone", "First Name,Last Name,Mobile Phone\r\n,,+7 999 000-11-22\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::StoreFixture f;
    const ImportSummary s = importBytes(f.store, c.bytes, c.csv);
    // Each case holds a single nameless contact: it is skipped once, nothing is imported and no
    // record is made.
    EXPECT_EQ(s.skipped, 1);
    EXPECT_EQ(s.imported, 0);
    EXPECT_EQ(recordCount(f.store), 0);
  }
}

// A company file that cannot be read may be the company a contact names: the import refuses
// and says so, instead of making a second company of that name. Companies that read well are
// added to as ever.
TEST(ContactImport, ADamagedCompanyRecordIsNeverMadeTwice) {
  test::StoreFixture f;
  f.company(2, QStringLiteral("ООО Лютик"));
  {
    // Company 3 now holds bytes that do not read as a record.
    QFile bad(f.store.recordPath(K::rkCompany, 3));  // was "ООО Ромашка"
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\x7f\x7f\x7f\x7fnot a record");
  }
  QList<ContactRecord> contacts;
  ASSERT_TRUE(readContactFile(fixture("iphone_v30.vcf"), &contacts));
  ImportSummary summary;
  // The unreadable file could be the company the cards name, so the import stops. The message
  // names the company and the details name the file.
  const Status s = importContacts(f.store, contacts, &summary);
  ASSERT_FALSE(s);
  EXPECT_TRUE(s.message().contains(QStringLiteral("ООО Ромашка"))) << s.message().toStdString();
  EXPECT_TRUE(s.details().contains(QStringLiteral("3.bcdb"))) << s.details().toStdString();
  EXPECT_EQ(recordCount(f.store), 1);  // nothing went in

  const ImportSummary added = importFile(f.store, fixture("outlook_v21_cp1251.vcf"));  // names "ООО Лютик" only
  EXPECT_EQ(added.companies, 0);
  EXPECT_EQ(added.employees, 2);
  // The damaged file still lies in the folder but is not listed, so the listing shows only the
  // readable company.
  EXPECT_EQ(f.store.list(K::rkCompany).entries.size(), 1);
}

// An import stopped half-way and run again, or run twice, adds what is missing and nothing twice.
TEST(ContactImport, AnImportRunAgainAddsNothingTwice) {
  for (const char* file : {"outlook_ru.csv", "iphone_v30.vcf", "android_v21.vcf"}) {
    SCOPED_TRACE(file);
    QList<ContactRecord> contacts;
    ASSERT_TRUE(readContactFile(fixture(file), &contacts));
    test::StoreFixture once;
    ImportSummary summary;
    ASSERT_TRUE(importContacts(once.store, contacts, &summary));

    test::StoreFixture twice;
    ASSERT_TRUE(importContacts(twice.store, contacts.mid(0, 2), &summary));  // killed after two contacts
    ASSERT_TRUE(importContacts(twice.store, contacts, &summary));
    // An interrupted run followed by a full rerun must leave the store equal to a single full run.
    EXPECT_EQ(snapshot(twice.store).join(u'\n').toStdString(), snapshot(once.store).join(u'\n').toStdString());
    ASSERT_TRUE(importContacts(twice.store, contacts, &summary));
    // The summary object is reused across runs, so these counts rely on importContacts filling it
    // anew for each call. On a third run every contact is skipped; none is imported or merged.
    EXPECT_EQ(summary.imported + summary.merged, 0);
    EXPECT_EQ(summary.skipped, contacts.size());
    EXPECT_EQ(snapshot(twice.store).join(u'\n').toStdString(), snapshot(once.store).join(u'\n').toStdString());
  }
}

// ---------------------------------------------------------------- reading the files

// The whole literal, NUL bytes and all.
template <size_t N>
QByteArray withNul(const char (&text)[N]) {
  // N counts the terminating NUL, so N - 1 keeps every byte, including embedded NULs, which the
  // const char* constructor would stop at.
  return QByteArray(text, N - 1);
}

// Each case: a file's bytes and what one field of its first contact must read.
TEST(ContactImport, VCardAndCsvTextComeInAsWritten) {
  const QByteArray cp1251Li = QByteArray("\xCB\xB3");  // "Лі" in Windows-1251; as UTF-8 it would be "˳"
  // Folding depends on the version. In the 2.1 case the blank before "main entrance" stays as the
  // gap between words. In the 3.0 case it is dropped, so "t" and "he main" join into "the main".
  // Backslash escapes apply in 3.0 only.
  const struct {
    const char* name;
    QByteArray bytes;
    DataField field;
    const char* text;
  } cases[] = {
      {"2.1: the blank that starts a folded line is text",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:John Smith\r\nNOTE:Meet at the front desk of the\r\n main entrance\r\nEND:VCARD\r\n",
       vnInfo2, "Meet at the front desk of the main entrance"},
      {"3.0: the blank that starts a folded line is not",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:John Smith\r\nNOTE:Meet at the front desk of t\r\n he main entrance\r\nEND:VCARD\r\n",
       vnInfo2, "Meet at the front desk of the main entrance"},
      {"2.1: a backslash is text", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:John Smith\r\nNOTE:login SMART\\nsmith\r\nEND:VCARD\r\n",
       vnInfo2, "login SMART\\nsmith"},
      {"3.0: a backslash escapes", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:John Smith\r\nNOTE:first\\nsecond\\, third\r\nEND:VCARD\r\n",
       vnInfo2, "first\nsecond, third"},
      {"2.1: a declared Windows-1251 is believed over valid UTF-8",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=Windows-1251:" + cp1251Li + "\r\nEND:VCARD\r\n", vnPerson, "Лі"},
      {"2.1: a soft break inside a character",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=95=D0=BB=D0=\r\n=B5=D0=BD=D0=B0\r\n"
       "END:VCARD\r\n",
       vnPerson, "Елена"},
      {"CR CR LF line ends, a soft break among them",
       "BEGIN:VCARD\r\r\nVERSION:2.1\r\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=95=D0=BB=D0=\r\r\n=B5=D0=BD=D0=B0\r\r\n"
       "TEL;CELL:+7 916 000-00-01\r\r\nEND:VCARD\r\r\n",
       vnPerson, "Елена"},
      {"CR CR LF line ends: nothing left at a line's end",
       "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN:Елена\r\r\nTEL:+7 916 000-00-01\r\r\nEND:VCARD\r\r\n", vnPhone1,
       "+7 916 000-00-01"},
      {"lone CR line ends", "BEGIN:VCARD\rVERSION:3.0\rFN:Елена\rTEL:+7 916 000-00-01\rEND:VCARD\r", vnPhone1,
       "+7 916 000-00-01"},
      {"NUL and control characters", withNul("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ел\0ена\a\x1b\r\nEND:VCARD\r\n"),
       vnPerson, "Елена"},
      {"a tab is a blank, a C1 control goes",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Елена\r\nNOTE:a\tb\xC2\x85" "c\r\nEND:VCARD\r\n", vnInfo2, "a bc"},
      {"CSV: NUL and control characters", withNul("Person,Info2\r\n\"Ел\0ена\",x\x01y\r\n"), vnInfo2, "xy"},
      {"CSV: a file of one column is not split at its commas", "Компания\r\nРога и копыта, ООО\r\n", vnCompany,
       "Рога и копыта, ООО"},
      {"CSV: two columns for one field fill Phone1 then Phone2",
       "Display Name,Work Phone,Mobile Number\r\nJohn Smith,+1 555 0100,+1 555 0101\r\n", vnPhone2, "+1 555 0101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QList<ContactRecord> contacts;
    // Byte strings that begin with BEGIN are parsed as vCard, all others as CSV.
    const bool csv = !c.bytes.startsWith("BEGIN");
    const Status s = csv ? parseContactCsv(c.bytes, &contacts) : parseVCard(c.bytes, &contacts);
    ASSERT_TRUE(s) << s.message().toStdString();
    ASSERT_FALSE(contacts.isEmpty());
    EXPECT_EQ(contacts[0][c.field].toStdString(), c.text);
    // Apart from the field under test, no field of the first contact may keep a control character
    // other than a line break.
    for (const QString& f : contacts[0].fields)
      for (QChar ch : f) EXPECT_TRUE(ch == u'\n' || ch.unicode() >= 0x20) << int(ch.unicode());
  }
}

TEST(ContactExport, ReadsBackThroughTheImportUnchanged) {
  test::StoreFixture f;
  for (const char* name : {"phone_v21_qp_cp1251.vcf", "desktop_v30.vcf", "v40_tel_uri.vcf", "spreadsheet_ru.csv"})
    importFile(f.store, fixture(name));
  // what the import does not bring: a slogan, a second phone alone, a long line, a lonely company
  ContactRecord r;
  r[vnPerson] = QStringLiteral("Длинное Имя");
  r[vnSlogan] = QStringLiteral("Слоган; с запятой, и \\ чертой");
  r[vnDesc] = QString(200, QChar(u'ж'));
  r[vnPhone2] = QStringLiteral("только второй");
  // A specialist written directly, holding what the import never fills: a slogan with separators
  // and a backslash, a 200-character description, and a second phone without a first.
  ASSERT_TRUE(RecordStore::write(f.store.recordPath(K::rkPrivate, 90), K::rkPrivate, r));
  // A company without employees must still be exported as a card of its own.
  f.company(91, QStringLiteral("Без сотрудников"), QStringLiteral("+7 000"));

  const QString out = test::scratchDir() + QStringLiteral("/all.vcf");
  ExportSummary summary;
  ASSERT_TRUE(exportContacts(f.store, out, &summary));
  // No record is left out, including the one with only a second phone and the company without
  // employees.
  EXPECT_EQ(summary.skipped, 0);

  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The export writes vCard 4.0 with CRLF line ends.
  EXPECT_TRUE(bytes.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
  for (const QByteArray& line : bytes.split('\n')) EXPECT_LE(line.size(), 76);  // 75 octets and the CR
  // The summary's card count must match the cards actually written.
  EXPECT_EQ(summary.cards, bytes.count("BEGIN:VCARD"));

  test::StoreFixture again;
  importFile(again.store, out);
  // Reimporting into an empty store must give the same snapshot, so every name, company link and
  // field survives the round trip regardless of record numbers.
  EXPECT_EQ(snapshot(again.store).join(u'\n').toStdString(), snapshot(f.store).join(u'\n').toStdString());
}

TEST(ContactExport, AnOutputThatCannotBeWrittenIsReported) {
  test::StoreFixture f;
  ExportSummary summary;
  // The target lies in a folder under /proc that does not exist and cannot be made, so the export
  // must fail and name the file.
  const Status s = exportContacts(f.store, QStringLiteral("/proc/no-such-folder/out.vcf"), &summary);
  EXPECT_FALSE(s);
  EXPECT_TRUE(s.message().contains("out.vcf"));
}

}  // namespace
}  // namespace tisnar
