#include "meeting/conference/ui/brivantel_wrapper/conf_remote_setting_control.h"

#include <optional>
#include <type_traits>
#include <utility>

#include "core/vv/video/device_identity.h"
#include "core/vv/video/video_format.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ptz_keys.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_ptz_wrapper.h"

namespace conf {

namespace {

vv::DeviceIdentity Device(uint32_t device_id) {
  vv::DeviceIdentity device;
  device.value = device_id;
  return device;
}

}  // namespace

std::vector<std::string>
ConfRemoteSettingControl::Ports::EnumerateSerialPorts() {
  return center_->GetSerialPortNames();
}

ConfRemoteSettingControl::ConfRemoteSettingControl(ConfDataCenter* center)
    : center_(center), serial_ports_(center) {}

ConfRemoteSettingControl::~ConfRemoteSettingControl() = default;

ConfControlCenter* ConfRemoteSettingControl::control() const {
  return center_->control_center();
}

template <typename Apply>
int ConfRemoteSettingControl::WithControl(Apply apply) const {
  ConfControlCenter* control_center = control();
  if (!control_center)
    return common::FAILED;
  if constexpr (std::is_void_v<decltype(apply(control_center))>) {
    apply(control_center);
    return 0;
  } else {
    return apply(control_center);
  }
}

bool ConfRemoteSettingControl::IsEntitledToRemoteSetting(
    const std::string& account) {
  if (account.empty())
    return false;
  const std::optional<QConfAttendee> attendee = center_->FindAttendee(account);
  return attendee && ConfDataCenter::IsSpeechUnrestricted(*attendee);
}

LocalAudioState ConfRemoteSettingControl::GetLocalAudioState() {
  return center_->GetLocalAudioState();
}

bool ConfRemoteSettingControl::GetLocalVideoState(LocalVideoState* state) {
  return center_->GetLocalVideoState(state);
}

// Audio.

int ConfRemoteSettingControl::ChangeAudioOutputDevice(const std::string& guid) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->ChangeAudioOutputDevice(guid); });
}

int ConfRemoteSettingControl::ChangeAudioInputDevice(const std::string& guid) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->ChangeAudioInputDevice(guid); });
}

int ConfRemoteSettingControl::AudioOutputMute(bool mute) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->AudioOutputMute(mute); });
}

int ConfRemoteSettingControl::AudioInputMute(bool mute, bool is_manual) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->AudioInputMute(mute, is_manual); });
}

int ConfRemoteSettingControl::ChangeAudioOutputVolume(double volume) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->ChangeAudioOutputVolume(volume); });
}

int ConfRemoteSettingControl::ChangeAudioInputVolume(double volume) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->ChangeAudioInputVolume(volume); });
}

int ConfRemoteSettingControl::UseNewAudioOutputDevice(bool use) {
  return WithControl(
      [&](ConfControlCenter* c) { c->UseNewAudioOutputDevice(use); });
}

int ConfRemoteSettingControl::UseNewAudioInputDevice(bool use) {
  return WithControl(
      [&](ConfControlCenter* c) { c->UseNewAudioInputDevice(use); });
}

int ConfRemoteSettingControl::SetToneAdjustment(int32_t semitones) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->SetToneAdjustment(semitones); });
}

int ConfRemoteSettingControl::SetAudioCodecType(uint32_t codec_mode,
                                                uint32_t delay_mode) {
  return WithControl([&](ConfControlCenter* c) {
    return c->SetAudioCodecType(static_cast<PvVoiceCodecModes>(codec_mode),
                                static_cast<PvVoiceDelayModes>(delay_mode));
  });
}

int ConfRemoteSettingControl::EnableEchoControlMode(bool enable) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->EnableEchoControlMode(enable); });
}

int ConfRemoteSettingControl::EnableNoiseSuppression(bool enable) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->EnableNoiseSuppression(enable); });
}

int ConfRemoteSettingControl::EnableAutomaticGainControl(bool enable) {
  return WithControl([&](ConfControlCenter* c) {
    return c->EnableAutomaticGainControl(enable);
  });
}

int ConfRemoteSettingControl::EnableVoiceActivationDetection(bool enable) {
  return WithControl([&](ConfControlCenter* c) {
    return c->EnableVoiceActivationDetection(enable);
  });
}

int ConfRemoteSettingControl::EnableHighPassFilter(bool enable) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->EnableHighPassFilter(enable); });
}

int ConfRemoteSettingControl::EnableComfortableNoise(bool enable) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->EnableComfortableNoise(enable); });
}

int ConfRemoteSettingControl::SetAudioIoMode(uint32_t io_mode) {
  return WithControl([&](ConfControlCenter* c) {
    return c->SetAudioIoMode(static_cast<int>(io_mode));
  });
}

// Video devices.

