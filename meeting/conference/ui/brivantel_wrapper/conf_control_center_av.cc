// The control center's audio and video settings: the engine's voice and
// video modules through the audio and video wrappers, the own devices'
// state through the business module, the choices in the settings.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_text_style.h"

namespace conf {

namespace {

// File-local names of their own: the folder compiles in unity batches.
namespace av {

constexpr int kFailed = -2000;
constexpr int kToastMs = 3000;
constexpr uint32_t kMicrophoneMutedFlag = 1u << 17;
constexpr uint32_t kSpeakerMutedFlag = 1u << 18;
// Ordinary participants may not share video.
constexpr uint32_t kPreviewModeNoSharing = 3;
// The settings' font drawn into videos.
constexpr int kVideoTextFont = 6;
constexpr int kBoldWeight = 75;
constexpr int kNormalWeight = 50;

Voice* VoiceModule() {
  ConfAudioWrapper* audio = DataCenter()->audio_wrapper();
  return audio ? audio->voice() : nullptr;
}

Video* VideoModule() {
  ConfVideoWrapper* video = DataCenter()->video_wrapper();
  return video ? video->video() : nullptr;
}

Business* BusinessModule() {
  ConfBusinessWrapper* business = DataCenter()->business_wrapper();
  return business ? business->business() : nullptr;
}

// Writes `value` into the setting and saves the settings only when it
// differs; true when it did.
template <typename T>
bool Store(T* setting, const T& value) {
  if (*setting == value)
    return false;
  *setting = value;
  if (ConfSettingData* settings = DataCenter()->settings())
    settings->Save();
  return true;
}

// The audio compare-and-set: the setter runs only when the engine's value
// differs (its failure is returned at once); the setting is stored either
// way. `*changed` tells whether the setter ran and succeeded.
template <typename T, typename Setter>
int CompareAndSetAudio(const T& current,
                       const T& wanted,
                       Setter set,
                       T* setting,
                       bool* changed) {
  *changed = false;
  if (current != wanted) {
    const int code = set();
    if (code != 0)
      return code;
    *changed = true;
  }
  Store(setting, wanted);
  return 0;
}

// The video compare-and-set: nothing at all when the engine already has the
// value; else the setter (whose code is not used) and the setting. True
// when the value changed.
template <typename T, typename Setter>
bool CompareAndSetVideo(const T& current,
                        const T& wanted,
                        Setter set,
                        T* setting) {
  if (current == wanted)
    return false;
  set();
  Store(setting, wanted);
  return true;
}

// An engine switch without a result: set when it differs, stored either
// way; true when the engine changed.
template <typename Setter>
bool SetBaseSwitch(bool current, bool wanted, Setter set, bool* setting) {
  const bool changed = current != wanted;
  if (changed)
    set();
  Store(setting, wanted);
  return changed;
}

enum class SoundSide { kInput, kOutput };

// The device choice by GUID, in the audio compare-and-set form: -2000 for
// a GUID the engine does not list (nothing stored then).
int ChangeSoundDevice(Voice* voice,
                      SoundSide side,
                      const std::string& guid,
                      std::string* setting,
                      bool* changed) {
  *changed = false;
  if (!voice || !setting)
    return kFailed;
  const bool input = side == SoundSide::kInput;
  const AudioDeviceInfo current =
      input ? voice->GetCurrentInputDevice() : voice->GetCurrentOutputDevice();
  if (current.guid != guid) {
    const std::vector<AudioDeviceInfo> list =
        input ? voice->GetAudioInputDevices() : voice->GetAudioOutputDevices();
    if (std::none_of(list.begin(), list.end(),
                     [&](const AudioDeviceInfo& d) { return d.guid == guid; }))
      return kFailed;
    const int code = input ? voice->SelectInputDevice(guid)
                           : voice->SelectOutputDevice(guid);
    if (code != 0)
      return code;
    *changed = true;
  }
  Store(setting, guid);
  return 0;
}

// Mutes or unmutes the microphone or the loudspeaker where the engine
// differs, and tells the room when the own record's flag differs. The
// engine's code, else the room's; `*changed` when the engine took it.
int MuteSoundDevice(SoundSide side, bool mute, bool* changed) {
  *changed = false;
  Voice* voice = VoiceModule();
  if (!voice)
    return kFailed;
  const bool input = side == SoundSide::kInput;
  int result = 0;
  if ((input ? voice->IsMicrophoneMuted() : voice->IsSpeakerMuted()) != mute) {
    result =
        input ? voice->SetMicrophoneMute(mute) : voice->SetSpeakerMute(mute);
    *changed = result == 0;
  }
  const uint32_t flag = input ? kMicrophoneMutedFlag : kSpeakerMutedFlag;
  const std::optional<QConfAttendee> own = SelfAttendee();
  Business* business = BusinessModule();
  if (own && business && ((own->Get().flags() & flag) != 0) != mute) {
    const int reported =
        business->MuteAccount(own->Get().base().account(), input, mute);
    if (result == 0)
      result = reported;
  }
  return result;
}

std::string DeviceGuid(vv::DeviceIdentity device) {
  Video* video = VideoModule();
  if (!video)
    return std::string();
  LocalVideoDevice record;
  video->GetLocalVideoDevice(&record, device.value);
  return record.id_string;
}

// A rotation that is not a quarter turn below a full one (a full turn from
// an older settings file among them) is no rotation.
int32_t NormalisedRotation(int32_t rotation) {
  if (rotation < 0 || rotation >= 360 || rotation % 90 != 0)
    return 0;
  return rotation;
}

enum class StoreCapture { kYes, kNo };

// Reads the device's capture configuration, lets `change` alter it (false:
// nothing to do) and writes it back; the data center keeps what was
// written unless told not to.
template <typename Change>
int UpdateCaptureConfig(vv::DeviceIdentity device,
                        StoreCapture store,
                        Change change,
                        bool* changed) {
  *changed = false;
  Video* video = VideoModule();
  if (!video)
    return kFailed;
  VideoCaptureSettings config;
  const int read = video->GetCaptureConfig(device.value, &config);
  if (read != 0)
    return read;
  if (!change(&config))
    return 0;
  const int code = video->SetCaptureConfig(device.value, config);
  if (code != 0)
    return code;
  *changed = true;
  if (store == StoreCapture::kYes)
    DataCenter()->StoreVideoCaptureConfig(DeviceGuid(device), config);
  return 0;
}

// One encode value of a configured camera; nothing when it has no
// configuration or already has the value.
int ChangeEncodeValue(vv::DeviceIdentity device,
                      int32_t VideoCaptureSettings::*field,
                      int32_t value,
                      bool* changed) {
  return UpdateCaptureConfig(
      device, StoreCapture::kYes,
      [&](VideoCaptureSettings* config) {
        if (config->capture_type == 0 || config->*field == value)
          return false;
        config->*field = value;
        return true;
      },
      changed);
}

// Gives one of the own cameras a name or a show name in the room and keeps
// it under the camera's GUID in `list`; nothing is sent when the own record
// already has it.
int NameOwnCamera(vv::DeviceIdentity device,
                  const std::string& name,
                  const std::string& (VideoDeviceState::*current)() const,
                  int32_t (Business::*send)(uint32_t, const std::string&),
                  std::map<std::string, std::string>* list,
                  bool* changed) {
  *changed = false;
  Business* business = BusinessModule();
  if (!business)
    return kFailed;
  const std::optional<QConfAttendee> own = SelfAttendee();
  if (own) {
    const VideoDeviceState* state = own->FindVideoDevice(device.value);
    if (state && (state->*current)() == name)
      return 0;
  }
  const int code = (business->*send)(device.value, name);
  if (code != 0)
    return code;
  const std::string guid = DeviceGuid(device);
  if (!guid.empty())
    Store(&(*list)[guid], name);
  *changed = true;
  return 0;
}

// Adds or removes `guid` in a settings list; saves only on a change.
void UpdateGuidList(std::set<std::string>* list,
                    const std::string& guid,
                    bool present) {
  if (guid.empty())
    return;
  const bool listed = list->count(guid) != 0;
  if (listed == present)
    return;
  if (present)
    list->insert(guid);
  else
    list->erase(guid);
  if (ConfSettingData* settings = DataCenter()->settings())
    settings->Save();
}

}  // namespace av

}  // namespace

// Audio.

void ConfControlCenter::EnableLoopbackInputAudioDevice(bool enable) {
  ConfDataCenter* center = DataCenter();
  Base* engine = center->GetEngine();
  ConfSettingData* settings = center->settings();
  if (!engine || !settings)
    return;
  const std::string name = settings->audio.loopback_name;
  if (av::SetBaseSwitch(
          engine->IsLoopbackAudioEnabled(), enable,
          [&] { engine->SetLoopbackAudio(enable, name); },
          &settings->audio.loopback)) {
    emit sig_EnableLoopbackInputAudioDevice(enable);
  }
}

int ConfControlCenter::ChangeAudioOutputDevice(const std::string& guid) {
  ConfSettingData* settings = DataCenter()->settings();
  bool changed = false;
  const int code = av::ChangeSoundDevice(
      av::VoiceModule(), av::SoundSide::kOutput, guid,
      settings ? &settings->audio.output_guid : nullptr, &changed);
  if (changed)
    emit sig_ChangeAudioOutputDevice(guid);
  return code;
}

int ConfControlCenter::ChangeAudioInputDevice(const std::string& guid) {
  ConfSettingData* settings = DataCenter()->settings();
  bool changed = false;
  const int code = av::ChangeSoundDevice(
      av::VoiceModule(), av::SoundSide::kInput, guid,
      settings ? &settings->audio.input_guid : nullptr, &changed);
  if (changed)
    emit sig_ChangeAudioInputDevice(guid);
  return code;
}

int ConfControlCenter::AudioOutputMute(bool mute) {
  bool changed = false;
  const int result =
      av::MuteSoundDevice(av::SoundSide::kOutput, mute, &changed);
  if (changed)
    emit sig_AudioOutputMute(mute);
  return result;
}

int ConfControlCenter::AudioInputMute(bool mute, bool is_manual) {
  ConfDataCenter* center = DataCenter();
  // A microphone muted by the user's own hand stays muted.
  if (!mute && !is_manual && center->manual_microphone_mute())
    return 0;
  bool changed = false;
  const int result = av::MuteSoundDevice(av::SoundSide::kInput, mute, &changed);
  if (is_manual)
    center->set_manual_microphone_mute(mute);
  if (changed)
    emit sig_AudioInputMute(mute, is_manual);
  return result;
}

void ConfControlCenter::ToggleMicrophone() {
  Voice* voice = av::VoiceModule();
  if (!voice)
    return;
  const bool unmute = voice->IsMicrophoneMuted();
  // An all-muted room keeps a restricted participant's microphone muted.
  if (unmute && !CheckRoomAllMute())
    return;
  AudioInputMute(!unmute, true);
}

int ConfControlCenter::ChangeAudioOutputVolume(double volume) {
  Voice* voice = av::VoiceModule();
  ConfSettingData* settings = DataCenter()->settings();
  if (!voice || !settings)
    return av::kFailed;
  bool changed = false;
  const int code = av::CompareAndSetAudio(
      voice->GetAudioOutputVolume(), volume,
      [&] { return voice->SetAudioOutputVolume(volume); },
      &settings->audio.output_volume_2, &changed);
  if (changed)
    emit sig_ChangeAudioOutputVolume(volume);
  // A volume above 0 unmutes, 0 mutes, whatever the setter answered.
  if ((volume != 0) == voice->IsSpeakerMuted())
    AudioOutputMute(volume == 0);
  return code;
}

int ConfControlCenter::ChangeAudioInputVolume(double volume) {
  Voice* voice = av::VoiceModule();
  ConfSettingData* settings = DataCenter()->settings();
  if (!voice || !settings)
    return av::kFailed;
  bool changed = false;
  const int code = av::CompareAndSetAudio(
      voice->GetAudioInputVolume(), volume,
      [&] { return voice->SetAudioInputVolume(volume); },
      &settings->audio.input_volume_2, &changed);
  if (changed)
    emit sig_ChangeAudioInputVolume(volume);
  if ((volume != 0) == voice->IsMicrophoneMuted())
    AudioInputMute(volume == 0, true);
  return code;
}

void ConfControlCenter::UseNewAudioOutputDevice(bool use) {
  ConfDataCenter* center = DataCenter();
  Base* engine = center->GetEngine();
  ConfSettingData* settings = center->settings();
  if (engine && settings &&
      av::SetBaseSwitch(
          engine->GetAutoUseNewSpeaker(), use,
          [&] { engine->SetAutoUseNewSpeaker(use); },
          &settings->audio.auto_use_new_output_audio_device)) {
    emit sig_UseNewAudioOutputDevice(use);
  }
}

void ConfControlCenter::UseNewAudioInputDevice(bool use) {
  ConfDataCenter* center = DataCenter();
  Base* engine = center->GetEngine();
  ConfSettingData* settings = center->settings();
  if (engine && settings &&
      av::SetBaseSwitch(
          engine->GetAutoUseNewMicrophone(), use,
          [&] { engine->SetAutoUseNewMicrophone(use); },
          &settings->audio.auto_use_new_input_audio_device)) {
    emit sig_UseNewAudioInputDevice(use);
  }
}

int ConfControlCenter::SetToneAdjustment(int value) {
  Voice* voice = av::VoiceModule();
  ConfSettingData* settings = DataCenter()->settings();
  if (!voice || !settings)
    return av::kFailed;
  if (settings->audio.tones.value == value)
    return 0;
  const int code = voice->SetToneAdjustment(value != 0, value);
  if (code != 0)
    return code;
  av::Store(&settings->audio.tones.value, static_cast<int32_t>(value));
  emit sig_SetToneAdjustment(value);
  return 0;
}

int ConfControlCenter::SetAudioCodecType(PvVoiceCodecModes codec_mode,
                                         PvVoiceDelayModes delay_mode) {
  Voice* voice = av::VoiceModule();
  ConfSettingData* settings = DataCenter()->settings();
  if (!voice || !settings)
    return av::kFailed;
  AudioCodecType current;
  voice->GetAudioCodecType(&current);
  bool changed = false;
  if (current.codec_mode != codec_mode || current.delay_mode != delay_mode) {
    const int code = voice->SetAudioCodecType(codec_mode, delay_mode);
    if (code != 0)
      return code;
    changed = true;
  }
  const bool codec_differs = settings->audio.advanced.codec_mode != codec_mode;
  const bool delay_differs = settings->audio.advanced.delay_mode != delay_mode;
  if (codec_differs || delay_differs) {
    settings->audio.advanced.codec_mode = codec_mode;
    settings->audio.advanced.delay_mode = delay_mode;
    settings->Save();
  }
  if (changed)
    emit sig_SetAudioCodecType(codec_mode, delay_mode);
  return 0;
}

// The processing switches share one form; `signal` is emitted with the new
// value when the engine took it.
#define BRV_AUDIO_SWITCH(Operation, IsEnabled, Enable, member, signal)     \
  int ConfControlCenter::Operation(bool enable) {                          \
    Voice* voice = av::VoiceModule();                                      \
    ConfSettingData* settings = DataCenter()->settings();                  \
    if (!voice || !settings)                                               \
      return av::kFailed;                                                  \
    bool changed = false;                                                  \
    const int code = av::CompareAndSetAudio(                               \
        voice->IsEnabled(), enable, [&] { return voice->Enable(enable); }, \
        &settings->audio.advanced.member, &changed);                       \
    if (code != 0)                                                         \
      return code;                                                         \
    if (changed)                                                           \
      emit signal(enable);                                                 \
    return 0;                                                              \
  }

BRV_AUDIO_SWITCH(EnableEchoControlMode,
                 IsEchoControlEnabled,
                 EnableEchoControl,
                 echo_control,
                 sig_EnableEchoControlMode)
BRV_AUDIO_SWITCH(EnableNoiseSuppression,
                 IsNoiseSuppressionEnabled,
                 EnableNoiseSuppression,
                 noise_suppression,
                 sig_EnableNoiseSuppressionl)
BRV_AUDIO_SWITCH(EnableAutomaticGainControl,
                 IsAutomaticGainControlEnabled,
                 EnableAutomaticGainControl,
                 automatic_gain_control,
                 sig_EnableAutomaticGainControl)
BRV_AUDIO_SWITCH(EnableVoiceActivationDetection,
                 IsVoiceActivityDetectionEnabled,
                 EnableVoiceActivityDetection,
                 voice_activation_detection,
                 sig_EnableVoiceActivationDetection)
BRV_AUDIO_SWITCH(EnableHighPassFilter,
                 IsHighPassFilterEnabled,
                 EnableHighPassFilter,
                 high_pass_filter,
                 sig_EnableHighPassFilter)
BRV_AUDIO_SWITCH(EnableComfortableNoise,
                 IsComfortNoiseEnabled,
                 EnableComfortNoise,
                 comfortable_noise,
                 sig_EnableComfortableNoise)
#undef BRV_AUDIO_SWITCH

int ConfControlCenter::SetAudioIoMode(int mode) {
  Voice* voice = av::VoiceModule();
  ConfSettingData* settings = DataCenter()->settings();
  if (!voice || !settings)
    return av::kFailed;
  bool changed = false;
  const int code = av::CompareAndSetAudio(
      voice->GetAudioIoMode(), static_cast<int32_t>(mode),
      [&] { return voice->SetAudioIoMode(mode); },
      &settings->audio.advanced.io_mode, &changed);
  if (code != 0)
    return code;
  if (changed)
    emit sig_SetAudioIoMode(static_cast<PvVoiceIOModes>(mode));
  return 0;
}

// Sharing and the own cameras.

bool ConfControlCenter::ToggleShareVideo() {
  const std::optional<QConfAttendee> own = SelfAttendee();
  const bool share = !own || own->Get().video_closed();
  if (own && share && !ConfDataCenter::IsSpeechUnrestricted(*own)) {
    Base* engine = DataCenter()->GetEngine();
    if (engine && engine->GetConfRunState().Get().preview_video_permission() ==
                      av::kPreviewModeNoSharing) {
      ShowTimedPrompt(
          QT_TRANSLATE_NOOP("QObject", "Error"),
          QObject::tr(
              "Video sharing is not allowed in the current conference room."));
      return false;
    }
  }
  const int code = ShareVideo(share);
  if (code == 0)
    return true;
  ShowTimedPrompt(
      QT_TRANSLATE_NOOP("QObject", "Error"),
      ErrorCodeText(
          share ? QT_TRANSLATE_NOOP("QObject",
                                    "Share video failure! %1(Error code %2)")
                : QT_TRANSLATE_NOOP(
                      "QObject", "Stop share video failure! %1(Error code %2)"),
          code));
  return false;
}

int ConfControlCenter::ShareVideo(bool share) {
  const std::optional<QConfAttendee> own = SelfAttendee();
  Business* business = av::BusinessModule();
  if (!own || !business)
    return av::kFailed;
  if (own->Get().video_closed() != share)
    return 0;
  const int code = business->ShareVideo(share);
  if (code != 0)
    return code;
  emit sig_ShareVideo(share);
  return 0;
}

int ConfControlCenter::SwitchToNextMainVideo() {
  Video* video = av::VideoModule();
  if (!video)
    return av::kFailed;
  std::vector<LocalVideoDevice> devices;
  video->GetLocalVideoDevices(&devices);
  if (devices.size() < 2)
    return 0;
  const std::optional<QConfAttendee> own = SelfAttendee();
  const uint32_t main = own ? own->Get().main_video_device() : 0xFFFFFFFFu;
  auto it =
      std::find_if(devices.begin(), devices.end(),
                   [&](const LocalVideoDevice& d) { return d.id == main; });
  size_t next = 0;
  if (it != devices.end() && it + 1 != devices.end())
    next = static_cast<size_t>(it - devices.begin()) + 1;
  vv::DeviceIdentity device;
  device.value = devices[next].id;
  const int code = SwitchMainVideo(device);
  if (code != 0) {
    ShowToast(ErrorCodeText(QT_TRANSLATE_NOOP(
                                "QObject",
                                "Switch main video failure! %1(Error code %2)"),
                            code),
              nullptr, av::kToastMs);
  }
  return code;
}

int ConfControlCenter::SwitchMainVideo(vv::DeviceIdentity device) {
  const std::optional<QConfAttendee> own = SelfAttendee();
  vv::DeviceIdentity old_device;
  old_device.value = own ? own->Get().main_video_device() : 0xFFFFFFFFu;
  if (device.value == old_device.value)
    return 0;
  Business* business = av::BusinessModule();
  if (!business)
    return av::kFailed;
  const int code = business->SwitchMainVideo(device.value);
  if (code != 0)
    return code;
  if (ConfSettingData* settings = DataCenter()->settings())
    av::Store(&settings->video.main_guid, av::DeviceGuid(device));
  emit sig_SwitchMainVideo(old_device, device);
  return 0;
}

int ConfControlCenter::DisableVideoDevice(vv::DeviceIdentity device,
                                          bool disable) {
  Business* business = av::BusinessModule();
  ConfSettingData* settings = DataCenter()->settings();
  if (!business || !settings)
    return av::kFailed;
  const std::optional<QConfAttendee> own = SelfAttendee();
  const bool listed = own && own->HasVideoDevice(device.value);
  int code = 0;
  if (!disable) {
    if (listed)
      return 0;
    code = business->EnableVideoDevice(device.value);
  } else {
    if (own && !listed)
      return 0;
    code = business->DisableVideoDevice(device.value);
  }
  if (code != 0)
    return code;
  av::UpdateGuidList(&settings->video.disable_video_list,
                     av::DeviceGuid(device), disable);
  emit sig_DisableVideoDevice(device, disable);
  return 0;
}

int ConfControlCenter::DisableRemotePreviewVideo(vv::DeviceIdentity device,
                                                 bool disable) {
  Business* business = av::BusinessModule();
  ConfSettingData* settings = DataCenter()->settings();
  if (!business || !settings)
    return av::kFailed;
  const std::optional<QConfAttendee> own = SelfAttendee();
  if (own && own->HasVideoDevice(device.value) &&
      own->IsVideoDevicePreviewProhibited(device.value) == disable) {
    return 0;
  }
  const int code = business->SetRemotePreviewProhibited(device.value, disable);
  if (code != 0)
    return code;
  av::UpdateGuidList(&settings->video.disable_remote_preview_video_list,
                     av::DeviceGuid(device), disable);
  emit sig_DisableRemotePreviewVideo(device, disable);
  return 0;
}

int ConfControlCenter::ChangeVideoDeviceName(vv::DeviceIdentity device,
                                             const std::string& name) {
  ConfSettingData* settings = DataCenter()->settings();
  if (!settings)
    return av::kFailed;
  // An empty name stands for the video module's name of the device; the
  // comparison is with the name meant, so that asking for it again sends
  // nothing.
  std::string new_name = name;
  if (new_name.empty()) {
    if (Video* video = av::VideoModule()) {
      LocalVideoDevice record;
      video->GetLocalVideoDevice(&record, device.value);
      new_name = record.name;
    }
  }
  bool changed = false;
  const int code = av::NameOwnCamera(
      device, new_name, &VideoDeviceState::name, &Business::SetVideoDeviceName,
      &settings->video.device_name_list, &changed);
  if (changed)
    emit sig_ChangeVideoDeviceName(device, new_name);
  return code;
}

int ConfControlCenter::ChangeVideoShowName(vv::DeviceIdentity device,
                                           const std::string& show_name) {
  ConfSettingData* settings = DataCenter()->settings();
  if (!settings)
    return av::kFailed;
  bool changed = false;
  const int code =
      av::NameOwnCamera(device, show_name, &VideoDeviceState::showtext,
                        &Business::SetVideoDeviceShowText,
                        &settings->video.device_show_name_list, &changed);
  if (changed)
    emit sig_ChangeVideoShowName(device, show_name);
  return code;
}

int ConfControlCenter::ToggleVideoMirror(vv::DeviceIdentity device,
                                         bool x_axis) {
  bool changed = false;
  return av::UpdateCaptureConfig(
      device, av::StoreCapture::kYes,
      [&](VideoCaptureSettings* config) {
        int32_t* flag = x_axis ? &config->capture_mirror_xaxis
                               : &config->capture_mirror_yaxis;
        *flag = *flag == 0 ? 1 : 0;
        return true;
      },
      &changed);
}

int ConfControlCenter::RotateVideoDevice(vv::DeviceIdentity device) {
  bool changed = false;
  return av::UpdateCaptureConfig(
      device, av::StoreCapture::kYes,
      [&](VideoCaptureSettings* config) {
        config->capture_rotation =
            (av::NormalisedRotation(config->capture_rotation) + 90) % 360;
        return true;
      },
      &changed);
}

int ConfControlCenter::ChangeVideoFormat(vv::DeviceIdentity device,
                                         const vv::VideoFormat& format) {
  bool changed = false;
  const int code = av::UpdateCaptureConfig(
      device, av::StoreCapture::kNo,
      [&](VideoCaptureSettings* config) {
        if (config->capture_type == 0 ||
            (config->capture_width == format.width &&
             config->capture_height == format.height &&
             config->capture_fps == format.frame_rate &&
             config->capture_type == format.pixel_type)) {
          return false;
        }
        config->capture_width = format.width;
        config->capture_height = format.height;
        config->capture_fps = format.frame_rate;
        config->capture_type = format.pixel_type;
        return true;
      },
      &changed);
  if (changed)
    emit sig_ChangeVideoFormat(device, format);
  return code;
}

int ConfControlCenter::ChangeVideoEncodeResolution(vv::DeviceIdentity device,
                                                   int width,
                                                   int height) {
  bool changed = false;
  const int code = av::UpdateCaptureConfig(
      device, av::StoreCapture::kYes,
      [&](VideoCaptureSettings* config) {
        if (config->capture_type == 0 ||
            (config->encode_width == width && config->encode_height == height))
          return false;
        config->encode_width = width;
        config->encode_height = height;
        return true;
      },
      &changed);
  if (changed)
    emit sig_ChangeVideoEncodeResolution(device, width, height);
  return code;
}

int ConfControlCenter::ChangeVideoEncodeFps(vv::DeviceIdentity device,
                                            int fps) {
  // No encoder runs at fewer than one frame a second; such a rate is
  // refused before it reaches the camera's configuration.
  if (fps < 1)
    return av::kFailed;
  bool changed = false;
  const int code = av::ChangeEncodeValue(
      device, &VideoCaptureSettings::encode_fps, fps, &changed);
  if (changed)
    emit sig_ChangeVideoEncodeFps(device, fps);
  return code;
}

int ConfControlCenter::ChangeVideoEncodeQuality(vv::DeviceIdentity device,
                                                int quality) {
  bool changed = false;
  const int code = av::ChangeEncodeValue(
      device, &VideoCaptureSettings::encode_quality, quality, &changed);
  if (changed)
    emit sig_ChangeVideoEncodeQuality(device, quality);
  return code;
}

// The video text and the display and tuning switches.

int ConfControlCenter::SetVideoTextType(int type) {
  Video* video = av::VideoModule();
  ConfSettingData* settings = DataCenter()->settings();
  if (!video || !settings)
    return av::kFailed;
  const int code = video->SetVideoTextType(type, std::string());
  if (code != 0)
    return code;
  av::Store(&settings->video.text.type, static_cast<int32_t>(type));
  emit sig_SetVideoTextType(static_cast<PvShowTextInVideoType>(type));
  return 0;
}

int ConfControlCenter::SetVideoTextConfig(const VideoTextConfig& config,
                                          const VideoTextPosition& position) {
  Video* video = av::VideoModule();
  ConfSettingData* settings = DataCenter()->settings();
  if (!video || !settings)
    return av::kFailed;
  const int code = SetVideoTextStyle(video, config, position.position,
                                     position.x_offset, position.y_offset);
  if (code != 0)
    return code;

  QFont font = settings->fonts[av::kVideoTextFont];
  if (config.reserved > 0)
    font.setPointSize(config.reserved);
  font.setWeight(config.bold ? av::kBoldWeight : av::kNormalWeight);
  font.setItalic(config.italic);
  font.setUnderline(config.underline);
  font.setFamily(QString::fromStdString(config.font_family));
  auto& text = settings->video.text;
  const Rgb text_color = TextColorOf(config);
  const Rgb frame_color = FrameColorOf(config);
  const bool changed = text.color != text_color ||
                       text.frame_color != frame_color ||
                       text.position != position.position ||
                       text.x_offset != position.x_offset ||
                       text.y_offset != position.y_offset ||
                       settings->fonts[av::kVideoTextFont] != font;
  if (!changed)
    return 0;
  text.color = text_color;
  text.frame_color = frame_color;
  text.position = position.position;
  text.x_offset = position.x_offset;
  text.y_offset = position.y_offset;
  settings->fonts[av::kVideoTextFont] = font;
  settings->Save();
  return 0;
}

void ConfControlCenter::DisplayVideoVolumeBar(bool show) {
  ConfSettingData* settings = DataCenter()->settings();
  if (settings && av::Store(&settings->video.volume_bar, show))
    emit sig_DisplayVideoVolumeBar(show);
}

void ConfControlCenter::SetVideoFillWindowMode(int mode) {
  ConfSettingData* settings = DataCenter()->settings();
  if (settings &&
      av::Store(&settings->video.fill_mode, static_cast<int32_t>(mode)))
    emit sig_VideoFillWindowMode(mode);
}

void ConfControlCenter::SetCompatibleAcquisitionCard(bool enable) {
  if (ConfSettingData* settings = DataCenter()->settings())
    av::Store(&settings->video.advanced.compatible_acquisition_card, enable);
}

// The video compare-and-set switches: `signal` takes the new value, cast
// to the signal's type.
#define BRV_VIDEO_SWITCH(Operation, Type, Get, Set, member, signal,        \
                         SignalType)                                       \
  void ConfControlCenter::Operation(Type value) {                          \
    Video* video = av::VideoModule();                                      \
    ConfSettingData* settings = DataCenter()->settings();                  \
    if (!video || !settings)                                               \
      return;                                                              \
    using Stored = decltype(settings->video.advanced.member);              \
    if (av::CompareAndSetVideo(                                            \
            static_cast<Stored>(video->Get()), static_cast<Stored>(value), \
            [&] { return video->Set(value); },                             \
            &settings->video.advanced.member)) {                           \
      emit signal(static_cast<SignalType>(value));                         \
    }                                                                      \
  }

