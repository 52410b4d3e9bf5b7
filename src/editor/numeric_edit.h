// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>
#include <QString>

#include <optional>

namespace tisnar {

/// The check every numeric edit of the panel applies as the user types: empty text and a
/// lone "-" stay; otherwise the integer part is kept, a negative value becomes `min`, a value
/// above `max` becomes `max`; values between 0 and `min` stay as typed. Returns the corrected
/// text, or nothing when the text stays as it is.
std::optional<QString> correctNumericText(const QString& text, int min, int max);

/// A spin box whose edit follows the check above (its arrows keep the spin range), and which
/// reports Enter and a released arrow as the moments to apply the value.
class NumericEdit : public QSpinBox {
  Q_OBJECT
 public:
  /// `checkMin`..`checkMax` is the typing check, `spinMin`..`spinMax` the arrows' range.
  NumericEdit(int checkMin, int checkMax, int spinMin, int spinMax, int value, QWidget* parent = nullptr);

  /// The value typed or set, even when below the arrows' minimum.
  int typedValue() const;
  /// Sets the value without emitting `applied`.
  void load(int value);
  /// The text part, for tests that type into it.
  QLineEdit* edit() const { return lineEdit(); }
  void stepBy(int steps) override;

 Q_SIGNALS:
  /// Enter in the edit, or the mouse released on an arrow.
  void applied(int value);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  void fixup(QString& input) const override;

 private:
  int checkMin_, checkMax_, spinMin_, spinMax_;
};

}  // namespace tisnar
