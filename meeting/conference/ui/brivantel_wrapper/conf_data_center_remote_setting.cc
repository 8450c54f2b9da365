// The snapshot of this client's audio and video settings that another
// participant reads before it changes any of them: what the engine holds
// now, with the stored choices the engine does not keep; and the control
// through which the business wrapper applies such a participant's changes.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/common/remote_setting_snapshot.h"
#include "meeting/conference/common/serial_port_enumerator.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_remote_setting_control.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"

namespace conf {

namespace {

// The codec modes this client offers for selection; L16 is not offered.
constexpr uint32_t kOfferedCodecModes[] = {0, 1, 2, 3};
constexpr int32_t kPacketTimeStepMs = 30;
// Font weights as Qt numbers them: what the snapshot's bold flag is read
// from.
constexpr int32_t kNormalWeight = 50;
constexpr int32_t kBoldWeight = 75;

std::vector<std::pair<std::string, std::string>> DevicePairs(
    const std::vector<AudioDeviceInfo>& devices) {
  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.reserve(devices.size());
  for (const AudioDeviceInfo& device : devices)
    pairs.emplace_back(device.guid, device.name);
  return pairs;
}

ConfRemoteSetting::VideoConfig ConfigOf(const VideoCaptureSettings& settings) {
  ConfRemoteSetting::VideoConfig config;
  config.set_capture_width(static_cast<uint32_t>(settings.capture_width));
  config.set_capture_height(static_cast<uint32_t>(settings.capture_height));
  config.set_capture_fps(settings.capture_fps);
  config.set_capture_type(static_cast<uint32_t>(settings.capture_type));
  config.set_capture_rotation(static_cast<uint32_t>(settings.capture_rotation));
  config.set_capture_mirror_xaxis(
      static_cast<uint32_t>(settings.capture_mirror_xaxis));
  config.set_capture_mirror_yaxis(
      static_cast<uint32_t>(settings.capture_mirror_yaxis));
  config.set_encode_width(static_cast<uint32_t>(settings.encode_width));
  config.set_encode_height(static_cast<uint32_t>(settings.encode_height));
  config.set_encode_fps(static_cast<uint32_t>(settings.encode_fps));
  config.set_encode_quality(static_cast<uint32_t>(settings.encode_quality));
  config.set_encode_frame_interval(
      static_cast<uint32_t>(settings.encode_frame_interval));
  return config;
}

// One local camera with its capture formats, the send sizes of each format
// and its capture configuration.
LocalVideoSource SourceOf(Video* video, const LocalVideoDevice& device) {
  LocalVideoSource source;
  source.device_id = device.id;
  source.guid = device.id_string;
  source.name = device.name;
  std::vector<VideoDeviceFormat> formats;
  video->GetDeviceCaptureFormats(&formats, device.id);
  for (const VideoDeviceFormat& format : formats) {
    LocalVideoSource::Format entry;
    entry.capture = {static_cast<uint32_t>(format.width),
                     static_cast<uint32_t>(format.height), format.frame_rate,
                     static_cast<uint32_t>(format.pixel_format)};
    std::vector<VideoResolution> sizes;
    video->GetDeviceResolutions(&sizes, device.id,
                                {format.width, format.height});
    for (const VideoResolution& size : sizes) {
      entry.sizes.emplace_back(static_cast<uint32_t>(size.width),
                               static_cast<uint32_t>(size.height));
    }
    source.formats.push_back(std::move(entry));
  }
  VideoCaptureSettings settings;
  video->GetCaptureConfig(device.id, &settings);
  source.config = ConfigOf(settings);
  return source;
}

}  // namespace

void ConfDataCenter::FillRemoteSetting(ConfRemoteSetting* setting) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  FillRemoteAudioSetting(setting->mutable_audio());
  FillRemoteVideoSetting(setting->mutable_video());
}

void ConfDataCenter::FillRemoteAudioSetting(ConfRemoteSetting::Audio* audio) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  FillRemoteAudioPart(GetLocalAudioState(), audio);
}

LocalAudioState ConfDataCenter::GetLocalAudioState() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  LocalAudioState state;
  Voice* voice = audio_wrapper_ ? audio_wrapper_->voice() : nullptr;
  if (voice) {
    state.output_devices = DevicePairs(voice->GetAudioOutputDevices());
    state.input_devices = DevicePairs(voice->GetAudioInputDevices());
    state.output_device_guid = voice->GetCurrentOutputDevice().guid;
    state.input_device_guid = voice->GetCurrentInputDevice().guid;
    state.output_mute = voice->IsSpeakerMuted();
    state.input_mute = voice->IsMicrophoneMuted();
    state.output_volume = voice->GetAudioOutputVolume();
    state.input_volume = voice->GetAudioInputVolume();
  }
  if (settings_)
    state.tones = settings_->audio.tones.value;
  if (Base* engine = GetEngine()) {
    state.auto_use_new_output = engine->GetAutoUseNewSpeaker();
    state.auto_use_new_input = engine->GetAutoUseNewMicrophone();
  }
  state.codec_modes.assign(std::begin(kOfferedCodecModes),
                           std::end(kOfferedCodecModes));
  if (voice) {
    AudioCodecType codec;
    voice->GetAudioCodecType(&codec);
    state.codec_mode = static_cast<uint32_t>(codec.codec_mode);
    state.packet_time_ms = (codec.delay_mode + 1) * kPacketTimeStepMs;
    state.echo_control = voice->IsEchoControlEnabled();
    state.noise_suppression = voice->IsNoiseSuppressionEnabled();
    state.automatic_gain_control = voice->IsAutomaticGainControlEnabled();
    state.voice_activation_detection = voice->IsVoiceActivityDetectionEnabled();
    state.high_pass_filter = voice->IsHighPassFilterEnabled();
    state.comfortable_noise = voice->IsComfortNoiseEnabled();
    state.io_mode = static_cast<uint32_t>(voice->GetAudioIoMode());
  }
  return state;
}