BRV_VIDEO_SWITCH(EnableVideoJitter,
                 bool,
                 IsVideoJitterEnabled,
                 EnableVideoJitter,
                 jitter,
                 sig_EnableVideoJitter,
                 bool)
BRV_VIDEO_SWITCH(EnablePreviewActivityDetection,
                 bool,
                 IsPreviewActivityDetectionEnabled,
                 EnablePreviewActivityDetection,
                 preview_activity_detection,
                 sig_EnablePreviewActivityDetection,
                 bool)
BRV_VIDEO_SWITCH(EnableSVCSend,
                 bool,
                 IsSVCSendEnabled,
                 EnableSVCSend,
                 svc_send,
                 sig_EnableSVCSend,
                 bool)
BRV_VIDEO_SWITCH(SetSVCRecvType,
                 int,
                 GetSVCRecvType,
                 SetSVCRecvType,
                 svc_recv_type,
                 sig_SetSVCRecvType,
                 SVCBitStreamReceiveType)
BRV_VIDEO_SWITCH(SetDegradationPreference,
                 int,
                 GetDegradationPreference,
                 SetDegradationPreference,
                 degradation_preference,
                 sig_SetDegradationPreference,
                 vv::DegradationPreference)
BRV_VIDEO_SWITCH(SetEncodeRCMode,
                 int,
                 GetEncodeRCMode,
                 SetEncodeRCMode,
                 encode_rc_mode,
                 sig_SetEncodeRCMode,
                 vv::VideoRateControlMode)
BRV_VIDEO_SWITCH(SetQualityScale,
                 double,
                 GetQualityScale,
                 SetQualityScale,
                 quality_scale,
                 sig_SetQualityScale,
                 double)
BRV_VIDEO_SWITCH(EnableHardwareAccelerated,
                 bool,
                 IsHardwareAccelerated,
                 EnableHardwareAccelerated,
                 hardware_accelerated,
                 sig_EnableHardwareAccelerated,
                 bool)
BRV_VIDEO_SWITCH(ShowVideoDebugInfo,
                 bool,
                 IsVideoDebugInfoShown,
                 ShowVideoDebugInfo,
                 debug,
                 sig_ShowVideoDebugInfo,
                 bool)
#undef BRV_VIDEO_SWITCH

}  // namespace conf
