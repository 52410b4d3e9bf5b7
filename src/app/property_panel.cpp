// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/property_panel.h"

#include "texts/named_texts.h"

#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tisnar {

namespace {

// Four header sections side by side, drawn by the style as a table header is.
class PanelHeader : public QWidget {
 public:
  // Every one of the four sections gets the same caption. The font is 82% of the widget's default,
  // and the height is the font's line height plus 10 px; for example, a 13 px line gives 23 px.
  explicit PanelHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanelHeader"));
    for (QString& caption : captions_) caption = fixed_text::kPanelHeaderCaption.toString();
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.82);
    setFont(small);
    setFixedHeight(fontMetrics().height() + 10);
  }

  QStringList captions() const { return {captions_[0], captions_[1], captions_[2], captions_[3]}; }

 protected:
  // Each section's edges come from integer division of the width, so the sections tile it with no
  // gap. Example: width 322 gives edges 0, 80, 161, 241 and 322, that is widths 80, 81, 80 and 81.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int n = 4;
    for (int i = 0; i < n; ++i) {
      const int left = width() * i / n;
      const int right = width() * (i + 1) / n;
      QStyleOptionHeader option;
      option.initFrom(this);
      option.rect = QRect(left, 0, right - left, height());
      option.section = i;
      // The first and last sections are marked as ends, so the style draws their borders as the
      // edges of one header.
      option.position = i == 0       ? QStyleOptionHeader::Beginning
                        : i == n - 1 ? QStyleOptionHeader::End
                                     : QStyleOptionHeader::Middle;
      option.textAlignment = Qt::AlignCenter;
      // Captions too long for a section are cut with an ellipsis, leaving 4 px of margin.
      option.text = fontMetrics().elidedText(captions_[i], Qt::ElideRight, right - left - 4);
      style()->drawControl(QStyle::CE_Header, &option, &p, this);
    }
  }

 private:
  QString captions_[4];
};

// Returns the inner page, not the scroll area. With widgetResizable the page follows the
// viewport's width, and with the horizontal bar off the content scrolls only vertically.
QWidget* scrollingPage(QTabWidget* tabs, const QString& name) {
  auto* scroll = new QScrollArea(tabs);
  scroll->setObjectName(name + QStringLiteral("Scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* page = new QWidget(scroll);
  page->setObjectName(name);
  page->setAutoFillBackground(false);
  scroll->setWidget(page);
  scroll->viewport()->setAutoFillBackground(false);
  return page;
}

// QScrollArea::setWidget puts the page inside the viewport, so the page's grandparent is the
// scroll area. This holds only for pages made by scrollingPage.
QWidget* scrollOf(QWidget* page) { return page->parentWidget()->parentWidget(); }

}  // namespace

PropertyPanel::PropertyPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PropertyPanel"));
  // kWidth is fixed, so the panel never stretches with the window.
  setFixedWidth(kWidth);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  header_ = new PanelHeader(this);
  layout->addWidget(header_);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl"));
  tabs_->setDocumentMode(false);
  tabs_->tabBar()->setExpanding(false);
  const QString names[3] = {QStringLiteral("BackgroundPage"), QStringLiteral("ObjectPage"),
                            QStringLiteral("GridPage")};
  const QString captions[3] = {QStringLiteral("Фон"), QStringLiteral("Объект"),
                               QStringLiteral("Сетка")};
  // Tab indices are used directly as Page values, so this order must match the enum: background,
  // object, grid.
  for (int i = 0; i < 3; ++i) {
    pages_[i] = scrollingPage(tabs_, names[i]);
    tabs_->addTab(scrollOf(pages_[i]), captions[i]);
  }
  // The object tab stays hidden until something makes it visible.
  tabs_->setTabVisible(ObjectPage, false);
  layout->addWidget(tabs_, 1);
}

void PropertyPanel::setObjectTabVisible(bool visible) {
  // Left on its own, the tab bar would move from a hidden object page to the next one, the
  // grid's; with no object the card's own page is the one that follows.
  if (!visible && tabs_->currentIndex() == ObjectPage) tabs_->setCurrentIndex(BackgroundPage);
  tabs_->setTabVisible(ObjectPage, visible);
}

bool PropertyPanel::isObjectTabVisible() const { return tabs_->isTabVisible(ObjectPage); }

void PropertyPanel::setObjectTabCaption(const QString& caption) {
  tabs_->setTabText(ObjectPage, caption);
}

void PropertyPanel::showPage(Page page) {
  // The tab is shown first, so that the object page is a visible tab when it becomes current.
  if (page == ObjectPage) setObjectTabVisible(true);
  tabs_->setCurrentIndex(page);
}

PropertyPanel::Page PropertyPanel::currentPage() const { return Page(tabs_->currentIndex()); }

QStringList PropertyPanel::headerCaptions() const {
  // The cast holds because the constructor always makes header_ a PanelHeader.
  return static_cast<PanelHeader*>(header_)->captions();
}

}  // namespace tisnar
