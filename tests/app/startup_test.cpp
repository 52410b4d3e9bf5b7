// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "texts/named_texts.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace tisnar {
namespace {

TEST(Startup, LanguageCodesNameTheirFiles) {
  const struct {
    int code;
    const char* file;
  } cases[] = {{0, "English.ini"}, {1, "French.ini"},  {2, "German.ini"},  {3, "Italian.ini"},
               {4, "Polish.ini"},  {5, "Russian.ini"}, {6, "Spanish.ini"}, {999, "Custom.ini"},
               {7, "English.ini"}, {-1, "English.ini"}};
  for (const auto& c : cases) EXPECT_EQ(languageFileName(c.code), QLatin1String(c.file));
}

TEST(Startup, LanguageFileFillsTheNamedTextsOrLeavesTheBuiltIns) {
  const struct {
    const char* why;
    QByteArray content;  // empty: no file at all
    bool asFolder;
    QString title;
  } cases[] = {
      {"no file", {}, false, "Тиснар"},
      {"a folder in its place", {}, true, "Тиснар"},
      {"a good file", "\xEF\xBB\xBF[Version500]\nAPP_TITLE=Tisnar\n", false, "Tisnar"},
      {"a damaged file", QByteArray("\x00\x01\xFF[Version500\nAPP_TITLE", 24), false, "Тиснар"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const QString program = test::scratchDir() + u'/';
    QDir(program).mkpath(QStringLiteral("Lang"));
    const QString path = program + QStringLiteral("Lang/English.ini");
    if (c.asFolder) QDir().mkpath(path);
    if (!c.content.isEmpty()) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.content);
    }
    loadLanguage(program, 0);
    EXPECT_EQ(namedText(NamedText::APP_TITLE), c.title);
    EXPECT_EQ(namedText(NamedText::MSG_NOT_FOUND), QStringLiteral("Не найдено."));
  }
  installNamedTexts(NamedTexts());
}

TEST(Startup, DataRootsAreMadeReady) {
  const DataRoots roots = prepareDataRoots();
  EXPECT_TRUE(roots.programFolder.endsWith(u'/'));
  EXPECT_TRUE(roots.userDataFolder.endsWith(QStringLiteral("/Tisnar Cards/")));
  EXPECT_TRUE(QDir(roots.userDataFolder).exists());
}

// The main window wired as the program wires it: every command of its menus is carried out
// by something (an action is born disabled and enabled only by the code that runs it), but
// for those that wait for the open card to allow them.
TEST(StartupWiring, EveryCommandOfTheMainWindowIsBound) {
  test::MainWindowFixture app;
  app.makeWindow();
  app.wireAll();
  ASSERT_NO_FATAL_FAILURE(app.reveal());
  QStringList unbound;
  for (const QAction* a : app.window->findChildren<QAction*>())
    if (!a->isEnabled() && a->isVisible() && !a->menu() && !a->isSeparator())
      unbound << a->objectName();
  unbound.sort();
  // Without a selected object, with nothing done yet and the grid off.
  EXPECT_EQ(unbound.join(u' ').toStdString(),
            "actAlignBottom actAlignCanvasCenter actAlignCenter actAlignLeft actAlignMiddle "
            "actAlignRight actAlignTop actBringToFront actDeleteObject actDeleteObjectCtx "
            "actDuplicate actGridOff actMoveDown actMoveDownCtx actMoveUp actMoveUpCtx actRedo "
            "actSendToBack actUndo");
}

}  // namespace
}  // namespace tisnar
