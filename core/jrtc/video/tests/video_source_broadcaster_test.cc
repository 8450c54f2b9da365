#include "core/jrtc/video/video_source_broadcaster.h"

#include <vector>

#include "core/jrtc/testing/synthetic_video.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

class KeepingSink : public VideoSinkInterface {
 public:
  void OnFrame(const VideoFrame& frame) override { frames.push_back(frame); }
  void OnDiscardedFrame() override { ++discarded; }
  std::vector<VideoFrame> frames;
  int discarded = 0;
};

// A 4x2 picture whose luma values are 10, 20, ... 80 row by row.
VideoFrame NumberedFrame(VideoRotation rotation, int64_t timestamp_us) {
  I420Buffer buffer(4, 2);
  I420BufferInterface::SetBlack(&buffer);  // neutral chroma
  for (int i = 0; i < 8; ++i)
    buffer.MutableDataY()[(i / 4) * buffer.StrideY() + i % 4] =
        static_cast<uint8_t>(i * 10 + 10);
  return VideoFrame(buffer, rotation, timestamp_us);
}

uint8_t LumaAt(const VideoFrame& frame, int x, int y) {
  const auto* i420 = frame.video_frame_buffer()->GetI420();
  return i420->DataY()[y * i420->StrideY() + x];
}

TEST(VideoSourceBroadcasterTest, EachSinkGetsThePictureItAskedFor) {
  struct Case {
    const char* name;
    VideoSinkWants wants;
    int width;
    int height;
    uint8_t top_left;
    VideoRotation rotation;
  };
  VideoSinkWants plain;
  VideoSinkWants rotated;
  rotated.rotation_applied = true;
  VideoSinkWants mirrored;
  mirrored.mirror_horizontal = true;
  VideoSinkWants flipped;
  flipped.mirror_vertical = true;
  VideoSinkWants black;
  black.black_frames = true;
  VideoSinkWants sink_turned;
  sink_turned.rotation = kVideoRotation_90;
  VideoSinkWants full_turn;
  full_turn.rotation_applied = true;
  full_turn.rotation = kVideoRotation_270;
  VideoSinkWants three_quarters;
  three_quarters.rotation_applied = true;
  three_quarters.rotation = kVideoRotation_180;
  VideoSinkWants odd_turn;
  odd_turn.rotation = 45;
  const Case kCases[] = {
      {"as it is", plain, 4, 2, 10, kVideoRotation_90},
      // Clockwise: the bottom-left pixel (value 50) comes to the top left.
      {"rotation applied", rotated, 2, 4, 50, kVideoRotation_0},
      {"mirrored", mirrored, 4, 2, 40, kVideoRotation_90},
      {"upside down", flipped, 4, 2, 50, kVideoRotation_90},
      {"black", black, 4, 2, 0, kVideoRotation_90},
      // The sink's own turn; the frame keeps its rotation to apply.
      {"sink turn", sink_turned, 2, 4, 50, kVideoRotation_90},
      // 90 + 270 is a whole turn: the picture as it was, rotation cleared.
      {"whole turn", full_turn, 4, 2, 10, kVideoRotation_0},
      // 90 + 180: the top-right pixel (value 40) comes to the top left.
      {"three quarters", three_quarters, 2, 4, 40, kVideoRotation_0},
      {"not a quarter turn", odd_turn, 4, 2, 10, kVideoRotation_90},
  };
  VideoSourceBroadcaster broadcaster;
  std::vector<KeepingSink> sinks(std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i)
    broadcaster.AddOrUpdateSink(&sinks[i], kCases[i].wants);
  broadcaster.OnFrame(NumberedFrame(kVideoRotation_90, 100));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.name);
    ASSERT_EQ(sinks[i].frames.size(), 1u);
    const VideoFrame& frame = sinks[i].frames[0];
    EXPECT_EQ(frame.width(), c.width);
    EXPECT_EQ(frame.height(), c.height);
    EXPECT_EQ(LumaAt(frame, 0, 0), c.top_left);
    EXPECT_EQ(frame.rotation(), c.rotation);
    EXPECT_EQ(frame.timestamp_us(), 100);
  }
}

