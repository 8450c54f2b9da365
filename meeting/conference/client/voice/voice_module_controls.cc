// The voice module's controls: codec and packet time, processing switches,
// devices and volumes, mutes and the kinds of external devices sent and
// played, the tone filter, hearing one's own microphone, the audio I/O
// mode, device changes, level reports with the loudest speaker and the
// voice part of the monitoring report.
#include <algorithm>
#include <cctype>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/string_util.h"
#include "meeting/conference/client/voice/client_voice_module_impl.h"
#include "meeting/conference/common/conf_shared_data.h"

namespace conf {

namespace {

constexpr const char* kVoiceCodecNames[] = {"opus", "ISAC", "speex", "ILBC",
                                            "L16"};

// The send and the play-locally bit of an external device kind; false for
// a kind that is never sent nor played.
bool KindBits(int kind, uint32_t* send, uint32_t* play) {
  int index;
  switch (kind) {
    case 3:
      index = 0;
      break;
    case 1:
      index = 1;
      break;
    case 2:
      index = 2;
      break;
    case 6:
      index = 3;
      break;
    case 4:
    case 5:
      index = 4;
      break;
    case 7:
      index = 5;
      break;
    default:
      return false;
  }
  *send = 1u << (2 + index);
  *play = 1u << (16 + index);
  return true;
}

// The frame length for a packet time: the packet time itself when the
// codec lists it, else the last listed one that divides it; 0 for none.
int32_t FrameLengthFor(const std::vector<int32_t>& frame_lengths,
                       int32_t packet_time) {
  if (std::find(frame_lengths.begin(), frame_lengths.end(), packet_time) !=
      frame_lengths.end()) {
    return packet_time;
  }
  int32_t chosen = 0;
  for (int32_t frame : frame_lengths) {
    if (frame > 0 && packet_time % frame == 0)
      chosen = frame;
  }
  return chosen;
}

bool SameDevice(const vv::DeviceName& a, const vv::DeviceName& b) {
  return std::string(a.id) == std::string(b.id);
}

// The first entry flagged default (value non-zero), else an empty record.
template <typename Record>
Record DefaultOf(const std::vector<Record>& list) {
  for (const Record& record : list) {
    if (record.value != 0)
      return record;
  }
  return Record();
}

template <typename Record>
bool Listed(const std::vector<Record>& list, const Record& record) {
  return std::any_of(list.begin(), list.end(), [&](const Record& r) {
    return SameDevice(r.name, record.name);
  });
}

// The first entry of `now` that `before` does not list, or null.
template <typename Record>
const Record* FirstNew(const std::vector<Record>& now,
                       const std::vector<Record>& before) {
  for (const Record& record : now) {
    if (!Listed(before, record))
      return &record;
  }
  return nullptr;
}

// (sum - largest) / count of a level history, which it empties.
double AverageLevel(std::vector<uint32_t>* history) {
  if (history->empty())
    return 0;
  const double sum = std::accumulate(history->begin(), history->end(), 0.0);
  const double largest = *std::max_element(history->begin(), history->end());
  const double average = (sum - largest) / static_cast<double>(history->size());
  history->clear();
  return average;
}

}  // namespace

int32_t VoiceCodecKind(const std::string& name) {
  for (int32_t kind = 0; kind < 5; ++kind) {
    const std::string known = kVoiceCodecNames[kind];
    if (known.size() == name.size() &&
        std::equal(known.begin(), known.end(), name.begin(),
                   [](char a, char b) {
                     return std::tolower(static_cast<unsigned char>(a)) ==
                            std::tolower(static_cast<unsigned char>(b));
                   })) {
      return kind;
    }
  }
  return -1;
}

std::string VoiceCodecName(int32_t kind) {
  return kind >= 0 && kind < 5 ? kVoiceCodecNames[kind] : std::string();
}

void VoiceModuleImpl::SetCallbacks(DeviceChangeCallback device_change,
                                   LevelCallback levels) {
  base::AutoLock lock(lock_);
  device_change_callback_ = std::move(device_change);
  level_callback_ = std::move(levels);
}

// Codec.

int VoiceModuleImpl::SetCodec(int32_t kind, int32_t packet_time_code) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  vv::AudioCodecModuleInterface* codecs =
      engine_ ? engine_->GetAudioCodecModule() : nullptr;
  const std::string name = VoiceCodecName(kind);
  if (!codecs || name.empty() || packet_time_code < 0 || packet_time_code > 3)
    return -1;
  const vv::AudioCodecInfo codec = codecs->FindCodec(name);
  const int32_t packet_time = VoicePacketTimeMs(packet_time_code);
  const int32_t frame = FrameLengthFor(codec.packet_times, packet_time);
  if (codec.name.empty() || frame == 0)
    return -1;
  base::AutoLock lock(lock_);
  if (packet_time == codec_.packet_time && codec.name == codec_.name)
    return 0;
  codec_.kind = kind;
  codec_.name = codec.name;
  codec_.frame_length = frame;
  codec_.frame_lengths = codec.packet_times;
  codec_.packet_time = packet_time;
  codecs->SetSendCodecByName(codec.name, frame);
  // The next frame makes an aggregator for the new packet time.
  aggregator_.reset();
  return 0;
}

