// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The layout families of the shipped templates. Each places the data texts by hand on the
// card file's 0..300 scale (safe margin: 10..290 across, 18..282 down) and takes its colours
// from a palette; every text colour is checked against the ground it is drawn on.

#include "generate/template_design.h"

namespace tisnar::design {

/// Colours of one template, as RGB.
struct Palette {
  QRgb paper;       ///< the card's ground
  QRgb band;        ///< bands, stripes and panels in colour
  QRgb accent;      ///< headings and rules on the paper
  QRgb deep;        ///< the ground of dark designs
  QRgb gold;        ///< the highlight of dark designs
  QRgb onBand = 0;  ///< heading colour on the band (0: white or black, whichever reads)
};

/// What a family draws with besides its palette.
struct Look {
  Palette p;
  QString logoGroup, logo;  ///< a catalogue logo
  QString picture;          ///< file name in Data/Images/Pictures
  QString texture;          ///< file name in Data/Images/Textures
};

using Family = void (*)(Design&, const Look&);

inline constexpr QRgb kInk = 0x222222, kWhite = 0xFFFFFF;

inline QRgb onBand(const Palette& p) {
  if (p.onBand) return readable(p.onBand, {p.band});
  return contrast(kWhite, p.band) >= contrast(0x111111, p.band) ? readable(kWhite, {p.band})
                                                                : readable(0x111111, {p.band});
}
inline QRgb muted(QRgb ground) { return readable(mix(kInk, ground, 0.3), {ground}); }

inline BackgroundSettings paperBack(const Palette& p) { return solid(sys(p.paper)); }

/// White, everything flush left under a rule, the logo in the top corner.
inline void classic(Design& d, const Look& l) {
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g});
  d.text({10, 12, 20, 94, sys(a), 1});
  d.text({11, 12, 56, 64, sys(muted(g)), 0, 1});
  d.text({12, 12, 78, 58, sys(muted(g))});
  d.line(12, 102, 288, 106, 4, l.p.accent);
  d.logo(l.logoGroup, l.logo, 244, 114, 286, 178);
  d.text({15, 12, 118, 90, sys(readable(kInk, {g})), 1}, 234);
  d.text({16, 12, 152, 66, sys(a)}, 234);
  d.text({13, 12, 182, 56, sys(muted(g))});
  d.text({17, 12, 208, 56, sys(readable(kInk, {g}))}, 144);
  d.text({18, 12, 230, 56, sys(readable(kInk, {g}))}, 144);
  d.text({19, 12, 252, 56, sys(readable(kInk, {g}))}, 144);
  d.text({14, 148, 230, 56, sys(a), 0, 0, TextFix::fxaRight});
  d.text({20, 148, 252, 56, sys(muted(g)), 0, 1, TextFix::fxaRight});
}

/// Everything centred over a soft gradient of the paper.
inline void centred(Design& d, const Look& l) {
  const QRgb tint = mix(l.p.paper, l.p.band, 0.12);
  d.background(two(sys(l.p.paper), sys(tint), TwoColorStyle::GradVertical));
  const QRgb a = readable(l.p.accent, {l.p.paper, tint}), ink = readable(kInk, {tint});
  const QRgb m = muted(tint);
  d.text({10, 150, 24, 94, sys(a), 1, 0, TextFix::fxaCenter});
  d.text({11, 150, 60, 62, sys(m), 0, 1, TextFix::fxaCenter});
  d.line(120, 86, 180, 88, 3, l.p.accent);
  d.text({15, 150, 100, 90, sys(ink), 1, 0, TextFix::fxaCenter});
  d.text({16, 150, 136, 66, sys(a), 0, 0, TextFix::fxaCenter});
  d.text({17, 150, 170, 56, sys(ink), 0, 0, TextFix::fxaCenter});
  d.text({19, 150, 192, 56, sys(ink), 0, 0, TextFix::fxaCenter});
  d.text({14, 150, 214, 56, sys(a), 0, 0, TextFix::fxaCenter});
  d.text({13, 150, 238, 56, sys(m), 0, 0, TextFix::fxaCenter});
  d.text({20, 150, 260, 54, sys(m), 0, 1, TextFix::fxaCenter});
}

