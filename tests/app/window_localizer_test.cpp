// SPDX-License-Identifier: GPL-3.0-or-later
// A window localizing itself from a small language file, component by component.
#include "app/window_localizer.h"

#include "platform/ini_file.h"
#include "texts/named_texts.h"
#include "app/startup.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tisnar {
namespace {

// Sets the object name the localizer builds its keys from and returns the object, so the
// constructor can name and keep it in one line.
template <typename T>
T* named(const char* name, T* object) {
  object->setObjectName(QLatin1String(name));
  return object;
}

// A dialog named NewVis with one component of each kind the localizer handles. It also has a data
// combo that must be skipped, a tab page with a label inside, a menu action, and a child dialog
// ProCap with its own label.
struct SmallWindow {
  SmallWindow() {
    window.setObjectName(QStringLiteral("NewVis"));
    window.setWindowTitle(QStringLiteral("Мастер"));
    next = named("Next", new QPushButton(QStringLiteral("Далее"), &window));
    next->setToolTip(QStringLiteral("Следующий шаг"));
    next->setProperty(kCaption2Property, QStringLiteral("Создать"));
    memo = named("Memo", new QPlainTextEdit(QStringLiteral("один\nдва\nтри"), &window));
    kinds = named("Kinds", new QComboBox(&window));
    kinds->addItems({"Визитка", "Бейдж", "Карта"});
    fonts = named("Fonts", new QComboBox(&window));
    fonts->addItems({"Arial"});
    // This property marks the combo's items as data, so they get no key and are never replaced.
    fonts->setProperty(kDataTextProperty, true);
    box = named("Box", new QGroupBox(QStringLiteral("Размер"), &window));
    tabs = named("Tabs", new QTabWidget(&window));
    // The page starts without a parent; `addTab` gives it one inside the tab widget.
    page = named("PageData", new QWidget);
    tabs->addTab(page, QStringLiteral("Данные"));
    inner = named("Inner", new QLabel(QStringLiteral("Внутри"), page));
    menu = named("menuFile", new QMenu(QStringLiteral("Файл"), &window));
    action = named("N5", new QAction(QStringLiteral("Печать визиток"), &window));
    menu->addAction(action);
    child = named("ProCap", new QDialog(&window));
    childLabel = named("Label", new QLabel(QStringLiteral("Имя"), child));
  }