void VoiceModuleImpl::GetCodec(int32_t* kind, int32_t* packet_time_code) {
  base::AutoLock lock(lock_);
  *kind = VoiceCodecKind(codec_.name);
  *packet_time_code = VoicePacketTimeCode(codec_.packet_time);
}

bool VoiceModuleImpl::IsDelayModeSupported(int32_t kind,
                                           int32_t packet_time_code) {
  vv::AudioCodecModuleInterface* codecs =
      engine_ ? engine_->GetAudioCodecModule() : nullptr;
  const std::string name = VoiceCodecName(kind);
  if (!codecs || name.empty())
    return false;
  return FrameLengthFor(codecs->FindCodec(name).packet_times,
                        VoicePacketTimeMs(packet_time_code)) != 0;
}

VoiceModuleImpl::CodecSetting VoiceModuleImpl::GetCodecSetting() {
  base::AutoLock lock(lock_);
  return codec_;
}

int VoiceModuleImpl::SetPacketTime(int32_t packet_time_ms) {
  base::AutoLock lock(lock_);
  const int32_t frame = codec_.frame_length;
  if (packet_time_ms < 30 || packet_time_ms > 120 || packet_time_ms % 30 != 0 ||
      frame <= 0 || packet_time_ms % frame != 0) {
    return -1;
  }
  codec_.packet_time = packet_time_ms;
  aggregator_.reset();
  return 0;
}

int32_t VoiceModuleImpl::GetPacketTime() {
  base::AutoLock lock(lock_);
  return codec_.packet_time;
}

int32_t VoiceModuleImpl::GetFrameLength() {
  base::AutoLock lock(lock_);
  return codec_.frame_length;
}

// Processing switches: stored in the codec setting, set on the modules.

#define VOICE_SWITCH(Name, field, module_getter)   \
  int32_t VoiceModuleImpl::Enable##Name(bool on) { \
    {                                              \
      base::AutoLock lock(lock_);                  \
      codec_.field = on;                           \
    }                                              \
    if (engine_ && engine_->module_getter())       \
      engine_->module_getter()->Enable##Name(on);  \
    return 0;                                      \
  }                                                \
  bool VoiceModuleImpl::Is##Name##Enabled() {      \
    base::AutoLock lock(lock_);                    \
    return codec_.field;                           \
  }
VOICE_SWITCH(EchoControl, echo_control, GetAudioProcessing)
VOICE_SWITCH(NoiseSuppression, noise_suppression, GetAudioProcessing)
VOICE_SWITCH(AutomaticGainControl, automatic_gain_control, GetAudioProcessing)
VOICE_SWITCH(HighPassFilter, high_pass_filter, GetAudioProcessing)
VOICE_SWITCH(VoiceActivationDetection,
             voice_activation_detection,
             GetAudioCodecModule)
