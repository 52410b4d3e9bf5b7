// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole database as one vCard 4.0 file (UTF-8) that phones and mail clients read and our
// own import reads back unchanged: one card per employee (with the company's name, address,
// site, slogan and description), one per private specialist, and one per company that has
// no employees or phones, e-mail or information of its own, so nothing is lost on the way.

#include <QByteArray>
#include <QString>

#include "database/record_store.h"
#include "platform/status.h"

namespace tisnar {

/// What an export wrote.
struct ExportSummary {
  int cards = 0;
  /// Record files that could not be read and were left out.
  int skipped = 0;
};

/// The vCard text of the database.
QByteArray exportContactsText(const RecordStore& store, ExportSummary* summary);
/// Writes it to `path`, whole or not at all.
Status exportContacts(const RecordStore& store, const QString& path, ExportSummary* summary);

}  // namespace tisnar
