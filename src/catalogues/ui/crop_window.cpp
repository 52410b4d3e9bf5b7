// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/ui/crop_window.h"

#include "texts/window_texts.h"
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace tisnar {

namespace {
// Side of a handle square in view pixels; handleAt accepts a point up to this distance from a
// handle's centre in each direction, twice the drawn half-side.
constexpr int kHandle = 7;
/// Room around the picture, so that the handles of a frame at its edges show whole and can
/// be taken from outside.
constexpr int kMargin = kHandle;
// The window's fixed size; the scroll area's viewport inside it sets the fit scale in prepare().
constexpr QSize kClientSize(592, 462);
}  // namespace

// Tracking lets moves without a pressed button update the cursor over handles.
CropView::CropView(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void CropView::setPicture(const QImage& picture, double scale) {
  // bright_ is brightened from the dimmed copy, not from the original picture.
  dimmed_ = brightened(picture, kCropDimAmount);
  bright_ = brightened(dimmed_, kCropBrightAmount);
  // A scale of zero or below falls back to 1.
  scale_ = scale > 0 ? scale : 1.0;
  // The view is the scaled picture, rounded up and at least 1 pixel, plus a margin each side: 300
  // by 200 at 0.5 gives 164 by 114.
  setFixedSize(std::max(1, int(std::ceil(picture.width() * scale_))) + 2 * kMargin,
               std::max(1, int(std::ceil(picture.height() * scale_))) + 2 * kMargin);
  update();
}

void CropView::setCropRect(const QRectF& r) {
  // Normalizing turns an edge dragged past its opposite edge into a flipped rectangle rather than
  // a negative one; each side is then at least 1 picture pixel.
  QRectF n = r.normalized();
  if (n.width() < 1) n.setWidth(1);
  if (n.height() < 1) n.setHeight(1);
  rect_ = n;
  update();
}

// At scale 2, picture point (10, 5) lies at view point (27, 17) with the 7-pixel margin.
QPointF CropView::toView(QPointF picturePoint) const { return picturePoint * scale_ + QPointF(kMargin, kMargin); }

QRectF CropView::viewRect() const { return QRectF(toView(rect_.topLeft()), toView(rect_.bottomRight())); }

void CropView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  // Nearest-neighbour scaling, so that the pixels the crop cuts along can be seen.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRectF target(kMargin, kMargin, dimmed_.width() * scale_, dimmed_.height() * scale_);
  p.drawImage(target, dimmed_);
  const QRectF vr = viewRect();
  // Only the part of the crop rectangle over the picture is redrawn bright; a rectangle beyond the
  // picture shows just its frame there.
  const QRectF visible = vr.intersected(target);
  if (!visible.isEmpty()) {
    // The visible view area mapped back to picture pixels, so the bright copy lines up with the
    // dimmed one.
    const QRectF source((visible.left() - kMargin) / scale_, (visible.top() - kMargin) / scale_,
                        visible.width() / scale_, visible.height() / scale_);
    p.drawImage(visible, bright_, source);
  }
  QPen pen(Qt::white, 1, Qt::DashLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(vr);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  // Corners, edge midpoints and the centre form a 3 by 3 grid; the centre is skipped, leaving
  // eight handles.
  const double xs[3] = {vr.left(), vr.center().x(), vr.right()};
  const double ys[3] = {vr.top(), vr.center().y(), vr.bottom()};
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix)
      if (ix != 1 || iy != 1)
        p.drawRect(QRectF(xs[ix] - kHandle / 2.0, ys[iy] - kHandle / 2.0, kHandle, kHandle));
}

// Handles are numbered in the same order as they are drawn, skipping the centre, so 0..7 match the
// cursor table and the edge tests in mouseMoveEvent. Handles are tested before the inside, so a
// handle over the rectangle wins.
int CropView::handleAt(QPointF pos) const {
  const QRectF vr = viewRect();
  const double xs[3] = {vr.left(), vr.center().x(), vr.right()};
  const double ys[3] = {vr.top(), vr.center().y(), vr.bottom()};
  int index = 0;
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1) continue;
      if (std::abs(pos.x() - xs[ix]) <= kHandle && std::abs(pos.y() - ys[iy]) <= kHandle)
        return index;
      ++index;
    }
  // 8 means inside the rectangle, which drags it whole; -1 means outside everything.
  return vr.contains(pos) ? 8 : -1;
}

void CropView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // A press outside the rectangle and its handles sets -1, so later moves only change the cursor.
  drag_ = handleAt(e->position());
  dragStart_ = e->position();
  // Moves apply the whole offset since the press to the rectangle as it was at the press, so
  // rounding does not build up over many small moves.
  rectAtStart_ = rect_;
}