VOICE_SWITCH(ComfortableNoise, comfortable_noise, GetAudioCodecModule)
#undef VOICE_SWITCH

// Devices.

void VoiceModuleImpl::ReadDeviceLists() {
  vv::AudioDeviceModuleInterface* devices =
      engine_ ? engine_->GetAudioDeviceModule() : nullptr;
  if (!devices)
    return;
  recording_devices_ = devices->GetRecordingDevices();
  playout_devices_ = devices->GetPlayoutDevices();
  default_recording_ = DefaultOf(recording_devices_);
  default_playout_ = DefaultOf(playout_devices_);
}

std::vector<vv::DeviceInfo> VoiceModuleImpl::GetRecordingDevices() {
  base::AutoLock lock(lock_);
  return recording_devices_;
}

std::vector<vv::PlayoutDeviceInfo> VoiceModuleImpl::GetPlayoutDevices() {
  base::AutoLock lock(lock_);
  return playout_devices_;
}

vv::DeviceInfo VoiceModuleImpl::GetRecordingDevice() {
  base::AutoLock lock(lock_);
  return selected_recording_;
}

vv::PlayoutDeviceInfo VoiceModuleImpl::GetPlayoutDevice() {
  base::AutoLock lock(lock_);
  return selected_playout_;
}

int VoiceModuleImpl::SetRecordingDevice(const vv::DeviceInfo& device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  if (!device.name.name[0] || !device.name.id[0])
    return -2000;
  {
    base::AutoLock lock(lock_);
    if (SameDevice(device.name, selected_recording_.name))
      return 0;
    selected_recording_ = device;
  }
  if (engine_ && engine_->GetAudioDeviceModule())
    engine_->GetAudioDeviceModule()->SetRecordingDevice(device);
  return 0;
}

int VoiceModuleImpl::SetPlayoutDevice(const vv::PlayoutDeviceInfo& device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  if (!device.name.name[0] || !device.name.id[0])
    return -2000;
  {
    base::AutoLock lock(lock_);
    if (SameDevice(device.name, selected_playout_.name))
      return 0;
    selected_playout_ = device;
  }
  if (engine_ && engine_->GetAudioDeviceModule())
    engine_->GetAudioDeviceModule()->SetPlayoutDevice(device);
  return 0;
}

int VoiceModuleImpl::SetRecordingVolume(double volume) {
  vv::AudioDeviceModuleInterface* devices =
      engine_ ? engine_->GetAudioDeviceModule() : nullptr;
  return devices ? devices->SetRecordingVolume(volume) : -2000;
}

double VoiceModuleImpl::GetRecordingVolume() {
  vv::AudioDeviceModuleInterface* devices =
      engine_ ? engine_->GetAudioDeviceModule() : nullptr;
  double volume = 0;
  if (!devices || devices->GetRecordingVolume(&volume) != 0)
    return 0;
  return volume;
}

int VoiceModuleImpl::SetPlayoutVolume(double volume) {
  vv::AudioDeviceModuleInterface* devices =
      engine_ ? engine_->GetAudioDeviceModule() : nullptr;
  return devices ? devices->SetPlayoutVolume(volume) : -2000;
}

double VoiceModuleImpl::GetPlayoutVolume() {
  vv::AudioDeviceModuleInterface* devices =
      engine_ ? engine_->GetAudioDeviceModule() : nullptr;
  double volume = 0;
  if (!devices || devices->GetPlayoutVolume(&volume) != 0)
    return 0;
  return volume;
}

int VoiceModuleImpl::SetDeviceModuleSwitch(bool on) {
  vv::AudioDeviceModuleInterface* devices =
      engine_ ? engine_->GetAudioDeviceModule() : nullptr;
  return devices ? devices->SetDeviceSwitch(on) : -2000;
}

void VoiceModuleImpl::SetNewDevicePolicy(NewDevicePolicy policy) {
  base::AutoLock lock(lock_);
  new_device_policy_ = std::move(policy);
}

