// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/ui/new_card_wizard.h"

#include "texts/window_texts.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "catalogues/card_catalogue.h"
#include "catalogues/ui/thumbnail_view.h"
#include "documents/card_controller.h"
#include "texts/named_texts.h"

namespace tisnar {

namespace {

// Width and height bounds in whole millimetres; readEdits passes them to lengths_.take for typed
// values, and spin passes them to LengthFieldModel::step.
constexpr int kMinSizeMm = 30;
constexpr int kMaxSizeMm = 150;
// Bleed bounds in millimetres, used the same way as the size bounds but only for bleedMm_.
constexpr int kMinBleedMm = 1;
constexpr int kMaxBleedMm = 5;

// The unit lists hold these two items in this order, so index 0 is millimetres and index 1 inches;
// applyUnit picks the index from the inches flag, and the combo handlers compare the current text
// with kInches.
const QString kMm = QStringLiteral("мм");
const QString kInches = QStringLiteral("дюймы");

// One entry per kind radio button; the array position i becomes button i, and cardKind maps i + 1
// to a kind code, so this order must follow the card kind codes.
struct KindChoice {
  const char16_t* caption;
  const char16_t* description;
};
constexpr KindChoice kKindChoices[] = {
    {u"Визитная карта", u"Информация об организации и сотруднике"},
    {u"Контактная карта (личная)",
     u"Контактные данные одного человека (фрилансер, адвокат, психолог и т.п.)"},
    {u"Рекламная карта (корпоративная)", u"Информация о компании и её деятельности"},
    {u"Бейдж (идентификационная карта)", u"Содержит краткую информацию о сотруднике"},
};

// Bold label used for the section headings of the format, data and design pages.
QLabel* heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

}  // namespace

// Builds all five pages at once; the widgets and millimetre values then live as long as the
// window, so choices carry over from one showing to the next.
NewCardWizard::NewCardWizard(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* parent)
    : QDialog(parent), controller_(controller), reporter_(reporter), roots_(std::move(roots)) {
  setObjectName(QStringLiteral("NewVis"));
  setWindowTitle(QStringLiteral("Новая визитка"));
  resize(600, 470);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("Pages"));
  pages_->addTab(named(buildKindPage(), "KindPage"), QStringLiteral("Тип карты"));
  pages_->addTab(named(buildFormatPage(), "FormatPage"), QStringLiteral("Формат"));
  pages_->addTab(named(buildDataPage(), "DataPage"), QStringLiteral("Данные"));
  pages_->addTab(named(buildDesignPage(), "DesignPage"), QStringLiteral("Дизайн"));
  pages_->addTab(buildCompositionPage(), QStringLiteral("Композиция"));
  // Only the kind page starts visible; FormatPage through CompositionPage are revealed one at a
  // time by next() and are never hidden again here.
  for (int page = FormatPage; page <= CompositionPage; ++page) pages_->setTabVisible(page, false);
  // Every page switch, whether from next() or from clicking a tab, refreshes the button caption
  // and the blank list.
  connect(pages_, &QTabWidget::currentChanged, this, &NewCardWizard::pageChanged);

  next_ = new QPushButton(namedText(NamedText::CAPTION_NEXT), this);
  next_->setObjectName(QStringLiteral("NextButton"));
  // Enter in the dialog presses this button, which is why eventFilter consumes Enter inside the
  // length edits.
  next_->setDefault(true);
  next_->setMinimumWidth(140);
  close_ = new QPushButton(QStringLiteral("Закрыть"), this);
  close_->setObjectName(QStringLiteral("CloseButton"));
  close_->setMinimumWidth(100);
  connect(next_, &QPushButton::clicked, this, &NewCardWizard::next);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(next_);
  buttons->addWidget(close_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);

  // US size first and checked, in inches; the blanks of business cards.
  vsUSA_->setChecked(true);
  // With vsUSA_ checked, this loads the US size in millimetres and switches both unit lists to
  // inches, matching the inches flag lengths_ starts with, then writes the edits.
  applySizeChoice();
  // Fills the composition list for the first kind now, so the list is ready before that page is
  // ever shown.
  refreshThumbnails();
}