void ConfDataCenter::FillRemoteVideoSetting(ConfRemoteSetting::Video* video) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  LocalVideoState state;
  if (GetLocalVideoState(&state))
    FillRemoteVideoPart(state, GetSerialPortNames(), video);
}

bool ConfDataCenter::GetLocalVideoState(LocalVideoState* out) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<QConfAttendee> own = FindAttendee(GetSelfAccount());
  Video* module = video_wrapper_ ? video_wrapper_->video() : nullptr;
  if (!own || !module)
    return false;
  LocalVideoState& state = *out;
  state = LocalVideoState();
  std::vector<LocalVideoDevice> devices;
  module->GetLocalVideoDevices(&devices);
  for (const LocalVideoDevice& device : devices)
    state.sources.push_back(SourceOf(module, device));
  for (const VideoDeviceState& device : own->Get().video_devices()) {
    state.published.push_back(
        {device.device_id(), device.name(), device.showtext(), device.flags()});
  }
  state.main_device_id = own->Get().main_video_device();
  if (settings_) {
    for (const auto& [guid, serial] : settings_->video.ptz.serial_setting) {
      RemotePtzSerialSetting line;
      line.protocol = serial.protocol;
      line.address = serial.logic_address;
      line.baud_rate = static_cast<uint32_t>(serial.baud_rate);
      line.com_port = serial.com_port;
      state.ptz_settings.emplace_back(guid, std::move(line));
    }
  }
  state.text_type = module->GetVideoTextType();
  if (settings_) {
    state.text_position = static_cast<uint32_t>(settings_->video.text.position);
    const VideoTextConfig text = settings_->GetVideoTextConfig();
    state.font_family = text.font_family;
    state.font_weight = text.bold ? kBoldWeight : kNormalWeight;
    state.font_italic = text.italic;
    state.font_underline = text.underline;
    state.text_color[0] = text.text_red;
    state.text_color[1] = text.text_green;
    state.text_color[2] = text.text_blue;
    state.frame_color[0] = text.frame_red;
    state.frame_color[1] = text.frame_green;
    state.frame_color[2] = text.frame_blue;
    state.show_volume_bar = settings_->video.volume_bar;
    state.fill_mode = static_cast<uint32_t>(settings_->video.fill_mode);
  }
  state.anti_jitter = module->IsVideoJitterEnabled();
  state.preview_activity_detection =
      module->IsPreviewActivityDetectionEnabled();
  state.svc_send = module->IsSVCSendEnabled();
  state.svc_receive_type = static_cast<uint32_t>(module->GetSVCRecvType());
  state.degradation_preference =
      static_cast<uint32_t>(module->GetDegradationPreference());
  state.quality_scale = module->GetQualityScale();
  state.show_debug_info = module->IsVideoDebugInfoShown();
  return true;
}

std::vector<std::string> ConfDataCenter::GetSerialPortNames() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!serial_ports_)
    serial_ports_ = std::make_unique<DeviceSerialPortEnumerator>();
  return serial_ports_->EnumerateSerialPorts();
}

bool ConfDataCenter::ShowRemoteSettingDialog(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ConfAccountWindowOpener open =
      ConfWindowRegistry::Get<ConfWindow::kRemoteParticipantSetting>();
  if (!open)
    return false;
  open(account);
  return true;
}

RemoteSettingControl* ConfDataCenter::GetRemoteSettingControl() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!remote_setting_control_) {
    auto control = std::make_unique<ConfRemoteSettingControl>(this);
    remote_setting_serial_ports_ = control->serial_ports();
    remote_setting_control_ = std::move(control);
  }
  return remote_setting_control_.get();
}

SerialPortEnumerator* ConfDataCenter::GetSerialPortEnumerator() {
  GetRemoteSettingControl();
  return remote_setting_serial_ports_;
}

void ConfDataCenter::SetSerialPortEnumeratorForTesting(
    std::unique_ptr<SerialPortEnumerator> enumerator) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  serial_ports_ = std::move(enumerator);
}

}  // namespace conf