void VoiceModuleImpl::OnDeviceChanged() {
  vv::AudioDeviceModuleInterface* devices =
      engine_ ? engine_->GetAudioDeviceModule() : nullptr;
  if (!devices)
    return;
  std::vector<vv::DeviceInfo> recording = devices->GetRecordingDevices();
  std::vector<vv::PlayoutDeviceInfo> playout = devices->GetPlayoutDevices();
  const vv::DeviceInfo recording_default = DefaultOf(recording);
  const vv::PlayoutDeviceInfo playout_default = DefaultOf(playout);
  NewDevicePolicy policy;
  {
    base::AutoLock lock(lock_);
    policy = new_device_policy_;
  }
  // Asked outside the lock: the policy reads the start options.
  const bool take_new_microphone = policy && policy.Run(true);
  const bool take_new_speaker = policy && policy.Run(false);
  DeviceChangeCallback callback;
  bool set_recording = false;
  bool set_playout = false;
  vv::DeviceInfo recording_choice;
  vv::PlayoutDeviceInfo playout_choice;
  bool changed = false;
  {
    base::AutoLock lock(lock_);
    if (recording.size() != recording_devices_.size() ||
        !SameDevice(recording_default.name, default_recording_.name)) {
      changed = true;
      default_recording_ = recording_default;
      // A newly plugged microphone is taken into use, unless a virtual
      // device (a file, system sound) was chosen on purpose.
      if (take_new_microphone && selected_recording_.word.GetKind() == 0 &&
          recording.size() > recording_devices_.size()) {
        const vv::DeviceInfo* fresh = FirstNew(recording, recording_devices_);
        if (fresh && fresh->word.GetKind() == 0) {
          selected_recording_ = *fresh;
          recording_choice = *fresh;
          set_recording = true;
        }
      }
      // The selected device went away: back to the default.
      if (!Listed(recording, selected_recording_)) {
        selected_recording_ = recording_default;
        recording_choice = recording_default;
        set_recording = true;
      }
      recording_devices_ = std::move(recording);
    }
    if (playout.size() != playout_devices_.size() ||
        !SameDevice(playout_default.name, default_playout_.name)) {
      changed = true;
      default_playout_ = playout_default;
      if (take_new_speaker && playout.size() > playout_devices_.size()) {
        if (const vv::PlayoutDeviceInfo* fresh =
                FirstNew(playout, playout_devices_)) {
          selected_playout_ = *fresh;
          playout_choice = *fresh;
          set_playout = true;
        }
      }
      if (!Listed(playout, selected_playout_)) {
        selected_playout_ = playout_default;
        playout_choice = playout_default;
        set_playout = true;
      }
      playout_devices_ = std::move(playout);
    }
    callback = device_change_callback_;
  }
  if (set_recording)
    devices->SetRecordingDevice(recording_choice);
  if (set_playout)
    devices->SetPlayoutDevice(playout_choice);
  if (changed && callback)
    callback.Run();
}

// Mutes and kinds.

void VoiceModuleImpl::SetFlagLocked(uint32_t bit, bool on) {
  voice_flags_ = on ? voice_flags_ | bit : voice_flags_ & ~bit;
}

bool VoiceModuleImpl::SendOffLocked(int kind) const {
  uint32_t send = 0;
  uint32_t play = 0;
  return !KindBits(kind, &send, &play) || (voice_flags_ & send) != 0;
}

bool VoiceModuleImpl::PlayOffLocked(int kind) const {
  uint32_t send = 0;
  uint32_t play = 0;
  return !KindBits(kind, &send, &play) ||
         (voice_flags_ & (kVoiceFlagLoudspeakerOff | send | play)) != 0;
}

