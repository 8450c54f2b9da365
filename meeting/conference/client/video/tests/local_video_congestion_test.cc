// The local video manager over the real camera and encoder with a channel
// whose send queue the test controls: frames go out while the queue is
// short, wait in their layer while it is long, and the next key frame then
// lowers that layer's encoder rate.
#include <gtest/gtest.h>

#include <atomic>

#include "base/simple_test_tick_clock.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {
namespace {

// One authenticated channel whose queue length the test sets; counts what
// the manager sends.
class CongestedChannelContext : public VideoModuleContext {
 public:
  bool IsChannelAuthenticated(int32_t) const override { return true; }
  int32_t QueuedSends(int32_t) const override { return queued; }
  bool SendShowerCommand(int32_t,
                         uint16_t command,
                         const ConfVideoShower&,
                         int32_t) override {
    if (command == kRegShower)
      ++registrations;
    return true;
  }
  bool SendLayerRequest(int32_t, const QConfVideoShower&, int32_t) override {
    return true;
  }
  bool SendVideoPacket(int32_t,
                       uint16_t command,
                       scoped_refptr<aio::PacketBuffer>) override {
    if (command == kVideoStream)
      ++media;
    return true;
  }
  uint32_t ConferenceId() const override { return 77; }
  std::string OwnAccount() const override { return "ann"; }
  std::string StreamKeySalt() const override { return "token"; }
  bool SmallStreamPreferred() const override { return false; }
  const base::TickClock* clock() const override { return &tick_clock; }

  std::atomic<int32_t> queued{0};
  std::atomic<int> registrations{0};
  std::atomic<int> media{0};
  base::SimpleTestTickClock tick_clock;
};

TEST(LocalVideoCongestionTest, ALayersRateFollowsACongestedSendQueue) {
  vv::pipeline_testing::VideoPipelineEnvironment env;
  ASSERT_TRUE(SetStreamCipherIv("0123456789abcdef"));
  CongestedChannelContext context;
  context.tick_clock.Advance(base::TimeDelta::FromSeconds(10));
  // Outlives the manager and its camera.
  vv::pipeline_testing::RecordingVideoSink preview(env.wake());
  {
    LocalVideoManager manager(&context, env.video_engine());
    uint32_t camera = 0;
    for (const vv::VideoDeviceInfo& device : manager.GetDevices()) {
      if (device.name == env.CameraName())
        camera = device.identity.value;
    }
    LocalVideoParam param;
    param.capture_width = 640;
    param.capture_height = 480;
    param.capture_mode = 9;
    param.encode_frame_rate = 30;
    ASSERT_EQ(0, manager.OpenLocalVideo(camera, param, "VP8", 0));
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