/// A coloured band down the left with the logo; the texts to its right.
inline void sideband(Design& d, const Look& l) {
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.rect(-20, -20, 66, 320, l.p.band);
  d.oval(12, 70, 54, 146, kWhite, kWhite, TGradientType::gtHorisontal, true);
  d.logo(l.logoGroup, l.logo, 18, 84, 48, 132);
  d.text({10, 78, 22, 86, sys(a), 1});
  d.text({11, 78, 58, 60, sys(muted(g)), 0, 1});
  d.line(78, 84, 288, 86, 3, l.p.band);
  d.text({15, 78, 100, 86, sys(ink), 1});
  d.text({16, 78, 134, 64, sys(a)});
  d.text({17, 78, 166, 56, sys(ink)}, 180);
  d.text({18, 188, 166, 56, sys(ink), 0, 0, TextFix::fxaRight});
  d.text({19, 78, 188, 56, sys(ink)});
  d.text({13, 78, 212, 56, sys(muted(g))});
  d.text({14, 78, 236, 56, sys(a)});
  d.text({20, 78, 260, 54, sys(muted(g)), 0, 1});
}

/// The company on a coloured bar across the top, the person below, contacts in two columns.
inline void topbar(Design& d, const Look& l) {
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.rect(-20, -20, 320, 86, l.p.band);
  d.oval(254, 14, 290, 76, kWhite, kWhite, TGradientType::gtHorisontal, true);
  d.logo(l.logoGroup, l.logo, 261, 24, 283, 66);
  d.text({10, 14, 20, 90, sys(onBand(l.p)), 1}, 248);
  d.text({11, 14, 54, 60, sys(onBand(l.p)), 0, 1}, 248);
  d.text({15, 14, 98, 88, sys(ink), 1});
  d.text({16, 14, 130, 64, sys(a)});
  d.text({12, 14, 158, 56, sys(muted(g))});
  d.text({17, 14, 182, 56, sys(ink)}, 150);
  d.text({18, 152, 182, 56, sys(ink), 0, 0, TextFix::fxaRight});
  d.text({19, 14, 206, 56, sys(ink)}, 150);
  d.text({14, 152, 206, 56, sys(a), 0, 0, TextFix::fxaRight});
  d.text({13, 14, 230, 56, sys(muted(g))});
  d.text({20, 14, 254, 54, sys(muted(g)), 0, 1});
}

/// The company across the top; a strip of a catalogue picture down the left under it, the
/// texts on a plain panel beside it.
inline void pictureHalf(Design& d, const Look& l) {
  BackgroundSettings back;
  back.kind = BackKind::Picture;
  back.file = ProgramFolder() + QStringLiteral("Data/Images/Pictures/") + l.picture;
  d.background(back);
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.rect(-20, -20, 320, 64, g);
  d.rect(62, 64, 320, 320, g);
  d.rect(-20, 62, 320, 65, l.p.band);
  d.rect(60, 62, 63, 320, l.p.band);
  d.text({10, 14, 20, 76, sys(a), 1});
  d.text({11, 74, 74, 58, sys(muted(g)), 0, 1});
  d.text({15, 74, 100, 78, sys(ink), 1});
  d.text({16, 74, 132, 62, sys(a)});
  d.text({17, 74, 162, 56, sys(ink)});
  d.text({19, 74, 184, 56, sys(ink)});
  d.text({14, 74, 206, 56, sys(a)});
  d.text({13, 74, 230, 54, sys(muted(g))});
  d.text({20, 74, 254, 54, sys(muted(g)), 0, 1});
}