QWidget* NewCardWizard::buildKindPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* group = new QButtonGroup(page);
  // Four buttons with group ids 0 to 3, one per kKindChoices entry; the group makes them
  // exclusive.
  for (int i = 0; i < 4; ++i) {
    kinds_[i] = new QRadioButton(QString::fromUtf16(kKindChoices[i].caption), page);
    kinds_[i]->setObjectName(QStringLiteral("Kind%1").arg(i + 1));
    QFont f = kinds_[i]->font();
    f.setBold(true);
    kinds_[i]->setFont(f);
    group->addButton(kinds_[i], i);
    auto* description = new QLabel(QString::fromUtf16(kKindChoices[i].description), page);
    description->setObjectName(QStringLiteral("Kind%1Description").arg(i + 1));
    description->setWordWrap(true);
    description->setContentsMargins(24, 0, 0, 8);
    layout->addWidget(kinds_[i]);
    layout->addWidget(description);
  }
  // Keeps one kind checked from the start, so cardKind normally finds a checked button rather than
  // using its fallback.
  kinds_[0]->setChecked(true);
  layout->addStretch(1);
  return page;
}

// Wraps a length edit with up and down arrows. The validator accepts digits with at most one dot
// or comma, including an empty text, and the event filter routes focus loss, Enter and mouse
// presses to eventFilter.
QWidget* NewCardWizard::spinEdit(QLineEdit* edit, const QString& name, int maxLength) {
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  edit->setFixedWidth(64);
  edit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]*[.,]?[0-9]*")), edit));
  edit->installEventFilter(this);
  auto* box = new QWidget(edit->parentWidget());
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  row->addWidget(edit);
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  // The up arrow steps by +1 and the down arrow by -1; autoRepeat keeps stepping while the arrow
  // is held.
  for (const auto& [arrow, step, suffix] :
       {std::tuple{Qt::UpArrow, 1, QStringLiteral("Up")},
        std::tuple{Qt::DownArrow, -1, QStringLiteral("Down")}}) {
    auto* button = new QToolButton(box);
    button->setObjectName(name + suffix);
    button->setArrowType(arrow);
    button->setFixedSize(18, 12);
    button->setAutoRepeat(true);
    // The captured edit pointer is how spin tells the width, height and bleed fields apart.
    connect(button, &QToolButton::clicked, this, [this, edit, step] { spin(edit, step); });
    arrows->addWidget(button);
  }
  row->addLayout(arrows);
  return box;
}

