/*
 * Draws encoded pictures and raw pixel pages through the image renderer and compares the result
 * with a known pattern. A page's description and its bytes are set separately, and drawing brings
 * them together, so a raw description that does not fit its block shows up as an untouched canvas.
 * The last two tests go through the page cache: a request is made, page data is decoded in the
 * background, callbacks report the outcome, and a later Render call copies the cached page or
 * paints white.
 */
#include "meeting/whiteboard/renderer/wb_image_renderer.h"

#include <libyuv/scale_argb.h>

#include <cstring>
#include <limits>
#include <vector>

#include "base/bind.h"
#include "base/ref_counted_memory.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/tests/support/renderer_fixture.h"
#include "meeting/whiteboard/renderer/tests/support/test_pictures.h"

namespace wb {
namespace {

using testing::ColorDistance;
using testing::MakeJpeg;
using testing::MakePng;
using testing::PatternPixel;
using testing::PatternPixels;

constexpr uint32_t kNotDrawn = 0xFF123456u;

scoped_refptr<base::WrappedMemory> Block(const std::vector<uint8_t>& bytes) {
  return base::WrapRefCountedMemory(
      base::MakeRefCounted<base::RefCountedBytes>(bytes));
}

// The buffer points into the vector, which is why the vector is declared first and must keep its
// size.
struct PageCanvas {
  PageCanvas(int w, int h)
      : pixels(static_cast<size_t>(w) * h, kNotDrawn),
        buffer(pixels.data(), w, h, w * 4) {}
  std::vector<uint32_t> pixels;
  base::ImageBuffer buffer;
};

// Pages 0 to 3 are valid in these tests. The renderer is a member of the derived class, so it is
// destroyed before the base fixture is.
class ImageRendererTest : public testing::RendererFixture {
 protected:
  ImageRendererTest() { renderer_.Initialize(4, 800, 600, nullptr); }
  WBImageRenderer renderer_;
};

TEST_F(ImageRendererTest, PicturesFillTheirRectangle) {
  const std::vector<uint8_t> png = MakePng(120, 90);
  // The last three arguments are width, height and stride. The fifth is 2 for the PNG pages here
  // and 0 for the raw pages in later tests.
  renderer_.SetPageInfo(0, 0, 0, 0, 2, 120, 90, 0);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(png)));
  // No description: the picture is recognised by its bytes.
  ASSERT_TRUE(renderer_.SetPageData(1, Block(MakeJpeg(64, 48))));
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    PageCanvas canvas(400, 300);
    const gfx::Rect rect(0, 0, 400, 300);
    renderer_.SynchronousRender(page, &rect, &canvas.buffer);
    for (uint32_t p : canvas.pixels)
      ASSERT_NE(kNotDrawn, p);
    // The tolerance absorbs JPEG loss and the blending done by the enlargement.
    EXPECT_LE(ColorDistance(PatternPixel(0, 0), canvas.pixels[0]), 16);
  }
}

TEST_F(ImageRendererTest, RawPagesCopyExactlyOrBoxScale) {
  const std::vector<uint8_t> raw = PatternPixels(100, 100);
  renderer_.SetPageInfo(2, 0, 0, 0, 0, 100, 100, 400);
  ASSERT_TRUE(renderer_.SetPageData(2, Block(raw)));
  PageCanvas exact(100, 100);
  const gfx::Rect whole(0, 0, 100, 100);
  renderer_.SynchronousRender(2, &whole, &exact.buffer);
  // At its own size a raw page is copied byte for byte, so no tolerance is needed.
  EXPECT_EQ(0, std::memcmp(exact.pixels.data(), raw.data(), raw.size()));
  PageCanvas half(100, 100);
  // The rectangle sets the size the page is scaled to, not only a clip: all 100 x 100 pixels
  // shrink into the top left quarter.
  const gfx::Rect quarter(0, 0, 50, 50);
  renderer_.SynchronousRender(2, &quarter, &half.buffer);
  std::vector<uint32_t> expected(50 * 50);
  // Running the same box filter directly gives an exact reference. The strides are in bytes: 100 *
  // 4 and 50 * 4.
  libyuv::ARGBScale(raw.data(), 400, 100, 100,
                    reinterpret_cast<uint8_t*>(expected.data()), 200, 50, 50,
                    libyuv::kFilterBox);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const uint32_t want = x < 50 && y < 50 ? expected[y * 50 + x] : kNotDrawn;
      ASSERT_EQ(want, half.pixels[y * 100 + x]) << x << "," << y;
    }
  }
}

