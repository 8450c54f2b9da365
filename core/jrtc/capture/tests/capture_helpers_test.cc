#include <algorithm>
#include <cstdint>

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

TEST(VideoAdapterTest, AdaptedResolutionKeepsTheLimitAndTheAspect) {
  constexpr int64_t kHd = 1280 * 720;
  struct Case {
    int width, height;
    int64_t limit;
    int alignment;
    int out_width, out_height;  // 0: checked by the rules only
  } kCases[] = {
      {1280, 720, kHd, 2, 1280, 720},  // exactly at the limit: unchanged
      {1920, 1080, kHd, 2, 0, 0},
      {3840, 2160, kHd, 2, 0, 0},
      {1080, 1920, kHd, 2, 0, 0},  // portrait
      {4000, 3000, kHd, 2, 0, 0},
      {65535, 65535, kHd, 2, 0, 0},  // no overflow of the area
      {641, 481, 1000 * 1000, 2, 640, 480},
      {9000, 10, kHd, 2, 9000, 10},        // thin but within the limit
      {1281, 721, kHd * 4, 0, 1281, 721},  // alignment 0 counts as 1
      {1920, 1080, kHd, 16, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " / "
                                    << c.limit << " / " << c.alignment);
    int width = -1;
    int height = -1;
    ASSERT_TRUE(VideoAdapter::GetAdaptedFrameResolution(
        c.width, c.height, c.limit, c.alignment, &width, &height));
    if (c.out_width != 0) {
      EXPECT_EQ(width, c.out_width);
      EXPECT_EQ(height, c.out_height);
      continue;
    }
    const int step = std::max(c.alignment, 1);
    EXPECT_LE(static_cast<int64_t>(width) * height, c.limit);
    // Not needlessly small: within a few steps of the limit.
    EXPECT_GE(static_cast<int64_t>(width + 2 * step) * (height + 2 * step),
              c.limit);
    EXPECT_EQ(width % step, 0);
    EXPECT_EQ(height % step, 0);
    const double aspect = static_cast<double>(c.width) / c.height;
    EXPECT_NEAR(static_cast<double>(width) / height, aspect, aspect * 0.03);
  }
  // A limit below one step a side keeps one step.
  int width = 0;
  int height = 0;
  ASSERT_TRUE(VideoAdapter::GetAdaptedFrameResolution(100000, 1, 100, 2, &width,
                                                      &height));
  EXPECT_EQ(height, 2);
  EXPECT_LE(width, 100000);
  // Nothing to adapt: refused, the outputs left alone.
  const int64_t kRefused[][3] = {{0, 720, kHd},  {1280, 0, kHd},
                                 {-4, 720, kHd}, {1280, -1, kHd},
                                 {1280, 720, 0}, {1280, 720, -5}};
  for (const auto& r : kRefused) {
    width = 7;
    height = 9;
    EXPECT_FALSE(VideoAdapter::GetAdaptedFrameResolution(
        static_cast<int>(r[0]), static_cast<int>(r[1]), r[2], 2, &width,
        &height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 9);
  }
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
    if (i > 0) {
      EXPECT_GT(out, previous);
    }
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
