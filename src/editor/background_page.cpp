// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/background_page.h"

#include "texts/window_texts.h"
#include "card/background.h"
#include "card/card_document.h"
#include "editor/color_swatch.h"
#include "editor/image_file_dialog.h"
#include "editor/numeric_edit.h"
#include "texts/named_texts.h"
#include "documents/card_controller.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tisnar {

namespace {

// Adding the button to the group makes the five kinds mutually exclusive; the button has no parent
// until a layout takes it.
QRadioButton* radio(const QString& text, const char* name, QButtonGroup* group) {
  auto* r = new QRadioButton(text);
  r->setObjectName(QLatin1String(name));
  group->addButton(r);
  return r;
}

// Only the swatches built with the dropper flag (the solid colour and the frame colour) have their
// dropperRequested connected below.
ColorSwatch* swatch(const char* name, bool dropper) {
  auto* s = new ColorSwatch(nullptr, dropper);
  s->setObjectName(QLatin1String(name));
  return s;
}

// Widgets are added in the given order; the trailing stretch keeps them packed to the left.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
  auto* h = new QHBoxLayout;
  for (QWidget* w : widgets) h->addWidget(w);
  if (stretch) h->addStretch();
  return h;
}

// An empty path is refused before the file system is asked, and a folder with that name counts as
// missing.
bool isExistingFile(const QString& path) {
  const QFileInfo info(path);
  return !path.isEmpty() && info.exists() && info.isFile();
}

}  // namespace

