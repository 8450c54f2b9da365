// The voice module's conf::Voice face: the user interface's operations,
// each mapped onto the module's controls.
#include <string>
#include <vector>

#include "meeting/conference/client/voice/client_voice_module_impl.h"

namespace conf {

namespace {

// The external device kind behind option bits 2 to 7 (sending) and 16 to
// 21 (local playing), in bit order.
constexpr int32_t kKindOfOptionBit[] = {3, 1, 2, 6, 4, 7};
constexpr int kFirstSendOptionBit = 2;
constexpr int kFirstPlayOptionBit = 16;

int32_t KindOf(const vv::DeviceInfo& record) {
  return record.word.GetKind();
}
int32_t KindOf(const vv::PlayoutDeviceInfo& /*record*/) {
  return 0;
}

template <typename Record>
std::vector<AudioDeviceInfo> DeviceList(const std::vector<Record>& records) {
  std::vector<AudioDeviceInfo> list;
  list.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    AudioDeviceInfo info;
    info.id = static_cast<int32_t>(i);
    info.name = records[i].name.name;
    info.guid = records[i].name.id;
    info.kind = KindOf(records[i]);
    list.push_back(info);
  }
  return list;
}

template <typename Record>
int32_t PositionOf(const std::vector<Record>& records, const Record& record) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].name.id == record.name.id && !record.name.id.empty())
      return static_cast<int32_t>(i);
  }
  return -1;
}

template <typename Record>
const Record* AtPosition(const std::vector<Record>& records, int32_t device) {
  if (device < 0 || static_cast<size_t>(device) >= records.size())
    return nullptr;
  return &records[static_cast<size_t>(device)];
}

// The entry of `records` in use, by its identity; empty when none is.
template <typename Record>
AudioDeviceInfo CurrentOf(const std::vector<Record>& records,
                          const Record& current) {
  const int32_t position = PositionOf(records, current);
  if (position < 0)
    return AudioDeviceInfo();
  return DeviceList(records)[static_cast<size_t>(position)];
}

// The place of the entry with identity `guid` in `records`, -1 when none
// has it: the one mapping of identities onto the module's lists.
template <typename Record>
int32_t PositionOfGuid(const std::vector<Record>& records,
                       const std::string& guid) {
  if (guid.empty())
    return -1;
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].name.id == guid)
      return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

int32_t VoiceModuleImpl::Release() {
  return 0;
}

int32_t VoiceModuleImpl::SetCallbacks(const VoiceCallbacks& callbacks) {
  SetCallbacks(callbacks.device_changed, callbacks.levels);
  return 0;
}

// Codec.

int32_t VoiceModuleImpl::SetAudioCodecType(int32_t codec_mode,
                                           int32_t delay_mode) {
  return SetCodec(codec_mode, delay_mode);
}

int32_t VoiceModuleImpl::GetAudioCodecType(AudioCodecType* type) {
  if (!type)
    return -2000;
  GetCodec(&type->codec_mode, &type->delay_mode);
  return 0;
}

bool VoiceModuleImpl::IsAudioCodecTypeSupported(int32_t codec_mode,
                                                int32_t delay_mode) {
  return IsDelayModeSupported(codec_mode, delay_mode);
}

// Devices and volumes.

int32_t VoiceModuleImpl::GetAudioInputDevice() {
  return PositionOf(GetRecordingDevices(), GetRecordingDevice());
}

int32_t VoiceModuleImpl::GetAudioOutputDevice() {
  return PositionOf(GetPlayoutDevices(), GetPlayoutDevice());
}

std::vector<AudioDeviceInfo> VoiceModuleImpl::GetAudioInputDevices() {
  return DeviceList(GetRecordingDevices());
}

std::vector<AudioDeviceInfo> VoiceModuleImpl::GetAudioOutputDevices() {
  return DeviceList(GetPlayoutDevices());
}

int32_t VoiceModuleImpl::SetAudioInputDevice(int32_t device) {
  const std::vector<vv::DeviceInfo> list = GetRecordingDevices();
  const vv::DeviceInfo* record = AtPosition(list, device);
  return record ? SetRecordingDevice(*record) : -2000;
}

