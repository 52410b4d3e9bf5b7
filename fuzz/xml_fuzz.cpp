// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness for the XML reader: any text reads without fault, and what reads cleanly
// writes back into a text that reads back the same.
#include "../tests/documents/document_checks.h"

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
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  if (const char* broken = tisnar::checks::checkXmlText(text)) {
    std::fprintf(stderr, "property broken: %s\n", broken);
    __builtin_trap();
  }
  return 0;
}
