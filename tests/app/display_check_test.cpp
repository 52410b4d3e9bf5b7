// SPDX-License-Identifier: GPL-3.0-or-later
// Without a display the editor ends with a sentence and status 1, never with the toolkit's
// abort; a display that answers is found at once.
#include "app/display_check.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace tisnar {
namespace {

struct Case {
  const char* name;
  const char* display;  // nullptr: not set
  const char* says;
};

TEST(DisplayCheck, WithoutADisplayTheEditorEndsWithASentenceNotAnAbort) {
  const Case cases[] = {
      {"no display set", nullptr, "DISPLAY is not set"},
      {"a display nobody serves", ":987", "cannot connect to the display :987"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    if (c.display) env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TISNAR_BINARY_DIR "/tisnar"), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);  // not a signal (SIGABRT)
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains(c.says));
  }
}

TEST(DisplayCheck, AnotherWindowSystemIsLeftToTheToolkit) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QString why;
  EXPECT_TRUE(displayReachable(std::chrono::milliseconds(0), &why));
  EXPECT_TRUE(why.isEmpty());
}

}  // namespace
}  // namespace tisnar
