// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/card_format.h"

#include <algorithm>
#include <cmath>

#include "platform/paths.h"

namespace tisnar {

// ---------------------------------------------------------------- conversions

namespace {

// A damaged file must not ask for layers far off the card: positions are limited to one
// card's extent beyond each trimmed edge.
constexpr qint64 kMinPosition = -kPositionScale, kMaxPosition = 2 * kPositionScale;
// Stroke values a card can sensibly hold (the panels offer at most 200).
constexpr qint64 kMaxStrokeValue = 2000;

// Maps a pixel coordinate onto a 0..scale value across `extent` pixels that start at `offset`. For
// example, with a 35-pixel bleed and a trimmed width of 2126, x = 1098 gives (1098 − 35) / 2126 ×
// 300 = 150. A zero or negative extent gives 0 rather than dividing by it.
int toFileScale(double v, int offset, int extent, int scale) {
  if (extent <= 0) return 0;
  return roundHalfEven((v - offset) / extent * scale);
}

// Reverses toFileScale: extent × v / scale, rounded half-even, then shifted by `offset`. Tracing
// the example back, v = 150 on a 2126-pixel trimmed width gives 1063, plus the 35-pixel bleed,
// which is 1098.
int fromFileScale(qint64 v, int offset, int extent, int scale) {
  return roundHalfEven(double(extent) * double(v) / scale) + offset;
}

}  // namespace

// Both edges of a layer are measured from the trimmed card's left edge, so 0 is the trim line and
// 300 is the far trim line, whatever the bleed.
int positionXToFile(double x, const CardFileScale& s) {
  return toFileScale(x, s.bleed, s.trimmedWidth(), kPositionScale);
}

int positionYToFile(double y, const CardFileScale& s) {
  return toFileScale(y, s.bleed, s.trimmedHeight(), kPositionScale);
}

// The value is clamped to −300..600 before scaling. A damaged value of 1e9 therefore lands at
// twice the trimmed width past the left trim line, not far off the bitmap.
int positionXFromFile(qint64 v, const CardFileScale& s) {
  return fromFileScale(std::clamp(v, kMinPosition, kMaxPosition), s.bleed, s.trimmedWidth(),
                       kPositionScale);
}

int positionYFromFile(qint64 v, const CardFileScale& s) {
  return fromFileScale(std::clamp(v, kMinPosition, kMaxPosition), s.bleed, s.trimmedHeight(),
                       kPositionScale);
}

// Only the trimmed height scales the size; there is no offset, because a size is a length, not a
// position.
int textSizeToFile(int size, const CardFileScale& s) {
  return toFileScale(size, 0, s.trimmedHeight(), kTextSizeScale);
}

int textSizeFromFile(qint64 v, const CardFileScale& s) {
  // Clamping to 0..1,000,000 keeps a negative or huge file value from producing a negative or
  // enormous font before the caller limits it further.
  v = std::clamp<qint64>(v, 0, 1'000'000);
  const int pixels = fromFileScale(v, 0, s.trimmedHeight(), kTextSizeScale);
  // The working-pixel height is rescaled to a 600-dpi font size; max(1, …) avoids dividing by a
  // zero resolution. For example, a trimmed height of 1181 and v = 500 give 59 pixels, and at 300
  // dpi that becomes 118.
  return roundHalfEven(pixels * 600.0 / std::max(1, s.workingDpi));
}

int strokeToFile(double px, const CardFileScale& s) {
  // Stored for a 2126-pixel-wide card, as the reader expects: a card of another width
  // (another size, or bleed) then reads back the width it was saved with, and saving it
  // again gives the same file.
  if (s.bitmap.width() <= 0) return roundHalfEven(px);
  // For example, a 1063-pixel-wide bitmap and a 3-pixel stroke give 3 × 2126 / 1063 = 6 in the
  // file.
  return roundHalfEven(px * kStrokeReferenceWidth / s.bitmap.width());
}

int strokeFromFile(qint64 v, const CardFileScale& s) {
  // Values are limited to 0..2000 before scaling, so a damaged width cannot ask for a huge stroke.
  v = std::clamp<qint64>(v, 0, kMaxStrokeValue);
  // The reference-width value is rounded first and only then multiplied by `koef`. For example, v
  // = 6 on a 1063-pixel bitmap gives 3, and a Koef of 2 makes that 6.
  return s.koef * roundHalfEven(double(v) / kStrokeReferenceWidth * s.bitmap.width());
}

// ---------------------------------------------------------------- writing

namespace {

/// Shape colours are ARGB in memory and system colour values in files.
QString argbToText(QRgb argb) { return colorToText(systemColorFromArgb(argb)); }

// Text that does not parse as a colour takes `fallback`. The alpha byte is forced to 0xFF, so
// every colour read here is opaque.
QRgb argbFromText(const QString& text, TColor fallback) {
  return argbFromSystemColor(colorFromText(text).value_or(fallback)) | 0xFF000000u;
}

// There are two levels of fallback. The key's text is parsed first; if it does not parse,
// `fallbackText` is parsed; if that does not parse either, the result is black.
TColor colorValue(const TProjectFile& f, QStringView key, const QString& fallbackText,
                  const TElementDocXML* e) {
  const TColor fallback = colorFromText(fallbackText).value_or(colors::clBlack);
  return colorFromText(f.ReadString(key, fallbackText, e)).value_or(fallback);
}

// All four edges go through the position scale. The layer index is written under both `Position`
// and `LayerIndex`; the reader here uses only `LayerIndex`.
void writeCommon(TProjectFile& f, TElementDocXML* e, const ObjectRecord& r,
                 const CardFileScale& s) {
  f.WriteInteger(QStringLiteral("PosX"), positionXToFile(r.location.left, s), e);
  f.WriteInteger(QStringLiteral("PosY"), positionYToFile(r.location.top, s), e);
  f.WriteInteger(QStringLiteral("PosX2"), positionXToFile(r.location.right, s), e);
  f.WriteInteger(QStringLiteral("PosY2"), positionYToFile(r.location.bottom, s), e);
  f.WriteInteger(QStringLiteral("Position"), r.layerIndex, e);
  f.WriteInteger(QStringLiteral("LayerIndex"), r.layerIndex, e);
}

// Width, dash length and arrow size go through strokeToFile. The angle is stored as a rounded
// integer and the colour as a system colour value. `Outype` true means a solid line.
void writeLine(TProjectFile& f, TElementDocXML* e, const ObjectRecord& r,
               const CardFileScale& s) {
  const LineProps& l = r.line;
  f.WriteInteger(QStringLiteral("Opas"), r.opacity, e);
  f.WriteInteger(QStringLiteral("Width"), strokeToFile(l.width, s), e);
  f.WriteInteger(QStringLiteral("Angle"), roundHalfEven(l.angle), e);
  f.WriteString(QStringLiteral("Color"), argbToText(l.color), e);
  f.WriteBoolean(QStringLiteral("Outype"), l.solid, e);
  f.WriteInteger(QStringLiteral("Length"), strokeToFile(l.dashLength, s), e);
  f.WriteInteger(QStringLiteral("Arrow"), arrowsOf(l.arrows).fileCode(), e);
  f.WriteInteger(QStringLiteral("ArrowSoze"), strokeToFile(l.arrowSize, s), e);
  f.WriteInteger(QStringLiteral("LayID"), layerKindFileCode(LayerKind::lkLine), e);
}

// `Fill` true means a solid fill. The gradient colours and type are written only for gradients,
// and the fill colour only for solid fills; the reader reads all of these keys and uses defaults
// for the absent ones.
void writeShape(TProjectFile& f, TElementDocXML* e, const ObjectRecord& r,
                const CardFileScale& s) {
  const ShapeProps& p = r.shape;
  const bool solid = p.fillType == TFillType::ftSolid;
  f.WriteInteger(QStringLiteral("Opas"), r.opacity, e);
  f.WriteBoolean(QStringLiteral("Fill"), solid, e);
  if (!solid) {
    f.WriteString(QStringLiteral("Color1"), argbToText(p.gradientColor1), e);
    f.WriteString(QStringLiteral("Color2"), argbToText(p.gradientColor2), e);
    f.WriteInteger(QStringLiteral("Grados"), int(p.gradientType), e);
  } else {
    f.WriteString(QStringLiteral("Color"), argbToText(p.fillColor), e);
  }
  f.WriteBoolean(QStringLiteral("Outline"), p.outline, e);
  f.WriteInteger(QStringLiteral("OutWidth"), strokeToFile(p.outlineWidth, s), e);
  f.WriteString(QStringLiteral("OutColor"), argbToText(p.outlineColor), e);
  // A rectangle stores `Rounded`; every other kind handled here stores `Circle`. readShape reads
  // each flag only for its own kind.
  if (r.kind == LayerKind::lkRectangle)
    f.WriteBoolean(QStringLiteral("Rounded"), p.rounded, e);
  else
    f.WriteBoolean(QStringLiteral("Circle"), p.circle, e);
  f.WriteInteger(QStringLiteral("LayID"), layerKindFileCode(r.kind), e);
}

// No scale is needed, because the crop rectangle is written in the picture's own pixels, not in
// card pixels.
void writePicture(TProjectFile& f, TElementDocXML* e, const ObjectRecord& r) {
  const PictureRecord& p = r.picture;
  f.WriteInteger(QStringLiteral("LayID"), layerKindFileCode(LayerKind::lkPicture), e);
  f.WriteBoolean(QStringLiteral("IsCrop"), p.isCrop, e);
  f.WriteBoolean(QStringLiteral("IsGray"), p.isGrayscale, e);
  f.WriteBoolean(QStringLiteral("IsCat"), p.fromCatalogue, e);
  f.WriteBoolean(QStringLiteral("IsProps"), p.aspectProp, e);
  f.WriteInteger(QStringLiteral("Opas"), r.opacity, e);
  f.WriteInteger(QStringLiteral("Fixa"), p.fixedPlace, e);
  f.WriteString(QStringLiteral("Image"), p.image, e);
  f.WriteString(QStringLiteral("CatGroup"), p.catalogueGroup, e);
  if (p.isCrop) {
    f.WriteInteger(QStringLiteral("CropLeft"), p.cropRect.left, e);
    f.WriteInteger(QStringLiteral("CropRight"), p.cropRect.right, e);
    f.WriteInteger(QStringLiteral("CropTop"), p.cropRect.top, e);
    f.WriteInteger(QStringLiteral("CropBottom"), p.cropRect.bottom, e);
    // The size of the picture the rectangle was taken from: a vector picture is drawn at
    // another size when the card is opened again. Readers that know only the four keys
    // above read the rectangle as they always have.
    if (p.cropRect.hasSize()) {
      // Written only when both sizes are present, matching the reader, which accepts them only as
      // a positive pair.
      f.WriteInteger(QStringLiteral("CropFromWidth"), p.cropRect.fromWidth, e);
      f.WriteInteger(QStringLiteral("CropFromHeight"), p.cropRect.fromHeight, e);
    }
  }
}

// The QR code stores no size or stroke values, so it needs only the common keys, its opacity and
// its two colours.
void writeQrCode(TProjectFile& f, TElementDocXML* e, const ObjectRecord& r) {
  f.WriteInteger(QStringLiteral("LayID"), layerKindFileCode(LayerKind::lkQrCode), e);
  f.WriteInteger(QStringLiteral("Opas"), r.opacity, e);
  f.WriteString(QStringLiteral("QrDark"), argbToText(r.qr.dark), e);
  f.WriteString(QStringLiteral("QrLight"), argbToText(r.qr.light), e);
  f.WriteBoolean(QStringLiteral("QrSite"), r.qr.siteOnly, e);
}

// Only free texts store their text. Colours are written with colorToText directly, because the
// style already holds system colours rather than ARGB.
void writeText(TProjectFile& f, TElementDocXML* e, const ObjectRecord& r,
               const CardFileScale& s) {
  const TextStyle& st = r.style;
  if (r.kind == LayerKind::lkFreeText) f.WriteString(QStringLiteral("Text"), r.text, e);
  f.WriteInteger(QStringLiteral("Opas"), r.opacity, e);
  f.WriteInteger(QStringLiteral("Size"), textSizeToFile(st.size, s), e);
  f.WriteInteger(QStringLiteral("Font_bold"), st.bold, e);
  f.WriteInteger(QStringLiteral("Font_italic"), st.italic, e);
  f.WriteInteger(QStringLiteral("Font_under"), st.underline, e);
  f.WriteString(QStringLiteral("Font_name"), st.fontName, e);
  f.WriteString(QStringLiteral("Font_color"), colorToText(st.color), e);
  f.WriteInteger(QStringLiteral("Pos_fixa"), int(st.fixedPlace), e);
  f.WriteInteger(QStringLiteral("Cont"), st.contourWidth, e);
  f.WriteString(QStringLiteral("Cont_color"), colorToText(st.contourColor), e);
}

// `Koef` is always written as 1, because strokes are saved at the reference width. A file without
// `Back` reads with a multiplier of 2 instead.
void writeBack(TProjectFile& f, TElementDocXML* back, const CardBackRecord& b) {
  f.WriteInteger(QStringLiteral("Koef"), 1, back);
  // `BackObrez` is written only when a bleed is set, and readCardBack sets bleedMm only when the
  // key exists, so the optional survives a round trip.
  if (b.bleedMm) f.WriteInteger(QStringLiteral("BackObrez"), *b.bleedMm, back);
  // Without a frame, no `FrameColor` is written; the reader then finds none and leaves useFrame
  // false.
  if (b.useFrame) {
    f.WriteInteger(QStringLiteral("BackFrame"), b.backFrame, back);
    f.WriteString(QStringLiteral("FrameColor"), colorToText(b.frameColor), back);
  }
  const BackgroundSettings& bg = b.back;
  // Only the keys belonging to this kind follow, mirroring readCardBack, which reads only the
  // current kind's keys.
  f.WriteString(QStringLiteral("Kind"), backKindKey(bg.kind), back);
  switch (bg.kind) {
    case BackKind::Solid:
      f.WriteString(QStringLiteral("Color"), colorToText(bg.color), back);
      break;
    case BackKind::Two:
      f.WriteString(QStringLiteral("Color1"), colorToText(bg.color1), back);
      f.WriteString(QStringLiteral("Color2"), colorToText(bg.color2), back);
      f.WriteInteger(QStringLiteral("GradType"), int(bg.gradType), back);
      break;
    case BackKind::Texture:
    case BackKind::Picture:
    case BackKind::File:
      f.WriteString(QStringLiteral("File"), bg.file, back);
      break;
  }
  f.WriteInteger(QStringLiteral("Polem"), b.marginMm, back);
}

}  // namespace

void writeCardDocument(TProjectFile& f, const CardFileContent& content,
                       const CardFileScale& scale) {
  // `Back` is always written. `Data` and `Project` appear only when their optionals are set, so
  // readCardData and readCardProject return nothing for the same file.
  TElementDocXML* root = f.AddElementXML(QStringLiteral("DataBase"));
  writeBack(f, f.AddElementXML(QStringLiteral("Back"), root), content.back);
  if (content.data) {
    TElementDocXML* data = f.AddElementXML(QStringLiteral("Data"), root);
    // The file keeps the fields in the order of the settings store, not of the tags.
    for (DataField field : dataFieldSettingsOrder())
      f.WriteString(dataFieldKey(field), (*content.data)[size_t(field)], data);
  }
  if (content.project) {
    TElementDocXML* project = f.AddElementXML(QStringLiteral("Project"), root);
    f.WriteInteger(QStringLiteral("Width"), content.project->widthMm, project);
    f.WriteInteger(QStringLiteral("Height"), content.project->heightMm, project);
  }
  for (const ObjectRecord& r : content.layers) {
    // Each layer's element is named by its tag in decimal, the same names readCardDocument looks
    // up in its tag ranges.
    TElementDocXML* e = f.AddElementXML(QString::number(r.tag), root);
    writeCommon(f, e, r, scale);
    switch (r.kind) {
      case LayerKind::lkLine:
        writeLine(f, e, r, scale);
        break;
      case LayerKind::lkRectangle:
      case LayerKind::lkOval:
        writeShape(f, e, r, scale);
        break;
      case LayerKind::lkPicture:
        writePicture(f, e, r);
        break;
      case LayerKind::lkQrCode:
        writeQrCode(f, e, r);
        break;
      case LayerKind::lkDataText:
      case LayerKind::lkFreeText:
        writeText(f, e, r, scale);
        break;
      // Kinds without a writer of their own store only position and layer index.
      default:
        break;  // common keys only
    }
  }
}

// ---------------------------------------------------------------- reading

namespace {

/// The name after the last "/" or "\" (paths may have been written on Windows).
QString fileNameOf(const QString& path) {
  // lastIndexOf returns −1 when a separator is absent, so taking the larger of the two finds
  // whichever separator comes last. With neither present, cut + 1 = 0 keeps the whole string; for
  // example, "C:\x/y\t.jpg" gives "t.jpg".
  const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(cut + 1);
}

// A missing key takes `fallback`, and that is clamped too. The narrowing to int is fine because
// every call site passes bounds that fit in an int.
int readClamped(const TProjectFile& f, QStringView key, qint64 fallback, qint64 lo, qint64 hi,
                const TElementDocXML* e) {
  return int(std::clamp(f.ReadInteger(key, fallback, e), lo, hi));
}

// Each edge is converted on its own axis, horizontal edges with the X scale and vertical edges
// with the Y scale.
FloatRect readLocation(const TProjectFile& f, const TElementDocXML* e, const CardFileScale& s) {
  // A missing key leaves that edge at 0.
  auto edge = [&](QStringView key, bool horizontal) -> float {
    if (!f.TagExists(key, e)) return 0;
    const qint64 v = f.ReadInteger(key, -1, e);
    return float(horizontal ? positionXFromFile(v, s) : positionYFromFile(v, s));
  };
  // The edges are assembled as left, top, right, bottom, the same pairing writeCommon uses for
  // PosX, PosY, PosX2 and PosY2.
  return FloatRect{edge(u"PosX", true), edge(u"PosY", false), edge(u"PosX2", true),
                   edge(u"PosY2", false)};
}

void readCommon(const TProjectFile& f, const TElementDocXML* e, const CardFileScale& s,
                ObjectRecord& r) {
  // Opacity defaults to fully opaque when `Opas` is missing. readText copies it from the record,
  // so this function must run before readText.
  r.location = readLocation(f, e, s);
  r.layerIndex = readClamped(f, u"LayerIndex", 0, 0, 1'000'000, e);
  r.opacity = readClamped(f, u"Opas", 255, 0, 255, e);
}

void readLine(const TProjectFile& f, const TElementDocXML* e, const CardFileScale& s,
              ObjectRecord& r) {
  LineProps& l = r.line;
  // The defaults 2, 23 and 20 are file values, so they pass through strokeFromFile like stored
  // ones and scale with the bitmap width and `Koef`.
  l.width = float(strokeFromFile(f.ReadInteger(u"Width", 2, e), s));
  // The angle is limited to ±3600. The arrow code is limited to 0..3 before fromFileCode, so no
  // other code reaches it.
  l.angle = float(readClamped(f, u"Angle", 0, -3600, 3600, e));
  l.color = argbFromText(f.ReadString(u"Color", QStringLiteral("Clblack"), e), colors::clBlack);
  l.solid = f.ReadBoolean(u"Outype", true, e);
  l.dashLength = float(strokeFromFile(f.ReadInteger(u"Length", 23, e), s));
  // A dashed line needs dashes of some length; none would never end.
  if (!l.solid) l.dashLength = std::max(2.0f, l.dashLength);
  l.arrows = arrowChoiceOf(TArrows::fromFileCode(readClamped(f, u"Arrow", 0, 0, 3, e)));
  l.arrowSize = float(strokeFromFile(f.ReadInteger(u"ArrowSoze", 20, e), s));
}

void readShape(const TProjectFile& f, const TElementDocXML* e, const CardFileScale& s,
               ObjectRecord& r) {
  ShapeProps& p = r.shape;
  // Every colour and gradient key is read whatever `Fill` says; missing ones become opaque black.
  p.fillType = f.ReadBoolean(u"Fill", true, e) ? TFillType::ftSolid : TFillType::ftGradient;
  p.gradientColor1 =
      argbFromText(f.ReadString(u"Color1", QStringLiteral("Clblack"), e), colors::clBlack);
  p.gradientColor2 =
      argbFromText(f.ReadString(u"Color2", QStringLiteral("Clblack"), e), colors::clBlack);
  // Other values leave the type a new shape has.
  const qint64 grados = f.ReadInteger(u"Grados", 0, e);
  // A missing `Grados` reads as 0 and takes type 0.
  p.gradientType =
      (grados >= 0 && grados <= 2) ? TGradientType(grados) : TGradientType::gtHorisontal;
  p.fillColor = argbFromText(f.ReadString(u"Color", QStringLiteral("Clblack"), e), colors::clBlack);
  p.outline = f.ReadBoolean(u"Outline", true, e);
  p.outlineWidth = float(strokeFromFile(f.ReadInteger(u"OutWidth", 3, e), s));
  p.outlineColor =
      argbFromText(f.ReadString(u"OutColor", QStringLiteral("Clblack"), e), colors::clBlack);
  // Each flag can be true only for its own kind, and it defaults to true when the key is missing.
  p.rounded = r.kind == LayerKind::lkRectangle && f.ReadBoolean(u"Rounded", true, e);
  p.circle = r.kind == LayerKind::lkOval && f.ReadBoolean(u"Circle", true, e);
}

void readPicture(const TProjectFile& f, const TElementDocXML* e, ObjectRecord& r) {
  PictureRecord& p = r.picture;
  p.isCrop = f.ReadBoolean(u"IsCrop", false, e);
  p.isGrayscale = f.ReadBoolean(u"IsGray", false, e);
  p.fromCatalogue = f.ReadBoolean(u"IsCat", false, e);
  p.aspectProp = f.ReadBoolean(u"IsProps", true, e);
  // The default of 4 is outside 0..2, so a picture without `Fixa` becomes kNotFixed.
  const qint64 fixedPlace = f.ReadInteger(u"Fixa", 4, e);
  p.fixedPlace = (fixedPlace >= 0 && fixedPlace <= 2) ? int(fixedPlace) : kNotFixed;
  p.image = f.ReadString(u"Image", QString(), e);
  p.catalogueGroup = f.ReadString(u"CatGroup", QString(), e);
  // Crop keys are read only for cropped pictures; the defaults give a rectangle from 0,0 to
  // 100,100. Each value is limited to ±1,000,000.
  if (p.isCrop) {
    constexpr qint64 lim = 1'000'000;
    p.cropRect.left = readClamped(f, u"CropLeft", 0, -lim, lim, e);
    p.cropRect.right = readClamped(f, u"CropRight", 0, -lim, lim, e);
    p.cropRect.top = readClamped(f, u"CropTop", 100, -lim, lim, e);
    p.cropRect.bottom = readClamped(f, u"CropBottom", 100, -lim, lim, e);
    // Both or neither: without them the rectangle is in pixels of the picture as loaded.
    const int fromWidth = readClamped(f, u"CropFromWidth", 0, 0, lim, e);
    const int fromHeight = readClamped(f, u"CropFromHeight", 0, 0, lim, e);
    // If either size is 0 or missing, both stay unset, and the rectangle is taken in the loaded
    // picture's pixels.
    if (fromWidth > 0 && fromHeight > 0) {
      p.cropRect.fromWidth = fromWidth;
      p.cropRect.fromHeight = fromHeight;
    }
  }
}

void readText(const TProjectFile& f, const TElementDocXML* e, const CardFileScale& s,
              ObjectRecord& r) {
  TextStyle& st = r.style;
  // Resetting the style first means no value from an earlier read survives into keys the file
  // lacks.
  st = TextStyle();
  if (r.kind == LayerKind::lkFreeText) r.text = f.ReadString(u"Text", namedText(NamedText::CAPTION_DEFAULT_TEXT), e);
  st.opacity = r.opacity;
  // A text without a size takes the size of a new free text.
  st.size = f.TagExists(u"Size", e)
                ? std::clamp(textSizeFromFile(f.ReadInteger(u"Size", 0, e), s), 5, 400)
                : defaultFreeTextStyle().size;
  // Only an exact 1 counts as set; any other value clears the flag.
  st.bold = f.ReadInteger(u"Font_bold", 0, e) == 1 ? 1 : 0;
  st.italic = f.ReadInteger(u"Font_italic", 0, e) == 1 ? 1 : 0;
  st.underline = f.ReadInteger(u"Font_under", 0, e) == 1 ? 1 : 0;
  // The font name is cut to 200 characters, and a blank name falls back to Arial.
  st.fontName = f.ReadString(u"Font_name", QStringLiteral("Arial"), e).left(200);
  if (st.fontName.trimmed().isEmpty()) st.fontName = QStringLiteral("Arial");
  st.color = colorValue(f, u"Font_color", QStringLiteral("clBlack"), e);
  const qint64 fixedPlace = f.ReadInteger(u"Pos_fixa", 3, e);
  // The default of 3 lies outside 0..2, so a missing or out-of-range value means not fixed.
  st.fixedPlace = (fixedPlace >= 0 && fixedPlace <= 2) ? TextFix(fixedPlace) : TextFix::fxaNone;
  const qint64 cont = f.ReadInteger(u"Cont", 0, e);
  // A positive contour width is limited to 2..7, so 1 becomes 2 and 12 becomes 7; zero or negative
  // means no contour.
  st.contourWidth = cont > 0 ? int(std::clamp<qint64>(cont, 2, 7)) : 0;
  st.contourColor = colorValue(f, u"Cont_color", QStringLiteral("$004080FF"), e);
}

void readQrCode(const TProjectFile& f, const TElementDocXML* e, ObjectRecord& r) {
  // Both colours are opaque ARGB. Unparseable text falls back to black for the dark colour and
  // white for the light one.
  r.qr.dark = argbFromText(f.ReadString(u"QrDark", QStringLiteral("clBlack"), e), colors::clBlack);
  r.qr.light = argbFromText(f.ReadString(u"QrLight", QStringLiteral("clWhite"), e), colors::clWhite);
  r.qr.siteOnly = f.ReadBoolean(u"QrSite", false, e);
}

// `first` and `last` are both inclusive tags of one kind's slots.
struct RangeToRead {
  LayerKind kind;
  int first, last;
};

}  // namespace

CardBackRecord readCardBack(const TProjectFile& f, const CardReadContext& context) {
  CardBackRecord b;
  const TElementDocXML* back = f.GetElementXML(u"Back");
  // A file without `Back` keeps every default except the stroke multiplier, which becomes 2.
  if (!back) {
    b.koef = 2;
    return b;
  }
  // `Koef` is limited to 1..8 and defaults to 2 when the key is missing.
  b.koef = readClamped(f, u"Koef", 2, 1, 8, back);
  // bleedMm is set only when the key exists, and is limited to 0..5.
  if (f.TagExists(u"BackObrez", back)) b.bleedMm = readClamped(f, u"BackObrez", 0, 0, 5, back);
  const qint64 frame = f.ReadInteger(u"BackFrame", 1, back);
  // The stored width is clamped to 0..1000, scaled by 600 / workingDpi and limited to 1..15. For
  // example, 5 at 300 dpi gives 10.
  b.backFrame = std::clamp(roundHalfEven(double(std::clamp<qint64>(frame, 0, 1000)) * 600.0 /
                                         std::max(1, context.workingDpi)),
                           1, 15);
  const QString frameColor = f.ReadString(u"FrameColor", QStringLiteral("None"), back);
  // "None", in any case and with any spacing, or a colour that does not parse, leaves the frame
  // off.
  if (frameColor.trimmed().compare(u"None", Qt::CaseInsensitive) != 0) {
    if (const auto c = colorFromText(frameColor)) {
      b.useFrame = true;
      b.frameColor = *c;
    }
  }

  // Only the keys of the background's kind are read; the others keep their defaults.
  BackgroundSettings& bg = b.back;
  // An unknown or missing `Kind` gives nullopt. That falls back to Solid, and the case below then
  // uses white instead of reading `Color`.
  const auto kind = backKindFromKey(f.ReadString(u"Kind", QStringLiteral("None"), back));
  bg.kind = kind.value_or(BackKind::Solid);
  const QString folder = NormalizeFolderPath(context.programFolder);
  const QString file = f.ReadString(u"File", QString(), back);
  switch (bg.kind) {
    case BackKind::Solid:
      bg.color = kind ? colorValue(f, u"Color", QStringLiteral("clWhite"), back) : colors::clWhite;
      break;
    case BackKind::Two: {
      bg.color1 = colorValue(f, u"Color1", QStringLiteral("clWhite"), back);
      bg.color2 = colorValue(f, u"Color2", QStringLiteral("clWhite"), back);
      const qint64 grad = f.ReadInteger(u"GradType", 0, back);
      bg.gradType = (grad >= 0 && grad <= 6) ? TwoColorStyle(grad) : TwoColorStyle::Split11;
      break;
    }
    // Catalogue backgrounds always come from the program's own catalogues, whatever folder
    // the file was saved with.
    case BackKind::Texture:
      // Only the file name is kept and joined under the program's Textures folder; the same
      // happens below with the Pictures folder.
      bg.file = folder + QStringLiteral("Data/Images/Textures/") + fileNameOf(file);
      break;
    case BackKind::Picture:
      bg.file = folder + QStringLiteral("Data/Images/Pictures/") + fileNameOf(file);
      break;
    case BackKind::File:
      // A user file keeps the path exactly as stored.
      bg.file = file;
      break;
  }
  // The margin is limited to 1..50 mm and defaults to 3.
  b.marginMm = readClamped(f, u"Polem", 3, 1, 50, back);
  return b;
}

// Each field is stored at its own index, so the order of the loop does not matter, unlike the
// settings order the writer uses.
std::optional<std::array<QString, kDataFieldCount>> readCardData(const TProjectFile& f) {
  const TElementDocXML* data = f.GetElementXML(u"Data");
  if (!data) return std::nullopt;
  std::array<QString, kDataFieldCount> fields;
  for (DataField field : allDataFields())
    fields[size_t(field)] = f.ReadString(dataFieldKey(field), QStringLiteral("Test"), data);
  return fields;
}

// A value above 0 is limited to 30..150; 0 or a negative value takes the fallback. For example, 10
// gives 30, and 0 gives 90 for the width.
std::optional<CardProjectSize> readCardProject(const TProjectFile& f) {
  const TElementDocXML* project = f.GetElementXML(u"Project");
  if (!project) return std::nullopt;
  auto size = [&](QStringView key, int fallback) {
    const qint64 v = f.ReadInteger(key, fallback, project);
    // The wizard makes cards of 30..150 mm; a damaged value must not ask for a huge bitmap.
    return v > 0 ? int(std::clamp<qint64>(v, 30, 150)) : fallback;
  };
  return CardProjectSize{size(u"Width", 90), size(u"Height", 50)};
}

CardFileContent readCardDocument(const TProjectFile& f, const CardReadContext& context) {
  CardFileContent content;
  // `Back` must be read before the layers, because its `Koef` goes into the scale used for every
  // stroke.
  content.back = readCardBack(f, context);
  content.data = readCardData(f);
  content.project = readCardProject(f);

  const CardFileScale scale{context.bitmap, context.bleed, context.workingDpi, content.back.koef};
  // Each kind's ten slots and the loader's eleventh, in the loader's order of kinds.
  for (LayerKind kind : {LayerKind::lkLine, LayerKind::lkRectangle, LayerKind::lkOval, LayerKind::lkPicture}) {
    // The range covers base + 1 to base + kMaxObjectsPerKind + 1 inclusive. With base 800 and ten
    // per kind, that is tags 801..811.
    const RangeToRead range{kind, layerKindBase(kind) + 1, layerKindBase(kind) + kMaxObjectsPerKind + 1};
    for (int tag = range.first; tag <= range.last; ++tag) {
      const TElementDocXML* e = f.GetElementXML(QString::number(tag));
      // A missing element, or one whose `LayID` belongs to another kind, is skipped, so each
      // kind's range yields only layers of that kind.
      if (!e || f.ReadInteger(u"LayID", 0, e) != layerKindFileCode(range.kind)) continue;
      ObjectRecord r;
      r.tag = tag;
      r.kind = range.kind;
      readCommon(f, e, scale, r);
      // Rectangles and ovals both go through readShape, which tells them apart by r.kind.
      if (range.kind == LayerKind::lkLine)
        readLine(f, e, scale, r);
      else if (range.kind == LayerKind::lkPicture)
        readPicture(f, e, r);
      else
        readShape(f, e, scale, r);
      content.layers.push_back(std::move(r));
    }
  }
  // The QR code is read only when its element's `LayID` matches, after all pictures and before the
  // texts.
  if (const TElementDocXML* e = f.GetElementXML(QString::number(kQrCodeTag));
      e && f.ReadInteger(u"LayID", 0, e) == layerKindFileCode(LayerKind::lkQrCode)) {
    ObjectRecord r;
    r.tag = kQrCodeTag;
    r.kind = LayerKind::lkQrCode;
    readCommon(f, e, scale, r);
    readQrCode(f, e, r);
    content.layers.push_back(std::move(r));
  }
  // Text elements are not checked against a `LayID`; the kind comes from the tag alone.
  for (int tag = kFirstDataTextTag; tag <= kLastFreeTextTag; ++tag) {
    const TElementDocXML* e = f.GetElementXML(QString::number(tag));
    if (!e) continue;
    ObjectRecord r;
    r.tag = tag;
    r.kind = layerKindOfTag(tag);
    // readCommon runs first, because readText takes the opacity that readCommon sets.
    readCommon(f, e, scale, r);
    readText(f, e, scale, r);
    content.layers.push_back(std::move(r));
  }
  return content;
}

}  // namespace tisnar
