// Delayed release on the module's test clock: a remote video whose last
// renderer goes stays subscribed for 20 s, comes back without a new 968
// when a renderer returns in time, and leaves with 970 at the first tick
// after its deadline; without delayed release (preview activity detection
// off) it goes at once.
#include <gtest/gtest.h>

#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

class RemoteVideoExpiryTest : public VideoRoomTest {
 protected:
  // A 974 sent now arrives after everything sent before it on the video's
  // channel: once the server has it, it has seen all earlier messages.
  void Fence() {
    ASSERT_TRUE(bob_->SendShowerCommand(
        bob_->remote()->GetState("ann", camera_).channel, kUpdatePreviewer,
        AnnShower(), 0));
    ASSERT_TRUE(WaitVideoReceived(kUpdatePreviewer, "bob", ++fences_));
  }
  void Tick(int64_t advance_ms) {
    clock_.Advance(base::TimeDelta::FromMilliseconds(advance_ms));
    bob_->OnTimer();
  }
  bool Exists() { return bob_->remote()->GetState("ann", camera_).exists; }

  VideoModuleImpl* bob_ = nullptr;
  uint32_t camera_ = 0;
  size_t fences_ = 0;
};

TEST_F(RemoteVideoExpiryTest, TheLastRendererLeavesTheVideoForTwentySeconds) {
  clock_.Advance(base::TimeDelta::FromSeconds(100));
  bob_ = AddModule("bob", &clock_);
  ASSERT_TRUE(StartAndWait(bob_, "bob"));
  camera_ = CameraId();
  EXPECT_TRUE(bob_->remote()->IsDelayedRelease());
  bob_->OnVideoShowerAdded(AnnShower());
  vv::pipeline_testing::RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob_->remote()->AddRenderer("ann", camera_, &sink, 640, 480), 0);
  ASSERT_TRUE(WaitVideoReceived(kRegPreviewer, "bob", 1));
  ASSERT_TRUE(RunUntil(
      [&] { return bob_->remote()->GetState("ann", camera_).subscribed; }));

  // Gone from the screen, kept subscribed until the deadline.
  ASSERT_EQ(0, bob_->remote()->RemoveRenderer("ann", camera_, &sink));
  EXPECT_TRUE(Exists());
  const struct Step {
    int64_t advance_ms;
    bool exists;
  } kSteps[] = {{1000, true}, {18000, true}, {1000, true}};
  for (const Step& step : kSteps) {
    Tick(step.advance_ms);
    EXPECT_EQ(step.exists, Exists());
  }
  Fence();
  EXPECT_EQ(0u, VideoReceived(kUnregPreviewer, "bob"));
  EXPECT_TRUE(bob_->remote()->GetState("ann", camera_).subscribed);

  // A renderer that comes back in time finds it subscribed: no new 968.
  ASSERT_GE(bob_->remote()->AddRenderer("ann", camera_, &sink, 640, 480), 0);
  Tick(30000);
  EXPECT_TRUE(Exists());
  Fence();
  EXPECT_EQ(1u, VideoReceived(kRegPreviewer, "bob"));
  EXPECT_EQ(0u, VideoReceived(kUnregPreviewer, "bob"));

  // Removed again: 20 s of the clock are not enough, the next tick is.
  ASSERT_EQ(0, bob_->remote()->RemoveRenderer("ann", camera_, &sink));
  Tick(20000);
  EXPECT_TRUE(Exists());
  Tick(1);
  EXPECT_FALSE(Exists());
  ASSERT_TRUE(WaitVideoReceived(kUnregPreviewer, "bob", 1));

  // A video the room has not named goes with its last renderer anyway.
  ASSERT_GE(bob_->remote()->AddRenderer("carl", camera_, &sink, 640, 480), 0);
  EXPECT_TRUE(bob_->remote()->GetState("carl", camera_).exists);
  ASSERT_EQ(0, bob_->remote()->RemoveRenderer("carl", camera_, &sink));
  EXPECT_FALSE(bob_->remote()->GetState("carl", camera_).exists);

  // Without delayed release the last renderer takes the video along.
  bob_->remote()->SetDelayedRelease(false);
  EXPECT_FALSE(bob_->remote()->IsDelayedRelease());
  ASSERT_GE(bob_->remote()->AddRenderer("ann", camera_, &sink, 640, 480), 0);
  ASSERT_TRUE(WaitVideoReceived(kRegPreviewer, "bob", 2));
  ASSERT_TRUE(RunUntil(
      [&] { return bob_->remote()->GetState("ann", camera_).subscribed; }));
  ASSERT_EQ(0, bob_->remote()->RemoveRenderer("ann", camera_, &sink));
  EXPECT_FALSE(Exists());
  ASSERT_TRUE(WaitVideoReceived(kUnregPreviewer, "bob", 2));
}

