// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The card in memory: kinds, data fields, layer tags, text styles, units and colours.
// Everything here is plain data and pure functions; the canvas and the renderers use it.

#include "platform/units.h"
#include "texts/named_texts.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tisnar {

// ---------------------------------------------------------------- card kinds

enum class CardKind { ckBusinessCard = 1, ckContactCard = 2, ckCompanyCard = 3, ckBadge = 4 };

struct CardKindInfo {
  CardKind kind;
  NamedText caption;       ///< the status-bar name, e.g. CAPTION_STATUS_BC "Визитная карта"
  QString blankFolder;     ///< relative to the program folder, ends with "/"
  QString templateFolder;  ///< relative to the program or user data folder, ends with "/"
  QString projectFolder;   ///< relative to the user data folder, ends with "/"
};

constexpr std::array<CardKind, 4> kAllCardKinds = {CardKind::ckBusinessCard, CardKind::ckContactCard,
                                                   CardKind::ckCompanyCard, CardKind::ckBadge};

const CardKindInfo& cardKindInfo(CardKind kind);
/// The kind's name in the status bar, from the named texts.
QString cardKindName(CardKind kind);
/// The kind of a code 1..4; nothing for any other code.
std::optional<CardKind> cardKindFromCode(int code);
/// The kind whose status-bar name is `name`; nothing when no kind has that name.
std::optional<CardKind> cardKindFromName(const QString& name);
inline int cardKindCode(CardKind kind) { return static_cast<int>(kind); }

// ---------------------------------------------------------------- data fields

/// The eleven data fields in tag order, as `kDataFields` (texts/named_texts.h) tables them
/// with their keys, labels and samples.
enum class DataField {
  vnCompany, vnSlogan, vnDesc, vnAdres, vnSite, vnPerson, vnJob, vnPhone1, vnPhone2, vnEmail, vnInfo2
};
constexpr int kFirstDataTextTag = 10;
constexpr int kLastDataTextTag = 20;

/// All fields in tag order (10..20).
const std::array<DataField, kDataFieldCount>& allDataFields();
/// The order in which the settings store reads and writes the fields.
const std::array<DataField, kDataFieldCount>& dataFieldSettingsOrder();
inline int dataFieldTag(DataField f) { return kFirstDataTextTag + static_cast<int>(f); }
std::optional<DataField> dataFieldFromTag(int tag);
/// Key used in settings, card files and contact records, e.g. "vnCompany".
QString dataFieldKey(DataField f);
std::optional<DataField> dataFieldFromKey(const QString& key);
/// Label of the field's edit, e.g. "Компания".
QString dataFieldLabel(DataField f);
/// Whether cards of this kind let the user fill the field (vnInfo2 always).
bool isDataFieldEnabled(CardKind kind, DataField f);

// ---------------------------------------------------------------- layers and tags

enum class LayerKind {
  lkNone, lkDataText, lkFreeText, lkPicture, lkOval, lkLine, lkRectangle, lkGrid, lkQrCode
};

constexpr int kGridTag = 700;
/// The card's one QR code (its file kind code is 400, the tag before it).
constexpr int kQrCodeTag = 401;
constexpr int kFirstFreeTextTag = 21;
constexpr int kLastFreeTextTag = 30;
/// Objects of one kind a user may add.
constexpr int kMaxObjectsPerKind = 10;
/// Fixed place of a shape or picture that has none (texts say TextFix::fxaNone).
constexpr int kNotFixed = 4;
/// The least master alpha the opacity gauge gives an object.
constexpr int kMinOpacity = 20;
constexpr int kMaxOpacity = 255;

/// Kind by tag range alone (a layer's class decides first; see layerKindOf in canvas.h).
LayerKind layerKindOfTag(int tag);
/// The tag before the kind's first slot (20, 300, 500, 800, 900); -1 for kinds without slots.
int layerKindBase(LayerKind kind);
/// Kind code written to card files (300, 500, 800, 900); 0 for kinds without one.
int layerKindFileCode(LayerKind kind);
/// Next free tag of `kind` given the tags in use, or nothing when the kind's ten user slots
/// are taken. `loaderSlots` allows the loader's extra eleventh slot.
std::optional<int> nextTag(LayerKind kind, const std::vector<int>& tagsInUse, bool loaderSlots = false);
/// Tag of a layer after `deletedTag` was deleted: lowered by one when 1..19 above it.
int tagAfterDelete(int tag, int deletedTag);

// ---------------------------------------------------------------- colours

/// A system colour value 0x00BBGGRR (background, frame and text colours).
using TColor = quint32;

namespace colors {
constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clSilver = 0xC0C0C0, clGray = 0x808080,
                 clSkyBlue = 0xF0CAA6, clMoneyGreen = 0xC0DCC0, clRed = 0x0000FF;
}

/// The colour with full alpha: shape and background colours are painted opaque.
inline QRgb opaque(QRgb c) { return c | 0xFF000000u; }

