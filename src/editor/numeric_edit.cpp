// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/numeric_edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <cmath>

namespace tisnar {

// Example with min 5 and max 50: "7,9" fails as a number, reads as 7.9 with a dot, truncates to 7
// and returns "7". "-3" returns "5". "80" returns "50". "12ab" keeps its leading digits and
// returns "12". "ab" returns an empty text.
std::optional<QString> correctNumericText(const QString& text, int min, int max) {
  const QString t = text.trimmed();
  // Empty text and a lone minus return nothing so the user can go on typing.
  if (t.isEmpty() || t == QLatin1String("-")) return std::nullopt;
  bool ok = false;
  double v = t.toDouble(&ok);
  if (!ok) v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok) {
    // Keep the leading digits of anything else typed.
    QString digits;
    for (QChar c : t) {
      // A minus is kept only as the first character collected; anything else non-digit ends the
      // scan.
      if (!c.isDigit() && !(digits.isEmpty() && c == QLatin1Char('-'))) break;
      digits += c;
    }
    v = digits.toDouble(&ok);
    if (!ok) return QString();
  }
  // Clamping to ±1e12 before the cast keeps a huge value such as "1e300" inside qint64.
  qint64 n = static_cast<qint64>(std::trunc(std::clamp(v, -1e12, 1e12)));
  // Only a negative value is raised to min. A value such as 3 with min 5 passes, so the user can
  // type "3" on the way to "35".
  if (n < 0) n = min;
  if (n > max) n = max;
  const QString corrected = QString::number(n);
  // The result is compared with the untrimmed text, so " 15" returns "15" while "15" returns
  // nothing.
  return corrected == text ? std::nullopt : std::optional<QString>(corrected);
}

NumericEdit::NumericEdit(int checkMin, int checkMax, int spinMin, int spinMax, int value, QWidget* parent)
    : QSpinBox(parent), checkMin_(checkMin), checkMax_(checkMax), spinMin_(spinMin), spinMax_(spinMax) {
  // The box holds 0..max so that a value typed below the arrows' minimum stays as typed.
  setRange(std::min(0, spinMin), std::max(checkMax, spinMax));
  setValue(value);
  // Without keyboard tracking, valueChanged waits for Enter or focus loss instead of firing on
  // each keystroke.
  setKeyboardTracking(false);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    if (const auto fixed = correctNumericText(text, checkMin_, checkMax_)) {
      // The corrected text replaces the typed one, and the caret goes to its end.
      lineEdit()->setText(*fixed);
      lineEdit()->setCursorPosition(int(fixed->size()));
    }
  });
}

// The edit's text is parsed directly; text that is not an integer gives 0.
int NumericEdit::typedValue() const { return lineEdit()->text().toInt(); }

void NumericEdit::load(int value) {
  // All of the spin box's signals are blocked for the call, valueChanged included.
  const QSignalBlocker block(this);
  setValue(value);
}

// Arrow steps clamp to the spin range. For example, a value of 3 with spinMin 15 steps up to 15.
void NumericEdit::stepBy(int steps) { setValue(std::clamp(value() + steps, spinMin_, spinMax_)); }

// Any integer text is acceptable here; range limits are left to correctNumericText and the box
// range.
QValidator::State NumericEdit::validate(QString& text, int&) const {
  if (text.isEmpty() || text == QLatin1String("-")) return QValidator::Intermediate;
  bool ok = false;
  text.toInt(&ok);
  return ok ? QValidator::Acceptable : QValidator::Intermediate;
}

int NumericEdit::valueFromText(const QString& text) const { return text.toInt(); }

void NumericEdit::fixup(QString& input) const {
  // An empty or lone "-" text falls back to the current value on commit.
  if (input.isEmpty() || input == QLatin1String("-")) input = QString::number(value());
}

void NumericEdit::keyPressEvent(QKeyEvent* e) {
  QSpinBox::keyPressEvent(e);
  // The base class handles the key first. interpretText then commits the typed text so `applied`
  // carries the new value.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    interpretText();
    Q_EMIT applied(value());
  }
}

void NumericEdit::mouseReleaseEvent(QMouseEvent* e) {
  QSpinBox::mouseReleaseEvent(e);
  // This is emitted on every mouse release the spin box itself receives, whether or not the value
  // changed.
  Q_EMIT applied(value());
}

}  // namespace tisnar