/// The company across the top; a big logo on the left behind a rule, the texts to its right.
inline void bigLogo(Design& d, const Look& l) {
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.text({10, 14, 20, 86, sys(a), 1});
  d.text({11, 14, 56, 60, sys(muted(g)), 0, 1});
  d.logo(l.logoGroup, l.logo, 14, 104, 72, 220);
  d.line(84, 88, 88, 262, 3, l.p.band, true, 90);
  d.text({15, 98, 88, 86, sys(ink), 1});
  d.text({16, 98, 120, 64, sys(a)});
  d.text({17, 98, 150, 56, sys(ink)});
  d.text({18, 98, 172, 56, sys(ink)});
  d.text({19, 98, 194, 56, sys(ink)});
  d.text({14, 98, 216, 56, sys(a)});
  d.text({20, 98, 240, 54, sys(muted(g)), 0, 1});
}

/// Two stripes down the left edge; texts flush left beside them.
inline void stripe(Design& d, const Look& l) {
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.rect(-20, -20, 16, 320, l.p.band);
  d.rect(22, -20, 25, 320, l.p.accent);
  d.logo(l.logoGroup, l.logo, 252, 22, 286, 80);
  d.text({10, 38, 22, 94, sys(a), 1}, 246);
  d.text({11, 38, 58, 62, sys(muted(g)), 0, 1}, 246);
  d.text({15, 38, 104, 94, sys(ink), 1});
  d.text({16, 38, 140, 66, sys(a)});
  d.text({17, 38, 188, 56, sys(ink)}, 164);
  d.text({19, 38, 210, 56, sys(ink)}, 164);
  d.text({13, 38, 236, 56, sys(muted(g))});
  d.text({20, 38, 260, 54, sys(muted(g)), 0, 1});
  d.text({18, 170, 188, 56, sys(ink), 0, 0, TextFix::fxaRight});
  d.text({14, 170, 210, 56, sys(a), 0, 0, TextFix::fxaRight});
}

/// Light texts on a deep ground in a golden frame; the company in light letters edged in gold.
inline void luxury(Design& d, const Look& l) {
  const QRgb g = l.p.deep, gold = readable(l.p.gold, {g});
  const QRgb light = readable(0xF2EEE6, {g}), silver = readable(0xC8C8C8, {g});
  d.background(solid(sys(g)), sys(l.p.gold));
  d.text({10, 150, 28, 96, sys(light), 1, 0, TextFix::fxaCenter, 3, sys(l.p.gold)}, 260);
  d.line(110, 74, 190, 76, 3, l.p.gold);
  d.text({11, 150, 82, 58, sys(silver), 0, 1, TextFix::fxaCenter}, 260);
  d.text({15, 150, 108, 88, sys(light), 1, 0, TextFix::fxaCenter}, 260);
  d.text({16, 150, 142, 64, sys(gold), 0, 0, TextFix::fxaCenter}, 260);
  d.text({17, 150, 180, 56, sys(light), 0, 0, TextFix::fxaCenter}, 260);
  d.text({19, 150, 202, 56, sys(light), 0, 0, TextFix::fxaCenter}, 260);
  d.text({14, 150, 224, 56, sys(gold), 0, 0, TextFix::fxaCenter}, 260);
  d.text({13, 150, 248, 54, sys(silver), 0, 0, TextFix::fxaCenter}, 260);
}

/// Little more than a name: large person, the company over a small mark, contacts in a corner.
inline void minimal(Design& d, const Look& l) {
  d.companyInPersonsPlace();
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.text({10, 20, 24, 84, sys(a), 1}, 280);
  d.rect(20, 86, 40, 94, l.p.band);
  d.text({15, 20, 104, 98, sys(ink), 1});
  d.text({16, 20, 144, 64, sys(muted(g))});
  d.text({13, 20, 170, 54, sys(muted(g))}, 280);
  d.text({20, 20, 192, 54, sys(muted(g))}, 280);
  d.text({17, 170, 214, 56, sys(ink), 0, 0, TextFix::fxaRight});
  d.text({19, 170, 236, 56, sys(ink), 0, 0, TextFix::fxaRight});
  d.text({14, 170, 258, 56, sys(a), 0, 0, TextFix::fxaRight});
}

