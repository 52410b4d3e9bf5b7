// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/object_page.h"

#include "texts/window_texts.h"
#include "editor/color_swatch.h"
#include "editor/numeric_edit.h"
#include "editor/opacity_gauge.h"
#include "card/renderer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tisnar {

namespace {
QHBoxLayout* row(QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
  auto* h = new QHBoxLayout;
  h->addWidget(a);
  if (b) h->addWidget(b);
  if (c) h->addWidget(c);
  h->addStretch();
  return h;
}

QLabel* label(const QString& text) { return new QLabel(text); }

int roundedInt(float v) { return int(std::lround(v)); }
}  // namespace

ObjectPage::ObjectPage(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  groups_ = new QStackedWidget;
  groups_->addWidget(buildPictureGroup());
  groups_->addWidget(buildShapeGroup());
  groups_->addWidget(buildLineGroup());
  groups_->addWidget(buildTextGroup());
  groups_->addWidget(buildQrGroup());
  v->addWidget(groups_);
  v->addWidget(buildBottom());
  v->addStretch();
  showGroup(Group::Text);
}

void ObjectPage::wireSwatch(ColorSwatch* swatch, DropperTarget target, void (ObjectPage::*apply)()) {
  connect(swatch, &ColorSwatch::pressed, this, &ObjectPage::swatchPressed);
  connect(swatch, &ColorSwatch::applyRequested, this, apply);
  connect(swatch, &ColorSwatch::dropperRequested, this, [this, target] { Q_EMIT dropperRequested(target); });
}

QWidget* ObjectPage::buildPictureGroup() {
  auto* box = named(new QGroupBox(QStringLiteral("Картинка")), "PictureBox");
  auto* v = new QVBoxLayout(box);
  thumbnail_ = new QLabel;
  thumbnail_->setFixedSize(200, 130);
  thumbnail_->setAlignment(Qt::AlignCenter);
  thumbnail_->setFrameShape(QFrame::StyledPanel);
  thumbnail_->setStyleSheet(QStringLiteral("background: white;"));
  v->addWidget(thumbnail_, 0, Qt::AlignHCenter);
  auto* crop = named(new QPushButton(QStringLiteral("Обрезать")), "Crop");
  auto* replace = named(new QPushButton(QStringLiteral("Заменить")), "Replace");
  auto* menu = new QMenu(replace);
  QAction* fromCatalogue = named(menu->addAction(QStringLiteral("Из каталога")), "ReplaceFromCatalogue");
  QAction* fromFile = named(menu->addAction(QStringLiteral("Из файла")), "ReplaceFromFile");
  replace->setMenu(menu);
  v->addLayout(row(crop, replace));
  gray_ = named(new QCheckBox(QStringLiteral("Чёрно-белое")), "Gray");
  keepAspect_ = named(new QCheckBox(QStringLiteral("Сохранять пропорции")), "KeepAspect");
  v->addWidget(gray_);
  v->addWidget(keepAspect_);
  connect(crop, &QPushButton::clicked, this, &ObjectPage::cropRequested);
  connect(fromCatalogue, &QAction::triggered, this, [this] { Q_EMIT replaceRequested(true); });
  connect(fromFile, &QAction::triggered, this, [this] { Q_EMIT replaceRequested(false); });
  connect(gray_, &QCheckBox::clicked, this, &ObjectPage::grayscaleToggled);
  connect(keepAspect_, &QCheckBox::clicked, this, &ObjectPage::keepAspectToggled);
  return box;
}

QWidget* ObjectPage::buildQrGroup() {
  auto* box = named(new QGroupBox(QStringLiteral("QR-код")), "QrBox");
  auto* v = new QVBoxLayout(box);
  qrContent_ = new QComboBox;
  qrContent_->setObjectName(QStringLiteral("qrContent"));
  qrContent_->addItems({QStringLiteral("vCard"), QStringLiteral("только сайт")});
  v->addLayout(row(named(label(QStringLiteral("Содержание")), "QrContentLabel"), qrContent_));
  qrDark_ = named(new ColorSwatch(nullptr, false), "QrDark");
  qrDark_->setObjectName(QStringLiteral("qrDark"));
  qrDark_->setColor(Qt::black);
  qrLight_ = named(new ColorSwatch(nullptr, false), "QrLight");
  qrLight_->setObjectName(QStringLiteral("qrLight"));
  qrLight_->setColor(Qt::white);
  v->addLayout(row(named(label(QStringLiteral("Тёмный")), "QrDarkLabel"), qrDark_));
  v->addLayout(row(named(label(QStringLiteral("Светлый")), "QrLightLabel"), qrLight_));
  connect(qrContent_, &QComboBox::activated, this, &ObjectPage::qrApplyRequested);
  for (ColorSwatch* s : {qrDark_, qrLight_}) {
    connect(s, &ColorSwatch::pressed, this, &ObjectPage::swatchPressed);
    connect(s, &ColorSwatch::applyRequested, this, &ObjectPage::qrApplyRequested);
  }
  return box;
}

