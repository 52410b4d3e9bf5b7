// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/card_model.h"
#include "card/qr_code_layer.h"
#include "card/shape_operations.h"
#include "card/text_layers.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace tisnar {

class ColorSwatch;
class NumericEdit;
class OpacityGauge;

/// Targets of the eyedropper, in the order the selection code numbers them.
enum class DropperTarget { Background = 0, Frame = 1, Text = 2, Contour = 3, Line = 4, ShapeFill = 5 };

/// The object tab of the property panel: the picture, shape, line and text groups (one shown
/// at a time) and the common opacity and fixed-position controls. It is a view: `load*`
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
  QLineEdit* freeTextEdit() const { return freeText_; }
  NumericEdit* textSizeEdit() const { return textSize_; }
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
  QWidget* buildPictureGroup();
  QWidget* buildShapeGroup();
  QWidget* buildLineGroup();
  QWidget* buildTextGroup();
  QWidget* buildQrGroup();
  QWidget* buildBottom();
  void wireSwatch(ColorSwatch* swatch, DropperTarget target, void (ObjectPage::*apply)());
  void updateContourControls();
  void updateShapeFillControls();

  Group group_ = Group::Text;
  QStackedWidget* groups_;

  // picture
  QLabel* thumbnail_;
  QCheckBox* gray_;
  QCheckBox* keepAspect_;
  // shape
  QRadioButton* shapeSolid_;
  QRadioButton* shapeGradient_;
  ColorSwatch* shapeFill_;
  ColorSwatch* shapeGrad1_;
  ColorSwatch* shapeGrad2_;
  QComboBox* gradStyle_;
  QCheckBox* outline_;
  NumericEdit* outlineWidth_;
  ColorSwatch* outlineColor_;
  QCheckBox* rounded_;
  QCheckBox* circle_;
  // line
  NumericEdit* lineWidth_;
  NumericEdit* lineAngle_;
  ColorSwatch* lineColor_;
  QRadioButton* lineSolid_;
  QRadioButton* lineDashed_;
  NumericEdit* dashLength_;
  QComboBox* arrowKind_;
  NumericEdit* arrowSize_;
  // text
  QWidget* freeTextRow_;
  QLineEdit* freeText_;
  QComboBox* font_;
  NumericEdit* textSize_;
  ColorSwatch* textColor_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QCheckBox* underline_;
  QCheckBox* contour_;
  ColorSwatch* contourColor_;
  NumericEdit* contourWidth_;
  // QR code
  ColorSwatch* qrDark_;
  ColorSwatch* qrLight_;
  QComboBox* qrContent_;
  // bottom
  OpacityGauge* opacity_;
  QCheckBox* fix_;
  QRadioButton* fixLeft_;
  QRadioButton* fixCentre_;
  QRadioButton* fixRight_;
  QLabel* fixWarning_;
};

}  // namespace tisnar
