// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_language.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "batch/batch_commands.h"
#include "batch/batch_export.h"
#include "texts/window_texts.h"
#include "support/batch_run.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// Tests the language-template command, which writes the bytes of languageTemplate() to the file
// given with -o. run calls the program in process with the command name put first and returns the
// exit status. It copies standard error out only when a pointer is passed.
int run(const QStringList& arguments, QString* err = nullptr) {
  const test::ProgramRun r =
      test::runBatchInProcess(QStringList{QStringLiteral("language-template")} + arguments);
  if (err) *err = r.err;
  return r.exitCode;
}

TEST(BatchLanguageTemplate, WritesTheTemplateOrSaysWhyNot) {
  const QString dir = test::scratchDir();
  const QString path = QDir(dir).filePath(QStringLiteral("English.ini"));
  ASSERT_EQ(run({QStringLiteral("-o"), path}), kBatchOk);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file must hold exactly the bytes that languageTemplate returns.
  EXPECT_EQ(file.readAll(), languageTemplate());

  QString err;
  // Without -o the usage message shows the expected -o FILE.ini form. An -o with no value and a
  // stray word are usage errors too.
  EXPECT_EQ(run({}, &err), kBatchUsage);
  EXPECT_TRUE(err.contains(QStringLiteral("-o FILE.ini")));
  EXPECT_EQ(run({QStringLiteral("-o")}), kBatchUsage);
  EXPECT_EQ(run({QStringLiteral("stray")}), kBatchUsage);
  // A missing parent folder is not created. The command fails with kBatchCannotWrite and leaves no
  // folder behind.
  EXPECT_EQ(run({QStringLiteral("--output=") + dir + QStringLiteral("/missing/English.ini")}),
            kBatchCannotWrite);
  EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/missing")));
}

}  // namespace
}  // namespace tisnar
