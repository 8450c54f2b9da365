#include "core/jrtc/capture/timestamp_aligner.h"
#include "core/jrtc/capture/video_adapter.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

TEST(VideoAdapterTest, ScalesToThePixelLimitWithAlignment) {
  struct Case {
    int target, max, in_w, in_h, out_w, out_h;
  } kCases[] = {
      {0, 0, 1280, 720, 1280, 720},  // no wish
      {-1, 640 * 360, 1280, 720, 640, 360}, {320 * 180, 0, 1280, 720, 320, 180},
      {0, 1000 * 1000, 641, 481, 640, 480},  // odd input: aligned output
      {0, 100, 1280, 720, 12, 6},
  };
  for (const Case& c : kCases) {
    VideoAdapter adapter(2);
    adapter.OnResolutionFramerateRequest(c.target, c.max, 0);
    VideoAdapter::Adaptation a;
    ASSERT_TRUE(adapter.AdaptFrameResolution(c.in_w, c.in_h, 0, &a));
    EXPECT_EQ(a.out_width, c.out_w) << c.max;
    EXPECT_EQ(a.out_height, c.out_h) << c.max;
    EXPECT_EQ(a.out_width % 2, 0);
    EXPECT_LE(a.crop_width, c.in_w);
    EXPECT_LE(a.crop_height, c.in_h);
    EXPECT_EQ(a.crop_x, (c.in_w - a.crop_width) / 2);
  }
  VideoAdapter adapter;
  VideoAdapter::Adaptation a;
  EXPECT_FALSE(adapter.AdaptFrameResolution(0, 720, 0, &a));
}

TEST(VideoAdapterTest, HoldsTheFrameRate) {
  struct Case {
    int source_fps, max_fps, kept_per_second;
  } kCases[] = {
      {30, 15, 15}, {30, 10, 10}, {30, 30, 30}, {25, 30, 25}, {30, 0, 30}};
  for (const Case& c : kCases) {
    VideoAdapter adapter;
    adapter.OnResolutionFramerateRequest(0, 0, c.max_fps);
    int kept = 0;
    for (int i = 0; i < c.source_fps * 4; ++i) {
      VideoAdapter::Adaptation a;
      const int64_t ns = static_cast<int64_t>(i) * 1000000000 / c.source_fps;
      kept += adapter.AdaptFrameResolution(640, 480, ns, &a) ? 1 : 0;
    }
    EXPECT_NEAR(kept, c.kept_per_second * 4, 1)
        << c.source_fps << "->" << c.max_fps;
  }
}

TEST(TimestampAlignerTest, FollowsTheSystemClockSmoothly) {
  TimestampAligner* aligner = TimestampAligner::Create();
  // A source clock that starts at 0 while the system clock reads 5 s, with
  // delivery jitter of up to 4 ms.
  int64_t previous = 0;
  for (int i = 0; i < 300; ++i) {
    const int64_t capture = i * 33333;
    const int64_t jitter = (i * 7919) % 4000;
    const int64_t system = 5000000 + capture + 2000 + jitter;
    const int64_t out = aligner->TranslateTimestamp(capture, system);
    EXPECT_LE(out, system);
    if (i > 0)
      EXPECT_GT(out, previous);
    if (i > 150) {
      // Settled: frame spacing of the source survives, jitter does not.
      EXPECT_NEAR(out - previous, 33333, 600) << i;
      EXPECT_NEAR(out, 5000000 + capture + 2000, 1000) << i;
    }
    previous = out;
  }
  // The source restarts its clock: the aligner starts over, still forward.
  const int64_t after_reset = aligner->TranslateTimestamp(0, 20000000);
  EXPECT_GT(after_reset, previous);
  EXPECT_LE(after_reset, 20000000);
  TimestampAligner::Delete(aligner);
}

}  // namespace
}  // namespace jrtc