void ObjectPage::loadQrCode(const QrCodeProps& props) {
  const QSignalBlocker b1(qrContent_), b2(qrDark_), b3(qrLight_);
  showGroup(Group::QrCode);
  qrContent_->setCurrentIndex(props.siteOnly ? 1 : 0);
  qrDark_->setColor(QColor::fromRgb(props.dark));
  qrLight_->setColor(QColor::fromRgb(props.light));
}

QrCodeProps ObjectPage::qrProps() const {
  return QrCodeProps{qrDark_->color().rgb(), qrLight_->color().rgb(), qrContent_->currentIndex() == 1};
}

QWidget* ObjectPage::buildShapeGroup() {
  auto* box = named(new QGroupBox(QStringLiteral("Фигура")), "ShapeBox");
  auto* v = new QVBoxLayout(box);
  shapeSolid_ = named(new QRadioButton(QStringLiteral("Однотонный")), "ShapeSolid");
  shapeGradient_ = named(new QRadioButton(QStringLiteral("Градиент")), "ShapeGradient");
  auto* fillKind = new QButtonGroup(box);
  fillKind->addButton(shapeSolid_);
  fillKind->addButton(shapeGradient_);
  shapeSolid_->setChecked(true);
  shapeFill_ = named(new ColorSwatch, "ShapeFill");
  shapeFill_->setColor(QColor(192, 192, 192));
  v->addLayout(row(shapeSolid_, shapeFill_));
  v->addWidget(shapeGradient_);
  shapeGrad1_ = named(new ColorSwatch(nullptr, false), "ShapeGrad1");
  shapeGrad1_->setColor(Qt::black);
  shapeGrad2_ = named(new ColorSwatch(nullptr, false), "ShapeGrad2");
  shapeGrad2_->setColor(Qt::white);
  v->addLayout(row(named(label(QStringLiteral("Цвета")), "ShapeGrad1Label"), shapeGrad1_, shapeGrad2_));
  gradStyle_ = named(new QComboBox, "GradStyle");
  gradStyle_->addItems({QStringLiteral("Горизонтальный"), QStringLiteral("Вертикальный"),
                        QStringLiteral("Радиальный")});
  v->addLayout(row(named(label(QStringLiteral("Стиль")), "GradStyleLabel"), gradStyle_));
  outline_ = named(new QCheckBox(QStringLiteral("Использовать контур")), "Outline");
  outline_->setChecked(true);
  v->addWidget(outline_);
  outlineWidth_ = new NumericEdit(1, 50, 1, 200, 3);
  outlineColor_ = named(new ColorSwatch(nullptr, false), "OutlineColor");
  v->addLayout(row(named(label(QStringLiteral("Толщина")), "OutlineWidthLabel"), outlineWidth_));
  v->addLayout(row(named(label(QStringLiteral("Цвет")), "OutlineColorLabel"), outlineColor_));
  rounded_ = named(new QCheckBox(QStringLiteral("Закруглённые края")), "Rounded");
  circle_ = named(new QCheckBox(QStringLiteral("Круг (сохранять пропорции)")), "Circle");
  v->addWidget(rounded_);
  v->addWidget(circle_);

  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{shapeSolid_, shapeGradient_, outline_,
                                                                    rounded_, circle_})
    connect(b, &QAbstractButton::clicked, this, &ObjectPage::shapeApplyRequested);
  connect(shapeSolid_, &QRadioButton::toggled, this, &ObjectPage::updateShapeFillControls);
  connect(gradStyle_, &QComboBox::activated, this, &ObjectPage::shapeApplyRequested);
  connect(outlineWidth_, &NumericEdit::applied, this, &ObjectPage::shapeApplyRequested);
  wireSwatch(shapeFill_, DropperTarget::ShapeFill, &ObjectPage::shapeApplyRequested);
  for (ColorSwatch* s : {shapeGrad1_, shapeGrad2_, outlineColor_}) {
    connect(s, &ColorSwatch::pressed, this, &ObjectPage::swatchPressed);
    connect(s, &ColorSwatch::applyRequested, this, &ObjectPage::shapeApplyRequested);
  }
  updateShapeFillControls();
  return box;
}

