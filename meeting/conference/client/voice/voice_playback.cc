#include "meeting/conference/client/voice/voice_playback.h"

#include <algorithm>
#include <utility>

#include "meeting/conference/client/common/engine_packet.h"
#include "meeting/conference/client/voice/client_voice_module_impl.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/media_data/voice_bundler.h"

namespace conf {

VoicePlayback::VoicePlayback(VoiceModuleImpl* module) : module_(module) {}

VoicePlayback::~VoicePlayback() {
  base::AutoLock lock(lock_);
  WithdrawAllLocked();
}

bool VoicePlayback::SetPlayController(play::IPlayController* controller) {
  base::AutoLock lock(lock_);
  controller_ = controller;
  return true;
}

void VoicePlayback::ResetPlayController() {
  base::AutoLock lock(lock_);
  controller_ = nullptr;
}

void VoicePlayback::NeedMoreData(int32_t session_id, int32_t kind) {
  if (controller_)
    controller_->RequestData(session_id, kind, 0, 0);
}

int32_t VoicePlayback::OnSessionBegin(int32_t session_id,
                                      int32_t kind,
                                      int32_t /*sub_flag*/,
                                      const std::string& first_name,
                                      const std::string& /*second_name*/) {
  base::AutoLock lock(lock_);
  if (!controller_)
    return -1;
  NeedMoreData(session_id, kind);
  if (!accounts_.empty() && std::find(accounts_.begin(), accounts_.end(),
                                      first_name) == accounts_.end()) {
    return -1;
  }
  if (sessions_.count(session_id))
    return -1;
  auto device = std::make_unique<vv::AudioStreamInputDevice>(
      static_cast<uint16_t>(session_id), false);
  module_->AddExternalAudioDevice(device.get());
  sessions_[session_id] = std::move(device);
  return 0;
}

void VoicePlayback::OnSessionEnd(int32_t session_id,
                                 int32_t /*kind*/,
                                 int32_t /*sub_flag*/) {
  base::AutoLock lock(lock_);
  if (!controller_)
    return;
  auto it = sessions_.find(session_id);
  if (it == sessions_.end())
    return;
  module_->RemoveExternalAudioDevice(it->second.get());
  sessions_.erase(it);
}

void VoicePlayback::Reset() {
  base::AutoLock lock(lock_);
  if (controller_)
    WithdrawAllLocked();
}

void VoicePlayback::WithdrawAllLocked() {
  for (auto& [id, device] : sessions_)
    module_->RemoveExternalAudioDevice(device.get());
  sessions_.clear();
}

void VoicePlayback::OnSessionData(const play::RecordObject& object) {
  base::AutoLock lock(lock_);
  if (!controller_)
    return;
  NeedMoreData(object.session_id, 1);
  auto it = sessions_.find(object.session_id);
  if (it == sessions_.end() || !object.data || object.length < 4)
    return;
  uint16_t sub_stream = 0;
  uint16_t code = 0;
  ReadRecordWord(object.data, object.length, &sub_stream, &code);
  if (sub_stream > 15)
    return;
  const uint8_t* payload = nullptr;
  size_t payload_length = 0;
  ReadRecordPayload(object.data, object.length, &payload, &payload_length);
  const base::circular_deque<MediaPacket> frames =
      SplitVoiceBundle(payload, payload_length, code);
  for (const MediaPacket& frame : frames) {
    vv::MediaPacket packet = ToEnginePacket(frame);
    // The frame information: the time code over the frame count.
    packet.options.value = frame.tag;
    it->second->Push(sub_stream, std::move(packet));
  }
}

void VoicePlayback::SetPlayAccounts(const std::vector<std::string>& accounts) {
  base::AutoLock lock(lock_);
  accounts_ = accounts;
}

vv::AudioStreamInputDevice* VoicePlayback::DeviceOf(int32_t session_id) {
  base::AutoLock lock(lock_);
  auto it = sessions_.find(session_id);
  return it == sessions_.end() ? nullptr : it->second.get();
}

}  // namespace conf
