// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "app/error_report_window.h"

#include <QDateTime>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QPalette>
#include <QStyleFactory>
#include <QWindow>

#include <cstdio>
#include <exception>

static void initTisnarQrc() { Q_INIT_RESOURCE(tisnar); }

namespace tisnar {

namespace {

EscapedErrorHandler& handler() {
  static EscapedErrorHandler instance;
  return instance;
}

// Guards against an error raised while the previous one is being shown turning into an
// endless chain of nested message boxes.
int& reportDepth() {
  static int depth = 0;
  return depth;
}

}  // namespace

void setEscapedErrorHandler(EscapedErrorHandler h) { handler() = std::move(h); }

void reportEscapedError(const QString& message) {
  if (reportDepth() > 4) return;
  ++reportDepth();
  if (handler()) {
    handler()(message);
  } else {
    // Before the main window installs its report (or after it is gone): the same window,
    // without a card to count.
    showErrorReport(message);
  }
  --reportDepth();
}

bool runGuarded(const std::function<bool()>& call, bool fallback) {
  QString message;
  try {
    return call();
  } catch (const std::exception& e) {
    message = QString::fromLocal8Bit(e.what());
  } catch (...) {
    message = QStringLiteral("Unknown error");
  }
  // Reported outside the catch block: the report may run a nested event loop, and the
  // exception object must not stay alive across it.
  reportEscapedError(message);
  return fallback;
}

namespace {

/// With TISNAR_STARTUP_TRACE set, writes to standard error the moment (milliseconds since
/// the epoch) the first window is shown on the screen, for the start-up benchmark.
class FirstExposeTrace : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      auto* window = qobject_cast<QWindow*>(watched);
      if (window && window->isExposed()) {
        std::fprintf(stderr, "first window exposed at %lld ms: %s\n",
                     static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                     qPrintable(window->objectName()));
        std::fflush(stderr);
        deleteLater();
        qApp->removeEventFilter(this);
      }
    }
    return false;
  }
};

}  // namespace

TisnarApplication::TisnarApplication(int& argc, char** argv) : QApplication(argc, argv) {
  if (qEnvironmentVariableIsSet("TISNAR_STARTUP_TRACE")) installEventFilter(new FirstExposeTrace(this));
}

bool TisnarApplication::notify(QObject* receiver, QEvent* event) {
  return runGuarded([&] { return QApplication::notify(receiver, event); });
}

void applyShellStyle(QApplication& app) {
  initShellResources();
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  QPalette p;
  const QColor window(0xF2, 0xF4, 0xF7);
  const QColor text(0x23, 0x2B, 0x36);
  const QColor highlight(0x2F, 0x6F, 0xB8);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, QColor(0xF6, 0xF8, 0xFA));
  p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFD, 0xE8));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x94, 0xA0));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(0xF7, 0xF8, 0xFA));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Light, Qt::white);
  p.setColor(QPalette::Midlight, QColor(0xE6, 0xE9, 0xEE));
  p.setColor(QPalette::Mid, QColor(0xC3, 0xC9, 0xD1));
  p.setColor(QPalette::Dark, QColor(0xA0, 0xA8, 0xB3));
  p.setColor(QPalette::Shadow, QColor(0x6B, 0x74, 0x80));
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, highlight);
  const QColor disabledText(0x9A, 0xA2, 0xAD);
  p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xF4, 0xF5, 0xF7));
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0xB8, 0xC4, 0xD2));
  app.setPalette(p);

  app.setWindowIcon(QIcon(QStringLiteral(":/icons/tisnar.svg")));
}

void installToolkitTranslations(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

void initShellResources() {
  static const bool done = (initTisnarQrc(), true);
  (void)done;
}

}  // namespace tisnar
