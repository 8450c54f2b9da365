#include "core/jbase/qt_supports/screen_dpi.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

TEST(ScreenDpiTest, ReadOnceFromTheScreenAndKept) {
  // Without an application there is no screen to ask: the default, uncached.
  EXPECT_EQ(kDefaultScreenDpi, GetScreenDpiX());

  // The offscreen platform's screen, with a logical DPI set for the test.
  qputenv("QT_FONT_DPI", "120");
  int argc = 1;
  char name[] = "screen_dpi_test";
  char* argv[] = {name, nullptr};
  {
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(nullptr, screen);
    const float expected_x = static_cast<float>(screen->logicalDotsPerInchX());
    const float expected_y = static_cast<float>(screen->logicalDotsPerInchY());
    ASSERT_EQ(120.0f, expected_x);
    float x = 0, y = 0;
    GetScreenDpi(&x, &y);
    EXPECT_EQ(expected_x, x);
    EXPECT_EQ(expected_y, y);
    EXPECT_EQ(expected_x, GetScreenDpiX());
    EXPECT_EQ(expected_y, GetScreenDpiY());
  }
  // The screen is gone; the values read stay.
  EXPECT_EQ(120.0f, GetScreenDpiX());
}

}  // namespace
