// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The model behind a window's length fields shown in millimetres or inches: lengths are
// kept as whole millimetres, shown in the chosen unit (inches with two decimals), read back
// from what was typed (inches rounded to the nearest millimetre, halves to even) and held to
// their ranges. Inches just typed stay as typed while the unit stays; a change of unit
// shows every field afresh. The windows own the edits and the values; this holds the unit
// and the rules, the same for the new-card wizard's size and bleed and the print window's
// margins and spacing.

#include <QString>
#include <optional>

namespace tisnar {

class LengthFieldModel {
 public:
  /// How numbers are written and read.
  enum class Notation {
    /// The process's locale both ways (a point read as well); fractions of a millimetre
    /// are rounded; a number beyond a million is not read.
    Locale,
    /// A decimal comma (a point read as well); millimetres only as whole numbers; inches
    /// beyond a thousand are not read.
    DecimalComma,
  };

  explicit LengthFieldModel(Notation notation, bool inches = false)
      : notation_(notation), inches_(inches) {}

  bool inches() const { return inches_; }
  /// Switches the unit; every field is to be shown afresh.
  void setInches(bool inches);
  /// Whether the fields keep the inches typed rather than showing their values again.
  bool keepsTypedInches() const { return inches_ && typedInches_; }
  /// The fields are to show their values again (after an arrow step, say).
  void forgetTypedInches() { typedInches_ = false; }

  /// `mm` as a field shows it in the current unit.
  QString text(int mm) const;
  /// The number `typed` as it stands, in the current unit; nothing when it is no number.
  std::optional<double> readNumber(const QString& typed) const;
  /// The whole millimetres `typed` means in the current unit, not yet held to any range;
  /// nothing when it is no number.
  std::optional<int> read(const QString& typed) const;
  /// Stores a value read from a field: `mm` held to [min, max] into `value`. Returns
  /// whether it had to be corrected.
  bool take(int& value, int mm, int min, int max);
  /// Moves `value` by `steps` whole millimetres, never past [min, max]; whether it moved.
  static bool step(int& value, int steps, int min, int max);

 private:
  Notation notation_;
  bool inches_;
  bool typedInches_ = false;
};

}  // namespace tisnar