TEST(VideoSourceBroadcasterTest, PixelAndFrameRateLimits) {
  VideoSourceBroadcaster broadcaster;
  KeepingSink small;
  VideoSinkWants small_wants;
  small_wants.max_pixel_count = 320 * 180;
  KeepingSink slow;
  VideoSinkWants slow_wants;
  slow_wants.max_framerate_fps = 10;
  broadcaster.AddOrUpdateSink(&small, small_wants);
  broadcaster.AddOrUpdateSink(&slow, slow_wants);
  for (int i = 0; i < 30; ++i)  // one second at 30 frames per second
    broadcaster.OnFrame(testing::MakeSyntheticFrame(1280, 720, i));
  ASSERT_EQ(small.frames.size(), 30u);
  EXPECT_LE(small.frames[0].size(), 320 * 180);
  EXPECT_GE(small.frames[0].size(), 300 * 160);
  EXPECT_EQ(slow.frames.size(), 10u);
  EXPECT_EQ(slow.discarded, 20);
}

// A frame-rate limit passes the rate asked for, on average, from a source
// at any higher rate (and everything from a slower one), and starts its
// count again after a pause or a timestamp that went back.
TEST(VideoSourceBroadcasterTest, FrameRateLimitKeepsTheAskedRate) {
  const struct Case {
    int source_fps;
    int limit_fps;
    int jitter_us;  // every other picture this much early
    size_t expected_per_second;
  } kCases[] = {
      {30, 20, 0, 20}, {30, 20, 2000, 20}, {30, 15, 0, 15}, {30, 10, 0, 10},
      {30, 30, 0, 30}, {30, 30, 2000, 30}, {25, 20, 0, 20}, {60, 25, 0, 25},
      {15, 20, 0, 15}, {30, 29, 0, 29},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.source_fps) + " to " +
                 std::to_string(c.limit_fps));
    VideoSourceBroadcaster broadcaster;
    KeepingSink sink;
    VideoSinkWants wants;
    wants.max_framerate_fps = c.limit_fps;
    broadcaster.AddOrUpdateSink(&sink, wants);
    constexpr int kSeconds = 6;
    for (int i = 0; i < c.source_fps * kSeconds; ++i) {
      const int64_t at =
          int64_t{i} * 1000000 / c.source_fps - (i % 2 ? c.jitter_us : 0);
      broadcaster.OnFrame(NumberedFrame(kVideoRotation_0, at));
    }
    EXPECT_NEAR(static_cast<double>(sink.frames.size()),
                static_cast<double>(c.expected_per_second * kSeconds), 1.0);
    EXPECT_EQ(sink.frames.size() + static_cast<size_t>(sink.discarded),
              static_cast<size_t>(c.source_fps * kSeconds));
  }

  // A pause: the next picture passes at once, and the count goes on from
  // it: 0 and 66666, then 5000000 to 5100000 while the due time catches up
  // (5133333 is too soon).
  VideoSourceBroadcaster broadcaster;
  KeepingSink sink;
  VideoSinkWants wants;
  wants.max_framerate_fps = 20;
  broadcaster.AddOrUpdateSink(&sink, wants);
  for (int64_t at :
       {0, 33333, 66666, 5000000, 5033333, 5066666, 5100000, 5133333})
    broadcaster.OnFrame(NumberedFrame(kVideoRotation_0, at));
  EXPECT_EQ(6u, sink.frames.size());
  // Back in time: passes, and counts from there.
  broadcaster.OnFrame(NumberedFrame(kVideoRotation_0, 1000));
  broadcaster.OnFrame(NumberedFrame(kVideoRotation_0, 34333));
  EXPECT_EQ(7u, sink.frames.size());
}

TEST(VideoSourceBroadcasterTest, UpdateKeepsOneEntryAndRemoveStopsDelivery) {
  VideoSourceBroadcaster* broadcaster = VideoSourceBroadcaster::Create();
  KeepingSink sink;
  broadcaster->AddOrUpdateSink(&sink, VideoSinkWants());
  VideoSinkWants black;
  black.black_frames = true;
  broadcaster->AddOrUpdateSink(&sink, black);
  EXPECT_EQ(broadcaster->sink_count(), 1u);
  broadcaster->OnFrame(NumberedFrame(kVideoRotation_0, 1));
  ASSERT_EQ(sink.frames.size(), 1u);
  EXPECT_EQ(LumaAt(sink.frames[0], 3, 1), 0);  // the second wants hold
  broadcaster->OnDiscardedFrame();
  EXPECT_EQ(sink.discarded, 1);
  broadcaster->RemoveSink(&sink);
  broadcaster->OnFrame(NumberedFrame(kVideoRotation_0, 2));
  broadcaster->OnDiscardedFrame();
  EXPECT_EQ(sink.frames.size(), 1u);
  EXPECT_EQ(sink.discarded, 1);
  VideoSourceBroadcaster::Delete(broadcaster);
}

}  // namespace
}  // namespace jrtc
