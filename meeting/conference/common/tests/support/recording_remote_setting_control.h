// A remote-setting control that records every operation as "Name(args)"
// and answers the result set for its name (0 otherwise), with serial lines
// and preset stores kept in memory; and a fixed serial port list. For tests
// of the answering side of the remote-setting relay.
#ifndef MEETING_CONFERENCE_COMMON_TESTS_SUPPORT_RECORDING_REMOTE_SETTING_CONTROL_H_
#define MEETING_CONFERENCE_COMMON_TESTS_SUPPORT_RECORDING_REMOTE_SETTING_CONTROL_H_

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "meeting/conference/common/remote_setting_control.h"
#include "meeting/conference/common/remote_setting_snapshot.h"
#include "meeting/conference/common/serial_port_enumerator.h"

namespace conf {

class RecordingRemoteSettingControl : public RemoteSettingControl {
 public:
  template <typename... Values>
  int Log(const char* name, const Values&... values) {
    std::ostringstream line;
    line << name << "(";
    const char* separator = "";
    ((line << separator << values, separator = ","), ...);
    line << ")";
    calls.push_back(line.str());
    const auto result = results.find(name);
    return result == results.end() ? 0 : result->second;
  }

  bool IsEntitledToRemoteSetting(const std::string& account) override {
    return !entitled.empty() && account == entitled;
  }
  LocalAudioState GetLocalAudioState() override { return audio; }
  bool GetLocalVideoState(LocalVideoState* state) override {
    *state = video;
    return in_conference;
  }
  int ChangeAudioOutputDevice(const std::string& guid) override {
    return Log("ChangeAudioOutputDevice", guid);
  }
  int ChangeAudioInputDevice(const std::string& guid) override {
    return Log("ChangeAudioInputDevice", guid);
  }
  int AudioOutputMute(bool mute) override {
    return Log("AudioOutputMute", mute);
  }
  int AudioInputMute(bool mute, bool is_manual) override {
    return Log("AudioInputMute", mute, is_manual);
  }
  int ChangeAudioOutputVolume(double volume) override {
    return Log("ChangeAudioOutputVolume", volume);
  }
  int ChangeAudioInputVolume(double volume) override {
    return Log("ChangeAudioInputVolume", volume);
  }
  int UseNewAudioOutputDevice(bool use) override {
    return Log("UseNewAudioOutputDevice", use);
  }
  int UseNewAudioInputDevice(bool use) override {
    return Log("UseNewAudioInputDevice", use);
  }
  int SetToneAdjustment(int32_t semitones) override {
    return Log("SetToneAdjustment", semitones);
  }
  int SetAudioCodecType(uint32_t codec_mode, uint32_t delay_mode) override {
    return Log("SetAudioCodecType", codec_mode, delay_mode);
  }
  int EnableEchoControlMode(bool enable) override {
    return Log("EnableEchoControlMode", enable);
  }
  int EnableNoiseSuppression(bool enable) override {
    return Log("EnableNoiseSuppression", enable);
  }
  int EnableAutomaticGainControl(bool enable) override {
    return Log("EnableAutomaticGainControl", enable);
  }
  int EnableVoiceActivationDetection(bool enable) override {
    return Log("EnableVoiceActivationDetection", enable);
  }
  int EnableHighPassFilter(bool enable) override {
    return Log("EnableHighPassFilter", enable);
  }
  int EnableComfortableNoise(bool enable) override {
    return Log("EnableComfortableNoise", enable);
  }
  int SetAudioIoMode(uint32_t io_mode) override {
    return Log("SetAudioIoMode", io_mode);
  }
  int DisableVideoDevice(uint32_t device_id, bool disable) override {
    return Log("DisableVideoDevice", device_id, disable);
  }
  int ChangeVideoDeviceName(uint32_t device_id,
                            const std::string& name) override {
    return Log("ChangeVideoDeviceName", device_id, name);
  }
  int ChangeVideoShowName(uint32_t device_id,
                          const std::string& name) override {
    return Log("ChangeVideoShowName", device_id, name);
  }
  int SwitchMainVideo(uint32_t device_id) override {
    return Log("SwitchMainVideo", device_id);
  }
  int DisableRemotePreviewVideo(uint32_t device_id, bool disable) override {
    return Log("DisableRemotePreviewVideo", device_id, disable);
  }
  int ChangeVideoFormat(uint32_t device_id,
                        const VideoCaptureFormat& format) override {
    return Log("ChangeVideoFormat", device_id, format.width, format.height,
               format.fps, format.pixel_format);
  }
  int ChangeVideoEncodeResolution(uint32_t device_id,
                                  uint32_t width,
                                  uint32_t height) override {
    return Log("ChangeVideoEncodeResolution", device_id, width, height);
  }
  int ChangeVideoEncodeFps(uint32_t device_id, uint32_t fps) override {
    return Log("ChangeVideoEncodeFps", device_id, fps);
  }
  int ChangeVideoEncodeQuality(uint32_t device_id, uint32_t quality) override {
    return Log("ChangeVideoEncodeQuality", device_id, quality);
  }
  bool GetPtzSerialSetting(uint32_t device_id,
                           bool create,
                           RemotePtzSerialSetting* setting) override {
    Log("GetPtzSerialSetting", device_id, create);
    if (VideoDeviceKind(device_id) != 0)
      return false;
    auto stored = serial.find(device_id);
    if (stored == serial.end()) {
      if (!create)
        return false;
      stored = serial.emplace(device_id, RemotePtzSerialSetting()).first;
    }
    *setting = stored->second;
    return true;
  }
  int StorePtzSerialSetting(uint32_t device_id,
                            const RemotePtzSerialSetting& setting) override {
    serial[device_id] = setting;
    return Log("StorePtzSerialSetting", device_id, setting.protocol,
               setting.com_port, setting.baud_rate, setting.address);
  }
  int ClearPtzSerialSetting(uint32_t device_id, bool forget) override {
    return Log("ClearPtzSerialSetting", device_id, forget);
  }
  int SetPtzSerialSetting(uint32_t device_id, bool go_to_default) override {
    return Log("SetPtzSerialSetting", device_id, go_to_default);
  }
  int SetVideoTextType(int32_t text_type) override {
    return Log("SetVideoTextType", text_type);
  }
  int SetVideoTextPosition(uint32_t position) override {
    return Log("SetVideoTextPosition", position);
  }
  int DisplayVideoVolumeBar(bool show) override {
    return Log("DisplayVideoVolumeBar", show);
  }
  int SetVideoFillWindowMode(uint32_t mode) override {
    return Log("SetVideoFillWindowMode", mode);
  }
  int EnableVideoJitter(bool enable) override {
    return Log("EnableVideoJitter", enable);
  }
  int EnablePreviewActivityDetection(bool enable) override {
    return Log("EnablePreviewActivityDetection", enable);
  }
  int EnableSVCSend(bool enable) override {
    return Log("EnableSVCSend", enable);
  }
  int SetSVCRecvType(uint32_t type) override {
    return Log("SetSVCRecvType", type);
  }
  int SetDegradationPreference(uint32_t preference) override {
    return Log("SetDegradationPreference", preference);
  }
  int SetQualityScale(double scale) override {
    return Log("SetQualityScale", scale);
  }
  int ShowVideoDebugInfo(bool show) override {
    return Log("ShowVideoDebugInfo", show);
  }
  int PtzStartMove(uint32_t device_id,
                   uint32_t direction,
                   uint32_t pan_speed,
                   uint32_t tilt_speed) override {
    return Log("PtzStartMove", device_id, direction, pan_speed, tilt_speed);
  }
  int PtzStartZoom(uint32_t device_id,
                   bool zoom_out,
                   int32_t zoom_speed) override {
    return Log("PtzStartZoom", device_id, zoom_out, zoom_speed);
  }
  int PtzStop(uint32_t device_id) override { return Log("PtzStop", device_id); }
  int PtzSetPreset(uint32_t device_id,
                   const std::string& token,
                   const std::string& name) override {
    return Log("PtzSetPreset", device_id, token, name);
  }
  int PtzGotoPreset(uint32_t device_id,
                    const std::string& token,
                    const std::string& name) override {
    return Log("PtzGotoPreset", device_id, token, name);
  }
  bool LoadPtzPresets(uint32_t device_id, PtzPresetInfo* out) override {
    const auto stored = presets.find(device_id);
    if (stored == presets.end())
      return false;
    *out = stored->second;
    return true;
  }
  void SavePtzPresets(uint32_t device_id, const PtzPresetInfo& info) override {
    presets[device_id] = info;
    Log("SavePtzPresets", device_id);
  }

  std::string entitled = "alice";
  std::map<std::string, int> results;
  std::vector<std::string> calls;
  LocalAudioState audio;
  LocalVideoState video;
  bool in_conference = true;
  std::map<uint32_t, RemotePtzSerialSetting> serial;
  std::map<uint32_t, PtzPresetInfo> presets;
};

// A fixed list of serial ports.
class ListedSerialPorts : public SerialPortEnumerator {
 public:
  std::vector<std::string> EnumerateSerialPorts() override { return ports; }
  std::vector<std::string> ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_TESTS_SUPPORT_RECORDING_REMOTE_SETTING_CONTROL_H_
