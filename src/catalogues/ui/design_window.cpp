// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/ui/design_window.h"

#include "texts/named_texts.h"
#include "texts/window_texts.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "card/renderer.h"

namespace tisnar {

namespace {

// The preview card's size; the fixed positions in placeLabels are laid out within it.
constexpr QSize kPreviewSize(356, 204);
// Gap from the preview's right edge to the right-aligned labels.
constexpr int kRightInset = 16;

// Indices into labels_, in the same order as the texts array in the constructor.
enum Label { Company, Slogan, Person, Job, Address, Phone, Schedule, Site };

// The colour is shown through a style sheet, with a grey border so that light colours stay
// visible.
void paintSwatch(QPushButton* swatch, const QColor& c) {
  swatch->setStyleSheet(
      QStringLiteral("background-color: %1; border: 1px solid #808080;").arg(c.name()));
}

// An empty family keeps the label's current family. adjustSize refreshes the label's size, which
// placeLabels reads to centre and stack labels.
void setLabelLook(QLabel* label, const QString& family, const QColor& colour) {
  QFont f = label->font();
  if (!family.isEmpty()) f.setFamily(family);
  label->setFont(f);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colour);
  label->setPalette(pal);
  label->adjustSize();
}

}  // namespace

// ---------------------------------------------------------------- font list

void FontListBox::showPopup() {
  // Emitted after the list has opened, so the window can start following the highlighted font.
  QComboBox::showPopup();
  Q_EMIT popupShown();
}

void FontListBox::hidePopup() {
  // Emitted after the list has closed, when currentText already holds the committed choice.
  QComboBox::hidePopup();
  Q_EMIT popupHidden();
}

QString FontListBox::highlightedFont() const {
  // While the list is open this is the row under the highlight; otherwise, or with no valid row,
  // the current text.
  const QModelIndex index = view() && view()->isVisible() ? view()->currentIndex() : QModelIndex();
  return index.isValid() ? index.data().toString() : currentText();
}

// ---------------------------------------------------------------- colour schemes

ColourSchemesWindow::ColourSchemesWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ShemColor"));
  setWindowTitle(QStringLiteral("Цветовые схемы"));
  auto* grid = new QGridLayout;
  const auto& schemes = colourSchemes();
  // One row per scheme: a sample of the heading and text colours on the scheme's background, and a
  // button numbered from 1.
  for (int i = 0; i < kColourSchemeCount; ++i) {
    const ColourScheme& s = schemes[size_t(i)];
    auto* row = new QLabel(this);
    row->setProperty(kDataTextProperty, true);  // a coloured sample, not a caption
    row->setAutoFillBackground(true);
    row->setFixedSize(260, 30);
    row->setTextFormat(Qt::RichText);
    row->setText(QStringLiteral("&nbsp;<b><span style='color:%1'>%2</span></b>&nbsp;&nbsp;"
                                "<span style='color:%3'>%4</span>")
                     .arg(s.heading.name(),
                          namedText(NamedText::CAPTION_SCHEME_HEADING).toHtmlEscaped(),
                          s.text.name(), namedText(NamedText::CAPTION_SCHEME_TEXT).toHtmlEscaped()));
    QPalette pal = row->palette();
    pal.setColor(QPalette::Window, s.background);
    row->setPalette(pal);
    auto* button = new QPushButton(QStringLiteral("Схема %1").arg(i + 1), this);
    button->setObjectName(QStringLiteral("scheme%1").arg(i + 1));
    // The index is captured by value; choose() keeps it and closes the window as accepted.
    connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
    grid->addWidget(row, i, 0);
    grid->addWidget(button, i, 1);
  }
  auto* close = named(new QPushButton(QStringLiteral("Закрыть"), this), "Close");
  // Close rejects, and chooseScheme then ignores chosenScheme.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(close);
  layout->addLayout(bottom);
}

void ColourSchemesWindow::choose(int scheme) {
  chosen_ = scheme;
  accept();
}

// ---------------------------------------------------------------- design settings