TEST_F(ImageRendererTest, RawDescriptionsThatDoNotFitDrawNothing) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // A block must hold (height - 1) * stride + 4 * width bytes. For 100 x 100 at stride 400 that is
  // 40000, and the last case has 39999. With 65536 rows of 262144 bytes the product is 2^34, which
  // is 0 when cut to 32 bits, so 32-bit arithmetic would let a 4096-byte block pass.
  struct Case {
    const char* name;
    int width, height, stride;
    size_t block;
  } const kCases[] = {
      {"stride below 4 x width", 100, 100, 396, 400 * 100},
      {"negative width", -100, 100, 400, 400 * 100},
      {"negative height", 100, -1, 400, 400 * 100},
      {"negative stride", 100, 100, -400, 400 * 100},
      {"zero width", 0, 100, 400, 400 * 100},
      {"products beyond 32 bits", 65536, 65536, 262144, 4096},
      {"huge stride", 10, 10, kMax, 4096},
      {"one byte short", 100, 100, 400, 99 * 400 + 399},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes(c.block, 0xAB);
    renderer_.SetPageInfo(3, 0, 0, 0, 0, c.width, c.height, c.stride);
    // The data itself is accepted even though the description does not match it; the mismatch
    // takes effect when the page is drawn.
    ASSERT_TRUE(renderer_.SetPageData(3, Block(bytes)));
    PageCanvas canvas(64, 64);
    const gfx::Rect rect(0, 0, 64, 64);
    renderer_.SynchronousRender(3, &rect, &canvas.buffer);
    for (uint32_t p : canvas.pixels)
      ASSERT_EQ(kNotDrawn, p);
  }
  // The last row ends exactly at the block's end: drawn.
  EXPECT_TRUE(WBImageRenderer::RawPageFits(100, 100, 400, 99 * 400 + 400));
  // The last row needs only its pixels, not its four bytes of padding: 99 * 404 + 400 = 40396
  // bytes are enough, and 40395 are not.
  EXPECT_TRUE(WBImageRenderer::RawPageFits(100, 100, 404, 99 * 404 + 400));
  EXPECT_FALSE(WBImageRenderer::RawPageFits(100, 100, 404, 99 * 404 + 399));
}

TEST_F(ImageRendererTest, PageDataRefusals) {
  EXPECT_FALSE(renderer_.SetPageData(4, Block({1, 2, 3})));
  EXPECT_FALSE(renderer_.SetPageData(-1, Block({1, 2, 3})));
  EXPECT_FALSE(renderer_.SetPageData(0, nullptr));
  // The refused calls do not affect readiness, which the initialised renderer has before any page
  // data arrives.
  EXPECT_TRUE(renderer_.cache_renderer()->IsReady());
  WBImageRenderer empty;
  EXPECT_FALSE(empty.cache_renderer()->IsReady());
  // Initialising with zero pages is not enough to become ready.
  empty.Initialize(0, 10, 10, nullptr);
  EXPECT_FALSE(empty.cache_renderer()->IsReady());
}

