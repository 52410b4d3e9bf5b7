// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/ui/thumbnails.h"

#include "platform/plain_text.h"
#include "texts/window_texts.h"
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tisnar {

namespace {

// The path is stored under UserRole + 1; the picture itself is a QPixmap under Qt::DecorationRole.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kSpacing = 10;

// The picture alone, and a red frame around the chosen one: the toolkit's own selection
// highlight would tint the picture.
class ThumbnailDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The pixmap is drawn unscaled at the inset corner; a missing picture fills the whole inset
    // grey.
    const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
    const QRect cell =
        option.rect.adjusted(ThumbnailView::kFrameWidth, ThumbnailView::kFrameWidth,
                             -ThumbnailView::kFrameWidth, -ThumbnailView::kFrameWidth);
    if (picture.isNull())
      p->fillRect(cell, QColor(0xC8, 0xC8, 0xC8));
    else
      p->drawPixmap(cell.topLeft(), picture);
    if (!(option.state & QStyle::State_Selected)) {
      // A white card on a white view still shows its edge.
      p->setPen(QColor(0xC0, 0xC0, 0xC0));
      p->setBrush(Qt::NoBrush);
      // The edge follows the pixmap's size, inset by one pixel so the 1-pixel pen stays on it.
      p->drawRect(QRect(cell.topLeft(), picture.isNull() ? cell.size() : picture.size())
                      .adjusted(0, 0, -1, -1));
    } else {
      QPen pen(QColor(0xFF, 0, 0), ThumbnailView::kFrameWidth);
      pen.setJoinStyle(Qt::MiterJoin);
      p->setPen(pen);
      p->setBrush(Qt::NoBrush);
      const qreal half = ThumbnailView::kFrameWidth / 2.0;
      // The pen is centred on its path, so the half-width inset keeps the red stroke inside
      // option.rect, over the kFrameWidth margin.
      p->drawRect(QRectF(option.rect).adjusted(half, half, -half, -half));
    }
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
    // Without a picture the height is 150 * 4 / 7 = 85, giving a 156x91 tile.
    const int h = picture.isNull() ? ThumbnailView::kThumbnailWidth * 4 / 7 : picture.height();
    return {ThumbnailView::kThumbnailWidth + 2 * ThumbnailView::kFrameWidth,
            h + 2 * ThumbnailView::kFrameWidth};
  }
};

// For example, 3000x2000 decodes directly at 150x100; anything more than four times taller than
// wide (h over 600) returns a null pixmap.
QPixmap thumbnailPicture(const QString& file) {
  QImageReader reader(file);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // A thumbnail is small; a huge picture posing as one is scaled while it is read.
  if (size.isValid() && size.width() > 0) {
    const int h = qMax(1, size.height() * ThumbnailView::kThumbnailWidth / size.width());
    if (h > ThumbnailView::kThumbnailWidth * 4) return {};
    reader.setScaledSize(QSize(ThumbnailView::kThumbnailWidth, h));
  }
  const QImage image = reader.read();
  if (image.isNull()) return {};
  return QPixmap::fromImage(
      image.width() == ThumbnailView::kThumbnailWidth
          ? image
          : image.scaledToWidth(ThumbnailView::kThumbnailWidth, Qt::SmoothTransformation));
}

}  // namespace

// The background goes into the Base role, and auto-fill paints it behind the tiles.
ThumbnailView::ThumbnailView(const QColor& background, QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setSpacing(kSpacing);
  setUniformItemSizes(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setProperty(kDataTextProperty, true);  // file names
  setItemDelegate(new ThumbnailDelegate(this));
  QPalette pal = palette();
  pal.setColor(QPalette::Base, background);
  setPalette(pal);
  setAutoFillBackground(true);
}

void ThumbnailView::showFiles(const QStringList& files) {
  // Every file is read synchronously, in list order.
  clear();
  for (const QString& file : files) {
    auto* item = new QListWidgetItem(this);
    item->setData(kPathRole, file);
    // An unreadable file stores a null pixmap, which the delegate draws as a grey tile.
    item->setData(Qt::DecorationRole, thumbnailPicture(file));
    item->setToolTip(plainToolTip(QFileInfo(file).completeBaseName()));
  }
}

QStringList ThumbnailView::files() const {
  QStringList list;
  for (int i = 0; i < count(); ++i) list << item(i)->data(kPathRole).toString();
  return list;
}

QString ThumbnailView::chosenFile() const {
  // With single selection there is at most one selected item.
  const QList<QListWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? QString() : chosen.first()->data(kPathRole).toString();
}

bool ThumbnailView::choose(const QString& file) {
  // A linear search; when a path is listed twice, the first one wins.
  for (int i = 0; i < count(); ++i)
    if (item(i)->data(kPathRole).toString() == file) {
      setCurrentRow(i);
      item(i)->setSelected(true);
      scrollToItem(item(i));
      return true;
    }
  return false;
}

void ThumbnailView::removeFile(const QString& file) {
  for (int i = 0; i < count(); ++i)
    if (item(i)->data(kPathRole).toString() == file) {
      // takeItem unlinks the item from the list and delete frees it; only the first match is
      // removed.
      delete takeItem(i);
      return;
    }
}

QString ThumbnailView::firstFolder() const {
  return count() == 0 ? QString() : QFileInfo(item(0)->data(kPathRole).toString()).absolutePath();
}

}  // namespace tisnar
