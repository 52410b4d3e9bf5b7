// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Properties every input must keep, checked by the fuzz harnesses and by the regression tests
// that replay what the fuzzers once found. Each check returns nullptr when the input passes,
// else a description of the broken property.

#include "documents/project_file.h"
#include "documents/xml_document.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tisnar::checks {

/// Reading any text must not crash; a tree read without fault writes a text that reads back
/// into the same text (reading, then writing, is a fixed point).
inline const char* checkXmlText(QStringView text) {
  TSimploXML document;
  if (!document.LoadFromString(text) || !document.Root()) return nullptr;
  const QString written = document.AsString();
  TSimploXML again;
  if (!again.LoadFromString(written)) return "a written document does not read back";
  if (again.AsString() != written) return "a written document reads back different";
  for (const auto& child : document.Root()->Elements()) {
    if (document.Root()->ElementsByName(child->Name).empty()) return "ElementsByName misses a child";
  }
  return nullptr;
}

/// Reading any container must not crash; every typed read of every value returns; a container
/// that reads without error writes back into one holding the same document.
inline const char* checkContainer(const QByteArray& bytes) {
  TProjectFile file;
  if (!file.LoadFromBytes(bytes)) {
    if (file.GetRoot()) return "a refused container left a document behind";
    return nullptr;
  }
  const TElementDocXML* root = file.GetRoot();
  if (!root) return nullptr;
  const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
  for (const auto& element : root->Elements()) {
    for (const auto& value : element->Elements()) {
      const QString& name = value->Name;
      if (!file.TagExists(name, element.get())) return "TagExists misses a value";
      file.ReadString(name, {}, element.get());
      file.ReadInteger(name, 0, element.get());
      double number = file.ReadDouble(name, 0, element.get());
      double again = 0;
      if (!TProjectFile::ParseDouble(TProjectFile::FormatDouble(number), &again)) {
        return "a formatted number does not parse";
      }
      file.ReadBoolean(name, false, element.get());
      file.ReadDateTime(name, fallback, element.get());
    }
    file.GetElementXML(element->Name);
  }
  const QString text = file.Document().AsString();
  TProjectFile copy;
  if (!copy.LoadFromBytes(file.SaveToBytes())) return "a saved container does not read back";
  if (copy.Document().AsString() != text) return "a saved container reads back different";
  return nullptr;
}

}  // namespace tisnar::checks
