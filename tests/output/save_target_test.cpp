// SPDX-License-Identifier: GPL-3.0-or-later
// The check every picture or PDF save makes after its dialog: the extension, a folder in the
// way, and the one question before replacing files the dialog did not ask about.
#include "output/save_target.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tisnar {
namespace {

// A fixture for settleSaveTarget. Its reporter records each question and replies with answer, and
// records each failure message.
class SaveTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    reporter.ask = [this](const QString& q) {
      questions << q;
      return answer;
    };
    reporter.fail = [this](const Status& s) { failures << s.message(); };
  }
  QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // Creates an empty file; it only has to exist.
  void touch(const char* name) const {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  QTemporaryDir dir;
  Reporter reporter;
  QStringList questions;
  QStringList failures;
  bool answer = true;
};

TEST_F(SaveTargetTest, FixesTheExtensionAndAsksOnlyAboutFilesTheDialogDidNotAskAbout) {
  touch("taken.png");
  touch("other.jpg");
  // A typed name without an extension gets one from the format. A file the dialog already
  // confirmed under the exact typed name is not asked about. A completed name that exists raises
  // one question, and "no" yields an empty path. other.png saved as JPEG lands on the existing
  // other.jpg, so it is asked about and refused.
  const struct {
    const char* typed;
    ImageFileFormat format;
    bool yes;
    const char* result;  // empty: the save stops
    int questions;
  } cases[] = {
      {"new", ImageFileFormat::Png, true, "new.png", 0},
      {"taken.png", ImageFileFormat::Png, true, "taken.png", 0},  // asked by the dialog
      {"taken", ImageFileFormat::Png, true, "taken.png", 1},
      {"taken", ImageFileFormat::Png, false, "", 1},
      {"other.png", ImageFileFormat::Jpeg, false, "", 1},
  };
  for (const auto& c : cases) {
    questions.clear();
    answer = c.yes;
    const QString got = settleSaveTarget(path(c.typed), c.format, reporter);
    EXPECT_EQ(got, *c.result ? path(c.result) : QString()) << c.typed;
    EXPECT_EQ(questions.size(), c.questions) << c.typed;
  }
  EXPECT_TRUE(failures.isEmpty());
  questions.clear();
  answer = false;
  // After the table, the wording of the question is checked: it names the file alone, without its
  // folder.
  settleSaveTarget(path("taken"), ImageFileFormat::Png, reporter);
  EXPECT_EQ(questions, QStringList{QStringLiteral("Файл «taken.png» уже существует. Заменить его?")});
}

TEST_F(SaveTargetTest, RefusesAFolderEvenUnderTheTypedNameAndAsksOnceForASet) {
  // A folder named box.pdf blocks the save with one failure showing the native path, and no
  // question is asked.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("box.pdf")));
  EXPECT_TRUE(settleSaveTarget(path("box.pdf"), ImageFileFormat::Pdf, reporter).isEmpty());
  ASSERT_EQ(failures.size(), 1);
  EXPECT_EQ(failures[0], QStringLiteral("Не удалось сохранить файл «%1».")
                             .arg(QDir::toNativeSeparators(path("box.pdf"))));
  EXPECT_TRUE(questions.isEmpty());

  // A set of files: every folder is refused before anything is asked; then one question.
  touch("set-1.png");
  touch("set-2.png");
  // set maps the settled path to the files the save will write: it drops the four-character ".png"
  // and adds "-1.png" and "-2.png".
  const auto set = [](const QString& p) {
    QString stem = p;
    stem.chop(4);
    return QStringList{stem + QStringLiteral("-1.png"), stem + QStringLiteral("-2.png")};
  };
  EXPECT_EQ(settleSaveTarget(path("set"), ImageFileFormat::Png, reporter, set), path("set.png"));
  // Both files of the set exist, yet only one question is asked, naming the first.
  EXPECT_EQ(questions, QStringList{QStringLiteral("Файл «set-1.png» уже существует. Заменить его?")});
  ASSERT_TRUE(QFile::remove(path("set-2.png")));
  // Once one file of the set is a folder, the save is refused before any question.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("set-2.png")));
  questions.clear();
  failures.clear();
  EXPECT_TRUE(settleSaveTarget(path("set"), ImageFileFormat::Png, reporter, set).isEmpty());
  EXPECT_EQ(failures.size(), 1);
  EXPECT_TRUE(questions.isEmpty());
}

}  // namespace
}  // namespace tisnar
