// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ui/full_screen_preview.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace tisnar {

namespace {
constexpr QSize kPanelSize{433, 65};
}  // namespace

FittedPicture::FittedPicture(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void FittedPicture::setPicture(const QImage& picture) {
  picture_ = picture;
  scaled_ = QImage();
  update();
}

QRect FittedPicture::pictureRect() const {
  if (picture_.isNull()) return {};
  const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
  return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void FittedPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (picture_.isNull()) return;
  const QRect target = pictureRect();
  // Scaled once per size: the card is thousands of pixels wide and the screen is not.
  if (scaled_.size() != target.size())
    scaled_ = picture_.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  p.drawImage(target.topLeft(), scaled_);
}

void FittedPicture::resizeEvent(QResizeEvent*) { scaled_ = QImage(); }

void FittedPicture::mousePressEvent(QMouseEvent*) { Q_EMIT clicked(); }

FullScreenPreview::FullScreenPreview(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Full"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new FittedPicture(this);
  layout->addWidget(view_);
  connect(view_, &FittedPicture::clicked, this, &QDialog::accept);

  panel_ = new QLabel(QStringLiteral("Идёт построение визитки..."), this);
  panel_->setObjectName(QStringLiteral("buildingPanel"));
  panel_->setAlignment(Qt::AlignCenter);
  panel_->setFixedSize(kPanelSize);
  QFont big = panel_->font();
  big.setPointSize(18);
  big.setBold(true);
  panel_->setFont(big);
  panel_->setAutoFillBackground(true);
  panel_->setStyleSheet(QStringLiteral("QLabel { background: #f0f0f0; color: black; }"));
  panel_->hide();
}

void FullScreenPreview::present(const std::function<QImage()>& flatten) {
  view_->setPicture(QImage());
  // The window covers its screen by its own geometry. Its contents ask for no size, so
  // without this it would be 0 x 0, which the window system never maps: left to a window
  // manager's maximizing (or to none), the preview would be open and never seen.
  QScreen* on = parentWidget() ? parentWidget()->screen() : this->screen();
  const QRect screen = on ? on->geometry() : QRect(0, 0, 1024, 768);
  setGeometry(screen);
  showMaximized();
  raise();
  activateWindow();
  const QPoint centre(qRound(screen.width() / 2.0 - kPanelSize.width() / 2.0),
                      qRound(screen.height() / 2.0 - kPanelSize.height() / 2.0));
  panel_->move(mapFromGlobal(screen.topLeft() + centre));
  panel_->show();
  panel_->raise();
  panel_->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  view_->setPicture(flatten ? flatten() : QImage());
  panel_->hide();
}

void FullScreenPreview::run(const std::function<QImage()>& flatten) {
  // Modal from the moment it is shown: a window made modal only after it is shown (as exec()
  // on a shown window would) leaves the main window usable and Ctrl+F able to enter again.
  setWindowModality(Qt::ApplicationModal);
  present(flatten);
  if (isVisible()) exec();
}

void FullScreenPreview::done(int result) {
  view_->setPicture(QImage());
  QDialog::done(result);
}

void FullScreenPreview::keyPressEvent(QKeyEvent* event) {
  // F11 closes it again, as it opened it (Ctrl+F opens it too).
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F11) {
    reject();
    return;
  }
  // Every other key does nothing, Enter included (a dialog would take it as its default).
  event->accept();
}

}  // namespace tisnar
