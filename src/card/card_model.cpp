// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/card_model.h"

#include "texts/named_texts.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tisnar {

// ---------------------------------------------------------------- card kinds

const CardKindInfo& cardKindInfo(CardKind kind) {
  // Built once on the first call and indexed by code − 1, so the entries must stay in enum code
  // order 1..4.
  static const std::array<CardKindInfo, 4> infos = {{
      {CardKind::ckBusinessCard, NamedText::CAPTION_STATUS_BC, QStringLiteral("Data/Blank/"),
       QStringLiteral("Data/Templates/"), QStringLiteral("Data/Projects/Standart/")},
      {CardKind::ckContactCard, NamedText::CAPTION_STATUS_CONTACT, QStringLiteral("Data/BlankPriv/"),
       QStringLiteral("Data/Temp_pers/"), QStringLiteral("Data/Projects/Person/")},
      {CardKind::ckCompanyCard, NamedText::CAPTION_STATUS_COMPANY, QStringLiteral("Data/BlankComp/"),
       QStringLiteral("Data/Temp_comp/"), QStringLiteral("Data/Projects/Company/")},
      {CardKind::ckBadge, NamedText::CAPTION_STATUS_BADGE, QStringLiteral("Data/BlankBedg/"),
       QStringLiteral("Data/Temp_badge/"), QStringLiteral("Data/Projects/Badge/")},
  }};
  // The kind must be one of the four coded 1..4. Code 1 reads entry 0, and code 4 reads entry 3.
  return infos[static_cast<int>(kind) - 1];
}

QString cardKindName(CardKind kind) { return namedText(cardKindInfo(kind).caption); }

std::optional<CardKind> cardKindFromCode(int code) {
  if (code < 1 || code > 4) return std::nullopt;
  return static_cast<CardKind>(code);
}

std::optional<CardKind> cardKindFromName(const QString& name) {
  // Compares with the caption as the named texts give it now, with exact case. The first kind in
  // kAllCardKinds whose name matches wins.
  for (CardKind k : kAllCardKinds)
    if (cardKindName(k) == name) return k;
  return std::nullopt;
}

// ---------------------------------------------------------------- data fields

// The keys, labels and tags are those of the one table of the fields, `kDataFields`.

const std::array<DataField, kDataFieldCount>& allDataFields() {
  // Field i is the enum value i, so the array is in tag order 10..20.
  static const std::array<DataField, kDataFieldCount> fields = [] {
    std::array<DataField, kDataFieldCount> all{};
    for (int i = 0; i < kDataFieldCount; ++i) all[size_t(i)] = static_cast<DataField>(i);
    return all;
  }();
  return fields;
}

const std::array<DataField, kDataFieldCount>& dataFieldSettingsOrder() {
  static const std::array<DataField, kDataFieldCount> fields = [] {
    std::array<DataField, kDataFieldCount> order{};
    // The result of dataFieldFromKey is dereferenced unchecked, so every key in
    // kDataFieldSettingsOrder must name a field.
    for (int i = 0; i < kDataFieldCount; ++i)
      order[size_t(i)] = *dataFieldFromKey(kDataFieldSettingsOrder[size_t(i)].toString());
    return order;
  }();
  return fields;
}

std::optional<DataField> dataFieldFromTag(int tag) {
  if (tag < kFirstDataTextTag || tag > kLastDataTextTag) return std::nullopt;
  // Tag 10 gives vnCompany, and tag 20 gives vnInfo2.
  return static_cast<DataField>(tag - kFirstDataTextTag);
}

QString dataFieldKey(DataField f) { return kDataFields[size_t(f)].key.toString(); }

std::optional<DataField> dataFieldFromKey(const QString& key) {
  for (DataField f : allDataFields())
    if (dataFieldKey(f) == key) return f;
  return std::nullopt;
}

QString dataFieldLabel(DataField f) { return kDataFields[size_t(f)].label.toString(); }

