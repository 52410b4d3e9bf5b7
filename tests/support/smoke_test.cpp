#include <gtest/gtest.h>

#include <QGuiApplication>

TEST(Smoke, ApplicationRunsOffscreen) { EXPECT_EQ(QGuiApplication::platformName(), "offscreen"); }
