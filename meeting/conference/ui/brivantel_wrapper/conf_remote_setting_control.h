// This client's end of another participant's remote settings: the
// operations through which the business wrapper's responder applies an
// entitled participant's requests, carried out with the control center
// (which stores and announces each change as the own settings pages do),
// the data center and the settings; and the serial ports a peer may name,
// always the data center's current list.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_REMOTE_SETTING_CONTROL_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_REMOTE_SETTING_CONTROL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/common/remote_setting_control.h"
#include "meeting/conference/common/serial_port_enumerator.h"

namespace conf {

class ConfControlCenter;
class ConfDataCenter;

class ConfRemoteSettingControl : public RemoteSettingControl {
 public:
  // `center` must outlive the control. UI thread only.
  explicit ConfRemoteSettingControl(ConfDataCenter* center);
  ConfRemoteSettingControl(const ConfRemoteSettingControl&) = delete;
  ConfRemoteSettingControl& operator=(const ConfRemoteSettingControl&) = delete;
  ~ConfRemoteSettingControl() override;

  // The data center's serial ports, asked anew on every call.
  SerialPortEnumerator* serial_ports() { return &serial_ports_; }

  // An attendee of the room whose role or keynote flag lets it change
  // other participants' settings.
  bool IsEntitledToRemoteSetting(const std::string& account) override;
  LocalAudioState GetLocalAudioState() override;
  bool GetLocalVideoState(LocalVideoState* state) override;

  // Every operation answers common::FAILED while there is no control
  // center (outside a started conference client).
  int ChangeAudioOutputDevice(const std::string& guid) override;
  int ChangeAudioInputDevice(const std::string& guid) override;
  int AudioOutputMute(bool mute) override;
  int AudioInputMute(bool mute, bool is_manual) override;
  int ChangeAudioOutputVolume(double volume) override;
  int ChangeAudioInputVolume(double volume) override;
  int UseNewAudioOutputDevice(bool use) override;
  int UseNewAudioInputDevice(bool use) override;
  int SetToneAdjustment(int32_t semitones) override;
  int SetAudioCodecType(uint32_t codec_mode, uint32_t delay_mode) override;
  int EnableEchoControlMode(bool enable) override;
  int EnableNoiseSuppression(bool enable) override;
  int EnableAutomaticGainControl(bool enable) override;
  int EnableVoiceActivationDetection(bool enable) override;
  int EnableHighPassFilter(bool enable) override;
  int EnableComfortableNoise(bool enable) override;
  int SetAudioIoMode(uint32_t io_mode) override;

  int DisableVideoDevice(uint32_t device_id, bool disable) override;
  int ChangeVideoDeviceName(uint32_t device_id,
                            const std::string& name) override;
  int ChangeVideoShowName(uint32_t device_id, const std::string& name) override;
  int SwitchMainVideo(uint32_t device_id) override;
  int DisableRemotePreviewVideo(uint32_t device_id, bool disable) override;
  int ChangeVideoFormat(uint32_t device_id,
                        const VideoCaptureFormat& format) override;
  int ChangeVideoEncodeResolution(uint32_t device_id,
                                  uint32_t width,
                                  uint32_t height) override;
  int ChangeVideoEncodeFps(uint32_t device_id, uint32_t fps) override;
  int ChangeVideoEncodeQuality(uint32_t device_id, uint32_t quality) override;

  bool GetPtzSerialSetting(uint32_t device_id,
                           bool create,
                           RemotePtzSerialSetting* setting) override;
  int StorePtzSerialSetting(uint32_t device_id,
                            const RemotePtzSerialSetting& setting) override;
  int ClearPtzSerialSetting(uint32_t device_id, bool forget) override;
  int SetPtzSerialSetting(uint32_t device_id, bool go_to_default) override;

  int SetVideoTextType(int32_t text_type) override;
  int SetVideoTextPosition(uint32_t position) override;
  int DisplayVideoVolumeBar(bool show) override;
  int SetVideoFillWindowMode(uint32_t mode) override;

  int EnableVideoJitter(bool enable) override;
  int EnablePreviewActivityDetection(bool enable) override;
  int EnableSVCSend(bool enable) override;
  int SetSVCRecvType(uint32_t type) override;
  int SetDegradationPreference(uint32_t preference) override;
  int SetQualityScale(double scale) override;
  int ShowVideoDebugInfo(bool show) override;

  int PtzStartMove(uint32_t device_id,
                   uint32_t direction,
                   uint32_t pan_speed,
                   uint32_t tilt_speed) override;
  int PtzStartZoom(uint32_t device_id,
                   bool zoom_out,
                   int32_t zoom_speed) override;
  int PtzStop(uint32_t device_id) override;
  int PtzSetPreset(uint32_t device_id,
                   const std::string& token,
                   const std::string& name) override;
  int PtzGotoPreset(uint32_t device_id,
                    const std::string& token,
                    const std::string& name) override;
  bool LoadPtzPresets(uint32_t device_id, PtzPresetInfo* presets) override;
  void SavePtzPresets(uint32_t device_id,
                      const PtzPresetInfo& presets) override;

 private:
  class Ports : public SerialPortEnumerator {
   public:
    explicit Ports(ConfDataCenter* center) : center_(center) {}
    std::vector<std::string> EnumerateSerialPorts() override;

   private:
    ConfDataCenter* const center_;
  };

  ConfControlCenter* control() const;
  // Runs `apply` on the control center: its result, or common::FAILED
  // without one. Operations the control center answers nothing for give 0.
  template <typename Apply>
  int WithControl(Apply apply) const;

  ConfDataCenter* const center_;
  Ports serial_ports_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_REMOTE_SETTING_CONTROL_H_