TEST_F(RemoteVideoExpiryTest, PreviewActivityDetectionSwitchesTheDelay) {
  clock_.Advance(base::TimeDelta::FromSeconds(100));
  bob_ = AddModule("bob", &clock_);
  ASSERT_TRUE(StartAndWait(bob_, "bob"));
  camera_ = CameraId();
  // On at first, as the remote manager's delay is.
  EXPECT_TRUE(bob_->IsPreviewActivityDetectionEnabled());
  bob_->OnVideoShowerAdded(AnnShower());
  vv::pipeline_testing::RecordingVideoSink sink(env_.wake());

  const struct Case {
    const char* what;
    bool detection;
    // Whether the video outlives its last renderer.
    bool kept;
  } kCases[] = {
      {"detection on", true, true},
      {"detection off", false, false},
      {"detection on again", true, true},
  };
  size_t subscriptions = 0;
  size_t leaves = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(0, bob_->EnablePreviewActivityDetection(c.detection));
    EXPECT_EQ(c.detection, bob_->IsPreviewActivityDetectionEnabled());
    EXPECT_EQ(c.detection, bob_->remote()->IsDelayedRelease());
    ASSERT_GE(bob_->remote()->AddRenderer("ann", camera_, &sink, 640, 480), 0);
    ASSERT_TRUE(WaitVideoReceived(kRegPreviewer, "bob", ++subscriptions));
    ASSERT_TRUE(RunUntil(
        [&] { return bob_->remote()->GetState("ann", camera_).subscribed; }));
    ASSERT_EQ(0, bob_->remote()->RemoveRenderer("ann", camera_, &sink));
    EXPECT_EQ(c.kept, Exists());
    if (c.kept) {
      // Still subscribed through the delay; gone at the first tick after.
      Tick(RemoteVideoManager::kDelayedReleaseMs);
      EXPECT_TRUE(Exists());
      Fence();
      EXPECT_EQ(leaves, VideoReceived(kUnregPreviewer, "bob"));
      Tick(1);
      EXPECT_FALSE(Exists());
    }
    ASSERT_TRUE(WaitVideoReceived(kUnregPreviewer, "bob", ++leaves));
  }
}

TEST_F(RemoteVideoExpiryTest, OnlyAPreviewThatGoesIsWaitedFor) {
  bob_ = AddModule("bob", &clock_);
  ASSERT_TRUE(StartAndWait(bob_, "bob"));
  camera_ = CameraId();
  bob_->OnVideoShowerAdded(AnnShower());
  vv::pipeline_testing::RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob_->remote()->AddRenderer("ann", camera_, &sink, 320, 240), 0);
  bob_->remote()->SetModuleRecording("ann", camera_, true);
  ASSERT_EQ(0, bob_->remote()->RemoveRenderer("ann", camera_, &sink));
  // The recording still wants it: no deadline runs.
  Tick(60000);
  EXPECT_TRUE(Exists());
  // Its end is the last need, and not a preview's: the video goes at once.
  bob_->remote()->SetModuleRecording("ann", camera_, false);
  EXPECT_FALSE(Exists());
}

}  // namespace
}  // namespace conf