int32_t VoiceModuleImpl::SetAudioOutputDevice(int32_t device) {
  const std::vector<vv::PlayoutDeviceInfo> list = GetPlayoutDevices();
  const vv::PlayoutDeviceInfo* record = AtPosition(list, device);
  return record ? SetPlayoutDevice(*record) : -2000;
}

AudioDeviceInfo VoiceModuleImpl::GetCurrentInputDevice() {
  return CurrentOf(GetRecordingDevices(), GetRecordingDevice());
}

AudioDeviceInfo VoiceModuleImpl::GetCurrentOutputDevice() {
  return CurrentOf(GetPlayoutDevices(), GetPlayoutDevice());
}

int32_t VoiceModuleImpl::SelectInputDevice(const std::string& guid) {
  const std::vector<vv::DeviceInfo> list = GetRecordingDevices();
  const vv::DeviceInfo* record = AtPosition(list, PositionOfGuid(list, guid));
  return record ? SetRecordingDevice(*record) : -2000;
}

int32_t VoiceModuleImpl::SelectOutputDevice(const std::string& guid) {
  const std::vector<vv::PlayoutDeviceInfo> list = GetPlayoutDevices();
  const vv::PlayoutDeviceInfo* record =
      AtPosition(list, PositionOfGuid(list, guid));
  return record ? SetPlayoutDevice(*record) : -2000;
}

int32_t VoiceModuleImpl::SetAudioInputVolume(double volume) {
  return SetRecordingVolume(volume);
}

double VoiceModuleImpl::GetAudioInputVolume() {
  return GetRecordingVolume();
}

int32_t VoiceModuleImpl::SetAudioOutputVolume(double volume) {
  return SetPlayoutVolume(volume);
}

double VoiceModuleImpl::GetAudioOutputVolume() {
  return GetPlayoutVolume();
}

int32_t VoiceModuleImpl::SetAudioDeviceSwitch(bool enable) {
  return SetDeviceModuleSwitch(enable);
}

// Processing, tone and mutes.

int32_t VoiceModuleImpl::EnableVoiceActivityDetection(bool enable) {
  return EnableVoiceActivationDetection(enable);
}

int32_t VoiceModuleImpl::EnableComfortNoise(bool enable) {
  return EnableComfortableNoise(enable);
}

bool VoiceModuleImpl::IsVoiceActivityDetectionEnabled() {
  return IsVoiceActivationDetectionEnabled();
}

bool VoiceModuleImpl::IsComfortNoiseEnabled() {
  return IsComfortableNoiseEnabled();
}

int32_t VoiceModuleImpl::SetToneAdjustment(int32_t first, int32_t second) {
  return SetToneAdjustment(first != 0, second);
}

int32_t VoiceModuleImpl::SetMicrophoneMute(bool mute) {
  MuteMicrophone(mute);
  return 0;
}

int32_t VoiceModuleImpl::SetSpeakerMute(bool mute) {
  MuteSpeaker(mute);
  return 0;
}

// Option bits.

int32_t VoiceModuleImpl::SetVoiceOptionBit(int bit, bool on) {
  if (bit >= kFirstSendOptionBit && bit < kFirstSendOptionBit + 6) {
    DisableSendKind(kKindOfOptionBit[bit - kFirstSendOptionBit], on);
    return 0;
  }
  if (bit >= kFirstPlayOptionBit && bit < kFirstPlayOptionBit + 6) {
    DisablePlayKind(kKindOfOptionBit[bit - kFirstPlayOptionBit], on);
    return 0;
  }
  return -2000;
}

bool VoiceModuleImpl::GetVoiceOptionBit(int bit) {
  return (GetVoiceFlags() & (1u << bit)) != 0;
}

