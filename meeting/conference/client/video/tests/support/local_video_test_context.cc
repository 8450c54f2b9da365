/*
 * Plays the video module around a local video manager: it answers the manager's questions with
 * fixed or test-set values and accepts each send without passing it on. Registrations and media
 * packets are counted for the test to check. The two free functions find the fake camera and
 * describe its capture.
 */
#include "meeting/conference/client/video/tests/support/local_video_test_context.h"

namespace conf {

LocalVideoTestContext::LocalVideoTestContext() = default;
LocalVideoTestContext::~LocalVideoTestContext() = default;

bool LocalVideoTestContext::IsChannelAuthenticated(int32_t) const {
  return true;
}

int32_t LocalVideoTestContext::QueuedSends(int32_t) const {
  return queued;
}

bool LocalVideoTestContext::SendShowerCommand(int32_t,
                                              uint16_t command,
                                              const ConfVideoShower&,
                                              int32_t) {
  if (command == kRegShower)
    ++registrations;
  return true;
}

bool LocalVideoTestContext::SendLayerRequest(int32_t,
                                             const QConfVideoShower&,
                                             int32_t) {
  return true;
}

bool LocalVideoTestContext::SendVideoPacket(int32_t,
                                            uint16_t command,
                                            scoped_refptr<aio::PacketBuffer>) {
  // Only the command is looked at; the packet itself is dropped, and the caller gets true whatever
  // the command was.
  if (command == kVideoStream)
    ++media;
  return true;
}

uint32_t LocalVideoTestContext::ConferenceId() const {
  return 77;
}

std::string LocalVideoTestContext::OwnAccount() const {
  return "ann";
}

std::string LocalVideoTestContext::StreamKeySalt() const {
  return "token";
}

bool LocalVideoTestContext::FullStreamForced() const {
  return false;
}

const base::TickClock* LocalVideoTestContext::clock() const {
  // Stands still until the test advances it, so timing does not depend on the real clock.
  return &tick_clock;
}

ConfStartupOptions LocalVideoTestContext::StartupOptions() const {
  ConfStartupOptions options;
  // Read afresh on each call, so a changed room_max_fps shows only when the options are asked for
  // again.
  options.set_video_max_fps(room_max_fps);
  return options;
}

uint32_t FakeCameraId(
    LocalVideoManager* manager,
    const vv::pipeline_testing::VideoPipelineEnvironment& env) {
  for (const vv::VideoDeviceInfo& device : manager->GetDevices()) {
    if (device.name == env.CameraName())
      return device.identity.value;
  }
  return 0;
}

LocalVideoParam FakeCameraParam(int32_t frame_rate) {
  // The encode size is not set here, so it stays at LocalVideoParam's defaults.
  LocalVideoParam param;
  param.capture_width = 640;
  param.capture_height = 480;
  param.capture_mode = 9;
  param.encode_frame_rate = frame_rate;
  return param;
}

}  // namespace conf
