// The relay codec: packs remote-setting and camera-control messages into
// relay envelopes for the business connection, and unpacks received
// envelopes into one observer call per message.
//
// A relay message on the wire is a RelayMessage (channel, version
// "20190501", payload) whose payload is a RelaySubMessage (id, payload)
// whose payload is the encoded request or answer. Everything runs on the
// thread of the observer (the UI thread); the codec holds no state beyond
// its observer, so an observer may send through the codec while it is
// dispatching.
#ifndef MEETING_CONFERENCE_COMMON_CONF_RELAY_MESSAGE_H_
#define MEETING_CONFERENCE_COMMON_CONF_RELAY_MESSAGE_H_

#include <stdint.h>

#include <string>

#include "meeting/conference/common/pb/audio_setting.pb.h"
#include "meeting/conference/common/pb/conf_remote_setting.pb.h"
#include "meeting/conference/common/pb/ptz_control.pb.h"
#include "meeting/conference/common/pb/relay_message.pb.h"
#include "meeting/conference/common/pb/video_setting.pb.h"

namespace google {
namespace protobuf {
class MessageLite;
}  // namespace protobuf
}  // namespace google

namespace conf {

constexpr uint32_t kRelayChannelSetting = 1;
constexpr uint32_t kRelayChannelPtz = 5;
// The relay protocol version; a received envelope must carry exactly this.
extern const char kRelayVersion[];

// Message ids of relay channel 1 (remote setting, audio, video).
enum RelaySettingMessageId : uint32_t {
  kGetRemoteSettingRequestId = 1,
  kGetRemoteSettingRespondId = 2,
  kChangeAudioDeviceRequestId = 100,
  kChangeAudioDeviceRespondId = 101,
  kMuteAudioRequestId = 102,
  kMuteAudioRespondId = 103,
  kChangeAudioVolumeRequestId = 104,
  kChangeAudioVolumeRespondId = 105,
  kChangeAudioTonesRequestId = 106,
  kChangeAudioTonesRespondId = 107,
  kSetAutoUseNewAudioDeviceRequestId = 108,
  kSetAutoUseNewAudioDeviceRespondId = 109,
  kChangeAudioCodecTypeDelayModeRequestId = 110,
  kChangeAudioCodecTypeDelayModeRespondId = 111,
  kChangeAudioEchoControlRequestId = 112,
  kChangeAudioEchoControlRespondId = 113,
  kChangeAudioNoiseSuppressionRequestId = 114,
  kChangeAudioNoiseSuppressionRespondId = 115,
  kChangeAudioAutomaticGainControlRequestId = 116,
  kChangeAudioAutomaticGainControlRespondId = 117,
  kChangeAudioActivationDetectionRequestId = 118,
  kChangeAudioActivationDetectionRespondId = 119,
  kChangeAudioHighPassFilterRequestId = 120,
  kChangeAudioHighPassFilterRespondId = 121,
  kChangeAudioComfortableNoiseRequestId = 122,
  kChangeAudioComfortableNoiseRespondId = 123,
  kChangeAudioIOModeRequestId = 124,
  kChangeAudioIOModeRespondId = 125,
  kAudioResetRequestId = 126,
  kAudioResetRespondId = 127,
  kDisableVideoRequestId = 300,
  kDisableVideoRespondId = 301,
  kChangeVideoRenameRequestId = 302,
  kChangeVideoRenameRespondId = 303,
  kChangeVideoShowNameRequestId = 304,
  kChangeVideoShowNameRespondId = 305,
  kChangeVideoMainDeviceRequestId = 306,
  kChangeVideoMainDeviceRespondId = 307,
  kDisablePreviewVideoRequestId = 308,
  kDisablePreviewVideoRespondId = 309,
  kChangeLocalResolutionRequestId = 310,
  kChangeLocalResolutionRespondId = 311,
  kChangeRemoteResolutionRequestId = 312,
  kChangeRemoteResolutionRespondId = 313,
  kChangeRemoteFpsRequestId = 314,
  kChangeRemoteFpsRespondId = 315,
  kChangeRemoteQualityRequestId = 316,
  kChangeRemoteQualityRespondId = 317,
  kSetSerialPTZInfoRequestId = 318,
  kSetSerialPTZInfoRespondId = 319,
  kSetVideoTextTypeRequestId = 320,
  kSetVideoTextTypeRespondId = 321,
  kSetVideoTextPositionRequestId = 322,
  kSetVideoTextPositionRespondId = 323,
  kVideoShowVolumeBarRequestId = 324,
  kVideoShowVolumeBarRespondId = 325,
  kChangeVideoFillModeRequestId = 326,
  kChangeVideoFillModeRespondId = 327,
  kEnableVideoJitterRequestId = 328,
  kEnableVideoJitterRespondId = 329,
  kEnableVideoPreviewActivityDetectionRequestId = 330,
  kEnableVideoPreviewActivityDetectionRespondId = 331,
  kEnableVideoSVCSendRequestId = 332,
  kEnableVideoSVCSendRespondId = 333,
  kSetVideoSVCReceiveTypeRequestId = 334,
  kSetVideoSVCReceiveTypeRespondId = 335,
  kSetDegradationPreferenceRequestId = 336,
  kSetDegradationPreferenceRespondId = 337,
  kChangeQualityScaleRequestId = 338,
  kChangeQualityScaleRespondId = 339,
  kVideoShowDebugInfoRequestId = 340,
  kVideoShowDebugInfoRespondId = 341,
};

// Message ids of relay channel 5 (camera control).
enum RelayPtzMessageId : uint32_t {
  kGetPtzControlInfoRequestId = 1,
  kGetPtzControlInfoRespondId = 2,
  kPtzStartMoveRequestId = 3,
  kPtzStartMoveRespondId = 4,
  kPtzStartZoomRequestId = 5,
  kPtzStartZoomRespondId = 6,
  kPtzStopRequestId = 7,
  kPtzStopRespondId = 8,
  kSetPtzPresetRequestId = 9,
  kSetPtzPresetRespondId = 10,
  kGotoPtzPresetRequestId = 11,
  kGotoPtzPresetRespondId = 12,
  kCleanUpPtzPresetRequestId = 13,
  kCleanUpPtzPresetRespondId = 14,
};

class ConfRelayMessage {
 public:
  // The transport and the receiver of decoded messages. Every operation has
  // a default; numbers arrive by value, texts and sub-messages by reference
  // to the decoded message, valid only during the call.
  class Observer {
   public:
    // Hands the encoded RelayMessage to the transport, addressed to the
    // target account; must copy what it keeps. 0 when handed over, else a
    // negative code. Without a transport nothing is sent and the send
    // fails with CP_NO_CONNECTION.
    virtual int SendRelayData(const std::string& target,
                              const std::string& bytes);

