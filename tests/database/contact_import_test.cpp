// Contacts from files that phones, mail clients and spreadsheets write, into the record store,
// and the whole database out as vCard and back.
#include "database/contact_import.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "database/contact_export.h"
#include "database/store_fixture.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

using enum DataField;
using K = RecordKind;

QString fixture(const char* name) { return test::dataDir() + QStringLiteral("/database/") + QString::fromUtf8(name); }

// The database as text, independent of numbers and of the folder order: one line per record,
// employees under their company.
QStringList snapshot(const RecordStore& store) {
  auto line = [](const ContactRecord& r, K kind) {
    QStringList parts;
    for (DataField f : recordFields(kind)) parts << recordKey(f) + u'=' + r[f];
    return parts.join(u'|');
  };
  QStringList out;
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
  out.sort();
  return out;
}

ImportSummary importFile(RecordStore& store, const QString& path) {
  QList<ContactRecord> contacts;
  const Status s = readContactFile(path, &contacts);
  EXPECT_TRUE(s) << s.message().toStdString();
  ImportSummary summary;
  EXPECT_TRUE(importContacts(store, contacts, &summary));
  return summary;
}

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

ContactRecord recordNamed(const RecordStore& store, K kind, const QString& name) {
  for (const RecordEntry& e : store.list(kind).entries)
    if (e.name == name) {
      ContactRecord r;
      (void)RecordStore::read(e.path, &r);
      return r;
    }
  return {};
}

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
  EXPECT_EQ(company[vnAdres], "ул. Ленина, 5, Москва, 101000, Россия");
  EXPECT_EQ(company[vnSite], "http://romashka.ru");
  EXPECT_EQ(company[vnPhone1], "");  // the employee's phones stay the employee's

  // no FN: the name comes from N, family name first
  const ContactRecord sidorova = recordNamed(f.store, K::rkPrivate, QStringLiteral("Сидорова Анна"));
  EXPECT_EQ(sidorova[vnPhone1], "8 903 111-22-33");
}

TEST(ContactImport, DesktopVCard30AndTheSameCompanyOnlyOnce) {
  test::StoreFixture f;
  importFile(f.store, fixture("phone_v21_qp_cp1251.vcf"));
  const ImportSummary s = importFile(f.store, fixture("desktop_v30.vcf"));
  EXPECT_EQ(s.companies, 0);  // "ООО Ромашка" is already there
  EXPECT_EQ(s.employees, 1);
  EXPECT_EQ(s.specialists, 1);
  importFile(f.store, fixture("desktop_v30.vcf"));
  EXPECT_EQ(f.store.list(K::rkCompany).entries.size(), 1);

  const ContactRecord smirnov = employeeNamed(f.store, QStringLiteral("Олег Смирнов"));
  EXPECT_EQ(smirnov[vnCompany], "ООО Ромашка");
  EXPECT_EQ(smirnov[vnJob], "Директор по развитию, партнёр");
  EXPECT_EQ(smirnov[vnPhone1], "+7 (916) 000-11-22");
  EXPECT_EQ(smirnov[vnInfo2],
            "Первая строка\nвторая строка; с точкой с запятой и очень длинная строка которая продолжается на "
            "следующей");

  const ContactRecord volkova = recordNamed(f.store, K::rkPrivate, QStringLiteral("Мария Волкова"));
  EXPECT_EQ(volkova[vnAdres], "Невский пр., 10, Санкт-Петербург, 190000, Россия");
  EXPECT_EQ(volkova[vnSite], "https://volkova.example");
  EXPECT_EQ(volkova[vnEmail], "maria@volkova.example");
  EXPECT_EQ(volkova[vnPhone1], "812-555-01-01");
}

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
  EXPECT_EQ(recordNamed(f.store, K::rkCompany, QStringLiteral("Старая"))[vnCompany], "Старая");
  EXPECT_EQ(f.store.findByName(K::rkCompany, QStringLiteral("ЗАО Вектор")), 3);
  EXPECT_EQ(f.store.currentNumber(K::rkCompany), 3);
  EXPECT_EQ(f.store.findByName(K::rkPerson, QStringLiteral("Dr. Jane Roe"), 3), 3);  // 2 is taken elsewhere
  EXPECT_EQ(f.store.currentNumber(K::rkPerson), 3);
  EXPECT_EQ(f.store.currentNumber(K::rkPrivate), 1);  // untouched
}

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
  EXPECT_EQ(belova[vnAdres], "ул. Мира, д. 1; офис \"Центр\"");
  EXPECT_EQ(belova[vnInfo2], "приём по записи\nсуббота — выходной");
  EXPECT_EQ(belova[vnPhone2], "+7 916 000-00-03");
}

TEST(ContactImport, CsvVariants) {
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
    out.write("Nom;Num\xC3\xA9ro\nIvan;1\n");
  }
  const QString openQuote = test::scratchDir() + QStringLiteral("/quote.csv");
  {
    QFile out(openQuote);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Person;Info2\nIvan;\"never closed\n");
  }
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
    test::StoreFixture f;
    QList<ContactRecord> contacts;
    const Status s = readContactFile(c.path, &contacts);
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.says))) << s.message().toStdString();
    EXPECT_TRUE(contacts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.store.userDataFolder() + QStringLiteral("Data")));
  }
  QList<ContactRecord> contacts;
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
  for (const auto& c : cases) {
    QList<ContactRecord> contacts;
    EXPECT_EQ(bool(parseVCard(c.bytes, &contacts)), c.reads) << c.bytes.constData();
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
  ASSERT_TRUE(RecordStore::write(f.store.recordPath(K::rkPrivate, 90), K::rkPrivate, r));
  f.company(91, QStringLiteral("Без сотрудников"), QStringLiteral("+7 000"));

  const QString out = test::scratchDir() + QStringLiteral("/all.vcf");
  ExportSummary summary;
  ASSERT_TRUE(exportContacts(f.store, out, &summary));
  EXPECT_EQ(summary.skipped, 0);

  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
  for (const QByteArray& line : bytes.split('\n')) EXPECT_LE(line.size(), 76);  // 75 octets and the CR
  EXPECT_EQ(summary.cards, bytes.count("BEGIN:VCARD"));

  test::StoreFixture again;
  importFile(again.store, out);
  EXPECT_EQ(snapshot(again.store).join(u'\n').toStdString(), snapshot(f.store).join(u'\n').toStdString());
}

TEST(ContactExport, AnOutputThatCannotBeWrittenIsReported) {
  test::StoreFixture f;
  ExportSummary summary;
  const Status s = exportContacts(f.store, QStringLiteral("/proc/no-such-folder/out.vcf"), &summary);
  EXPECT_FALSE(s);
  EXPECT_TRUE(s.message().contains("out.vcf"));
}

}  // namespace
}  // namespace tisnar
