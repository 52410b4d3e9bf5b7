// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogues/ui/start_window.h"

#include "texts/window_texts.h"
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogues/card_start.h"

namespace tisnar {

// The flags keep only a title bar and a close button, and the fixed-size hint stops the dialog
// from being resized on Windows.
StartWindow::StartWindow(CardController& controller, Commands commands, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      controller_(controller),
      commands_(std::move(commands)) {
  setObjectName(QStringLiteral("StartForm"));
  setWindowTitle(QStringLiteral("Начало работы"));
  setFixedSize(297, 271);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  // The captions and object names are parallel arrays, so index i gives button i in both; buttons_
  // keeps the same order the header's accessors use (0 new card through 4 tutorial).
  const QString captions[5] = {QStringLiteral("Новая визитка"), QStringLiteral("Шаблоны визиток"),
                               QStringLiteral("Открыть проект"), QStringLiteral("Открыть Справку"),
                               QStringLiteral("Он-лайн Учебник")};
  const char* names[5] = {"NewCard", "Templates", "OpenProject", "Help", "Tutorial"};
  for (int i = 0; i < 5; ++i) {
    auto* b = named(new QPushButton(captions[i], this), names[i]);
    b->setFixedSize(273, 41);
    QFont f = b->font();
    f.setPixelSize(16);
    b->setFont(f);
    // With auto-default off, Enter does not press whichever button holds the focus.
    b->setAutoDefault(false);
    layout->addWidget(b, 0, Qt::AlignHCenter);
    buttons_[i] = b;
  }

  // A new card counts as started even when no command is set; the templates button leaves started_
  // alone, so done() still asks cardShown whether a template was opened.
  connect(buttons_[0], &QPushButton::clicked, this, [this] {
    if (commands_.newCard) commands_.newCard();
    started_ = true;
    accept();
  });
  connect(buttons_[1], &QPushButton::clicked, this, [this] {
    if (commands_.templates) commands_.templates();
    accept();
  });
  // Only an opened project counts as started: cancelling the window must not leave the
  // editor empty.
  connect(buttons_[2], &QPushButton::clicked, this, [this] {
    if (commands_.openProject && commands_.openProject()) started_ = true;
    accept();
  });
  // Help and the tutorial leave the start window open.
  connect(buttons_[3], &QPushButton::clicked, this, [this] {
    if (commands_.help) commands_.help();
  });
  connect(buttons_[4], &QPushButton::clicked, this, [this] {
    if (commands_.tutorial) commands_.tutorial();
  });
}

// done() runs on every close: accept, reject and the close button. The base class closes the
// window first; the default card is loaded only when no button started a card and no card is
// shown.
void StartWindow::done(int result) {
  QDialog::done(result);
  if (started_) return;
  if (commands_.cardShown && commands_.cardShown()) return;
  loadDefaultCard(controller_);
}

}  // namespace tisnar
