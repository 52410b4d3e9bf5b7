// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness for the project-file container: any bytes are refused or read without
// fault, every typed read returns, and a container that reads writes back the same document.
#include "../tests/documents/document_checks.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = [] {
    tisnar::TSimploXML::SetDefaultReadErrorHandler([](const QString&) {});
    return true;
  }();
  (void)silenced;
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                   qsizetype(size));
  if (const char* broken = tisnar::checks::checkContainer(bytes)) {
    std::fprintf(stderr, "property broken: %s\n", broken);
    __builtin_trap();
  }
  return 0;
}
