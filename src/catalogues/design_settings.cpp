// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/design_settings.h"

#include <vector>

#include "card/background.h"
#include "card/data_fields.h"
#include "card/text_layers.h"
#include "texts/named_texts.h"

namespace tisnar {

QColor schemeColour(QStringView hex) {
  // Text shorter than six characters gives black. Characters after the sixth are ignored, and any
  // non-hex digit among the first six also gives black.
  if (hex.size() < 6) return QColor(Qt::black);
  bool ok = false;
  const uint rgb = hex.left(6).toUInt(&ok, 16);
  // OR-ing in 0xFF000000 makes every scheme colour fully opaque.
  return ok ? QColor::fromRgb(QRgb(0xFF000000u | rgb)) : QColor(Qt::black);
}

const std::array<ColourScheme, kColourSchemeCount>& colourSchemes() {
  // The table is built once, on the first call. C++ guarantees that a function-local static is
  // initialised only once, even with concurrent callers.
  static const std::array<ColourScheme, kColourSchemeCount> schemes = [] {
    // Each row holds background, heading and text, in the member order of ColourScheme.
    const char16_t* rows[kColourSchemeCount][3] = {
        {u"CD0074", u"FFFF00", u"FFFF73"}, {u"FF652B", u"FFFFFF", u"000000"},
        {u"FFDB73", u"080B74", u"080B74"}, {u"B6E9FC", u"0276C4", u"000000"},
        {u"D3D3D3", u"C40500", u"000000"}, {u"FFFFFF", u"FF0000", u"000000"},
        {u"EF7700", u"1030A2", u"28397A"}, {u"8EC98B", u"2B5728", u"000000"},
        {u"EA6990", u"8B002A", u"FFFFFF"}, {u"FFFF46", u"0000B3", u"000093"},
    };
    std::array<ColourScheme, kColourSchemeCount> out;
    for (int i = 0; i < kColourSchemeCount; ++i)
      out[size_t(i)] = {schemeColour(rows[i][0]), schemeColour(rows[i][1]),
                        schemeColour(rows[i][2])};
    return out;
  }();
  return schemes;
}

void applyDesign(CardController& controller, const DesignSettings& settings) {
  // The selection is cleared before and after the edit, so no handle refers to a text layer that
  // the rebuild replaced.
  controller.select(nullptr);
  controller.edit(namedText(NamedText::CAPTION_UNDO_PROPERTIES), int(MergeKey::None), [&](TCard& card) {
    if (settings.applyBackground) {
      // This copies the current background settings, so only the kind and the colour change.
      BackgroundSettings back = card.settings.back;
      back.kind = BackKind::Solid;
      back.color = systemColorFromArgb(settings.background.rgb());
      (void)applyBackground(card, back);  // a plain colour needs no file
    }
    // Rebuilding a text replaces its layer: collect the tags first.
    std::vector<int> tags;
    // Tags are gathered first because ApplyText replaces layers, and replacing them while
    // iterating this list would disturb the loop.
    for (const auto& layer : card.canvas.layers())
      if (layer->tag() >= kFirstDataTextTag && layer->tag() <= kLastDataTextTag)
        tags.push_back(layer->tag());
    for (int tag : tags) {
      // Company and person take the base font and colour. Every other data text takes the "other"
      // ones.
      const bool heading =
          tag == dataFieldTag(DataField::vnCompany) || tag == dataFieldTag(DataField::vnPerson);
      TextRenderRequest request = textRequestFromStyle(card, tag);
      // An empty font name leaves the text's current font.
      if (settings.applyFont && !(heading ? settings.baseFont : settings.otherFont).isEmpty())
        request.style.fontName = heading ? settings.baseFont : settings.otherFont;
      if (settings.applyTextColour)
        request.style.color =
            systemColorFromArgb((heading ? settings.baseColour : settings.otherColour).rgb());
      ApplyText(card, request);
    }
    updateDataTexts(card);
  });
  controller.select(nullptr);
}

}  // namespace tisnar