// The texture and picture files start at defaults under the program folder, so choosing either
// kind before picking a file still gives readBackground a path.
BackgroundPage::BackgroundPage(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      reporter_(reporter),
      roots_(std::move(roots)),
      textureFile_(defaultTexturePath(roots_.programFolder)),
      pictureFile_(defaultPicturePath(roots_.programFolder)),
      fileBrowser_(&chooseImageFile) {
  auto* kinds = new QButtonGroup(this);
  solid_ = radio(QStringLiteral("Однотонный"), "Solid", kinds);
  two_ = radio(QStringLiteral("Два цвета"), "Two", kinds);
  texture_ = radio(QStringLiteral("Текстура"), "Texture", kinds);
  picture_ = radio(QStringLiteral("Готовый"), "Picture", kinds);
  file_ = radio(QStringLiteral("Изображение из файла"), "File", kinds);
  // Solid is checked so the kind has a state before loadFromCard sets the card's one.
  solid_->setChecked(true);

  shape1_ = swatch("Shape1", true);
  shape2_ = swatch("Shape2", false);
  shape3_ = swatch("Shape3", false);
  shape2_->setToolTip(QStringLiteral("Цвет слева или в начале"));
  shape3_->setToolTip(QStringLiteral("Цвет справа или в конце"));

  style_ = new QComboBox;
  style_->setObjectName(QStringLiteral("vbTwoKind"));
  // readBackground and loadFromCard convert the item index straight to and from TwoColorStyle (0
  // to 6), so these seven entries must keep the enum's order.
  style_->addItems({QStringLiteral("Разделение 1:1"), QStringLiteral("Разделение 2:3"), QStringLiteral("Разделение 3:2"),
                    QStringLiteral("Разделение 3:4"), QStringLiteral("Разделение 4:3"),
                    QStringLiteral("Горизонтальный градиент"), QStringLiteral("Вертикальный градиент")});

  textureButton_ = new QPushButton(QStringLiteral("Выбрать текстуру"));
  textureButton_->setObjectName(QStringLiteral("ChooseTexture"));
  pictureButton_ = new QPushButton(QStringLiteral("Выбрать картинку"));
  pictureButton_->setObjectName(QStringLiteral("ChoosePicture"));

  textReady_ = new QLineEdit;
  textReady_->setObjectName(QStringLiteral("TextReady"));
  textReady_->setMaxLength(255);
  textReady_->setPlaceholderText(namedText(NamedText::CAPTION_PICTURE_FILE));
  browse_ = new QToolButton;
  browse_->setObjectName(QStringLiteral("TextReadyBrowse"));
  browse_->setText(QStringLiteral("…"));
  browse_->setToolTip(QStringLiteral("Выбрать файл изображения"));

  useFrame_ = new QCheckBox(QStringLiteral("Использовать рамку"));
  useFrame_->setObjectName(QStringLiteral("UseFrame"));
  frameColor_ = swatch("FrameCol", true);
  frameWidth_ = new NumericEdit(1, 15, 1, 15, 1);
  frameWidth_->setObjectName(QStringLiteral("FrameWidth"));
  margin_ = new NumericEdit(1, 50, 1, 50, 3);
  margin_->setObjectName(QStringLiteral("Polem"));

  // Layout: the kinds with their own controls beside or below them, then frame and margin.
  auto* back = named(new QGroupBox(QStringLiteral("Фон")), "Back");
  auto* grid = new QGridLayout(back);
  grid->setColumnStretch(1, 1);
  grid->addWidget(solid_, 0, 0);
  grid->addWidget(shape1_, 0, 1);
  grid->addWidget(two_, 1, 0);
  grid->addLayout(row({shape2_, shape3_}), 1, 1);
  grid->addLayout(row({named(new QLabel(QStringLiteral("Стиль")), "StyleLabel"), style_}), 2, 0, 1, 2);
  grid->addWidget(texture_, 3, 0);
  grid->addWidget(textureButton_, 3, 1);
  grid->addWidget(picture_, 4, 0);
  grid->addWidget(pictureButton_, 4, 1);
  grid->addWidget(file_, 5, 0, 1, 2);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(textReady_, 1);
  fileRow->addWidget(browse_);
  grid->addLayout(fileRow, 6, 0, 1, 2);

  auto* frame = named(new QGroupBox(QStringLiteral("Рамка")), "Frame");
  auto* frameGrid = new QGridLayout(frame);
  frameGrid->addWidget(useFrame_, 0, 0, 1, 2);
  frameGrid->addWidget(named(new QLabel(QStringLiteral("Цвет рамки")), "FrameColorLabel"), 1, 0);
  frameGrid->addWidget(frameColor_, 1, 1);
  frameGrid->addWidget(named(new QLabel(QStringLiteral("Толщина")), "FrameWidthLabel"), 2, 0);
  frameGrid->addLayout(row({frameWidth_, named(new QLabel(QStringLiteral("мм")), "FrameWidthUnit")}), 2, 1);

  auto* margins = named(new QGroupBox(QStringLiteral("Безопасная зона")), "Margins");
  auto* marginGrid = new QGridLayout(margins);
  marginGrid->addWidget(named(new QLabel(QStringLiteral("Поля")), "PolemLabel"), 0, 0);
  marginGrid->addLayout(row({margin_, named(new QLabel(QStringLiteral("мм")), "PolemUnit")}), 0, 1);
  auto* hint = named(new QLabel(QStringLiteral("Рекомендуемый отступ текста от края визитки. На визитке не отображается.")), "PolemHint");
  hint->setWordWrap(true);
  marginGrid->addWidget(hint, 1, 0, 1, 2);

  auto* v = new QVBoxLayout(this);
  v->addWidget(back);
  v->addWidget(frame);
  v->addWidget(margins);
  v->addStretch();

  // Controls to card.
  for (QRadioButton* r : {solid_, two_, texture_, picture_, file_})
    connect(r, &QRadioButton::clicked, this, [this] {
      updateEnabling();
      applyBackgroundFromControls();
    });
  for (ColorSwatch* s : {shape1_, shape2_, shape3_})
    connect(s, &ColorSwatch::applyRequested, this, &BackgroundPage::applyBackgroundFromControls);
  // currentIndexChanged also fires on programmatic changes; loadFromCard blocks it so filling the
  // combo does not write back to the card.
  connect(style_, &QComboBox::currentIndexChanged, this, &BackgroundPage::applyBackgroundFromControls);
  connect(textureButton_, &QPushButton::clicked, this, &BackgroundPage::chooseTexture);
  connect(pictureButton_, &QPushButton::clicked, this, &BackgroundPage::choosePicture);
  // editingFinished can fire for Enter and again for the focus loss that follows; fileEditChanged
  // ignores the repeat through appliedFileText_.
  connect(textReady_, &QLineEdit::editingFinished, this, &BackgroundPage::fileEditChanged);
  connect(browse_, &QToolButton::clicked, this, [this] {
    if (!fileBrowser_) return;
    // The browser starts from the current text; cancelling gives no value and leaves edit and card
    // unchanged.
    if (const auto chosen = fileBrowser_(this, textReady_->text())) {
      textReady_->setText(*chosen);
      fileEditChanged();
    }
  });
  connect(useFrame_, &QCheckBox::toggled, this, &BackgroundPage::applyFrameFromControls);
  connect(frameColor_, &ColorSwatch::applyRequested, this, &BackgroundPage::applyFrameFromControls);
  connect(frameWidth_, &NumericEdit::applied, this, &BackgroundPage::applyFrameFromControls);
  // After setMargin the edit is reloaded from the card with its signals blocked, so it shows the
  // stored value without emitting applied again.
  connect(margin_, &NumericEdit::applied, this, [this](int value) {
    controller_.setMargin(value);
    const QSignalBlocker block(margin_);
    margin_->load(controller_.card().settings.marginMm);
  });
  // The target travels with the request so a picked colour can later be routed to the right swatch
  // by showPickedColor and applyPickedColor.
  connect(shape1_, &ColorSwatch::dropperRequested, this, [this] { Q_EMIT dropperRequested(DropTarget::Background); });
  connect(frameColor_, &ColorSwatch::dropperRequested, this, [this] { Q_EMIT dropperRequested(DropTarget::Frame); });

  // Called last, once every control and connection exists, so the page opens showing the card's
  // state.
  loadFromCard();
}

// Every control's signals stay blocked until the blockers go out of scope at the end, so filling
// the controls sends nothing back to the controller.
void BackgroundPage::loadFromCard() {
  const QSignalBlocker blockers[] = {
      QSignalBlocker(solid_),   QSignalBlocker(two_),        QSignalBlocker(texture_),    QSignalBlocker(picture_),
      QSignalBlocker(file_),    QSignalBlocker(shape1_),     QSignalBlocker(shape2_),     QSignalBlocker(shape3_),
      QSignalBlocker(style_),   QSignalBlocker(textReady_),  QSignalBlocker(useFrame_),   QSignalBlocker(frameColor_),
      QSignalBlocker(frameWidth_), QSignalBlocker(margin_)};
  const CardSettings& s = controller_.card().settings;
  const BackgroundSettings& b = s.back;
  QRadioButton* kinds[] = {solid_, two_, texture_, picture_, file_};
  // The array follows the BackKind order Solid, Two, Texture, Picture, File, so the enum value
  // indexes it directly.
  kinds[int(b.kind)]->setChecked(true);
  shape1_->setSystemColor(b.color);
  shape2_->setSystemColor(b.color1);
  shape3_->setSystemColor(b.color2);
  style_->setCurrentIndex(int(b.gradType));
  // Only the active kind's file is taken from the card; the other paths keep their previous
  // values, so switching back to Texture reuses the last texture.
  switch (b.kind) {
    case BackKind::Texture: textureFile_ = b.file; break;
    case BackKind::Picture: pictureFile_ = b.file; break;
    case BackKind::File: textReady_->setText(b.file); break;
    case BackKind::Solid:
    case BackKind::Two: break;
  }
  // Recording the loaded text means an editingFinished without a real edit changes nothing.
  appliedFileText_ = textReady_->text();
  useFrame_->setChecked(s.useFrame);
  frameColor_->setSystemColor(s.frameColor);
  frameWidth_->load(s.backFrame);
  margin_->load(s.marginMm);
  updateEnabling();
}

// Solid is the fallback when no other kind is checked.
BackKind BackgroundPage::checkedKind() const {
  if (two_->isChecked()) return BackKind::Two;
  if (texture_->isChecked()) return BackKind::Texture;
  if (picture_->isChecked()) return BackKind::Picture;
  if (file_->isChecked()) return BackKind::File;
  return BackKind::Solid;
}

// All three colours are read whatever the kind, so the inactive ones are kept in the card; only
// the file depends on the kind.
BackgroundSettings BackgroundPage::readBackground() const {
  BackgroundSettings b;
  b.kind = checkedKind();
  b.color = shape1_->systemColor();
  b.color1 = shape2_->systemColor();
  b.color2 = shape3_->systemColor();
  // The clamp turns the -1 of an empty combo into 0 and keeps any index inside the seven styles.
  b.gradType = TwoColorStyle(std::clamp(style_->currentIndex(), 0, 6));
  switch (b.kind) {
    case BackKind::Texture: b.file = textureFile_; break;
    case BackKind::Picture: b.file = pictureFile_; break;
    case BackKind::File: b.file = textReady_->text(); break;
    case BackKind::Solid:
    case BackKind::Two: break;
  }
  return b;
}

// Each kind's own controls are enabled only while it is chosen; the colour swatches stay enabled
// and only the solid colour's dropper follows the kind.
void BackgroundPage::updateEnabling() {
  const BackKind k = checkedKind();
  shape1_->dropperButton()->setEnabled(k == BackKind::Solid);
  style_->setEnabled(k == BackKind::Two);
  textureButton_->setEnabled(k == BackKind::Texture);
  pictureButton_->setEnabled(k == BackKind::Picture);
  textReady_->setEnabled(k == BackKind::File);
  browse_->setEnabled(k == BackKind::File);
}

// Every change sends the whole background built from the controls, not just the field that
// changed.
void BackgroundPage::applyBackgroundFromControls() { controller_.setBackground(readBackground()); }

void BackgroundPage::applyFrameFromControls() {
  controller_.setFrame(useFrame_->isChecked(), frameWidth_->value(), frameColor_->systemColor());
}

// Typing "a.png" and pressing Enter applies it; the editingFinished of the following focus loss
// finds the same text and returns at once.
void BackgroundPage::fileEditChanged() {
  const QString text = textReady_->text();
  if (text == appliedFileText_) return;
  appliedFileText_ = text;
  // The background is painted anyway: a missing file keeps the previous pixels.
  if (!isExistingFile(text)) reporter_.warning(namedText(NamedText::MSG_FILE_NOT_FOUND));
  applyBackgroundFromControls();
}

// Without a texture chooser nothing happens; after a choice the Texture kind is checked, and
// updateEnabling is called because setChecked emits no clicked.
void BackgroundPage::chooseTexture() {
  if (!textureChooser_) return;
  const auto chosen = textureChooser_(this);
  if (!chosen) return;
  textureFile_ = *chosen;
  if (!texture_->isChecked()) {
    texture_->setChecked(true);
    updateEnabling();
  }
  applyBackgroundFromControls();
}

// Same as chooseTexture for the picture, except the kind is checked and enabling updated even when
// Picture was already chosen.
void BackgroundPage::choosePicture() {
  if (!pictureChooser_) return;
  const auto chosen = pictureChooser_(this);
  if (!chosen) return;
  pictureFile_ = *chosen;
  picture_->setChecked(true);
  updateEnabling();
  applyBackgroundFromControls();
}

// Shows a colour in the swatch with its signals blocked, so the card keeps its current colour
// until applyPickedColor.
void BackgroundPage::showPickedColor(DropTarget target, TColor color) {
  ColorSwatch* swatch = target == DropTarget::Background ? shape1_ : frameColor_;
  const QSignalBlocker block(swatch);
  swatch->setSystemColor(color);
}

// The swatch is set and the matching part applied explicitly, so only the background or only the
// frame is rewritten.
void BackgroundPage::applyPickedColor(DropTarget target, TColor color) {
  if (target == DropTarget::Background) {
    shape1_->setSystemColor(color);
    applyBackgroundFromControls();
  } else {
    frameColor_->setSystemColor(color);
    applyFrameFromControls();
  }
}

}  // namespace tisnar