int ConfRemoteSettingControl::DisableVideoDevice(uint32_t device_id,
                                                 bool disable) {
  return WithControl([&](ConfControlCenter* c) {
    return c->DisableVideoDevice(Device(device_id), disable);
  });
}

int ConfRemoteSettingControl::ChangeVideoDeviceName(uint32_t device_id,
                                                    const std::string& name) {
  return WithControl([&](ConfControlCenter* c) {
    return c->ChangeVideoDeviceName(Device(device_id), name);
  });
}

int ConfRemoteSettingControl::ChangeVideoShowName(uint32_t device_id,
                                                  const std::string& name) {
  return WithControl([&](ConfControlCenter* c) {
    return c->ChangeVideoShowName(Device(device_id), name);
  });
}

int ConfRemoteSettingControl::SwitchMainVideo(uint32_t device_id) {
  return WithControl([&](ConfControlCenter* c) {
    return c->SwitchMainVideo(Device(device_id));
  });
}

int ConfRemoteSettingControl::DisableRemotePreviewVideo(uint32_t device_id,
                                                        bool disable) {
  return WithControl([&](ConfControlCenter* c) {
    return c->DisableRemotePreviewVideo(Device(device_id), disable);
  });
}

int ConfRemoteSettingControl::ChangeVideoFormat(
    uint32_t device_id,
    const VideoCaptureFormat& format) {
  vv::VideoFormat wanted;
  wanted.width = static_cast<int32_t>(format.width);
  wanted.height = static_cast<int32_t>(format.height);
  wanted.frame_rate = format.fps;
  wanted.pixel_type = static_cast<int32_t>(format.pixel_format);
  return WithControl([&](ConfControlCenter* c) {
    return c->ChangeVideoFormat(Device(device_id), wanted);
  });
}

int ConfRemoteSettingControl::ChangeVideoEncodeResolution(uint32_t device_id,
                                                          uint32_t width,
                                                          uint32_t height) {
  return WithControl([&](ConfControlCenter* c) {
    return c->ChangeVideoEncodeResolution(
        Device(device_id), static_cast<int>(width), static_cast<int>(height));
  });
}

int ConfRemoteSettingControl::ChangeVideoEncodeFps(uint32_t device_id,
                                                   uint32_t fps) {
  return WithControl([&](ConfControlCenter* c) {
    return c->ChangeVideoEncodeFps(Device(device_id), static_cast<int>(fps));
  });
}

int ConfRemoteSettingControl::ChangeVideoEncodeQuality(uint32_t device_id,
                                                       uint32_t quality) {
  return WithControl([&](ConfControlCenter* c) {
    return c->ChangeVideoEncodeQuality(Device(device_id),
                                       static_cast<int>(quality));
  });
}

// Serial camera control.

bool ConfRemoteSettingControl::GetPtzSerialSetting(
    uint32_t device_id,
    bool create,
    RemotePtzSerialSetting* setting) {
  const PtzSerialSetting* stored =
      center_->GetPtzSerialSetting(device_id, create);
  if (!stored)
    return false;
  setting->protocol = stored->protocol;
  setting->address = stored->logic_address;
  setting->baud_rate = static_cast<uint32_t>(stored->baud_rate);
  setting->com_port = stored->com_port;
  return true;
}

int ConfRemoteSettingControl::StorePtzSerialSetting(
    uint32_t device_id,
    const RemotePtzSerialSetting& setting) {
  PtzSerialSetting* stored = center_->GetPtzSerialSetting(device_id, true);
  ConfSettingData* settings = center_->settings();
  if (!stored || !settings)
    return common::FAILED;
  stored->protocol = setting.protocol;
  stored->logic_address = static_cast<uint8_t>(setting.address);
  stored->baud_rate = static_cast<int32_t>(setting.baud_rate);
  stored->com_port = setting.com_port;
  return settings->Save() ? 0 : common::FAILED;
}

int ConfRemoteSettingControl::ClearPtzSerialSetting(uint32_t device_id,
                                                    bool forget) {
  return WithControl([&](ConfControlCenter* c) {
    c->ClosePtzControl(Device(device_id), forget);
  });
}

int ConfRemoteSettingControl::SetPtzSerialSetting(uint32_t device_id,
                                                  bool go_to_default) {
  return WithControl([&](ConfControlCenter* c) {
    return c->OpenPtzControl(Device(device_id), go_to_default);
  });
}

// Captions and video windows.

int ConfRemoteSettingControl::SetVideoTextType(int32_t text_type) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->SetVideoTextType(text_type); });
}

int ConfRemoteSettingControl::SetVideoTextPosition(uint32_t position) {
  ConfSettingData* settings = center_->settings();
  if (!settings)
    return common::FAILED;
  // The offsets stay; the control center stores the new position.
  ConfControlCenter::VideoTextPosition place;
  place.position = static_cast<int32_t>(position);
  place.x_offset = settings->video.text.x_offset;
  place.y_offset = settings->video.text.y_offset;
  return WithControl([&](ConfControlCenter* c) {
    return c->SetVideoTextConfig(settings->GetVideoTextConfig(), place);
  });
}

