// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/legacy_card.h"

#include "documents/legacy_ini.h"
#include "documents/project_file.h"
#include "texts/named_texts.h"

#include <QFileInfo>

namespace tisnar {

namespace {

// Integer and Boolean keys are both read with the legacy integer parser; a Boolean is written as
// true for any non-zero value, and a Text key is copied as the string the file holds.
enum class KeyType { Integer, Boolean, Text };

struct KeyRule {
  const char16_t* key;
  KeyType type;
  const char16_t* fallback;  // as the old file would hold it
};

// Holds only references to the parsed INI and the open card file, so both must outlive it. Every
// section writer goes through it, so a missing or unreadable key gets the same default however it
// is written.
class KzrWriter {
 public:
  KzrWriter(const IniFile& ini, TProjectFile& file) : ini_(ini), file_(file) {}

  /// Copies one key of `section` into `element` with its type, or its default when the
  /// key is missing or unreadable.
  void copy(QStringView section, const KeyRule& rule, TElementDocXML* element) {
    // Keys and fallbacks are null-terminated UTF-16 literals or table entries, converted on each
    // call.
    const QString key = QString::fromUtf16(rule.key);
    const QString fallback = QString::fromUtf16(rule.fallback);
    switch (rule.type) {
      case KeyType::Integer:
        file_.WriteInteger(key, integer(section, key, fallback), element);
        break;
      case KeyType::Boolean:
        // For example, "Fill" missing with fallback "1" reads as 1 and is written as true;
        // "Fill=0" is written as false.
        file_.WriteBoolean(key, integer(section, key, fallback) != 0, element);
        break;
      case KeyType::Text:
        file_.WriteString(key, ini_.value(section, key, fallback), element);
        break;
    }
  }

  void copyAll(QStringView section, std::initializer_list<KeyRule> rules, TElementDocXML* e) {
    for (const KeyRule& rule : rules) copy(section, rule, e);
  }

  // The fallback goes through the same parser, so a fallback that does not parse gives 0. A
  // present key that does not parse also falls back: PosX=abc with fallback "-1" gives -1.
  int integer(QStringView section, const QString& key, const QString& fallback) const {
    const int def = parseLegacyInteger(fallback).value_or(0);
    if (!ini_.hasKey(section, key)) return def;
    return parseLegacyInteger(ini_.value(section, key)).value_or(def);
  }

  // Gives the same value that a Text copy writes, so a branch can test exactly what was just
  // copied.
  QString text(QStringView section, QStringView key, const QString& fallback) const {
    return ini_.value(section, key, fallback);
  }

