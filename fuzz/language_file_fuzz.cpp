// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness for the language file: any bytes decode and parse without fault, the
// named texts and every window's texts are taken from them, and a list or memo never
// changes its number of entries.
#include "platform/ini_file.h"
#include "texts/named_texts.h"
#include "texts/window_texts.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const tisnar::IniFile ini = tisnar::IniFile::fromBytes(bytes);
  (void)tisnar::NamedTexts::fromLanguageFile(&ini);
  for (const QString& section : ini.sections()) {
    for (const QString& key : ini.keys(section)) (void)tisnar::localizedCaption(&ini, section, key);
    (void)tisnar::localizedWindowCaption(&ini, section);
  }
  const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  for (const tisnar::WindowText& t : tisnar::windowTexts()) {
    if (t.property == tisnar::TextProperty::Lines &&
        tisnar::localizedLines(&ini, t.section, t.component, three).size() != 3)
      __builtin_trap();
    if (t.property == tisnar::TextProperty::Items &&
        tisnar::localizedItems(&ini, t.section, t.component, three).size() != 3)
      __builtin_trap();
  }
  return 0;
}