void VoiceModuleImpl::MuteMicrophone(bool on) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  SetFlagLocked(kVoiceFlagMicrophoneOff, on);
  if (on) {
    StopMicrophoneSendingLocked(false);
    return;
  }
  StartMicrophoneSendingLocked();
  if (microphone_ && microphone_monitoring_ && receiver_)
    monitoring_ = receiver_->StartSource(microphone_->GetSource());
  if (microphone_ && local_recorder_)
    local_recorder_->AddSource(microphone_->GetSource());
}

void VoiceModuleImpl::MuteSpeaker(bool on) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  if (((voice_flags_ & kVoiceFlagLoudspeakerOff) != 0) == on)
    return;
  SetFlagLocked(kVoiceFlagLoudspeakerOff, on);
  if (channel_online_)
    SendVoiceFlagsLocked();
  RefreshPlaybackLocked();
}

bool VoiceModuleImpl::IsMicrophoneMuted() {
  base::AutoLock lock(lock_);
  return (voice_flags_ & kVoiceFlagMicrophoneOff) != 0;
}

bool VoiceModuleImpl::IsSpeakerMuted() {
  base::AutoLock lock(lock_);
  return (voice_flags_ & kVoiceFlagLoudspeakerOff) != 0;
}

void VoiceModuleImpl::DisableSendKind(int32_t kind, bool disable) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  uint32_t send = 0;
  uint32_t play = 0;
  if (!KindBits(kind, &send, &play))
    return;
  base::AutoLock lock(lock_);
  SetFlagLocked(send, disable);
  RefreshSendLocked();
  RefreshPlaybackLocked();
}

void VoiceModuleImpl::DisablePlayKind(int32_t kind, bool disable) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  uint32_t send = 0;
  uint32_t play = 0;
  if (!KindBits(kind, &send, &play))
    return;
  base::AutoLock lock(lock_);
  SetFlagLocked(play, disable);
  RefreshPlaybackLocked();
}

bool VoiceModuleImpl::IsSendKindDisabled(int32_t kind) {
  base::AutoLock lock(lock_);
  return SendOffLocked(kind);
}

bool VoiceModuleImpl::IsPlayKindDisabled(int32_t kind) {
  uint32_t send = 0;
  uint32_t play = 0;
  base::AutoLock lock(lock_);
  return !KindBits(kind, &send, &play) || (voice_flags_ & play) != 0;
}

uint32_t VoiceModuleImpl::GetVoiceFlags() {
  base::AutoLock lock(lock_);
  return voice_flags_;
}

// External audio devices.

bool VoiceModuleImpl::AnyDeviceSendingLocked() const {
  return std::any_of(external_.begin(), external_.end(),
                     [](const ExternalEntry& e) { return e.send != nullptr; });
}

void VoiceModuleImpl::AddExternalAudioDevice(
    vv::ExternalAudioDeviceInterface* device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  if (!device || (!device->GetAudioSource() && !device->GetMediaStream()))
    return;
  if (device->IsRecordingDevice()) {
    if (engine_ && engine_->GetAudioDeviceModule())
      engine_->GetAudioDeviceModule()->AddExternalRecordingDevice(device);
    return;
  }
  base::AutoLock lock(lock_);
  auto it = std::find_if(
      external_.begin(), external_.end(),
      [device](const ExternalEntry& e) { return e.device == device; });
  if (it != external_.end())
    return;
  external_.push_back(ExternalEntry());
  ExternalEntry& entry = external_.back();
  entry.device = device;
  const int kind = device->GetKind();
  if (!SendOffLocked(kind) && sender_)
    entry.send = sender_->StartExternalDevice(device, nullptr);
  if (!PlayOffLocked(kind) && receiver_)
    entry.playback = receiver_->StartExternalDevice(device);
  RequestVoiceActiveLocked();
}

void VoiceModuleImpl::RemoveExternalAudioDevice(
    vv::ExternalAudioDeviceInterface* device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  if (!device || (!device->GetAudioSource() && !device->GetMediaStream()))
    return;
  if (device->IsRecordingDevice()) {
    if (engine_ && engine_->GetAudioDeviceModule())
      engine_->GetAudioDeviceModule()->RemoveExternalRecordingDevice(device);
    return;
  }
  base::AutoLock lock(lock_);
  auto it = std::find_if(
      external_.begin(), external_.end(),
      [device](const ExternalEntry& e) { return e.device == device; });
  if (it == external_.end())
    return;
  it->playback.reset();
  it->send.reset();
  external_.erase(it);
  ReleaseVoiceActiveLocked();
}

