// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Realistic documents built with the project-file writer: a saved card project, a template, a
// company record and a large document. Shared by the document tests, the seed-corpus check and
// the documents benchmark.

#include "documents/project_file.h"

#include <QString>
#include <QStringList>

namespace tisnar::samples {

inline void writeCommonLayerKeys(TProjectFile& file, TElementDocXML* layer, int x, int y, int x2,
                                 int y2, int index) {
  // These keys are written in a fixed order. Position and LayerIndex both receive the same index.
  file.WriteInteger("PosX", x, layer);
  file.WriteInteger("PosY", y, layer);
  file.WriteInteger("PosX2", x2, layer);
  file.WriteInteger("PosY2", y2, layer);
  file.WriteInteger("Position", index, layer);
  file.WriteInteger("LayerIndex", index, layer);
}

inline void writeTextLayer(TProjectFile& file, TElementDocXML* root, int tag, int index,
                           const QString& freeText) {
  // The layer element is named by its tag number, and a later layer with the same tag is appended,
  // not merged.
  TElementDocXML* layer = file.AddElementXML(QString::number(tag), root);
  // Coordinates and styles are derived from index so that layers differ. For index 2, PosX is 34,
  // PosY is 52, Size is 908, Font_bold is 0, Font_name is Arial (2 % 3 is non-zero), Font_color is
  // "$00804020" and Pos_fixa is 2.
  writeCommonLayerKeys(file, layer, 20 + index * 7, 30 + index * 11, 180 + index, 60 + index * 11,
                       index);
  // Only tags of 21 or more get a Text element.
  if (tag >= 21) file.WriteString("Text", freeText, layer);
  file.WriteInteger("Opas", 255, layer);
  file.WriteInteger("Size", 948 - index * 20, layer);
  file.WriteInteger("Font_bold", index % 2, layer);
  file.WriteInteger("Font_italic", 0, layer);
  file.WriteInteger("Font_under", 0, layer);
  file.WriteString("Font_name", index % 3 ? "Arial" : "Times New Roman", layer);
  file.WriteString("Font_color", index % 2 ? "clBlack" : "$00804020", layer);
  file.WriteInteger("Pos_fixa", index % 4, layer);
  file.WriteInteger("Cont", 0, layer);
  file.WriteString("Cont_color", "$004080FF", layer);
}

/// A card as the card writer saves it; `savedProject` adds Data, Project and BackObrez.
inline void buildCard(TProjectFile& file, bool savedProject) {
  // AddElementXML with no parent replaces any document the file already holds, so each call starts
  // the card afresh.
  TElementDocXML* root = file.AddElementXML("DataBase");
  TElementDocXML* back = file.AddElementXML("Back", root);
  file.WriteInteger("Koef", 1, back);
  // BackObrez sits between Koef and BackFrame, so the two variants differ inside Back as well as
  // in the extra elements.
  if (savedProject) file.WriteInteger("BackObrez", 2, back);
  file.WriteInteger("BackFrame", 3, back);
  file.WriteString("FrameColor", "clNavy", back);
  file.WriteString("Kind", "Two", back);
  file.WriteString("Color1", "clWhite", back);
  file.WriteString("Color2", "$00F0CAA6", back);
  file.WriteInteger("GradType", 2, back);
  file.WriteInteger("Polem", 3, back);

  // index counts layers in the order they are written, and each layer stores its own order as
  // Position and LayerIndex.
  int index = 0;
  if (savedProject) {
    TElementDocXML* data = file.AddElementXML("Data", root);
    // Keys and values are paired by position, and both lists hold eleven entries. The values mix
    // Cyrillic, "<", "&", an en dash and a symbol to exercise escaping.
    const QStringList keys = {"vnCompany", "vnSlogan", "vnAdres", "vnSite",  "vnDesc", "vnPerson",
                              "vnJob",     "vnPhone1", "vnPhone2", "vnEmail", "vnInfo2"};
    const QStringList values = {
        "ООО «Тиснар & Партнёры»", "Визитки <на века>",      "г. Москва, ул. Ленина, д. 1",
        "https://tisnar.example",  "Печать и дизайн",        "Иванов Иван Иванович",
        "Генеральный директор",    "+7 (495) 123-45-67",     "+7 (916) 765-43-21",
        "ivanov@tisnar.example",   "Пн–Пт 9:00–18:00 ☎"};
    for (int i = 0; i < keys.size(); ++i) file.WriteString(keys[i], values[i], data);
    TElementDocXML* project = file.AddElementXML("Project", root);
    file.WriteInteger("Width", 90, project);
    file.WriteInteger("Height", 50, project);
  }

  TElementDocXML* picture = file.AddElementXML("301", root);
  writeCommonLayerKeys(file, picture, 10, 20, 90, 120, index++);
  file.WriteInteger("LayID", 300, picture);
  file.WriteBoolean("IsCrop", true, picture);
  file.WriteBoolean("IsGray", false, picture);
  file.WriteBoolean("IsCat", true, picture);
  file.WriteBoolean("IsProps", true, picture);
  file.WriteInteger("Opas", 255, picture);
  file.WriteInteger("Fixa", 4, picture);
  file.WriteString("Image", "Логотип 07.png", picture);
  file.WriteString("CatGroup", "Бизнес", picture);
  file.WriteInteger("CropLeft", 5, picture);
  file.WriteInteger("CropRight", 95, picture);
  file.WriteInteger("CropTop", 0, picture);
  file.WriteInteger("CropBottom", 100, picture);

  TElementDocXML* rectangle = file.AddElementXML("901", root);
  writeCommonLayerKeys(file, rectangle, -3, -3, 303, 40, index++);
  file.WriteInteger("Opas", 200, rectangle);
  file.WriteBoolean("Fill", false, rectangle);
  file.WriteString("Color1", "clNavy", rectangle);
  file.WriteString("Color2", "$00FFC080", rectangle);
  file.WriteInteger("Grados", 1, rectangle);
  file.WriteBoolean("Outline", true, rectangle);
  file.WriteInteger("OutWidth", 3, rectangle);
  file.WriteString("OutColor", "clBlack", rectangle);
  file.WriteBoolean("Rounded", true, rectangle);
  file.WriteInteger("LayID", 900, rectangle);

  TElementDocXML* oval = file.AddElementXML("501", root);
  writeCommonLayerKeys(file, oval, 250, 200, 290, 280, index++);
  file.WriteInteger("Opas", 255, oval);
  file.WriteBoolean("Fill", true, oval);
  file.WriteString("Color", "clRed", oval);
  file.WriteBoolean("Outline", false, oval);
  file.WriteInteger("OutWidth", 2, oval);
  file.WriteString("OutColor", "clBlack", oval);
  file.WriteBoolean("Circle", true, oval);
  file.WriteInteger("LayID", 500, oval);

  TElementDocXML* line = file.AddElementXML("801", root);
  writeCommonLayerKeys(file, line, 20, 150, 280, 152, index++);
  file.WriteInteger("Opas", 255, line);
  file.WriteInteger("Width", 4, line);
  file.WriteInteger("Angle", 0, line);
  file.WriteString("Color", "clGray", line);
  file.WriteBoolean("Outype", false, line);
  file.WriteInteger("Length", 23, line);
  file.WriteInteger("Arrow", 3, line);
  file.WriteInteger("ArrowSoze", 20, line);
  file.WriteInteger("LayID", 800, line);

  // Tags 10 to 20 carry no Text. Tag 22's text holds "]]>", which the project-file tests read
  // back.
  for (int tag = 10; tag <= 20; ++tag) writeTextLayer(file, root, tag, index++, {});
  writeTextLayer(file, root, 21, index++, "Скидка 10% при заказе > 1000 шт.");
  writeTextLayer(file, root, 22, index++, "a < b && c ]]> d");
}

/// A company record of the contact database, with a catalogue logo.
inline void buildCompanyRecord(TProjectFile& file) {
  TElementDocXML* root = file.AddElementXML("DataBase");
  TElementDocXML* main = file.AddElementXML("Main", root);
  // The quotes inside the value must be escaped. Desc and Phone2 are empty on purpose, and Info2
  // holds a character outside the basic plane, which needs two UTF-16 units.
  file.WriteString("Company", "ЗАО \"Ромашка\"", main);
  file.WriteString("Slogan", "Всегда свежие цветы", main);
  file.WriteString("Desc", "", main);
  file.WriteString("Adres", "Санкт-Петербург, Невский пр., 28", main);
  file.WriteString("Site", "www.romashka.example", main);
  file.WriteString("Phone1", "+7 812 000-00-00", main);
  file.WriteString("Phone2", "", main);
  file.WriteString("Email", "info@romashka.example", main);
  file.WriteString("Info2", "😀 Доставка 24/7", main);
  file.WriteString("IsLogo", "Cat", main);
  file.WriteString("Cat", "Цветы\\romashka.png", main);
}

/// A document of at least `minChars` characters: a card whose layer list repeats.
inline QString largeDocumentText(qsizetype minChars) {
  TProjectFile file;
  buildCard(file, true);
  TElementDocXML* root = file.GetRoot();
  int index = 0;
  // The length is checked only after each batch of 200 layers, so the result can go past minChars
  // by up to one batch. When the card alone is already long enough, no layers are added.
  while (file.Document().AsString().size() < minChars) {
    for (int i = 0; i < 200; ++i, ++index) {
      // The tags cycle through 21 to 30, so every layer carries Text, and "<b>" must be escaped
      // each time.
      writeTextLayer(file, root, 21 + index % 10, index, QString("Текст номер %1 <b>").arg(index));
    }
  }
  return file.Document().AsString();
}

}  // namespace tisnar::samples
