#include "meeting/screenshare/views/qt/ss_display_size.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "meeting/screenshare/views/qt/ss_viewer_interface.h"

namespace ss {
namespace {

TEST(DisplaySizeTest, FollowsTheModeTheImageAndTheViewport) {
  struct Case {
    QSize image;
    int mode;
    QSize viewport;
    QSize shown;
  } const kCases[] = {
      // Shrunk to the viewport's width, the aspect ratio kept.
      {{1920, 1080}, kDisplayFitToWindow, {960, 800}, {960, 540}},
      // Never enlarged.
      {{1920, 1080}, kDisplayFitToWindow, {2000, 1200}, {1920, 1080}},
      // The width fits, the height does not: the height decides.
      {{1000, 1000}, kDisplayFitToWindow, {1000, 500}, {500, 500}},
      {{1920, 1080}, kDisplayActualSize, {960, 800}, {1920, 1080}},
      {{100, 50}, kDisplayActualSize, {960, 800}, {100, 50}},
      // Stretched, the aspect ratio lost; any other value stretches too.
      {{1920, 1080}, kDisplayFillWindow, {960, 800}, {960, 800}},
      {{100, 50}, kDisplayFillWindow, {960, 800}, {960, 800}},
      {{100, 50}, 7, {300, 20}, {300, 20}},
      {{100, 50}, -1, {300, 20}, {300, 20}},
      // No usable image: an empty window in every mode.
      {{0, 1080}, kDisplayActualSize, {960, 800}, {-1, -1}},
      {{1920, 0}, kDisplayFitToWindow, {960, 800}, {-1, -1}},
      {{-5, 10}, kDisplayFillWindow, {960, 800}, {-1, -1}},
      // A viewport with no room yet shows nothing of a fitted image.
      {{1920, 1080}, kDisplayFitToWindow, {0, 0}, {0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.image.width() << "x" << c.image.height() << " mode "
                 << c.mode << " in " << c.viewport.width() << "x"
                 << c.viewport.height());
    EXPECT_EQ(DisplaySize(c.image, c.mode, c.viewport), c.shown);
  }
}

// Over random sizes: the fitted window never grows beyond the image, keeps
// its aspect ratio within a pixel and fits the viewport; no mode gives a
// negative size for a usable image.
TEST(DisplaySizeTest, FittingKeepsItsPromisesOverRandomSizes) {
  std::mt19937 random(20261219);
  std::uniform_int_distribution<int> side(1, 5000);
  std::uniform_int_distribution<int> mode(-2, 4);
  for (int i = 0; i < 20000; ++i) {
    const QSize image(side(random), side(random));
    const QSize viewport(side(random), side(random));
    const int m = mode(random);
    const QSize shown = DisplaySize(image, m, viewport);
    SCOPED_TRACE(testing::Message()
                 << image.width() << "x" << image.height() << " mode " << m
                 << " in " << viewport.width() << "x" << viewport.height());
    ASSERT_GE(shown.width(), 0);
    ASSERT_GE(shown.height(), 0);
    if (m != kDisplayFitToWindow)
      continue;
    ASSERT_LE(shown.width(), image.width());
    ASSERT_LE(shown.height(), image.height());
    ASSERT_LE(shown.width(), viewport.width());
    ASSERT_LE(shown.height(), viewport.height());
    // Truncation loses less than a pixel on each side.
    const double scale = static_cast<double>(shown.width()) / image.width();
    ASSERT_NEAR(image.height() * scale, shown.height(),
                1.0 + image.height() / static_cast<double>(image.width()));
    // One side is as large as it may be.
    const bool width_full =
        shown.width() >= std::min(image.width(), viewport.width()) - 1;
    const bool height_full =
        shown.height() >= std::min(image.height(), viewport.height()) - 1;
    ASSERT_TRUE(width_full || height_full);
  }
}

}  // namespace
}  // namespace ss
