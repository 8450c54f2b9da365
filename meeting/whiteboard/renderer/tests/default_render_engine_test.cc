#include "meeting/whiteboard/renderer/default_render_engine.h"

#include <libyuv/scale_argb.h>

#include <memory>
#include <vector>

#include "core/jbase/image_buffer.h"
#include "core/jbase/png_codec.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/renderer/tests/support/test_pictures.h"
#include "meeting/whiteboard/renderer/tests/support/test_render_engine.h"

namespace wb {
namespace {

using testing::ColorDistance;
using testing::MakeEmf;
using testing::MakeJpeg;
using testing::MakePng;
using testing::PatternPixel;
using testing::PatternPixels;

constexpr uint32_t kFill = 0xFF102030u;

// A target with a margin around it, so that writes outside show.
struct Target {
  Target(int w, int h)
      : width(w),
        height(h),
        memory(static_cast<size_t>(w + 2 * kMargin) * (h + 2 * kMargin), kFill),
        buffer(&memory[kMargin * (w + 2 * kMargin) + kMargin],
               w,
               h,
               (w + 2 * kMargin) * 4) {}
  uint32_t At(int x, int y) const {
    return memory[static_cast<size_t>(y + kMargin) * (width + 2 * kMargin) + x +
                  kMargin];
  }
  bool MarginUntouched() const {
    for (int y = -kMargin; y < height + kMargin; ++y) {
      for (int x = -kMargin; x < width + kMargin; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < width && y < height;
        if (!inside && At(x, y) != kFill)
          return false;
      }
    }
    return true;
  }
  static constexpr int kMargin = 8;
  int width;
  int height;
  std::vector<uint32_t> memory;
  base::ImageBuffer buffer;
};

// What libyuv's box filter makes of the pattern scaled to (w, h).
std::vector<uint32_t> Expected(int sw, int sh, int w, int h) {
  const std::vector<uint8_t> source = PatternPixels(sw, sh);
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  libyuv::ARGBScale(source.data(), sw * 4, sw, sh,
                    reinterpret_cast<uint8_t*>(out.data()), w * 4, w, h,
                    libyuv::kFilterBox);
  return out;
}

TEST(DefaultRenderEngineTest, ScalesCopiesAndFillsLikeLibyuv) {
  DefaultRenderEngine engine(nullptr);
  const std::vector<uint8_t> png = MakePng(100, 50);
  std::vector<uint8_t> sourcePixels = PatternPixels(100, 50);
  base::ImageBuffer source(reinterpret_cast<uint32_t*>(sourcePixels.data()),
                           100, 50, 400);
  struct Case {
    const char* name;
    gfx::Rect rect;
    std::function<void(base::ImageBuffer*, const gfx::Rect*)> draw;
    // The source size drawn into rect (0: a fill of kFillColor).
    int sw, sh;
  };
  const uint32_t kFillColor = 0xFFFFFFFFu;
  const Case kCases[] = {
      {"png scaled up", gfx::Rect(0, 0, 200, 100),
       [&](base::ImageBuffer* t, const gfx::Rect* r) {
         engine.DrawEncodedImage(t, r, png.data(), static_cast<int>(png.size()),
                                 2);
       },
       100, 50},
      {"png at its own size still scales (identity)", gfx::Rect(5, 5, 100, 50),
       [&](base::ImageBuffer* t, const gfx::Rect* r) {
         engine.DrawEncodedImage(t, r, png.data(), static_cast<int>(png.size()),
                                 2);
       },
       100, 50},
      {"image whole source by (0, 0, 0, 0)", gfx::Rect(10, 10, 60, 40),
       [&](base::ImageBuffer* t, const gfx::Rect* r) {
         const gfx::Rect none;
         engine.DrawImage(t, r, &source, &none);
       },
       100, 50},
      {"image equal sizes copy", gfx::Rect(3, 4, 100, 50),
       [&](base::ImageBuffer* t, const gfx::Rect* r) {
         const gfx::Rect whole(100, 50);
         engine.DrawImage(t, r, &source, &whole);
       },
       100, 50},
      {"pixels scaled down", gfx::Rect(0, 0, 50, 25),
       [&](base::ImageBuffer* t, const gfx::Rect* r) {
         const gfx::Rect whole(100, 50);
         engine.DrawPixels(t, r, sourcePixels.data(), 100, 50, 400, &whole);
       },
       100, 50},
      {"fill", gfx::Rect(20, 30, 40, 10),
       [&](base::ImageBuffer* t, const gfx::Rect* r) {
         engine.FillRect(t, r, kFillColor);
       },
       0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Target target(220, 120);
    c.draw(&target.buffer, &c.rect);
    const std::vector<uint32_t> expected =
        c.sw ? Expected(c.sw, c.sh, c.rect.width(), c.rect.height())
             : std::vector<uint32_t>();
    for (int y = 0; y < target.height; ++y) {
      for (int x = 0; x < target.width; ++x) {
        const bool inside = c.rect.Contains(x, y);
        uint32_t want = kFill;
        if (inside) {
          want = c.sw ? expected[static_cast<size_t>(y - c.rect.y()) *
                                     c.rect.width() +
                                 (x - c.rect.x())]
                      : kFillColor;
        }
        ASSERT_EQ(want, target.At(x, y)) << x << "," << y;
      }
    }
    EXPECT_TRUE(target.MarginUntouched());
  }
}

TEST(DefaultRenderEngineTest, NothingIsDrawnForRefusals) {
  DefaultRenderEngine engine(std::make_unique<testing::TestRenderEngine>());
  DefaultRenderEngine bare(nullptr);
  const std::vector<uint8_t> png = MakePng(16, 16);
  const gfx::Rect rect(0, 0, 16, 16);
  const gfx::Rect empty(0, 0, 0, 16);
  Target target(16, 16);
  // Kind 0 is never decoded, even when the inner engine claims it.
  engine.DrawEncodedImage(&target.buffer, &rect, png.data(),
                          static_cast<int>(png.size()), 0);
  bare.DrawEncodedImage(&target.buffer, &rect, png.data(),
                        static_cast<int>(png.size()), 0);
  std::vector<uint8_t> broken = png;
  broken.resize(broken.size() / 2);
  bare.DrawEncodedImage(&target.buffer, &rect, broken.data(),
                        static_cast<int>(broken.size()), 2);
  bare.DrawEncodedImage(&target.buffer, &rect, broken.data(),
                        static_cast<int>(broken.size()), 8);
  bare.FillRect(&target.buffer, &empty, 0xFFFFFFFFu);
  WBFontDesc font;
  bare.DrawText(&target.buffer, &rect, u"text", 0, 0xFF000000u, font);
  for (uint32_t p : target.memory)
    ASSERT_EQ(kFill, p);
}

TEST(DefaultRenderEngineTest, RectanglesReachingOutsideAreClipped) {
  DefaultRenderEngine engine(nullptr);
  const std::vector<uint8_t> png = MakePng(40, 40);
  const std::vector<uint8_t> jpeg = MakeJpeg(40, 40);
  const std::vector<uint8_t> emf = MakeEmf(40, 40, 96, gfx::Rect(0, 0, 40, 40));
  std::vector<uint8_t> pixels = PatternPixels(40, 40);
  base::ImageBuffer source(reinterpret_cast<uint32_t*>(pixels.data()), 40, 40,
                           160);
  const gfx::Rect rects[] = {
      gfx::Rect(-20, -20, 60, 60), gfx::Rect(10, 10, 100, 100),
      gfx::Rect(-1000, 5, 5000, 10), gfx::Rect(31, 31, 2, 2)};
  for (const gfx::Rect& rect : rects) {
    SCOPED_TRACE(rect.ToString());
    Target target(32, 32);
    engine.DrawEncodedImage(&target.buffer, &rect, png.data(),
                            static_cast<int>(png.size()), 2);
    engine.DrawEncodedImage(&target.buffer, &rect, jpeg.data(),
                            static_cast<int>(jpeg.size()), 1);
    engine.DrawEncodedImage(&target.buffer, &rect, emf.data(),
                            static_cast<int>(emf.size()), 5);
    // A source rectangle reaching past the source reads only inside it.
    const gfx::Rect wide(-10, -10, 400, 400);
    engine.DrawImage(&target.buffer, &rect, &source, &wide);
    engine.DrawPixels(&target.buffer, &rect, pixels.data(), 40, 40, 160, &wide);
    engine.FillRect(&target.buffer, &rect, 0xFFFFFFFFu);
    EXPECT_TRUE(target.MarginUntouched());
    EXPECT_EQ(
        0xFFFFFFFFu,
        target.At(std::max(rect.x(), 0) + 1 > 31 ? 31 : std::max(rect.x(), 0),
                  std::max(rect.y(), 0)));
  }
  // A clipped scale shows the same pixels as the unclipped one where both
  // draw.
  Target whole(80, 80);
  Target part(40, 40);
  const gfx::Rect big(0, 0, 80, 80);
  engine.DrawImage(&whole.buffer, &big, &source, &big);
  engine.DrawImage(&part.buffer, &big, &source, &big);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x)
      ASSERT_LE(ColorDistance(whole.At(x, y), part.At(x, y)), 2)
          << x << "," << y;
  }
}

TEST(DefaultRenderEngineTest, InnerEngineDrawsTheKindsItClaims) {
  testing::TestRenderEngine::Counts counts;
  auto engine = std::make_unique<DefaultRenderEngine>(
      std::make_unique<testing::TestRenderEngine>(&counts));
  const std::vector<uint8_t> png = MakePng(32, 32);
  const std::vector<uint8_t> jpeg = MakeJpeg(32, 32);
  const std::vector<uint8_t> emf = MakeEmf(32, 32, 96, gfx::Rect(0, 0, 32, 32));
  const gfx::Rect rect(0, 0, 32, 32);
  Target target(32, 32);
  engine->DrawEncodedImage(&target.buffer, &rect, png.data(),
                           static_cast<int>(png.size()), 2);
  EXPECT_EQ(1, counts.encoded);
  EXPECT_LE(ColorDistance(PatternPixel(3, 4), target.At(3, 4)), 2);
  engine->DrawEncodedImage(&target.buffer, &rect, jpeg.data(),
                           static_cast<int>(jpeg.size()), 1);
  EXPECT_EQ(1, counts.encoded);
  EXPECT_LE(ColorDistance(PatternPixel(10, 10), target.At(10, 10)), 12);
  engine->DrawEncodedImage(&target.buffer, &rect, emf.data(),
                           static_cast<int>(emf.size()), 5);
  EXPECT_EQ(1, counts.encoded);
  EXPECT_LE(ColorDistance(0xFFFF0000u, target.At(16, 16)), 2);
  engine->FillRect(&target.buffer, &rect, 0xFFFFFFFFu);
  EXPECT_EQ(1, counts.fills);
  EXPECT_EQ(0xFFFFFFFFu, target.At(16, 16));
  EXPECT_TRUE(engine->SupportsKind(77));
  engine.reset();
  EXPECT_TRUE(counts.destroyed);
}

TEST(DefaultRenderEngineTest, DrawAtHelpersStretchToTheCorner) {
  DefaultRenderEngine engine(nullptr);
  std::vector<uint8_t> pixels = PatternPixels(30, 20);
  base::ImageBuffer source(reinterpret_cast<uint32_t*>(pixels.data()), 30, 20,
                           120);
  struct Case {
    gfx::Point at;
    gfx::Rect covered;
  } const kCases[] = {{gfx::Point(0, 0), gfx::Rect(0, 0, 60, 40)},
                      {gfx::Point(10, 10), gfx::Rect(10, 10, 50, 30)}};
  for (const Case& c : kCases) {
    Target target(60, 40);
    engine.DrawImageAt(&target.buffer, &c.at, &source);
    const std::vector<uint32_t> expected =
        Expected(30, 20, c.covered.width(), c.covered.height());
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x) {
        const uint32_t want =
            c.covered.Contains(x, y)
                ? expected[static_cast<size_t>(y - c.covered.y()) *
                               c.covered.width() +
                           (x - c.covered.x())]
                : kFill;
        ASSERT_EQ(want, target.At(x, y)) << x << "," << y;
      }
    }
    Target pixelsTarget(60, 40);
    engine.DrawPixelsAt(&pixelsTarget.buffer, &c.at, pixels.data(), 30, 20,
                        120);
    EXPECT_EQ(target.memory, pixelsTarget.memory);
  }
}

}  // namespace
}  // namespace wb
