// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every part of the object page shares: the eyedropper's targets, the group box each
// part is, with the signals the page passes on, and the small layout helpers. A part is one
// object kind's controls (object_page_picture.h, _shape, _line, _text, _qr_code); the page
// (object_page.h) stacks them and adds the controls common to every object.

#include <QGroupBox>

class QHBoxLayout;
class QLabel;

namespace tisnar {

class ColorSwatch;

/// Targets of the eyedropper, in the order the selection code numbers them.
enum class DropperTarget { Background = 0, Frame = 1, Text = 2, Contour = 3, Line = 4, ShapeFill = 5 };

/// One object kind's group of controls. Loading fills it without emitting anything; each
/// user change emits `applyRequested`.
class ObjectPagePart : public QGroupBox {
  Q_OBJECT
 public:
  ObjectPagePart(const QString& title, const char* objectName);

 Q_SIGNALS:
  void applyRequested();
  /// A swatch was pressed: the dropper mode ends.
  void swatchPressed();
  void dropperRequested(tisnar::DropperTarget target);

 protected:
  /// A swatch that applies and offers the eyedropper for `target`.
  void wireSwatch(ColorSwatch* swatch, DropperTarget target);
  /// A swatch that only applies.
  void wireSwatch(ColorSwatch* swatch);
};

namespace object_page_layout {
/// Up to three widgets side by side, pushed to the left.
QHBoxLayout* row(QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr);
QLabel* label(const QString& text);
int roundedInt(float v);
}  // namespace object_page_layout

}  // namespace tisnar
