// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace tisnar {

class SettingsStore;
struct MainActions;

/// The web site's pages that the program opens.
inline constexpr QStringView kTutorialPage = u"tutorial.php";
inline constexpr QStringView kExamplesPage = u"examples.php";
inline constexpr QStringView kKnowledgePage = u"knowledge.php";
inline constexpr QStringView kSupportPage = u"support.php";
inline constexpr QStringView kPrintsPage = u"prints.php";

/// Built-in base address of the program's web site; the settings value `SiteAddress`
/// replaces it.
inline constexpr QStringView kDefaultSiteAddress = u"https://tisnar.example/";

/// The commands of the main window that belong to the shell itself: help, the web pages, the
/// about window and the hidden debug command that raises an error.
class ShellCommands : public QObject {
  Q_OBJECT
 public:
  /// Opens a URL with the desktop's handler; tests replace it.
  using UrlOpener = std::function<bool(const QUrl&)>;

  ShellCommands(SettingsStore& settings, QString programFolder, QWidget* window);

  /// Connects and enables the shell's actions.
  void connectActions(const MainActions& actions);
  void setUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

  /// The site's base address, ending with "/" (settings value `SiteAddress`).
  QString siteAddress() const;
  /// The base address followed by a page name; the home page for an empty name.
  QUrl pageUrl(QStringView page) const;
  /// The template order form (settings value `TemplateOrderAddress`).
  QUrl templateOrderUrl() const;

  void openHelp();
  void openPage(QStringView page);
  void openTemplateOrderForm();
  void showAbout();
  /// Raises an error with the message "Error Message" (the hidden "Ошибка" command).
  [[noreturn]] void raiseDebugError();

 private:
  SettingsStore& settings_;
  QString programFolder_;
  QWidget* window_;
  UrlOpener openUrl_;
};

}  // namespace tisnar