/// Corner ornaments in the accent around centred texts.
inline void corners(Design& d, const Look& l) {
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.background(solid(sys(g)));
  for (const auto& [x1, x2, xc] : {std::tuple{12, 44, 12}, std::tuple{256, 288, 285}})
    for (const auto& [y1, y2, yc] : {std::tuple{20, 24, 20}, std::tuple{276, 280, 262}}) {
      d.rect(x1, y1, x2, y2, l.p.band);
      d.rect(xc, std::min(y1, yc), xc + 3, std::max(y2, yc + 18), l.p.band);
      d.oval(x1 == 12 ? 20 : 272, y1 == 20 ? 30 : 258, x1 == 12 ? 28 : 280, y1 == 20 ? 44 : 272,
             l.p.accent, l.p.accent, TGradientType::gtHorisontal, true);
    }
  d.text({10, 150, 30, 88, sys(a), 1, 0, TextFix::fxaCenter}, 236);
  d.text({11, 150, 64, 58, sys(muted(g)), 0, 1, TextFix::fxaCenter}, 200);
  d.text({15, 150, 100, 86, sys(ink), 1, 0, TextFix::fxaCenter}, 220);
  d.text({16, 150, 134, 64, sys(a), 0, 0, TextFix::fxaCenter}, 220);
  d.text({17, 150, 170, 56, sys(ink), 0, 0, TextFix::fxaCenter}, 220);
  d.text({19, 150, 192, 56, sys(ink), 0, 0, TextFix::fxaCenter}, 220);
  d.text({14, 150, 214, 56, sys(a), 0, 0, TextFix::fxaCenter}, 220);
  d.text({13, 150, 240, 54, sys(muted(g)), 0, 0, TextFix::fxaCenter}, 196);
}

/// A catalogue texture with the texts on a plain rounded panel over it.
inline void textured(Design& d, const Look& l) {
  BackgroundSettings back;
  back.kind = BackKind::Texture;
  back.file = ProgramFolder() + QStringLiteral("Data/Images/Textures/") + l.texture;
  d.background(back);
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.rect(22, 30, 278, 272, g, 3, l.p.band, true);
  d.text({10, 150, 44, 82, sys(a), 1, 0, TextFix::fxaCenter}, 232);
  d.text({11, 150, 78, 58, sys(muted(g)), 0, 1, TextFix::fxaCenter}, 232);
  d.text({15, 150, 108, 80, sys(ink), 1, 0, TextFix::fxaCenter}, 232);
  d.text({16, 150, 140, 62, sys(a), 0, 0, TextFix::fxaCenter}, 232);
  d.text({17, 150, 174, 56, sys(ink), 0, 0, TextFix::fxaCenter}, 232);
  d.text({19, 150, 194, 56, sys(ink), 0, 0, TextFix::fxaCenter}, 232);
  d.text({14, 150, 214, 56, sys(a), 0, 0, TextFix::fxaCenter}, 232);
  d.text({13, 150, 238, 54, sys(muted(g)), 0, 0, TextFix::fxaCenter}, 232);
}

/// Translucent circles in the top corner, the texts flush left.
inline void circles(Design& d, const Look& l) {
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.oval(252, -120, 440, 150, l.p.band, mix(l.p.band, kWhite, 0.5), TGradientType::gtHorisontal,
         true, 150);
  d.oval(258, 150, 400, 360, l.p.accent, mix(l.p.accent, kWhite, 0.6), TGradientType::gtVertical,
         true, 110);
  d.text({10, 14, 22, 94, sys(a), 1}, 246);
  d.text({11, 14, 58, 60, sys(muted(g)), 0, 1}, 246);
  d.text({15, 14, 100, 90, sys(ink), 1}, 240);
  d.text({16, 14, 134, 64, sys(a)}, 240);
  d.text({17, 14, 170, 56, sys(ink)}, 240);
  d.text({18, 14, 192, 56, sys(ink)}, 240);
  d.text({19, 14, 214, 56, sys(ink)}, 240);
  d.text({14, 14, 236, 56, sys(a)}, 240);
  d.text({13, 14, 260, 54, sys(muted(g))}, 240);
}

