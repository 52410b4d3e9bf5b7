// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/ui/thumbnail_view.h"

#include "platform/plain_text.h"
#include "texts/window_texts.h"
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tisnar {

namespace {

// The path is stored under Qt::UserRole and the thumbnail image under UserRole + 1; the delegate
// and the view share these roles.
constexpr int kFrame = ThumbnailView::kFrameWidth;
constexpr int kCardSpacing = 10;
constexpr int kPictureSpacing = 6;
constexpr int kPathRole = Qt::UserRole;
constexpr int kThumbRole = Qt::UserRole + 1;

/// Draws the thumbnail alone, with a red frame around the chosen one: the toolkit's own
/// selection highlight would tint the picture. Cards (no fixed size) are as high as their
/// picture and show a thin grey edge, so that a white card on a white view still shows;
/// pictures are drawn into cells of one size on white.
class ThumbnailDelegate : public QStyledItemDelegate {
 public:
  // An invalid fixedSize (the default QSize()) selects the card drawing; a valid one selects the
  // fixed picture cells.
  ThumbnailDelegate(QSize fixedSize, QObject* parent) : QStyledItemDelegate(parent), size_(fixedSize) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QImage thumb = index.data(kThumbRole).value<QImage>();
    const bool chosen = option.state & QStyle::State_Selected;
    QPen frame(Qt::red, kFrame);
    frame.setJoinStyle(Qt::MiterJoin);
    // A pen is centred on its path, so shifting the rectangle by half the frame width puts the
    // whole stroke inside the kFrame margin.
    const qreal half = kFrame / 2.0;
    // For pictures, sizeHint adds kFrame on every side. With a 100x80 size the cell is 106x86, the
    // image fills (3,3)-(103,83), and the red stroke covers 0..3 and 103..106.
    if (size_.isValid()) {
      const QRect cell = option.rect;
      p->fillRect(cell, Qt::white);
      const QRect thumbRect(cell.left() + kFrame, cell.top() + kFrame, size_.width(), size_.height());
      if (!thumb.isNull()) p->drawImage(thumbRect, thumb);
      if (chosen) {
        p->setPen(frame);
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(thumbRect).adjusted(-half, -half, half, half));
      }
      return;
    }
    // A card's image is drawn unscaled at its own size from the inset corner; if there is no
    // image, the whole inset is filled grey.
    const QRect cell = option.rect.adjusted(kFrame, kFrame, -kFrame, -kFrame);
    if (thumb.isNull())
      p->fillRect(cell, QColor(0xC8, 0xC8, 0xC8));
    else
      p->drawImage(cell.topLeft(), thumb);
    if (!chosen) {
      p->setPen(QColor(0xC0, 0xC0, 0xC0));
      p->setBrush(Qt::NoBrush);
      // The 1-pixel grey edge is inset by one on the right and bottom so it lies on the image's
      // last pixels, or on the tile's when there is no image.
      p->drawRect(QRect(cell.topLeft(), thumb.isNull() ? cell.size() : thumb.size()).adjusted(0, 0, -1, -1));
    } else {
      p->setPen(frame);
      p->setBrush(Qt::NoBrush);
      // The chosen card's red frame follows option.rect, covering the same kFrame margin the inset
      // left free.
      p->drawRect(QRectF(option.rect).adjusted(half, half, -half, -half));
    }
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    if (size_.isValid()) return size_ + QSize(2 * kFrame, 2 * kFrame);
    const QImage thumb = index.data(kThumbRole).value<QImage>();
    // A card without a thumbnail gets a height of 150 * 4 / 7 = 85, so its tile is 156x91.
    const int h = thumb.isNull() ? ThumbnailView::kThumbnailWidth * 4 / 7 : thumb.height();
    return {ThumbnailView::kThumbnailWidth + 2 * kFrame, h + 2 * kFrame};
  }

 private:
  QSize size_;  ///< invalid for cards
};

/// A card's thumbnail, 150 pixels wide; null when the file cannot be read.
QImage cardThumbnail(const QString& file) {
  // Auto-transform applies the file's orientation tag, so portrait photos come out upright.
  QImageReader reader(file);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // A thumbnail is small; a huge picture posing as one is scaled while it is read.
  if (size.isValid() && size.width() > 0) {
    // For example, a 3000x2000 file gives h = 2000 * 150 / 3000 = 100 and is decoded straight at
    // 150x100. qMax keeps very wide files at least 1 pixel high.
    const int h = qMax(1, size.height() * ThumbnailView::kThumbnailWidth / size.width());
    // A file more than four times taller than wide (h over 600) is refused as if unreadable.
    if (h > ThumbnailView::kThumbnailWidth * 4) return {};
    reader.setScaledSize(QSize(ThumbnailView::kThumbnailWidth, h));
  }
  const QImage image = reader.read();
  if (image.isNull()) return {};
  // When the reader could not tell the size, the image is decoded whole and scaled to width here.
  return image.width() == ThumbnailView::kThumbnailWidth
             ? image
             : image.scaledToWidth(ThumbnailView::kThumbnailWidth, Qt::SmoothTransformation);
}

}  // namespace

