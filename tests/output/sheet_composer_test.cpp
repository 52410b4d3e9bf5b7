// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets composed off the interface thread: a newer request cancels the older ones and only
// the newest sheet is delivered.
#include "output/sheet_composer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace tisnar {
namespace {

SheetJob jobWithMargin(int mm) {
  SheetJob job;
  job.settings.marginTopBottomMm = mm;
  job.card = QImage(2126, 1182, QImage::Format_ARGB32_Premultiplied);
  job.card.fill(Qt::darkBlue);
  return job;
}

TEST(SheetComposer, NewerRequestCancelsTheOlderOnes) {
  SheetComposer composer;
  std::vector<SheetResult> results;
  QObject::connect(&composer, &SheetComposer::composed,
                   [&](const SheetResult& r) { results.push_back(r); });
  QSignalSpy progress(&composer, &SheetComposer::progress);
  for (int mm = 1; mm <= 5; ++mm) composer.request(jobWithMargin(mm));
  EXPECT_TRUE(composer.busy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !composer.busy() && !results.empty(); }, 20000));
  QTest::qWait(100);
  ASSERT_EQ(results.size(), 1u);
  // Top margin 5 mm: the first card starts on row round(5 × 0.0394 × 600) = 118.
  EXPECT_EQ(results[0].layout.cardY(0), 118);
  EXPECT_FALSE(results[0].sheet.isNull());
  EXPECT_FALSE(progress.isEmpty());
}

TEST(SheetComposer, CancelledOrDestroyedWhileComposingDeliversNothing) {
  int delivered = 0;
  {
    SheetComposer composer;
    QObject::connect(&composer, &SheetComposer::composed, [&] { ++delivered; });
    composer.request(jobWithMargin(10));
    composer.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !composer.busy(); }, 20000));
    composer.request(jobWithMargin(10));
  }  // destroyed while composing: waits for the worker, delivers nothing
  QTest::qWait(50);
  EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace tisnar
