// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Palettes, font pairs and the look of every template category: which families, colours,
// faces, logos, pictures and textures suit a doctor, a lawyer or a car dealer.

#include <array>
#include <vector>

#include "generate/template_families.h"

namespace tisnar::design {

/// The ten colour schemes of the design settings (background, heading), as palettes: the
/// scheme's background becomes the band, its heading the colour on the band.
inline Palette scheme(int n) {
  // Rows are indexed by n − 1, so n must lie in 1 to 10. Each row is a (background, heading) pair
  // of RGB values without alpha.
  static constexpr std::pair<QRgb, QRgb> schemes[] = {
      {0xCD0074, 0xFFFF00}, {0xFF652B, 0xFFFFFF}, {0xFFDB73, 0x080B74}, {0xB6E9FC, 0x0276C4},
      {0xD3D3D3, 0xC40500}, {0xD00000, 0xFFFFFF}, {0xEF7700, 0x1030A2}, {0x8EC98B, 0x2B5728},
      {0xEA6990, 0x8B002A}, {0xFFFF46, 0x0000B3}};
  // Scheme 6 is red headings on white: its band takes the red, as a white band shows nothing.
  const auto [band, heading] = schemes[n - 1];
  // The luminance helper from the families header decides the whole layout of the palette. Above
  // 0.4, the band is taken as light enough to carry the heading colour.
  const bool lightBand = luminance(band) > 0.4;
  // The fields follow the pal column order: paper, band, accent, deep, gold, plus the heading as a
  // sixth value the named palettes do not give. With a light band, the accent is the heading
  // colour and the gold slot repeats the band. With a dark band, the accent is the band itself and
  // the gold is the band mixed toward white by 0.4. Deep is the accent mixed toward black by 0.75
  // either way.
  return {0xFFFFFF,
          band,
          lightBand ? heading : band,
          mix(lightBand ? heading : band, 0x000000, 0.75),
          lightBand ? band : mix(band, 0xFFFFFF, 0.4),
          heading};
}

namespace pal {
//                               paper     band      accent    deep      gold
inline constexpr Palette navy{0xFFFFFF, 0x1B2A4A, 0x1B2A4A, 0x141C2E, 0xC9A45C};
// In every palette here, the accent equals the band or is a darker tone of the same hue (medTeal:
// band 2A9D8F, accent 1F6F7A). The deep column is a near-black of that hue.
inline constexpr Palette burgundy{0xFFFFFF, 0x7A1F2B, 0x7A1F2B, 0x2A0E12, 0xD4AF6A};
inline constexpr Palette goldLux{0xFFFDF6, 0xB08D57, 0x6B4F1D, 0x1A1A1A, 0xD4AF37};
inline constexpr Palette medTeal{0xFFFFFF, 0x2A9D8F, 0x1F6F7A, 0x0F3B40, 0x9ED9CF};
inline constexpr Palette medBlue{0xF7FBFD, 0x4A90C2, 0x1F5F8B, 0x12324A, 0x9CC8E8};
inline constexpr Palette sage{0xFBFBF7, 0x9CB89A, 0x4E6E4C, 0x2C3A2B, 0xD8C8A0};
inline constexpr Palette lilac{0xFCFAFD, 0xB9A3D0, 0x6A4C8C, 0x2E2240, 0xD9C3E8};
inline constexpr Palette rose{0xFFF9FA, 0xE8A0B4, 0xA0405E, 0x3A1824, 0xE8C0A0};
inline constexpr Palette forest{0xFFFFFF, 0x2E5E3E, 0x2E5E3E, 0x14261A, 0xC9B27C};
// The gold column is only a slot name: here it holds a brighter red, in medTeal a pale teal, and
// in photo a light grey.
inline constexpr Palette autoRed{0xFFFFFF, 0xC62828, 0x9E1B1B, 0x161616, 0xE53935};
inline constexpr Palette steel{0xFFFFFF, 0x37474F, 0x37474F, 0x1C2327, 0xF9A825};
inline constexpr Palette builder{0xFFFFFF, 0xF57C00, 0x8A4500, 0x262626, 0xFFB300};
inline constexpr Palette techBlue{0xFFFFFF, 0x1565C0, 0x0D47A1, 0x0B1A33, 0x4FC3F7};
inline constexpr Palette cyan{0xFFFFFF, 0x00838F, 0x006064, 0x062A30, 0x80DEEA};
inline constexpr Palette eduGreen{0xFFFFFF, 0x2E7D32, 0x1B5E20, 0x10301A, 0xC5E1A5};
inline constexpr Palette eduBlue{0xFFFDF7, 0x3F51B5, 0x283593, 0x1A1F4A, 0xFFD54F};
inline constexpr Palette flower{0xFFFFFF, 0xD81B60, 0xAD1457, 0x3B0A1E, 0xF8BBD0};
inline constexpr Palette leaf{0xFAFFF7, 0x7CB342, 0x33691E, 0x1B2E10, 0xDCE775};
inline constexpr Palette food{0xFFFBF3, 0xE65100, 0xA0410A, 0x2E1A0E, 0xFFB74D};
inline constexpr Palette coffee{0xFBF6F0, 0x6D4C41, 0x5D4037, 0x24170F, 0xD7B98E};
inline constexpr Palette photo{0xFFFFFF, 0x212121, 0x212121, 0x111111, 0xE0E0E0};
inline constexpr Palette sportBlue{0xFFFFFF, 0x0057B8, 0x003E85, 0x0A1A33, 0xFFC400};
inline constexpr Palette sportOrange{0xFFFFFF, 0xFF6F00, 0xB34700, 0x1F1F1F, 0xFF9800};
inline constexpr Palette sea{0xF5FBFF, 0x0288D1, 0x01579B, 0x062538, 0xFFE0A0};
inline constexpr Palette sand{0xFFFCF5, 0xE0B060, 0x8A5A10, 0x2E2210, 0xF0D090};
inline constexpr Palette goverBlue{0xFFFFFF, 0x1F3C88, 0x1F3C88, 0x101E44, 0xD4AF37};
inline constexpr Palette goverRed{0xFFFFFF, 0x9E1B1B, 0x8B1A1A, 0x2A0A0A, 0xD4AF37};
inline constexpr Palette grey{0xFFFFFF, 0x616161, 0x424242, 0x1E1E1E, 0xBDBDBD};
inline constexpr Palette black{0xFFFFFF, 0x000000, 0x000000, 0x0A0A0A, 0xCFCFCF};
inline constexpr Palette purple{0xFFFFFF, 0x6A1B9A, 0x4A148C, 0x1E0B2E, 0xCE93D8};
}  // namespace pal

/// A heading face for the company and the person, a text face for the rest.
struct FontPair {
  // narrowFacesFor matches this name as an exact string against its own lists. A heading face
  // missing from both lists gets no narrower fallback.
  const char* heading;
  const char* text;
};
// All named heading faces but Yanone Kaffeesatz appear in narrowFacesFor's lists, so only
// kCondensed headings get no narrow fallback. kClean reverses the usual pairing, putting a serif
// under a sans heading.
inline constexpr FontPair kSerif{"PT Serif", "PT Sans"}, kGaramond{"EB Garamond", "Open Sans"},
    kOldStyle{"Old Standard TT", "PT Sans"}, kTech{"Play", "Roboto"},
    kSoft{"Comfortaa", "Open Sans"}, kCondensed{"Yanone Kaffeesatz", "Roboto"},
    kSans{"PT Sans", "PT Sans"}, kRoboto{"Roboto", "Open Sans"}, kClean{"Open Sans", "PT Serif"};

// writeTemplate indexes palettes and fonts modulo their sizes and reads families by the pick
// index. Both vectors therefore need at least one entry, and picks must stay below five.
struct CategoryStyle {
  // Becomes the category's subfolder under each kind's folder. writeTemplates first deletes every
  // such subfolder except Z-Custom, so a folder named here is rebuilt from scratch on each run.
  const char* folder;
  // A subfolder of Data/Logo in the program folder. writeTemplates stops with a problem if it
  // holds no .svg file, so this group must exist before generating.
  const char* logoGroup;
  // A business card with family i takes palette i % size, and the other kinds take (i + int(kind))
  // % size. Example: with four palettes, business family 4 takes palette 0, and pick 1 for a kind
  // of value 2 takes palette 3.
  std::vector<Palette> palettes;
  // Chosen by the same index as the palette. Example: with two font pairs, business family 3 takes
  // pair 1, and with three pairs it takes pair 0.
  std::vector<FontPair> fonts;
  // Business cards write all five in order as files 1 to 5. Contact cards take entries 1 and 3,
  // company cards take 0 and 2, and files are numbered by pick order, not by family index.
  std::array<Family, 5> families;
  const char* picture;  ///< for the picture half
  const char* texture;  ///< for the textured family
  // familyPicks returns no picks when the kind's flag is false, and the category is then skipped
  // for that kind entirely. Entries that stop after three flags leave badgeFamily at 0 and logos
  // empty.
  bool forContacts = false, forCompanies = false, forBadges = false;
  // The starting index into the four badge families. Badge i draws (badgeFamily + i) % 4, so
  // Tourism's 3 gives badgeDark for the first badge and badgeHeader for the second. Only read when
  // forBadges is set.
  int badgeFamily = 0;
  // Each name must already be in the group's folder, or writeTemplates fails with a problem naming
  // the logo. When given, this list replaces the folder listing in its own order, and a template
  // takes entry (i·7 + int(kind)·3) modulo the list's size.
  std::vector<const char*> logos = {};  ///< the group's logos that suit (empty: all)
};

/// Every category folder of the catalogue but "All" (the universal one, left to the user's
/// additions) and "Z-Custom" (the user's own).
inline const std::vector<CategoryStyle>& categoryStyles() {
  // Built once, on the first call, as a function-local static, and scheme() runs during that
  // initialisation. Several categories share a logo group and take subsets of it: Lawyer uses
  // Gover's, Psychologist uses Flowers', and Doctor and Medical share Medical's. A-Simple and
  // Simple also share picture and texture.
  static const std::vector<CategoryStyle> styles = {
      {"A-Simple",
       "Misc",
       {pal::grey, pal::navy, pal::black, scheme(6)},
       {kSans, kRoboto},
       {classic, minimal, centred, stripe, framed},
       "11.jpg",
       "paper_white.jpg",
       true,
       true,
       true,
       0},
      {"Auto",
       "Auto",
       {pal::autoRed, pal::steel, pal::black, scheme(7)},
       {kCondensed, kTech},
       {topbar, bigLogo, luxury, halves, stripe},
       "16.jpg",
       "concrete_dark.jpg",
       false,
       true,
       false},
      {"Beauty",
       "Beauty",
       {pal::rose, pal::lilac, scheme(9), pal::goldLux},
       {kSoft, kGaramond},
       {textured, corners, pictureHalf, centred, luxury},
       "01.jpg",
       "watercolour_rose.jpg",
       true,
       false,
       true,
       2},
      {"Computers",
       "0-Computers",
       {pal::techBlue, pal::cyan, scheme(4), pal::steel},
       {kTech, kRoboto},
       {sideband, circles, bigLogo, halves, topbar},
       "19.jpg",
       "dots.jpg",
       false,
       true,
       true,
       1},
      {"Construction",
       "Construction",
       {pal::builder, pal::steel, scheme(2), scheme(10)},
       {kCondensed, kSans},
       {topbar, bottomBand, bigLogo, stripe, textured},
       "13.jpg",
       "concrete.jpg",
       false,
       true,
       true,
       0},
      {"Doctor",
       "Medical",
       {pal::medTeal, pal::medBlue, scheme(4), pal::sage},
       {kClean, kRoboto},
       {classic, centred, framed, pictureHalf, circles},
       "02.jpg",
       "linen_blue.jpg",
       true,
       false,
       false,
       0,
       {"medicina_dottore_archite_01.svg", "woman_doctor_gerald_g._01.svg", "heart.svg",
        "paramedic_cross_01.svg"}},
      {"Education",
       "Education",
       {pal::eduBlue, pal::eduGreen, scheme(3), scheme(8)},
       {kOldStyle, kSerif},
       {emblem, classic, textured, framed, sideband},
       "12.jpg",
       "paper_cream.jpg",
       true,
       false,
       true,
       2},
      {"Flowers",
       "Flowers",
       {pal::flower, pal::leaf, scheme(9), scheme(8)},
       {kSoft, kGaramond},
       {textured, pictureHalf, circles, corners, emblem},
       "17.jpg",
       "watercolour_lilac.jpg",
       false,
       true,
       false},
      {"Foods",
       "Foods",
       {pal::food, pal::coffee, scheme(2), scheme(3)},
       {kSoft, kCondensed},
       {textured, bottomBand, emblem, topbar, halves},
       "09.jpg",
       "wood_oak.jpg",
       false,
       true,
       true,
       1},
      {"Gover",
       "Gover",
       {pal::goverBlue, pal::goverRed, pal::navy, scheme(5)},
       {kSerif, kOldStyle},
       {emblem, framed, classic, luxury, topbar},
       "14.jpg",
       "guilloche_blue.jpg",
       false,
       true,
       true,
       2,
       {"russian_federation.svg", "government_icon_-_symbo_01.svg", "eagle_01.svg",
        "shield_matt_todd_02.svg"}},
      {"Lawyer",
       "Gover",
       {pal::navy, pal::burgundy, pal::goldLux, pal::grey},
       {kGaramond, kSerif, kOldStyle},
       {luxury, classic, framed, corners, textured},
       "07.jpg",
       "linen_grey.jpg",
       true,
       false,
       false,
       0,
       {"shield_matt_todd_02.svg", "government_icon_-_symbo_01.svg",
        "simple_crown_with_three_01.svg", "eagle_01.svg", "us_capitol_building_cli_01.svg"}},
      {"Medical",
       "Medical",
       {pal::medTeal, pal::medBlue, scheme(8), scheme(4)},
       {kRoboto, kSans},
       {sideband, topbar, bigLogo, halves, bottomBand},
       "21.jpg",
       "linen_blue.jpg",
       false,
       true,
       true,
       0,
       {"paramedic_cross_01.svg", "woman_nurse_gerald_g._01.svg", "hotel_icon_pharmacy_gera_01.svg",
        "ambulans_romus_01.svg", "barattolo_di_pillole_arc_01.svg", "heart.svg"}},
      {"Misc",
       "Misc",
       {scheme(1), scheme(2), scheme(7), scheme(10)},
       {kRoboto, kSoft, kSans},
       {circles, halves, stripe, bottomBand, textured},
       "15.jpg",
       "diamonds.jpg",
       false,
       true,
       false},
      {"Photo",
       "Photo",
       {pal::photo, pal::grey, pal::goldLux, scheme(5)},
       {kRoboto, kGaramond},
       {pictureHalf, minimal, luxury, bigLogo, halves},
       "05.jpg",
       "concrete.jpg",
       true,
       true,
       false,
       0,
       {"camera_icon_stuart_moore_01.svg", "digital_camera_nicu_bucu_01.svg",
        "macchina_fotografica_di_01.svg", "lens_lente_francesco_ro_r.svg", "photo_rikva_01.svg"}},
      {"Psychologist",
       "Flowers",
       {pal::sage, pal::lilac, scheme(4), pal::sand},
       {kSoft, kGaramond},
       {textured, corners, centred, minimal, pictureHalf},
       "24.jpg",
       "watercolour_blue.jpg",
       true,
       false,
       false},
      {"Realty",
       "Realty",
       {pal::forest, pal::navy, pal::goldLux, scheme(8)},
       {kSerif, kRoboto},
       {bigLogo, luxury, sideband, pictureHalf, bottomBand},
       "20.jpg",
       "marble_white.jpg",
       false,
       true,
       false},
      {"Simple",
       "Misc",
       {pal::black, scheme(5), scheme(4), pal::grey},
       {kSans, kClean},
       {minimal, classic, topbar, halves, corners},
       "11.jpg",
       "paper_white.jpg",
       true,
       false,
       true,
       1},
      {"Sport",
       "Sport",
       {pal::sportBlue, pal::sportOrange, scheme(10), scheme(2)},
       {kCondensed, kTech},
       {halves, topbar, stripe, bigLogo, circles},
       "19.jpg",
       "chevrons.jpg",
       true,
       false,
       true,
       0},
      {"Technic",
       "Technic",
       {pal::steel, pal::cyan, scheme(5), scheme(7)},
       {kTech, kSans},
       {sideband, bottomBand, stripe, textured, luxury},
       "13.jpg",
       "concrete_dark.jpg",
       false,
       true,
       false},
      {"Themed",
       "Animals",
       {scheme(1), scheme(9), scheme(3), scheme(10), pal::purple},
       {kSoft, kCondensed},
       {textured, circles, corners, pictureHalf, halves},
       "04.jpg",
       "clouds_pink.jpg",
       true,
       false,
       false},
      {"Tourism",
       "Tourism",
       {pal::sea, pal::sand, scheme(4), scheme(7)},
       {kSoft, kRoboto},
       {pictureHalf, textured, topbar, circles, emblem},
       "24.jpg",
       "sky.jpg",
       false,
       true,
       true,
       3},
      {"VideoPhoto",
       "Photo",
       {pal::photo, pal::purple, scheme(7), pal::grey},
       {kTech, kRoboto},
       {luxury, pictureHalf, halves, minimal, sideband},
       "22.jpg",
       "bokeh_blue.jpg",
       true,
       false,
       true,
       3,
       {"camcorder_jaime_sanchez1.svg", "cinepresa_architetto_fra_01.svg",
        "telecamera_architetto_fr_01.svg", "lens_lente_francesco_ro_r.svg"}},
      {"Y-Misc",
       "Misc",
       {scheme(3), scheme(6), scheme(8), scheme(10), pal::purple},
       {kClean, kSoft},
       {corners, framed, centred, textured, bottomBand},
       "18.jpg",
       "chevrons.jpg",
       true,
       false,
       false},
  };
  // Returns a reference to that static, which lives until program exit. writeTemplates iterates it
  // directly for every kind without copying it.
  return styles;
}

}  // namespace tisnar::design