QWidget* ObjectPage::buildLineGroup() {
  auto* box = named(new QGroupBox(QStringLiteral("Линия")), "LineBox");
  auto* form = new QFormLayout(box);
  lineWidth_ = new NumericEdit(1, 100, 1, 100, 3);
  lineAngle_ = new NumericEdit(0, 180, 0, 180, 0);
  lineColor_ = named(new ColorSwatch, "LineColor");
  form->addRow(named(new QLabel(QStringLiteral("Толщина")), "LineWidthLabel"), lineWidth_);
  form->addRow(named(new QLabel(QStringLiteral("Угол")), "LineAngleLabel"), lineAngle_);
  form->addRow(named(new QLabel(QStringLiteral("Цвет")), "LineColorLabel"), lineColor_);
  lineSolid_ = named(new QRadioButton(QStringLiteral("Сплошная")), "LineSolid");
  lineDashed_ = named(new QRadioButton(QStringLiteral("Пунктир")), "LineDashed");
  auto* kind = new QButtonGroup(box);
  kind->addButton(lineSolid_);
  kind->addButton(lineDashed_);
  lineSolid_->setChecked(true);
  auto* kindRow = new QHBoxLayout;
  kindRow->addWidget(lineSolid_);
  kindRow->addWidget(lineDashed_);
  form->addRow(named(new QLabel(QStringLiteral("Тип линии")), "KindRowLabel"), kindRow);
  dashLength_ = new NumericEdit(10, 200, 10, 200, 20);
  form->addRow(named(new QLabel(QStringLiteral("Длина штриха")), "DashLengthLabel"), dashLength_);
  arrowKind_ = named(new QComboBox, "ArrowKind");
  arrowKind_->addItems({QStringLiteral("Нет"), QStringLiteral("Правая"), QStringLiteral("Левая"),
                        QStringLiteral("Обе стороны")});
  form->addRow(named(new QLabel(QStringLiteral("Стрелка")), "ArrowKindLabel"), arrowKind_);
  arrowSize_ = new NumericEdit(30, 200, 30, 200, 30);
  form->addRow(named(new QLabel(QStringLiteral("Размер")), "ArrowSizeLabel"), arrowSize_);

  for (NumericEdit* e : {lineWidth_, lineAngle_, dashLength_, arrowSize_})
    connect(e, &NumericEdit::applied, this, &ObjectPage::lineApplyRequested);
  for (QRadioButton* r : {lineSolid_, lineDashed_})
    connect(r, &QRadioButton::clicked, this, &ObjectPage::lineApplyRequested);
  connect(arrowKind_, &QComboBox::activated, this, &ObjectPage::lineApplyRequested);
  wireSwatch(lineColor_, DropperTarget::Line, &ObjectPage::lineApplyRequested);
  return box;
}