QWidget* NewCardWizard::buildFormatPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(named(heading(QStringLiteral("Выберите формат карточки:"), page), "FormatHeading"));
  auto radio = [page](const QString& name, const QString& text) {
    auto* r = new QRadioButton(text, page);
    r->setObjectName(name);
    return r;
  };
  vsUSA_ =
      radio(QStringLiteral("vsUSA"), QStringLiteral("Стандатная визитка в США, 3.5 x 2 дюйма"));
  vsRus_ =
      radio(QStringLiteral("vsRus"), QStringLiteral("Стандартная визитка 90 x 50 мм (Россия)"));
  vsCred_ = radio(QStringLiteral("vsCred"),
                  QStringLiteral("Размер кредитной карты, стандарт ISO 7810 ID-1"));
  vsA8_ = radio(QStringLiteral("vsA8"), QStringLiteral("Формат бумаги A8, 74 x 52 мм"));
  vaPro_ = radio(QStringLiteral("vaPro"), QStringLiteral("Произвольный размер визитки"));
  auto* sizes = new QButtonGroup(page);
  // The custom-size radio is left unconnected, so choosing it keeps the current millimetre values
  // and unit; the standard choices reload their own sizes.
  for (QRadioButton* r : {vsUSA_, vsRus_, vsCred_, vsA8_, vaPro_}) {
    sizes->addButton(r);
    layout->addWidget(r);
    if (r != vaPro_) connect(r, &QRadioButton::clicked, this, &NewCardWizard::applySizeChoice);
  }

  // These starting texts are overwritten by refreshEdits once the constructor calls
  // applySizeChoice.
  width_ = new QLineEdit(QStringLiteral("90"), page);
  height_ = new QLineEdit(QStringLiteral("50"), page);
  bleed_ = new QLineEdit(QStringLiteral("2"), page);
  sizeUnit_ = new QComboBox(page);
  sizeUnit_->setObjectName(QStringLiteral("SizeUnit"));
  bleedUnit_ = new QComboBox(page);
  bleedUnit_->setObjectName(QStringLiteral("BleedUnit"));
  // The two lists share one unit: changing either calls applyUnit, which sets both under a signal
  // blocker so the change does not bounce back.
  for (QComboBox* c : {sizeUnit_, bleedUnit_}) {
    c->addItems({kMm, kInches});
    connect(c, &QComboBox::currentIndexChanged, this,
            [this, c] { applyUnit(c->currentText() == kInches); });
  }
  auto* custom = new QHBoxLayout;
  custom->setContentsMargins(24, 0, 0, 0);
  custom->addWidget(spinEdit(width_, QStringLiteral("sProWD"), 5));
  custom->addWidget(named(new QLabel(QStringLiteral("X"), page), "TimesLabel"));
  custom->addWidget(spinEdit(height_, QStringLiteral("sProHT"), 5));
  custom->addWidget(sizeUnit_);
  custom->addStretch(1);
  layout->addLayout(custom);

  layout->addSpacing(12);
  layout->addWidget(named(heading(QStringLiteral("Настройки для печати в типографии:"), page), "PrintHeading"));
  useObrez_ = new QCheckBox(QStringLiteral("Выпуск под обрез"), page);
  useObrez_->setObjectName(QStringLiteral("UseObrez"));
  auto* more = new QPushButton(QStringLiteral("Подробнее..."), page);
  more->setObjectName(QStringLiteral("MoreButton"));
  // Shows the explanation of bleed through the reporter's warning message.
  connect(more, &QPushButton::clicked, this,
          [this] { reporter_.warning(namedText(NamedText::MSG_OBREZ)); });
  auto* print = new QHBoxLayout;
  print->addWidget(useObrez_);
  print->addWidget(spinEdit(bleed_, QStringLiteral("sVizObrez"), 4));
  print->addWidget(bleedUnit_);
  print->addWidget(more);
  print->addStretch(1);
  layout->addLayout(print);
  layout->addStretch(1);
  return page;
}

QWidget* NewCardWizard::buildDataPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(named(heading(QStringLiteral("Данные визитки:"), page), "DataHeading"));
  dataInEditor_ =
      new QRadioButton(QStringLiteral("Ввести в редакторе или загрузить из базы"), page);
  dataInEditor_->setObjectName(QStringLiteral("DataInEditor"));
  dataNow_ = new QRadioButton(QStringLiteral("Ввести сейчас"), page);
  dataNow_->setObjectName(QStringLiteral("DataNow"));
  dataInEditor_->setChecked(true);
  layout->addWidget(dataInEditor_);
  layout->addWidget(dataNow_);

  dataPanel_ = new QWidget(page);
  dataPanel_->setObjectName(QStringLiteral("DataPanel"));
  auto* grid = new QGridLayout(dataPanel_);
  grid->setContentsMargins(24, 4, 0, 0);
  grid->setVerticalSpacing(4);
  const auto& fields = allDataFields();
  // Fields 0 to 5 go to column pair 0–1 in rows 0 to 5, and the rest to column pair 2–3 starting
  // at row 0; for example, i = 7 lands in row 1, column 2.
  for (int i = 0; i < kDataFieldCount; ++i) {
    dataEdits_[i] = new QLineEdit(dataPanel_);
    dataEdits_[i]->setObjectName(dataFieldKey(fields[i]));
    const int col = i < 6 ? 0 : 2;
    const int row = i < 6 ? i : i - 6;
    auto* label = new QLabel(dataFieldLabel(fields[i]), dataPanel_);
    label->setObjectName(dataFieldKey(fields[i]) + QStringLiteral("Label"));
    grid->addWidget(label, row, col);
    grid->addWidget(dataEdits_[i], row, col + 1);
  }
  auto* picture = new QLineEdit(fixed_text::kAddedInEditor.toString(), dataPanel_);
  picture->setObjectName(QStringLiteral("vnPicture"));
  picture->setEnabled(false);
  // The disabled picture field takes row 5 of the second column pair; it only shows text and
  // format() never reads it.
  grid->addWidget(named(new QLabel(QStringLiteral("Картинка"), dataPanel_), "vnPictureLabel"), 5, 2);
  grid->addWidget(picture, 5, 3);
  dataPanel_->setVisible(false);
  layout->addWidget(dataPanel_);
  layout->addStretch(1);
  // Both radios react to a click, so the panel's visibility always follows whether "Ввести сейчас"
  // is checked.
  for (QRadioButton* r : {dataInEditor_, dataNow_})
    connect(r, &QRadioButton::clicked, this,
            [this] { dataPanel_->setVisible(dataNow_->isChecked()); });
  return page;
}