    // True when `account` is this participant's own account. Received
    // messages addressed to anyone else are refused; without an answer
    // here every received message is.
    virtual bool IsOwnAccount(const std::string& account);

    virtual void OnGetRemoteSettingRespond(
        const std::string& /*sender*/,
        const ConfRemoteSetting& /*setting*/) {}
    // Every channel-1 answer but the snapshot: 101 to 127, 301 to 341.
    virtual void OnSettingRespond(const std::string& /*sender*/,
                                  int32_t /*result*/) {}
    virtual void OnGetPtzControlInfoRespond(
        const std::string& /*sender*/,
        int32_t /*result*/,
        const PtzPresetInfo& /*preset_info*/,
        int32_t /*max_pan_speed*/,
        int32_t /*max_tilt_speed*/,
        int32_t /*max_zoom_speed*/) {}
    // Every channel-5 answer but the camera information.
    virtual void OnPtzRespond(const std::string& /*sender*/,
                              int32_t /*result*/) {}

    virtual void OnGetRemoteSettingRequest(const std::string& /*sender*/) {}
    virtual void OnChangeAudioDeviceRequest(
        const std::string& /*sender*/,
        bool /*is_input*/,
        const std::string& /*device_guid*/) {}
    virtual void OnMuteAudioRequest(const std::string& /*sender*/,
                                    bool /*is_input*/,
                                    bool /*mute*/) {}
    virtual void OnChangeAudioVolumeRequest(const std::string& /*sender*/,
                                            bool /*is_input*/,
                                            double /*volume*/) {}
    virtual void OnChangeAudioTonesRequest(const std::string& /*sender*/,
                                           int32_t /*tones*/) {}
    virtual void OnSetAutoUseNewAudioDeviceRequest(
        const std::string& /*sender*/,
        bool /*is_input*/,
        bool /*auto_use*/) {}
    virtual void OnChangeAudioCodecTypeDelayModeRequest(
        const std::string& /*sender*/,
        uint32_t /*codec_type*/,
        uint32_t /*delay_mode*/) {}
    virtual void OnChangeAudioEchoControlRequest(const std::string& /*sender*/,
                                                 bool /*enable*/) {}
    virtual void OnChangeAudioNoiseSuppressionRequest(
        const std::string& /*sender*/,
        bool /*enable*/) {}
    virtual void OnChangeAudioAutomaticGainControlRequest(
        const std::string& /*sender*/,
        bool /*enable*/) {}
    virtual void OnChangeAudioActivationDetectionRequest(
        const std::string& /*sender*/,
        bool /*enable*/) {}
    virtual void OnChangeAudioHighPassFilterRequest(
        const std::string& /*sender*/,
        bool /*enable*/) {}
    virtual void OnChangeAudioComfortableNoiseRequest(
        const std::string& /*sender*/,
        bool /*enable*/) {}
    virtual void OnChangeAudioIOModeRequest(const std::string& /*sender*/,
                                            uint32_t /*io_mode*/) {}
    virtual void OnAudioResetRequest(const std::string& /*sender*/) {}
    virtual void OnDisableVideoRequest(const std::string& /*sender*/,
                                       uint32_t /*device_id*/,
                                       bool /*disable*/) {}
    virtual void OnChangeVideoRenameRequest(const std::string& /*sender*/,
                                            uint32_t /*device_id*/,
                                            const std::string& /*name*/) {}
    virtual void OnChangeVideoShowNameRequest(const std::string& /*sender*/,
                                              uint32_t /*device_id*/,
                                              const std::string& /*name*/) {}
    virtual void OnChangeVideoMainDeviceRequest(const std::string& /*sender*/,
                                                uint32_t /*device_id*/) {}
    virtual void OnDisablePreviewVideoRequest(const std::string& /*sender*/,
                                              uint32_t /*device_id*/,
                                              bool /*disable*/) {}
    virtual void OnChangeLocalResolutionRequest(const std::string& /*sender*/,
                                                uint32_t /*device_id*/,
                                                uint32_t /*width*/,
                                                uint32_t /*height*/,
                                                float /*fps*/,
                                                uint32_t /*pixel_format*/) {}
    virtual void OnChangeRemoteResolutionRequest(const std::string& /*sender*/,
                                                 uint32_t /*device_id*/,
                                                 uint32_t /*width*/,
                                                 uint32_t /*height*/) {}
    virtual void OnChangeRemoteFpsRequest(const std::string& /*sender*/,
                                          uint32_t /*device_id*/,
                                          float /*fps*/) {}
    virtual void OnChangeRemoteQualityRequest(const std::string& /*sender*/,
                                              uint32_t /*device_id*/,
                                              uint32_t /*quality*/) {}
    virtual void OnSetSerialPTZInfoRequest(const std::string& /*sender*/,
                                           uint32_t /*device_id*/,
                                           int32_t /*protocol*/,
                                           const std::string& /*com_port*/,
                                           uint32_t /*baud_rate*/,
                                           uint32_t /*address*/) {}
    virtual void OnSetVideoTextTypeRequest(const std::string& /*sender*/,
                                           int32_t /*text_type*/) {}
    virtual void OnSetVideoTextPositionRequest(const std::string& /*sender*/,
                                               uint32_t /*position*/) {}
    virtual void OnVideoShowVolumeBarRequest(const std::string& /*sender*/,
                                             bool /*show*/) {}
    virtual void OnChangeVideoFillModeRequest(const std::string& /*sender*/,
                                              uint32_t /*fill_mode*/) {}
    virtual void OnEnableVideoJitterRequest(const std::string& /*sender*/,
                                            bool /*enable*/) {}
    virtual void OnEnableVideoPreviewActivityDetectionRequest(
        const std::string& /*sender*/,
        bool /*enable*/) {}
    virtual void OnEnableVideoSVCSendRequest(const std::string& /*sender*/,
                                             bool /*enable*/) {}
    virtual void OnSetVideoSVCReceiveTypeRequest(
        const std::string& /*sender*/,
        uint32_t /*svc_receive_type*/) {}
    virtual void OnSetDegradationPreferenceRequest(
        const std::string& /*sender*/,
        uint32_t /*degradation_preference*/) {}
    virtual void OnChangeQualityScaleRequest(const std::string& /*sender*/,
                                             double /*quality_scale*/) {}
    virtual void OnVideoShowDebugInfoRequest(const std::string& /*sender*/,
                                             bool /*show*/) {}
    virtual void OnGetPtzControlInfoRequest(const std::string& /*sender*/,
                                            uint32_t /*device_id*/) {}
    virtual void OnPtzStartMoveRequest(const std::string& /*sender*/,
                                       uint32_t /*device_id*/,
                                       uint32_t /*direction*/,
                                       uint32_t /*pan_speed*/,
                                       uint32_t /*tilt_speed*/) {}
    virtual void OnPtzStartZoomRequest(const std::string& /*sender*/,
                                       uint32_t /*device_id*/,
                                       bool /*zoom_out*/,
                                       int32_t /*zoom_speed*/) {}
    virtual void OnPtzStopRequest(const std::string& /*sender*/,
                                  uint32_t /*device_id*/) {}
    virtual void OnSetPtzPresetRequest(const std::string& /*sender*/,
                                       uint32_t /*device_id*/,
                                       const std::string& /*token*/,
                                       const std::string& /*name*/,
                                       bool /*is_default*/) {}
    virtual void OnGotoPtzPresetRequest(const std::string& /*sender*/,
                                        uint32_t /*device_id*/,
                                        const std::string& /*token*/) {}
    virtual void OnCleanUpPtzPresetRequest(const std::string& /*sender*/,
                                           uint32_t /*device_id*/,
                                           const std::string& /*token*/) {}