// A badge keeps only company, person, job and vnInfo2. A contact card drops company. A company
// card drops person and job.
bool isDataFieldEnabled(CardKind kind, DataField f) {
  switch (kind) {
    case CardKind::ckBusinessCard:
      return true;
    case CardKind::ckContactCard:
      return f != DataField::vnCompany;
    case CardKind::ckCompanyCard:
      return f != DataField::vnPerson && f != DataField::vnJob;
    case CardKind::ckBadge:
      return f == DataField::vnCompany || f == DataField::vnPerson || f == DataField::vnJob ||
             f == DataField::vnInfo2;
  }
  // Reached only by an enum value outside the four kinds.
  return true;
}

// ---------------------------------------------------------------- layers and tags

LayerKind layerKindOfTag(int tag) {
  // Fixed ranges and single tags are checked before the slot ranges. The grid tag 700 and QR tag
  // 401 lie outside every picture, oval, line and rectangle range anyway.
  if (tag >= kFirstDataTextTag && tag <= kLastDataTextTag) return LayerKind::lkDataText;
  if (tag >= kFirstFreeTextTag && tag <= kLastFreeTextTag) return LayerKind::lkFreeText;
  if (tag == kGridTag) return LayerKind::lkGrid;
  if (tag == kQrCodeTag) return LayerKind::lkQrCode;
  // The loader accepts an eleventh slot of each object kind.
  for (LayerKind kind : {LayerKind::lkPicture, LayerKind::lkOval, LayerKind::lkLine, LayerKind::lkRectangle}) {
    const int base = layerKindBase(kind);
    // With base 300, tags 301..311 count as pictures: ten user slots plus the loader's eleventh.
    // Tag 300 itself is lkNone.
    if (tag > base && tag <= base + kMaxObjectsPerKind + 1) return kind;
  }
  return LayerKind::lkNone;
}

int layerKindBase(LayerKind kind) {
  switch (kind) {
    case LayerKind::lkFreeText: return 20;
    case LayerKind::lkPicture: return 300;
    case LayerKind::lkOval: return 500;
    case LayerKind::lkLine: return 800;
    case LayerKind::lkRectangle: return 900;
    // 400, the tag just before the QR tag.
    case LayerKind::lkQrCode: return kQrCodeTag - 1;
    default: return -1;
  }
}

int layerKindFileCode(LayerKind kind) {
  // The file names an object kind by the tag before its first slot.
  return kind == LayerKind::lkFreeText ? 0 : std::max(0, layerKindBase(kind));
}

std::optional<int> nextTag(LayerKind kind, const std::vector<int>& tagsInUse, bool loaderSlots) {
  const int base = layerKindBase(kind);
  // Kinds without slots, such as data texts and the grid, never get a new tag.
  if (base < 0) return std::nullopt;
  int highest = base;
  for (int t : tagsInUse)
    if (layerKindOfTag(t) == kind) highest = std::max(highest, t);
  // The next tag is one above the highest in use, and gaps are not reused. With ovals 501 and 503
  // in use, the result is 504 even though 502 is free.
  const int next = highest + 1;
  // The loader takes an eleventh object of each kind, but texts end at tag 30.
  const int limit = base + kMaxObjectsPerKind + (loaderSlots && kind != LayerKind::lkFreeText ? 1 : 0);
  // With 510 in use, 511 exceeds the limit 510 and gives nothing. With loaderSlots the limit is
  // 511, so 511 is returned. Free texts stop at 30 either way.
  if (next > limit) return std::nullopt;
  return next;
}

int tagAfterDelete(int tag, int deletedTag) {
  const int above = tag - deletedTag;
  // Deleting 503 turns 504 into 503. 523 is 20 above and stays. 503 itself is 0 above and stays.
  return (above >= 1 && above <= 19) ? tag - 1 : tag;
}

// ---------------------------------------------------------------- colours

namespace {
// Values are in 0x00BBGGRR order, so clRed is 0x0000FF and clBlue is 0xFF0000.
struct NamedColor {
  const char* name;
  TColor value;
};
constexpr NamedColor kStandardColors[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},  {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080}, {"clTeal", 0x808000},   {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0}};