QWidget* ObjectPage::buildTextGroup() {
  auto* box = named(new QGroupBox(QStringLiteral("Текст")), "TextBox");
  auto* form = new QFormLayout(box);
  freeText_ = new QLineEdit;
  freeText_->setObjectName(QStringLiteral("eTextForLayer"));
  freeTextRow_ = new QWidget;
  auto* textRow = new QHBoxLayout(freeTextRow_);
  textRow->setContentsMargins(0, 0, 0, 0);
  textRow->addWidget(named(label(QStringLiteral("Текст")), "FreeTextLabel"));
  textRow->addWidget(freeText_, 1);
  form->addRow(freeTextRow_);
  font_ = new QComboBox;
  font_->setObjectName(QStringLiteral("FontName"));
  // Each family once, by its own name, shown in its own face.
  for (const QString& family : fontFamilyNames()) {
    font_->addItem(family);
    if (fontWritesItsName(family)) font_->setItemData(font_->count() - 1, QFont(family), Qt::FontRole);
  }
  font_->setProperty(kDataTextProperty, true);
  font_->setMaxVisibleItems(20);
  form->addRow(named(new QLabel(QStringLiteral("Тип шрифта")), "FontLabel"), font_);
  textSize_ = new NumericEdit(15, 400, 5, 400, 5);
  textSize_->setObjectName(QStringLiteral("FoSize"));
  form->addRow(named(new QLabel(QStringLiteral("Размер")), "TextSizeLabel"), textSize_);
  textColor_ = named(new ColorSwatch, "TextColor");
  form->addRow(named(new QLabel(QStringLiteral("Цвет")), "TextColorLabel"), textColor_);
  bold_ = named(new QCheckBox(QStringLiteral("Жирный")), "Bold");
  italic_ = named(new QCheckBox(QStringLiteral("Курсив")), "Italic");
  underline_ = named(new QCheckBox(QStringLiteral("Подчёркнутый")), "Underline");
  auto* styles = new QHBoxLayout;
  styles->addWidget(bold_);
  styles->addWidget(italic_);
  styles->addWidget(underline_);
  form->addRow(styles);
  contour_ = named(new QCheckBox(QStringLiteral("Контур")), "Contour");
  contourColor_ = named(new ColorSwatch, "ContourColor");
  contourColor_->setSystemColor(0x004080FF);
  form->addRow(contour_, contourColor_);
  contourWidth_ = new NumericEdit(2, 7, 2, 7, 3);
  form->addRow(named(new QLabel(QStringLiteral("Толщина")), "ContourWidthLabel"), contourWidth_);

  connect(freeText_, &QLineEdit::textEdited, this, &ObjectPage::freeTextEdited);
  connect(freeText_, &QLineEdit::returnPressed, this, &ObjectPage::textApplyRequested);
  connect(font_, &QComboBox::activated, this, &ObjectPage::textApplyRequested);
  connect(textSize_, &NumericEdit::applied, this, &ObjectPage::textApplyRequested);
  connect(contourWidth_, &NumericEdit::applied, this, &ObjectPage::textApplyRequested);
  for (QCheckBox* c : {bold_, italic_, underline_, contour_})
    connect(c, &QCheckBox::clicked, this, &ObjectPage::textApplyRequested);
  connect(contour_, &QCheckBox::toggled, this, &ObjectPage::updateContourControls);
  wireSwatch(textColor_, DropperTarget::Text, &ObjectPage::textApplyRequested);
  wireSwatch(contourColor_, DropperTarget::Contour, &ObjectPage::textApplyRequested);
  updateContourControls();
  return box;
}

QWidget* ObjectPage::buildBottom() {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  opacity_ = named(new OpacityGauge, "Opacity");
  v->addWidget(named(label(QStringLiteral("Прозрачность")), "OpacityLabel"));
  v->addWidget(opacity_);
  fix_ = named(new QCheckBox(QStringLiteral("Фиксировать положение")), "Fix");
  fixLeft_ = named(new QRadioButton(QStringLiteral("Слева")), "FixLeft");
  fixCentre_ = named(new QRadioButton(QStringLiteral("По центру")), "FixCentre");
  fixRight_ = named(new QRadioButton(QStringLiteral("Справа")), "FixRight");
  auto* places = new QButtonGroup(w);
  for (QRadioButton* r : {fixLeft_, fixCentre_, fixRight_}) places->addButton(r);
  fixCentre_->setChecked(true);
  v->addWidget(fix_);
  v->addLayout(row(fixLeft_, fixCentre_, fixRight_));
  fixWarning_ = named(new QLabel(QStringLiteral("Положение зафиксировано: объект двигается только по вертикали.")), "FixWarning");
  fixWarning_->setWordWrap(true);
  fixWarning_->setStyleSheet(QStringLiteral("color: #b05000;"));
  fixWarning_->hide();
  v->addWidget(fixWarning_);

  connect(opacity_, &OpacityGauge::valueChanged, this, &ObjectPage::opacityChanged);
  connect(fix_, &QCheckBox::clicked, this, &ObjectPage::fixChanged);
  for (QRadioButton* r : {fixLeft_, fixCentre_, fixRight_})
    connect(r, &QRadioButton::clicked, this, &ObjectPage::fixChanged);
  connect(fix_, &QCheckBox::toggled, this, [this](bool on) {
    for (QRadioButton* r : {fixLeft_, fixCentre_, fixRight_}) r->setEnabled(on);
  });
  for (QRadioButton* r : {fixLeft_, fixCentre_, fixRight_}) r->setEnabled(false);
  return w;
}

