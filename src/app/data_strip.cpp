// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_strip.h"

#include "texts/named_texts.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tisnar {

/// The frame behind a data-field edit: 2 pixels larger on every side, drawn only while its
/// field's text is the selection.
class FieldFrame : public QWidget {
 public:
  // The 2-pixel margins leave a ring between the frame's edge and the edit that DataStrip's
  // constructor later adds to this layout. Only that ring shows the highlight colour.
  explicit FieldFrame(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
  }

  // An unchanged value returns early and skips the repaint, which matters because
  // setHighlightedField sets every frame each time it is called.
  void setHighlighted(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    update();
  }
  bool isHighlighted() const { return highlighted_; }

 protected:
  // The fill covers the whole frame, but the child edit paints over its inside, so only the
  // 2-pixel margin shows. An unhighlighted frame paints nothing and lets the strip's background
  // through.
  void paintEvent(QPaintEvent*) override {
    if (!highlighted_) return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 128, 255));
  }

 private:
  bool highlighted_ = false;
};

namespace {

// With eleven fields, indices 0..4 fill rows 0..4 of the left grid and indices 5..10 fill rows
// 0..5 of the right grid. Row 5 of the left grid is then free for the logo row.
constexpr int kLeftColumnFields = 5;  // vnCompany .. vnSite; the person side follows

QLabel* fieldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// Builds the strip in one pass: the database column, a divider, then two grids of labelled edits
// and the logo row. The database buttons and the logo commands are attached later by
// setDatabaseActions and setLogoActions.
DataStrip::DataStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DataStrip"));
  setFixedHeight(kHeight);

  // A light panel with a hairline border sets the data apart from the canvas above it.
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(QStringLiteral(
      "QWidget#DataStrip { background: #fbfcfd; border: 1px solid #d3d9e0; border-radius: 4px; }"));

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(6, 6, 12, 6);
  outer->setSpacing(12);

  databaseColumn_ = new QWidget(this);
  databaseColumn_->setObjectName(QStringLiteral("DatabaseButtons"));
  auto* dbLayout = new QVBoxLayout(databaseColumn_);
  dbLayout->setContentsMargins(0, 0, 0, 0);
  dbLayout->setSpacing(2);
  outer->addWidget(databaseColumn_);

  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::VLine);
  divider->setFrameShadow(QFrame::Sunken);
  outer->addWidget(divider);

  // Both grids get stretch 1 in the outer layout, so they share the width equally. Column 1 of
  // each holds the edits and takes the extra width, while the label column keeps its natural size.
  QGridLayout* columns[2] = {new QGridLayout, new QGridLayout};
  for (QGridLayout* grid : columns) {
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid, 1);
  }

  // Each field goes to a grid and row taken from its index. For example, i = 7 is not below 5, so
  // it lands in the right grid at row 7 - 5 = 2.
  for (int i = 0; i < int(kDataFields.size()); ++i) {
    const DataFieldInfo& field = kDataFields[size_t(i)];
    const bool left = i < kLeftColumnFields;
    const int row = left ? i : i - kLeftColumnFields;
    QGridLayout* grid = columns[left ? 0 : 1];

    auto* frame = new FieldFrame(this);
    auto* edit = new QLineEdit(frame);
    // The key as object name is what edit(), setHighlightedField and the editor binding look
    // fields up by. The "tag" property is how eventFilter tells a data-field edit from anything
    // else it watches.
    edit->setObjectName(field.key.toString());
    edit->setProperty("tag", field.tag);
    // The strip filters each edit's events itself, so presses and key releases become fieldPressed
    // and fieldKeyReleased without subclassing QLineEdit.
    edit->installEventFilter(this);
    frame->layout()->addWidget(edit);
    frame->setObjectName(field.key.toString() + QStringLiteral("Frame"));

    QLabel* label = fieldLabel(field.label.toString(), this);
    // As the label's buddy, the edit receives focus when the label's mnemonic is used.
    label->setBuddy(edit);
    label->setObjectName(field.key.toString() + QStringLiteral("Label"));
    grid->addWidget(label, row, 0);
    grid->addWidget(frame, row, 1);
    // edits_ and frames_ are appended together, so index i names the same field in both lists.
    // setHighlightedField and highlightedField depend on this pairing.
    edits_ << edit;
    frames_ << frame;
  }

  // The logo row lies under the company side.
  auto* logoRow = new QHBoxLayout;
  logoRow->setSpacing(6);
  logoRow->setContentsMargins(4, 0, 0, 0);
  logoNone_ = new QRadioButton(QStringLiteral("Нет"), this);
  logoNone_->setObjectName(QStringLiteral("NoLogo"));
  // "Нет" starts checked, so the group always has one choice before any logo command is used.
  logoNone_->setChecked(true);
  logoFile_ = new QRadioButton(this);
  logoFile_->setObjectName(QStringLiteral("FileLogo"));
  logoCatalogue_ = new QRadioButton(this);
  logoCatalogue_->setObjectName(QStringLiteral("CatLogo"));
  logoFileButton_ = new QPushButton(QStringLiteral("Из файла"), this);
  logoFileButton_->setObjectName(QStringLiteral("LogoFromFile"));
  logoCatalogueButton_ = new QPushButton(QStringLiteral("Из каталога"), this);
  logoCatalogueButton_->setObjectName(QStringLiteral("LogoFromCatalogue"));
  // A QButtonGroup is exclusive by default, so checking one of the three radio buttons unchecks
  // the other two. The two push buttons stay outside the group.
  auto* group = new QButtonGroup(this);
  for (QRadioButton* r : {logoNone_, logoFile_, logoCatalogue_}) group->addButton(r);
  logoRow->addWidget(logoNone_);
  logoRow->addSpacing(8);
  logoRow->addWidget(logoFile_);
  logoRow->addWidget(logoFileButton_);
  logoRow->addSpacing(8);
  logoRow->addWidget(logoCatalogue_);
  logoRow->addWidget(logoCatalogueButton_);
  logoRow->addStretch(1);
  QLabel* logoLabel = fieldLabel(QStringLiteral("Логотип"), this);
  logoLabel->setObjectName(QStringLiteral("LogoLabel"));
  // Row kLeftColumnFields (5) is the first free row of the left grid, directly under the last
  // company-side field.
  columns[0]->addWidget(logoLabel, kLeftColumnFields, 0);
  columns[0]->addLayout(logoRow, kLeftColumnFields, 1);
  // Every logo control starts disabled. setLogoActions later ties their enabled state to the logo
  // actions.
  for (QWidget* w : {static_cast<QWidget*>(logoNone_), static_cast<QWidget*>(logoFile_),
                     static_cast<QWidget*>(logoCatalogue_), static_cast<QWidget*>(logoFileButton_),
                     static_cast<QWidget*>(logoCatalogueButton_)}) {
    w->setEnabled(false);
  }
  // The right grid has six field rows, and the left has five plus the logo row. Giving rows 0..5
  // the same minimum height of 30 lines the two columns up row by row.
  for (QGridLayout* grid : columns) {
    for (int row = 0; row < 6; ++row) grid->setRowMinimumHeight(row, 30);
  }
}

