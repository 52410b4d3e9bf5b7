// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/length_field_model.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "card/card_model.h"
#include "platform/units.h"

namespace tisnar {

namespace {

// The fields show true inches; the card and the sheet keep factors of their own.
using units::kMmPerInch;

// Millimetres to inches, rounded to two decimals for display.
double inchesOf(int mm) { return std::round(mm / kMmPerInch * 100) / 100; }

}  // namespace

void LengthFieldModel::setInches(bool inches) {
  // After a unit change, keepsTypedInches stays false until the next take.
  inches_ = inches;
  typedInches_ = false;
}

QString LengthFieldModel::text(int mm) const {
  if (notation_ == Notation::Locale) {
    const QLocale locale;
    return inches_ ? locale.toString(inchesOf(mm), 'f', 2) : locale.toString(mm);
  }
  // DecimalComma writes whole millimetres, or inches with a comma in place of the point.
  return inches_ ? QString::number(inchesOf(mm), 'f', 2).replace(u'.', u',') : QString::number(mm);
}

std::optional<double> LengthFieldModel::readNumber(const QString& typed) const {
  const QString text = typed.trimmed();
  bool ok = false;
  double v = 0;
  if (notation_ == Notation::Locale) {
    v = QLocale().toDouble(text, &ok);
    // Falls back to a point as the decimal separator when the locale does not read the text.
    if (!ok) v = QString(text).replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > 1e6) return std::nullopt;
    return v;
  }
  if (!inches_) {
    // Millimetres must be a whole number here: "12.5" or "12,5" is no number.
    v = text.toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
  }
  v = QString(text).replace(u',', u'.').toDouble(&ok);
  if (!ok || !std::isfinite(v) || std::abs(v) > 1000) return std::nullopt;
  return v;
}

std::optional<int> LengthFieldModel::read(const QString& typed) const {
  const std::optional<double> v = readNumber(typed);
  if (!v) return std::nullopt;
  // Inches become millimetres rounded half to even; a number typed in millimetres is rounded the
  // same way, so Locale fractions of a millimetre go to the nearest whole one.
  return roundHalfEven(*v * (inches_ ? kMmPerInch : 1.0));
}

bool LengthFieldModel::take(int& value, int mm, int min, int max) {
  value = std::clamp(mm, min, max);
  // Remembers whether this value came from inches typed, for keepsTypedInches.
  typedInches_ = inches_;
  return value != mm;
}

bool LengthFieldModel::step(int& value, int steps, int min, int max) {
  const int before = value;
  // Moves one millimetre at a time and stops at the bounds. For example, value 3 with min 1 and
  // steps −5 ends at 1 and returns true.
  for (int i = 0; i < std::abs(steps); ++i) {
    if (steps < 0 && value > min) --value;
    if (steps > 0 && value < max) ++value;
  }
  return value != before;
}

}  // namespace tisnar
