// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ui/print_window.h"

#include "texts/named_texts.h"
#include "texts/window_texts.h"
#include <limits>
#include <tuple>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "card/card_model.h"
#include "editor/image_file_dialog.h"
#include "output/export.h"
#include "output/save_target.h"
#include "output/ui/print_support.h"

namespace tisnar {

using namespace print_support;

namespace {

constexpr int kDebounceMs = 500;
// Builds a widget-based save dialog from the request. It returns the first selected path and the
// index of the chosen filter, or nothing when the dialog is cancelled or no file is selected.
std::optional<SheetSaveChoice> showSheetSaveDialog(QWidget* parent, const SheetSaveRequest& r) {
  QFileDialog dialog(parent, QStringLiteral("Сохранить макет в файл"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(r.filters);
  // An index outside the filter list leaves the dialog on its own first filter rather than
  // failing.
  if (r.selectedFilter >= 0 && r.selectedFilter < r.filters.size())
    dialog.selectNameFilter(r.filters[r.selectedFilter]);
  if (!r.directory.isEmpty()) dialog.setDirectory(r.directory);
  addPicturePreview(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // indexOf gives -1 for a filter not in the request; max turns that into 0, the first format of
  // kSaveFormats.
  return SheetSaveChoice{dialog.selectedFiles().constFirst(),
                         std::max(0, int(r.filters.indexOf(dialog.selectedNameFilter())))};
}

}  // namespace

// ---------------------------------------------------------------- PrintWindow

PrintWindow::PrintWindow(const Reporter& reporter, QWidget* parent)
    : QDialog(parent), reporter_(reporter) {
  setWindowTitle(QStringLiteral("Печать визиток"));
  setObjectName(QStringLiteral("PrintPreview"));
  // Single-shot, so every changed() call restarts the 500 ms wait. A burst of edits then yields
  // one composition after the last edit.
  timer_.setSingleShot(true);
  timer_.setInterval(kDebounceMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // The composition starting now covers everything entered so far. Typing after this point sets
    // isChange_ again, so applyResult can tell the user went on.
    isChange_ = false;
    recompose();
  });
  connect(&composer_, &SheetComposer::progress, this, [this](int s) { progress_->setValue(s); });
  // Finished sheets arrive as a signal and are shown by applyResult, the same path settle() takes
  // directly.
  connect(&composer_, &SheetComposer::composed, this, &PrintWindow::applyResult);
  buildControls();
  // An empty Hooks makes setHooks install every default dialog and printer.
  setHooks({});
  showFields(true);
}

PrintWindow::~PrintWindow() {
  // The controls die after the members: a field losing its focus then must not reach them.
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
}

// Only empty hooks are replaced, so a caller may supply some hooks and keep the defaults for the
// rest.
void PrintWindow::setHooks(Hooks hooks) {
  hooks_ = std::move(hooks);
  if (!hooks_.printDialog)
    hooks_.printDialog = [this](QPrinter& printer) {
      QPrintDialog dialog(&printer, this);
      // The dialog offers no print-to-file; files are written through the save menu instead.
      dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
      return dialog.exec() == QDialog::Accepted;
    };
  if (!hooks_.makePrinter)
    hooks_.makePrinter = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
  if (!hooks_.saveDialog)
    hooks_.saveDialog = [this](const SheetSaveRequest& r) { return showSheetSaveDialog(this, r); };
  if (!hooks_.chooseCompany)
    hooks_.chooseCompany = [this](const QStringList& companies,
                                  int preselected) -> std::optional<int> {
      QInputDialog dialog(this);
      dialog.setWindowTitle(staffCaption());
      dialog.setLabelText(namedText(NamedText::CAPTION_COMPANY_CHOICE));
      dialog.setComboBoxItems(companies);
      dialog.setComboBoxEditable(false);
      // An out-of-range preselection leaves the dialog on its first item.
      if (preselected >= 0 && preselected < companies.size())
        dialog.setTextValue(companies[preselected]);
      // Wide enough for the whole title beside the title bar's buttons. The dialog sizes
      // itself to its contents, so the list is what is widened.
      const int title = QFontMetrics(QGuiApplication::font()).horizontalAdvance(staffCaption());
      if (auto* list = dialog.findChild<QComboBox*>())
        list->setMinimumWidth(std::max(300, title + 120));
      if (dialog.exec() != QDialog::Accepted) return std::nullopt;
      const int index = int(companies.indexOf(dialog.textValue()));
      return index >= 0 ? std::optional<int>(index) : std::nullopt;
    };
}

// Creates every control and connects them only at the end. Initial selections set here (A4, 600
// dpi, portrait, standard marks) therefore run no handlers and leave settings_ untouched.
void PrintWindow::buildControls() {
  auto* root = new QHBoxLayout(this);

  // Preview: zoom and resolution above, the sheet on grey, the progress below.
  auto* left = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  top->addWidget(named(new QLabel(QStringLiteral("Просмотр в масштабе")), "zoomLabel"));
  zoom_ = new QComboBox;
  zoom_->setObjectName(QStringLiteral("zoom"));
  zoom_->setEditable(true);
  zoom_->setInsertPolicy(QComboBox::NoInsert);
  // Item 0 is the automatic fit and the rest are percentages. NoInsert keeps typed values out of
  // the list; applyZoomChoice reads the typed text.
  zoom_->addItems(QStringLiteral("Авто 150 120 100 80 50 30 20 15 10 8 5").split(u' '));
  top->addWidget(zoom_);
  top->addSpacing(16);
  top->addWidget(named(new QLabel(QStringLiteral("Разрешение печати")), "dpiLabel"));
  dpi_ = new QComboBox;
  dpi_->setObjectName(QStringLiteral("dpi"));
  dpi_->addItems(
      {QStringLiteral("300 dpi - экономичное"), QStringLiteral("600 dpi - оптимальное")});
  // Index 0 maps to kSheetEconomyDpi and index 1 to kSheetOptimalDpi in the handler below.
  dpi_->setCurrentIndex(1);
  top->addWidget(dpi_);
  top->addStretch();
  left->addLayout(top);
  scroll_ = new QScrollArea;
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: #808080; }"));
  scroll_->setAlignment(Qt::AlignCenter);
  view_ = new SheetView;
  view_->setObjectName(QStringLiteral("sheetView"));
  scroll_->setWidget(view_);
  // The view does not fill its background, so the scroll area's grey shows around the painted
  // sheet.
  scroll_->widget()->setAutoFillBackground(false);
  left->addWidget(scroll_, 1);
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("progress"));
  // The range matches the steps the composer reports, so a full composition fills the bar.
  progress_->setRange(0, kSheetProgressSteps);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  left->addWidget(progress_);
  root->addLayout(left, 1);

  // Settings on the right.
  auto* panel = named(new QGroupBox(QStringLiteral("Настройки макета")), "Panel");
  panel->setFixedWidth(330);
  auto* right = new QVBoxLayout(panel);

  auto* paperBox = named(new QGroupBox(QStringLiteral("Бумага")), "PaperBox");
  auto* paperForm = new QFormLayout(paperBox);
  paper_ = new QComboBox;
  paper_->setObjectName(QStringLiteral("BumBox"));
  // Item i is PaperFormat(i); the paper handler converts the index straight back, so this order
  // must follow the enum.
  for (int i = 0; i < kPaperFormatCount; ++i) paper_->addItem(paperInfo(PaperFormat(i)).listText);
  paper_->setCurrentIndex(int(PaperFormat::A4));
  paperForm->addRow(named(new QLabel(QStringLiteral("Формат бумаги")), "PaperLabel"), paper_);
  count_ = new QComboBox;
  count_->setObjectName(QStringLiteral("MaxViz"));
  paperForm->addRow(named(new QLabel(QStringLiteral("Число визиток")), "CountLabel"), count_);
  portrait_ = named(new QRadioButton(QStringLiteral("Вертикально")), "Portrait");
  landscape_ = named(new QRadioButton(QStringLiteral("Горизонтально")), "Landscape");
  portrait_->setChecked(true);
  auto* orientation = new QHBoxLayout;
  orientation->addWidget(portrait_);
  orientation->addWidget(landscape_);
  paperForm->addRow(orientation);
  right->addWidget(paperBox);

  auto* marginsBox = named(new QGroupBox(QStringLiteral("Поля")), "MarginsBox");
  auto* marginsForm = new QFormLayout(marginsBox);
  units_ = new QComboBox;
  units_->setObjectName(QStringLiteral("cbUnitsSize"));
  units_->addItems({QStringLiteral("мм"), QStringLiteral("дюймы")});
  marginsForm->addRow(named(new QLabel(QStringLiteral("Единица измерения")), "UnitsLabel"), units_);
  topBottom_ = new LengthEdit;
  topBottom_->setObjectName(QStringLiteral("sSidePol"));
  marginsForm->addRow(named(new QLabel(QStringLiteral("Сверху и снизу")), "TopBottomLabel"), topBottom_);
  leftRight_ = new LengthEdit;
  leftRight_->setObjectName(QStringLiteral("sUpPol"));
  marginsForm->addRow(named(new QLabel(QStringLiteral("Справа и слева")), "LeftRightLabel"), leftRight_);
  spacing_ = new LengthEdit;
  spacing_->setObjectName(QStringLiteral("sMez"));
  marginsForm->addRow(named(new QLabel(QStringLiteral("Между визитками")), "SpacingLabel"), spacing_);
  right->addWidget(marginsBox);

  auto* marksBox = named(new QGroupBox(QStringLiteral("Маркеры обрезки")), "MarksBox");
  auto* marksLayout = new QVBoxLayout(marksBox);
  auto* marksGroup = new QButtonGroup(this);
  const QString markNames[] = {QStringLiteral("Нет"), QStringLiteral("Обычные"),
                               QStringLiteral("Крестики"), QStringLiteral("Линии")};
  // Each button's id is its index and is cast to CutMarks on click, so markNames must follow the
  // CutMarks order.
  for (int i = 0; i < 4; ++i) {
    marks_[i] = new QRadioButton(markNames[i]);
    marks_[i]->setObjectName(QStringLiteral("Marks%1").arg(i));
    marksGroup->addButton(marks_[i], i);
    marksLayout->addWidget(marks_[i]);
  }
  marks_[int(CutMarks::Standard)]->setChecked(true);
  saveButton_ = new QToolButton;
  saveButton_->setObjectName(QStringLiteral("saveLayout"));
  saveButton_->setText(QStringLiteral("Сохранить макет в файл"));
  saveButton_->setPopupMode(QToolButton::InstantPopup);
  saveButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  saveButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* menu = new QMenu(saveButton_);
  const std::tuple<QString, SheetSaveEntry, const char*> entries[] = {
      {QStringLiteral("Формат PDF"), SheetSaveEntry::Pdf, "savePdf"},
      {QStringLiteral("Формат BMP"), SheetSaveEntry::Bmp, "saveBmp"},
      {QStringLiteral("Формат TIFF"), SheetSaveEntry::Tiff, "saveTiff"},
      {QStringLiteral("Формат JPEG, 100% качество"), SheetSaveEntry::Jpeg100, "saveJpeg100"},
      {QStringLiteral("Формат JPEG, 80% качество"), SheetSaveEntry::Jpeg80, "saveJpeg80"},
      {QStringLiteral("Формат JPEG, 60% качество"), SheetSaveEntry::Jpeg60, "saveJpeg60"}};
  for (const auto& [text, entry, name] : entries) {
    // The separator sets the three JPEG qualities apart from the other formats.
    if (entry == SheetSaveEntry::Jpeg100) menu->addSeparator();
    // The entry is copied into a plain variable because the lambda captures it, and structured
    // bindings cannot be captured before C++20.
    const SheetSaveEntry e = entry;
    named(menu->addAction(text, this, [this, e] { save(e); }), name);
  }
  saveButton_->setMenu(menu);
  marksLayout->addWidget(saveButton_);
  staffButton_ = new QPushButton(staffCaption() + QStringLiteral("..."));
  staffButton_->setObjectName(QStringLiteral("printStaff"));
  // Hidden until a staff source is given.
  staffButton_->setVisible(false);
  marksLayout->addWidget(staffButton_);
  right->addWidget(marksBox);
  right->addStretch();

  auto* buttons = new QHBoxLayout;
  printButton_ = new QPushButton(QStringLiteral("Печать"));
  printButton_->setObjectName(QStringLiteral("print"));
  QFont bold = printButton_->font();
  bold.setBold(true);
  printButton_->setFont(bold);
  auto* close = new QPushButton(QStringLiteral("Закрыть"));
  close->setObjectName(QStringLiteral("close"));
  buttons->addWidget(printButton_);
  buttons->addWidget(close);
  right->addLayout(buttons);
  root->addWidget(panel);

  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(printButton_, &QPushButton::clicked, this, [this] { print(); });
  connect(staffButton_, &QPushButton::clicked, this, [this] { runForStaff(); });
  connect(paper_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // A cleared list reports -1, which the clamp maps to the first paper. A new paper has another
    // capacity, so a pending count choice is dropped and the list is refilled with the new
    // capacity.
    settings_.paper = PaperFormat(std::clamp(i, 0, kPaperFormatCount - 1));
    chosenCount_.reset();
    refillCount(sheetCapacity(settings_, card_.size(), canvasDpi_));
    changed();
  });
  connect(portrait_, &QRadioButton::toggled, this, [this](bool portrait) {
    settings_.landscape = !portrait;
    chosenCount_.reset();
    refillCount(sheetCapacity(settings_, card_.size(), canvasDpi_));
    changed();
  });
  connect(count_, &QComboBox::activated, this, [this](int index) {
    // activated fires only on the user's choice, not on refillCount. Picking the third item asks
    // for 3 cards in the next composition.
    chosenCount_ = index + 1;
    changed();
  });
  connect(marksGroup, &QButtonGroup::idClicked, this, [this](int id) {
    settings_.marks = CutMarks(id);
    changed();
  });
  connect(dpi_, &QComboBox::currentIndexChanged, this, [this](int i) {
    settings_.dpi = i == 0 ? kSheetEconomyDpi : kSheetOptimalDpi;
    changed();
  });
  // The unit only changes how the fields show the stored millimetres, so no recomposition follows.
  connect(units_, &QComboBox::currentIndexChanged, this, [this](int i) { setUnit(i == 1); });
  connect(zoom_, &QComboBox::textActivated, this, [this] { applyZoomChoice(); });
  for (LengthEdit* e : {topBottom_, leftRight_, spacing_}) {
    // Typing marks a change but composes nothing; the values are read only when editing finishes.
    connect(e, &LengthEdit::typed, this, [this] { isChange_ = true; });
    connect(e, &QAbstractSpinBox::editingFinished, this, &PrintWindow::takeTypedValues);
    connect(e, &LengthEdit::stepped, this, [this, e](int steps) { step(e, steps); });
  }
}

// Replaces the card and composes at once without waiting for the debounce timer.
void PrintWindow::open(QImage card, int bleedMm, int canvasDpi, bool forPrinting, bool inches) {
  card_ = std::move(card);
  bleedMm_ = std::max(0, bleedMm);
  // A negative bleed counts as 0, and a missing or non-positive canvas dpi as 600.
  canvasDpi_ = canvasDpi > 0 ? canvasDpi : 600;
  printButton_->setEnabled(forPrinting);
  QFont f = saveButton_->font();
  // Bold marks the save button as the main action when the window is opened for saving.
  f.setBold(!forPrinting);
  saveButton_->setFont(f);
  {
    // Blocked so setUnit does not run; the unit is applied directly below and the fields are
    // rewritten once.
    const QSignalBlocker block(units_);
    units_->setCurrentIndex(inches ? 1 : 0);
  }
  lengths_.setInches(inches);
  showFields(true);
  timer_.stop();
  // Every opening fills the sheet: the count list of the last opening may belong to another
  // card.
  chosenCount_.reset();
  // An empty list makes countToCompose give 0, which this opening composes as a full sheet.
  refillCount(0);
  recompose();
  isChange_ = false;
}

// Copies the current settings and card for the composer. previewFit is the visible area the
// preview copy is prepared for.
SheetJob PrintWindow::job() const {
  SheetJob j;
  j.settings = settings_;
  j.card = card_;
  j.bleedMm = bleedMm_;
  j.canvasDpi = canvasDpi_;
  j.previewFit = scroll_->viewport()->size();
  return j;
}

// Each call pushes the composition 500 ms further out.
void PrintWindow::changed() { timer_.start(); }

// Consumes a pending choice. Otherwise it uses the list's current entry (index 3 gives 4), or 0
// when the list is empty.
int PrintWindow::countToCompose() {
  // The sheet uses the count chosen when it is composed; the list then shows the capacity.
  const int chosen = chosenCount_.value_or(count_->count() > 0 ? count_->currentIndex() + 1 : 0);
  chosenCount_.reset();
  return chosen;
}

// Stops the timer so a direct call such as open() does not compose twice.
void PrintWindow::recompose() {
  timer_.stop();
  settings_.count = countToCompose();
  // Remembered so applyResult can tell whether the user changed the spacing while this sheet was
  // composed.
  composedSpacingMm_ = settings_.spacingMm;
  progress_->setValue(0);
  composer_.request(job());
}

bool PrintWindow::composing() const { return timer_.isActive() || composer_.busy(); }

// Cancels any pending or running composition and repeats recompose's steps synchronously, so print
// and save work on a sheet of the current settings.
void PrintWindow::settle() {
  if (!composing()) return;
  timer_.stop();
  composer_.cancel();
  settings_.count = countToCompose();
  composedSpacingMm_ = settings_.spacingMm;
  WaitCursor wait;
  applyResult(composePrintSheet(settings_, card_, bleedMm_, canvasDpi_,
                                [this](int s) { progress_->setValue(s); }));
}

// A failed composition is reported and the sheet on show stays as it was.
void PrintWindow::applyResult(const SheetResult& r) {
  progress_->setValue(0);
  if (!r.status) {
    reporter_.failure(r.status);
    return;
  }
  // A sheet finished after the user went on typing or choosing describes older settings: what
  // the user entered since stays, and the next composition takes it.
  const bool newerEntry = timer_.isActive() || isChange_;
  maxSpacingMm_ = r.layout.maxSpacingMm;
  // The layout's spacing is adopted only when nothing newer was entered and the spacing asked for
  // is still the one in settings_. For example, if 12 mm was asked and the layout placed 8 mm, the
  // field then shows 8.
  if (!newerEntry && settings_.spacingMm == composedSpacingMm_ &&
      settings_.spacingMm != r.layout.spacingMm) {
    settings_.spacingMm = r.layout.spacingMm;
    spacing_->setText(lengths_.text(settings_.spacingMm));
  }
  sheetCards_ = r.placed;
  // The sheet's own paper, orientation and dpi are kept apart from settings_, so print and save
  // describe the sheet shown even if the controls change afterwards.
  sheetLandscape_ = settings_.landscape;
  sheetDpi_ = settings_.dpi;
  sheetPaper_ = settings_.paper;
  view_->setSheet(r.sheet, r.preview, r.previewZoom);
  fitZoom();
  refillCount(r.layout.capacity());
  Q_EMIT sheetShown();
}

// Blocked so that rebuilding the list triggers no handler. A capacity of 0 leaves the list empty
// with index -1.
void PrintWindow::refillCount(int capacity) {
  const QSignalBlocker block(count_);
  count_->clear();
  for (int i = 1; i <= capacity; ++i) count_->addItem(QString::number(i));
  // A count chosen while the sheet was composed stays chosen for the next composition.
  const int shown = chosenCount_ ? std::min(*chosenCount_, capacity) : capacity;
  count_->setCurrentIndex(shown - 1);
}

int PrintWindow::maxSpacingNow() const {
  // The largest spacing of the settings as they stand now, not of the sheet last composed
  // (which may be for another paper, or not there yet).
  if (card_.isNull()) return maxSpacingMm_;
  return sheetLayout(settings_, card_.size(), bleedMm_, canvasDpi_).maxSpacingMm;
}

void PrintWindow::showFields(bool force) {
  // Unforced calls leave the fields as typed while lengths_ keeps typed inches; forced calls
  // rewrite all three from settings_.
  if (lengths_.keepsTypedInches() && !force) return;
  const std::pair<LengthEdit*, int> fields[] = {{topBottom_, settings_.marginTopBottomMm},
                                                {leftRight_, settings_.marginLeftRightMm},
                                                {spacing_, settings_.spacingMm}};
  for (const auto& [edit, mm] : fields) edit->setText(lengths_.text(mm));
}

void PrintWindow::takeTypedValues() {
  // Leaving one field for another finishes both; the second finds nothing new.
  struct Field {
    LengthEdit* edit;
    int* mm;
    bool spacing;
  };
  // The order in which the fields are read differs by unit. When a field cannot be read, the
  // fields before it keep their new values and the rest keep their old ones.
  const Field inInches[] = {{spacing_, &settings_.spacingMm, true},
                            {topBottom_, &settings_.marginTopBottomMm, false},
                            {leftRight_, &settings_.marginLeftRightMm, false}};
  const Field inMm[] = {{spacing_, &settings_.spacingMm, true},
                        {leftRight_, &settings_.marginLeftRightMm, false},
                        {topBottom_, &settings_.marginTopBottomMm, false}};
  // The spacing's largest value depends on the margins taken with it; it is corrected once
  // every field is taken (or the taking stops at a refused field).
  const auto correctSpacing = [this] {
    const int corrected = std::clamp(settings_.spacingMm, 0, maxSpacingNow());
    if (corrected == settings_.spacingMm) return;
    settings_.spacingMm = corrected;
    spacing_->setText(lengths_.text(corrected));
  };
  const bool inches = lengths_.inches();
  for (const Field& f : inches ? inInches : inMm) {
    const std::optional<int> mm = lengths_.read(f.edit->text());
    if (!mm) {
      reporter_.failure(
          inches ? Status::failure(
                       namedText(NamedText::MSG_NOT_A_NUMBER).arg(f.edit->text()),
                       QStringLiteral("The field %1 holds no decimal number.").arg(f.edit->objectName()))
                 : Status::failure(
                       namedText(NamedText::MSG_NOT_A_WHOLE_NUMBER).arg(f.edit->text()),
                       QStringLiteral("The field %1 holds no whole number.").arg(f.edit->objectName())));
      correctSpacing();
      return;
    }
    // Margins are capped at kMaxSheetMarginMm here. The spacing is uncapped until correctSpacing
    // clamps it to the largest spacing the just-taken margins allow.
    const int limit = f.spacing ? std::numeric_limits<int>::max() : kMaxSheetMarginMm;
    // When take reports true, the field is rewritten from the stored millimetres.
    if (lengths_.take(*f.mm, *mm, 0, limit)) f.edit->setText(lengths_.text(*f.mm));
  }
  correctSpacing();
  showFields();
  // Finishing an edit with nothing typed, such as a focus change, does not recompose.
  if (isChange_) changed();
}

void PrintWindow::step(LengthEdit* edit, int steps) {
  // Any edit other than spacing and top-bottom is taken as the left-right margin.
  int* mm = edit == spacing_     ? &settings_.spacingMm
            : edit == topBottom_ ? &settings_.marginTopBottomMm
                                 : &settings_.marginLeftRightMm;
  // The spacing steps only up to what the current margins and paper allow.
  const int limit = edit == spacing_ ? maxSpacingNow() : kMaxSheetMarginMm;
  const bool moved = LengthFieldModel::step(*mm, steps, 0, limit);
  showFields(true);
  // The fields are rewritten either way, but only a value that actually moved schedules a
  // composition.
  if (moved) changed();
}

void PrintWindow::setUnit(bool inches) {
  lengths_.setInches(inches);
  showFields(true);
}

void PrintWindow::fitZoom() {
  const QImage& s = view_->sheet();
  if (s.isNull()) return;
  // Picks the zoom at which the whole sheet fits the visible area; with no sheet the zoom is left
  // alone.
  view_->setZoom(fittingZoom(s.size(), scroll_->viewport()->size()));
}

void PrintWindow::applyZoomChoice() {
  const QString text = zoom_->currentText().trimmed();
  // The first item is "auto" only while its text is unchanged; text typed over it is read as a
  // number.
  if (zoom_->currentIndex() == 0 && text == zoom_->itemText(0)) {
    fitZoom();
    return;
  }
  bool ok = false;
  const int percent = text.toInt(&ok);
  // For example, "150" gives 1.5, while text that is not a positive whole number such as "abc"
  // gives 0.6.
  view_->setZoom((ok && percent > 0 ? percent : 60) / 100.0);
}

Status PrintWindow::printSheet(QPrinter& printer, const QImage& sheet, int dpi, bool landscape) {
  // With a null sheet or no positive dpi there is no natural size to print at, so nothing reaches
  // the printer.
  if (sheet.isNull() || dpi <= 0)
    return Status::failure(namedText(NamedText::MSG_NO_SHEET), QStringLiteral("Empty sheet."));
  printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // Full page with zero margins lets drawSheet centre the sheet on the whole paper rather than on
  // a printable area.
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter p;
  if (!p.begin(&printer))
    return Status::failure(namedText(NamedText::MSG_PRINT_NOT_STARTED),
                           QStringLiteral("The printer refused the job."));
  drawSheet(p, printer, sheet, dpi);
  if (!p.end())
    return Status::failure(namedText(NamedText::MSG_PRINT_NOT_FINISHED),
                           QStringLiteral("The print job failed."));
  return {};
}

// Drops the sheet and card so their memory is freed while the window is closed; settings_ and the
// remembered save choices stay.
void PrintWindow::done(int result) {
  timer_.stop();
  composer_.cancel();
  view_->setSheet(QImage());
  card_ = QImage();
  sheetCards_ = 0;
  QDialog::done(result);
}

bool PrintWindow::print() {
  // Settling first prints the sheet of the latest settings; without a sheet no dialog is shown and
  // false is returned.
  settle();
  if (view_->sheet().isNull()) return false;
  std::unique_ptr<QPrinter> printer = hooks_.makePrinter();
  // After settle() the current paper is the composed one. With no paper set, the printer keeps its
  // own page size.
  if (settings_.paper) printer->setPageSize(pageSizeOf(*settings_.paper));
  printer->setPageOrientation(sheetLandscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!hooks_.printDialog(*printer)) return false;
  Status s;
  {
    WaitCursor wait;
    s = printSheet(*printer, view_->sheet(), sheetDpi_, sheetLandscape_);
  }
  // Only failures are reported; a cancelled print dialog returned false earlier without a message.
  if (!s) reporter_.failure(s);
  return s.ok();
}

QString PrintWindow::save(SheetSaveEntry entry) {
  SheetSaveRequest request;
  request.filters = saveFilters();
  request.selectedFilter = entryFilter(entry);
  // Falls back to the user's pictures folder until a save has succeeded once.
  request.directory = lastDirectory_.isEmpty()
                          ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                          : lastDirectory_;
  const std::optional<SheetSaveChoice> choice = hooks_.saveDialog(request);
  if (!choice || choice->path.trimmed().isEmpty()) return {};
  // The chosen filter decides the format, not the menu entry; an out-of-range index falls to the
  // nearest end of kSaveFormats.
  const int index = std::clamp(choice->filterIndex, 0, int(std::size(kSaveFormats)) - 1);
  const ImageFileFormat format = kSaveFormats[index];
  // The entry's quality; a JPEG chosen in the dialog from another entry takes the last one set.
  int quality = lastJpegQuality_;
  // JPEG entries set and remember their quality. For example, PDF chosen from the menu but JPEG
  // picked in the dialog writes at the last remembered quality, 80 at first.
  if (const auto q = entryQuality(entry)) {
    quality = *q;
    lastJpegQuality_ = *q;
  }
  // An empty result means the target was refused, and nothing is written.
  const QString path = settleSaveTarget(choice->path, format, reporter_);
  if (path.isEmpty()) return {};
  // Settled only after the dialog, so changes waiting during the dialog are in the sheet that gets
  // written.
  settle();
  Status s;
  {
    WaitCursor wait;
    // The sheet as it was composed: a PDF page is its paper.
    SheetSettings shown = settings_;
    shown.paper = sheetPaper_;
    shown.landscape = sheetLandscape_;
    shown.dpi = sheetDpi_;
    s = writeSheetFile(view_->sheet(), shown, path, format, quality);
  }
  if (!s) {
    reporter_.failure(s);
    return {};
  }
  // Only a successful write moves the next dialog's starting folder.
  lastDirectory_ = QFileInfo(path).absolutePath();
  return path;
}

}  // namespace tisnar
