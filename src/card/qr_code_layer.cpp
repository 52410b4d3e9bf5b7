// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/qr_code_layer.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "card/card_document.h"
#include "platform/qr_encoder.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

QString escaped(QString v) {
  v.replace(u'\\', QStringLiteral("\\\\"));
  v.replace(u',', QStringLiteral("\\,"));
  v.replace(u';', QStringLiteral("\\;"));
  v.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
  v.replace(u'\n', QStringLiteral("\\n"));
  v.replace(u'\r', QStringLiteral("\\n"));
  return v;
}

QString field(const TCard& card, DataField f) {
  if (f != DataField::vnInfo2 && !isDataFieldEnabled(card.settings.kind, f)) return {};
  return card.dataText(f).trimmed();
}

QString emailAddress(QString text) {
  static const QRegularExpression label(QStringLiteral("^e-?mail\\s*:\\s*"),
                                        QRegularExpression::CaseInsensitiveOption);
  return text.remove(label).trimmed();
}

// A phone text as a dialer takes it: the label before the number ("Phone:", "Тел./факс:")
// goes, and of the rest only digits, "+", "*", "#" and the blanks, dashes, dots and brackets
// that group them stay; an extension ("доб. 12", "ext. 12") becomes a pause before its digits.
// The number ends where other text begins (a second number, a remark).
struct DialNumber {
  QString number;
  bool fax = false;    // the label names a fax
  bool voice = false;  // and a telephone too ("Тел./факс")
};

