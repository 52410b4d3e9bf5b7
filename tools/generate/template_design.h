// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The drawing kit of the card generators: a card started with the sample data, the `Design`
// that places texts and shapes on the card file's 0..300 scale, colours that keep text
// readable, and the long Russian texts every template must hold. The shipped-data test reads
// the same rules (which text heads a card, which are contact lines, the texts to hold).
// A design that breaks a rule is reported through problem() and fails the generator's run.
// The cards are built with the sample-card helpers of the tests (tests/documents).

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "documents/card_io.h"
#include "documents/card_samples.h"
#include "platform/paths.h"
#include "texts/named_texts.h"

namespace tisnar::design {

using samples::at;
using samples::stroke;

// ---------------------------------------------------------------- colour

inline double luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

inline double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// `a` moved towards `b` by `t` (0..1).
inline QRgb mix(QRgb a, QRgb b, double t) {
  auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return qRgb(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)));
}

/// `ink` itself when it reads on every one of `grounds` with a margin over 4.5:1, else the
/// nearest shade of it, darker on light grounds and lighter on dark ones, that does.
inline QRgb readable(QRgb ink, std::initializer_list<QRgb> grounds) {
  auto worst = [&](QRgb c) {
    double w = 99;
    for (QRgb g : grounds) w = std::min(w, contrast(c, g));
    return w;
  };
  if (worst(ink) >= 5.0) return ink;
  double light = 0;
  for (QRgb g : grounds) light += luminance(g);
  const QRgb towards = light / double(grounds.size()) > 0.2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  for (int step = 1; step <= 20; ++step) {
    const QRgb c = mix(ink, towards, step / 20.0);
    if (worst(c) >= 5.0) return c;
  }
  return towards;
}

/// A text colour as the card's styles keep it.
inline TColor sys(QRgb c) { return systemColorFromArgb(0xFF000000 | c); }

// ---------------------------------------------------------------- problems

/// How many problems the run has reported so far.
inline int& problemCount() {
  static int count = 0;
  return count;
}

/// The file being made, named in the problems reported meanwhile.
inline QString& currentFile() {
  static QString file;
  return file;
}

/// Reports a design or a file that came out wrong; the run goes on and fails at its end.
inline void problem(const QString& message) {
  ++problemCount();
  const QString where = currentFile().isEmpty() ? QString() : currentFile() + QStringLiteral(": ");
  std::fprintf(stderr, "tisnar-generate: %s%s\n", qUtf8Printable(where), qUtf8Printable(message));
}

// ---------------------------------------------------------------- cards

/// A fresh 90 × 50 mm card with the sample data and a background.
inline void startCard(TCard& card, CardKind kind, const BackgroundSettings& back) {
  card.settings.kind = kind;
  card.settings.sizeChoice = SizeChoice::vsRus;
  card.settings.widthMm = 90;
  card.settings.heightMm = 50;
  card.settings.back = back;
  for (DataField f : allDataFields()) card.setDataText(f, dataFieldSampleText(dataFieldKey(f)));
  samples::prepareCanvas(card);
}

inline BackgroundSettings solid(TColor c) {
  BackgroundSettings b;
  b.color = c;
  return b;
}

inline BackgroundSettings two(TColor c1, TColor c2, TwoColorStyle style) {
  BackgroundSettings b;
  b.kind = BackKind::Two;
  b.color1 = c1;
  b.color2 = c2;
  b.gradType = style;
  return b;
}

/// The long Russian data texts a template must hold as well as the samples: a company name
/// of 45 characters, a name in three parts, and the rest as a Russian customer fills them.
inline const std::array<QString, kDataFieldCount>& longTexts() {
  static const std::array<QString, kDataFieldCount> texts = [] {
    std::array<QString, kDataFieldCount> t;
    using enum DataField;
    t[size_t(vnCompany)] = QStringLiteral("ООО «Северо-Западная инженерная корпорация»");
    t[size_t(vnSlogan)] = QStringLiteral("Надёжные решения для вашего дела");
    t[size_t(vnDesc)] = QStringLiteral("Проектирование и монтаж инженерных систем");
    t[size_t(vnAdres)] = QStringLiteral("г. Санкт-Петербург, Невский пр., д. 125, оф. 31");
    t[size_t(vnSite)] = QStringLiteral("www.szinzhkorp.ru");
    t[size_t(vnPerson)] = QStringLiteral("Александра Константиновна Преображенская");
    t[size_t(vnJob)] = QStringLiteral("Руководитель отдела продаж");
    t[size_t(vnPhone1)] = QStringLiteral("Тел.: +7 (812) 555-20-30");
    t[size_t(vnPhone2)] = QStringLiteral("Факс: +7 (812) 555-20-31");
    t[size_t(vnEmail)] = QStringLiteral("E-mail: info@szinzhkorp.ru");
    t[size_t(vnInfo2)] = QStringLiteral("Часы работы: пн–пт 9:00–18:00");
    return t;
  }();
  return texts;
}

