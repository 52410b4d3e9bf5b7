// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scratch user data folder with its own settings file, and quick ways to put records in it.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "database/record_store.h"
#include "documents/project_file.h"
#include "platform/settings_store.h"
#include "support/test_env.h"

namespace tisnar::test {

struct StoreFixture {
  QString root = scratchDir() + QStringLiteral("/user/");
  SettingsStore settings{QDir(scratchDir()).filePath(QStringLiteral("Tisnar Cards.ini"))};
  RecordStore store{settings, root};

  QString company(int number, const QString& name, const QString& phone = {}) {
    ContactRecord r;
    r[DataField::vnCompany] = name;
    r[DataField::vnPhone1] = phone;
    const QString path = store.recordPath(RecordKind::rkCompany, number);
    (void)RecordStore::write(path, RecordKind::rkCompany, r);
    return path;
  }
  QString employee(int company, int number, const QString& name) {
    ContactRecord r;
    r[DataField::vnPerson] = name;
    const QString path = store.recordPath(RecordKind::rkPerson, number, company);
    (void)RecordStore::write(path, RecordKind::rkPerson, r);
    return path;
  }
  QString specialist(int number, const QString& name) {
    ContactRecord r;
    r[DataField::vnPerson] = name;
    const QString path = store.recordPath(RecordKind::rkPrivate, number);
    (void)RecordStore::write(path, RecordKind::rkPrivate, r);
    return path;
  }
  /// A record file with the given document text, as older or foreign writers left it.
  void writeRaw(const QString& path, const QString& documentText) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(TProjectFile::EncodeRecord(TSimploXML::Header.toString() + documentText, 0));
  }
};

}  // namespace tisnar::test