TEST_F(ImageRendererTest, CachedPagesAreDrawnFromTheCache) {
  ASSERT_TRUE(renderer_.SetCacheSize(160, 120));
  const std::vector<uint8_t> png = MakePng(160, 120);
  renderer_.SetPageInfo(0, 0, 0, 0, 2, 160, 120, 0);
  std::vector<int> prepared;
  // Requested before the page has any data: the request waits and is served once SetPageData
  // delivers the picture.
  renderer_.PreparePage(
      0, 160, 120,
      base::BindRepeating(
          [](std::vector<int>* out, int p) { out->push_back(p); }, &prepared));
  int readyRuns = 0;
  auto ready = base::BindRepeating(
      [](int* runs, int, const base::ImageBuffer* image, bool cancelled) {
        EXPECT_FALSE(cancelled);
        EXPECT_NE(nullptr, image);
        ++*runs;
      },
      &readyRuns);
  // Not there yet: white, not drawn.
  PageCanvas first(160, 120);
  const gfx::Rect rect(0, 0, 160, 120);
  // Starts as true so that the false checked below must have been written by Render.
  bool drawn = true;
  renderer_.Render(0, &rect, &first.buffer, ready, &drawn);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(0xFFFFFFFFu, first.pixels[0]);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(png)));
  RunUntil([&] { return !prepared.empty(); });
  // The callback handed to the earlier Render call ran exactly once, with an image.
  EXPECT_EQ(1, readyRuns);
  PageCanvas second(160, 120);
  renderer_.Render(0, &rect, &second.buffer, PageReadyCallback(), &drawn);
  EXPECT_TRUE(drawn);
  // Index 7 * 160 + 5 is the pixel at x = 5, y = 7. The page is cached at the picture's own size,
  // so the tolerance can be small.
  EXPECT_LE(ColorDistance(PatternPixel(5, 7), second.pixels[7 * 160 + 5]), 2);
  Settle();
}

// A page the background render could not draw is neither cached nor shown
// as drawn: it is white until a later request draws it.
TEST_F(ImageRendererTest, APictureThatDoesNotDecodeIsWhiteAndNotDrawn) {
  ASSERT_TRUE(renderer_.SetCacheSize(160, 120));
  // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes in all, so the 40
  // bytes kept below still give the size but no usable pixels.
  std::vector<uint8_t> broken = MakePng(160, 120);
  // The header stays, the picture data is gone.
  broken.resize(40);
  renderer_.SetPageInfo(0, 0, 0, 0, 2, 160, 120, 0);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(broken)));
  std::vector<int> prepared;
  auto onPrepared = base::BindRepeating(
      [](std::vector<int>* out, int p) { out->push_back(p); }, &prepared);
  std::vector<bool> readyCancelled;
  auto ready = base::BindRepeating(
      [](std::vector<bool>* out, int, const base::ImageBuffer* image,
         bool cancelled) {
        // The image is null exactly when the request was cancelled, so a callback must check
        // before using it.
        EXPECT_EQ(cancelled, image == nullptr);
        out->push_back(cancelled);
      },
      &readyCancelled);
  // Two parties now wait for the same page. When decoding fails, the prepare callback is not run
  // at all, while the ready callback runs once with cancelled set.
  renderer_.PreparePage(0, 160, 120, onPrepared);
  PageCanvas waiting(160, 120);
  const gfx::Rect rect(0, 0, 160, 120);
  bool drawn = true;
  renderer_.Render(0, &rect, &waiting.buffer, ready, &drawn);
  Settle();
  EXPECT_TRUE(prepared.empty());
  EXPECT_EQ(std::vector<bool>{true}, readyCancelled);
  // The failed request is dropped instead of staying queued, which is why the page has to be
  // requested again further down.
  EXPECT_FALSE(renderer_.cache_manager()->has_pending(0));

  PageCanvas after(160, 120);
  drawn = true;
  renderer_.Render(0, &rect, &after.buffer, PageReadyCallback(), &drawn);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(std::vector<uint32_t>(after.pixels.size(), 0xFFFFFFFFu),
            after.pixels);

  // Asked for again once the page can be drawn.
  ASSERT_TRUE(renderer_.SetPageData(0, Block(MakePng(160, 120))));
  renderer_.PreparePage(0, 160, 120, onPrepared);
  RunUntil([&] { return !prepared.empty(); });
  PageCanvas drawnNow(160, 120);
  renderer_.Render(0, &rect, &drawnNow.buffer, PageReadyCallback(), &drawn);
  EXPECT_TRUE(drawn);
  EXPECT_LE(ColorDistance(PatternPixel(5, 7), drawnNow.pixels[7 * 160 + 5]), 2);
  Settle();
}

}  // namespace
}  // namespace wb