/// A rounded outline inside the card and a dashed rule; everything centred.
inline void framed(Design& d, const Look& l) {
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.rect(8, 14, 292, 286, g, 5, l.p.band, true);
  d.text({10, 150, 30, 90, sys(a), 1, 0, TextFix::fxaCenter}, 250);
  d.text({11, 150, 64, 60, sys(muted(g)), 0, 1, TextFix::fxaCenter}, 250);
  d.line(40, 90, 260, 94, 3, l.p.band, false);
  d.text({15, 150, 104, 86, sys(ink), 1, 0, TextFix::fxaCenter}, 250);
  d.text({16, 150, 138, 64, sys(a), 0, 0, TextFix::fxaCenter}, 250);
  d.text({17, 150, 172, 56, sys(ink), 0, 0, TextFix::fxaCenter}, 250);
  d.text({19, 150, 194, 56, sys(ink), 0, 0, TextFix::fxaCenter}, 250);
  d.text({14, 150, 216, 56, sys(a), 0, 0, TextFix::fxaCenter}, 250);
  d.text({13, 150, 240, 54, sys(muted(g)), 0, 0, TextFix::fxaCenter}, 250);
}

/// Company and person on white, the contacts on a coloured band along the bottom.
inline void bottomBand(Design& d, const Look& l) {
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  const QRgb on = onBand(l.p);
  d.rect(-20, 212, 320, 320, l.p.band);
  d.logo(l.logoGroup, l.logo, 254, 22, 286, 80);
  d.text({10, 14, 22, 92, sys(a), 1}, 246);
  d.text({11, 14, 56, 60, sys(muted(g)), 0, 1}, 246);
  d.text({15, 14, 98, 88, sys(ink), 1});
  d.text({16, 14, 132, 64, sys(a)});
  d.text({13, 14, 164, 56, sys(muted(g))});
  d.text({20, 14, 186, 54, sys(muted(g)), 0, 1});
  d.text({17, 14, 228, 56, sys(on)}, 148);
  d.text({19, 14, 252, 56, sys(on)}, 148);
  d.text({18, 154, 228, 56, sys(on), 0, 0, TextFix::fxaRight});
  d.text({14, 154, 252, 56, sys(on), 0, 0, TextFix::fxaRight});
}

/// The category's logo as a centred emblem between two rules over centred texts.
inline void emblem(Design& d, const Look& l) {
  d.companyInPersonsPlace();
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.logo(l.logoGroup, l.logo, 128, 20, 172, 76);
  d.line(40, 84, 110, 86, 3, l.p.band);
  d.line(190, 84, 260, 86, 3, l.p.band);
  d.text({10, 150, 92, 68, sys(a), 1, 0, TextFix::fxaCenter});
  d.text({15, 150, 120, 86, sys(ink), 1, 0, TextFix::fxaCenter});
  d.text({16, 150, 154, 64, sys(a), 0, 0, TextFix::fxaCenter});
  d.text({17, 150, 188, 56, sys(ink), 0, 0, TextFix::fxaCenter});
  d.text({19, 150, 210, 56, sys(ink), 0, 0, TextFix::fxaCenter});
  d.text({14, 150, 232, 56, sys(a), 0, 0, TextFix::fxaCenter});
  d.text({20, 150, 256, 54, sys(muted(g)), 0, 1, TextFix::fxaCenter});
}

