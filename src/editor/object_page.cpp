// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/object_page.h"

#include "editor/color_swatch.h"
#include "editor/object_page_line.h"
#include "editor/object_page_picture.h"
#include "editor/object_page_qr_code.h"
#include "editor/object_page_shape.h"
#include "editor/object_page_text.h"
#include "editor/opacity_gauge.h"
#include "texts/window_texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tisnar {

using object_page_layout::label;
using object_page_layout::row;

ObjectPage::ObjectPage(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  // The stack's page indices must follow the Group enum, because showGroup selects a page by
  // int(group).
  groups_ = new QStackedWidget;
  picture_ = new PicturePart;
  shape_ = new ShapePart;
  line_ = new LinePart;
  text_ = new TextPart;
  qrCode_ = new QrCodePart;
  // In the order of Group.
  for (ObjectPagePart* part : std::initializer_list<ObjectPagePart*>{picture_, shape_, line_, text_, qrCode_}) {
    // Each part's stack index is its position in this list, which is kept in the order of Group.
    groups_->addWidget(part);
    connect(part, &ObjectPagePart::swatchPressed, this, &ObjectPage::swatchPressed);
    connect(part, &ObjectPagePart::dropperRequested, this, &ObjectPage::dropperRequested);
  }
  // These picture-only requests are forwarded as they are. Each other part's applyRequested maps
  // to its own page signal, so the editor knows which kind of object to apply to.
  connect(picture_, &PicturePart::cropRequested, this, &ObjectPage::cropRequested);
  connect(picture_, &PicturePart::replaceRequested, this, &ObjectPage::replaceRequested);
  connect(picture_, &PicturePart::grayscaleToggled, this, &ObjectPage::grayscaleToggled);
  connect(picture_, &PicturePart::keepAspectToggled, this, &ObjectPage::keepAspectToggled);
  connect(shape_, &ObjectPagePart::applyRequested, this, &ObjectPage::shapeApplyRequested);
  connect(line_, &ObjectPagePart::applyRequested, this, &ObjectPage::lineApplyRequested);
  connect(text_, &ObjectPagePart::applyRequested, this, &ObjectPage::textApplyRequested);
  connect(text_, &TextPart::freeTextEdited, this, &ObjectPage::freeTextEdited);
  connect(qrCode_, &ObjectPagePart::applyRequested, this, &ObjectPage::qrApplyRequested);
  v->addWidget(groups_);
  v->addWidget(buildBottom());
  v->addStretch();
  // The page starts on the text group. showGroup also sets the size policies that hide the other
  // groups' space.
  showGroup(Group::Text);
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
  // Centre is the default place, which fixPlace reports as 0.
  fixCentre_->setChecked(true);
  v->addWidget(fix_);
  v->addLayout(row(fixLeft_, fixCentre_, fixRight_));
  fixWarning_ = named(new QLabel(QStringLiteral("Положение зафиксировано: объект двигается только по вертикали.")), "FixWarning");
  fixWarning_->setWordWrap(true);
  fixWarning_->setStyleSheet(QStringLiteral("color: #b05000;"));
  fixWarning_->hide();
  v->addWidget(fixWarning_);

  connect(opacity_, &OpacityGauge::valueChanged, this, &ObjectPage::opacityChanged);
  // The page listens to clicked rather than toggled, so the programmatic setChecked in loadFix and
  // setFixChecked never emits fixChanged.
  connect(fix_, &QCheckBox::clicked, this, &ObjectPage::fixChanged);
  for (QRadioButton* r : {fixLeft_, fixCentre_, fixRight_})
    connect(r, &QRadioButton::clicked, this, &ObjectPage::fixChanged);
  connect(fix_, &QCheckBox::toggled, this, [this](bool on) {
    for (QRadioButton* r : {fixLeft_, fixCentre_, fixRight_}) r->setEnabled(on);
  });
  // The place buttons start disabled because the check box starts unchecked, and the toggled
  // handler only runs on a change.
  for (QRadioButton* r : {fixLeft_, fixCentre_, fixRight_}) r->setEnabled(false);
  return w;
}

