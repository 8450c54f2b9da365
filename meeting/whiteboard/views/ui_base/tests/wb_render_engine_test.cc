/*
 * Runs the drawing that WbRenderEngine itself supplies (filling, scaling a buffer, text) through
 * an engine whose own overrides do nothing. The fixture registers Skia factories, paints a 96 by
 * 64 target white, and removes the factories afterwards. Each test then reads the target's pixels:
 * a pixel that is no longer white counts as drawn, and one outside the expected rectangle is a
 * failure.
 */
#include "meeting/whiteboard/views/ui_base/wb_render_engine.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"

namespace wb {
namespace uibase {
namespace {

constexpr uint32_t kPaper = 0xFFFFFFFFu;

// The base's three drawing operations, nothing of its own.
class BaseOnlyEngine : public WbRenderEngine {
 public:
  bool DrawEncodedImage(base::ImageBuffer*,
                        const gfx::Rect*,
                        const uint8_t*,
                        int,
                        int) override {
    return false;
  }
  void DrawPixels(base::ImageBuffer*,
                  const gfx::Rect*,
                  const uint8_t*,
                  int,
                  int,
                  int,
                  const gfx::Rect*) override {}
  bool SupportsKind(int) override { return false; }
};

class WbRenderEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureGuiApplication();
    SetCanvasPumpFactory(&canvas_);
    SetImagePumpFactory(&image_);
    SetFontMetricsPumpFactory(&metrics_);
    // Takes the rows as 96 pixels without padding, as At does below; a target of another size
    // needs both changed.
    std::fill(target_.pixels(), target_.pixels() + 96 * 64, kPaper);
  }
  // May run twice: the test without a back end calls it early and gtest calls it again. Setting
  // null once more changes nothing.
  void TearDown() override {
    SetCanvasPumpFactory(nullptr);
    SetImagePumpFactory(nullptr);
    SetFontMetricsPumpFactory(nullptr);
  }
  uint32_t At(int x, int y) const { return target_.pixels()[y * 96 + x]; }
  // Pixels outside `rect` still white; how many inside are not.
  int ChangedInside(const gfx::Rect& rect) {
    // Does two jobs: it fails for each changed pixel outside the rectangle and returns the count
    // inside. An empty rectangle contains no point, so passing one asserts that nothing was drawn.
    int inside = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 96; ++x) {
        if (At(x, y) == kPaper)
          continue;
        EXPECT_TRUE(rect.Contains(x, y)) << x << ", " << y;
        ++inside;
      }
    }
    return inside;
  }

  // Members rather than locals of SetUp, because the registry holds their addresses for the whole
  // test.
  SkiaWbCanvasPumpFactory canvas_;
  SkiaWbImagePumpFactory image_;
  SkiaWbFontMetricsPumpFactory metrics_;
  base::ImageBuffer target_{96, 64};
  BaseOnlyEngine engine_;
};

TEST_F(WbRenderEngineTest, FillsTheRectangleOnly) {
  const gfx::Rect rect(10, 20, 30, 10);
  engine_.FillRect(&target_, &rect, 0xFFFF0000u);
  // 30 by 10 pixels; the last one is (39, 29), as right and bottom are exclusive.
  EXPECT_EQ(ChangedInside(rect), 300);
  EXPECT_EQ(At(10, 20), 0xFFFF0000u);
  EXPECT_EQ(At(39, 29), 0xFFFF0000u);
}

TEST_F(WbRenderEngineTest, DrawsBuffersScaled) {
  // The left column is blue and the right one green; rows are 2 pixels, 8 bytes, long.
  std::vector<uint32_t> pixels = {0xFF0000FFu, 0xFF00FF00u, 0xFF0000FFu,
                                  0xFF00FF00u};
  base::ImageBuffer source(pixels.data(), 2, 2, 8);
  const gfx::Rect rect(4, 4, 40, 20);
  // An empty source rectangle stands for the whole buffer.
  const gfx::Rect whole(0, 0, 0, 0);
  engine_.DrawImage(&target_, &rect, &source, &whole);
  // The 2 by 2 source must cover all 40 by 20 target pixels.
  EXPECT_EQ(ChangedInside(rect), 800);
  EXPECT_EQ(At(4, 4), 0xFF0000FFu);
  EXPECT_EQ(At(43, 23), 0xFF00FF00u);
  // Only the green column is stretched over the same target, so the corner that was blue turns
  // green.
  const gfx::Rect right(1, 0, 1, 2);
  engine_.DrawImage(&target_, &rect, &source, &right);
  EXPECT_EQ(At(4, 4), 0xFF00FF00u);
}

TEST_F(WbRenderEngineTest, CentresTextInItsColour) {
  WBFontDesc font;
  font.pixelSize = 16;
  const gfx::Rect box(0, 8, 96, 40);
  engine_.DrawText(&target_, &box, u"IIII", 0x84, 0xFF000000u, font);
  // Start values that cross over: if no black pixel is found, right stays below left and the
  // ASSERT stops the test.
  int left = 96;
  int right = -1;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 96; ++x) {
      // Takes fully black pixels only, so blended glyph edges do not shift the measured extent.
      if (At(x, y) == 0xFF000000u) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  ASSERT_GE(right, left);
  // The box is 96 wide, so its middle is 48; the 3 pixels allow for space around the glyphs.
  EXPECT_NEAR((left + right) / 2.0, 48, 3);
  EXPECT_GT(ChangedInside(box), 10);
}

TEST_F(WbRenderEngineTest, NothingWithoutABackEnd) {
  // Unregisters the factories early, so FillRect finds none and has to leave the target white.
  TearDown();
  const gfx::Rect rect(0, 0, 96, 64);
  engine_.FillRect(&target_, &rect, 0xFFFF0000u);
  EXPECT_EQ(ChangedInside(gfx::Rect()), 0);
  // A null target or rectangle must simply be ignored.
  engine_.FillRect(nullptr, &rect, 0xFFFF0000u);
  engine_.FillRect(&target_, nullptr, 0xFFFF0000u);
}

}  // namespace
}  // namespace uibase
}  // namespace wb