VoiceModuleImpl::ExternalDeviceState VoiceModuleImpl::GetExternalDeviceState(
    vv::ExternalAudioDeviceInterface* device) {
  base::AutoLock lock(lock_);
  for (const ExternalEntry& entry : external_) {
    if (entry.device == device)
      return {true, entry.send != nullptr, entry.playback != nullptr};
  }
  return {};
}

void VoiceModuleImpl::RefreshSendLocked() {
  for (ExternalEntry& entry : external_) {
    const int kind = entry.device->GetKind();
    if (SendOffLocked(kind) && entry.send) {
      entry.playback.reset();
      entry.send.reset();
      ReleaseVoiceActiveLocked();
    } else if (!SendOffLocked(kind) && !entry.send && sender_) {
      entry.send = sender_->StartExternalDevice(entry.device, nullptr);
      RequestVoiceActiveLocked();
      if (entry.send && !PlayOffLocked(kind) && receiver_)
        entry.playback = receiver_->StartSource(entry.send->GetSource());
    }
  }
}

void VoiceModuleImpl::RefreshPlaybackLocked() {
  for (ExternalEntry& entry : external_) {
    if (PlayOffLocked(entry.device->GetKind())) {
      entry.playback.reset();
    } else if (entry.send && receiver_) {
      entry.playback.reset();
      entry.playback = receiver_->StartSource(entry.send->GetSource());
    }
  }
}

// Tone filter and microphone monitoring.

int VoiceModuleImpl::SetToneAdjustment(bool on, int32_t tone) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  if (!on) {
    if (microphone_)
      microphone_->SetFilter(nullptr);
    tone_filter_.reset();
    return 0;
  }
  if (!tone_filter_) {
    tone_filter_ = vv::CreateAudioSoundTouch();
    if (tone_filter_ && microphone_)
      microphone_->SetFilter(tone_filter_.get());
  }
  if (tone_filter_)
    tone_filter_->SetPitchSemiTones(tone);
  return 0;
}

bool VoiceModuleImpl::HasToneFilter() {
  base::AutoLock lock(lock_);
  return tone_filter_ != nullptr;
}

int VoiceModuleImpl::StartMicrophoneMonitor() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  if (microphone_monitoring_)
    return -2000;
  microphone_monitoring_ = true;
  StartMicrophoneSendingLocked();
  if (microphone_ && receiver_)
    monitoring_ = receiver_->StartSource(microphone_->GetSource());
  return 0;
}

int VoiceModuleImpl::StopMicrophoneMonitor() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  if (!microphone_monitoring_)
    return -2000;
  microphone_monitoring_ = false;
  monitoring_.reset();
  StopMicrophoneSendingLocked(false);
  return 0;
}

// Recording to wave files.

int VoiceModuleImpl::StartRecordReceived(const std::string& path,
                                         int sample_rate,
                                         int channels) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  if (received_recorder_ || !receiver_)
    return -2000;
  auto recorder = vv::CreateAudioRecorder();
  recorder->AddSource(receiver_.get());
  // A recording that did not start is a failure, and nothing is kept.
  if (!recorder->Start(path, sample_rate, channels))
    return -2000;
  received_recorder_ = std::move(recorder);
  return 0;
}

int VoiceModuleImpl::StopRecordReceived() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  if (!received_recorder_)
    return -2000;
  received_recorder_->Stop();
  received_recorder_->RemoveSource(receiver_.get());
  received_recorder_.reset();
  return 0;
}

