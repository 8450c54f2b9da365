// The user's stored choices handed to the engine when the data center
// brings it up: the device presets before it starts, the devices, voice and
// video options after the wrappers exist.
#include <QCoreApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "media/video/v4l2_device.h"
#include "meeting/conference/client/video/local_video.h"
#include "meeting/conference/client/video/remote_video.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_text_style.h"

namespace conf {

namespace {

// The id of the device to use among `devices`: the current one when it is
// new (not among the ids known at the last save), else the last new one in
// list order, else empty.
std::string FindNewDevice(const std::vector<AudioDeviceInfo>& devices,
                          const std::string& current,
                          const std::vector<std::string>& known) {
  std::string chosen;
  for (const AudioDeviceInfo& device : devices) {
    if (std::find(known.begin(), known.end(), device.guid) != known.end())
      continue;
    chosen = device.guid;
    if (chosen == current)
      break;
  }
  return chosen;
}

// The device to select: a new one when asked for and there is one, else
// the stored one; empty selects nothing.
std::string ChosenDevice(bool prefer_new,
                         const std::string& new_device,
                         const std::string& stored) {
  return prefer_new && !new_device.empty() ? new_device : stored;
}

}  // namespace

void ConfDataCenter::ApplyDeviceDefaults() {
  Base* base = engine_holder_ ? engine_holder_->base() : nullptr;
  if (!base || !settings_)
    return;
  ConfSettingData::Audio& audio = settings_->audio;
  if (audio.loopback) {
    if (audio.loopback_name.empty()) {
      audio.loopback_name =
          QCoreApplication::translate("ConfDataCenter", "Stereo mixer")
              .toStdString();
    }
    base->SetLoopbackAudio(true, audio.loopback_name);
  }

  // The pictures the videos show in place of a picture, from the theme's
  // skin folder.
  const base::FilePath skin = theme().GetThemeSkinDir();
  auto image = [&skin](const char* name) {
    return skin.AppendASCII(name).AsUTF8Unsafe();
  };
  RemoteVideo::SetWaitImagePath(image("video_wait_bk.jpg"));
  RemoteVideo::SetTimeoutImagePath(image("video_timeout_bk.jpg"));
  RemoteVideo::SetRemoteDisabledImagePath(image("video_remote_disable_bk.jpg"));
  LocalVideo::SetDisabledImagePath(image("video_local_disable_bk.jpg"));
  LocalVideo::SetDesktopImagePath(image("video_desktop_bk.jpg"));
  RemoteVideo::SetLocalDisabledImagePath(image("video_local_disable_bk.jpg"));

  const ConfSettingData::Video& video = settings_->video;
  if (!video.main_guid.empty())
    base->SetPreferredMainVideoDevice(video.main_guid);
  for (const std::string& id : video.disable_video_list)
    base->ExcludeVideoDevice(id);
  // The cameras barred from remote preview are handed over once the engine
  // lists its cameras (ApplySettingsToEngine): it starts every camera it was
  // not told may be seen with remote preview prohibited.
  for (const auto& [id, name] : video.device_name_list) {
    if (!name.empty())
      base->PresetVideoDeviceName(id, name);
  }
  for (const auto& [id, name] : video.device_show_name_list) {
    if (!name.empty())
      base->PresetVideoDeviceShowText(id, name);
  }
  // Capture cards whose formats the program does not convert are served
  // through libv4l2's conversion layer; the engine's cameras, made from now
  // on, use the layer chosen here (the setting waits for the next start).
  media::V4L2Device::UseConversionLayer(
      video.advanced.compatible_acquisition_card);
}

std::string ConfDataCenter::FindNewOutputDevice() {
  Voice* voice = engine_holder_ ? engine_holder_->voice() : nullptr;
  if (!voice || !settings_)
    return std::string();
  return FindNewDevice(voice->GetAudioOutputDevices(),
                       voice->GetCurrentOutputDevice().guid,
                       settings_->audio.output_device);
}

std::string ConfDataCenter::FindNewInputDevice() {
  Voice* voice = engine_holder_ ? engine_holder_->voice() : nullptr;
  if (!voice || !settings_)
    return std::string();
  // The input list holds no system-sound capture: the sound server's
  // monitors are not offered as microphones.
  return FindNewDevice(voice->GetAudioInputDevices(),
                       voice->GetCurrentInputDevice().guid,
                       settings_->audio.input_device);
}

void ConfDataCenter::ApplyAudioDeviceChoice() {
  Voice* voice = engine_holder_ ? engine_holder_->voice() : nullptr;
  if (!voice || !settings_)
    return;
  const ConfSettingData::Audio& audio = settings_->audio;
  const std::string speaker = ChosenDevice(
      audio.auto_use_new_output_audio_device,
      audio.auto_use_new_output_audio_device ? FindNewOutputDevice() : "",
      audio.output_guid);
  if (!speaker.empty())
    voice->SelectOutputDevice(speaker);
  const std::string microphone = ChosenDevice(
      audio.auto_use_new_input_audio_device,
      audio.auto_use_new_input_audio_device ? FindNewInputDevice() : "",
      audio.input_guid);
  if (!microphone.empty())
    voice->SelectInputDevice(microphone);
}

void ConfDataCenter::ApplySettingsToEngine() {
  if (!engine_holder_ || !settings_)
    return;
  const ConfSettingData::Audio& audio = settings_->audio;
  if (Voice* voice = engine_holder_->voice()) {
    ApplyAudioDeviceChoice();
    voice->SetAudioOutputVolume(audio.output_volume_2);
    voice->SetAudioInputVolume(audio.input_volume_2);
    voice->SetToneAdjustment(audio.tones.value != 0, audio.tones.value);
    voice->SetAudioCodecType(audio.advanced.codec_mode,
                             audio.advanced.delay_mode);
    voice->EnableEchoControl(audio.advanced.echo_control);
    voice->EnableNoiseSuppression(audio.advanced.noise_suppression);
    voice->EnableAutomaticGainControl(audio.advanced.automatic_gain_control);
    voice->EnableVoiceActivityDetection(
        audio.advanced.voice_activation_detection);
    voice->EnableHighPassFilter(audio.advanced.high_pass_filter);
    voice->EnableComfortNoise(audio.advanced.comfortable_noise);
    voice->SetAudioIoMode(audio.advanced.io_mode);
  }

  const ConfSettingData::Video& video_settings = settings_->video;
  if (Video* video = engine_holder_->video()) {
    std::vector<LocalVideoDevice> devices;
    video->GetLocalVideoDevices(&devices);
    Business* business = engine_holder_->business();
    for (const LocalVideoDevice& device : devices) {
      auto stored = video_settings.config.find(device.id_string);
      if (stored != video_settings.config.end())
        video->SetCaptureConfig(device.id, stored->second);
      // A local camera with a stored serial line is under camera control
      // from the start, and its control type is in the own record.
      if (((device.id >> 16) & 0xFu) == 0 && !device.id_string.empty() &&
          video_settings.ptz.serial_setting.count(device.id_string) != 0) {
        ConfControlCenter::OpenSerialCameraControl(
            vv::DeviceIdentity{device.id});
      }
      // Every camera the user has not barred may be seen by the others;
      // before the entry the room hears of it with the device list.
      if (business && !device.id_string.empty() &&
          video_settings.disable_remote_preview_video_list.count(
              device.id_string) == 0) {
        business->SetRemotePreviewProhibited(device.id, false);
      }
    }

    video->SetVideoTextType(video_settings.text.type, std::string());
    SetVideoTextStyle(
        video, settings_->GetVideoTextConfig(), video_settings.text.position,
        video_settings.text.x_offset, video_settings.text.y_offset);

    const auto& advanced = video_settings.advanced;
    video->EnableVideoJitter(advanced.jitter);
    video->EnablePreviewActivityDetection(advanced.preview_activity_detection);
    video->EnableSVCSend(advanced.svc_send);
    video->SetSVCRecvType(advanced.svc_recv_type);
    video->SetDegradationPreference(advanced.degradation_preference);
    video->SetEncodeRCMode(advanced.encode_rc_mode);
    video->SetQualityScale(advanced.quality_scale);
    video->ShowVideoDebugInfo(developer_switch_ && advanced.debug);
  }

  if (Base* base = engine_holder_->base()) {
    base->SetCaptureFrameRate(settings_->screen_share.capture_fps);
    base->SetCaptureOption(!settings_->screen_share.share_owner_ui);
    // Leaving the program's own windows out of the desktop capture.
    base->SetExcludeOwnWindows(!settings_->screen_share.share_owner_ui);
  }
  if (SSProvider* provider = engine_holder_->ss_provider())
    provider->SetEncoderMode(settings_->screen_share.encode_quality);
}

void ConfDataCenter::OnVideoDeviceChanged(vv::DeviceIdentity device,
                                          bool added,
                                          int /*count*/,
                                          vv::DeviceIdentity /*previous_main*/,
                                          vv::DeviceIdentity /*main*/) {
  Business* business = engine_holder_ ? engine_holder_->business() : nullptr;
  Base* base = engine_holder_ ? engine_holder_->base() : nullptr;
  if (!added || !business || !base || !settings_)
    return;
  const std::string id = VideoDeviceGuid(device.value);
  // The engine starts a camera it was not told of as barred; one the user
  // barred stays so, and one already allowed is not asked again.
  if (id.empty() ||
      settings_->video.disable_remote_preview_video_list.count(id) != 0 ||
      !base->GetOwnAttendee().IsVideoDevicePreviewProhibited(device.value)) {
    return;
  }
  business->SetRemotePreviewProhibited(device.value, false);
}

}  // namespace conf
