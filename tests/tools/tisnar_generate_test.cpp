// SPDX-License-Identifier: GPL-3.0-or-later
// The content generator still writes the shipped tree: its quick parts (the blanks and seeds,
// the sample data) run into a scratch folder and must give data/Data byte for byte. The
// template catalogues and the images take minutes; the shipped-data test guards those.
#include "support/test_env.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

namespace tisnar {
namespace {

TEST(TisnarGenerate, CardsAndSamplesAreTheShippedFilesByteForByte) {
  const QString program = QStringLiteral(TISNAR_BINARY_DIR "/tisnar-generate");
  const QString shipped = QStringLiteral(TISNAR_SOURCE_DIR "/data/Data/");
  const QString out = test::scratchDir() + QStringLiteral("/Data/");
  for (const char* command : {"cards", "samples"}) {
    const test::ToolRun run = test::runTool(program, {QLatin1String(command), out});
    ASSERT_TRUE(run.found) << "build the tisnar-generate target";
    ASSERT_EQ(run.exitCode, 0) << command << ": " << run.output.toStdString();
  }
  int compared = 0;
  QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString written = it.next();
    const QString name = written.mid(out.size());
    EXPECT_TRUE(test::readBytes(written) == test::readBytes(shipped + name))
        << name.toStdString() << " differs from the shipped file";
    ++compared;
  }
  EXPECT_GE(compared, 60);  // every blank with its thumbnail, the seeds, records and projects
}

}  // namespace
}  // namespace tisnar