DesignWindow::DesignWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MasterForm"));
  setWindowTitle(QStringLiteral("Настройка дизайна"));
  // The starting fonts are not taken from these defaults; colours and apply flags are, at the end
  // of the constructor.
  const DesignSettings defaults;

  const QStringList families = fontFamilyNames();
  baseFont_ = new FontListBox(this);
  otherFont_ = new FontListBox(this);
  for (FontListBox* fonts : {baseFont_, otherFont_}) fonts->setProperty(kDataTextProperty, true);
  for (FontListBox* box : {baseFont_, otherFont_}) {
    // Each family by its own name, shown in its own face.
    for (const QString& family : families) {
      box->addItem(family);
      // Only families that fontWritesItsName accepts are shown in their own face; the rest keep
      // the list's default font.
      if (fontWritesItsName(family)) box->setItemData(box->count() - 1, QFont(family), Qt::FontRole);
    }
    // Each list starts on the first family, or on none when there are no families.
    box->setCurrentIndex(families.isEmpty() ? -1 : 0);
    box->setMaxVisibleItems(20);
  }
  baseSwatch_ = new QPushButton(this);
  otherSwatch_ = new QPushButton(this);
  for (QPushButton* s : {baseSwatch_, otherSwatch_}) s->setFixedSize(60, 22);

  hue_ = new QSlider(Qt::Horizontal, this);
  saturation_ = new QSlider(Qt::Horizontal, this);
  value_ = new QSlider(Qt::Horizontal, this);
  // Hue 0..359 and saturation and value 0..255 match QColor's HSV ranges, so fromHsv takes the
  // slider values directly.
  hue_->setRange(0, 359);
  saturation_->setRange(0, 255);
  value_->setRange(0, 255);

  // Right-hand side.
  auto* right = new QVBoxLayout;
  auto* heading1 = named(new QLabel(QStringLiteral("Название компании и имя сотрудника"), this), "Heading1");
  auto* form1 = new QFormLayout;
  form1->addRow(named(new QLabel(QStringLiteral("Шрифт")), "BaseFontLabel"), baseFont_);
  form1->addRow(named(new QLabel(QStringLiteral("Цвет")), "BaseSwatchLabel"), baseSwatch_);
  auto* heading2 = named(new QLabel(QStringLiteral("Остальные надписи на визитке"), this), "Heading2");
  for (QLabel* heading : {heading1, heading2}) {
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
  }
  auto* form2 = new QFormLayout;
  form2->addRow(named(new QLabel(QStringLiteral("Шрифт")), "OtherFontLabel"), otherFont_);
  form2->addRow(named(new QLabel(QStringLiteral("Цвет")), "OtherSwatchLabel"), otherSwatch_);
  auto* backBox = named(new QGroupBox(QStringLiteral("Фон"), this), "BackBox");
  auto* backForm = new QFormLayout(backBox);
  backForm->addRow(named(new QLabel(QStringLiteral("Тон")), "HueLabel"), hue_);
  backForm->addRow(named(new QLabel(QStringLiteral("Насыщенность")), "SaturationLabel"), saturation_);
  backForm->addRow(named(new QLabel(QStringLiteral("Яркость")), "ValueLabel"), value_);
  right->addWidget(heading1);
  right->addLayout(form1);
  right->addSpacing(8);
  right->addWidget(heading2);
  right->addLayout(form2);
  right->addSpacing(8);
  right->addWidget(backBox);
  right->addStretch(1);

  // The preview card and what to apply.
  preview_ = new QWidget(this);
  preview_->setObjectName(QStringLiteral("preview"));
  preview_->setFixedSize(kPreviewSize);
  preview_->setAutoFillBackground(true);
  // The order of these texts must follow the Label enum, since labels_ is indexed by it.
  const NamedText texts[8] = {NamedText::CAPTION_COMPANY, NamedText::CAPTION_SLOGAN,
                              NamedText::CAPTION_PERSON,  NamedText::CAPTION_JOB,
                              NamedText::CAPTION_ADDRESS, NamedText::CAPTION_PHONE,
                              NamedText::CAPTION_INFORMATION, NamedText::CAPTION_SITE};
  for (int i = 0; i < 8; ++i) {
    auto* label = new QLabel(preview_);
    label->setTextFormat(Qt::PlainText);
    label->setText(namedText(texts[i]));
    label->setProperty(kDataTextProperty, true);  // named texts, not the window's own
    QFont f = label->font();
    // Company and person names are bold and larger, 1.6 and 1.2 times the label's base size.
    if (i == Company) {
      f.setBold(true);
      f.setPointSizeF(f.pointSizeF() * 1.6);
    } else if (i == Person) {
      f.setBold(true);
      f.setPointSizeF(f.pointSizeF() * 1.2);
    }
    label->setFont(f);
    labels_[size_t(i)] = label;
  }
  flagFont_ = named(new QCheckBox(QStringLiteral("Шрифт"), this), "FlagFont");
  flagTextColour_ = named(new QCheckBox(QStringLiteral("Цвет текста"), this), "FlagTextColour");
  flagBackground_ = named(new QCheckBox(QStringLiteral("Цвет фона"), this), "FlagBackground");
  flagFont_->setChecked(defaults.applyFont);
  flagTextColour_->setChecked(defaults.applyTextColour);
  flagBackground_->setChecked(defaults.applyBackground);
  auto* flags = new QHBoxLayout;
  flags->addWidget(named(new QLabel(QStringLiteral("Применять к визитке:"), this), "ApplyLabel"));
  flags->addWidget(flagFont_);
  flags->addWidget(flagTextColour_);
  flags->addWidget(flagBackground_);
  flags->addStretch(1);
  auto* schemeButton = new QPushButton(QStringLiteral("Выбрать готовую цветовую схему"), this);
  schemeButton->setObjectName(QStringLiteral("chooseScheme"));
  auto* left = new QVBoxLayout;
  left->addWidget(preview_);
  left->addLayout(flags);
  left->addWidget(schemeButton, 0, Qt::AlignLeft);
  left->addStretch(1);

  auto* apply = new QPushButton(QStringLiteral("Применить"), this);
  apply->setObjectName(QStringLiteral("apply"));
  apply->setDefault(true);
  auto* cancel = named(new QPushButton(QStringLiteral("Отмена"), this), "Cancel");
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(apply);
  bottom->addWidget(cancel);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);

  // Created once as a child and reused by each chooseScheme.
  schemes_ = new ColourSchemesWindow(this);

  connect(apply, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(schemeButton, &QPushButton::clicked, this, &DesignWindow::chooseScheme);
  // Choosing a font in a list restyles and re-places the preview's labels for that group.
  connect(baseFont_, &QComboBox::currentTextChanged, this, &DesignWindow::updateBase);
  connect(otherFont_, &QComboBox::currentTextChanged, this, &DesignWindow::updateOther);
  connect(baseSwatch_, &QPushButton::clicked, this, [this] {
    // Cancelling the colour dialog gives an invalid colour, which keeps the old one.
    const QColor c = QColorDialog::getColor(baseColour_, this);
    if (c.isValid()) setBaseColour(c);
  });
  connect(otherSwatch_, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(otherColour_, this);
    if (c.isValid()) setOtherColour(c);
  });
  for (QSlider* s : {hue_, saturation_, value_})
    connect(s, &QSlider::valueChanged, this, [this] {
      background_ = QColor::fromHsv(hue_->value(), saturation_->value(), value_->value());
      QPalette pal = preview_->palette();
      pal.setColor(QPalette::Window, background_);
      preview_->setPalette(pal);
    });
  // While a list is open the preview follows the font under the pointer.
  browseTimer_.setInterval(100);
  connect(&browseTimer_, &QTimer::timeout, this, [this] {
    // A tick that arrives after the list was closed does nothing.
    if (!browsing_) return;
    if (browsing_ == baseFont_)
      updateBase(browsing_->highlightedFont());
    else
      updateOther(browsing_->highlightedFont());
  });
  for (FontListBox* box : {baseFont_, otherFont_}) {
    connect(box, &FontListBox::popupShown, this, [this, box] {
      browsing_ = box;
      browseTimer_.start();
    });
    connect(box, &FontListBox::popupHidden, this, [this, box] {
      // On close the preview returns to the committed font, so a font only passed over while
      // browsing does not stay shown.
      browseTimer_.stop();
      browsing_ = nullptr;
      if (box == baseFont_)
        updateBase(box->currentText());
      else
        updateOther(box->currentText());
    });
  }

  // Each setter also refreshes the preview; setBaseColour and setOtherColour style and place the
  // labels with the current fonts.
  setBaseColour(defaults.baseColour);
  setOtherColour(defaults.otherColour);
  setBackground(defaults.background);
}