   protected:
    ~Observer() = default;
  };

  // `observer` must outlive the codec.
  explicit ConfRelayMessage(Observer* observer);
  ConfRelayMessage(const ConfRelayMessage&) = delete;
  ConfRelayMessage& operator=(const ConfRelayMessage&) = delete;
  virtual ~ConfRelayMessage();

  // Packs `message` (or, when null, nothing) under `id` on channel 1 or 5
  // and sends it to `target`: CP_SERIALIZE when an encoding fails, else the
  // transport's result. The id is not checked.
  int SendChannel1(uint32_t id,
                   const std::string& target,
                   const google::protobuf::MessageLite* message);
  int SendChannel5(uint32_t id,
                   const std::string& target,
                   const google::protobuf::MessageLite* message);
  // Sends the envelope around an encoded RelaySubMessage.
  int SendChannel(uint32_t channel,
                  const std::string& version,
                  const std::string& target,
                  const std::string& payload);

  // One received relay message (an encoded RelayMessage) that `sender`
  // addressed to `addressee`. 0 when dispatched or when the id is unknown
  // (nothing is called); CP_INVALID_PARAM when the addressee is not this
  // participant; CP_SERIALIZE when the envelope, the sub-message or the
  // message does not decode completely; CP_INVALID_TYPE for a channel other
  // than 1 and 5; CP_UNSUPPORTED_VERSION for another version. Nothing is
  // called unless the result is 0.
  int Receive(const std::string& sender,
              const std::string& addressee,
              const std::string& bytes);
  // The per-channel halves of Receive, for an envelope already decoded and
  // addressed to this participant.
  int ReceiveChannel1(const std::string& sender,
                      const std::string& version,
                      const std::string& payload);
  int ReceiveChannel5(const std::string& sender,
                      const std::string& version,
                      const std::string& payload);

