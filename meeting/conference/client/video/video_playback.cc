#include "meeting/conference/client/video/video_playback.h"

#include <algorithm>
#include <utility>

#include "meeting/conference/client/common/engine_packet.h"
#include "meeting/conference/client/video/video_module_impl.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/media_data/frame_bundler.h"

namespace conf {

namespace {

// The playback engine's session kind of video.
constexpr int32_t kVideoSessionKind = 2;

// Tags that carry no pictures: 0, and 31, the five bits a received frame
// keeps of a sender's "no frame kind" (-1).
bool IsSkippedFrameTag(uint16_t tag) {
  return tag == 0 || tag == 31;
}

}  // namespace

VideoPlayback::VideoPlayback(VideoModuleImpl* module) : module_(module) {}

VideoPlayback::~VideoPlayback() {
  base::AutoLock lock(lock_);
  WithdrawAllLocked();
}

bool VideoPlayback::SetPlayController(play::IPlayController* controller) {
  base::AutoLock lock(lock_);
  controller_ = controller;
  return true;
}

void VideoPlayback::ResetPlayController() {
  base::AutoLock lock(lock_);
  controller_ = nullptr;
}

void VideoPlayback::NeedMoreData(int32_t session_id) {
  if (controller_)
    controller_->RequestData(session_id, kVideoSessionKind, 0, 0);
}

int32_t VideoPlayback::OnSessionBegin(int32_t session_id,
                                      int32_t /*kind*/,
                                      int32_t sub_flag,
                                      const std::string& first_name,
                                      const std::string& /*second_name*/) {
  base::AutoLock lock(lock_);
  if (!controller_)
    return -1;
  NeedMoreData(session_id);
  if (!accounts_.empty() && std::find(accounts_.begin(), accounts_.end(),
                                      first_name) == accounts_.end()) {
    return -1;
  }
  if (sessions_.count(session_id))
    return -1;
  std::unique_ptr<vv::VideoStreamInputDevice> device =
      vv::CreateVideoStreamInputDevice(true, nullptr);
  device->type = sub_flag;
  // A device the module refuses is of no use to anybody.
  if (module_->AddExternalVideoDevice(device.get()) != 0)
    return -1;
  sessions_[session_id] = std::move(device);
  return 0;
}

void VideoPlayback::OnSessionEnd(int32_t session_id,
                                 int32_t /*kind*/,
                                 int32_t /*sub_flag*/) {
  base::AutoLock lock(lock_);
  if (!controller_)
    return;
  auto it = sessions_.find(session_id);
  if (it == sessions_.end())
    return;
  module_->RemoveExternalVideoDevice(it->second.get());
  sessions_.erase(it);
}

void VideoPlayback::Reset() {
  base::AutoLock lock(lock_);
  if (controller_)
    WithdrawAllLocked();
}

void VideoPlayback::WithdrawAllLocked() {
  for (auto& [id, device] : sessions_)
    module_->RemoveExternalVideoDevice(device.get());
  sessions_.clear();
}

void VideoPlayback::OnSessionData(const play::RecordObject& object) {
  base::AutoLock lock(lock_);
  if (!controller_)
    return;
  NeedMoreData(object.session_id);
  auto it = sessions_.find(object.session_id);
  if (it == sessions_.end() || !object.data || object.length < 4)
    return;
  uint16_t sequence = 0;
  uint16_t frame_tag = 0;
  ReadRecordWord(object.data, object.length, &sequence, &frame_tag);
  if (IsSkippedFrameTag(frame_tag))
    return;
  const uint8_t* payload = nullptr;
  size_t payload_length = 0;
  ReadRecordPayload(object.data, object.length, &payload, &payload_length);
  const base::circular_deque<MediaPacket> packets = SplitFrameBundle(
      payload_length, frame_tag, sequence, object.key ? 1 : 0, payload);
  for (const MediaPacket& packet : packets)
    it->second->InputPacket(ToEnginePacket(packet));
}

void VideoPlayback::Subscribe(int32_t /*session_id*/, void** subscription) {
  if (subscription)
    *subscription = nullptr;
}

void VideoPlayback::SetPlayFilter(const std::vector<std::string>& accounts) {
  base::AutoLock lock(lock_);
  accounts_ = accounts;
}

vv::VideoStreamInputDevice* VideoPlayback::DeviceOf(int32_t session_id) {
  base::AutoLock lock(lock_);
  auto it = sessions_.find(session_id);
  return it == sessions_.end() ? nullptr : it->second.get();
}

}  // namespace conf
