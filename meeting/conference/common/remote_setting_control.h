// What the answering side of the remote-setting relay needs of the client:
// the local settings it reports in a snapshot and the operations through
// which it applies another participant's requests. The control center and
// the data center implement it; each operation is the one the client's own
// settings pages use, so it also stores the value and announces the change.
// Every operation runs on the UI thread.
#ifndef MEETING_CONFERENCE_COMMON_REMOTE_SETTING_CONTROL_H_
#define MEETING_CONFERENCE_COMMON_REMOTE_SETTING_CONTROL_H_

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/common/pb/conf_remote_setting.pb.h"
#include "meeting/conference/common/pb/ptz_control.pb.h"

namespace conf {

// A camera's capture format as the video module offers it.
struct VideoCaptureFormat {
  uint32_t width = 0;
  uint32_t height = 0;
  float fps = 0;
  uint32_t pixel_format = 0;
};

// A camera's stored serial pan-tilt-zoom setting as the relay carries it
// (the settings file keeps its own record of the same line).
struct RemotePtzSerialSetting {
  int32_t protocol = 2;  // 0 TAC, 1 VISCA, 2 Pelco-P, 3 Pelco-D
  uint32_t address = 0;
  uint32_t baud_rate = 9600;
  std::string com_port;
};

// The local audio state reported in a snapshot.
struct LocalAudioState {
  // (guid, name) of every device the voice module lists, in its order.
  std::vector<std::pair<std::string, std::string>> output_devices;
  std::vector<std::pair<std::string, std::string>> input_devices;
  std::string output_device_guid;
  std::string input_device_guid;
  bool output_mute = false;
  bool input_mute = false;
  double output_volume = 0;
  double input_volume = 0;
  int32_t tones = 0;
  bool auto_use_new_output = false;
  bool auto_use_new_input = false;
  std::vector<uint32_t> codec_modes;  // offered for selection
  uint32_t codec_mode = 0;
  int32_t packet_time_ms = 0;  // 60, 90 or 120
  bool echo_control = false;
  bool noise_suppression = false;
  bool automatic_gain_control = false;
  bool voice_activation_detection = false;
  bool high_pass_filter = false;
  bool comfortable_noise = false;
  uint32_t io_mode = 0;
};

// One local video source of the video module.
struct LocalVideoSource {
  struct Format {
    VideoCaptureFormat capture;
    // The send resolutions offered in this format, in the module's order.
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
  };

  uint32_t device_id = 0;
  std::string guid;
  std::string name;
  std::vector<Format> formats;
  // The module's configuration record (all zero for an unknown source).
  ConfRemoteSetting::VideoConfig config;
};

// One video device as the own attendee record lists it.
struct PublishedVideoDevice {
  uint32_t device_id = 0;
  std::string name;
  std::string show_text;
  uint32_t flags = 0;  // bit 0: others may preview it
};

// The local video state reported in a snapshot.
struct LocalVideoState {
  std::vector<LocalVideoSource> sources;
  std::vector<PublishedVideoDevice> published;  // the own attendee record's
  uint32_t main_device_id = 0;
  // Stored serial PTZ settings by device guid.
  std::vector<std::pair<std::string, RemotePtzSerialSetting>> ptz_settings;
  int32_t text_type = 0;
  uint32_t text_position = 0;
  std::string font_family;
  int32_t font_weight = 50;
  bool font_italic = false;
  bool font_underline = false;
  uint32_t text_color[3] = {0, 0, 0};   // red, green, blue
  uint32_t frame_color[3] = {0, 0, 0};  // red, green, blue
  bool show_volume_bar = false;
  uint32_t fill_mode = 0;
  bool anti_jitter = false;
  bool preview_activity_detection = false;
  bool svc_send = false;
  uint32_t svc_receive_type = 0;
  uint32_t degradation_preference = 0;
  double quality_scale = 0;
  bool show_debug_info = false;
};

class RemoteSettingControl {
 public:
  virtual ~RemoteSettingControl() = default;

  // True when the participant with `account` may read and change this
  // participant's settings. Requests of anyone else are dropped unanswered.
  virtual bool IsEntitledToRemoteSetting(const std::string& account) = 0;

  // The snapshot's sources. GetLocalVideoState() answers false when the
  // client has no own attendee record (it is not in a conference).
  virtual LocalAudioState GetLocalAudioState() = 0;
  virtual bool GetLocalVideoState(LocalVideoState* state) = 0;