  // The dialog owns every widget made in the constructor through Qt parenting, so they are
  // destroyed with it.
  QDialog window;
  QPushButton* next;
  QPlainTextEdit* memo;
  QComboBox* kinds;
  QComboBox* fonts;
  QGroupBox* box;
  QTabWidget* tabs;
  QWidget* page;
  QLabel* inner;
  QMenu* menu;
  QAction* action;
  QDialog* child;
  QLabel* childLabel;
};

TEST(WindowLocalizer, ComponentsInTheirFixedOrder) {
  SmallWindow w;
  QStringList keys;
  for (const ComponentText& t : componentTexts(&w.window))
    keys << windowTextKey(u"NewVis", t.component, t.property, 0);
  // The expected keys leave out Fonts (data) and the child dialog's Label, which belongs to the
  // ProCap section.
  EXPECT_EQ(keys, QStringList({"NewVis.Caption", "NewVis.Next.Caption", "NewVis.Next.Hint",
                               "NewVis.Next.Caption2", "NewVis.Memo.lines[0]",
                               "NewVis.Kinds.items[0]", "NewVis.Box.Caption",
                               "NewVis.PageData.Caption", "NewVis.Inner.Caption",
                               "NewVis.menuFile.Caption", "NewVis.N5.Caption"}));
}

TEST(WindowLocalizer, WithoutALanguageFileTheDesignedTextsStay) {
  SmallWindow w;
  localizeWindow(&w.window, nullptr);
  EXPECT_EQ(w.window.windowTitle(), "Мастер");
  EXPECT_EQ(w.next->text(), "Далее");
  EXPECT_EQ(w.memo->toPlainText(), "один\nдва\nтри");
}

TEST(WindowLocalizer, AppliesTheWindowSection) {
  const IniFile ini = IniFile::fromText(
      u"[NewVis]\n"
      u"NewVis.Caption= Wizard ||\n"
      u"NewVis.Next.Caption=  Next||step  \n"
      u"NewVis.Next.Hint=The next step\n"
      u"NewVis.Next.Caption2=Create\n"
      u"NewVis.Memo.lines[0]=\n"
      u"NewVis.Memo.lines[2]=three\n"
      u"NewVis.Kinds.items[1]=Badge\n"
      u"NewVis.Kinds.items[5]=Sixth\n"
      u"NewVis.Fonts.items[0]=Times\n"
      u"NewVis.Box.Caption=   \n"
      u"NewVis.PageData.Caption=Data\n"
      u"NewVis.Inner.Caption=Inside\n"
      u"NewVis.menuFile.Caption=File\n"
      u"NewVis.N5.Caption=Print cards\n"
      u"NewVis.Label.Caption=Name\n"
      u"[ProCap]\nProCap.Other.Caption=x\n");
  SmallWindow w;
  localizeWindow(&w.window, &ini);
  // Surrounding spaces are trimmed. In a component caption `||` becomes a line break, as the Next
  // button's text shows, but the window caption keeps its bars.
  EXPECT_EQ(w.window.windowTitle(), "Wizard ||");  // the caption keeps its bars
  EXPECT_EQ(w.next->text(), "Next\nstep");
  EXPECT_EQ(w.next->toolTip(), "The next step");
  EXPECT_EQ(w.next->property(kCaption2Property).toString(), "Create");
  // An empty value does replace a memo line, and lines not in the file keep their text.
  EXPECT_EQ(w.memo->toPlainText(), "\nдва\nthree");
  // `items[5]` is past the three items, so the count stays 3 and no item is added.
  EXPECT_EQ(w.kinds->count(), 3);
  EXPECT_EQ(w.kinds->itemText(1), "Badge");
  EXPECT_EQ(w.kinds->itemText(2), "Карта");
  EXPECT_EQ(w.fonts->itemText(0), "Arial");  // data, not a design text
  EXPECT_EQ(w.box->title(), "Размер");       // a blank value leaves the text
  EXPECT_EQ(w.tabs->tabText(0), "Data");
  EXPECT_EQ(w.inner->text(), "Inside");
  EXPECT_EQ(w.menu->title(), "File");
  EXPECT_EQ(w.action->text(), "Print cards");
  EXPECT_EQ(w.action->toolTip(), "Print cards");  // a tool tip that follows the caption
  EXPECT_EQ(w.childLabel->text(), "Имя");         // the dialog has its own section
}

TEST(WindowLocalizer, TheTreeGivesEveryDialogItsOwnSection) {
  const IniFile ini = IniFile::fromText(
      u"[NewVis]\nNewVis.Next.Caption=Next\n[ProCap]\nProCap.Caption=Name\nProCap.Label.Caption=Title\n");
  SmallWindow w;
  // Unlike `localizeWindow`, the tree call also localizes the child dialog from its own section.
  localizeWindowTree(&w.window, &ini);
  EXPECT_EQ(w.next->text(), "Next");
  EXPECT_EQ(w.child->windowTitle(), "Name");
  EXPECT_EQ(w.childLabel->text(), "Title");
}

// A window made on use after start-up takes its texts as it is first shown, and only then:
// what it shows later (data put into its lists) is not replaced again.
TEST(WindowLocalizer, AWindowMadeLaterTakesItsTextsWhenFirstShown) {
  const IniFile ini = IniFile::fromText(
      u"[NewVis]\nNewVis.Caption=Wizard\nNewVis.Kinds.items[0]=Card\n[ProCap]\nProCap.Caption=Name\n");
  // The hook is installed on the application, so it acts on windows made after this call.
  localizeWindowsAsShown(QCoreApplication::instance(), &ini);
  SmallWindow w;
  EXPECT_EQ(w.window.windowTitle(), "Мастер");
  w.window.show();
  EXPECT_EQ(w.window.windowTitle(), "Wizard");
  EXPECT_EQ(w.kinds->itemText(0), "Card");
  w.window.hide();
  // After the first show the hook leaves the window alone, so data put in later survives a second
  // show.
  w.kinds->setItemText(0, QStringLiteral("Визитка"));
  w.window.show();
  EXPECT_EQ(w.kinds->itemText(0), "Визитка");

  // One localized already when it was made is left alone.
  SmallWindow early;
  // A window already localized by hand keeps the texts it was given later; showing it applies
  // nothing.
  localizeWindow(early.child, &ini);
  early.child->setWindowTitle(QStringLiteral("Имя проекта"));
  early.child->show();
  EXPECT_EQ(early.child->windowTitle(), "Имя проекта");
}

// A language file too large to read is refused with a line in the log; the program starts
// with its built-in texts.
TEST(WindowLocalizer, AnOversizedLanguageFileIsRefusedAndLogged) {
  const QString program = test::scratchDir() + u'/';
  QDir(program).mkpath(QStringLiteral("Lang"));
  QFile file(program + QStringLiteral("Lang/English.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\xEF\xBB\xBF[Version500]\nAPP_TITLE=Huge\n");
  // The file gets a valid header and is then grown one byte past the limit.
  ASSERT_TRUE(file.resize(IniFile::kMaxFileBytes + 1));
  file.close();

  // Static because the handler must be a capture-less lambda to convert to a `QtMessageHandler`.
  // It is cleared in case an earlier run left entries.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg) warnings << message;
      });
  loadLanguage(program, 0);
  // The previous handler is restored before any assertion, so a failing check cannot leave this
  // one installed.
  qInstallMessageHandler(previous);

  EXPECT_EQ(languageFile(), nullptr);
  EXPECT_EQ(namedText(NamedText::APP_TITLE), "Тиснар");
  // Exactly one warning is expected, and it names the refused file.
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings.first().contains(QStringLiteral("English.ini")));
  // The named texts are reset to a freshly made set, so later tests do not see this test's
  // language.
  installNamedTexts(NamedTexts());
}

}  // namespace
}  // namespace tisnar