/// The sample texts, as the wizard fills a new card.
inline std::array<QString, kDataFieldCount> sampleTexts() {
  std::array<QString, kDataFieldCount> t;
  for (DataField f : allDataFields()) t[size_t(f)] = dataFieldSampleText(dataFieldKey(f));
  return t;
}

// ---------------------------------------------------------------- design

/// The smallest size a data text is set in: 6.5 pt, on the 600-dpi scale of text sizes. A
/// print shop flags anything under 6 pt, and contact lines under 6.5 pt strain the eye.
inline constexpr int kSmallestText = 54;

/// One text of a design: where it goes on the 0..300 scale and how it looks. `room` bounds
/// the text across: for a text placed at `x` its right end, for one fixed right its left
/// end is `x`, for a centred one its width (0: up to the safe margin, or 276 wide).
struct TextPlace {
  int tag;
  int x, y;
  int size;
  TColor color = colors::clBlack;
  int bold = 0, italic = 0;
  TextFix fix = TextFix::fxaNone;
  int contour = 0;
  TColor contourColor = colors::clBlack;
  QString font = QStringLiteral("Arial");
  int opacity = 255;
  int room = 0;
};

class Design {
 public:
  Design(TCard& card, CardKind kind) : card_(card), kind_(kind) {}

  /// The family every following text takes instead of its own.
  void setFont(const QString& family) { heading_ = text_ = family; }
  /// A heading face for the company and the person, a text face for the rest.
  void setFonts(const QString& heading, const QString& text) { heading_ = heading, text_ = text; }
  /// Narrower faces the card's heading may take when its own face would have to shrink to
  /// hold the long texts: the first whenever it keeps the heading larger, the others only while
  /// the heading stays under `leastSize`.
  void setNarrowHeadings(const QStringList& faces, int leastSize) {
    narrowHeadings_ = faces, leastHeading_ = leastSize;
  }
  /// Contact lines (address, site, phones, e-mail, hours) are set no larger than `size`, though
  /// never under the smallest printable size.
  void capContactLines(int size) { contactCap_ = size; }
  /// The size the card's heading was set in (0: none yet).
  int headingSize() const { return headingSize_; }
  /// The text that names the card: the company on business and company cards, the person on
  /// contact cards and badges.
  static int headingTag(CardKind kind) {
    return kind == CardKind::ckBusinessCard || kind == CardKind::ckCompanyCard ? 10 : 15;
  }
  static bool isContactLine(int tag) {
    return tag == 13 || tag == 14 || (tag >= 17 && tag <= 20);
  }
  /// From now on data texts shrink until both the sample and the long texts fit their room,
  /// and a kind without some of the family's fields moves others into their places.
  void fitLongTexts() { fit_ = fillSlots_ = true; }
  /// As fitLongTexts, for a design drawn for its own kind: every text stays where it is put.
  void fitTexts() { fit_ = true; }
  /// For a finished card of the user's: its texts shrink only until its own data fits.
  void fitOwnTexts() { fit_ = ownOnly_ = true; }
  /// For a family whose person's place is far larger than the company's: on a company card the
  /// company moves there, and the slogan and the description move up into the places it leaves.
  void companyInPersonsPlace() { companyInPersonsPlace_ = true; }

  TCard& card() { return card_; }

  /// Replaces the background (and frame) the card was started with.
  void background(const BackgroundSettings& back, std::optional<TColor> frame = {}) {
    card_.settings.back = back;
    card_.settings.useFrame = frame.has_value();
    if (frame) card_.settings.frameColor = *frame;
    if (const Status s = paintBackground(card_.canvas, card_.settings); !s)
      problem(back.file + QStringLiteral(": ") + s.details());
  }

