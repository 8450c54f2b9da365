// The answering side of the remote-setting relay: applies another
// participant's audio, video and camera-control requests to this client
// and answers each one to its sender through the relay codec.
//
// The responder is the codec's observer for the requests; the owner (the
// business wrapper) derives from it and adds the transport (SendRelayData,
// IsOwnAccount) and what it does with received answers. A request is acted
// on only when its sender is entitled; values are range-checked before
// anything is applied, and a request whose check or application fails is
// answered with the failure's code. UI thread only.
#ifndef MEETING_CONFERENCE_COMMON_REMOTE_SETTING_RESPONDER_H_
#define MEETING_CONFERENCE_COMMON_REMOTE_SETTING_RESPONDER_H_

#include <stdint.h>

#include <string>

#include "meeting/conference/common/conf_relay_message.h"
#include "meeting/conference/common/remote_setting_control.h"
#include "meeting/conference/common/serial_port_enumerator.h"

namespace conf {

// The bounds a received request must keep.
constexpr int32_t kMaxToneSemitones = 12;
constexpr uint32_t kMaxVideoDimension = 8192;
constexpr float kMaxVideoFrameRate = 240;
constexpr uint32_t kMaxVideoQuality = 100;
constexpr size_t kMaxRelayTextBytes = 255;
constexpr uint32_t kMaxPtzSpeed = 63;
constexpr uint32_t kMaxPtzAddress = 255;
constexpr size_t kMaxPtzPresets = 64;

// True for a line speed the serial PTZ setting offers.
bool IsOfferedBaudRate(uint32_t baud_rate);

class RemoteSettingResponder : public ConfRelayMessage::Observer {
 public:
  // `control` and `serial_ports` must outlive the responder.
  RemoteSettingResponder(RemoteSettingControl* control,
                         SerialPortEnumerator* serial_ports);
  RemoteSettingResponder(const RemoteSettingResponder&) = delete;
  RemoteSettingResponder& operator=(const RemoteSettingResponder&) = delete;
  virtual ~RemoteSettingResponder();

  // The codec through which requests arrive and answers leave.
  ConfRelayMessage* relay_message() { return &relay_message_; }

