// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell_commands.h"

#include "platform/settings_store.h"
#include "app/about_dialog.h"
#include "app/application.h"
#include "app/main_actions.h"

#include <QAction>
#include <QDesktopServices>
#include <QWidget>

#include <stdexcept>

namespace tisnar {

namespace {

// Commands run through the guard, so that an error inside one reaches the error report
// without first unwinding through the toolkit's own frames.
template <typename F>
void connectCommand(QAction* action, QObject* context, F&& command) {
  // The command is moved into the connection. runGuarded is given a wrapper that returns true; its
  // result is discarded.
  QObject::connect(action, &QAction::triggered, context, [command = std::forward<F>(command)] {
    runGuarded([&] {
      command();
      return true;
    });
  });
  // Each action is enabled only once its handler is connected.
  action->setEnabled(true);
}

}  // namespace

// By default URLs open through QDesktopServices; setUrlOpener replaces this.
ShellCommands::ShellCommands(SettingsStore& settings, QString programFolder, QWidget* window)
    : QObject(window),
      settings_(settings),
      programFolder_(std::move(programFolder)),
      window_(window),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

void ShellCommands::connectActions(const MainActions& a) {
  connectCommand(a.help, this, [this] { openHelp(); });
  connectCommand(a.tutorial, this, [this] { openPage(kTutorialPage); });
  // An empty page name gives the bare base address, which is the site's home page.
  connectCommand(a.site, this, [this] { openPage({}); });
  connectCommand(a.examples, this, [this] { openPage(kExamplesPage); });
  connectCommand(a.questions, this, [this] { openPage(kKnowledgePage); });
  connectCommand(a.support, this, [this] { openPage(kSupportPage); });
  // "Suggest a feature" opens the same support page as "Support".
  connectCommand(a.suggestFeature, this, [this] { openPage(kSupportPage); });
  connectCommand(a.orderTemplates, this, [this] { openTemplateOrderForm(); });
  connectCommand(a.about, this, [this] { showAbout(); });
  connectCommand(a.debugError, this, [this] { raiseDebugError(); });
}

QString ShellCommands::siteAddress() const {
  QString base = settings_.RegReadString(kSettingsBranch, u"SiteAddress",
                                         kDefaultSiteAddress.toString()).trimmed();
  const QUrl url(base);
  if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http")) {
    base = kDefaultSiteAddress.toString();
  }
  if (!base.endsWith(u'/')) base += u'/';
  return base;
}

QUrl ShellCommands::pageUrl(QStringView page) const {
  return QUrl(siteAddress() + page.toString());
}

QUrl ShellCommands::templateOrderUrl() const {
  const QString fallback = siteAddress() + QStringLiteral("order.php");
  // The stored order address is not trimmed. When it is invalid or not http(s), the site address
  // plus "order.php" is used.
  const QUrl url(settings_.RegReadString(kSettingsBranch, u"TemplateOrderAddress", fallback));
  if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http")) {
    return QUrl(fallback);
  }
  return url;
}

void ShellCommands::openHelp() {
  // The folder is joined without a separator, so programFolder_ must end with one.
  openUrl_(QUrl::fromLocalFile(programFolder_ + QStringLiteral("Help/index.html")));
}

void ShellCommands::openPage(QStringView page) { openUrl_(pageUrl(page)); }

void ShellCommands::openTemplateOrderForm() { openUrl_(templateOrderUrl()); }

void ShellCommands::showAbout() {
  // The about window is modal and lives on the stack until it closes.
  AboutDialog dialog(window_);
  dialog.exec();
}

// When run from its action, the exception passes through runGuarded, as every connected command's
// does.
void ShellCommands::raiseDebugError() { throw std::runtime_error("Error Message"); }

}  // namespace tisnar