// Desktop element colours (0xFF0000xx in files) resolve to a fixed light palette.
struct SystemColor {
  const char* name;
  int index;
  TColor value;
};
constexpr SystemColor kSystemColors[] = {
    {"clScrollBar", 0, 0xC8C8C8},   {"clBackground", 1, 0x000000},  {"clActiveCaption", 2, 0xD1B499},
    {"clInactiveCaption", 3, 0xDBCDBF}, {"clMenu", 4, 0xF0F0F0},    {"clWindow", 5, 0xFFFFFF},
    {"clWindowFrame", 6, 0x646464}, {"clMenuText", 7, 0x000000},    {"clWindowText", 8, 0x000000},
    {"clCaptionText", 9, 0x000000}, {"clActiveBorder", 10, 0xB4B4B4}, {"clInactiveBorder", 11, 0xFCF7F4},
    {"clAppWorkSpace", 12, 0xABABAB}, {"clHighlight", 13, 0xFF9933}, {"clHighlightText", 14, 0xFFFFFF},
    {"clBtnFace", 15, 0xF0F0F0},    {"clBtnShadow", 16, 0xA0A0A0},  {"clGrayText", 17, 0x6D6D6D},
    {"clBtnText", 18, 0x000000},    {"clInactiveCaptionText", 19, 0x000000},
    {"clBtnHighlight", 20, 0xFFFFFF}, {"cl3DDkShadow", 21, 0x696969}, {"cl3DLight", 22, 0xE3E3E3},
    {"clInfoText", 23, 0x000000},   {"clInfoBk", 24, 0xE1FFFF}};
// A file value with a high byte of 0xFF names a system colour by the index in its low byte.
constexpr TColor kSystemColorFlag = 0xFF000000;
}  // namespace

QRgb argbFromSystemColor(TColor c) {
  if ((c & kSystemColorFlag) == kSystemColorFlag) {
    // 0xFF00000F gives index 15, which resolves to 0xF0F0F0. An index not in the table leaves
    // resolved at 0, which is black.
    const int index = static_cast<int>(c & 0xFF);
    TColor resolved = 0;
    for (const auto& s : kSystemColors)
      if (s.index == index) resolved = s.value;
    c = resolved;
  }
  // The low byte is red. 0x0000FF becomes qRgb(255, 0, 0), and qRgb sets full alpha.
  const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return qRgb(r, g, b);
}

TColor systemColorFromArgb(QRgb argb) {
  // The inverse of the byte order above. The ARGB alpha is lost.
  return static_cast<TColor>(qRed(argb)) | (static_cast<TColor>(qGreen(argb)) << 8) |
         (static_cast<TColor>(qBlue(argb)) << 16);
}