  /// A data text, left out when the kind does not use its field.
  void text(const TextPlace& place) {
    TextPlace t = place;
    if (fillSlots_ && !moveIntoEmptySlot(t)) return;
    const auto field = dataFieldFromTag(t.tag);
    if (field && !isDataFieldEnabled(kind_, *field)) return;
    TextStyle style;
    style.size = t.size;
    if (contactCap_ > 0 && isContactLine(t.tag))
      style.size = std::min(style.size, std::max(kSmallestText, contactCap_));
    style.color = t.color;
    style.bold = t.bold;
    style.italic = t.italic;
    style.fixedPlace = t.fix;
    style.contourWidth = t.contour;
    style.contourColor = t.contourColor;
    const bool heading = t.tag == 10 || t.tag == 15;
    const QString& face = heading ? heading_ : text_;
    style.fontName = face.isEmpty() ? t.font : face;
    // The bold face of this family carries no Cyrillic: Russian text would fall back.
    if (style.fontName == u"EB Garamond") style.bold = 0;
    const QString sample = field ? card_.dataText(*field) : card_.freeText(t.tag);
    if (style.size < kSmallestText)
      problem(QStringLiteral("text %1 is set too small to print").arg(t.tag));
    if (fit_ && field) {
      const double room = roomPx(t);
      double widest = fit(t, style, sample, room);
      // A heading that had to shrink far keeps more of its size in a narrower face.
      if (t.tag == headingTag(kind_) && style.size < t.size) {
        for (qsizetype i = 0; i < narrowHeadings_.size(); ++i) {
          if (i > 0 && style.size >= leastHeading_) break;
          TextStyle narrow = style;
          narrow.size = t.size;
          narrow.fontName = narrowHeadings_[i];
          const double narrowWidest = fit(t, narrow, sample, room);
          if (narrow.size > style.size && narrowWidest <= room)
            style = narrow, widest = narrowWidest;
        }
      }
      // Smaller letters would not print legibly: such a text needs a place with more room.
      if (widest > room)
        problem(QStringLiteral("text %1 at (%2, %3) does not fit its room even at the smallest size")
                    .arg(t.tag).arg(t.x).arg(t.y));
    }
    if (t.tag == headingTag(kind_)) headingSize_ = style.size;
    samples::addText(card_, t.tag, sample, t.x, t.y, style, t.opacity);
  }
  /// A data text bounded across by `room` (see TextPlace).
  void text(TextPlace t, int room) {
    t.room = room;
    text(t);
  }
  /// A logo of the catalogue, named by its group and file.
  void logo(const QString& group, const QString& file, int x1, int y1, int x2, int y2) {
    PictureRecord p;
    p.image = file;
    p.fromCatalogue = true;
    p.catalogueGroup = group;
    samples::addPicture(card_, nextTag(300), at(card_, x1, y1, x2, y2), p);
  }
  void rect(int x1, int y1, int x2, int y2, QRgb fill, int outline = 0,
            QRgb outlineColor = 0xFF000000, bool rounded = false, int opacity = 255) {
    ShapeProps p;
    p.fillType = TFillType::ftSolid;
    p.fillColor = 0xFF000000 | fill;
    p.gradientColor1 = p.gradientColor2 = 0xFF000000;
    p.outline = outline > 0;
    p.outlineWidth = stroke(card_, std::max(1, outline));
    p.outlineColor = 0xFF000000 | outlineColor;
    p.rounded = rounded;
    samples::addRect(card_, nextTag(900), at(card_, x1, y1, x2, y2), p, opacity);
  }
  void gradientRect(int x1, int y1, int x2, int y2, QRgb c1, QRgb c2, TGradientType type,
                    int opacity = 255) {
    ShapeProps p;
    p.fillType = TFillType::ftGradient;
    p.fillColor = 0xFF000000;
    p.gradientType = type;
    p.gradientColor1 = 0xFF000000 | c1;
    p.gradientColor2 = 0xFF000000 | c2;
    p.outline = false;
    p.outlineWidth = stroke(card_, 1);
    samples::addRect(card_, nextTag(900), at(card_, x1, y1, x2, y2), p, opacity);
  }
  void oval(int x1, int y1, int x2, int y2, QRgb c1, QRgb c2, TGradientType type, bool circle,
            int opacity = 255, int outline = 0, QRgb outlineColor = 0xFF000000) {
    c1 |= 0xFF000000, c2 |= 0xFF000000;
    ShapeProps p;
    p.fillType = c1 == c2 ? TFillType::ftSolid : TFillType::ftGradient;
    p.fillColor = c1 == c2 ? c1 : 0xFF000000;
    p.gradientType = c1 == c2 ? TGradientType::gtHorisontal : type;
    p.gradientColor1 = c1 == c2 ? 0xFF000000 : c1;
    p.gradientColor2 = c1 == c2 ? 0xFF000000 : c2;
    p.outline = outline > 0;
    p.outlineWidth = stroke(card_, std::max(1, outline));
    p.outlineColor = 0xFF000000 | outlineColor;
    p.circle = circle;
    samples::addOval(card_, nextTag(500), at(card_, x1, y1, x2, y2), p, opacity);
  }
  void line(int x1, int y1, int x2, int y2, int width, QRgb color, bool solid = true, int angle = 0,
            int opacity = 255) {
    LineProps p{stroke(card_, width),
                float(angle),
                0xFF000000 | color,
                solid,
                solid ? 0.0f : stroke(card_, 40),
                ArrowChoice::None,
                stroke(card_, 30)};
    samples::addLine(card_, nextTag(800), at(card_, x1, y1, x2, y2), p, opacity);
  }