void ObjectPage::showGroup(Group group, bool rectangle) {
  group_ = group;
  // Hidden groups get an Ignored vertical policy and the stack is resized, so the page's height
  // follows the shown group.
  groups_->setCurrentIndex(int(group));
  // Only the shown group takes space.
  for (int i = 0; i < groups_->count(); ++i)
    groups_->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                      i == int(group) ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  groups_->adjustSize();
  // The corner choice shows only when `rectangle` is true.
  shape_->showCornerChoice(rectangle);
}

// This loads the text part and the shared opacity gauge; it does not call showGroup.
void ObjectPage::loadText(const TextStyle& style, bool freeText, const QString& freeTextString) {
  text_->load(style, freeText, freeTextString);
  loadOpacity(style.opacity);
}

void ObjectPage::loadShape(const ShapeProps& p, bool rectangle) {
  showGroup(Group::Shape, rectangle);
  shape_->load(p);
}

void ObjectPage::loadLine(const LineProps& p) {
  showGroup(Group::Line);
  line_->load(p);
}

void ObjectPage::loadPicture(const QImage& thumb, bool grayscale, bool keepAspect) {
  showGroup(Group::Picture);
  picture_->load(thumb, grayscale, keepAspect);
}

void ObjectPage::loadQrCode(const QrCodeProps& props) {
  showGroup(Group::QrCode);
  qrCode_->load(props);
}

void ObjectPage::loadOpacity(int opacity) { opacity_->setValue(opacity); }

void ObjectPage::loadFix(int fix) {
  // The toggled handler is blocked as well, so the enabling of the place buttons is set by hand
  // below.
  const QSignalBlocker b1(fix_), b2(fixLeft_), b3(fixCentre_), b4(fixRight_);
  // The codes are 0 for centre, 1 for left and 2 for right. Any other value, for example -1, means
  // not fixed, and the radios then keep their previous choice.
  const bool fixed = fix >= 0 && fix <= 2;
  fix_->setChecked(fixed);
  if (fixed) (fix == 0 ? fixCentre_ : fix == 1 ? fixLeft_ : fixRight_)->setChecked(true);
  for (QRadioButton* r : {fixLeft_, fixCentre_, fixRight_}) r->setEnabled(fixed);
}

TextStyle ObjectPage::textStyle() const {
  TextStyle s = text_->style();
  // Opacity comes from the shared gauge below the groups, overriding whatever the text part holds.
  s.opacity = opacity_->value();
  return s;
}

ShapeProps ObjectPage::shapeProps() const { return shape_->props(); }
LineProps ObjectPage::lineProps() const { return line_->props(); }
QrCodeProps ObjectPage::qrProps() const { return qrCode_->props(); }
int ObjectPage::opacity() const { return opacity_->value(); }
bool ObjectPage::fixChecked() const { return fix_->isChecked(); }
// This is the inverse of loadFix's mapping: left is 1, right is 2, and otherwise 0 for centre.
int ObjectPage::fixPlace() const { return fixLeft_->isChecked() ? 1 : fixRight_->isChecked() ? 2 : 0; }
void ObjectPage::setFixChecked(bool on) {
  // Blocking the check box keeps its toggled handler from running, so the place buttons are
  // enabled or disabled by hand.
  const QSignalBlocker b(fix_);
  fix_->setChecked(on);
  for (QRadioButton* r : {fixLeft_, fixCentre_, fixRight_}) r->setEnabled(on);
}
void ObjectPage::setFixWarningVisible(bool visible) { fixWarning_->setVisible(visible); }
bool ObjectPage::grayscale() const { return picture_->grayscale(); }
bool ObjectPage::keepAspect() const { return picture_->keepAspect(); }
QString ObjectPage::freeTextString() const { return text_->freeTextEdit()->text(); }
QLineEdit* ObjectPage::freeTextEdit() const { return text_->freeTextEdit(); }
NumericEdit* ObjectPage::textSizeEdit() const { return text_->sizeEdit(); }

ColorSwatch* ObjectPage::swatch(DropperTarget target) const {
  switch (target) {
    case DropperTarget::Text: return text_->colorSwatch();
    case DropperTarget::Contour: return text_->contourSwatch();
    case DropperTarget::Line: return line_->colorSwatch();
    case DropperTarget::ShapeFill: return shape_->fillSwatch();
    // Dropper targets not listed here have no swatch on this page and give null.
    default: return nullptr;
  }
}

}  // namespace tisnar
