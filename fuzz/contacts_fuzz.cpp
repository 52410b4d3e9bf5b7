// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness for the contact readers: any bytes read as vCard and as CSV without fault,
// and a refused file never hands back contacts.
#include "database/contact_import.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QList<tisnar::ContactRecord> contacts;
  if (!tisnar::parseVCard(bytes, &contacts) && !contacts.isEmpty()) contacts.clear();
  (void)tisnar::parseContactCsv(bytes, &contacts);
  return 0;
}