// Buttons are stacked top to bottom in list order, each driven by its action through
// setDefaultAction. The stretch added after them keeps them at the top of the column.
void DataStrip::setDatabaseActions(const QList<QAction*>& actions) {
  for (QAction* action : actions) {
    auto* button = new QToolButton(databaseColumn_);
    button->setDefaultAction(action);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    button->setAutoRaise(true);
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(44, 44);
    databaseColumn_->layout()->addWidget(button);
  }
  // The static_cast holds because the constructor gave databaseColumn_ a QVBoxLayout.
  static_cast<QVBoxLayout*>(databaseColumn_->layout())->addStretch(1);
}

void DataStrip::setLogoActions(QAction* fromFile, QAction* fromCatalogue) {
  // sync copies each action's enabled state onto its radio button and push button. "Нет" stays
  // usable while either action is.
  auto sync = [this, fromFile, fromCatalogue] {
    logoFile_->setEnabled(fromFile->isEnabled());
    logoFileButton_->setEnabled(fromFile->isEnabled());
    logoCatalogue_->setEnabled(fromCatalogue->isEnabled());
    logoCatalogueButton_->setEnabled(fromCatalogue->isEnabled());
    logoNone_->setEnabled(fromFile->isEnabled() || fromCatalogue->isEnabled());
  };
  // QAction::changed fires whenever an action's enabled state changes, among other properties, so
  // the logo row keeps following the actions.
  connect(fromFile, &QAction::changed, this, sync);
  connect(fromCatalogue, &QAction::changed, this, sync);
  // Only the push buttons trigger the commands. The file and catalogue radio buttons are not
  // connected here.
  connect(logoFileButton_, &QPushButton::clicked, fromFile, &QAction::trigger);
  connect(logoCatalogueButton_, &QPushButton::clicked, fromCatalogue, &QAction::trigger);
  // The changed signal reports only later changes, so sync runs once now to match the actions'
  // current state.
  sync();
}

// Linear search over the edits by object name; a key that no edit carries gives nullptr.
QLineEdit* DataStrip::edit(QStringView key) const {
  for (QLineEdit* e : edits_) {
    if (e->objectName() == key) return e;
  }
  return nullptr;
}

QLineEdit* DataStrip::editForTag(int tag) const {
  // Tags are taken as consecutive from the first field's tag. With a first tag T, tag T+3 gives
  // edits_[3]; tags below T or past the last edit give nullptr.
  const int index = tag - kDataFields.front().tag;
  return index >= 0 && index < edits_.size() ? edits_[index] : nullptr;
}

QList<QLineEdit*> DataStrip::edits() const { return edits_; }

void DataStrip::setHighlightedField(QStringView key) {
  // Each frame is switched on only when its edit's key equals the given one, so an empty or
  // unknown key switches every frame off.
  for (int i = 0; i < edits_.size(); ++i) frames_[i]->setHighlighted(edits_[i]->objectName() == key);
}

QString DataStrip::highlightedField() const {
  for (int i = 0; i < edits_.size(); ++i) {
    // Frames are scanned in tag order and the first highlighted one wins; no highlighted frame
    // gives an empty string.
    if (frames_[i]->isHighlighted()) return edits_[i]->objectName();
  }
  return {};
}

bool DataStrip::eventFilter(QObject* watched, QEvent* event) {
  // Only these two event types are reported, and only from objects carrying a "tag" property,
  // which the constructor sets on each data-field edit.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyRelease) {
    const QVariant tag = watched->property("tag");
    if (tag.isValid()) {
      if (event->type() == QEvent::MouseButtonPress) {
        Q_EMIT fieldPressed(tag.toInt());
      } else {
        Q_EMIT fieldKeyReleased(tag.toInt());
      }
    }
  }
  // The event always continues to the edit, so the press still places the cursor and the key is
  // still typed; the signals only add a notification.
  return QWidget::eventFilter(watched, event);
}

}  // namespace tisnar
