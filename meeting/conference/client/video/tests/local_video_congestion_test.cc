// The local video manager over the real camera and encoder with a channel
// whose send queue the test controls: frames go out while the queue is
// short, wait in their layer while it is long, and the next key frame then
// lowers that layer's encoder rate.
#include <gtest/gtest.h>

#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/tests/support/local_video_test_context.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {
namespace {

TEST(LocalVideoCongestionTest, ALayersRateFollowsACongestedSendQueue) {
  vv::pipeline_testing::VideoPipelineEnvironment env;
  ASSERT_TRUE(SetStreamCipherIv("0123456789abcdef"));
  LocalVideoTestContext context;
  context.tick_clock.Advance(base::TimeDelta::FromSeconds(10));
  // Outlives the manager and its camera.
  vv::pipeline_testing::RecordingVideoSink preview(env.wake());
  {
    LocalVideoManager manager(&context, env.video_engine());
    const uint32_t camera = FakeCameraId(&manager, env);
    ASSERT_EQ(0, manager.OpenLocalVideo(camera, FakeCameraParam(30), "VP8", 0));
    ConfVideoShower shower;
    shower.set_stream_id(7);
    shower.set_device(camera);
    shower.set_account("ann");
    manager.OnVideoShowerAdded(shower);
    EXPECT_EQ(1, context.registrations.load());
    ShowerAnswer answer;
    answer.shower = shower;
    manager.OnShowerRespond(kRegShowerRespond, answer);
    ASSERT_TRUE(manager.GetState(camera).registered);
    const int32_t start_rate = manager.GetState(camera).layer_bitrate[0];
    ASSERT_GT(start_rate, 0);

    // A short queue: frames leave.
    ASSERT_TRUE(env.RunUntil([&] { return context.media.load() >= 5; }));
    // A long one: they wait, however long the camera goes on.
    context.queued = LocalVideoManager::kMaxQueuedSends;
    ASSERT_EQ(0, manager.AddPreview(camera, &preview));
    ASSERT_TRUE(env.RunUntil(
        [&] { return manager.GetState(camera).layer_queued[0] >= 3; }));
    const int sent = context.media.load();
    ASSERT_TRUE(env.RunUntil([&] { return preview.frames() >= 5; }));
    EXPECT_EQ(context.media.load(), sent);
    EXPECT_EQ(start_rate, manager.GetState(camera).layer_bitrate[0]);

    // Ten seconds on, a key frame finds the oldest frame waiting: the
    // backlog goes and the rate drops below what was sent.
    context.tick_clock.Advance(base::TimeDelta::FromSeconds(10));
    manager.OnChannelNotice(0, 1);
    // (The encoder's own periodic key frame would do it too.)
    ASSERT_TRUE(env.RunUntil(
        [&] { return manager.GetState(camera).layer_bitrate[0] < start_rate; },
        base::TimeDelta::FromSeconds(60)));
    // With room again, frames leave once more.
    context.queued = 0;
    const int before = context.media.load();
    ASSERT_TRUE(env.RunUntil([&] { return context.media.load() > before; }));
    ASSERT_EQ(0, manager.RemovePreview(camera, &preview));
  }
  ClearStreamCipherIv();
}

}  // namespace
}  // namespace conf
