/*
 * Checks the renderer that shows a white page with its number in a small box at the bottom right.
 * The pixels are examined directly, while the text, font, rectangle and calling thread are read
 * back from the fixture's engine, which records each text it draws. Newer entries go to the end of
 * that record, so the tests look at the last one after drawing.
 */
#include "meeting/whiteboard/renderer/wb_null_renderer.h"

#include <thread>
#include <vector>

#include "base/run_loop.h"
#include "core/jbase/image_buffer.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/tests/support/renderer_fixture.h"

namespace wb {
namespace {

class NullRendererTest : public testing::RendererFixture {
 protected:
  // Fifty pages, so that page 41 in the label test lies inside the document.
  NullRendererTest() : RendererFixture(true) {
    renderer_.Initialize(50, 400, 300, nullptr);
  }
  WBNullRenderer renderer_;
};

// A pixel counts as dark only when all three colour channels are below 128; alpha is ignored.
bool IsDark(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 &&
         (pixel & 0xFF) < 128;
}

TEST_F(NullRendererTest, WhitePageWithItsNumberInTheLabelBox) {
  // Pages count from 0 and labels from 1, so page 41 is labelled 42.
  struct Case {
    int page;
    const char16_t* label;
  } const kCases[] = {{0, u"1"}, {41, u"42"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.page);
    std::vector<uint32_t> pixels(400 * 300, 0xFF123456u);
    base::ImageBuffer target(pixels.data(), 400, 300, 1600);
    const gfx::Rect rect(0, 0, 400, 300);
    bool drawn = false;
    renderer_.Render(c.page, &rect, &target, PageReadyCallback(), &drawn);
    EXPECT_TRUE(drawn);
    // The box is 60 x 30 and keeps 10 pixels from the right and bottom edges: it starts at (330,
    // 260) and its last pixel is (389, 289).
    const gfx::Rect box(400 - 10 - 60, 300 - 10 - 30, 60, 30);
    int dark = 0;
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 400; ++x) {
        const uint32_t p = pixels[y * 400 + x];
        if (box.Contains(x, y)) {
          // Adds 1 for a dark pixel and 0 otherwise. Inside the box any colour is allowed, since
          // smoothed glyph edges are grey; outside it a single pixel that is not white fails the
          // test.
          dark += IsDark(p);
        } else {
          ASSERT_EQ(0xFFFFFFFFu, p) << x << "," << y;
        }
      }
    }
    EXPECT_GT(dark, 5);
    const auto texts = engine_->texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(c.label, texts.back().text);
    EXPECT_EQ(box, texts.back().rect);
    EXPECT_EQ(0x42, texts.back().flags);
    EXPECT_EQ(0xFF000000u, texts.back().color);
  }
}

TEST_F(NullRendererTest, FontSizeFollowsTheRectangleWidth) {
  // The size does not grow in proportion to the width: from 100 to 400 it goes from 8 to 14 only.
  // At 1200 it is 80 / 3, about 26.67, hence the floating-point comparison.
  struct Case {
    int rectWidth;
    float size;
  } const kCases[] = {{400, 14.0f}, {100, 8.0f}, {1200, 80.0f / 3.0f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rectWidth);
    std::vector<uint32_t> pixels(static_cast<size_t>(c.rectWidth) * 100);
    base::ImageBuffer target(pixels.data(), c.rectWidth, 100, c.rectWidth * 4);
    const gfx::Rect rect(0, 0, c.rectWidth, 100);
    renderer_.SynchronousRender(3, &rect, &target);
    const WBFontDesc font = engine_->texts().back().font;
    EXPECT_FLOAT_EQ(c.size, font.pixelSize);
    EXPECT_EQ(1, font.bold);
    EXPECT_EQ(-1, font.weight);
    EXPECT_EQ("Arial", font.family);
  }
}

TEST_F(NullRendererTest, DrawsOnTheUiThreadForAnotherThread) {
  std::vector<uint32_t> pixels(200 * 100, 0);
  base::ImageBuffer target(pixels.data(), 200, 100, 800);
  const gfx::Rect rect(0, 0, 200, 100);
  // The exporter waits on this loop twice (the drawing, then the task that
  // tells it the drawing ran), so the loop runs until the exporter itself
  // says it has returned.
  base::RunLoop run;
  // A plain bool is enough: it is written before the exporter thread ends and read after the join.
  bool returned = false;
  std::thread exporter([&, quit = run.QuitClosure()] {
    renderer_.SynchronousRender(0, &rect, &target);
    returned = true;
    quit.Run();
  });
  // Joining before running the loop would deadlock, because the exporter waits for work that only
  // this thread can do.
  run.Run();
  exporter.join();
  EXPECT_TRUE(returned);
  ASSERT_FALSE(engine_->texts().empty());
  EXPECT_EQ(std::this_thread::get_id(), engine_->texts().back().thread);
  EXPECT_EQ(0xFFFFFFFFu, pixels[0]);
}

TEST_F(NullRendererTest, DataIsAcceptedAndNeverCached) {
  EXPECT_TRUE(renderer_.SetPageData(0, nullptr));
  // Even a page number beyond the fifty pages is accepted, as no data is needed to draw a number.
  EXPECT_TRUE(renderer_.SetPageData(1000, nullptr));
  EXPECT_FALSE(renderer_.SetCacheSize(400, 300));
  EXPECT_FALSE(renderer_.IsAnimating());
  // Not playing: RenderPlay leaves the target alone.
  std::vector<uint32_t> pixels(16, 7);
  base::ImageBuffer target(pixels.data(), 4, 4, 16);
  const gfx::Rect rect(0, 0, 4, 4);
  // Set to true beforehand, so the check below proves that RenderPlay cleared it.
  bool drawn = true;
  renderer_.RenderPlay(&rect, &target, PageReadyCallback(), &drawn);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(std::vector<uint32_t>(16, 7), pixels);
}

}  // namespace
}  // namespace wb
