// What the local video manager tests share: a video module context whose
// channels are all authenticated, with a send-queue length and a room
// frame-rate cap the test sets, counts of what the manager sends and a test
// clock; and the environment's fake camera as the manager lists it.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_LOCAL_VIDEO_TEST_CONTEXT_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_LOCAL_VIDEO_TEST_CONTEXT_H_

#include <atomic>
#include <cstdint>
#include <string>

#include "base/simple_test_tick_clock.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/video_module_context.h"

namespace conf {

// Any thread.
class LocalVideoTestContext : public VideoModuleContext {
 public:
  LocalVideoTestContext();
  ~LocalVideoTestContext() override;

  bool IsChannelAuthenticated(int32_t channel) const override;
  int32_t QueuedSends(int32_t channel) const override;
  bool SendShowerCommand(int32_t channel,
                         uint16_t command,
                         const ConfVideoShower& shower,
                         int32_t value) override;
  bool SendLayerRequest(int32_t channel,
                        const QConfVideoShower& shower,
                        int32_t layer) override;
  bool SendVideoPacket(int32_t channel,
                       uint16_t command,
                       scoped_refptr<aio::PacketBuffer> packet) override;
  uint32_t ConferenceId() const override;
  std::string OwnAccount() const override;
  std::string StreamKeySalt() const override;
  bool FullStreamForced() const override;
  const base::TickClock* clock() const override;
  ConfStartupOptions StartupOptions() const override;

  // The send queue of every channel.
  std::atomic<int32_t> queued{0};
  // Start-up option 62.
  std::atomic<uint32_t> room_max_fps{0};
  // 964 and 972 sent.
  std::atomic<int> registrations{0};
  std::atomic<int> media{0};
  base::SimpleTestTickClock tick_clock;
};

// The environment's fake camera in the manager's device list; 0 when it is
// not listed.
uint32_t FakeCameraId(
    LocalVideoManager* manager,
    const vv::pipeline_testing::VideoPipelineEnvironment& env);
// The fake camera's 640x480 capture (mode 9), encoded at `frame_rate`.
LocalVideoParam FakeCameraParam(int32_t frame_rate);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_LOCAL_VIDEO_TEST_CONTEXT_H_