QWidget* NewCardWizard::buildDesignPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(named(heading(QStringLiteral("Выберите вариант создания визитки:"), page), "DesignHeading"));
  auto* templates = new QPushButton(QStringLiteral("Использовать готовые шаблоны дизайна"), page);
  templates->setObjectName(QStringLiteral("UseTemplates"));
  auto* own = new QPushButton(QStringLiteral("Создать свой собственный дизайн"), page);
  own->setObjectName(QStringLiteral("OwnDesign"));
  for (QPushButton* b : {templates, own}) {
    b->setMinimumHeight(48);
    layout->addWidget(b);
  }
  layout->addStretch(1);
  connect(templates, &QPushButton::clicked, this, &NewCardWizard::useTemplates);
  // Creating an own design acts like "Далее >>": from the design page, next() jumps to the
  // composition page.
  connect(own, &QPushButton::clicked, this, &NewCardWizard::next);
  return page;
}

QWidget* NewCardWizard::buildCompositionPage() {
  // The composition page is the thumbnail list itself, with a grey background.
  thumbnails_ = new ThumbnailView(QColor(0x80, 0x80, 0x80), this);
  thumbnails_->setObjectName(QStringLiteral("Blanks"));
  return thumbnails_;
}

// Resets only the data choice and the current page; the kind, format and revealed tabs keep their
// state.
void NewCardWizard::prepare() {
  chooseEditorData();
  pages_->setCurrentIndex(KindPage);
}

void NewCardWizard::chooseEditorData() {
  dataInEditor_->setChecked(true);
  dataPanel_->setVisible(false);
}

// The checked index plus one is the kind code; if no button is checked, the business card is
// returned.
CardKind NewCardWizard::cardKind() const {
  for (int i = 0; i < 4; ++i)
    if (kinds_[i]->isChecked()) return *cardKindFromCode(i + 1);
  return CardKind::ckBusinessCard;
}

// Kind codes run from 1, so code minus one picks the radio button; checking it unchecks the others
// through the button group.
void NewCardWizard::setCardKind(CardKind kind) { kinds_[cardKindCode(kind) - 1]->setChecked(true); }

// Sizes come from the stored millimetre values, not from the edit texts. Data is filled only when
// "Ввести сейчас" is checked; otherwise f.data stays as CardFormat constructs it.
CardFormat NewCardWizard::format() const {
  CardFormat f;
  f.size = vsUSA_->isChecked()    ? SizeChoice::vsUSA
           : vsRus_->isChecked()  ? SizeChoice::vsRus
           : vsCred_->isChecked() ? SizeChoice::vsCred
           : vsA8_->isChecked()   ? SizeChoice::vsA8
                                  : SizeChoice::vaPro;
  f.widthMm = widthMm_;
  f.heightMm = heightMm_;
  f.bleedMm = bleedMm_;
  f.useBleed = useObrez_->isChecked();
  if (dataNow_->isChecked()) {
    std::array<QString, kDataFieldCount> data;
    for (int i = 0; i < kDataFieldCount; ++i) data[i] = dataEdits_[i]->text();
    f.data = data;
  }
  return f;
}

