// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cubic_resample.h"

#include <gtest/gtest.h>

namespace tisnar {
namespace {

// A flat colour stays exactly that colour whether the picture shrinks or grows (the weights
// of every output pixel add up to one), in 24-bit colour whatever the source format.
TEST(CubicResample, AFlatColourStaysFlatShrinkingAndGrowing) {
  QImage source(40, 30, QImage::Format_ARGB32);
  source.fill(qRgb(200, 100, 50));
  for (const QSize size : {QSize(7, 5), QSize(40, 30), QSize(97, 61), QSize(1, 1)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    const QImage out = resampleCubic(source, size.width(), size.height());
    ASSERT_EQ(out.size(), size);
    EXPECT_EQ(out.format(), QImage::Format_RGB888);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) ASSERT_EQ(out.pixel(x, y), qRgb(200, 100, 50));
  }
}

TEST(CubicResample, NothingToResampleGivesANullPicture) {
  QImage source(4, 4, QImage::Format_RGB888);
  source.fill(Qt::white);
  EXPECT_TRUE(resampleCubic(QImage(), 10, 10).isNull());
  EXPECT_TRUE(resampleCubic(source, 0, 10).isNull());
  EXPECT_TRUE(resampleCubic(source, 10, -1).isNull());
}

}  // namespace
}  // namespace tisnar