/// The texts on the paper, the logo on a coloured band down the right edge.
inline void halves(Design& d, const Look& l) {
  d.background(solid(sys(l.p.paper)));
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.rect(250, -20, 320, 320, l.p.band);
  d.oval(256, 100, 294, 168, kWhite, kWhite, TGradientType::gtHorisontal, true);
  d.logo(l.logoGroup, l.logo, 262, 112, 288, 156);
  d.text({10, 12, 22, 90, sys(a), 1}, 240);
  d.text({11, 12, 58, 60, sys(muted(g)), 0, 1}, 240);
  d.line(12, 86, 120, 88, 3, l.p.band);
  d.text({15, 12, 100, 90, sys(ink), 1}, 240);
  d.text({16, 12, 136, 64, sys(a)}, 240);
  d.text({17, 12, 166, 56, sys(ink)}, 240);
  d.text({19, 12, 188, 56, sys(ink)}, 240);
  d.text({14, 12, 210, 56, sys(a), 1}, 240);
  d.text({13, 12, 234, 54, sys(muted(g))}, 240);
  d.text({20, 12, 258, 54, sys(muted(g)), 0, 1}, 240);
}

// ---------------------------------------------------------------- badges

/// The company on a header fading into the paper, a big name below.
inline void badgeHeader(Design& d, const Look& l) {
  const QRgb g = l.p.paper, ink = readable(kInk, {g});
  d.background(solid(sys(g)));
  d.rect(-20, -20, 320, 84, l.p.band);
  d.text({10, 150, 20, 90, sys(onBand(l.p)), 1, 0, TextFix::fxaCenter});
  d.text({15, 150, 116, 120, sys(ink), 1, 0, TextFix::fxaCenter});
  d.text({16, 150, 184, 56, sys(readable(l.p.accent, {g})), 0, 0, TextFix::fxaCenter});
  d.text({20, 150, 246, 58, sys(muted(g)), 0, 1, TextFix::fxaCenter});
}

/// A stripe down the left, the logo over the company, the name flush left.
inline void badgeStripe(Design& d, const Look& l) {
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.background(solid(sys(g)));
  d.rect(-20, -20, 22, 320, l.p.band);
  d.rect(28, -20, 31, 320, l.p.accent);
  d.logo(l.logoGroup, l.logo, 252, 226, 286, 280);
  d.text({10, 44, 30, 72, sys(a), 1}, 288);
  d.text({15, 44, 116, 112, sys(ink), 1});
  d.text({16, 44, 186, 54, sys(a)});
  d.text({20, 44, 246, 58, sys(muted(g)), 0, 1}, 240);
}

/// A deep ground with a golden rule, the name in light letters.
inline void badgeDark(Design& d, const Look& l) {
  const QRgb g = l.p.deep, gold = readable(l.p.gold, {g}), light = readable(0xF4F0E8, {g});
  d.background(solid(sys(g)), sys(l.p.gold));
  d.text({10, 150, 26, 78, sys(light), 1, 0, TextFix::fxaCenter, 3, sys(l.p.gold)}, 260);
  d.line(90, 86, 210, 88, 3, l.p.gold);
  d.text({15, 150, 110, 116, sys(light), 1, 0, TextFix::fxaCenter}, 260);
  d.text({16, 150, 180, 54, sys(gold), 0, 0, TextFix::fxaCenter}, 260);
  d.text({20, 150, 244, 58, sys(readable(0xC8C8C8, {g})), 0, 1, TextFix::fxaCenter}, 260);
}

/// A rounded frame in the band colour, the logo on top.
inline void badgeFramed(Design& d, const Look& l) {
  const QRgb g = l.p.paper, a = readable(l.p.accent, {g}), ink = readable(kInk, {g});
  d.background(solid(sys(g)));
  d.rect(6, 10, 294, 290, g, 6, l.p.band, true);
  d.logo(l.logoGroup, l.logo, 132, 24, 168, 76);
  d.text({10, 150, 84, 64, sys(a), 1, 0, TextFix::fxaCenter}, 256);
  d.text({15, 150, 124, 108, sys(ink), 1, 0, TextFix::fxaCenter}, 256);
  d.text({16, 150, 190, 68, sys(a), 0, 0, TextFix::fxaCenter}, 256);
  d.text({20, 150, 244, 56, sys(muted(g)), 0, 1, TextFix::fxaCenter}, 240);
}

}  // namespace tisnar::design