int ConfRemoteSettingControl::DisplayVideoVolumeBar(bool show) {
  return WithControl(
      [&](ConfControlCenter* c) { c->DisplayVideoVolumeBar(show); });
}

int ConfRemoteSettingControl::SetVideoFillWindowMode(uint32_t mode) {
  return WithControl([&](ConfControlCenter* c) {
    c->SetVideoFillWindowMode(static_cast<int>(mode));
  });
}

// Video engine options.

int ConfRemoteSettingControl::EnableVideoJitter(bool enable) {
  return WithControl(
      [&](ConfControlCenter* c) { c->EnableVideoJitter(enable); });
}

int ConfRemoteSettingControl::EnablePreviewActivityDetection(bool enable) {
  return WithControl(
      [&](ConfControlCenter* c) { c->EnablePreviewActivityDetection(enable); });
}

int ConfRemoteSettingControl::EnableSVCSend(bool enable) {
  return WithControl([&](ConfControlCenter* c) { c->EnableSVCSend(enable); });
}

int ConfRemoteSettingControl::SetSVCRecvType(uint32_t type) {
  return WithControl(
      [&](ConfControlCenter* c) { c->SetSVCRecvType(static_cast<int>(type)); });
}

int ConfRemoteSettingControl::SetDegradationPreference(uint32_t preference) {
  return WithControl([&](ConfControlCenter* c) {
    c->SetDegradationPreference(static_cast<int>(preference));
  });
}

int ConfRemoteSettingControl::SetQualityScale(double scale) {
  return WithControl([&](ConfControlCenter* c) { c->SetQualityScale(scale); });
}

int ConfRemoteSettingControl::ShowVideoDebugInfo(bool show) {
  return WithControl(
      [&](ConfControlCenter* c) { c->ShowVideoDebugInfo(show); });
}

// The open camera control.

int ConfRemoteSettingControl::PtzStartMove(uint32_t device_id,
                                           uint32_t direction,
                                           uint32_t pan_speed,
                                           uint32_t tilt_speed) {
  return WithControl([&](ConfControlCenter* c) {
    return c->PtzStartMove(
        Device(device_id), static_cast<int>(direction),
        {static_cast<int>(pan_speed), static_cast<int>(tilt_speed)});
  });
}

int ConfRemoteSettingControl::PtzStartZoom(uint32_t device_id,
                                           bool zoom_out,
                                           int32_t zoom_speed) {
  return WithControl([&](ConfControlCenter* c) {
    return c->PtzStartZoom(Device(device_id), zoom_out, zoom_speed);
  });
}

int ConfRemoteSettingControl::PtzStop(uint32_t device_id) {
  return WithControl(
      [&](ConfControlCenter* c) { return c->PtzStop(Device(device_id)); });
}

int ConfRemoteSettingControl::PtzSetPreset(uint32_t device_id,
                                           const std::string& token,
                                           const std::string& /*name*/) {
  // The camera keeps presets by number; the responder keeps the name.
  const std::optional<int32_t> number = PtzPresetNumber(token);
  if (!number)
    return common::CP_INVALID_PARAM;
  ConfPtzWrapper* wrapper = center_->ptz_wrapper();
  Ptz* ptz = wrapper ? wrapper->ptz() : nullptr;
  if (!ptz)
    return common::FAILED;
  return ptz->SetPreset(PtzControlKey(device_id), *number, 0);
}

int ConfRemoteSettingControl::PtzGotoPreset(uint32_t device_id,
                                            const std::string& token,
                                            const std::string& /*name*/) {
  return center_->GotoPtzPreset(device_id, token);
}

bool ConfRemoteSettingControl::LoadPtzPresets(uint32_t device_id,
                                              PtzPresetInfo* presets) {
  const PtzPresetSetting* stored =
      center_->GetPtzPresetSetting(device_id, false);
  if (!stored)
    return false;
  presets->Clear();
  for (const auto& [token, name] : stored->presets)
    (*presets->mutable_preset_map())[token] = name;
  if (!stored->default_preset.empty())
    presets->set_default_position(stored->default_preset);
  return true;
}

void ConfRemoteSettingControl::SavePtzPresets(uint32_t device_id,
                                              const PtzPresetInfo& presets) {
  PtzPresetSetting* stored = center_->GetPtzPresetSetting(device_id, true);
  ConfSettingData* settings = center_->settings();
  if (!stored || !settings)
    return;
  PtzPresetSetting updated;
  for (const auto& [token, name] : presets.preset_map())
    updated.presets[token] = name;
  updated.default_preset = presets.default_position();
  if (updated == *stored)
    return;
  *stored = std::move(updated);
  settings->Save();
}

}  // namespace conf