DesignWindow::~DesignWindow() {
  // The font lists close their popups as they are destroyed, after this window's own members
  // (the preview timer among them) are gone: they must not reach back here then.
  for (FontListBox* box : {baseFont_, otherFont_})
    if (box) box->disconnect(this);
}

// Fonts and flags are read from the widgets; colours come from the members kept by the setters and
// sliders.
DesignSettings DesignWindow::settings() const {
  DesignSettings s;
  s.baseFont = baseFont_->currentText();
  s.otherFont = otherFont_->currentText();
  s.baseColour = baseColour_;
  s.otherColour = otherColour_;
  s.background = background_;
  s.applyFont = flagFont_->isChecked();
  s.applyTextColour = flagTextColour_->isChecked();
  s.applyBackground = flagBackground_->isChecked();
  return s;
}

// The background goes to the preview and sliders; the heading colour to the company and person
// labels; the text colour to the others.
void DesignWindow::applyScheme(const ColourScheme& scheme) {
  setBackground(scheme.background);
  setBaseColour(scheme.heading);
  setOtherColour(scheme.text);
}

void DesignWindow::chooseScheme() {
  if (schemes_->exec() != QDialog::Accepted) return;
  const int i = schemes_->chosenScheme();
  // Only a valid index applies a scheme; a value out of range changes nothing.
  if (i >= 0 && i < kColourSchemeCount) applyScheme(colourSchemes()[size_t(i)]);
}