 private:
  /// A family is drawn for a business card, which has every field. A company card has no
  /// person and no job, a contact card no company: rather than leave those lines empty, the
  /// description and the address move up into them (see companyInPersonsPlace). False for a
  /// text that moved away.
  bool moveIntoEmptySlot(TextPlace& t) const {
    if (kind_ == CardKind::ckCompanyCard && !companyInPersonsPlace_) {
      if (t.tag == 12 || t.tag == 13) return false;
      if (t.tag == 15) t.tag = 12, t.size = std::min(t.size, 58), t.bold = 0;
      if (t.tag == 16) t.tag = 13, t.size = std::min(t.size, 58);
    } else if (kind_ == CardKind::ckCompanyCard) {
      switch (t.tag) {
        case 10:
          t.tag = 11, t.size = std::min(t.size, 64), t.bold = 0;
          break;
        case 11:
          t.tag = 12;
          break;
        case 12:
        case 13:
          return false;
        case 15:
          t.tag = 10;
          break;
        case 16:
          t.tag = 13, t.size = std::min(t.size, 58), t.italic = 0;
          break;
        default:
          break;
      }
    } else if (kind_ == CardKind::ckContactCard) {
      if (t.tag == 12) return false;
      if (t.tag == 10) t.tag = 12, t.size = std::min(t.size, 60);
    }
    return true;
  }
  /// The width a text may take, in card pixels. Letters keep their size when the card is
  /// opened narrower (down to 85 mm), while places scale with the width: the room is
  /// measured for that.
  double roomPx(const TextPlace& t) const {
    auto across = [this](int x1, int x2) {
      const FloatRect r = at(card_, x1, 0, x2, 0);
      return double(r.right - r.left) * 0.94;
    };
    switch (t.fix) {
      case TextFix::fxaCenter:
        return across(0, t.room > 0 ? t.room : 276);
      case TextFix::fxaRight:
        return across(t.x, 290);
      default:
        return across(t.x, t.room > 0 ? t.room : 290);
    }
  }
  /// Shrinks `style` until the texts it must hold fit `room`; the widest of them, in pixels.
  double fit(const TextPlace& t, TextStyle& style, const QString& sample, double room) {
    const auto field = dataFieldFromTag(t.tag);
    QStringList texts{sample};
    if (!ownOnly_) texts << longTexts()[size_t(*field)];
    double widest = 0;
    for (int round = 0; round < 8; ++round) {
      widest = 0;
      for (const QString& s : texts) {
        TTextLayer* probe = samples::addText(card_, t.tag, s, t.x, t.y, style, t.opacity);
        widest =
            std::max(widest, double(std::abs(probe->location().right - probe->location().left)));
      }
      if (widest <= room || style.size <= kSmallestText) break;
      style.size = std::max(kSmallestText, int(style.size * room / widest * 0.97));
    }
    return widest;
  }
  int nextTag(int base) {
    int tag = base + 1;
    while (card_.canvas.layers().findByTag(tag)) ++tag;
    return tag;
  }
  TCard& card_;
  CardKind kind_;
  QString heading_, text_;
  QStringList narrowHeadings_;
  int contactCap_ = 0, headingSize_ = 0, leastHeading_ = 0;
  bool fit_ = false, ownOnly_ = false, fillSlots_ = false, companyInPersonsPlace_ = false;
};

}  // namespace tisnar::design