int32_t VoiceModuleImpl::SetVoiceOption2(bool enable) {
  return SetVoiceOptionBit(2, enable);
}
int32_t VoiceModuleImpl::SetVoiceOption3(bool enable) {
  return SetVoiceOptionBit(3, enable);
}
int32_t VoiceModuleImpl::SetVoiceOption4(bool enable) {
  return SetVoiceOptionBit(4, enable);
}
int32_t VoiceModuleImpl::SetVoiceOption5(bool enable) {
  return SetVoiceOptionBit(5, enable);
}
int32_t VoiceModuleImpl::SetVoiceOption6(bool enable) {
  return SetVoiceOptionBit(6, enable);
}
int32_t VoiceModuleImpl::SetVoiceOption7(bool enable) {
  return SetVoiceOptionBit(7, enable);
}
int32_t VoiceModuleImpl::SetVoiceOption16(bool enable) {
  return SetVoiceOptionBit(16, enable);
}
int32_t VoiceModuleImpl::SetVoiceOption17(bool enable) {
  return SetVoiceOptionBit(17, enable);
}
int32_t VoiceModuleImpl::SetVoiceOption18(bool enable) {
  return SetVoiceOptionBit(18, enable);
}
int32_t VoiceModuleImpl::SetVoiceOption19(bool enable) {
  return SetVoiceOptionBit(19, enable);
}
int32_t VoiceModuleImpl::SetVoiceOption20(bool enable) {
  return SetVoiceOptionBit(20, enable);
}
int32_t VoiceModuleImpl::SetVoiceOption21(bool enable) {
  return SetVoiceOptionBit(21, enable);
}
bool VoiceModuleImpl::GetVoiceOption2() {
  return GetVoiceOptionBit(2);
}
bool VoiceModuleImpl::GetVoiceOption3() {
  return GetVoiceOptionBit(3);
}
bool VoiceModuleImpl::GetVoiceOption4() {
  return GetVoiceOptionBit(4);
}
bool VoiceModuleImpl::GetVoiceOption5() {
  return GetVoiceOptionBit(5);
}
bool VoiceModuleImpl::GetVoiceOption6() {
  return GetVoiceOptionBit(6);
}
bool VoiceModuleImpl::GetVoiceOption7() {
  return GetVoiceOptionBit(7);
}
bool VoiceModuleImpl::GetVoiceOption16() {
  return GetVoiceOptionBit(16);
}
bool VoiceModuleImpl::GetVoiceOption17() {
  return GetVoiceOptionBit(17);
}
bool VoiceModuleImpl::GetVoiceOption18() {
  return GetVoiceOptionBit(18);
}
bool VoiceModuleImpl::GetVoiceOption19() {
  return GetVoiceOptionBit(19);
}
bool VoiceModuleImpl::GetVoiceOption20() {
  return GetVoiceOptionBit(20);
}
bool VoiceModuleImpl::GetVoiceOption21() {
  return GetVoiceOptionBit(21);
}

// File sources and file records.

int32_t VoiceModuleImpl::StartLocalVoicePlayback() {
  return StartMicrophoneMonitor();
}

int32_t VoiceModuleImpl::StopLocalVoicePlayback() {
  return StopMicrophoneMonitor();
}

int32_t VoiceModuleImpl::OpenAudioFileSource(const std::string& file,
                                             int32_t first,
                                             int32_t second) {
  return StartTestSound(file, first != 0, static_cast<double>(second));
}

int32_t VoiceModuleImpl::CloseAudioFileSource() {
  return StopTestSound();
}

int32_t VoiceModuleImpl::UseAudioFileAsMicrophone(const std::string& file,
                                                  int32_t value,
                                                  float volume) {
  return StartSendFile(file, value != 0, static_cast<double>(volume));
}

int32_t VoiceModuleImpl::StopAudioFileMicrophone() {
  return StopSendFile();
}

int32_t VoiceModuleImpl::StartLocalVoiceFileRecord(const std::string& file,
                                                   int32_t first,
                                                   int32_t second) {
  return StartRecordLocal(file, first, second);
}

int32_t VoiceModuleImpl::StartRemoteVoiceFileRecord(const std::string& account,
                                                    const std::string& file,
                                                    int32_t first,
                                                    int32_t second) {
  return StartRecordRemote(account, file, first, second);
}

int32_t VoiceModuleImpl::StopLocalVoiceFileRecord() {
  return StopRecordLocal();
}

int32_t VoiceModuleImpl::StopRemoteVoiceFileRecord(const std::string& account) {
  return StopRecordRemote(account);
}

int32_t VoiceModuleImpl::StartMixedVoiceFileRecord(const std::string& file,
                                                   int32_t first,
                                                   int32_t second) {
  return StartRecordReceived(file, first, second);
}

int32_t VoiceModuleImpl::StopMixedVoiceFileRecord() {
  return StopRecordReceived();
}

}  // namespace conf