/// ARGB (0xAARRGGBB) of a system colour value, opaque; system-colour names resolved.
QRgb argbFromSystemColor(TColor c);
/// System colour value (0x00BBGGRR) of an ARGB colour; alpha dropped.
TColor systemColorFromArgb(QRgb argb);
inline QColor toQColor(TColor c) { return QColor::fromRgb(argbFromSystemColor(c)); }
/// The file form of a colour: a standard name ("clBlack") or "$" and eight hex digits.
QString colorToText(TColor c);
/// Reads a colour's file form; names without regard to case, "$" hex, or a decimal number.
std::optional<TColor> colorFromText(const QString& text);

// ---------------------------------------------------------------- units

/// Rounding of all geometry: nearest integer, halves to even.
int roundHalfEven(double v);

constexpr int kDefaultWorkingDpi = 600;
/// One side's bleed in pixels: round(mm × 0.0393 × dpi).
int bleedPx(int bleedMm, int dpi);
/// Safe margin from the bitmap edge: round((margin + bleed) / 25.4 × dpi).
int marginPx(int marginMm, int bleedMm, int dpi);
/// Frame band b: round((frame + bleed) / 25.4 × dpi); the frame is b + 1 pixels wide.
int frameBandPx(int backFrameMm, int bleedMm, int dpi);

/// The wizard's size choices: four standard sizes and the custom one.
enum class SizeChoice { vsUSA, vsRus, vsCred, vsA8, vaPro };
/// Millimetres a standard choice stores (89 × 51, 90 × 50, 86 × 54, 74 × 52).
QSize standardSizeMm(SizeChoice choice);
/// Trimmed pixel size: a standard choice's 300-dpi size times round(dpi / 300), or the
/// custom millimetre size converted by 0.0393.
QSize trimmedSizePx(SizeChoice choice, int widthMm, int heightMm, int dpi);

// ---------------------------------------------------------------- text styles

enum class TextFix { fxaCenter = 0, fxaLeft = 1, fxaRight = 2, fxaNone = 3 };

/// Style record of one text layer.
struct TextStyle {
  int size = 112;  ///< font height in pixels at 600 dpi
  TextFix fixedPlace = TextFix::fxaNone;
  int bold = 0, italic = 0, underline = 0;
  TColor color = colors::clBlack;
  QString fontName = QStringLiteral("Arial");
  int opacity = 255;
  TColor contourColor = 0x004080FF;
  int contourWidth = 0;  ///< contour thickness; 0 none, else 2..7

  bool operator==(const TextStyle&) const = default;
};

/// The style of a new free text.
TextStyle defaultFreeTextStyle();

/// Styles indexed by tag (slots 1..99; texts use 10..30).
class TextStyles {
 public:
  static constexpr int kSlots = 100;
  TextStyle& operator[](int tag);
  const TextStyle& operator[](int tag) const;
  /// Moves the styles above `deletedTag` (by 1..19) one slot down, as tags do on delete.
  void renumberAfterDelete(int deletedTag);

 private:
  std::array<TextStyle, kSlots> styles_{};
};

// ---------------------------------------------------------------- card settings

/// Background kinds, in the order of the panel's radio buttons.
enum class BackKind { Solid, Two, Texture, Picture, File };
QString backKindKey(BackKind k);  ///< "Solid", "Two", ...
std::optional<BackKind> backKindFromKey(const QString& key);

/// Split and gradient styles of a two-colour background, in list order.
enum class TwoColorStyle { Split11, Split23, Split32, Split34, Split43, GradHorizontal, GradVertical };

struct BackgroundSettings {
  BackKind kind = BackKind::Solid;
  TColor color = colors::clWhite;
  TColor color1 = colors::clSkyBlue;
  TColor color2 = colors::clMoneyGreen;
  TwoColorStyle gradType = TwoColorStyle::Split11;
  QString file;  ///< texture, ready picture or any picture file (full path)

  bool operator==(const BackgroundSettings&) const = default;
};

/// Card-wide geometry and background: everything but the objects.
struct CardSettings {
  CardKind kind = CardKind::ckBusinessCard;
  SizeChoice sizeChoice = SizeChoice::vsUSA;
  int widthMm = 89;   ///< trimmed width, whole mm
  int heightMm = 51;  ///< trimmed height, whole mm
  int workingDpi = kDefaultWorkingDpi;
  int bleedMm = 0;  ///< bleed, mm
  int marginMm = 3;      ///< safe margin, mm (1..50)
  bool useFrame = false;
  int backFrame = 1;  ///< frame width, mm (1..15)
  TColor frameColor = colors::clWhite;
  BackgroundSettings back;

  int BleedPx() const { return bleedPx(bleedMm, workingDpi); }
  int MarginPx() const { return marginPx(marginMm, bleedMm, workingDpi); }
  QSize trimmedSizePx() const { return tisnar::trimmedSizePx(sizeChoice, widthMm, heightMm, workingDpi); }
  /// The working bitmap: trimmed size plus the bleed on every side.
  QSize bitmapSizePx() const {
    const int b = 2 * BleedPx();
    return trimmedSizePx() + QSize(b, b);
  }

  bool operator==(const CardSettings&) const = default;
};

}  // namespace tisnar
