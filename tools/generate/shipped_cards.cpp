// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped cards of data/Data (blanks, the default card and the working-copy seeds) and
// the sample data (the contact database and a project of every kind), written through the
// program's own card and record writers, with their thumbnails; the templates come from
// templates.cpp.

#include "generate/generators.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <functional>

#include "database/record_store.h"
#include "generate/template_design.h"

namespace tisnar::generate {
namespace {

using namespace design;

// System colours are 0x00BBGGRR; shape colours 0xAARRGGBB.
constexpr TColor kNavy = 0x00603010, kGold = 0x0040B0E0, kGrey = 0x00606060, kTeal = 0x00807000;

// ---------------------------------------------------------------- designs

/// White, everything flush left under a rule.
void classic(Design& d, TColor accent) {
  // Design::text and its number lists are defined in template_design.h; the helpers here differ
  // only in placement, colour and alignment.
  d.text({10, 12, 18, 100, accent, 1});
  d.text({11, 12, 60, 68, kGrey, 0, 1});
  d.text({12, 12, 80, 62, kGrey});
  // Shape colours are ARGB, so the system-order accent is converted for the rule.
  d.line(12, 100, 288, 106, 4, argbFromSystemColor(accent));
  d.text({15, 12, 120, 94, colors::clBlack, 1});
  d.text({16, 12, 158, 68, kGrey, 0, 1});
  d.text({13, 12, 184, 60, kGrey});
  d.text({17, 12, 208, 64, colors::clBlack}, 150);
  d.text({18, 156, 208, 64, colors::clBlack, 0, 0, TextFix::fxaRight});
  d.text({19, 12, 232, 64, colors::clBlack}, 150);
  d.text({14, 156, 232, 64, accent, 0, 0, TextFix::fxaRight});
  d.text({20, 12, 256, 58, kGrey, 0, 1});
}

/// A coloured band across the top with the company in white.
void band(Design& d, TColor bandColor) {
  // The band colour is converted to ARGB for the rectangle but passed unconverted to the text at
  // 628.
  d.rect(-20, -20, 320, 80, argbFromSystemColor(bandColor));
  d.text({10, 14, 20, 90, colors::clWhite, 1});
  d.text({11, 14, 50, 60, colors::clWhite, 0, 1});
  d.text({15, 14, 92, 90, colors::clBlack, 1});
  d.text({16, 14, 124, 68, bandColor});
  d.text({12, 14, 150, 56, kGrey});
  d.text({17, 14, 176, 64, colors::clBlack}, 148);
  d.text({18, 152, 176, 64, colors::clBlack, 0, 0, TextFix::fxaRight});
  d.text({19, 14, 200, 64, colors::clBlack}, 148);
  d.text({14, 152, 200, 64, bandColor, 0, 0, TextFix::fxaRight});
  d.text({13, 14, 226, 58, kGrey});
  d.text({20, 14, 252, 58, kGrey, 0, 1});
}

/// Everything centred over a soft gradient.
void centred(Design& d, TColor accent) {
  d.text({10, 150, 22, 96, accent, 1, 0, TextFix::fxaCenter, 3, colors::clWhite});
  d.text({11, 150, 62, 66, kGrey, 0, 1, TextFix::fxaCenter});
  d.text({15, 150, 98, 96, colors::clBlack, 1, 0, TextFix::fxaCenter});
  d.text({16, 150, 134, 68, accent, 0, 0, TextFix::fxaCenter});
  d.text({17, 150, 168, 62, colors::clBlack, 0, 0, TextFix::fxaCenter});
  d.text({19, 150, 188, 62, colors::clBlack, 0, 0, TextFix::fxaCenter});
  d.text({14, 150, 208, 62, accent, 0, 0, TextFix::fxaCenter});
  d.text({13, 150, 230, 58, kGrey, 0, 0, TextFix::fxaCenter});
  d.text({20, 150, 250, 54, kGrey, 0, 1, TextFix::fxaCenter});
}

/// Light texts on a dark card with a golden rule and frame.
void night(Design& d) {
  // The gold title passes a further number and a black colour after its alignment; centred and
  // badge pass the same pair.
  d.text({10, 14, 22, 92, kGold, 1, 0, TextFix::fxaNone, 3, colors::clBlack});
  d.text({11, 14, 62, 66, colors::clSilver, 0, 1});
  // 0xFFE0B040 is kGold written in shape order.
  d.line(14, 88, 160, 92, 3, 0xFFE0B040);
  d.text({15, 14, 110, 90, colors::clWhite, 1});
  d.text({16, 14, 146, 68, colors::clSilver});
  d.text({13, 14, 180, 58, colors::clSilver});
  d.text({17, 14, 206, 62, colors::clWhite}, 150);
  d.text({18, 156, 206, 62, colors::clWhite, 0, 0, TextFix::fxaRight});
  d.text({19, 14, 230, 62, colors::clWhite}, 150);
  d.text({14, 156, 230, 62, kGold, 0, 0, TextFix::fxaRight});
  d.text({20, 14, 254, 56, colors::clSilver, 0, 1});
}

/// The default card: a blue band along the bottom and a round accent; a card made for a known
/// company may set its name larger than the blank, which must hold any.
void standard(Design& d, int company = 96) {
  // The bottom band and the round accent are drawn before the texts.
  d.rect(-20, 206, 320, 320, 0xFF1F4E84);
  d.oval(236, 18, 284, 104, 0xFF2F6FB8, 0xFF9CC3EA, TGradientType::gtRadial, true);
  // The company text takes the company parameter; the sample project passes 116.
  d.text({10, 14, 20, company, kNavy, 1}, 226);
  d.text({11, 14, 58, 66, kGrey, 0, 1}, 226);
  d.text({15, 14, 96, 94, colors::clBlack, 1}, 226);
  d.text({16, 14, 132, 68, kGrey});
  d.text({12, 14, 158, 60, kGrey});
  d.text({20, 14, 180, 56, kGrey, 0, 1});
  d.text({17, 14, 214, 60, colors::clWhite}, 150);
  d.text({18, 14, 236, 60, colors::clWhite}, 150);
  d.text({19, 160, 214, 60, colors::clWhite, 0, 0, TextFix::fxaRight});
  d.text({14, 160, 236, 60, colors::clWhite, 0, 0, TextFix::fxaRight});
  d.text({13, 14, 258, 56, 0x00F0D8C0});
}

/// Overlapping translucent circles in a corner.
void waves(Design& d, int company = 100) {
  d.oval(180, -120, 420, 200, 0xFF3A7BD5, 0xFF00D2FF, TGradientType::gtHorisontal, true, 140);
  d.oval(230, 120, 380, 360, 0xFF00B09B, 0xFF96C93D, TGradientType::gtVertical, true, 110);
  // System order, like the other text colours.
  constexpr TColor kDeepTeal = 0x00504000;
  d.text({10, 14, 20, company, kNavy, 1});
  d.text({11, 14, 58, 66, kDeepTeal, 0, 1});
  d.text({12, 14, 80, 58, kGrey});
  d.text({15, 14, 106, 94, colors::clBlack, 1});
  d.text({16, 14, 140, 68, kGrey});
  d.text({17, 14, 170, 60, colors::clBlack}, 146);
  d.text({20, 150, 170, 54, 0x00383838, 0, 1, TextFix::fxaRight});
  d.text({18, 14, 190, 60, colors::clBlack});
  d.text({19, 14, 210, 60, colors::clBlack});
  d.text({14, 14, 230, 60, kDeepTeal});
  d.text({13, 14, 250, 54, kGrey});
}

/// A rounded outline inside the card and a dashed rule.
void framed(Design& d, QRgb accent) {
  d.rect(8, 14, 292, 286, 0xFFFFFFFF, 5, accent, true);
  // The accent arrives as ARGB for the shapes and is converted once for the texts.
  const TColor text = systemColorFromArgb(accent);
  d.text({10, 150, 28, 90, text, 1, 0, TextFix::fxaCenter});
  d.text({11, 150, 64, 64, kGrey, 0, 1, TextFix::fxaCenter});
  d.line(40, 90, 260, 96, 3, accent, false);
  d.text({15, 150, 104, 90, colors::clBlack, 1, 0, TextFix::fxaCenter});
  d.text({16, 150, 138, 66, text, 0, 0, TextFix::fxaCenter});
  d.text({17, 150, 170, 60, colors::clBlack, 0, 0, TextFix::fxaCenter});
  d.text({19, 150, 190, 60, colors::clBlack, 0, 0, TextFix::fxaCenter});
  d.text({14, 150, 210, 60, text, 0, 0, TextFix::fxaCenter});
  d.text({13, 150, 230, 56, kGrey, 0, 0, TextFix::fxaCenter});
  d.text({20, 150, 248, 54, kGrey, 0, 1, TextFix::fxaCenter});
}

/// A slanted stripe pattern at the top with a headline free text.
void stripes(Design& d) {
  d.gradientRect(-20, -20, 320, 70, 0xFFFF7E5F, 0xFFFEB47B, TGradientType::gtHorisontal);
  // Four parallel slanted lines, 35 units apart, over the gradient header.
  for (int i = 0; i < 4; ++i)
    d.line(150 + 35 * i, -20, 200 + 35 * i, 70, 3, 0xFFFFFFFF, true, 60, 120);
  d.text({10, 14, 20, 90, 0x00401808, 1});
  constexpr TColor kRust = 0x00204890;
  d.text({15, 14, 96, 94, colors::clBlack, 1});
  d.text({16, 14, 130, 68, kRust});
  d.text({11, 14, 158, 62, kGrey, 0, 1});
  d.text({17, 14, 184, 60, colors::clBlack}, 148);
  d.text({19, 152, 184, 60, colors::clBlack, 0, 0, TextFix::fxaRight});
  d.text({14, 14, 208, 60, kRust});
  d.text({13, 14, 230, 56, kGrey});
  d.text({20, 14, 252, 54, kGrey, 0, 1});
}

/// The company in white on a dark bar across the top, the person below, contacts right.
void topbar(Design& d, TColor accent) {
  d.rect(-20, -20, 320, 72, argbFromSystemColor(accent));
  d.text({10, 14, 20, 90, colors::clWhite, 1});
  d.text({15, 14, 96, 94, colors::clBlack, 1});
  d.text({16, 14, 132, 66, accent});
  d.text({11, 14, 162, 60, kGrey, 0, 1});
  d.text({17, 14, 186, 60, colors::clBlack}, 148);
  d.text({19, 152, 186, 60, colors::clBlack, 0, 0, TextFix::fxaRight});
  d.text({14, 14, 210, 60, accent});
  d.text({13, 14, 232, 56, kGrey});
  d.text({20, 14, 254, 54, kGrey, 0, 1});
}

/// A centred emblem (the logo, drawn by the caller) over centred texts.
void emblem(Design& d, TColor accent) {
  d.line(40, 80, 110, 84, 3, argbFromSystemColor(accent));
  d.line(190, 80, 260, 84, 3, argbFromSystemColor(accent));
  d.text({10, 150, 84, 72, accent, 1, 0, TextFix::fxaCenter});
  d.text({15, 150, 116, 90, colors::clBlack, 1, 0, TextFix::fxaCenter});
  d.text({16, 150, 150, 66, accent, 0, 0, TextFix::fxaCenter});
  d.text({17, 150, 180, 58, colors::clBlack, 0, 0, TextFix::fxaCenter});
  d.text({19, 150, 200, 58, colors::clBlack, 0, 0, TextFix::fxaCenter});
  d.text({14, 150, 220, 58, accent, 0, 0, TextFix::fxaCenter});
  d.text({20, 150, 244, 54, kGrey, 0, 1, TextFix::fxaCenter});
}

/// A badge: big name, company on a coloured header.
void badge(Design& d, QRgb header, bool round) {
  // When round, the outline rectangle is drawn before the header.
  if (round) d.rect(6, 6, 294, 294, 0xFFFFFFFF, 6, header, true);
  d.rect(-20, -20, 320, 70, header);
  d.gradientRect(-20, 70, 320, 96, header, 0xFFFFFFFF, TGradientType::gtVertical);
  d.text(
      {10, 150, 18, 90, colors::clWhite, 1, 0, TextFix::fxaCenter, 3, systemColorFromArgb(header)});
  d.text({15, 150, 120, 130, colors::clBlack, 1, 0, TextFix::fxaCenter});
  d.text({16, 150, 190, 60, kGrey, 0, 1, TextFix::fxaCenter});
  d.text({20, 150, 250, 62, kGrey, 0, 0, TextFix::fxaCenter});
}

struct Entry {
  // Card kind handed to startCard and Design.
  CardKind kind;
  QString path;  ///< below Data/, without extension
  // Background passed to startCard.
  BackgroundSettings back;
  // Draws the layout onto the card after texts are fitted.
  std::function<void(Design&)> draw;
  // When set, writeShippedCards turns the card frame on in gold and repaints the background.
  bool frame = false;
  // Passed to Design::setFont; empty unless an entry names a family.
  QString font = {};
};

// Entries are written in this order, so the first five blanks come first and the numbered badges
// are produced in a loop.
std::vector<Entry> shippedCards() {
  // A vertical gradient from white to a light colour given in system order.
  const auto blue = two(colors::clWhite, 0x00F5E6D6, TwoColorStyle::GradVertical);
  std::vector<Entry> e;
  // Blanks of business cards; 5 is the card the program opens by default.
  e.push_back({CardKind::ckBusinessCard, "Blank/1", solid(colors::clWhite),
               [](Design& d) { classic(d, kNavy); }});
  e.push_back({CardKind::ckBusinessCard, "Blank/2", solid(colors::clWhite),
               [](Design& d) { band(d, 0x00706010); }});
  e.push_back({CardKind::ckBusinessCard, "Blank/3", blue, [](Design& d) { centred(d, kNavy); }});
  e.push_back(
      {CardKind::ckBusinessCard, "Blank/4", solid(0x00402010), [](Design& d) { night(d); }, true});
  e.push_back({CardKind::ckBusinessCard, "Blank/5", solid(colors::clWhite),
               [](Design& d) { standard(d); }});
  // Further blanks of every kind, each in one of the Cyrillic families the set-up installs.
  const auto warm = two(colors::clWhite, 0x00E0F0FA, TwoColorStyle::GradHorizontal);
  const auto mint = two(colors::clWhite, 0x00E8F4E6, TwoColorStyle::GradVertical);
  e.push_back({CardKind::ckBusinessCard, "Blank/6", solid(colors::clWhite),
               [](Design& d) { waves(d); }, false, "Open Sans"});
  e.push_back({CardKind::ckBusinessCard, "Blank/7", solid(0x00F4F8FA),
               [](Design& d) { framed(d, 0xFF8B1A1A); }, false, "PT Serif"});
  e.push_back({CardKind::ckBusinessCard, "Blank/8", solid(colors::clWhite),
               [](Design& d) { stripes(d); }, false, "Roboto"});
  e.push_back({CardKind::ckBusinessCard, "Blank/9", warm, [](Design& d) { classic(d, 0x00204080); },
               false, "EB Garamond"});
  e.push_back({CardKind::ckContactCard, "BlankPriv/3", blue, [](Design& d) { centred(d, kTeal); },
               false, "Comfortaa"});
  e.push_back({CardKind::ckContactCard, "BlankPriv/4", solid(colors::clWhite),
               [](Design& d) { waves(d); }, false, "Open Sans"});
  e.push_back({CardKind::ckContactCard, "BlankPriv/5", solid(0x00F4F8FA),
               [](Design& d) { framed(d, 0xFF2E6B4A); }, false, "PT Serif"});
  e.push_back({CardKind::ckContactCard, "BlankPriv/6", solid(colors::clWhite),
               [](Design& d) { stripes(d); }, false, "Play"});
  e.push_back({CardKind::ckContactCard, "BlankPriv/7", solid(0x00402010),
               [](Design& d) { night(d); }, true, "Old Standard TT"});
  e.push_back({CardKind::ckContactCard, "BlankPriv/8", mint,
               [](Design& d) { classic(d, 0x00405A20); }, false, "Yanone Kaffeesatz"});
  e.push_back({CardKind::ckCompanyCard, "BlankComp/3", solid(colors::clWhite),
               [](Design& d) { band(d, 0x00503A1F); }, false, "PT Sans"});
  e.push_back({CardKind::ckCompanyCard, "BlankComp/4", solid(0x00302418),
               [](Design& d) { night(d); }, true, "EB Garamond"});
  e.push_back({CardKind::ckCompanyCard, "BlankComp/5", solid(colors::clWhite),
               [](Design& d) { waves(d); }, false, "Roboto"});
  e.push_back({CardKind::ckCompanyCard, "BlankComp/6", solid(0x00F8F4F0),
               [](Design& d) { framed(d, 0xFF1F4E84); }, false, "Open Sans"});
  e.push_back({CardKind::ckCompanyCard, "BlankComp/7", solid(colors::clWhite),
               [](Design& d) { stripes(d); }, false, "Comfortaa"});
  e.push_back({CardKind::ckCompanyCard, "BlankComp/8", solid(colors::clWhite),
               [](Design& d) { standard(d); }, false, "PT Sans"});
  const std::pair<QRgb, const char*> badges[] = {
      {0xFF8B1A1A, "PT Sans"}, {0xFF00707A, "Roboto"},    {0xFF5B2C83, "Open Sans"},
      {0xFF2E6B4A, "Play"},    {0xFFB05A10, "Comfortaa"}, {0xFF24303C, "PT Serif"}};
  // Makes BlankBedg/3 to /8: odd i get the mint ground, and i = 1 and 4 get the rounded outline.
  for (int i = 0; i < 6; ++i)
    e.push_back(
        {CardKind::ckBadge, QStringLiteral("BlankBedg/%1").arg(i + 3),
         i % 2 ? mint : solid(colors::clWhite),
         [header = badges[i].first, round = i % 3 == 1](Design& d) { badge(d, header, round); },
         false, QLatin1String(badges[i].second)});
  e.push_back({CardKind::ckContactCard, "BlankPriv/1", solid(colors::clWhite),
               [](Design& d) { classic(d, kTeal); }});
  e.push_back({CardKind::ckContactCard, "BlankPriv/2", solid(colors::clWhite),
               [](Design& d) { band(d, 0x0030508A); }});
  e.push_back({CardKind::ckCompanyCard, "BlankComp/1", solid(colors::clWhite),
               [](Design& d) { classic(d, 0x00204080); }});
  e.push_back(
      {CardKind::ckCompanyCard, "BlankComp/2", blue, [](Design& d) { centred(d, 0x00804000); }});
  e.push_back({CardKind::ckBadge, "BlankBedg/1", solid(colors::clWhite),
               [](Design& d) { badge(d, 0xFF1F4E84, false); }});
  e.push_back({CardKind::ckBadge, "BlankBedg/2", solid(colors::clWhite),
               [](Design& d) { badge(d, 0xFF2E8B57, true); }});
  return e;
}

/// Saves a finished card as saveCardFiles does, making its folder first; false (reported) when
/// it cannot be written.
bool save(TCard& card, const QString& path, bool temp_mode, bool isProject, bool allData) {
  // currentFile names the card while saving and is cleared afterwards.
  currentFile() = path;
  if (!QDir().mkpath(QFileInfo(path).path())) {
    problem(QStringLiteral("cannot make the folder"));
    return false;
  }
  // A failed Status is reported with its message and details joined by a space.
  const Status s = saveCardFiles(card, path, temp_mode, isProject, allData);
  if (!s) problem(s.message() + u' ' + s.details());
  currentFile().clear();
  return bool(s);
}

}  // namespace

bool writeShippedCards(const QString& root) {
  for (const Entry& entry : shippedCards()) {
    // Every entry starts from a fresh card.
    TCard card{CurrentDataRoots()};
    startCard(card, entry.kind, entry.back);
    if (entry.frame) {
      card.settings.useFrame = true;
      // The same gold as kGold.
      card.settings.frameColor = 0x0040B0E0;
      // The background is repainted after startCard, so the canvas shows the frame settings just
      // set.
      paintBackground(card.canvas, card.settings);
    }
    Design design(card, entry.kind);
    design.setFont(entry.font);
    // currentFile names the card already while texts are fitted and drawn; save sets it again and
    // clears it.
    currentFile() = root + entry.path;
    design.fitTexts();
    entry.draw(design);
    // Blanks are saved with temp mode, project and all-data off, and the first failure stops the
    // run.
    if (!save(card, root + entry.path, false, false, false)) return false;
  }
  // Seeds of the working copies: a plain white card without thumbnail.
  for (const char* seed : {"Blank/MyTemp", "Temp/MyTemp"}) {
    TCard card{CurrentDataRoots()};
    startCard(card, CardKind::ckBusinessCard, solid(colors::clWhite));
    Design design(card, CardKind::ckBusinessCard);
    design.fitTexts();
    classic(design, kNavy);
    // Temp mode is on for both seeds; they share one layout.
    if (!save(card, root + QLatin1String(seed), true, false, false)) return false;
  }
  // Removes the .keep placeholder from the root; the result is ignored, so a missing file does no
  // harm.
  QFile::remove(root + QStringLiteral(".keep"));
  return true;
}

namespace {

// ---------------------------------------------------------------- sample data

using enum DataField;

ContactRecord sampleCompany() {
  ContactRecord r;
  r[vnCompany] = QStringLiteral("ООО «Северный ветер»");
  r[vnSlogan] = QStringLiteral("Поставки без опозданий");
  r[vnDesc] = QStringLiteral("Логистика и складские услуги");
  r[vnAdres] = QStringLiteral("г. Архангельск, ул. Поморская, д. 12, оф. 305");
  r[vnSite] = QStringLiteral("www.severveter.ru");
  r[vnPhone1] = QStringLiteral("+7 (8182) 20-15-40");
  r[vnPhone2] = QStringLiteral("+7 (911) 555-20-15");
  r[vnEmail] = QStringLiteral("info@severveter.ru");
  r[vnInfo2] = QStringLiteral("Пн–Пт 9:00–18:00");
  r.logoMode = LogoMode::CatLogo;
  // A logo taken from the program's catalogue, named by its path there.
  r.logoRef = QStringLiteral("Auto/truck_jarno_vasamaa1.svg");
  return r;
}

ContactRecord sampleEmployee(const QString& person, const QString& job, const QString& phone,
                             const QString& email) {
  ContactRecord r;
  r[vnPerson] = person;
  r[vnJob] = job;
  r[vnPhone1] = phone;
  // Every employee's second phone is the company's first phone.
  r[vnPhone2] = QStringLiteral("+7 (8182) 20-15-40");
  r[vnEmail] = email;
  return r;
}

ContactRecord sampleSpecialist() {
  ContactRecord r;
  r[vnPerson] = QStringLiteral("Ольга Викторовна Лебедева");
  r[vnJob] = QStringLiteral("Переводчик английского и немецкого языков");
  r[vnSlogan] = QStringLiteral("Точный перевод в срок");
  r[vnDesc] = QStringLiteral("Технический и юридический перевод");
  r[vnAdres] = QStringLiteral("г. Вологда, ул. Мира, д. 7");
  r[vnSite] = QStringLiteral("www.lebedeva-perevod.ru");
  r[vnPhone1] = QStringLiteral("+7 (921) 130-44-18");
  r[vnEmail] = QStringLiteral("olga@lebedeva-perevod.ru");
  r[vnInfo2] = QStringLiteral("Заказы принимаются ежедневно");
  r.logoMode = LogoMode::CatLogo;
  r.logoRef = QStringLiteral("Education/pen_01.svg");
  return r;
}

/// The data fields of a card filled from records (later records fill what earlier left).
std::array<QString, kDataFieldCount> fieldsOf(std::initializer_list<ContactRecord> records) {
  std::array<QString, kDataFieldCount> fields;
  for (const ContactRecord& r : records)
    for (size_t i = 0; i < fields.size(); ++i)
      if (!r.fields[i].isEmpty()) fields[i] = r.fields[i];
  return fields;
}

}  // namespace

// The seeds a first start copies into the user's tree: a company with two employees and
// a private specialist in the contact database, the counters that continue after them, and
// one saved project of every card kind.
bool writeSampleData(const QString& root) {
  const QString base = root + QStringLiteral("Base/");
  const ContactRecord company = sampleCompany();
  const ContactRecord director = sampleEmployee(
      QStringLiteral("Андрей Петрович Соколов"), QStringLiteral("Генеральный директор"),
      QStringLiteral("+7 (911) 555-10-01"), QStringLiteral("sokolov@severveter.ru"));
  const ContactRecord manager = sampleEmployee(
      QStringLiteral("Мария Сергеевна Ковалёва"), QStringLiteral("Менеджер по работе с клиентами"),
      QStringLiteral("+7 (911) 555-10-02"), QStringLiteral("kovaleva@severveter.ru"));
  const ContactRecord specialist = sampleSpecialist();
  const struct {
    const char* file;
    RecordKind kind;
    // References to the locals above, which outlive the loop.
    const ContactRecord& record;
  } records[] = {{"Company/1.bcdb", RecordKind::rkCompany, company},
                 {"Person/1/1.bcdb", RecordKind::rkPerson, director},
                 {"Person/1/2.bcdb", RecordKind::rkPerson, manager},
                 {"Private/1.bcdb", RecordKind::rkPrivate, specialist}};
  for (const auto& r : records) {
    // The first failure stops; records already written stay on disk.
    if (!RecordStore::write(base + QLatin1String(r.file), r.kind, r.record)) {
      problem(base + QLatin1String(r.file) + QStringLiteral(": cannot write the record"));
      return false;
    }
  }
  // The counters hold the number the last record got; the first company is selected.
  QSaveFile confyg(base + QStringLiteral("Confyg.ini"));
  // QSaveFile writes to a temporary file and replaces Confyg.ini only on commit, so a failed write
  // leaves any previous file as it was; lines end in CRLF.
  if (!confyg.open(QIODevice::WriteOnly) ||
      confyg.write("[Main]\r\nComp=1\r\nDefa=2\r\nPriva=1\r\nDefComp=0\r\n") < 0 ||
      !confyg.commit()) {
    problem(confyg.fileName() + QStringLiteral(": ") + confyg.errorString());
    return false;
  }

  struct Project {
    CardKind kind;
    const char* folder;
    // Used as the file name inside the kind's folder.
    QString name;
    // One value per data field, indexed by DataField.
    std::array<QString, kDataFieldCount> fields;
    std::function<void(Design&)> draw;
    QString font;
  };
  // One project per card kind, each filled from the sample records.
  const Project projects[] = {
      {CardKind::ckBusinessCard, "Standart", QStringLiteral("Соколов — Северный ветер"),
       fieldsOf({company, director}), [](Design& d) { standard(d, 116); }, QStringLiteral("PT Sans")},
      {CardKind::ckContactCard, "Person", QStringLiteral("Лебедева — переводчик"),
       fieldsOf({specialist}), [](Design& d) { framed(d, 0xFF2E6B4A); },
       QStringLiteral("PT Serif")},
      {CardKind::ckCompanyCard, "Company", QStringLiteral("Северный ветер"), fieldsOf({company}),
       [](Design& d) { waves(d, 116); }, QStringLiteral("Open Sans")},
      {CardKind::ckBadge, "Badge", QStringLiteral("Ковалёва — бейдж"), fieldsOf({company, manager}),
       [](Design& d) { badge(d, 0xFF1F4E84, true); }, QStringLiteral("Roboto")},
  };
  for (const Project& p : projects) {
    TCard card{CurrentDataRoots()};
    startCard(card, p.kind, solid(colors::clWhite));
    // Every data field is set, including empty ones, before the layout is drawn.
    for (DataField f : allDataFields()) card.setDataText(f, p.fields[size_t(f)]);
    const QString path =
        root + QStringLiteral("Projects/") + QLatin1String(p.folder) + u'/' + p.name;
    currentFile() = path;
    Design design(card, p.kind);
    design.setFont(p.font);
    // Projects call fitOwnTexts where blanks call fitTexts.
    design.fitOwnTexts();
    p.draw(design);
    // Projects are saved with isProject and allData on.
    if (!save(card, path, false, true, true)) return false;
  }
  return true;
}

}  // namespace tisnar::generate