// Re-running applySizeChoice on each showing restores a standard size's millimetres and unit if
// the fields were changed before the window closed.
void NewCardWizard::showEvent(QShowEvent* event) {
  setNextCaption();
  applySizeChoice();
  QDialog::showEvent(event);
}

// The first checked standard size sets the millimetre values and its unit; only the US size uses
// inches. For example, with vsRus_ checked, width and height come from standardSizeMm and the
// lists switch to mm. With the custom size checked, the values and current unit stay as they are.
void NewCardWizard::applySizeChoice() {
  const std::pair<QRadioButton*, bool> order[] = {
      {vsCred_, false}, {vsRus_, false}, {vsUSA_, true}, {vsA8_, false}};
  for (const auto& [choice, inches] : order) {
    if (!choice->isChecked()) continue;
    const SizeChoice size = choice == vsCred_  ? SizeChoice::vsCred
                            : choice == vsRus_ ? SizeChoice::vsRus
                            : choice == vsUSA_ ? SizeChoice::vsUSA
                                               : SizeChoice::vsA8;
    const QSize mm = standardSizeMm(size);
    widthMm_ = mm.width();
    heightMm_ = mm.height();
    applyUnit(inches);
    return;
  }
  applyUnit(lengths_.inches());
}

// Records the unit in lengths_, shows it in both lists without triggering their handlers, and
// rewrites the three edits in that unit.
void NewCardWizard::applyUnit(bool inches) {
  lengths_.setInches(inches);
  for (QComboBox* c : {sizeUnit_, bleedUnit_}) {
    const QSignalBlocker block(c);
    c->setCurrentIndex(inches ? 1 : 0);
  }
  refreshEdits();
}

// Touches only width and height; the bleed, the unit and the size radio stay as they are.
void NewCardWizard::resetCustomSize() {
  widthMm_ = 90;
  heightMm_ = 50;
  refreshEdits();
}

// Formats each millimetre value in the current unit, unless lengths_ asks to keep text the user
// has just typed in inches.
void NewCardWizard::refreshEdits() {
  // Inches just typed stay as typed.
  if (lengths_.keepsTypedInches()) return;
  width_->setText(lengths_.text(widthMm_));
  height_->setText(lengths_.text(heightMm_));
  bleed_->setText(lengths_.text(bleedMm_));
}

// Each field is parsed on its own, so one bad field does not block the others. If any field fails,
// lengths_ stops keeping the typed inches, and the refresh rewrites all three from millimetres.
void NewCardWizard::readEdits() {
  // What cannot be read keeps the value it had; the refresh shows it again.
  const auto w = lengths_.read(width_->text());
  const auto h = lengths_.read(height_->text());
  const auto b = lengths_.read(bleed_->text());
  if (w) lengths_.take(widthMm_, *w, kMinSizeMm, kMaxSizeMm);
  if (h) lengths_.take(heightMm_, *h, kMinSizeMm, kMaxSizeMm);
  if (b) lengths_.take(bleedMm_, *b, kMinBleedMm, kMaxBleedMm);
  if (!(w && h && b)) lengths_.forgetTypedInches();
  refreshEdits();
}

// Stepping the bleed turns bleed on, and stepping width or height selects the custom size; the
// stepped millimetre value is then always shown, because typed inches are forgotten first.
void NewCardWizard::spin(QLineEdit* edit, int step) {
  if (edit == bleed_) {
    useObrez_->setChecked(true);
    LengthFieldModel::step(bleedMm_, step, kMinBleedMm, kMaxBleedMm);
  } else {
    vaPro_->setChecked(true);
    LengthFieldModel::step(edit == width_ ? widthMm_ : heightMm_, step, kMinSizeMm, kMaxSizeMm);
  }
  lengths_.forgetTypedInches();
  refreshEdits();
}