void ObjectPage::showGroup(Group group, bool rectangle) {
  group_ = group;
  groups_->setCurrentIndex(int(group));
  // Only the shown group takes space.
  for (int i = 0; i < groups_->count(); ++i)
    groups_->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                      i == int(group) ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  groups_->adjustSize();
  rounded_->setVisible(rectangle);
  circle_->setVisible(!rectangle);
}

void ObjectPage::updateContourControls() {
  const bool on = contour_->isChecked();
  contourColor_->setEnabled(on);
  contourWidth_->setEnabled(on);
}

void ObjectPage::updateShapeFillControls() {
  const bool gradient = shapeGradient_->isChecked();
  shapeGrad1_->setEnabled(gradient);
  shapeGrad2_->setEnabled(gradient);
  gradStyle_->setEnabled(gradient);
}

void ObjectPage::loadText(const TextStyle& style, bool freeText, const QString& freeTextString) {
  const QSignalBlocker b1(freeText_), b2(font_), b3(bold_), b4(italic_), b5(underline_), b6(contour_);
  freeTextRow_->setVisible(freeText);
  freeText_->setText(freeText ? freeTextString : QString());
  // The last item equal to the font name. A family the system only substitutes (a card's
  // "Arial" rendered by Liberation Sans) is not listed: it is added, so that applying the
  // panel keeps the card's font instead of whatever the list happened to show.
  int found = -1;
  for (int i = font_->count() - 1; i >= 0 && found < 0; --i)
    if (font_->itemText(i) == style.fontName) found = i;
  if (found < 0 && !style.fontName.isEmpty()) {
    font_->insertItem(0, style.fontName);
    font_->setItemData(0, makeTextFont(style.fontName, font_->fontInfo().pixelSize()), Qt::FontRole);
    found = 0;
  }
  if (found >= 0) font_->setCurrentIndex(found);
  textSize_->load(style.size);
  textColor_->setSystemColor(style.color);
  bold_->setChecked(style.bold != 0);
  italic_->setChecked(style.italic != 0);
  underline_->setChecked(style.underline != 0);
  contour_->setChecked(style.contourWidth > 0);
  // Without a contour the width shown stays, for when the contour is switched on again.
  if (style.contourWidth > 0) {
    contourWidth_->load(style.contourWidth);
    contourColor_->setSystemColor(style.contourColor);
  }
  updateContourControls();
  loadOpacity(style.opacity);
}

void ObjectPage::loadShape(const ShapeProps& p, bool rectangle) {
  const QSignalBlocker b1(shapeSolid_), b2(shapeGradient_), b3(gradStyle_), b4(outline_), b5(rounded_),
      b6(circle_);
  showGroup(Group::Shape, rectangle);
  (p.fillType == TFillType::ftGradient ? shapeGradient_ : shapeSolid_)->setChecked(true);
  shapeFill_->setColor(QColor::fromRgb(p.fillColor));
  shapeGrad1_->setColor(QColor::fromRgb(p.gradientColor1));
  shapeGrad2_->setColor(QColor::fromRgb(p.gradientColor2));
  gradStyle_->setCurrentIndex(int(p.gradientType));
  outline_->setChecked(p.outline);
  outlineWidth_->load(roundedInt(p.outlineWidth));
  outlineColor_->setColor(QColor::fromRgb(p.outlineColor));
  rounded_->setChecked(p.rounded);
  circle_->setChecked(p.circle);
  updateShapeFillControls();
}

void ObjectPage::loadLine(const LineProps& p) {
  const QSignalBlocker b1(lineSolid_), b2(lineDashed_), b3(arrowKind_);
  showGroup(Group::Line);
  lineWidth_->load(roundedInt(p.width));
  lineAngle_->load(roundedInt(p.angle));
  lineColor_->setColor(QColor::fromRgb(p.color));
  (p.solid ? lineSolid_ : lineDashed_)->setChecked(true);
  dashLength_->load(roundedInt(p.dashLength));
  arrowKind_->setCurrentIndex(int(p.arrows));
  arrowSize_->load(roundedInt(p.arrowSize));
}