  // Audio; each answers 0 or the negative code of the step that failed.
  virtual int ChangeAudioOutputDevice(const std::string& guid) = 0;
  virtual int ChangeAudioInputDevice(const std::string& guid) = 0;
  virtual int AudioOutputMute(bool mute) = 0;
  virtual int AudioInputMute(bool mute, bool is_manual) = 0;
  virtual int ChangeAudioOutputVolume(double volume) = 0;
  virtual int ChangeAudioInputVolume(double volume) = 0;
  virtual int UseNewAudioOutputDevice(bool use) = 0;
  virtual int UseNewAudioInputDevice(bool use) = 0;
  virtual int SetToneAdjustment(int32_t semitones) = 0;
  virtual int SetAudioCodecType(uint32_t codec_mode, uint32_t delay_mode) = 0;
  virtual int EnableEchoControlMode(bool enable) = 0;
  virtual int EnableNoiseSuppression(bool enable) = 0;
  virtual int EnableAutomaticGainControl(bool enable) = 0;
  virtual int EnableVoiceActivationDetection(bool enable) = 0;
  virtual int EnableHighPassFilter(bool enable) = 0;
  virtual int EnableComfortableNoise(bool enable) = 0;
  virtual int SetAudioIoMode(uint32_t io_mode) = 0;

  // Video devices, named by their device identity.
  virtual int DisableVideoDevice(uint32_t device_id, bool disable) = 0;
  virtual int ChangeVideoDeviceName(uint32_t device_id,
                                    const std::string& name) = 0;
  virtual int ChangeVideoShowName(uint32_t device_id,
                                  const std::string& name) = 0;
  virtual int SwitchMainVideo(uint32_t device_id) = 0;
  virtual int DisableRemotePreviewVideo(uint32_t device_id, bool disable) = 0;
  virtual int ChangeVideoFormat(uint32_t device_id,
                                const VideoCaptureFormat& format) = 0;
  virtual int ChangeVideoEncodeResolution(uint32_t device_id,
                                          uint32_t width,
                                          uint32_t height) = 0;
  virtual int ChangeVideoEncodeFps(uint32_t device_id, uint32_t fps) = 0;
  virtual int ChangeVideoEncodeQuality(uint32_t device_id,
                                       uint32_t quality) = 0;

  // Serial pan-tilt-zoom. GetPtzSerialSetting answers false for a device
  // that cannot have one (kind other than 0, or unknown to the media
  // engine); with `create` a missing record is made with the defaults.
  virtual bool GetPtzSerialSetting(uint32_t device_id,
                                   bool create,
                                   RemotePtzSerialSetting* setting) = 0;
  // Stores the record and saves the settings.
  virtual int StorePtzSerialSetting(uint32_t device_id,
                                    const RemotePtzSerialSetting& setting) = 0;
  // Closes the device's PTZ control and publishes control kind none; with
  // `forget` the stored record is removed too. Devices of kinds other than
  // 0 and 2 are left alone.
  virtual int ClearPtzSerialSetting(uint32_t device_id, bool forget) = 0;
  // Opens the device's PTZ control with its stored record and publishes the
  // control kind of its protocol.
  virtual int SetPtzSerialSetting(uint32_t device_id, bool go_to_default) = 0;

  // Captions and video windows.
  virtual int SetVideoTextType(int32_t text_type) = 0;
  // Replaces the position in the stored caption configuration and applies
  // the whole configuration.
  virtual int SetVideoTextPosition(uint32_t position) = 0;
  virtual int DisplayVideoVolumeBar(bool show) = 0;
  virtual int SetVideoFillWindowMode(uint32_t mode) = 0;

  // Video engine options.
  virtual int EnableVideoJitter(bool enable) = 0;
  virtual int EnablePreviewActivityDetection(bool enable) = 0;
  virtual int EnableSVCSend(bool enable) = 0;
  virtual int SetSVCRecvType(uint32_t type) = 0;
  virtual int SetDegradationPreference(uint32_t preference) = 0;
  virtual int SetQualityScale(double scale) = 0;
  virtual int ShowVideoDebugInfo(bool show) = 0;

  // The open PTZ control of a camera: 0 when the command was handed over,
  // -1 when the camera has no open PTZ control.
  virtual int PtzStartMove(uint32_t device_id,
                           uint32_t direction,
                           uint32_t pan_speed,
                           uint32_t tilt_speed) = 0;
  virtual int PtzStartZoom(uint32_t device_id,
                           bool zoom_out,
                           int32_t zoom_speed) = 0;
  virtual int PtzStop(uint32_t device_id) = 0;
  virtual int PtzSetPreset(uint32_t device_id,
                           const std::string& token,
                           const std::string& name) = 0;
  virtual int PtzGotoPreset(uint32_t device_id,
                            const std::string& token,
                            const std::string& name) = 0;

  // A camera's preset store in the user settings: false when it has none.
  virtual bool LoadPtzPresets(uint32_t device_id, PtzPresetInfo* presets) = 0;
  // Stores (or replaces) the camera's preset store and saves the settings.
  virtual void SavePtzPresets(uint32_t device_id,
                              const PtzPresetInfo& presets) = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_REMOTE_SETTING_CONTROL_H_