// Focus loss and Enter both commit the text. Enter also selects the matching option and is
// consumed, so the default button does not fire. A mouse press only selects the option and still
// reaches the edit.
bool NewCardWizard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == width_ || watched == height_ || watched == bleed_) {
    if (event->type() == QEvent::FocusOut) {
      readEdits();
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter reads the edit; it must not also press "Далее >>".
        (watched == bleed_ ? static_cast<QAbstractButton*>(useObrez_) : vaPro_)->setChecked(true);
        readEdits();
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonPress) {
      (watched == bleed_ ? static_cast<QAbstractButton*>(useObrez_) : vaPro_)->setChecked(true);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void NewCardWizard::setNextCaption() {
  next_->setText(namedText(pages_->currentIndex() == CompositionPage
                               ? NamedText::CAPTION_CREATE_CARD
                               : NamedText::CAPTION_NEXT));
}

// A custom size taller than wide is refused from any page. The check reads the edit texts
// directly, so text not yet committed counts too; for example, 50 × 90 shows the warning and
// leaves the page unchanged.
void NewCardWizard::next() {
  if (vaPro_->isChecked()) {
    const auto w = lengths_.readNumber(width_->text());
    const auto h = lengths_.readNumber(height_->text());
    if (w && h && *h > *w) {
      reporter_.warning(namedText(NamedText::MSG_VERTICAL_CARD));
      return;
    }
  }
  const int page = pages_->currentIndex();
  if (page == CompositionPage) {
    createCard();
    return;
  }
  // Pages before the design page reveal and open the next one; from the design page, the
  // composition page is revealed and opened.
  if (page < DesignPage) {
    pages_->setTabVisible(page + 1, true);
    pages_->setCurrentIndex(page + 1);
  } else {
    pages_->setTabVisible(CompositionPage, true);
    pages_->setCurrentIndex(CompositionPage);
  }
}

void NewCardWizard::pageChanged(int) {
  setNextCaption();
  refreshThumbnails();
}

// Both paths are cleaned before comparing. An unchanged kind keeps the loaded list and its
// selection, while a changed kind reloads the list and selects the first blank.
void NewCardWizard::refreshThumbnails() {
  // The kind's folder ends with a slash and the first file's folder does not: both are
  // cleaned, so that the list, and the user's choice in it, stay while the kind does.
  const QString wanted =
      QDir::cleanPath(QFileInfo(blankFolder(roots_, cardKind())).absoluteFilePath());
  if (thumbnails_->count() > 0 &&
      QDir::cleanPath(QFileInfo(thumbnails_->firstFolder()).absoluteFilePath()) == wanted)
    return;
  thumbnails_->showFiles(catalogueImages(wanted));
  if (thumbnails_->count() > 0) thumbnails_->setCurrentRow(0);
}

// If no blank is chosen, or opening the template fails, the window stays open; on success, reject
// closes it, and done adds the default card only when the canvas is still empty.
void NewCardWizard::createCard() {
  // The page filled the list when it showed; the choice made in it is what counts.
  if (thumbnails_->count() == 0) refreshThumbnails();
  const QString chosen = thumbnails_->chosenFile();
  if (chosen.isEmpty()) return;
  const Status st = openTemplate(controller_, cardKind(), chosen, format());
  if (!st) {
    reporter_.warning(st.message());
    return;
  }
  reject();
}

// The callback is optional; the wizard closes either way.
void NewCardWizard::useTemplates() {
  if (showTemplates_) showTemplates_();
  reject();
}

// Calls the base first, so the window is closed before a default card may be loaded.
void NewCardWizard::done(int result) {
  QDialog::done(result);
  // The editor never stays empty: closing the wizard before any card was made opens the
  // default card.
  if (result == QDialog::Rejected && canvasEmpty(controller_)) loadDefaultCard(controller_);
}

}  // namespace tisnar