DialNumber dialNumber(const QString& text) {
  DialNumber d;
  qsizetype start = -1;
  // a label ends at its colon, whatever digits it holds ("Phone 2: ...")
  const qsizetype colon = text.indexOf(u':');
  const bool labelled = colon >= 0 && std::any_of(text.begin() + colon, text.end(), [](QChar c) { return c.isDigit(); });
  for (qsizetype i = labelled ? colon + 1 : 0; i < text.size() && start < 0; ++i) {
    if (text[i].isDigit()) start = i;
    else if (text[i] == u'+' || text[i] == u'(')
      for (qsizetype j = i + 1; j < text.size() && (text[j].isDigit() || text[j].isSpace() || text[j] == u'('); ++j)
        if (text[j].isDigit()) {
          start = i;
          break;
        }
  }
  if (start < 0) return d;
  static const QRegularExpression fax(QStringLiteral("(^|\\W)(fax|факс|ф)(\\W|$)"),
                                      QRegularExpression::CaseInsensitiveOption |
                                          QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression voice(
      QStringLiteral("(^|\\W)(tel|phone|telephone|mob|mobile|cell|т|тел|телефон|моб|сот)(\\W|$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression extension(QStringLiteral("(доб|ext|вн|x)\\.?\\s*(?=\\d)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
  const QString label = text.left(start);
  d.fax = fax.match(label).hasMatch();
  d.voice = voice.match(label).hasMatch();
  QString& out = d.number;
  for (qsizetype i = start; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isDigit() && c.unicode() < 0x80) out += c;
    else if ((c == u'+' && out.isEmpty()) || c == u'*' || c == u'#' || c == u'-' || c == u'.' || c == u'(' || c == u')')
      out += c;
    else if (c.isSpace()) out += u' ';
    else if (const QRegularExpressionMatch m = extension.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
             m.hasMatch()) {
      out = out.trimmed() + u',';
      i += m.capturedLength() - 1;
    } else break;
  }
  out = out.simplified();
  while (!out.isEmpty() && !out.back().isDigit() && out.back() != u'#' && out.back() != u')') out.chop(1);
  return d;
}

double channel(int c) {
  const double v = c / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c) {
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

}  // namespace

void TQrCodeLayer::setCode(const QString& payload, const QrCodeProps& props) {
  if (encoded_ && payload == payload_ && props == props_) return;
  payload_ = payload;
  props_ = props;
  encoded_ = true;
  const std::optional<QrMatrix> m = encodeQr(payload.toUtf8());
  setBitmap(m ? qrModuleImage(*m, props.dark, props.light) : QImage());
  changed();
}

int qrModulePixels(double targetSide, double deviceScale, int moduleCount) {
  if (moduleCount <= 0) return 0;
  return std::max(1, int(std::floor(targetSide * deviceScale / moduleCount + 1e-6)));
}

void TQrCodeLayer::paint(QPainter& p, const QRectF& target) const {
  if (masterAlpha() == 0) return;
  const double old = p.opacity();
  p.setOpacity(old * masterAlpha() / 255.0);
  const QTransform t = p.transform();
  if (bitmap().isNull() || t.isRotating()) {
    p.fillRect(target, QColor::fromRgba(props_.light));
    if (!bitmap().isNull()) p.drawImage(target, bitmap());
    p.setOpacity(old);
    return;
  }
  const int n = moduleCount();
  const double scale = std::abs(t.m11());
  const double targetSide = std::min(target.width(), target.height());
  if (scale < 1.0) {
    // Drawn smaller than the card's own pixels (the editor's view): whole device pixels would
    // shrink the code to a fraction of its box. The code takes the square it has on the card
    // at the card's own resolution, scaled down, so the view shows what the export gives.
    const double side = qrModulePixels(targetSide, 1.0, n) * double(n);
    const QRectF code(std::round(target.center().x() - side / 2.0),
                      std::round(target.center().y() - side / 2.0), side, side);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, side * scale < n);
    p.fillRect(target, QColor::fromRgba(props_.light));
    p.drawImage(code, bitmap());
    p.restore();
    p.setOpacity(old);
    return;
  }
  // In device pixels: the whole target takes the light colour, and the code a square of
  // whole-pixel modules centred in it, drawn with nearest-neighbour sampling.
  const QRectF device = t.mapRect(target);
  const int m = qrModulePixels(targetSide, scale, n);
  const int side = m * n;
  const QPoint origin(int(std::lround(device.center().x() - side / 2.0)),
                      int(std::lround(device.center().y() - side / 2.0)));
  p.save();
  p.resetTransform();
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(device.toAlignedRect(), QColor::fromRgba(props_.light));
  p.drawImage(QRect(origin, QSize(side, side)), bitmap());
  p.restore();
  p.setOpacity(old);
}

QString vCardText(const TCard& card) {
  const QString crlf = QStringLiteral("\r\n");
  QString v = QStringLiteral("BEGIN:VCARD") + crlf + QStringLiteral("VERSION:3.0") + crlf;
  const QString person = field(card, DataField::vnPerson);
  const QString company = field(card, DataField::vnCompany);
  // N and FN are both required; a card that shows no person is the company's own
  v += QStringLiteral("N:") + escaped(person) + QStringLiteral(";;;;") + crlf;
  v += QStringLiteral("FN:") + escaped(person.isEmpty() ? company : person) + crlf;
  auto line = [&](const QString& key, const QString& value) {
    if (!value.isEmpty()) v += key + QStringLiteral(":") + escaped(value) + crlf;
  };
  line(QStringLiteral("ORG"), company);
  if (person.isEmpty() && !company.isEmpty()) v += QStringLiteral("X-ABShowAs:COMPANY") + crlf;
  line(QStringLiteral("TITLE"), field(card, DataField::vnJob));
  for (DataField f : {DataField::vnPhone1, DataField::vnPhone2}) {
    const DialNumber phone = dialNumber(field(card, f));
    const QString type = phone.fax ? (phone.voice ? QStringLiteral("VOICE,FAX") : QStringLiteral("FAX"))
                                   : QStringLiteral("VOICE");
    // a phone number is no text value: nothing in it is escaped
    if (!phone.number.isEmpty()) v += QStringLiteral("TEL;TYPE=") + type + u':' + phone.number + crlf;
  }
  line(QStringLiteral("EMAIL;TYPE=INTERNET"), emailAddress(field(card, DataField::vnEmail)));
  if (const QString adr = field(card, DataField::vnAdres); !adr.isEmpty())
    v += QStringLiteral("ADR:;;") + escaped(adr) + QStringLiteral(";;;;") + crlf;
  line(QStringLiteral("URL"), field(card, DataField::vnSite));
  line(QStringLiteral("NOTE"), field(card, DataField::vnDesc));
  v += QStringLiteral("END:VCARD") + crlf;
  return v;
}

QString qrPayload(const TCard& card, bool siteOnly) {
  return siteOnly ? field(card, DataField::vnSite) : vCardText(card);
}

void refreshQrCodes(TCard& card) {
  for (const auto& layer : card.canvas.layers())
    if (auto* qr = dynamic_cast<TQrCodeLayer*>(layer.get()))
      qr->setCode(qrPayload(card, qr->props().siteOnly), qr->props());
}

double contrastRatio(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool qrColoursScannable(QRgb dark, QRgb light) {
  return luminance(dark) < luminance(light) && contrastRatio(dark, light) >= kMinQrContrast;
}

QString qrLowContrastMessage() { return namedText(NamedText::MSG_QR_LOW_CONTRAST); }

}  // namespace tisnar
