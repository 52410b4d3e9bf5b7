// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/grid_page.h"

#include "texts/window_texts.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include "editor/numeric_edit.h"
#include <QVBoxLayout>

namespace tisnar {

namespace {
// `prefix` keeps the names of the two groups apart ("HorzShow", "VertShow").
QGroupBox* lineGroup(const QString& prefix, const QString& title, QCheckBox*& show, QCheckBox*& snap,
                     QRadioButton*& first, QRadioButton*& second, const QString& firstText,
                     const QString& secondText) {
  // The out-parameters receive the created controls so the page keeps pointers to them. Each
  // object name is the prefix plus a fixed suffix, for example "VertSnap".
  auto* box = new QGroupBox(title);
  box->setObjectName(prefix + QStringLiteral("Box"));
  auto* v = new QVBoxLayout(box);
  show = new QCheckBox(QStringLiteral("Показывать"));
  show->setObjectName(prefix + QStringLiteral("Show"));
  snap = new QCheckBox(QStringLiteral("Привязка к сетке"));
  snap->setObjectName(prefix + QStringLiteral("Snap"));
  auto* align = new QGroupBox(QStringLiteral("Выровнять"));
  align->setObjectName(prefix + QStringLiteral("Align"));
  auto* h = new QHBoxLayout(align);
  first = new QRadioButton(firstText);
  first->setObjectName(prefix + QStringLiteral("First"));
  second = new QRadioButton(secondText);
  second->setObjectName(prefix + QStringLiteral("Second"));
  // The button group, owned by the align box, makes the two radio buttons exclusive, so exactly
  // one edge is checked once the first is set.
  auto* group = new QButtonGroup(align);
  group->addButton(first);
  group->addButton(second);
  first->setChecked(true);
  h->addWidget(first);
  h->addWidget(second);
  h->addStretch();
  v->addWidget(show);
  v->addWidget(snap);
  v->addWidget(align);
  return box;
}
}  // namespace

GridPage::GridPage(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  auto* hint = named(new QLabel(QStringLiteral(
      "Сетка позволяет легко выравнивать\nобъекты по вертикали и горизонтали.\n"
      "Включите привязку к сетке и перемещайте\nнужные объекты с помощью мыши.")), "GridHint");
  hint->setWordWrap(true);
  v->addWidget(hint);

  auto* countRow = new QHBoxLayout;
  countRow->addWidget(named(new QLabel(QStringLiteral("Число линий сетки")), "GridCountLabel"));
  // Typing is checked against 1..50; the arrows give 15..50.
  count_ = new NumericEdit(1, 50, 15, 50, settings_.lineCount);
  count_->setObjectName(QStringLiteral("GridCount"));
  countRow->addWidget(count_);
  countRow->addStretch();
  v->addLayout(countRow);

  v->addWidget(lineGroup(QStringLiteral("Horz"), QStringLiteral("Горизонтальные линии"), showH_, snapH_, top_, bottom_,
                         QStringLiteral("Сверху"), QStringLiteral("Снизу")));
  v->addWidget(lineGroup(QStringLiteral("Vert"), QStringLiteral("Вертикальные линии"), showV_, snapV_, left_, right_,
                         QStringLiteral("Слева"), QStringLiteral("Справа")));

  auto* buttons = new QHBoxLayout;
  on_ = named(new QPushButton(QStringLiteral("Включить сетку")), "On");
  off_ = named(new QPushButton(QStringLiteral("Отключить сетку")), "Off");
  buttons->addWidget(on_);
  buttons->addWidget(off_);
  v->addLayout(buttons);
  v->addStretch();

  // Every toggle reads all controls afresh. Switching a radio pair toggles both buttons, one off
  // and one on, so readControls runs twice and `changed` is emitted twice.
  for (QCheckBox* c : {showH_, snapH_, showV_, snapV_})
    connect(c, &QCheckBox::toggled, this, &GridPage::readControls);
  for (QRadioButton* r : {top_, bottom_, left_, right_})
    connect(r, &QRadioButton::toggled, this, &GridPage::readControls);
  // The grid is redrawn on Enter or a released arrow, not on every keystroke.
  connect(count_, &NumericEdit::applied, this, &GridPage::readControls);
  connect(on_, &QPushButton::clicked, this, &GridPage::enableGrid);
  connect(off_, &QPushButton::clicked, this, &GridPage::disableGrid);
  // The grid starts off, and gridEnabled reads that from the two buttons. Only On may be pressed
  // at first.
  off_->setEnabled(false);
}

void GridPage::load(const GridSettings& s) {
  // Each control's signals are blocked until this array leaves scope, so the setChecked and load
  // calls below never reach readControls.
  const QSignalBlocker blockers[] = {QSignalBlocker(count_), QSignalBlocker(showH_), QSignalBlocker(snapH_),
                                     QSignalBlocker(top_),   QSignalBlocker(bottom_), QSignalBlocker(showV_),
                                     QSignalBlocker(snapV_), QSignalBlocker(left_),  QSignalBlocker(right_)};
  settings_ = s;
  count_->load(s.lineCount);
  showH_->setChecked(s.showHorizontal);
  snapH_->setChecked(s.snapHorizontal);
  (s.snapBottom ? bottom_ : top_)->setChecked(true);
  showV_->setChecked(s.showVertical);
  snapV_->setChecked(s.snapVertical);
  (s.snapRight ? right_ : left_)->setChecked(true);
}

void GridPage::readControls() {
  // The value starts from a default GridSettings, so any field not read from a control takes its
  // default here rather than the loaded value.
  GridSettings s;
  // value() is the spin box's committed value, not typedValue(). Text still being typed does not
  // count until Enter or focus loss.
  s.lineCount = count_->value();
  s.showHorizontal = showH_->isChecked();
  s.snapHorizontal = snapH_->isChecked();
  s.snapBottom = bottom_->isChecked();
  s.showVertical = showV_->isChecked();
  s.snapVertical = snapV_->isChecked();
  s.snapRight = right_->isChecked();
  settings_ = s;
  Q_EMIT changed(settings_);
}

void GridPage::enableGrid() {
  // The line count and snap edges are kept; only the four show and snap flags change. load runs
  // under its blockers, so `changed` is emitted once, explicitly, below.
  GridSettings s = settings_;
  s.showHorizontal = s.showVertical = s.snapHorizontal = s.snapVertical = true;
  load(s);
  on_->setEnabled(false);
  off_->setEnabled(true);
  // After enabling, only disabling is possible: (canEnable, canDisable) = (false, true).
  Q_EMIT gridCommandsChanged(false, true);
  Q_EMIT changed(settings_);
}

void GridPage::disableGrid() {
  GridSettings s = settings_;
  s.showHorizontal = s.showVertical = s.snapHorizontal = s.snapVertical = false;
  load(s);
  on_->setEnabled(true);
  off_->setEnabled(false);
  Q_EMIT gridCommandsChanged(true, false);
  Q_EMIT changed(settings_);
}

// This is derived from the On button rather than from settings_. Ticking the check boxes by hand
// does not change it; only enableGrid and disableGrid do.
bool GridPage::gridEnabled() const { return !on_->isEnabled(); }

}  // namespace tisnar