void CropView::mouseMoveEvent(QMouseEvent* e) {
  if (drag_ < 0) {
    const int h = handleAt(e->position());
    static const Qt::CursorShape shapes[9] = {
        Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
        Qt::SizeHorCursor,   Qt::SizeHorCursor,   Qt::SizeBDiagCursor,
        Qt::SizeVerCursor,   Qt::SizeFDiagCursor, Qt::SizeAllCursor};
    setCursor(h < 0 ? Qt::ArrowCursor : shapes[h]);
    return;
  }
  // View offset turned into picture pixels: at scale 0.5, a 10-pixel move is 20 picture pixels.
  const QPointF d = (e->position() - dragStart_) / scale_;
  QRectF r = rectAtStart_;
  // The whole rectangle moves; it is not held inside the picture.
  if (drag_ == 8) {
    r.translate(d);
  } else {
    // Handles 0..7: top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
    const bool left = drag_ == 0 || drag_ == 3 || drag_ == 5;
    const bool right = drag_ == 2 || drag_ == 4 || drag_ == 7;
    // Handles 0..2 move the top edge and 5..7 the bottom; 3 and 4 move neither.
    const bool top = drag_ <= 2;
    const bool bottom = drag_ >= 5;
    if (left) r.setLeft(r.left() + d.x());
    if (right) r.setRight(r.right() + d.x());
    if (top) r.setTop(r.top() + d.y());
    if (bottom) r.setBottom(r.bottom() + d.y());
  }
  // Goes through setCropRect so the 1-pixel minimum and normalizing apply during the drag too.
  setCropRect(r);
}

// Any button release ends the drag.
void CropView::mouseReleaseEvent(QMouseEvent*) { drag_ = -1; }

// ---------------------------------------------------------------- the window

CropWindow::CropWindow(CardController& controller, const Reporter& reporter, DataRoots roots, QWidget* parent)
    : QDialog(parent), controller_(controller), reporter_(reporter), roots_(std::move(roots)) {
  setObjectName(QStringLiteral("CropLa"));
  setWindowTitle(QStringLiteral("Визуальная обрезка слоя"));
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("Cropos"));
  scroll_->setAlignment(Qt::AlignCenter);
  // Created without a parent; the scroll area takes ownership through setWidget.
  view_ = new CropView;
  scroll_->setWidget(view_);
  auto* ok = named(new QPushButton(QStringLiteral("OK"), this), "Ok");
  ok->setDefault(true);
  auto* cancel = named(new QPushButton(QStringLiteral("Отмена"), this), "Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll_, 1);
  layout->addLayout(buttons);
  // The crop is applied before the window closes, while the layer and picture prepared are still
  // held.
  connect(ok, &QPushButton::clicked, this, [this] {
    apply();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Every close, OK or cancel, drops the layer pointer and the pictures held.
  connect(this, &QDialog::finished, this, &CropWindow::release);
  setFixedSize(kClientSize);
}

bool CropWindow::prepare() {
  // Cleared first, so a failed prepare leaves no earlier layer behind for apply.
  release();
  auto* layer = dynamic_cast<TPicturesLayer*>(controller_.selection());
  // A selection that is not a picture layer gives false with no message.
  if (!layer) return false;
  QImage picture;
  if (const Status st = fullPictureOf(*layer, roots_, &picture);
      !st || picture.isNull()) {
    reporter_.failure(st);
    return false;
  }
  layer_ = layer;
  picture_ = picture;
  // Polishing and activating the layout before the window is shown gives the viewport its real
  // size, which the fit scale depends on.
  ensurePolished();
  layout()->activate();
  const QSize client = scroll_->maximumViewportSize();
  const double scale = cropFitScale(picture.size(), client);
  view_->setPicture(picture, scale);
  // The rectangle starts around what the layer shows: its whole picture, or the part kept
  // by an earlier crop, with every handle where it can be taken.
  view_->setCropRect(startCropRect(*layer, picture.size()));
  return true;
}

bool CropWindow::run() {
  if (!prepare()) return false;
  return exec() == QDialog::Accepted;
}

void CropWindow::apply() {
  // Nothing is cut unless the selection is still the layer prepared.
  if (!layer_ || controller_.selection() != layer_) return;
  applyVisualCrop(controller_, layer_, picture_, view_->cropRect());
}

void CropWindow::release() {
  layer_ = nullptr;
  picture_ = QImage();
  view_->setPicture(QImage(), 1.0);
}

}  // namespace tisnar