int VoiceModuleImpl::StartRecordRemote(const std::string& account,
                                       const std::string& path,
                                       int sample_rate,
                                       int channels) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  RemoteVoice* voice = FindRemoteVoiceLocked(account);
  if (!voice)
    return -2020;
  return voice->StartRecording(path, sample_rate, channels) ? 0 : -2000;
}

int VoiceModuleImpl::StopRecordRemote(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  RemoteVoice* voice = FindRemoteVoiceLocked(account);
  if (!voice)
    return -2020;
  return voice->StopRecording() ? 0 : -2000;
}

int VoiceModuleImpl::StartRecordLocal(const std::string& path,
                                      int sample_rate,
                                      int channels) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  if (local_recorder_)
    return -2000;
  auto recorder = vv::CreateAudioRecorder();
  if (!recorder->Start(path, sample_rate, channels))
    return -2000;
  local_recorder_ = std::move(recorder);
  // The recording alone is reason enough to open the microphone.
  StartMicrophoneSendingLocked();
  if (microphone_)
    local_recorder_->AddSource(microphone_->GetSource());
  return 0;
}

int VoiceModuleImpl::StopRecordLocal() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  if (!local_recorder_)
    return -2000;
  local_recorder_->Stop();
  if (microphone_)
    local_recorder_->RemoveSource(microphone_->GetSource());
  local_recorder_.reset();
  StopMicrophoneSendingLocked(false);
  return 0;
}

// Audio I/O mode.

int32_t VoiceModuleImpl::SetAudioIoMode(int32_t mode) {
  base::AutoLock lock(lock_);
  if (mode == audio_io_mode_)
    return 0;
  audio_io_mode_ = mode;
  ResetLossStateLocked();
  for (auto& [id, voice] : remote_voices_)
    voice->receive_buffer()->Reset();
  if (channel_online_)
    SendVoiceCommand906(mode);
  return 0;
}

int32_t VoiceModuleImpl::GetAudioIoMode() {
  base::AutoLock lock(lock_);
  return audio_io_mode_;
}

int VoiceModuleImpl::SetLossEvaluationPeriod(int32_t ticks) {
  if (ticks < 1)
    return -1;
  base::AutoLock lock(lock_);
  loss_evaluation_period_ = static_cast<uint32_t>(ticks);
  return 0;
}

// Levels.

void VoiceModuleImpl::SetTickClockForTesting(const base::TickClock* clock) {
  base::AutoLock lock(lock_);
  clock_ = clock;
}

std::string VoiceModuleImpl::GetLoudestAccount() {
  base::AutoLock lock(lock_);
  return loudest_account_;
}

void VoiceModuleImpl::OnAudioLevels(const vv::AudioLevels& levels) {
  std::vector<std::pair<std::string, uint32_t>> out;
  std::string loudest;
  LevelCallback callback;
  bool local_only = false;
  uint32_t local_level = 0;
  bool test_sound = false;
  uint32_t test_sound_level = 0;
  {
    base::AutoLock lock(lock_);
    callback = level_callback_;
    local_level =
        (voice_flags_ & kVoiceFlagMicrophoneOff) ? 0 : levels.local_level;
    local_only = microphone_monitoring_ || local_recorder_ != nullptr;
    if (test_sound_playback_) {
      test_sound = true;
      const int source = test_sound_playback_->GetStreamId();
      for (const auto& [stream, value] : levels.stream_levels) {
        if (stream == source)
          test_sound_level = value;
      }
    }
    if (local_voice_.has_stream() || !remote_voices_.empty()) {
      const base::TimeTicks now =
          clock_ ? clock_->NowTicks() : base::TimeTicks::Now();
      const bool due =
          last_level_evaluation_.is_null() ||
          now - last_level_evaluation_ >= base::TimeDelta::FromSeconds(2);
      if (due)
        last_level_evaluation_ = now;
      // The voices in report order, each with its history.
      std::vector<std::pair<std::string, std::vector<uint32_t>*>> voices;
      if (local_voice_.has_stream()) {
        out.emplace_back(OwnAccount(), local_level);
        local_voice_.level_history.push_back(local_level);
        voices.emplace_back(OwnAccount(), &local_voice_.level_history);
      }
      for (auto& [id, voice] : remote_voices_) {
        const int source = voice->GetReceiveSourceId();
        // A voice whose units come on sub streams has a channel for each,
        // all under its stream id, and the main channel may stay silent:
        // the voice's level is its loudest channel's.
        uint32_t level = 0;
        for (const auto& [stream, value] : levels.stream_levels) {
          if (stream == source)
            level = std::max(level, value);
        }
        out.emplace_back(voice->GetAccount(), level);
        voice->level_history.push_back(level);
        voices.emplace_back(voice->GetAccount(), &voice->level_history);
      }
      if (due) {
        for (auto& [account, history] : voices) {
          const double average = AverageLevel(history);
          if (loudest_account_.empty()) {
            loudest_account_ = account;
            loudest_level_ = average;
          } else if (loudest_account_ == account) {
            loudest_level_ = average;
          } else if (average > loudest_level_ + 1) {
            loudest_account_ = account;
            loudest_level_ = average;
          }
        }
        loudest = loudest_account_;
      }
    }
  }
  if (!callback)
    return;
  if (!out.empty())
    callback.Run(loudest, out);
  if (local_only)
    callback.Run(std::string(), {{std::string(), local_level}});
  if (test_sound)
    callback.Run(std::string(), {{std::string(), test_sound_level}});
}

