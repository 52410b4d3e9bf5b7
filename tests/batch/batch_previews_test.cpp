// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_previews.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>

#include "documents/card_io.h"
#include "batch/batch_commands.h"
#include "batch/batch_export.h"
#include "support/test_env.h"

namespace tisnar {
namespace {

// Tests the previews command, which walks a data folder, writes a thumbnail beside each card and
// counts the cards it skips. BatchRun holds the exit status and both streams, with status starting
// at -1. run calls runBatchCommand in process through QTextStreams on those strings, with the
// command name put first.
struct BatchRun {
  int status = -1;
  QString out, err;
};

BatchRun run(QStringList arguments) {
  BatchRun r;
  QTextStream out(&r.out), err(&r.err);
  arguments.prepend(QStringLiteral("previews"));
  r.status = runBatchCommand(arguments, out, err);
  return r;
}

TEST(BatchPreviews, WritesThumbnailsAndCountsTheCardsItSkips) {
  const QString root = test::scratchDir() + QStringLiteral("/Data");
  QDir().mkpath(root + QStringLiteral("/Templates/A"));
  TCard card;
  sizeCanvas(card);
  card.canvas.clearToWhite();
  // Two plain white cards saved as 1 and 2 under Templates/A are the cards expected to get
  // thumbnails.
  ASSERT_TRUE(saveCardFiles(card, root + QStringLiteral("/Templates/A/1"), true, false, false));
  ASSERT_TRUE(saveCardFiles(card, root + QStringLiteral("/Templates/A/2"), true, false, false));

  BatchRun r = run({root});
  EXPECT_EQ(r.status, kBatchOk) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("2 thumbnails written, 0 skipped\n"));
  // Thumbnails are JPEGs beside their cards, 150 px wide.
  EXPECT_EQ(QImageReader(root + QStringLiteral("/Templates/A/2.jpg")).size().width(), 150);

  // A .prgi holding garbage is skipped while the others still get thumbnails. The summary counts
  // one skipped card, the status becomes kBatchBadInput and standard error names the file.
  QFile damaged(root + QStringLiteral("/Templates/A/3.prgi"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("garbage");
  damaged.close();
  r = run({root});
  EXPECT_EQ(r.status, kBatchBadInput);
  EXPECT_EQ(r.out, QStringLiteral("2 thumbnails written, 1 skipped\n"));
  EXPECT_TRUE(r.err.contains(QStringLiteral("3.prgi")));
}

TEST(BatchPreviews, UsageErrors) {
  const struct {
    QStringList args;
    int status;
  } cases[] = {
      {{}, kBatchUsage},
      {{QStringLiteral("a"), QStringLiteral("b")}, kBatchUsage},
      {{QStringLiteral("--dpi")}, kBatchUsage},
      {{test::scratchDir() + QStringLiteral("/missing")}, kBatchBadInput},
  };
  // Giving no folder, two folders or a bare --dpi is a usage error, and a folder that does not
  // exist is bad input.
  for (const auto& c : cases) EXPECT_EQ(run(c.args).status, c.status) << c.args.join(u' ').toStdString();
}

}  // namespace
}  // namespace tisnar
