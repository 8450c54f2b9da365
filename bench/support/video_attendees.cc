#include "bench/support/video_attendees.h"

#include <cstdlib>

#include "meeting/conference/client/video/local_video_param.h"
#include "meeting/conference/client/video/video_messages.h"

namespace bench {

namespace {

// The shower id the room gives the camera.
constexpr uint32_t kCameraShower = 7;

std::shared_ptr<vv::pipeline_testing::PatternCamera> OffscreenCamera() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return std::make_shared<vv::pipeline_testing::PatternCamera>();
}

}  // namespace

VideoStage::VideoStage()
    : camera(OffscreenCamera()),
      env(std::make_unique<vv::pipeline_testing::VideoPipelineEnvironment>(
          camera)) {}

VideoStage::~VideoStage() = default;

GlassToGlassSink::GlassToGlassSink(
    const vv::pipeline_testing::PatternCamera* camera,
    base::WaitableEvent* wake)
    : camera_(camera), wake_(wake) {}

GlassToGlassSink::~GlassToGlassSink() = default;

void GlassToGlassSink::OnFrame(const vv::VideoFrame& frame) {
  const base::TimeTicks now = base::TimeTicks::Now();
  const int number = vv::pipeline_testing::ReadPictureNumber(frame);
  {
    base::AutoLock hold(lock_);
    ++frames_;
    if (number < 0) {
      ++unreadable_;
    } else if (number != last_number_) {
      last_number_ = number;
      const base::TimeTicks taken =
          camera_->TakenAt(static_cast<uint32_t>(number));
      if (!taken.is_null() && taken <= now)
        latencies_.Add(now - taken);
    }
  }
  wake_->Signal();
}

int GlassToGlassSink::frames() const {
  base::AutoLock hold(lock_);
  return frames_;
}

int GlassToGlassSink::unreadable() const {
  base::AutoLock hold(lock_);
  return unreadable_;
}

conf::VideoModuleImpl* JoinVideo(ConferenceRoom* room,
                                 VideoStage* stage,
                                 const std::string& account) {
  conf::VideoModuleImpl* module =
      room->Register(std::make_unique<conf::VideoModuleImpl>(
          room->SharedDataFor(account), stage->env->video_engine()));
  if (!module)
    return nullptr;
  module->OnStartwork(room->Info(account));
  const bool online = stage->env->RunUntil([module] {
    for (int32_t i = 0; i < conf::kVideoChannelCount; ++i) {
      if (!module->IsChannelAuthenticated(i))
        return false;
    }
    return true;
  });
  return online ? module : nullptr;
}

std::optional<uint32_t> CameraId(VideoStage* stage) {
  for (const vv::VideoDeviceInfo& device :
       stage->env->video_engine()->GetVideoDeviceModule()->GetDevices()) {
    if (device.name == stage->env->CameraName())
      return device.identity.value;
  }
  return std::nullopt;
}

bool OpenCamera(uint32_t camera,
                conf::VideoModuleImpl* sender,
                const std::string& account,
                const std::vector<conf::VideoModuleImpl*>& everyone) {
  conf::LocalVideoParam param;
  param.capture_width = 640;
  param.capture_height = 480;
  param.capture_frame_rate = 30.0f;
  param.capture_mode = 9;
  param.encode_width = 640;
  param.encode_height = 480;
  param.encode_frame_rate = 30;
  // The smaller layers too, so each viewer is measured in its own.
  sender->local()->SetSendMode(true);
  if (sender->local()->OpenLocalVideo(camera, param) != 0)
    return false;
  conf::ConfVideoShower shower;
  shower.set_stream_id(kCameraShower);
  shower.set_device(camera);
  shower.set_account(account);
  for (conf::VideoModuleImpl* module : everyone)
    module->OnVideoShowerAdded(shower);
  return true;
}

}  // namespace bench
