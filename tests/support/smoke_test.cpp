// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QGuiApplication>

// Checks that the tests run on Qt's offscreen platform, with no display needed.
TEST(Smoke, ApplicationRunsOffscreen) { EXPECT_EQ(QGuiApplication::platformName(), "offscreen"); }