  // One sender per message: the target, then the message's fields in
  // field-number order (an answer: its result).
  int SendGetRemoteSettingRequest(const std::string& target);
  int SendGetRemoteSettingRespond(const std::string& target,
                                  const ConfRemoteSetting& setting);
  int SendChangeAudioDeviceRequest(const std::string& target,
                                   bool is_input,
                                   const std::string& device_guid);
  int SendChangeAudioDeviceRespond(const std::string& target, int32_t result);
  int SendMuteAudioRequest(const std::string& target, bool is_input, bool mute);
  int SendMuteAudioRespond(const std::string& target, int32_t result);
  int SendChangeAudioVolumeRequest(const std::string& target,
                                   bool is_input,
                                   double volume);
  int SendChangeAudioVolumeRespond(const std::string& target, int32_t result);
  int SendChangeAudioTonesRequest(const std::string& target, int32_t tones);
  int SendChangeAudioTonesRespond(const std::string& target, int32_t result);
  int SendSetAutoUseNewAudioDeviceRequest(const std::string& target,
                                          bool is_input,
                                          bool auto_use);
  int SendSetAutoUseNewAudioDeviceRespond(const std::string& target,
                                          int32_t result);
  int SendChangeAudioCodecTypeDelayModeRequest(const std::string& target,
                                               uint32_t codec_type,
                                               uint32_t delay_mode);
  int SendChangeAudioCodecTypeDelayModeRespond(const std::string& target,
                                               int32_t result);
  int SendChangeAudioEchoControlRequest(const std::string& target, bool enable);
  int SendChangeAudioEchoControlRespond(const std::string& target,
                                        int32_t result);
  int SendChangeAudioNoiseSuppressionRequest(const std::string& target,
                                             bool enable);
  int SendChangeAudioNoiseSuppressionRespond(const std::string& target,
                                             int32_t result);
  int SendChangeAudioAutomaticGainControlRequest(const std::string& target,
                                                 bool enable);
  int SendChangeAudioAutomaticGainControlRespond(const std::string& target,
                                                 int32_t result);
  int SendChangeAudioActivationDetectionRequest(const std::string& target,
                                                bool enable);
  int SendChangeAudioActivationDetectionRespond(const std::string& target,
                                                int32_t result);
  int SendChangeAudioHighPassFilterRequest(const std::string& target,
                                           bool enable);
  int SendChangeAudioHighPassFilterRespond(const std::string& target,
                                           int32_t result);
  int SendChangeAudioComfortableNoiseRequest(const std::string& target,
                                             bool enable);
  int SendChangeAudioComfortableNoiseRespond(const std::string& target,
                                             int32_t result);
  int SendChangeAudioIOModeRequest(const std::string& target, uint32_t io_mode);
  int SendChangeAudioIOModeRespond(const std::string& target, int32_t result);
  int SendAudioResetRequest(const std::string& target);
  int SendAudioResetRespond(const std::string& target, int32_t result);
  int SendDisableVideoRequest(const std::string& target,
                              uint32_t device_id,
                              bool disable);
  int SendDisableVideoRespond(const std::string& target, int32_t result);
  int SendChangeVideoRenameRequest(const std::string& target,
                                   uint32_t device_id,
                                   const std::string& name);
  int SendChangeVideoRenameRespond(const std::string& target, int32_t result);
  int SendChangeVideoShowNameRequest(const std::string& target,
                                     uint32_t device_id,
                                     const std::string& name);
  int SendChangeVideoShowNameRespond(const std::string& target, int32_t result);
  int SendChangeVideoMainDeviceRequest(const std::string& target,
                                       uint32_t device_id);
  int SendChangeVideoMainDeviceRespond(const std::string& target,
                                       int32_t result);
  int SendDisablePreviewVideoRequest(const std::string& target,
                                     uint32_t device_id,
                                     bool disable);
  int SendDisablePreviewVideoRespond(const std::string& target, int32_t result);
  int SendChangeLocalResolutionRequest(const std::string& target,
                                       uint32_t device_id,
                                       uint32_t width,
                                       uint32_t height,
                                       float fps,
                                       uint32_t pixel_format);
  int SendChangeLocalResolutionRespond(const std::string& target,
                                       int32_t result);
  int SendChangeRemoteResolutionRequest(const std::string& target,
                                        uint32_t device_id,
                                        uint32_t width,
                                        uint32_t height);
  int SendChangeRemoteResolutionRespond(const std::string& target,
                                        int32_t result);
  int SendChangeRemoteFpsRequest(const std::string& target,
                                 uint32_t device_id,
                                 float fps);
  int SendChangeRemoteFpsRespond(const std::string& target, int32_t result);
  int SendChangeRemoteQualityRequest(const std::string& target,
                                     uint32_t device_id,
                                     uint32_t quality);
  int SendChangeRemoteQualityRespond(const std::string& target, int32_t result);
  int SendSetSerialPTZInfoRequest(const std::string& target,
                                  uint32_t device_id,
                                  int32_t protocol,
                                  const std::string& com_port,
                                  uint32_t baud_rate,
                                  uint32_t address);
  int SendSetSerialPTZInfoRespond(const std::string& target, int32_t result);
  int SendSetVideoTextTypeRequest(const std::string& target, int32_t text_type);
  int SendSetVideoTextTypeRespond(const std::string& target, int32_t result);
  int SendSetVideoTextPositionRequest(const std::string& target,
                                      uint32_t position);
  int SendSetVideoTextPositionRespond(const std::string& target,
                                      int32_t result);
  int SendVideoShowVolumeBarRequest(const std::string& target, bool show);
  int SendVideoShowVolumeBarRespond(const std::string& target, int32_t result);
  int SendChangeVideoFillModeRequest(const std::string& target,
                                     uint32_t fill_mode);
  int SendChangeVideoFillModeRespond(const std::string& target, int32_t result);
  int SendEnableVideoJitterRequest(const std::string& target, bool enable);
  int SendEnableVideoJitterRespond(const std::string& target, int32_t result);
  int SendEnableVideoPreviewActivityDetectionRequest(const std::string& target,
                                                     bool enable);
  int SendEnableVideoPreviewActivityDetectionRespond(const std::string& target,
                                                     int32_t result);
  int SendEnableVideoSVCSendRequest(const std::string& target, bool enable);
  int SendEnableVideoSVCSendRespond(const std::string& target, int32_t result);
  int SendSetVideoSVCReceiveTypeRequest(const std::string& target,
                                        uint32_t svc_receive_type);
  int SendSetVideoSVCReceiveTypeRespond(const std::string& target,
                                        int32_t result);
  int SendSetDegradationPreferenceRequest(const std::string& target,
                                          uint32_t degradation_preference);
  int SendSetDegradationPreferenceRespond(const std::string& target,
                                          int32_t result);
  int SendChangeQualityScaleRequest(const std::string& target,
                                    double quality_scale);
  int SendChangeQualityScaleRespond(const std::string& target, int32_t result);
  int SendVideoShowDebugInfoRequest(const std::string& target, bool show);
  int SendVideoShowDebugInfoRespond(const std::string& target, int32_t result);
  int SendGetPtzControlInfoRequest(const std::string& target,
                                   uint32_t device_id);
  int SendGetPtzControlInfoRespond(const std::string& target,
                                   int32_t result,
                                   const PtzPresetInfo& preset_info,
                                   int32_t max_pan_speed,
                                   int32_t max_tilt_speed,
                                   int32_t max_zoom_speed);
  int SendPtzStartMoveRequest(const std::string& target,
                              uint32_t device_id,
                              uint32_t direction,
                              uint32_t pan_speed,
                              uint32_t tilt_speed);
  int SendPtzStartMoveRespond(const std::string& target, int32_t result);
  int SendPtzStartZoomRequest(const std::string& target,
                              uint32_t device_id,
                              bool zoom_out,
                              int32_t zoom_speed);
  int SendPtzStartZoomRespond(const std::string& target, int32_t result);
  int SendPtzStopRequest(const std::string& target, uint32_t device_id);
  int SendPtzStopRespond(const std::string& target, int32_t result);
  int SendSetPtzPresetRequest(const std::string& target,
                              uint32_t device_id,
                              const std::string& token,
                              const std::string& name,
                              bool is_default);
  int SendSetPtzPresetRespond(const std::string& target, int32_t result);
  int SendGotoPtzPresetRequest(const std::string& target,
                               uint32_t device_id,
                               const std::string& token);
  int SendGotoPtzPresetRespond(const std::string& target, int32_t result);
  int SendCleanUpPtzPresetRequest(const std::string& target,
                                  uint32_t device_id,
                                  const std::string& token);
  int SendCleanUpPtzPresetRespond(const std::string& target, int32_t result);

 private:
  int SendOnChannel(uint32_t channel,
                    uint32_t id,
                    const std::string& target,
                    const google::protobuf::MessageLite* message);
  // Sends an answer that carries only its result.
  template <typename M>
  int SendResult(uint32_t channel,
                 uint32_t id,
                 const std::string& target,
                 int32_t result);
  // Decodes `payload` as M and calls `call` with it; CP_SERIALIZE when it
  // does not decode completely.
  template <typename M, typename Call>
  int Dispatch(const std::string& payload, Call call);
  // Decodes an answer that carries only its result and hands the result to
  // OnSettingRespond (channel 1) or OnPtzRespond (channel 5).
  template <typename M>
  int DispatchResult(const std::string& payload,
                     const std::string& sender,
                     uint32_t channel);

  Observer* const observer_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_CONF_RELAY_MESSAGE_H_
