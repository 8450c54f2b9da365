// The image renderer's background render of a 1920 x 1080 JPEG page into a
// 1280 x 720 cache image, beside the core JPEG decoder and libyuv's box
// scaler called directly on the same bytes (goal: at most 1.15 times), and
// the drawing of a cached page (its slot mapped and copied into the target)
// beside a plain copy of the same bytes (goal: at most 1.5 times).
#include <benchmark/benchmark.h>
#include <libyuv/scale_argb.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/ref_counted_memory.h"
#include "base/run_loop.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/waitable_task_runner_event.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/renderer/wb_cache_provider.h"
#include "meeting/whiteboard/renderer/wb_image_renderer.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"

namespace {

// The slot is two thirds of the page on both sides (1920 to 1280, 1080 to 720), so the picture
// shrinks evenly and keeps its proportions.
constexpr int kPageWidth = 1920;
constexpr int kPageHeight = 1080;
constexpr int kSlotWidth = 1280;
constexpr int kSlotHeight = 720;

// The pattern depends only on x and y, so each call encodes the same pixels and the renderer and
// the direct arm get equal work. The casts wrap at 256: at x = 100, y = 0 the first byte is 300 -
// 256 = 44.
std::vector<uint8_t> MakePageJpeg() {
  std::vector<uint8_t> pixels(size_t{4} * kPageWidth * kPageHeight);
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      uint8_t* p = &pixels[(size_t{4} * kPageWidth * y) + 4 * x];
      p[0] = static_cast<uint8_t>(x * 3 + y);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
      p[3] = 0xFF;
    }
  }
  std::vector<uint8_t> jpeg;
  base::JpegCodec::Encode(pixels.data(), kPageWidth, kPageHeight,
                          kPageWidth * 4, 90, &jpeg);
  return jpeg;
}

// Member order matters: the message loop is built before the renderer and destroyed after it, and
// the JPEG is ready before the constructor's body hands it over.
struct Session {
  Session() : jpeg(MakePageJpeg()) {
    wb::InitWhiteboardRenderer(nullptr);
    renderer.Initialize(1, kPageWidth, kPageHeight, nullptr);
    renderer.SetPageInfo(0, 0, 0, 0, 1, kPageWidth, kPageHeight, 0);
    renderer.SetPageData(
        0, base::WrapRefCountedMemory(
               base::MakeRefCounted<base::RefCountedBytes>(jpeg)));
  }
  ~Session() { wb::UninitWhiteboardRenderer(); }

  // Caches the page at the slot size and waits until it is there.
  void CachePage() {
    renderer.SetCacheSize(kSlotWidth, kSlotHeight);
    bool ready = false;
    // The callback writes through a pointer to a local, which stays valid because the function
    // does not return before the flag is set.
    renderer.PreparePage(
        0, kSlotWidth, kSlotHeight,
        base::BindRepeating([](bool* flag, int) { *flag = true; }, &ready));
    // Each pass first waits on the cache thread, then runs what is queued for this one. It repeats
    // because one pass need not bring the callback; there is no time limit.
    while (!ready) {
      base::WaitableTaskRunnerEvent(
          wb::WBCacheProvider::GetInstance()->thread_task_runner().get())
          .Wait();
      base::RunLoop().RunUntilIdle();
    }
  }

  base::MessageLoop loop;
  const std::vector<uint8_t> jpeg;
  wb::WBImageRenderer renderer;
};

void BM_BackgroundRender(benchmark::State& state) {
  Session session;
  base::ImageBuffer image(kSlotWidth, kSlotHeight);
  for (auto _ : state) {
    // Called straight on this thread, without CachePage or its waiting, so no thread hand-over is
    // timed. The target image is made once, outside the loop.
    session.renderer.cache_renderer()->Render(0, &image);
    benchmark::DoNotOptimize(image.pixels());
  }
}
BENCHMARK(BM_BackgroundRender)->Unit(benchmark::kMillisecond);

void BM_DecodeAndScale(benchmark::State& state) {
  const std::vector<uint8_t> jpeg = MakePageJpeg();
  std::vector<uint8_t> out(size_t{4} * kSlotWidth * kSlotHeight);
  for (auto _ : state) {
    // Declared inside the loop, so each iteration also pays for allocating the decoded page; only
    // the scaled output is reused.
    std::vector<uint8_t> rows;
    int w = 0;
    int h = 0;
    base::JpegCodec::Decode(jpeg.data(), jpeg.size(), 2, &rows, &w, &h);
    libyuv::ARGBScale(rows.data(), w * 4, w, h, out.data(), kSlotWidth * 4,
                      kSlotWidth, kSlotHeight, libyuv::kFilterBox);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_DecodeAndScale)->Unit(benchmark::kMillisecond);

void BM_CachedRender(benchmark::State& state) {
  Session session;
  session.CachePage();
  std::vector<uint32_t> pixels(size_t{kSlotWidth} * kSlotHeight);
  // The target draws into the vector's memory, with rows of 1280 * 4 = 5120 bytes, so the vector
  // must outlive it.
  base::ImageBuffer target(pixels.data(), kSlotWidth, kSlotHeight,
                           kSlotWidth * 4);
  const gfx::Rect rect(0, 0, kSlotWidth, kSlotHeight);
  bool drawn = false;
  for (auto _ : state) {
    session.renderer.Render(0, &rect, &target, wb::PageReadyCallback(), &drawn);
    benchmark::DoNotOptimize(pixels.data());
  }
  // Checked after the loop to keep it out of the timing; without it, a page missing from the cache
  // could pass as a fast draw.
  if (!drawn)
    state.SkipWithError("the page was not cached");
}
BENCHMARK(BM_CachedRender)->Unit(benchmark::kMicrosecond);

void BM_PlainCopy(benchmark::State& state) {
  // Both buffers hold 1280 * 720 * 4 = 3,686,400 bytes, as many as the cached page's target, and
  // are filled before timing starts, so first-touch memory costs stay out.
  std::vector<uint32_t> from(size_t{kSlotWidth} * kSlotHeight, 0xFF808080u);
  std::vector<uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
