// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/card_model.h"
#include "card/qr_code_layer.h"
#include "card/shape_operations.h"
#include "card/text_layers.h"
#include "editor/object_page_part.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace tisnar {

class LinePart;
class NumericEdit;
class OpacityGauge;
class PicturePart;
class QrCodePart;
class ShapePart;
class TextPart;

/// The object tab of the property panel: one part per object kind (picture, shape, line,
/// text, QR code; one shown at a time, each in a file of its own) and the opacity and
/// fixed-position controls common to every object. It is a view: `load*`
/// fills it without emitting anything, and each user change emits the apply request that
/// the editor turns into a model operation.
class ObjectPage : public QWidget {
  Q_OBJECT
 public:
  enum class Group { Picture, Shape, Line, Text, QrCode };

  explicit ObjectPage(QWidget* parent = nullptr);

  Group group() const { return group_; }
  /// Shows one group; for shapes `rectangle` picks "Закруглённые края" over "Круг".
  void showGroup(Group group, bool rectangle = true);

  /// Shows a text's style; the contour width shown stays while the style has no contour.
  void loadText(const TextStyle& style, bool freeText, const QString& freeTextString);
  void loadShape(const ShapeProps& props, bool rectangle);
  void loadLine(const LineProps& props);
  void loadPicture(const QImage& thumbnail, bool grayscale, bool keepAspect);
  void loadQrCode(const QrCodeProps& props);
  void loadOpacity(int opacity);
  /// 0 centre, 1 left, 2 right; anything else: not fixed.
  void loadFix(int fix);

  /// The text style the controls show (no fixed place: that is the card's).
  TextStyle textStyle() const;
  ShapeProps shapeProps() const;
  LineProps lineProps() const;
  QrCodeProps qrProps() const;
  int opacity() const;
  bool fixChecked() const;
  /// The checked fixed place (0 centre, 1 left, 2 right).
  int fixPlace() const;
  void setFixChecked(bool on);
  void setFixWarningVisible(bool visible);
  bool grayscale() const;
  bool keepAspect() const;
  QString freeTextString() const;

  /// The colour swatches, for the eyedropper.
  ColorSwatch* swatch(DropperTarget target) const;
  QLineEdit* freeTextEdit() const;
  NumericEdit* textSizeEdit() const;
  OpacityGauge* opacityGauge() const { return opacity_; }

 Q_SIGNALS:
  void textApplyRequested();
  void freeTextEdited(const QString& text);
  void shapeApplyRequested();
  void lineApplyRequested();
  /// A QR code's colours or content chosen.
  void qrApplyRequested();
  void opacityChanged(int value);
  void fixChanged();
  void grayscaleToggled(bool on);
  void keepAspectToggled(bool on);
  void cropRequested();
  void replaceRequested(bool fromCatalogue);
  void dropperRequested(DropperTarget target);
  /// A swatch was pressed: the dropper mode ends.
  void swatchPressed();

 private:
  QWidget* buildBottom();

  Group group_ = Group::Text;
  QStackedWidget* groups_;
  PicturePart* picture_;
  ShapePart* shape_;
  LinePart* line_;
  TextPart* text_;
  QrCodePart* qrCode_;
  // common to every object
  OpacityGauge* opacity_;
  QCheckBox* fix_;
  QRadioButton* fixLeft_;
  QRadioButton* fixCentre_;
  QRadioButton* fixRight_;
  QLabel* fixWarning_;
};

}  // namespace tisnar
