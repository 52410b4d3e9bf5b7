// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_dialog.h"

#include "texts/named_texts.h"
#include "app/startup.h"
#include "app/window_localizer.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace tisnar {

namespace {

// The header picture, drawn rather than shipped so that it stays sharp at any scale.
class AboutHeader : public QWidget {
 public:
  // The fixed height of 104 fits the coordinates paintEvent uses: the logo spans y 20 to 84 and
  // the subtitle y 60 to 84.
  explicit AboutHeader(QWidget* parent) : QWidget(parent) { setFixedHeight(104); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from the top-left corner to the bottom-right corner, so it follows the
    // widget's current width.
    QLinearGradient band(0, 0, width(), height());
    band.setColorAt(0, QColor(0x2F, 0x6F, 0xB8));
    band.setColorAt(1, QColor(0x1F, 0x4E, 0x84));
    p.fillRect(rect(), band);

    // a few faint cards in the background, as a designer's table
    p.setPen(Qt::NoPen);
    // An alpha of 22 out of 255 keeps the cards faint against the blue band.
    p.setBrush(QColor(255, 255, 255, 22));
    // Each card is drawn between save and restore so that its translate and rotate do not carry
    // over to the next card, the logo or the text.
    p.save();
    p.translate(width() - 150, 12);
    p.rotate(-8);
    p.drawRoundedRect(QRectF(0, 0, 120, 68), 6, 6);
    p.restore();
    p.save();
    p.translate(width() - 95, 38);
    p.rotate(6);
    p.drawRoundedRect(QRectF(0, 0, 120, 68), 6, 6);
    p.restore();

    QSvgRenderer logo(QStringLiteral(":/icons/tisnar.svg"));
    logo.render(&p, QRectF(22, 20, 64, 64));

    p.setPen(Qt::white);
    QFont title = font();
    // The title is 2.1 times the widget font's point size, and the subtitle 1.05 times.
    title.setPointSizeF(title.pointSizeF() * 2.1);
    title.setBold(true);
    p.setFont(title);
    // Text boxes start right of the 64-pixel logo and end 16 pixels short of the right edge, since
    // x 104 plus width() - 120 gives width() - 16.
    p.drawText(QRectF(104, 22, width() - 120, 40), Qt::AlignLeft | Qt::AlignVCenter,
               namedText(NamedText::APP_TITLE));
    QFont sub = font();
    sub.setPointSizeF(sub.pointSizeF() * 1.05);
    p.setFont(sub);
    p.setPen(QColor(0xDC, 0xE9, 0xF7));
    p.drawText(QRectF(106, 60, width() - 120, 24), Qt::AlignLeft | Qt::AlignVCenter,
               namedText(NamedText::CAPTION_ABOUT_VERSION).arg(fixed_text::kVersion));
  }
};

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Abouto"));
  setWindowTitle(QStringLiteral("О программе"));
  // The fixed size holds the 104-pixel header, the 3-pixel separator, the description, the buttons
  // and the 12-pixel bottom margin.
  setFixedSize(466, 294);

  auto* layout = new QVBoxLayout(this);
  // With no side or top margin, the header and separator run edge to edge; only the buttons get
  // space below.
  layout->setContentsMargins(0, 0, 0, 12);
  layout->setSpacing(0);
  layout->addWidget(new AboutHeader(this));

  auto* separator = new QFrame(this);
  separator->setFixedHeight(3);
  separator->setStyleSheet(QStringLiteral("background: #f0a030;"));
  layout->addWidget(separator);

  auto* description = new QLabel(this);
  description->setObjectName(QStringLiteral("AboutText"));
  // Six lines, broken where the text was written to break.
  description->setText(QStringLiteral(
      "Удобная программа для быстрого создания визиток и бейджей.\n"
      "Включает более 150 готовых вариантов дизайна визитных\n"
      "карточек на самые разные темы, а также возможность создания\n"
      "собственных оригинальных стилей. Для подготовки красивой\n"
      "визитки достаточно ввести контактные данные, выбрать\n"
      "шаблон и отредактировать макет по своему вкусу."));
  description->setContentsMargins(22, 16, 22, 8);
  description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A stretch of 1 lets the description take all leftover height, which keeps the buttons at the
  // bottom.
  layout->addWidget(description, 1);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OKButton"));
  // As the default button, "ОК" is pressed by Enter, and through the accepted connection it closes
  // the dialog.
  ok->setDefault(true);
  ok->setMinimumWidth(96);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  buttons->setContentsMargins(0, 0, 16, 0);
  layout->addWidget(buttons);
  // Localisation runs last, after every child widget exists.
  localizeWindow(this, languageFile());
}

}  // namespace tisnar