  // ConfRelayMessage::Observer, the requests:
  void OnGetRemoteSettingRequest(const std::string& sender) override;
  void OnChangeAudioDeviceRequest(const std::string& sender,
                                  bool is_input,
                                  const std::string& device_guid) override;
  void OnMuteAudioRequest(const std::string& sender,
                          bool is_input,
                          bool mute) override;
  void OnChangeAudioVolumeRequest(const std::string& sender,
                                  bool is_input,
                                  double volume) override;
  void OnChangeAudioTonesRequest(const std::string& sender,
                                 int32_t tones) override;
  void OnSetAutoUseNewAudioDeviceRequest(const std::string& sender,
                                         bool is_input,
                                         bool auto_use) override;
  void OnChangeAudioCodecTypeDelayModeRequest(const std::string& sender,
                                              uint32_t codec_type,
                                              uint32_t delay_mode) override;
  void OnChangeAudioEchoControlRequest(const std::string& sender,
                                       bool enable) override;
  void OnChangeAudioNoiseSuppressionRequest(const std::string& sender,
                                            bool enable) override;
  void OnChangeAudioAutomaticGainControlRequest(const std::string& sender,
                                                bool enable) override;
  void OnChangeAudioActivationDetectionRequest(const std::string& sender,
                                               bool enable) override;
  void OnChangeAudioHighPassFilterRequest(const std::string& sender,
                                          bool enable) override;
  void OnChangeAudioComfortableNoiseRequest(const std::string& sender,
                                            bool enable) override;
  void OnChangeAudioIOModeRequest(const std::string& sender,
                                  uint32_t io_mode) override;
  void OnAudioResetRequest(const std::string& sender) override;
  void OnDisableVideoRequest(const std::string& sender,
                             uint32_t device_id,
                             bool disable) override;
  void OnChangeVideoRenameRequest(const std::string& sender,
                                  uint32_t device_id,
                                  const std::string& name) override;
  void OnChangeVideoShowNameRequest(const std::string& sender,
                                    uint32_t device_id,
                                    const std::string& name) override;
  void OnChangeVideoMainDeviceRequest(const std::string& sender,
                                      uint32_t device_id) override;
  void OnDisablePreviewVideoRequest(const std::string& sender,
                                    uint32_t device_id,
                                    bool disable) override;
  void OnChangeLocalResolutionRequest(const std::string& sender,
                                      uint32_t device_id,
                                      uint32_t width,
                                      uint32_t height,
                                      float fps,
                                      uint32_t pixel_format) override;
  void OnChangeRemoteResolutionRequest(const std::string& sender,
                                       uint32_t device_id,
                                       uint32_t width,
                                       uint32_t height) override;
  void OnChangeRemoteFpsRequest(const std::string& sender,
                                uint32_t device_id,
                                float fps) override;
  void OnChangeRemoteQualityRequest(const std::string& sender,
                                    uint32_t device_id,
                                    uint32_t quality) override;
  void OnSetSerialPTZInfoRequest(const std::string& sender,
                                 uint32_t device_id,
                                 int32_t protocol,
                                 const std::string& com_port,
                                 uint32_t baud_rate,
                                 uint32_t address) override;
  void OnSetVideoTextTypeRequest(const std::string& sender,
                                 int32_t text_type) override;
  void OnSetVideoTextPositionRequest(const std::string& sender,
                                     uint32_t position) override;
  void OnVideoShowVolumeBarRequest(const std::string& sender,
                                   bool show) override;
  void OnChangeVideoFillModeRequest(const std::string& sender,
                                    uint32_t fill_mode) override;
  void OnEnableVideoJitterRequest(const std::string& sender,
                                  bool enable) override;
  void OnEnableVideoPreviewActivityDetectionRequest(const std::string& sender,
                                                    bool enable) override;
  void OnEnableVideoSVCSendRequest(const std::string& sender,
                                   bool enable) override;
  void OnSetVideoSVCReceiveTypeRequest(const std::string& sender,
                                       uint32_t svc_receive_type) override;
  void OnSetDegradationPreferenceRequest(
      const std::string& sender,
      uint32_t degradation_preference) override;
  void OnChangeQualityScaleRequest(const std::string& sender,
                                   double quality_scale) override;
  void OnVideoShowDebugInfoRequest(const std::string& sender,
                                   bool show) override;
  void OnGetPtzControlInfoRequest(const std::string& sender,
                                  uint32_t device_id) override;
  void OnPtzStartMoveRequest(const std::string& sender,
                             uint32_t device_id,
                             uint32_t direction,
                             uint32_t pan_speed,
                             uint32_t tilt_speed) override;
  void OnPtzStartZoomRequest(const std::string& sender,
                             uint32_t device_id,
                             bool zoom_out,
                             int32_t zoom_speed) override;
  void OnPtzStopRequest(const std::string& sender, uint32_t device_id) override;
  void OnSetPtzPresetRequest(const std::string& sender,
                             uint32_t device_id,
                             const std::string& token,
                             const std::string& name,
                             bool is_default) override;
  void OnGotoPtzPresetRequest(const std::string& sender,
                              uint32_t device_id,
                              const std::string& token) override;
  void OnCleanUpPtzPresetRequest(const std::string& sender,
                                 uint32_t device_id,
                                 const std::string& token) override;

 private:
  // Sends `result` as the answer `answer_id` on channel 1 or 5.
  bool Entitled(const std::string& sender);
  // For an entitled sender: answers apply()'s result, or CP_INVALID_PARAM
  // without applying anything when the request's values are not `valid`.
  template <typename Apply>
  void HandleSetting(const std::string& sender,
                     uint32_t answer_id,
                     bool valid,
                     Apply apply);
  template <typename Apply>
  void HandlePtz(const std::string& sender,
                 uint32_t answer_id,
                 bool valid,
                 Apply apply);
  void AnswerSetting(const std::string& sender,
                     uint32_t answer_id,
                     int32_t result);
  void AnswerPtz(const std::string& sender, uint32_t answer_id, int32_t result);
  int ApplySerialPtz(uint32_t device_id,
                     int32_t protocol,
                     const std::string& com_port,
                     uint32_t baud_rate,
                     uint32_t address);
  int ApplySetPreset(uint32_t device_id,
                     const std::string& token,
                     const std::string& name,
                     bool is_default);

  RemoteSettingControl* const control_;
  SerialPortEnumerator* const serial_ports_;
  ConfRelayMessage relay_message_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_REMOTE_SETTING_RESPONDER_H_