// The shared constructor that both public constructors delegate to; an invalid thumbnailSize makes
// the delegate draw cards.
ThumbnailView::ThumbnailView(const QColor& background, QSize thumbnailSize, QWidget* parent)
    : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setProperty(kDataTextProperty, true);  // file names
  setItemDelegate(new ThumbnailDelegate(thumbnailSize, this));
  QPalette pal = palette();
  pal.setColor(QPalette::Base, background);
  setPalette(pal);
  setAutoFillBackground(true);
  // Clearing the list can make the current item null, and then no pathChosen goes out.
  connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item) Q_EMIT pathChosen(item->data(kPathRole).toString());
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    Q_EMIT pathActivated(item->data(kPathRole).toString());
  });
}

// Card view: tiles of differing heights wrap left to right and scroll only vertically, pixel by
// pixel.
ThumbnailView::ThumbnailView(const QColor& background, QWidget* parent)
    : ThumbnailView(background, QSize(), parent) {
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setSpacing(kCardSpacing);
  setUniformItemSizes(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Picture view: the grid is the cell plus both frames plus the spacing, so 100x80 thumbnails give
// a 112x92 grid. The loader's ready batches arrive in deliver.
ThumbnailView::ThumbnailView(QSize thumbnailSize, QWidget* parent)
    : ThumbnailView(Qt::white, thumbnailSize, parent) {
  loader_ = std::make_unique<ThumbnailLoader>(thumbnailSize);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setUniformItemSizes(true);
  setSpacing(kPictureSpacing);
  setGridSize(thumbnailSize + QSize(2 * kFrame + kPictureSpacing, 2 * kFrame + kPictureSpacing));
  connect(loader_.get(), &ThumbnailLoader::ready, this, &ThumbnailView::deliver);
}

ThumbnailView::~ThumbnailView() = default;

void ThumbnailView::showFiles(const QStringList& files) {
  // The hash and the count are reset before clear() deletes the items, so no stale pointer is left
  // in items_. A path listed twice keeps only its last item in items_.
  items_.clear();
  shown_ = 0;
  if (!loader_) {
    // Cards are few: each is read as it is listed, and one that cannot be read still shows.
    clear();
    for (const QString& file : files) {
      auto* item = new QListWidgetItem(this);
      item->setData(kPathRole, file);
      const QImage thumb = cardThumbnail(file);
      if (!thumb.isNull()) {
        item->setData(kThumbRole, thumb);
        ++shown_;
      }
      item->setToolTip(plainToolTip(QFileInfo(file).completeBaseName()));
      items_.insert(file, item);
    }
    return;
  }
  {
    // The blocker keeps currentItemChanged and the other signals silent while the old items go.
    const QSignalBlocker block(this);
    clear();
  }
  // Every file gets its place at once, in name order; thumbnails fill in as they come.
  setUpdatesEnabled(false);
  for (const QString& file : files) {
    auto* item = new QListWidgetItem(this);
    item->setData(kPathRole, file);
    item->setToolTip(plainToolTip(QFileInfo(file).fileName()));
    items_.insert(file, item);
  }
  setUpdatesEnabled(true);
  // The thumbnails come back later, in batches, through deliver.
  loader_->request(files);
}

QStringList ThumbnailView::files() const {
  QStringList list;
  for (int i = 0; i < count(); ++i) list << item(i)->data(kPathRole).toString();
  return list;
}

QString ThumbnailView::chosenFile() const {
  const QListWidgetItem* item = currentItem();
  // The current item counts only while it is also selected; a current item whose selection was
  // cleared gives an empty path.
  return item && item->isSelected() ? item->data(kPathRole).toString() : QString();
}

bool ThumbnailView::choose(const QString& file) {
  // The lookup goes through items_, so for a duplicated path only its last item can be chosen.
  QListWidgetItem* item = items_.value(file);
  if (!item) return false;
  setCurrentItem(item);
  item->setSelected(true);
  scrollToItem(item);
  return true;
}

void ThumbnailView::chooseQuietly(const QString& file) {
  if (QListWidgetItem* item = items_.value(file)) {
    // The blocker suppresses currentItemChanged, and with it pathChosen.
    const QSignalBlocker block(this);
    setCurrentItem(item);
    scrollToItem(item);
  }
}

void ThumbnailView::removeFile(const QString& file) {
  QListWidgetItem* item = items_.take(file);
  if (!item) return;
  // Only items that hold an image were counted in shown_, so only those lower it.
  if (!item->data(kThumbRole).isNull()) --shown_;
  // Deleting a QListWidgetItem also takes it out of the list.
  delete item;
}

QString ThumbnailView::firstFolder() const {
  return count() == 0 ? QString() : QFileInfo(item(0)->data(kPathRole).toString()).absolutePath();
}

// A card view has no loader and always counts as complete.
bool ThumbnailView::isComplete() const { return !loader_ || loader_->isIdle(); }

void ThumbnailView::deliver(const QList<ThumbnailLoader::Item>& items) {
  for (const ThumbnailLoader::Item& it : items) {
    QListWidgetItem* item = items_.value(it.path);
    // Results for paths no longer shown, such as those from an earlier showFiles, are dropped.
    if (!item) continue;
    if (it.thumbnail.isNull()) {
      // The item has no image yet, so removeFile leaves shown_ unchanged.
      removeFile(it.path);  // a file that cannot be read is left out
      continue;
    }
    item->setData(kThumbRole, it.thumbnail);
    ++shown_;
  }
}

}  // namespace tisnar