void ObjectPage::loadPicture(const QImage& thumb, bool grayscale, bool keepAspect) {
  const QSignalBlocker b1(gray_), b2(keepAspect_);
  showGroup(Group::Picture);
  thumbnail_->setPixmap(thumb.isNull() ? QPixmap()
                                       : QPixmap::fromImage(thumb.scaled(thumbnail_->size() - QSize(6, 6),
                                                                         Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation)));
  gray_->setChecked(grayscale);
  keepAspect_->setChecked(keepAspect);
}

void ObjectPage::loadOpacity(int opacity) { opacity_->setValue(opacity); }

void ObjectPage::loadFix(int fix) {
  const QSignalBlocker b1(fix_), b2(fixLeft_), b3(fixCentre_), b4(fixRight_);
  const bool fixed = fix >= 0 && fix <= 2;
  fix_->setChecked(fixed);
  if (fixed) (fix == 0 ? fixCentre_ : fix == 1 ? fixLeft_ : fixRight_)->setChecked(true);
  for (QRadioButton* r : {fixLeft_, fixCentre_, fixRight_}) r->setEnabled(fixed);
}

TextStyle ObjectPage::textStyle() const {
  TextStyle s;
  s.size = textSize_->value();
  s.fontName = font_->currentText();
  s.bold = bold_->isChecked() ? 1 : 0;
  s.italic = italic_->isChecked() ? 1 : 0;
  s.underline = underline_->isChecked() ? 1 : 0;
  s.color = textColor_->systemColor();
  s.contourWidth = contour_->isChecked() ? contourWidth_->value() : 0;
  s.contourColor = contourColor_->systemColor();
  s.opacity = opacity_->value();
  return s;
}

ShapeProps ObjectPage::shapeProps() const {
  ShapeProps p;
  p.fillType = shapeGradient_->isChecked() ? TFillType::ftGradient : TFillType::ftSolid;
  p.fillColor = shapeFill_->color().rgb();
  p.gradientType = TGradientType(gradStyle_->currentIndex());
  p.gradientColor1 = shapeGrad1_->color().rgb();
  p.gradientColor2 = shapeGrad2_->color().rgb();
  p.outline = outline_->isChecked();
  p.outlineWidth = float(outlineWidth_->value());
  p.outlineColor = outlineColor_->color().rgb();
  p.rounded = rounded_->isChecked();
  p.circle = circle_->isChecked();
  return p;
}

LineProps ObjectPage::lineProps() const {
  LineProps p;
  p.width = float(lineWidth_->value());
  p.angle = float(lineAngle_->value());
  p.color = lineColor_->color().rgb();
  p.solid = lineSolid_->isChecked();
  p.dashLength = float(dashLength_->value());
  p.arrows = ArrowChoice(arrowKind_->currentIndex());
  p.arrowSize = float(arrowSize_->value());
  return p;
}

int ObjectPage::opacity() const { return opacity_->value(); }
bool ObjectPage::fixChecked() const { return fix_->isChecked(); }
int ObjectPage::fixPlace() const { return fixLeft_->isChecked() ? 1 : fixRight_->isChecked() ? 2 : 0; }
void ObjectPage::setFixChecked(bool on) {
  const QSignalBlocker b(fix_);
  fix_->setChecked(on);
  for (QRadioButton* r : {fixLeft_, fixCentre_, fixRight_}) r->setEnabled(on);
}
void ObjectPage::setFixWarningVisible(bool visible) { fixWarning_->setVisible(visible); }
bool ObjectPage::grayscale() const { return gray_->isChecked(); }
bool ObjectPage::keepAspect() const { return keepAspect_->isChecked(); }
QString ObjectPage::freeTextString() const { return freeText_->text(); }

ColorSwatch* ObjectPage::swatch(DropperTarget target) const {
  switch (target) {
    case DropperTarget::Text: return textColor_;
    case DropperTarget::Contour: return contourColor_;
    case DropperTarget::Line: return lineColor_;
    case DropperTarget::ShapeFill: return shapeFill_;
    default: return nullptr;
  }
}

}  // namespace tisnar