QString colorToText(TColor c) {
  for (const auto& n : kStandardColors)
    if (n.value == c) return QString::fromLatin1(n.name);
  // A colour without a standard name is written as "$", then eight uppercase hex digits.
  // 0x00123456 becomes "$00123456", and a system value such as 0xFF00000F stays "$FF00000F".
  return QStringLiteral("$%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> colorFromText(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // Standard names are tried first. A system name gives the flagged value, not its resolved
  // colour, so "clBtnFace" yields 0xFF00000F.
  for (const auto& n : kStandardColors)
    if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) return n.value;
  for (const auto& s : kSystemColors)
    if (t.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
      return kSystemColorFlag | static_cast<TColor>(s.index);
  bool ok = false;
  qint64 v = 0;
  if (t.startsWith(QLatin1Char('$')))
    v = t.mid(1).toLongLong(&ok, 16);
  else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    v = t.mid(2).toLongLong(&ok, 16);
  else
    v = t.toLongLong(&ok, 10);
  // Negative decimals down to INT32_MIN are accepted and kept as their 32-bit two's complement, so
  // "-1" gives 0xFFFFFFFF.
  if (!ok || v < INT32_MIN || v > UINT32_MAX) return std::nullopt;
  return static_cast<TColor>(static_cast<quint32>(v));
}

// ---------------------------------------------------------------- units

int roundHalfEven(double v) {
  // Non-finite input gives 0. The clamp keeps the result inside int before the cast.
  if (!std::isfinite(v)) return 0;
  v = std::clamp(v, -2.0e9, 2.0e9);
  // 2.5 rounds to 2, 3.5 to 4, and −0.5 to 0.
  return static_cast<int>(std::nearbyint(v));  // default rounding mode: to nearest, ties to even
}

// Bleed converts with kCardInchPerMm, while margin and frame convert with mmToInches. The same
// millimetres can therefore give different pixels here.
int bleedPx(int bleedMm, int dpi) { return roundHalfEven(bleedMm * units::kCardInchPerMm * dpi); }

int marginPx(int marginMm, int bleedMm, int dpi) {
  return roundHalfEven(units::mmToInches(marginMm + bleedMm) * dpi);
}

int frameBandPx(int backFrameMm, int bleedMm, int dpi) {
  return roundHalfEven(units::mmToInches(backFrameMm + bleedMm) * dpi);
}

QSize standardSizeMm(SizeChoice choice) {
  switch (choice) {
    case SizeChoice::vsUSA: return {89, 51};
    case SizeChoice::vsRus: return {90, 50};
    case SizeChoice::vsCred: return {86, 54};
    case SizeChoice::vsA8: return {74, 52};
    // The custom choice stores no standard size and returns the default QSize, which is invalid.
    case SizeChoice::vaPro: break;
  }
  return {};
}

QSize trimmedSizePx(SizeChoice choice, int widthMm, int heightMm, int dpi) {
  // The multiplier rounds half to even. 600 dpi gives 2, so a US card is 2100 × 1200. 450 dpi
  // (1.5) and 750 dpi (2.5) both give 2, and 150 dpi (0.5) gives 0.
  const int k = roundHalfEven(dpi / 300.0);
  switch (choice) {
    case SizeChoice::vsUSA: return {1050 * k, 600 * k};
    case SizeChoice::vsRus: return {1063 * k, 591 * k};
    case SizeChoice::vsCred: return {1011 * k, 638 * k};
    case SizeChoice::vsA8: return {874 * k, 614 * k};
    case SizeChoice::vaPro: break;
  }
  // Each side of a custom size is converted and rounded on its own.
  return {roundHalfEven(widthMm * units::kCardInchPerMm * dpi),
          roundHalfEven(heightMm * units::kCardInchPerMm * dpi)};
}

// ---------------------------------------------------------------- text styles

TextStyle defaultFreeTextStyle() { return TextStyle{}; }

// Tags outside 0..99 are clamped. Tag 150 reads and writes slot 99, and a negative tag uses slot
// 0.
TextStyle& TextStyles::operator[](int tag) { return styles_[std::clamp(tag, 0, kSlots - 1)]; }
const TextStyle& TextStyles::operator[](int tag) const { return styles_[std::clamp(tag, 0, kSlots - 1)]; }

void TextStyles::renumberAfterDelete(int deletedTag) {
  // Walk upwards so each style lands in the slot just vacated below it.
  for (int t = deletedTag + 1; t < kSlots && t <= deletedTag + 19; ++t) styles_[t - 1] = styles_[t];
  // Deleting 21 moves slots 22..40 to 21..39 and resets slot 40 to the default. Deleting 95 moves
  // 96..99 down and resets 99, since top is min(99, 114).
  const int top = std::min(kSlots - 1, deletedTag + 19);
  if (top > deletedTag) styles_[top] = TextStyle{};
}

// ---------------------------------------------------------------- background

QString backKindKey(BackKind k) {
  // Indexed by the enum value, so the order must match BackKind.
  static const char* keys[] = {"Solid", "Two", "Texture", "Picture", "File"};
  return QString::fromLatin1(keys[static_cast<int>(k)]);
}

std::optional<BackKind> backKindFromKey(const QString& key) {
  // 5 is the number of BackKind values. The comparison ignores case, so "solid" gives Solid.
  for (int i = 0; i < 5; ++i)
    if (backKindKey(static_cast<BackKind>(i)).compare(key, Qt::CaseInsensitive) == 0)
      return static_cast<BackKind>(i);
  return std::nullopt;
}

}  // namespace tisnar