void DesignWindow::setBaseColour(const QColor& c) {
  baseColour_ = c;
  paintSwatch(baseSwatch_, c);
  updateBase(baseFont_->currentText());
}

void DesignWindow::setOtherColour(const QColor& c) {
  otherColour_ = c;
  paintSwatch(otherSwatch_, c);
  updateOther(otherFont_->currentText());
}

void DesignWindow::setBackground(const QColor& c) {
  // The sliders write the colour back; the exact colour wins over their rounding.
  for (QSlider* s : {hue_, saturation_, value_}) s->blockSignals(true);
  // QColor gives hue -1 for achromatic colours such as grey, which the slider cannot show, so it
  // is taken as 0.
  hue_->setValue(std::max(0, c.hsvHue()));
  saturation_->setValue(c.hsvSaturation());
  value_->setValue(c.value());
  for (QSlider* s : {hue_, saturation_, value_}) s->blockSignals(false);
  // Set after the sliders are released, and from c itself, so the background is exactly the colour
  // given, not one rebuilt from slider values.
  background_ = c;
  QPalette pal = preview_->palette();
  pal.setColor(QPalette::Window, c);
  preview_->setPalette(pal);
}

void DesignWindow::updateBase(const QString& font) {
  // Company and person names share the base font and colour.
  for (int i : {Company, Person}) setLabelLook(labels_[size_t(i)], font, baseColour_);
  placeLabels();
}

void DesignWindow::updateOther(const QString& font) {
  // The six other texts share the second font and colour.
  for (int i : {Slogan, Job, Address, Phone, Schedule, Site})
    setLabelLook(labels_[size_t(i)], font, otherColour_);
  placeLabels();
}

void DesignWindow::placeLabels() {
  const int w = preview_->width();
  // Centred with rounding: a 101-pixel label in the 356-pixel preview gives 255 / 2 = 127.5, so x
  // = 128.
  auto centre = [w](QLabel* l, int top) { l->move(int(std::lround((w - l->width()) / 2.0)), top); };
  // A 100-pixel label sits at 356 - 100 - 16 = 240.
  auto rightAlign = [w](QLabel* l, int top) { l->move(w - l->width() - kRightInset, top); };
  // Each second line of a pair sits right under the first, at the first's current height, which
  // setLabelLook keeps up to date.
  centre(labels_[Company], 14);
  centre(labels_[Slogan], 14 + labels_[Company]->height());
  centre(labels_[Person], 84);
  centre(labels_[Job], 84 + labels_[Person]->height());
  // Address and phone go bottom-left and schedule and site bottom-right, all from y = 150.
  labels_[Address]->move(16, 150);
  labels_[Phone]->move(16, 150 + labels_[Address]->height());
  rightAlign(labels_[Schedule], 150);
  rightAlign(labels_[Site], 150 + labels_[Schedule]->height());
}

}  // namespace tisnar
