// Which encoders a local camera runs, counted at the engine by encode size:
// a 640 x 480 camera with the smaller layers asked for encodes its full
// layer while it is open, and its 320 x 240 layer only while the room has
// it sent; a preview, a data callback or a rebuild of the layers does not
// start the small one.
#include <gtest/gtest.h>

#include <memory>

#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/tests/support/counting_video_engine.h"
#include "meeting/conference/client/video/tests/support/local_video_test_context.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {
namespace {

using vv::pipeline_testing::RecordingVideoSink;

class LocalVideoEncodersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SetStreamCipherIv("0123456789abcdef"));
    manager_ = std::make_unique<LocalVideoManager>(&context_, &engine_);
    manager_->SetSendMode(true);
    camera_ = FakeCameraId(manager_.get(), env_);
  }
  void TearDown() override {
    manager_.reset();
    ClearStreamCipherIv();
  }

  ConfVideoShower Shower() const {
    ConfVideoShower shower;
    shower.set_stream_id(7);
    shower.set_device(camera_);
    shower.set_account("ann");
    return shower;
  }
  int32_t Mask() { return manager_->GetState(camera_).layer_mask; }

  vv::pipeline_testing::VideoPipelineEnvironment env_;
  CountingVideoEngine engine_{env_.video_engine()};
  LocalVideoTestContext context_;
  std::unique_ptr<LocalVideoManager> manager_;
  uint32_t camera_ = 0;
};

TEST_F(LocalVideoEncodersTest, TheSmallLayerEncodesOnlyWhileTheVideoIsSent) {
  ASSERT_EQ(0,
            manager_->OpenLocalVideo(camera_, FakeCameraParam(25), "VP8", 0));
  EXPECT_EQ(1, engine_.setups(640, 480));
  EXPECT_EQ(0, engine_.setups(320, 240));
  EXPECT_EQ(0b001, Mask());

  // Shown here and handed to a data callback, it is still not sent.
  RecordingVideoSink preview(env_.wake());
  ASSERT_EQ(0, manager_->AddPreview(camera_, &preview));
  VideoDataCallback callback;
  callback.local = base::BindRepeating(
      [](uint32_t, const MediaStream& frame) { EXPECT_EQ(0, frame.layer); });
  ASSERT_EQ(0, manager_->SetLocalRenderFlag(camera_, &callback));
  ASSERT_TRUE(env_.RunUntil([&] { return preview.frames() >= 3; }));
  // A new rate-control mode makes the layers again: the full one alone.
  const int64_t builds = manager_->GetState(camera_).layer_builds;
  manager_->SetEncoderMode(manager_->encoder_mode() == 0 ? 1 : 0);
  ASSERT_EQ(builds + 1, manager_->GetState(camera_).layer_builds);
  EXPECT_EQ(2, engine_.setups(640, 480));
  EXPECT_EQ(0, engine_.setups(320, 240));
  EXPECT_EQ(1, engine_.running(640, 480));
  EXPECT_EQ(0b001, Mask());

  // Sent, the small layer starts and is registered with the full one; taken
  // back, it stops; sent again, it starts again.
  const struct Step {
    bool sent;
    int small_setups;
    int small_running;
    int32_t mask;
  } kSteps[] = {
      {true, 1, 1, 0b101},
      {false, 1, 0, 0b001},
      {true, 2, 1, 0b101},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.sent ? "sent" : "taken back");
    if (step.sent)
      manager_->OnVideoShowerAdded(Shower());
    else
      manager_->OnVideoShowerRemoved(camera_);
    EXPECT_EQ(step.sent, manager_->GetState(camera_).sent);
    EXPECT_EQ(step.small_setups, engine_.setups(320, 240));
    EXPECT_EQ(step.small_running, engine_.running(320, 240));
    EXPECT_EQ(step.mask, Mask());
    EXPECT_EQ(2, engine_.setups(640, 480));
  }
  EXPECT_EQ(2, context_.registrations);

  ASSERT_EQ(0, manager_->ClearLocalRenderFlag(camera_, &callback));
  ASSERT_EQ(0, manager_->RemovePreview(camera_, &preview));
  ASSERT_EQ(0, manager_->CloseLocalVideo(camera_));
  EXPECT_EQ(0, engine_.running(640, 480));
  EXPECT_EQ(0, engine_.running(320, 240));
}

}  // namespace
}  // namespace conf
