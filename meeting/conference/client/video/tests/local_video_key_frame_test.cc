// The local video manager's key-frame requests over the real camera and
// encoder, on a test clock: a video whose frames are wanted here without
// being sent (a data callback, a recorder) asks its full-size layer once per
// frame interval for as long as that lasts; a sent video asks until each
// layer completes a frame, and a channel notice starts and ends that; the
// frame sinks only ever see the full-size layer.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "base/lock.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/tests/support/local_video_test_context.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {
namespace {

// A recorder of the own cameras: wants them while `wants` is set and counts
// what it gets by layer.
class CountingLocalSink : public LocalFrameSink {
 public:
  void OnLocalFrame(uint32_t, const MediaStream& frame) override {
    base::AutoLock lock(lock_);
    ++frames_[frame.layer < kVideoLayerCount ? frame.layer : 0];
  }
  bool WantsLocalFrames(uint32_t) override { return wants; }
  int frames(int32_t layer) const {
    base::AutoLock lock(lock_);
    return frames_[layer];
  }

  std::atomic<bool> wants{false};

 private:
  mutable base::Lock lock_;
  int frames_[kVideoLayerCount] = {};
};

class LocalVideoKeyFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SetStreamCipherIv("0123456789abcdef"));
    context_.tick_clock.Advance(base::TimeDelta::FromSeconds(10));
    manager_ =
        std::make_unique<LocalVideoManager>(&context_, env_.video_engine());
    manager_->SetSendMode(true);
    camera_ = FakeCameraId(manager_.get(), env_);
    ASSERT_EQ(0,
              manager_->OpenLocalVideo(camera_, FakeCameraParam(25), "VP8", 0));
    manager_->AddFrameSink(&sink_);
  }
  void TearDown() override {
    if (manager_)
      manager_->RemoveFrameSink(&sink_);
    manager_.reset();
    ClearStreamCipherIv();
  }

  LocalVideoManager::VideoState State() { return manager_->GetState(camera_); }
  int64_t Requests(int32_t layer) { return State().key_frame_requests[layer]; }
  // The clock on by `ms`, then a tick (the manager's own 10 ms ticks see
  // the same clock, so a request is made once whoever ticks first).
  void Tick(int64_t ms) {
    context_.tick_clock.Advance(base::TimeDelta::FromMilliseconds(ms));
    manager_->KeyFrameTick();
  }
  void SendAndRegister() {
    ConfVideoShower shower;
    shower.set_stream_id(7);
    shower.set_device(camera_);
    shower.set_account("ann");
    manager_->OnVideoShowerAdded(shower);
    ShowerAnswer answer;
    answer.shower = shower;
    manager_->OnShowerRespond(kRegShowerRespond, answer);
    ASSERT_TRUE(State().registered);
  }

  vv::pipeline_testing::VideoPipelineEnvironment env_;
  LocalVideoTestContext context_;
  CountingLocalSink sink_;
  std::unique_ptr<LocalVideoManager> manager_;
  uint32_t camera_ = 0;
};