 private:
  const IniFile& ini_;
  TProjectFile& file_;
};

// Shared by line, shape and picture sections and written only when the section's LayID matches its
// kind.
constexpr KeyRule kPosition[] = {{u"PosX", KeyType::Integer, u"-1"},
                                 {u"PosY", KeyType::Integer, u"-1"},
                                 {u"PosX2", KeyType::Integer, u"-1"},
                                 {u"PosY2", KeyType::Integer, u"-1"}};

void writeBack(KzrWriter& w, TProjectFile& f, TElementDocXML* root) {
  // The Back element is always written, so a source of defaults still yields one.
  TElementDocXML* back = f.AddElementXML(QStringLiteral("Back"), root);
  const QStringView s = u"Back";
  w.copyAll(s,
            {{u"BackObrez", KeyType::Integer, u"0"},
             {u"Polem", KeyType::Integer, u"3"},
             {u"FrameColor", KeyType::Text, u"None"}},
            back);
  // The loader takes "None" in any letter case as no frame; so does the converter.
  if (w.text(s, u"FrameColor", QStringLiteral("None"))
          .trimmed()
          .compare(u"None", Qt::CaseInsensitive) != 0)
    w.copy(s, {u"BackFrame", KeyType::Integer, u"1"}, back);
  // Kind is copied and then read back with the same fallback, so the branch taken matches the
  // written value. The comparisons below are case-sensitive, and a kind outside the three groups
  // gets no colour or file keys.
  w.copy(s, {u"Kind", KeyType::Text, u"None"}, back);
  const QString kind = w.text(s, u"Kind", QStringLiteral("None"));
  if (kind == u"Solid") {
    w.copy(s, {u"Color", KeyType::Text, u"clWhite"}, back);
  } else if (kind == u"Two") {
    w.copyAll(s,
              {{u"Color1", KeyType::Text, u"clWhite"},
               {u"Color2", KeyType::Text, u"clWhite"},
               {u"GradType", KeyType::Integer, u"0"}},
              back);
  } else if (kind == u"File" || kind == u"Texture" || kind == u"Picture") {
    w.copy(s, {u"File", KeyType::Text, u""}, back);
  }
}

/// Writes the element of one layer section with its `LayID`; true when that is `layId`, so
/// that the kind's own keys follow (the position keys are written here).
bool startLayer(KzrWriter& w, TProjectFile& f, TElementDocXML* root, const QString& section,
                int layId, TElementDocXML** element) {
  *element = f.AddElementXML(section, root);
  // A missing section reads as LayID 0 and is still written. A section whose LayID differs keeps
  // an element holding only LayID, so the element count does not depend on the source.
  const int read = w.integer(section, QStringLiteral("LayID"), QStringLiteral("0"));
  f.WriteInteger(QStringLiteral("LayID"), read, *element);
  if (read != layId) return false;
  for (const KeyRule& rule : kPosition) w.copy(section, rule, *element);
  return true;
}

void writeLine(KzrWriter& w, TProjectFile& f, TElementDocXML* root, const QString& s) {
  TElementDocXML* e = nullptr;
  if (!startLayer(w, f, root, s, 800, &e)) return;
  w.copyAll(s,
            {{u"Width", KeyType::Integer, u"2"},
             {u"Angle", KeyType::Integer, u"0"},
             {u"Color", KeyType::Text, u"Clblack"},
             {u"Outype", KeyType::Boolean, u"1"},
             {u"Length", KeyType::Integer, u"23"},
             {u"Arrow", KeyType::Integer, u"0"},
             {u"ArrowSoze", KeyType::Integer, u"20"},
             {u"Opas", KeyType::Integer, u"255"},
             {u"Position", KeyType::Integer, u"0"}},
            e);
}

void writeShape(KzrWriter& w, TProjectFile& f, TElementDocXML* root, const QString& s,
                bool rectangle) {
  TElementDocXML* e = nullptr;
  // Rectangle sections must carry 900 and the other shape sections 500. For example, section "901"
  // with LayID=500 stays a bare element.
  if (!startLayer(w, f, root, s, rectangle ? 900 : 500, &e)) return;
  w.copy(s, {u"Fill", KeyType::Boolean, u"1"}, e);
  // Read again because copy returns nothing. A missing Fill counts as 1, giving a single Color;
  // otherwise two colours and Grados are written.
  if (w.integer(s, QStringLiteral("Fill"), QStringLiteral("1")) != 0) {
    w.copy(s, {u"Color", KeyType::Text, u"Clblack"}, e);
  } else {
    w.copyAll(s,
              {{u"Color1", KeyType::Text, u"Clblack"},
               {u"Color2", KeyType::Text, u"Clblack"},
               {u"Grados", KeyType::Integer, u"0"}},
              e);
  }
  w.copyAll(s,
            {{u"Outline", KeyType::Boolean, u"1"},
             {u"OutWidth", KeyType::Integer, u"3"},
             {u"OutColor", KeyType::Text, u"Clblack"}},
            e);
  // One flag key, whose name depends on the kind.
  w.copy(s, {rectangle ? u"Rounded" : u"Circle", KeyType::Boolean, u"1"}, e);
  w.copyAll(s, {{u"Opas", KeyType::Integer, u"255"}, {u"Position", KeyType::Integer, u"0"}}, e);
}

void writePicture(KzrWriter& w, TProjectFile& f, TElementDocXML* root, const QString& s) {
  TElementDocXML* e = nullptr;
  if (!startLayer(w, f, root, s, 300, &e)) return;
  w.copyAll(s,
            {{u"IsCrop", KeyType::Boolean, u"0"},
             {u"IsGray", KeyType::Boolean, u"0"},
             {u"IsCat", KeyType::Boolean, u"0"},
             {u"Image", KeyType::Text, u""},
             {u"CatGroup", KeyType::Text, u""},
             {u"Fixa", KeyType::Integer, u"4"},
             {u"IsProps", KeyType::Boolean, u"1"}},
            e);
  // Crop keys follow only a non-zero IsCrop, with the same defaulting as above.
  if (w.integer(s, QStringLiteral("IsCrop"), QStringLiteral("0")) != 0) {
    w.copyAll(s,
              {{u"CropLeft", KeyType::Integer, u"0"},
               {u"CropRight", KeyType::Integer, u"0"},
               {u"CropTop", KeyType::Integer, u"100"},
               {u"CropBottom", KeyType::Integer, u"100"}},
              e);
  }
  w.copy(s, {u"Opas", KeyType::Integer, u"255"}, e);
}

// Text sections are named by their tag and have no LayID check, so each one gets all twelve keys,
// using defaults where they are missing.
void writeText(KzrWriter& w, TProjectFile& f, TElementDocXML* root, int tag) {
  const QString s = QString::number(tag);
  TElementDocXML* e = f.AddElementXML(s, root);
  w.copyAll(s,
            {{u"PosX", KeyType::Integer, u"-1"},
             {u"PosY", KeyType::Integer, u"-1"},
             {u"Size", KeyType::Integer, u"-1"},
             {u"Font_name", KeyType::Text, u"Arial"},
             {u"Font_color", KeyType::Text, u"clBlack"},
             {u"Font_bold", KeyType::Integer, u"0"},
             {u"Font_italic", KeyType::Integer, u"0"},
             {u"Font_under", KeyType::Integer, u"0"},
             {u"Cont", KeyType::Integer, u"0"},
             {u"Cont_color", KeyType::Text, u"$004080FF"},
             {u"Opas", KeyType::Integer, u"255"},
             {u"Pos_fixa", KeyType::Integer, u"3"}},
            e);
}

// Case-sensitive substring match. "OldData" counts; "data" does not.
bool anySectionNameContains(const IniFile& ini, QStringView word) {
  for (const QString& name : ini.sections())
    if (name.contains(word, Qt::CaseSensitive)) return true;
  return false;
}

}  // namespace

// Returns false when the source was read, so the conversion goes on. After a failed read it
// returns true only when something of the target's name exists, so defaults never overwrite it.
bool readSourceOrKeepTarget(const QString& source, const QString& target, IniFile* ini,
                            LegacyConversion* result) {
  const Status read = loadLegacyIni(source, ini);
  if (read) return false;
  result->sourceUnreadable = true;
  result->sourceProblem = read.message();
  const QFileInfo existing(target);
  // exists() follows a link, so a dangling symlink reports false there and is caught by isSymLink.
  result->targetKept = existing.exists() || existing.isSymLink();
  return result->targetKept;
}

LegacyConversion ConvertKzrCard(const QString& kzrPath, const QString& prgiPath) {
  LegacyConversion result;
  IniFile ini;
  // An empty target derives the path from the source with the ".prgi" extension.
  const QString target = prgiPath.isEmpty() ? legacyTargetPath(kzrPath, u".prgi") : prgiPath;
  if (readSourceOrKeepTarget(kzrPath, target, &ini, &result)) return result;

  TProjectFile f;
  f.SetFileName(target);
  // Nothing was written, so the open failure is the whole result.
  if (Status s = f.OpenFile(false); !s) {
    result.written = s;
    return result;
  }
  KzrWriter w(ini, f);
  TElementDocXML* root = f.AddElementXML(QStringLiteral("DataBase"));
  writeBack(w, f, root);
  // Fixed order: Back, then the line, rectangle, other-shape and picture sections, two of each
  // (eight layer elements), then texts 10 to 20 (eleven).
  for (const char16_t* s : {u"801", u"802"}) writeLine(w, f, root, QString::fromUtf16(s));
  for (const char16_t* s : {u"901", u"902"}) writeShape(w, f, root, QString::fromUtf16(s), true);
  for (const char16_t* s : {u"501", u"502"}) writeShape(w, f, root, QString::fromUtf16(s), false);
  for (const char16_t* s : {u"301", u"302"}) writePicture(w, f, root, QString::fromUtf16(s));
  for (int tag = 10; tag <= 20; ++tag) writeText(w, f, root, tag);

  // Only the section names decide, in exact letter case, as earlier versions did.
  if (anySectionNameContains(ini, u"Data")) {
    // Whatever section name matched, the values are always read from the section named exactly
    // "Data", each with an empty fallback.
    TElementDocXML* data = f.AddElementXML(QStringLiteral("Data"), root);
    // In the settings store's order; the table's keys are literals, so they end in a null.
    for (QStringView key : kDataFieldSettingsOrder)
      w.copy(u"Data", {key.utf16(), KeyType::Text, u""}, data);
  }
  if (anySectionNameContains(ini, u"Project")) {
    // Width and height fall back to 90 and 50 when the Project section lacks them.
    TElementDocXML* project = f.AddElementXML(QStringLiteral("Project"), root);
    w.copyAll(u"Project",
              {{u"Width", KeyType::Integer, u"90"}, {u"Height", KeyType::Integer, u"50"}}, project);
  }

  // A failed flush is reported as the written status, and the file is not closed here.
  if (Status s = f.FlushXML(); !s) {
    result.written = s;
    return result;
  }
  // The close status becomes the result, so a failure there is reported too.
  result.written = f.CloseFile();
  return result;
}

}  // namespace tisnar
