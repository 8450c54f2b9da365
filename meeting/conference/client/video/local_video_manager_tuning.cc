// The local video manager's encoder tuning: the stored values, the room's
// overrides, and the layers made again when the effective settings change.
#include <utility>

#include "base/logging.h"
#include "meeting/conference/client/video/local_video_manager.h"

namespace conf {

LocalVideoTuning LocalVideoManager::EffectiveTuning() {
  base::AutoLock lock(lock_);
  return EffectiveTuningLocked();
}

LocalVideoTuning LocalVideoManager::EffectiveTuningLocked() {
  const ConfStartupOptions options = context_->StartupOptions();
  LocalVideoTuning tuning;
  tuning.encoder_mode = options.force_video_rc_mode()
                            ? (options.video_rc_mode() != 0 ? 1 : 0)
                            : encoder_mode_;
  tuning.encoder_option = encoder_option_;
  tuning.bitrate_scale = options.video_bitrate_adjust_percent() != 0
                             ? options.video_bitrate_adjust_percent() / 100.0
                             : frame_rate_scale_;
  tuning.sub_layers = options.force_svc_send() || send_mode_;
  return tuning;
}

void LocalVideoManager::RetuneLocked(
    const std::function<void(LocalVideo*)>& change) {
  for (auto& video : videos_) {
    if (!video->is_open())
      continue;
    const int32_t mask = video->layer_mask();
    change(video.get());
    if (video->layer_mask() == mask || !video->registered() ||
        !context_->IsChannelAuthenticated(video->channel())) {
      continue;
    }
    LOG(INFO) << "video_local: layers of device " << video->device_id()
              << " now " << video->layer_mask();
    context_->SendShowerCommand(video->channel(), kUpdateShower,
                                video->shower(), video->layer_mask());
  }
}

void LocalVideoManager::SetEncoderMode(int32_t mode) {
  base::AutoLock lock(lock_);
  const LocalVideoTuning before = EffectiveTuningLocked();
  encoder_mode_ = mode;
  const LocalVideoTuning after = EffectiveTuningLocked();
  if (after.encoder_mode == before.encoder_mode)
    return;
  // The rate control is chosen when an encoder is made: every encoder is
  // released and made again.
  RetuneLocked([&](LocalVideo* video) { video->RebuildLayers(after); });
}

int32_t LocalVideoManager::encoder_mode() {
  base::AutoLock lock(lock_);
  return encoder_mode_;
}

void LocalVideoManager::SetEncoderOption(int32_t option) {
  base::AutoLock lock(lock_);
  encoder_option_ = option;
  RetuneLocked([&](LocalVideo* video) { video->ApplyEncoderOption(option); });
}

int32_t LocalVideoManager::encoder_option() {
  base::AutoLock lock(lock_);
  return encoder_option_;
}

void LocalVideoManager::SetFrameRateScale(double scale) {
  base::AutoLock lock(lock_);
  const LocalVideoTuning before = EffectiveTuningLocked();
  frame_rate_scale_ = scale;
  const LocalVideoTuning after = EffectiveTuningLocked();
  if (after.bitrate_scale == before.bitrate_scale)
    return;
  RetuneLocked([&](LocalVideo* video) { video->RebuildLayers(after); });
}

double LocalVideoManager::frame_rate_scale() {
  base::AutoLock lock(lock_);
  return frame_rate_scale_;
}

void LocalVideoManager::SetSendMode(bool sub_layers) {
  base::AutoLock lock(lock_);
  const LocalVideoTuning before = EffectiveTuningLocked();
  send_mode_ = sub_layers;
  const LocalVideoTuning after = EffectiveTuningLocked();
  if (after.sub_layers == before.sub_layers)
    return;
  RetuneLocked([&](LocalVideo* video) { video->RebuildLayers(after); });
}

bool LocalVideoManager::send_mode() {
  base::AutoLock lock(lock_);
  return send_mode_;
}

int LocalVideoManager::ApplyConfig(uint32_t device_id,
                                   const LocalVideoParam& param) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(device_id);
  if (!video || !video->is_open())
    return -2000;
  const int32_t mask = video->layer_mask();
  video->ApplyParam(param);
  if (video->layer_mask() != mask && video->registered() &&
      context_->IsChannelAuthenticated(video->channel())) {
    context_->SendShowerCommand(video->channel(), kUpdateShower,
                                video->shower(), video->layer_mask());
  }
  return 0;
}

bool LocalVideoManager::RestartCapture(uint32_t device_id,
                                       const std::string& setting,
                                       int32_t value) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(device_id);
  if (!video || !video->capturer())
    return false;
  LOG(INFO) << "video_local: capture of device " << device_id << " restarts ("
            << setting << ", " << value << ")";
  const LocalVideoParam& param = video->param();
  video->capturer()->Stop();
  video->capturer()->Start(
      vv::VideoFormat{param.capture_width, param.capture_height,
                      param.capture_frame_rate, param.capture_mode},
      1, 5000);
  return true;
}

}  // namespace conf
