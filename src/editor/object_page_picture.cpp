// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/object_page_picture.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "texts/window_texts.h"

namespace tisnar {

using object_page_layout::row;

// Builds the thumbnail, the crop and replace buttons, and the two checkboxes. Each user action
// maps one-to-one onto one of this part's own signals rather than onto `applyRequested`.
PicturePart::PicturePart() : ObjectPagePart(QStringLiteral("Картинка"), "PictureBox") {
  auto* v = new QVBoxLayout(this);
  thumbnail_ = new QLabel;
  // The fixed size is also the box that `load` scales the thumbnail into.
  thumbnail_->setFixedSize(200, 130);
  thumbnail_->setAlignment(Qt::AlignCenter);
  thumbnail_->setFrameShape(QFrame::StyledPanel);
  thumbnail_->setStyleSheet(QStringLiteral("background: white;"));
  v->addWidget(thumbnail_, 0, Qt::AlignHCenter);
  auto* crop = named(new QPushButton(QStringLiteral("Обрезать")), "Crop");
  auto* replace = named(new QPushButton(QStringLiteral("Заменить")), "Replace");
  // The menu is parented to the replace button, so the button owns it; pressing the button opens
  // the menu instead of emitting anything itself.
  auto* menu = new QMenu(replace);
  QAction* fromCatalogue = named(menu->addAction(QStringLiteral("Из каталога")), "ReplaceFromCatalogue");
  QAction* fromFile = named(menu->addAction(QStringLiteral("Из файла")), "ReplaceFromFile");
  replace->setMenu(menu);
  v->addLayout(row(crop, replace));
  gray_ = named(new QCheckBox(QStringLiteral("Чёрно-белое")), "Gray");
  keepAspect_ = named(new QCheckBox(QStringLiteral("Сохранять пропорции")), "KeepAspect");
  v->addWidget(gray_);
  v->addWidget(keepAspect_);
  connect(crop, &QPushButton::clicked, this, &PicturePart::cropRequested);
  // The two actions share one signal: `true` means from the catalogue and `false` from a file.
  connect(fromCatalogue, &QAction::triggered, this, [this] { Q_EMIT replaceRequested(true); });
  connect(fromFile, &QAction::triggered, this, [this] { Q_EMIT replaceRequested(false); });
  // `clicked(bool)` carries the new checked state straight into `grayscaleToggled(on)`, and it
  // fires only on a user click.
  connect(gray_, &QCheckBox::clicked, this, &PicturePart::grayscaleToggled);
  connect(keepAspect_, &QCheckBox::clicked, this, &PicturePart::keepAspectToggled);
}

// Blocks the checkboxes so that setting them here raises no toggle signal.
void PicturePart::load(const QImage& thumb, bool grayscale, bool keepAspect) {
  const QSignalBlocker b1(gray_), b2(keepAspect_);
  // A null image clears the label. Otherwise the image is fitted into the label less 6 pixels each
  // way (194×124), keeping its aspect ratio: a 400×200 image becomes 194×97.
  thumbnail_->setPixmap(thumb.isNull() ? QPixmap()
                                       : QPixmap::fromImage(thumb.scaled(thumbnail_->size() - QSize(6, 6),
                                                                         Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation)));
  gray_->setChecked(grayscale);
  keepAspect_->setChecked(keepAspect);
}

bool PicturePart::grayscale() const { return gray_->isChecked(); }
bool PicturePart::keepAspect() const { return keepAspect_->isChecked(); }

}  // namespace tisnar