// Monitoring report.

void VoiceModuleImpl::FillRemoteMonitor(QConfRemoteMonitor* monitor) {
  if (!monitor)
    return;
  const SelectedDataServer& server = selected_server();
  // The room's voice data servers (kind 0), one ";" between two.
  std::vector<std::string> addresses;
  if (shared_data()) {
    for (const ConfDataServerRunState& entry :
         shared_data()->GetAccessServerRunState().Get().data_servers()) {
      if (entry.server_attribute().type() == 0 &&
          !entry.server_state().address().empty()) {
        addresses.push_back(entry.server_state().address());
      }
    }
  }
  base::AutoLock lock(lock_);
  ConfRemoteMonitor* report = monitor->Mutable();
  report->set_voice_server_address(base::JoinString(addresses, ";"));
  report->set_cur_voice_server_address(server.address + ":" +
                                       std::to_string(server.port));
  report->mutable_voice_channel()->set_connected(channel_online_);
  report->mutable_voice_channel()->set_connect_type(channel_is_udp_ ? "UDP"
                                                                    : "TCP");
  ConfRemoteMonitor::LocalVoiceStatus* local = report->mutable_local_voice();
  local->set_speaking(local_voice_.has_stream());
  local->set_encode_type(codec_.name);
  local->set_encode_delay(static_cast<uint32_t>(codec_.packet_time));
  std::string devices = selected_recording_.name.name;
  if (SameDevice(selected_recording_.name, default_recording_.name))
    devices += " default";
  devices += " ";
  devices += selected_playout_.name.name;
  if (SameDevice(selected_playout_.name, default_playout_.name))
    devices += " default";
  local->set_dev_name(devices);
  local->set_sending(local_voice_.active);
  const auto kilobits = [](int32_t bytes) {
    return static_cast<double>(bytes) * 8 / 1024;
  };
  local->mutable_send()->set_fps(
      static_cast<uint32_t>(local_voice_.counters.packets_last_second));
  local->mutable_send()->set_rate(
      kilobits(local_voice_.counters.bytes_last_second));
  report->set_total_send_rate(
      report->total_send_rate() +
      kilobits(local_voice_.counters.bytes_last_second));
  for (auto& [id, voice] : remote_voices_) {
    ConfRemoteMonitor::RemoteVoiceStatus* status = report->add_remote_voices();
    status->set_account(voice->display_text);
    status->mutable_receive()->set_fps(
        static_cast<uint32_t>(voice->counters.packets_last_second));
    status->mutable_receive()->set_rate(
        kilobits(voice->counters.bytes_last_second));
  }
}

}  // namespace conf