TEST_F(LocalVideoKeyFrameTest, AVideoWantedButNotSentAsksEveryFrameInterval) {
  struct Case {
    const char* what;
    bool data_callback;
    bool recorded;
    uint32_t room_max_fps;
    // 25 frames a second unless the room caps it between 1 and 30.
    int64_t interval_ms;
    bool repeats;
  } kCases[] = {
      {"nothing wants it", false, false, 0, 40, false},
      {"a data callback", true, false, 0, 40, true},
      {"a recorder", false, true, 0, 40, true},
      {"both", true, true, 0, 40, true},
      {"a data callback, the room caps at 10", true, false, 10, 100, true},
      {"a recorder, the room's 60 is no cap", false, true, 60, 40, true},
  };
  // Layer 2 (640x480 sends a 320x240 layer) is not made while the video is
  // not sent: nothing would take its frames.
  ASSERT_EQ(0b001, State().layer_mask);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    context_.room_max_fps = c.room_max_fps;
    VideoDataCallback callback;
    std::atomic<int> callback_frames{0};
    callback.local = base::BindRepeating(
        [](std::atomic<int>* frames, uint32_t, const MediaStream& frame) {
          EXPECT_EQ(0, frame.layer);
          ++*frames;
        },
        &callback_frames);
    // Whatever asked before is a full interval ago.
    Tick(c.interval_ms);
    const int64_t start = Requests(0);
    const int64_t start_small = Requests(2);
    const int sunk = sink_.frames(0);
    // A new data callback asks at once; a recorder at the first tick, the
    // last request being long ago.
    if (c.data_callback) {
      ASSERT_EQ(0, manager_->SetLocalRenderFlag(camera_, &callback));
    }
    sink_.wants = c.recorded;
    Tick(0);
    EXPECT_EQ(c.repeats ? start + 1 : start, Requests(0));

    const struct Step {
      int64_t advance_ms;
      int requests;
    } kSteps[] = {
        {c.interval_ms - 1, 1}, {1, 2}, {c.interval_ms - 1, 2}, {1, 3},
        {3 * c.interval_ms, 4},
    };
    for (const Step& step : kSteps) {
      Tick(step.advance_ms);
      EXPECT_EQ(c.repeats ? start + step.requests : start, Requests(0))
          << "after " << step.advance_ms << " ms";
    }
    EXPECT_EQ(start_small, Requests(2));
    if (c.data_callback) {
      ASSERT_TRUE(env_.RunUntil([&] { return callback_frames >= 3; }));
    }
    if (c.recorded) {
      ASSERT_TRUE(env_.RunUntil([&] { return sink_.frames(0) >= sunk + 3; }));
    }
    EXPECT_EQ(0, sink_.frames(2));

    // Once nothing wants the frames any more, the requests end.
    if (c.data_callback) {
      ASSERT_EQ(0, manager_->ClearLocalRenderFlag(camera_, &callback));
    }
    sink_.wants = false;
    const int64_t end = Requests(0);
    Tick(2 * c.interval_ms);
    Tick(2 * c.interval_ms);
    EXPECT_EQ(end, Requests(0));
  }
}

TEST_F(LocalVideoKeyFrameTest, ASentVideoAsksUntilEachLayerCompletesAFrame) {
  SendAndRegister();
  // The registration asked every layer at once and they want a key frame
  // until a frame of theirs is complete.
  LocalVideoManager::VideoState state = State();
  ASSERT_EQ(0b101, state.layer_mask);
  EXPECT_GE(state.key_frame_requests[0], 1);
  EXPECT_GE(state.key_frame_requests[2], 1);
  ASSERT_TRUE(env_.RunUntil([&] {
    const LocalVideoManager::VideoState now = State();
    return !now.key_frame_wanted[0] && !now.key_frame_wanted[2];
  }));
  // A recorder does not make a sent video ask on every frame.
  sink_.wants = true;
  const int64_t full = Requests(0);
  const int64_t small = Requests(2);
  Tick(1000);
  Tick(1000);
  EXPECT_EQ(full, Requests(0));
  EXPECT_EQ(small, Requests(2));

  // A bad notice on its channel asks again at once; a good one on another
  // channel changes nothing, one on its own ends what still repeats.
  const struct Case {
    int32_t channel;
    int32_t value;
    int64_t more_requests;
  } kCases[] = {{1, 1, 0}, {0, 1, 1}, {0, 5, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.channel << " " << c.value);
    const int64_t before = Requests(0);
    manager_->OnChannelNotice(c.channel, c.value);
    EXPECT_EQ(before + c.more_requests, Requests(0));
    if (c.value >= 5) {
      EXPECT_FALSE(State().key_frame_wanted[0]);
    }
  }
}

TEST_F(LocalVideoKeyFrameTest, FrameSinksTakeOnlyTheFullSizeLayer) {
  SendAndRegister();
  ASSERT_EQ(0b101, State().layer_mask);
  // Sent frames of both layers leave; the sink sees those of layer 0.
  ASSERT_TRUE(env_.RunUntil([&] { return sink_.frames(0) >= 10; }));
  const int64_t sent = State().frames_sent;
  EXPECT_GT(sent, sink_.frames(0));
  EXPECT_EQ(0, sink_.frames(2));
}

}  // namespace
}  // namespace conf
