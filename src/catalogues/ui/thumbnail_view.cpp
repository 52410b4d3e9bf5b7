// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/ui/thumbnail_view.h"

#include "platform/plain_text.h"
#include "texts/window_texts.h"
#include <QFileInfo>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tisnar {

namespace {

constexpr int kFrame = 3;
constexpr int kSpacing = 6;
constexpr int kPathRole = Qt::UserRole;
constexpr int kThumbRole = Qt::UserRole + 1;

/// Draws the thumbnail alone, on white, with the red frame around the chosen one.
class ThumbnailDelegate : public QStyledItemDelegate {
 public:
  ThumbnailDelegate(QSize size, QObject* parent) : QStyledItemDelegate(parent), size_(size) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect cell = option.rect;
    p->fillRect(cell, Qt::white);
    const QRect thumbRect(cell.left() + kFrame, cell.top() + kFrame, size_.width(), size_.height());
    const QImage thumb = index.data(kThumbRole).value<QImage>();
    if (!thumb.isNull()) p->drawImage(thumbRect, thumb);
    if (option.state & QStyle::State_Selected) {
      QPen pen(Qt::red, kFrame);
      pen.setJoinStyle(Qt::MiterJoin);
      p->setPen(pen);
      p->setBrush(Qt::NoBrush);
      p->drawRect(
          QRectF(thumbRect).adjusted(-kFrame / 2.0, -kFrame / 2.0, kFrame / 2.0, kFrame / 2.0));
    }
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return size_ + QSize(2 * kFrame, 2 * kFrame);
  }

 private:
  QSize size_;
};

}  // namespace

PictureThumbnailView::PictureThumbnailView(QSize thumbnailSize, QWidget* parent)
    : QListWidget(parent), loader_(thumbnailSize) {
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setUniformItemSizes(true);
  setSpacing(kSpacing);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setProperty(kDataTextProperty, true);  // file names
  setItemDelegate(new ThumbnailDelegate(thumbnailSize, this));
  setGridSize(thumbnailSize + QSize(2 * kFrame + kSpacing, 2 * kFrame + kSpacing));
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  connect(&loader_, &ThumbnailLoader::ready, this, &PictureThumbnailView::deliver);
  connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item) Q_EMIT pathChosen(item->data(kPathRole).toString());
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    Q_EMIT pathActivated(item->data(kPathRole).toString());
  });
}

void PictureThumbnailView::showFiles(const QStringList& paths) {
  {
    const QSignalBlocker block(this);
    clear();
  }
  items_.clear();
  shown_ = 0;
  // Every file gets its place at once, in name order; thumbnails fill in as they come.
  setUpdatesEnabled(false);
  for (const QString& path : paths) {
    auto* item = new QListWidgetItem(this);
    item->setData(kPathRole, path);
    item->setToolTip(plainToolTip(QFileInfo(path).fileName()));
    items_.insert(path, item);
  }
  setUpdatesEnabled(true);
  loader_.request(paths);
}

QString PictureThumbnailView::currentPath() const {
  const QListWidgetItem* item = currentItem();
  return item && item->isSelected() ? item->data(kPathRole).toString() : QString();
}

void PictureThumbnailView::setCurrentPath(const QString& path) {
  if (QListWidgetItem* item = items_.value(path)) {
    const QSignalBlocker block(this);
    setCurrentItem(item);
    scrollToItem(item);
  }
}

void PictureThumbnailView::removePath(const QString& path) {
  QListWidgetItem* item = items_.take(path);
  if (!item) return;
  if (!item->data(kThumbRole).isNull()) --shown_;
  delete item;
}

void PictureThumbnailView::deliver(const QList<ThumbnailLoader::Item>& items) {
  for (const ThumbnailLoader::Item& it : items) {
    QListWidgetItem* item = items_.value(it.path);
    if (!item) continue;
    if (it.thumbnail.isNull()) {
      removePath(it.path);  // a file that cannot be read is left out
      continue;
    }
    item->setData(kThumbRole, it.thumbnail);
    ++shown_;
  }
}

}  // namespace tisnar
