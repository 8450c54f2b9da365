/*
 * Carries remote-setting and PTZ messages between accounts in two nested protobuf wrappers. A send
 * function fills a typed message, which is packed with its id into a RelaySubMessage and then with
 * channel and version into a RelayMessage, whose bytes the observer sends. Receive undoes the
 * layers in the same order and ends in an observer callback with the sender and the decoded
 * fields. Requests have a callback each, while most answers share one per channel. No code here
 * records sent requests, so answers arrive unmatched. Sending and receiving must agree on the
 * message type for each channel and id.
 */
#include "meeting/conference/common/conf_relay_message.h"

#include "meeting/common/error_codes.h"

namespace conf {

// Written into each outgoing envelope and compared for equality on arrival, with no notion of
// older or newer. Changing it cuts the connection to peers that still send the former text.
const char kRelayVersion[] = "20190501";

// Default for an observer that has no way to send: the send functions then return
// CP_NO_CONNECTION, unless packing the message failed before.
int ConfRelayMessage::Observer::SendRelayData(const std::string& /*target*/,
                                              const std::string& /*bytes*/) {
  return common::CP_NO_CONNECTION;
}

// Owns no account by default, so Receive turns every message away with CP_INVALID_PARAM until an
// observer overrides this.
bool ConfRelayMessage::Observer::IsOwnAccount(const std::string& /*account*/) {
  return false;
}

// Sending and receiving call through observer_ without testing it, so it must not be null and must
// stay valid for as long as either is used.
ConfRelayMessage::ConfRelayMessage(Observer* observer) : observer_(observer) {}

ConfRelayMessage::~ConfRelayMessage() = default;

// Packs a message for the channel that ReceiveChannel1 reads at the other end. A null `message`
// sends the id with an empty body.
int ConfRelayMessage::SendChannel1(
    uint32_t id,
    const std::string& target,
    const google::protobuf::MessageLite* message) {
  return SendOnChannel(kRelayChannelSetting, id, target, message);
}

// The counterpart for PTZ messages, read by ReceiveChannel5. A PTZ id sent through SendChannel1
// would be looked up in the wrong switch on arrival.
int ConfRelayMessage::SendChannel5(
    uint32_t id,
    const std::string& target,
    const google::protobuf::MessageLite* message) {
  return SendOnChannel(kRelayChannelPtz, id, target, message);
}

// Builds the two inner layers, the typed message and then the sub-message around it, and leaves
// the envelope to SendChannel. If either step fails, CP_SERIALIZE is returned and nothing has been
// sent.
int ConfRelayMessage::SendOnChannel(
    uint32_t channel,
    uint32_t id,
    const std::string& target,
    const google::protobuf::MessageLite* message) {
  // Used for both layers in turn: first the body, which is moved into the sub-message, then the
  // sub-message itself. Reuse after the move is fine because SerializeToString clears the string
  // before it writes.
  std::string bytes;
  // The null test comes first, so a null message skips serializing and leaves the body empty. The
  // receiver can still parse that as a message with no fields set.
  if (message && !message->SerializeToString(&bytes))
    return common::CP_SERIALIZE;
  RelaySubMessage sub;
  sub.set_id(id);
  sub.set_payload(std::move(bytes));
  if (!sub.SerializeToString(&bytes))
    return common::CP_SERIALIZE;
  return SendChannel(channel, kRelayVersion, target, bytes);
}

// Sends an answer made of nothing but a result code. M appears in no parameter, so the caller has
// to name it, and it must be the type that the receive switch decodes for this id. The compiler
// does not check that pairing: any message type with a set_result would be accepted.
template <typename M>
int ConfRelayMessage::SendResult(uint32_t channel,
                                 uint32_t id,
                                 const std::string& target,
                                 int32_t result) {
  M message;
  message.set_result(result);
  return SendOnChannel(channel, id, target, &message);
}

// Adds the outermost layer and hands the bytes over. What the observer returns is passed back
// unchanged, so a caller of a send function sees either CP_SERIALIZE from here or the observer's
// own code.
int ConfRelayMessage::SendChannel(uint32_t channel,
                                  const std::string& version,
                                  const std::string& target,
                                  const std::string& payload) {
  RelayMessage envelope;
  envelope.set_channel(channel);
  envelope.set_version(version);
  envelope.set_payload(payload);
  std::string bytes;
  if (!envelope.SerializeToString(&bytes))
    return common::CP_SERIALIZE;
  // The target is given to the observer only and is not written into the envelope; routing is up
  // to the observer.
  return observer_->SendRelayData(target, bytes);
}

// Entry point for relayed bytes. Returns 0 when the message was delivered to the observer or had
// an id that is not known on its channel, and an error code when it was refused; no callback has
// run in that case. `sender` is passed on as the caller gave it, not read from the bytes.
int ConfRelayMessage::Receive(const std::string& sender,
                              const std::string& addressee,
                              const std::string& bytes) {
  // Tested before any parsing, so a message for another account is refused without looking at its
  // content.
  if (!observer_->IsOwnAccount(addressee))
    return common::CP_INVALID_PARAM;
  RelayMessage envelope;
  if (!envelope.ParseFromString(bytes))
    return common::CP_SERIALIZE;
  // The channel selects which switch interprets the sub-message id. An unknown channel is reported
  // as CP_INVALID_TYPE, whereas an unknown id inside a known channel is passed over with 0.
  switch (envelope.channel()) {
    case kRelayChannelSetting:
      return ReceiveChannel1(sender, envelope.version(), envelope.payload());
    case kRelayChannelPtz:
      return ReceiveChannel5(sender, envelope.version(), envelope.payload());
    default:
      return common::CP_INVALID_TYPE;
  }
}

// Decodes the body as M and runs `call` on it before returning, which is why the lambdas below may
// capture `sender` by reference. The message is a local, so an observer that wants to keep a
// string or sub-message from it needs its own copy. The 0 returned means decoded and delivered,
// not that the observer carried out the request.
template <typename M, typename Call>
int ConfRelayMessage::Dispatch(const std::string& payload, Call call) {
  // A message that does not decode completely is refused rather than acted
  // on with the fields read before the damage.
  M message;
  if (!message.ParseFromString(payload))
    return common::CP_SERIALIZE;
  call(message);
  return 0;
}

// Shared path for answers that hold only a result. The observer learns who answered and with which
// code, but not which kind of request it was: a muted microphone and a changed volume both arrive
// as the same call. M is used for decoding only.
template <typename M>
int ConfRelayMessage::DispatchResult(const std::string& payload,
                                     const std::string& sender,
                                     uint32_t channel) {
  M message;
  if (!message.ParseFromString(payload))
    return common::CP_SERIALIZE;
  // The channel is tested again here because both receive functions use this template. Any value
  // other than kRelayChannelPtz goes to OnSettingRespond.
  if (channel == kRelayChannelPtz)
    observer_->OnPtzRespond(sender, message.result());
  else
    observer_->OnSettingRespond(sender, message.result());
  return 0;
}

// Unpacks a settings message: version first, then the sub-message, then the body according to its
// id. An error at any of these steps returns before the observer is called.
int ConfRelayMessage::ReceiveChannel1(const std::string& sender,
                                      const std::string& version,
                                      const std::string& payload) {
  // Checked before the payload is parsed, so content from a different version is not read with
  // this version's message types.
  if (version != kRelayVersion)
    return common::CP_UNSUPPORTED_VERSION;
  RelaySubMessage sub;
  if (!sub.ParseFromString(payload))
    return common::CP_SERIALIZE;
  // Refers into `sub`, which lives until the function returns and thus longer than the dispatch
  // calls below.
  const std::string& body = sub.payload();
  // The answers come first, then the requests. Each case must name the message type that the send
  // function for the same id fills in. A new message kind needs a send function and a case here;
  // without the case its id ends in the default branch and is dropped without an error.
  switch (sub.id()) {
    // The one settings answer without a shared result callback: it brings the whole setting
    // record, so it is dispatched to a callback of its own.
    case kGetRemoteSettingRespondId:
      return Dispatch<GetRemoteSettingRespond>(
          body, [&](const GetRemoteSettingRespond& m) {
            observer_->OnGetRemoteSettingRespond(sender, m.setting());
          });
    // From here to the last answer case only the result is passed on. For example, a
    // ChangeAudioDeviceRespond with result 5 from account "a" becomes OnSettingRespond("a", 5).
    case kChangeAudioDeviceRespondId:
      return DispatchResult<ChangeAudioDeviceRespond>(body, sender,
                                                      kRelayChannelSetting);
    case kMuteAudioRespondId:
      return DispatchResult<MuteAudioRespond>(body, sender,
                                              kRelayChannelSetting);
    case kChangeAudioVolumeRespondId:
      return DispatchResult<ChangeAudioVolumeRespond>(body, sender,
                                                      kRelayChannelSetting);
    case kChangeAudioTonesRespondId:
      return DispatchResult<ChangeAudioTonesRespond>(body, sender,
                                                     kRelayChannelSetting);
    case kSetAutoUseNewAudioDeviceRespondId:
      return DispatchResult<SetAutoUseNewAudioDeviceRespond>(
          body, sender, kRelayChannelSetting);
    // The codec type and the delay mode were sent in one request, so one result covers both.
    case kChangeAudioCodecTypeDelayModeRespondId:
      return DispatchResult<ChangeAudioCodecTypeDelayModeRespond>(
          body, sender, kRelayChannelSetting);
    case kChangeAudioEchoControlRespondId:
      return DispatchResult<ChangeAudioEchoControlRespond>(
          body, sender, kRelayChannelSetting);
    case kChangeAudioNoiseSuppressionRespondId:
      return DispatchResult<ChangeAudioNoiseSuppressionRespond>(
          body, sender, kRelayChannelSetting);
    case kChangeAudioAutomaticGainControlRespondId:
      return DispatchResult<ChangeAudioAutomaticGainControlRespond>(
          body, sender, kRelayChannelSetting);
    case kChangeAudioActivationDetectionRespondId:
      return DispatchResult<ChangeAudioActivationDetectionRespond>(
          body, sender, kRelayChannelSetting);
    case kChangeAudioHighPassFilterRespondId:
      return DispatchResult<ChangeAudioHighPassFilterRespond>(
          body, sender, kRelayChannelSetting);
    case kChangeAudioComfortableNoiseRespondId:
      return DispatchResult<ChangeAudioComfortableNoiseRespond>(
          body, sender, kRelayChannelSetting);
    case kChangeAudioIOModeRespondId:
      return DispatchResult<ChangeAudioIOModeRespond>(body, sender,
                                                      kRelayChannelSetting);
    // The answer has a body with a result, although the request it replies to is sent without one.
    case kAudioResetRespondId:
      return DispatchResult<AudioResetRespond>(body, sender,
                                               kRelayChannelSetting);
    case kDisableVideoRespondId:
      return DispatchResult<DisableVideoRespond>(body, sender,
                                                 kRelayChannelSetting);
    case kChangeVideoRenameRespondId:
      return DispatchResult<ChangeVideoRenameRespond>(body, sender,
                                                      kRelayChannelSetting);
    case kChangeVideoShowNameRespondId:
      return DispatchResult<ChangeVideoShowNameRespond>(body, sender,
                                                        kRelayChannelSetting);
    case kChangeVideoMainDeviceRespondId:
      return DispatchResult<ChangeVideoMainDeviceRespond>(body, sender,
                                                          kRelayChannelSetting);
    case kDisablePreviewVideoRespondId:
      return DispatchResult<DisablePreviewVideoRespond>(body, sender,
                                                        kRelayChannelSetting);
    // The local and the remote resolution have separate ids and types, but their results reach the
    // observer through the same callback.
    case kChangeLocalResolutionRespondId:
      return DispatchResult<ChangeLocalResolutionRespond>(body, sender,
                                                          kRelayChannelSetting);
    case kChangeRemoteResolutionRespondId:
      return DispatchResult<ChangeRemoteResolutionRespond>(
          body, sender, kRelayChannelSetting);
    case kChangeRemoteFpsRespondId:
      return DispatchResult<ChangeRemoteFpsRespond>(body, sender,
                                                    kRelayChannelSetting);
    case kChangeRemoteQualityRespondId:
      return DispatchResult<ChangeRemoteQualityRespond>(body, sender,
                                                        kRelayChannelSetting);
    // Belongs to the settings channel in spite of its name, so its result goes to OnSettingRespond
    // and not to OnPtzRespond.
    case kSetSerialPTZInfoRespondId:
      return DispatchResult<SetSerialPTZInfoRespond>(body, sender,
                                                     kRelayChannelSetting);
    case kSetVideoTextTypeRespondId:
      return DispatchResult<SetVideoTextTypeRespond>(body, sender,
                                                     kRelayChannelSetting);
    case kSetVideoTextPositionRespondId:
      return DispatchResult<SetVideoTextPositionRespond>(body, sender,
                                                         kRelayChannelSetting);
    case kVideoShowVolumeBarRespondId:
      return DispatchResult<VideoShowVolumeBarRespond>(body, sender,
                                                       kRelayChannelSetting);
    case kChangeVideoFillModeRespondId:
      return DispatchResult<ChangeVideoFillModeRespond>(body, sender,
                                                        kRelayChannelSetting);
    case kEnableVideoJitterRespondId:
      return DispatchResult<EnableVideoJitterRespond>(body, sender,
                                                      kRelayChannelSetting);
    case kEnableVideoPreviewActivityDetectionRespondId:
      return DispatchResult<EnableVideoPreviewActivityDetectionRespond>(
          body, sender, kRelayChannelSetting);
    case kEnableVideoSVCSendRespondId:
      return DispatchResult<EnableVideoSVCSendRespond>(body, sender,
                                                       kRelayChannelSetting);
    case kSetVideoSVCReceiveTypeRespondId:
      return DispatchResult<SetVideoSVCReceiveTypeRespond>(
          body, sender, kRelayChannelSetting);
    case kSetDegradationPreferenceRespondId:
      return DispatchResult<SetDegradationPreferenceRespond>(
          body, sender, kRelayChannelSetting);
    case kChangeQualityScaleRespondId:
      return DispatchResult<ChangeQualityScaleRespond>(body, sender,
                                                       kRelayChannelSetting);
    case kVideoShowDebugInfoRespondId:
      return DispatchResult<VideoShowDebugInfoRespond>(body, sender,
                                                       kRelayChannelSetting);
    // The requests start here. This one has no fields to pass on, but its body is still parsed, so
    // a damaged one gives CP_SERIALIZE. Nothing in this class replies by itself: the observer has
    // to answer with the matching send function, using `sender` as the target.
    case kGetRemoteSettingRequestId:
      return Dispatch<GetRemoteSettingRequest>(
          body, [&](const GetRemoteSettingRequest&) {
            observer_->OnGetRemoteSettingRequest(sender);
          });
    // Fields are passed on as decoded; one that the sender did not set arrives as its protobuf
    // default.
    case kChangeAudioDeviceRequestId:
      return Dispatch<ChangeAudioDeviceRequest>(
          body, [&](const ChangeAudioDeviceRequest& m) {
            observer_->OnChangeAudioDeviceRequest(sender, m.is_input(),
                                                  m.device_guid());
          });
    // Two bools stand next to each other, is_input and then mute. Swapping them would still
    // compile: a request to unmute the input, (true, false), would turn into one to mute the
    // output, (false, true).
    case kMuteAudioRequestId:
      return Dispatch<MuteAudioRequest>(body, [&](const MuteAudioRequest& m) {
        observer_->OnMuteAudioRequest(sender, m.is_input(), m.mute());
      });
    // The volume is forwarded as a double without scaling or limits; its range is a matter between
    // the sending caller and the observer.
    case kChangeAudioVolumeRequestId:
      return Dispatch<ChangeAudioVolumeRequest>(
          body, [&](const ChangeAudioVolumeRequest& m) {
            observer_->OnChangeAudioVolumeRequest(sender, m.is_input(),
                                                  m.volume());
          });
    case kChangeAudioTonesRequestId:
      return Dispatch<ChangeAudioTonesRequest>(
          body, [&](const ChangeAudioTonesRequest& m) {
            observer_->OnChangeAudioTonesRequest(sender, m.tones());
          });
    case kSetAutoUseNewAudioDeviceRequestId:
      return Dispatch<SetAutoUseNewAudioDeviceRequest>(
          body, [&](const SetAutoUseNewAudioDeviceRequest& m) {
            observer_->OnSetAutoUseNewAudioDeviceRequest(sender, m.is_input(),
                                                         m.auto_use());
          });
    // Both values are unsigned integers, so only their order, codec type before delay mode, keeps
    // them apart in the callback.
    case kChangeAudioCodecTypeDelayModeRequestId:
      return Dispatch<ChangeAudioCodecTypeDelayModeRequest>(
          body, [&](const ChangeAudioCodecTypeDelayModeRequest& m) {
            observer_->OnChangeAudioCodecTypeDelayModeRequest(
                sender, m.codec_type(), m.delay_mode());
          });
    // First of six audio switches that carry just an `enable` flag. Their messages all have the
    // same accessor, so naming the wrong type in a case would compile; id, message type and
    // callback have to be kept in step by hand.
    case kChangeAudioEchoControlRequestId:
      return Dispatch<ChangeAudioEchoControlRequest>(
          body, [&](const ChangeAudioEchoControlRequest& m) {
            observer_->OnChangeAudioEchoControlRequest(sender, m.enable());
          });
    case kChangeAudioNoiseSuppressionRequestId:
      return Dispatch<ChangeAudioNoiseSuppressionRequest>(
          body, [&](const ChangeAudioNoiseSuppressionRequest& m) {
            observer_->OnChangeAudioNoiseSuppressionRequest(sender, m.enable());
          });
    case kChangeAudioAutomaticGainControlRequestId:
      return Dispatch<ChangeAudioAutomaticGainControlRequest>(
          body, [&](const ChangeAudioAutomaticGainControlRequest& m) {
            observer_->OnChangeAudioAutomaticGainControlRequest(sender,
                                                                m.enable());
          });
    case kChangeAudioActivationDetectionRequestId:
      return Dispatch<ChangeAudioActivationDetectionRequest>(
          body, [&](const ChangeAudioActivationDetectionRequest& m) {
            observer_->OnChangeAudioActivationDetectionRequest(sender,
                                                               m.enable());
          });
    case kChangeAudioHighPassFilterRequestId:
      return Dispatch<ChangeAudioHighPassFilterRequest>(
          body, [&](const ChangeAudioHighPassFilterRequest& m) {
            observer_->OnChangeAudioHighPassFilterRequest(sender, m.enable());
          });
    case kChangeAudioComfortableNoiseRequestId:
      return Dispatch<ChangeAudioComfortableNoiseRequest>(
          body, [&](const ChangeAudioComfortableNoiseRequest& m) {
            observer_->OnChangeAudioComfortableNoiseRequest(sender, m.enable());
          });
    // Arrives as a plain number and is not compared with any list of known modes here.
    case kChangeAudioIOModeRequestId:
      return Dispatch<ChangeAudioIOModeRequest>(
          body, [&](const ChangeAudioIOModeRequest& m) {
            observer_->OnChangeAudioIOModeRequest(sender, m.io_mode());
          });
    // SendAudioResetRequest passes no message, so the body is normally empty. Parsing that
    // succeeds, and the callback gets the sender alone.
    case kAudioResetRequestId:
      return Dispatch<AudioResetRequest>(body, [&](const AudioResetRequest&) {
        observer_->OnAudioResetRequest(sender);
      });
    // The flag is `disable`, so true switches the video off, the reverse of the `enable` flags
    // above.
    case kDisableVideoRequestId:
      return Dispatch<DisableVideoRequest>(
          body, [&](const DisableVideoRequest& m) {
            observer_->OnDisableVideoRequest(sender, m.device_id(),
                                             m.disable());
          });
    // Has the same two fields as the show-name request below. Only the id tells the two apart, and
    // each has its own callback.
    case kChangeVideoRenameRequestId:
      return Dispatch<ChangeVideoRenameRequest>(
          body, [&](const ChangeVideoRenameRequest& m) {
            observer_->OnChangeVideoRenameRequest(sender, m.device_id(),
                                                  m.name());
          });
    case kChangeVideoShowNameRequestId:
      return Dispatch<ChangeVideoShowNameRequest>(
          body, [&](const ChangeVideoShowNameRequest& m) {
            observer_->OnChangeVideoShowNameRequest(sender, m.device_id(),
                                                    m.name());
          });
    // Carries the device alone, with no flag beside it.
    case kChangeVideoMainDeviceRequestId:
      return Dispatch<ChangeVideoMainDeviceRequest>(
          body, [&](const ChangeVideoMainDeviceRequest& m) {
            observer_->OnChangeVideoMainDeviceRequest(sender, m.device_id());
          });
    case kDisablePreviewVideoRequestId:
      return Dispatch<DisablePreviewVideoRequest>(
          body, [&](const DisablePreviewVideoRequest& m) {
            observer_->OnDisablePreviewVideoRequest(sender, m.device_id(),
                                                    m.disable());
          });
    // Five numbers follow the sender, in the order device, width, height, fps, pixel format. They
    // convert into one another silently, so a swapped pair, say 720 and 1280, would give no
    // compile error.
    case kChangeLocalResolutionRequestId:
      return Dispatch<ChangeLocalResolutionRequest>(
          body, [&](const ChangeLocalResolutionRequest& m) {
            observer_->OnChangeLocalResolutionRequest(
                sender, m.device_id(), m.width(), m.height(), m.fps(),
                m.pixel_format());
          });
    // Unlike the local form this has no fps and no pixel format; for the remote side the frame
    // rate comes in a request of its own.
    case kChangeRemoteResolutionRequestId:
      return Dispatch<ChangeRemoteResolutionRequest>(
          body, [&](const ChangeRemoteResolutionRequest& m) {
            observer_->OnChangeRemoteResolutionRequest(sender, m.device_id(),
                                                       m.width(), m.height());
          });
    case kChangeRemoteFpsRequestId:
      return Dispatch<ChangeRemoteFpsRequest>(
          body, [&](const ChangeRemoteFpsRequest& m) {
            observer_->OnChangeRemoteFpsRequest(sender, m.device_id(), m.fps());
          });
    case kChangeRemoteQualityRequestId:
      return Dispatch<ChangeRemoteQualityRequest>(
          body, [&](const ChangeRemoteQualityRequest& m) {
            observer_->OnChangeRemoteQualityRequest(sender, m.device_id(),
                                                    m.quality());
          });
    // The numbers before and after the port name differ in type: protocol is signed, baud rate and
    // address are unsigned. The last two could be swapped without the compiler noticing.
    case kSetSerialPTZInfoRequestId:
      return Dispatch<SetSerialPTZInfoRequest>(
          body, [&](const SetSerialPTZInfoRequest& m) {
            observer_->OnSetSerialPTZInfoRequest(sender, m.device_id(),
                                                 m.protocol(), m.com_port(),
                                                 m.baud_rate(), m.address());
          });
    // text_type is a signed number, while the position in the next case is unsigned; the send
    // functions use the same types.
    case kSetVideoTextTypeRequestId:
      return Dispatch<SetVideoTextTypeRequest>(
          body, [&](const SetVideoTextTypeRequest& m) {
            observer_->OnSetVideoTextTypeRequest(sender, m.text_type());
          });
    case kSetVideoTextPositionRequestId:
      return Dispatch<SetVideoTextPositionRequest>(
          body, [&](const SetVideoTextPositionRequest& m) {
            observer_->OnSetVideoTextPositionRequest(sender, m.position());
          });
    // `show` carries both directions, so hiding the bar is the same request with false.
    case kVideoShowVolumeBarRequestId:
      return Dispatch<VideoShowVolumeBarRequest>(
          body, [&](const VideoShowVolumeBarRequest& m) {
            observer_->OnVideoShowVolumeBarRequest(sender, m.show());
          });
    case kChangeVideoFillModeRequestId:
      return Dispatch<ChangeVideoFillModeRequest>(
          body, [&](const ChangeVideoFillModeRequest& m) {
            observer_->OnChangeVideoFillModeRequest(sender, m.fill_mode());
          });
    case kEnableVideoJitterRequestId:
      return Dispatch<EnableVideoJitterRequest>(
          body, [&](const EnableVideoJitterRequest& m) {
            observer_->OnEnableVideoJitterRequest(sender, m.enable());
          });
    // A separate switch from the jitter one above, with the same single flag; the id alone decides
    // which callback runs.
    case kEnableVideoPreviewActivityDetectionRequestId:
      return Dispatch<EnableVideoPreviewActivityDetectionRequest>(
          body, [&](const EnableVideoPreviewActivityDetectionRequest& m) {
            observer_->OnEnableVideoPreviewActivityDetectionRequest(sender,
                                                                    m.enable());
          });
    case kEnableVideoSVCSendRequestId:
      return Dispatch<EnableVideoSVCSendRequest>(
          body, [&](const EnableVideoSVCSendRequest& m) {
            observer_->OnEnableVideoSVCSendRequest(sender, m.enable());
          });
    // Takes a number where the SVC send request takes an on/off flag.
    case kSetVideoSVCReceiveTypeRequestId:
      return Dispatch<SetVideoSVCReceiveTypeRequest>(
          body, [&](const SetVideoSVCReceiveTypeRequest& m) {
            observer_->OnSetVideoSVCReceiveTypeRequest(sender,
                                                       m.svc_receive_type());
          });
    case kSetDegradationPreferenceRequestId:
      return Dispatch<SetDegradationPreferenceRequest>(
          body, [&](const SetDegradationPreferenceRequest& m) {
            observer_->OnSetDegradationPreferenceRequest(
                sender, m.degradation_preference());
          });
    // The scale is a double and is forwarded without rounding or limits.
    case kChangeQualityScaleRequestId:
      return Dispatch<ChangeQualityScaleRequest>(
          body, [&](const ChangeQualityScaleRequest& m) {
            observer_->OnChangeQualityScaleRequest(sender, m.quality_scale());
          });
    case kVideoShowDebugInfoRequestId:
      return Dispatch<VideoShowDebugInfoRequest>(
          body, [&](const VideoShowDebugInfoRequest& m) {
            observer_->OnVideoShowDebugInfoRequest(sender, m.show());
          });
    // An id without a case is ignored and reported as 0. A peer with the same version but
    // additional messages thus causes no error, and the caller cannot tell such a message from a
    // delivered one.
    default:
      return 0;
  }
}

// Handles the PTZ channel with the same sequence of checks as ReceiveChannel1 but its own set of
// ids. The version test is repeated here because Receive passes the version on without looking at
// it.
int ConfRelayMessage::ReceiveChannel5(const std::string& sender,
                                      const std::string& version,
                                      const std::string& payload) {
  if (version != kRelayVersion)
    return common::CP_UNSUPPORTED_VERSION;
  RelaySubMessage sub;
  if (!sub.ParseFromString(payload))
    return common::CP_SERIALIZE;
  const std::string& body = sub.payload();
  // Only PTZ ids are looked up, so it is the pair of channel and id, not the id alone, that
  // determines the message type.
  switch (sub.id()) {
    // This answer has more than a result: the presets and the three speed limits go along with it,
    // hence a callback of its own. The result is passed in the same call, so the observer can
    // check it before using the rest.
    case kGetPtzControlInfoRespondId:
      return Dispatch<GetPtzControlInfoRespond>(
          body, [&](const GetPtzControlInfoRespond& m) {
            observer_->OnGetPtzControlInfoRespond(
                sender, m.result(), m.preset_info(), m.max_pan_speed(),
                m.max_tilt_speed(), m.max_zoom_speed());
          });
    // Passing kRelayChannelPtz is what leads the result to OnPtzRespond; with the other channel
    // constant it would be reported as a settings answer.
    case kPtzStartMoveRespondId:
      return DispatchResult<PtzStartMoveRespond>(body, sender,
                                                 kRelayChannelPtz);
    case kPtzStartZoomRespondId:
      return DispatchResult<PtzStartZoomRespond>(body, sender,
                                                 kRelayChannelPtz);
    case kPtzStopRespondId:
      return DispatchResult<PtzStopRespond>(body, sender, kRelayChannelPtz);
    case kSetPtzPresetRespondId:
      return DispatchResult<SetPtzPresetRespond>(body, sender,
                                                 kRelayChannelPtz);
    case kGotoPtzPresetRespondId:
      return DispatchResult<GotoPtzPresetRespond>(body, sender,
                                                  kRelayChannelPtz);
    case kCleanUpPtzPresetRespondId:
      return DispatchResult<CleanUpPtzPresetRespond>(body, sender,
                                                     kRelayChannelPtz);
    // Like every PTZ request, this names the device it is meant for, since one account may have
    // several.
    case kGetPtzControlInfoRequestId:
      return Dispatch<GetPtzControlInfoRequest>(
          body, [&](const GetPtzControlInfoRequest& m) {
            observer_->OnGetPtzControlInfoRequest(sender, m.device_id());
          });
    // The direction is a value of its own and the speeds are unsigned, so a reversed movement is a
    // different direction and not a negative speed.
    case kPtzStartMoveRequestId:
      return Dispatch<PtzStartMoveRequest>(
          body, [&](const PtzStartMoveRequest& m) {
            observer_->OnPtzStartMoveRequest(sender, m.device_id(),
                                             m.direction(), m.pan_speed(),
                                             m.tilt_speed());
          });
    // zoom_out alone gives the direction. The speed is signed here, in contrast to the speeds of a
    // move.
    case kPtzStartZoomRequestId:
      return Dispatch<PtzStartZoomRequest>(
          body, [&](const PtzStartZoomRequest& m) {
            observer_->OnPtzStartZoomRequest(sender, m.device_id(),
                                             m.zoom_out(), m.zoom_speed());
          });
    // Holds nothing but the device, so the observer is not told whether a move or a zoom is to
    // end.
    case kPtzStopRequestId:
      return Dispatch<PtzStopRequest>(body, [&](const PtzStopRequest& m) {
        observer_->OnPtzStopRequest(sender, m.device_id());
      });
    // The token is what the goto and clean-up requests use later to name a preset. The name and
    // the default flag are carried by this request only.
    case kSetPtzPresetRequestId:
      return Dispatch<SetPtzPresetRequest>(
          body, [&](const SetPtzPresetRequest& m) {
            observer_->OnSetPtzPresetRequest(sender, m.device_id(), m.token(),
                                             m.name(), m.is_default());
          });
    // Refers to the preset by token alone; its display name is not sent.
    case kGotoPtzPresetRequestId:
      return Dispatch<GotoPtzPresetRequest>(
          body, [&](const GotoPtzPresetRequest& m) {
            observer_->OnGotoPtzPresetRequest(sender, m.device_id(), m.token());
          });
    case kCleanUpPtzPresetRequestId:
      return Dispatch<CleanUpPtzPresetRequest>(
          body, [&](const CleanUpPtzPresetRequest& m) {
            observer_->OnCleanUpPtzPresetRequest(sender, m.device_id(),
                                                 m.token());
          });
    // As on the settings channel, an unknown id is passed over without an error.
    default:
      return 0;
  }
}

// A return value of the request functions tells how the sending went, not whether the other side
// agreed. The setting itself comes later through OnGetRemoteSettingRespond.
int ConfRelayMessage::SendGetRemoteSettingRequest(const std::string& target) {
  GetRemoteSettingRequest message;
  return SendChannel1(kGetRemoteSettingRequestId, target, &message);
}

// The record is copied into the message, so the caller's object is not changed and is not needed
// after the call. There is no result code to send with it: this answer can only deliver a setting.
int ConfRelayMessage::SendGetRemoteSettingRespond(
    const std::string& target,
    const ConfRemoteSetting& setting) {
  GetRemoteSettingRespond message;
  message.mutable_setting()->CopyFrom(setting);
  return SendChannel1(kGetRemoteSettingRespondId, target, &message);
}

// The pattern of the request functions: fill the typed message, then send it with its request id.
// The fields are not checked, so an unknown guid is noticed by the receiving observer at the
// earliest.
int ConfRelayMessage::SendChangeAudioDeviceRequest(
    const std::string& target,
    bool is_input,
    const std::string& device_guid) {
  ChangeAudioDeviceRequest message;
  message.set_is_input(is_input);
  message.set_device_guid(device_guid);
  return SendChannel1(kChangeAudioDeviceRequestId, target, &message);
}

// The pattern of the answer functions. `target` is the account that asked, the `sender` of the
// request callback, and `result` arrives there in OnSettingRespond.
int ConfRelayMessage::SendChangeAudioDeviceRespond(const std::string& target,
                                                   int32_t result) {
  return SendResult<ChangeAudioDeviceRespond>(
      kRelayChannelSetting, kChangeAudioDeviceRespondId, target, result);
}

// One request covers one direction, so muting both input and output takes two.
// SendMuteAudioRequest("b", true, true) reaches b as OnMuteAudioRequest with is_input true and
// mute true.
int ConfRelayMessage::SendMuteAudioRequest(const std::string& target,
                                           bool is_input,
                                           bool mute) {
  MuteAudioRequest message;
  message.set_is_input(is_input);
  message.set_mute(mute);
  return SendChannel1(kMuteAudioRequestId, target, &message);
}

int ConfRelayMessage::SendMuteAudioRespond(const std::string& target,
                                           int32_t result) {
  return SendResult<MuteAudioRespond>(kRelayChannelSetting, kMuteAudioRespondId,
                                      target, result);
}

// The volume is sent as given, without clamping. Input and output levels need separate requests
// here too.
int ConfRelayMessage::SendChangeAudioVolumeRequest(const std::string& target,
                                                   bool is_input,
                                                   double volume) {
  ChangeAudioVolumeRequest message;
  message.set_is_input(is_input);
  message.set_volume(volume);
  return SendChannel1(kChangeAudioVolumeRequestId, target, &message);
}

int ConfRelayMessage::SendChangeAudioVolumeRespond(const std::string& target,
                                                   int32_t result) {
  return SendResult<ChangeAudioVolumeRespond>(
      kRelayChannelSetting, kChangeAudioVolumeRespondId, target, result);
}

// Signed, so a negative value survives the trip and is decoded as the same number.
int ConfRelayMessage::SendChangeAudioTonesRequest(const std::string& target,
                                                  int32_t tones) {
  ChangeAudioTonesRequest message;
  message.set_tones(tones);
  return SendChannel1(kChangeAudioTonesRequestId, target, &message);
}

int ConfRelayMessage::SendChangeAudioTonesRespond(const std::string& target,
                                                  int32_t result) {
  return SendResult<ChangeAudioTonesRespond>(
      kRelayChannelSetting, kChangeAudioTonesRespondId, target, result);
}

// Sets the behaviour for one direction; the other keeps its own until a second request names it.
int ConfRelayMessage::SendSetAutoUseNewAudioDeviceRequest(
    const std::string& target,
    bool is_input,
    bool auto_use) {
  SetAutoUseNewAudioDeviceRequest message;
  message.set_is_input(is_input);
  message.set_auto_use(auto_use);
  return SendChannel1(kSetAutoUseNewAudioDeviceRequestId, target, &message);
}

int ConfRelayMessage::SendSetAutoUseNewAudioDeviceRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<SetAutoUseNewAudioDeviceRespond>(
      kRelayChannelSetting, kSetAutoUseNewAudioDeviceRespondId, target, result);
}

// Both values are always set, so there is no way to change one and leave the other out: a caller
// who wants to keep one of them has to send its present value again.
int ConfRelayMessage::SendChangeAudioCodecTypeDelayModeRequest(
    const std::string& target,
    uint32_t codec_type,
    uint32_t delay_mode) {
  ChangeAudioCodecTypeDelayModeRequest message;
  message.set_codec_type(codec_type);
  message.set_delay_mode(delay_mode);
  return SendChannel1(kChangeAudioCodecTypeDelayModeRequestId, target,
                      &message);
}

int ConfRelayMessage::SendChangeAudioCodecTypeDelayModeRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<ChangeAudioCodecTypeDelayModeRespond>(
      kRelayChannelSetting, kChangeAudioCodecTypeDelayModeRespondId, target,
      result);
}

// Serves for switching on and off alike. The request states the wanted value instead of toggling,
// so sending it twice asks for the same thing.
int ConfRelayMessage::SendChangeAudioEchoControlRequest(
    const std::string& target,
    bool enable) {
  ChangeAudioEchoControlRequest message;
  message.set_enable(enable);
  return SendChannel1(kChangeAudioEchoControlRequestId, target, &message);
}

int ConfRelayMessage::SendChangeAudioEchoControlRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<ChangeAudioEchoControlRespond>(
      kRelayChannelSetting, kChangeAudioEchoControlRespondId, target, result);
}

// Must use the noise suppression id with this message: the other on/off messages have the same
// set_enable, so a copied line with a wrong name would compile.
int ConfRelayMessage::SendChangeAudioNoiseSuppressionRequest(
    const std::string& target,
    bool enable) {
  ChangeAudioNoiseSuppressionRequest message;
  message.set_enable(enable);
  return SendChannel1(kChangeAudioNoiseSuppressionRequestId, target, &message);
}

int ConfRelayMessage::SendChangeAudioNoiseSuppressionRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<ChangeAudioNoiseSuppressionRespond>(
      kRelayChannelSetting, kChangeAudioNoiseSuppressionRespondId, target,
      result);
}

// Independent of the other audio switches: only this one flag is sent, and the receiver hears
// nothing about the rest.
int ConfRelayMessage::SendChangeAudioAutomaticGainControlRequest(
    const std::string& target,
    bool enable) {
  ChangeAudioAutomaticGainControlRequest message;
  message.set_enable(enable);
  return SendChannel1(kChangeAudioAutomaticGainControlRequestId, target,
                      &message);
}

// The explicit type, the id and the channel form one set that has to match the case in
// ReceiveChannel1.
int ConfRelayMessage::SendChangeAudioAutomaticGainControlRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<ChangeAudioAutomaticGainControlRespond>(
      kRelayChannelSetting, kChangeAudioAutomaticGainControlRespondId, target,
      result);
}

int ConfRelayMessage::SendChangeAudioActivationDetectionRequest(
    const std::string& target,
    bool enable) {
  ChangeAudioActivationDetectionRequest message;
  message.set_enable(enable);
  return SendChannel1(kChangeAudioActivationDetectionRequestId, target,
                      &message);
}

// The observer of the account that asked gets this as a bare result, so it cannot see from the
// callback that activation detection was meant.
int ConfRelayMessage::SendChangeAudioActivationDetectionRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<ChangeAudioActivationDetectionRespond>(
      kRelayChannelSetting, kChangeAudioActivationDetectionRespondId, target,
      result);
}

int ConfRelayMessage::SendChangeAudioHighPassFilterRequest(
    const std::string& target,
    bool enable) {
  ChangeAudioHighPassFilterRequest message;
  message.set_enable(enable);
  return SendChannel1(kChangeAudioHighPassFilterRequestId, target, &message);
}

int ConfRelayMessage::SendChangeAudioHighPassFilterRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<ChangeAudioHighPassFilterRespond>(
      kRelayChannelSetting, kChangeAudioHighPassFilterRespondId, target,
      result);
}

// The sender learns the outcome only if the other side calls the matching answer function below;
// there is no timeout or retry here.
int ConfRelayMessage::SendChangeAudioComfortableNoiseRequest(
    const std::string& target,
    bool enable) {
  ChangeAudioComfortableNoiseRequest message;
  message.set_enable(enable);
  return SendChannel1(kChangeAudioComfortableNoiseRequestId, target, &message);
}

int ConfRelayMessage::SendChangeAudioComfortableNoiseRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<ChangeAudioComfortableNoiseRespond>(
      kRelayChannelSetting, kChangeAudioComfortableNoiseRespondId, target,
      result);
}

// The mode is an unsigned number on the wire, so both ends must use the same numbering.
int ConfRelayMessage::SendChangeAudioIOModeRequest(const std::string& target,
                                                   uint32_t io_mode) {
  ChangeAudioIOModeRequest message;
  message.set_io_mode(io_mode);
  return SendChannel1(kChangeAudioIOModeRequestId, target, &message);
}

int ConfRelayMessage::SendChangeAudioIOModeRespond(const std::string& target,
                                                   int32_t result) {
  return SendResult<ChangeAudioIOModeRespond>(
      kRelayChannelSetting, kChangeAudioIOModeRespondId, target, result);
}

int ConfRelayMessage::SendAudioResetRequest(const std::string& target) {
  // No fields: the sub-message carries the id alone.
  return SendChannel1(kAudioResetRequestId, target, nullptr);
}

// Unlike the request this has a body, because the result must be carried.
int ConfRelayMessage::SendAudioResetRespond(const std::string& target,
                                            int32_t result) {
  return SendResult<AudioResetRespond>(kRelayChannelSetting,
                                       kAudioResetRespondId, target, result);
}

// `disable` false is the way to switch the device on again; there is no separate enabling request.
int ConfRelayMessage::SendDisableVideoRequest(const std::string& target,
                                              uint32_t device_id,
                                              bool disable) {
  DisableVideoRequest message;
  message.set_device_id(device_id);
  message.set_disable(disable);
  return SendChannel1(kDisableVideoRequestId, target, &message);
}

int ConfRelayMessage::SendDisableVideoRespond(const std::string& target,
                                              int32_t result) {
  return SendResult<DisableVideoRespond>(
      kRelayChannelSetting, kDisableVideoRespondId, target, result);
}

// The name is sent even when empty, and the receiver gets it as an empty string and not as an
// error.
int ConfRelayMessage::SendChangeVideoRenameRequest(const std::string& target,
                                                   uint32_t device_id,
                                                   const std::string& name) {
  ChangeVideoRenameRequest message;
  message.set_device_id(device_id);
  message.set_name(name);
  return SendChannel1(kChangeVideoRenameRequestId, target, &message);
}

int ConfRelayMessage::SendChangeVideoRenameRespond(const std::string& target,
                                                   int32_t result) {
  return SendResult<ChangeVideoRenameRespond>(
      kRelayChannelSetting, kChangeVideoRenameRespondId, target, result);
}

// Identical in its fields to the rename request above. The two must not share an id, since that is
// all the receiver has to choose the callback by.
int ConfRelayMessage::SendChangeVideoShowNameRequest(const std::string& target,
                                                     uint32_t device_id,
                                                     const std::string& name) {
  ChangeVideoShowNameRequest message;
  message.set_device_id(device_id);
  message.set_name(name);
  return SendChannel1(kChangeVideoShowNameRequestId, target, &message);
}

int ConfRelayMessage::SendChangeVideoShowNameRespond(const std::string& target,
                                                     int32_t result) {
  return SendResult<ChangeVideoShowNameRespond>(
      kRelayChannelSetting, kChangeVideoShowNameRespondId, target, result);
}

// States which device is to be the main one. There is no flag to withdraw the choice; another
// choice is another request with a different device id.
int ConfRelayMessage::SendChangeVideoMainDeviceRequest(
    const std::string& target,
    uint32_t device_id) {
  ChangeVideoMainDeviceRequest message;
  message.set_device_id(device_id);
  return SendChannel1(kChangeVideoMainDeviceRequestId, target, &message);
}

int ConfRelayMessage::SendChangeVideoMainDeviceRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<ChangeVideoMainDeviceRespond>(
      kRelayChannelSetting, kChangeVideoMainDeviceRespondId, target, result);
}

// Concerns the preview and is independent of SendDisableVideoRequest: each has its own id and
// callback, and neither sends the other.
int ConfRelayMessage::SendDisablePreviewVideoRequest(const std::string& target,
                                                     uint32_t device_id,
                                                     bool disable) {
  DisablePreviewVideoRequest message;
  message.set_device_id(device_id);
  message.set_disable(disable);
  return SendChannel1(kDisablePreviewVideoRequestId, target, &message);
}

int ConfRelayMessage::SendDisablePreviewVideoRespond(const std::string& target,
                                                     int32_t result) {
  return SendResult<DisablePreviewVideoRespond>(
      kRelayChannelSetting, kDisablePreviewVideoRespondId, target, result);
}

// All five values go out together, so a caller who wants to change just the frame rate still has
// to supply the size and the pixel format. fps is a float, so 7.5 arrives as 7.5.
int ConfRelayMessage::SendChangeLocalResolutionRequest(
    const std::string& target,
    uint32_t device_id,
    uint32_t width,
    uint32_t height,
    float fps,
    uint32_t pixel_format) {
  ChangeLocalResolutionRequest message;
  message.set_device_id(device_id);
  message.set_width(width);
  message.set_height(height);
  message.set_fps(fps);
  message.set_pixel_format(pixel_format);
  return SendChannel1(kChangeLocalResolutionRequestId, target, &message);
}

int ConfRelayMessage::SendChangeLocalResolutionRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<ChangeLocalResolutionRespond>(
      kRelayChannelSetting, kChangeLocalResolutionRespondId, target, result);
}

// Size only. Frame rate and quality for the remote side have requests of their own, so changing
// all three takes three messages. The three results come back through the same callback and are
// not labelled with the request they belong to.
int ConfRelayMessage::SendChangeRemoteResolutionRequest(
    const std::string& target,
    uint32_t device_id,
    uint32_t width,
    uint32_t height) {
  ChangeRemoteResolutionRequest message;
  message.set_device_id(device_id);
  message.set_width(width);
  message.set_height(height);
  return SendChannel1(kChangeRemoteResolutionRequestId, target, &message);
}

int ConfRelayMessage::SendChangeRemoteResolutionRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<ChangeRemoteResolutionRespond>(
      kRelayChannelSetting, kChangeRemoteResolutionRespondId, target, result);
}

// Changes the rate without naming a size, which the local form cannot do.
int ConfRelayMessage::SendChangeRemoteFpsRequest(const std::string& target,
                                                 uint32_t device_id,
                                                 float fps) {
  ChangeRemoteFpsRequest message;
  message.set_device_id(device_id);
  message.set_fps(fps);
  return SendChannel1(kChangeRemoteFpsRequestId, target, &message);
}

int ConfRelayMessage::SendChangeRemoteFpsRespond(const std::string& target,
                                                 int32_t result) {
  return SendResult<ChangeRemoteFpsRespond>(
      kRelayChannelSetting, kChangeRemoteFpsRespondId, target, result);
}

// An unsigned number without limits checked here; not to be confused with the double sent by
// SendChangeQualityScaleRequest.
int ConfRelayMessage::SendChangeRemoteQualityRequest(const std::string& target,
                                                     uint32_t device_id,
                                                     uint32_t quality) {
  ChangeRemoteQualityRequest message;
  message.set_device_id(device_id);
  message.set_quality(quality);
  return SendChannel1(kChangeRemoteQualityRequestId, target, &message);
}

int ConfRelayMessage::SendChangeRemoteQualityRespond(const std::string& target,
                                                     int32_t result) {
  return SendResult<ChangeRemoteQualityRespond>(
      kRelayChannelSetting, kChangeRemoteQualityRespondId, target, result);
}

// Sent on the settings channel, although it configures a PTZ connection. The receiving case is in
// ReceiveChannel1, so moving this to SendChannel5 without moving the case would make the request
// disappear in the default branch there.
int ConfRelayMessage::SendSetSerialPTZInfoRequest(const std::string& target,
                                                  uint32_t device_id,
                                                  int32_t protocol,
                                                  const std::string& com_port,
                                                  uint32_t baud_rate,
                                                  uint32_t address) {
  SetSerialPTZInfoRequest message;
  message.set_device_id(device_id);
  message.set_protocol(protocol);
  message.set_com_port(com_port);
  message.set_baud_rate(baud_rate);
  message.set_address(address);
  return SendChannel1(kSetSerialPTZInfoRequestId, target, &message);
}

// Stays on the settings channel like its request. A requester waiting for it in OnPtzRespond would
// wait in vain.
int ConfRelayMessage::SendSetSerialPTZInfoRespond(const std::string& target,
                                                  int32_t result) {
  return SendResult<SetSerialPTZInfoRespond>(
      kRelayChannelSetting, kSetSerialPTZInfoRespondId, target, result);
}

// No device id is sent, so the receiver is not told of a particular device; the same holds for the
// display requests that follow.
int ConfRelayMessage::SendSetVideoTextTypeRequest(const std::string& target,
                                                  int32_t text_type) {
  SetVideoTextTypeRequest message;
  message.set_text_type(text_type);
  return SendChannel1(kSetVideoTextTypeRequestId, target, &message);
}

int ConfRelayMessage::SendSetVideoTextTypeRespond(const std::string& target,
                                                  int32_t result) {
  return SendResult<SetVideoTextTypeRespond>(
      kRelayChannelSetting, kSetVideoTextTypeRespondId, target, result);
}

// Type and position are separate requests, and changing the one does not resend the other.
int ConfRelayMessage::SendSetVideoTextPositionRequest(const std::string& target,
                                                      uint32_t position) {
  SetVideoTextPositionRequest message;
  message.set_position(position);
  return SendChannel1(kSetVideoTextPositionRequestId, target, &message);
}

int ConfRelayMessage::SendSetVideoTextPositionRespond(const std::string& target,
                                                      int32_t result) {
  return SendResult<SetVideoTextPositionRespond>(
      kRelayChannelSetting, kSetVideoTextPositionRespondId, target, result);
}

int ConfRelayMessage::SendVideoShowVolumeBarRequest(const std::string& target,
                                                    bool show) {
  VideoShowVolumeBarRequest message;
  message.set_show(show);
  return SendChannel1(kVideoShowVolumeBarRequestId, target, &message);
}

int ConfRelayMessage::SendVideoShowVolumeBarRespond(const std::string& target,
                                                    int32_t result) {
  return SendResult<VideoShowVolumeBarRespond>(
      kRelayChannelSetting, kVideoShowVolumeBarRespondId, target, result);
}

// The fill mode is a bare number that the receiver gets without a check against known modes.
int ConfRelayMessage::SendChangeVideoFillModeRequest(const std::string& target,
                                                     uint32_t fill_mode) {
  ChangeVideoFillModeRequest message;
  message.set_fill_mode(fill_mode);
  return SendChannel1(kChangeVideoFillModeRequestId, target, &message);
}

int ConfRelayMessage::SendChangeVideoFillModeRespond(const std::string& target,
                                                     int32_t result) {
  return SendResult<ChangeVideoFillModeRespond>(
      kRelayChannelSetting, kChangeVideoFillModeRespondId, target, result);
}

int ConfRelayMessage::SendEnableVideoJitterRequest(const std::string& target,
                                                   bool enable) {
  EnableVideoJitterRequest message;
  message.set_enable(enable);
  return SendChannel1(kEnableVideoJitterRequestId, target, &message);
}

int ConfRelayMessage::SendEnableVideoJitterRespond(const std::string& target,
                                                   int32_t result) {
  return SendResult<EnableVideoJitterRespond>(
      kRelayChannelSetting, kEnableVideoJitterRespondId, target, result);
}

// The id names preview activity detection, which is apart from the audio activation detection
// request with its similar name.
int ConfRelayMessage::SendEnableVideoPreviewActivityDetectionRequest(
    const std::string& target,
    bool enable) {
  EnableVideoPreviewActivityDetectionRequest message;
  message.set_enable(enable);
  return SendChannel1(kEnableVideoPreviewActivityDetectionRequestId, target,
                      &message);
}

int ConfRelayMessage::SendEnableVideoPreviewActivityDetectionRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<EnableVideoPreviewActivityDetectionRespond>(
      kRelayChannelSetting, kEnableVideoPreviewActivityDetectionRespondId,
      target, result);
}

// Covers the sending direction only, as an on/off flag; what is received is chosen by type in the
// next request.
int ConfRelayMessage::SendEnableVideoSVCSendRequest(const std::string& target,
                                                    bool enable) {
  EnableVideoSVCSendRequest message;
  message.set_enable(enable);
  return SendChannel1(kEnableVideoSVCSendRequestId, target, &message);
}

int ConfRelayMessage::SendEnableVideoSVCSendRespond(const std::string& target,
                                                    int32_t result) {
  return SendResult<EnableVideoSVCSendRespond>(
      kRelayChannelSetting, kEnableVideoSVCSendRespondId, target, result);
}

// The type is passed through as a number, so there is no special value here for "off"; whether one
// exists is up to the two observers.
int ConfRelayMessage::SendSetVideoSVCReceiveTypeRequest(
    const std::string& target,
    uint32_t svc_receive_type) {
  SetVideoSVCReceiveTypeRequest message;
  message.set_svc_receive_type(svc_receive_type);
  return SendChannel1(kSetVideoSVCReceiveTypeRequestId, target, &message);
}

int ConfRelayMessage::SendSetVideoSVCReceiveTypeRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<SetVideoSVCReceiveTypeRespond>(
      kRelayChannelSetting, kSetVideoSVCReceiveTypeRespondId, target, result);
}

// A number whose meaning both ends must share; it is neither translated nor limited on the way.
int ConfRelayMessage::SendSetDegradationPreferenceRequest(
    const std::string& target,
    uint32_t degradation_preference) {
  SetDegradationPreferenceRequest message;
  message.set_degradation_preference(degradation_preference);
  return SendChannel1(kSetDegradationPreferenceRequestId, target, &message);
}

int ConfRelayMessage::SendSetDegradationPreferenceRespond(
    const std::string& target,
    int32_t result) {
  return SendResult<SetDegradationPreferenceRespond>(
      kRelayChannelSetting, kSetDegradationPreferenceRespondId, target, result);
}

// The one video setting sent as a double, so fractions such as 1.5 are kept.
int ConfRelayMessage::SendChangeQualityScaleRequest(const std::string& target,
                                                    double quality_scale) {
  ChangeQualityScaleRequest message;
  message.set_quality_scale(quality_scale);
  return SendChannel1(kChangeQualityScaleRequestId, target, &message);
}

int ConfRelayMessage::SendChangeQualityScaleRespond(const std::string& target,
                                                    int32_t result) {
  return SendResult<ChangeQualityScaleRespond>(
      kRelayChannelSetting, kChangeQualityScaleRespondId, target, result);
}

// Last of the settings requests. Like the volume bar it sends the wanted state, so a repeated call
// does not flip it back.
int ConfRelayMessage::SendVideoShowDebugInfoRequest(const std::string& target,
                                                    bool show) {
  VideoShowDebugInfoRequest message;
  message.set_show(show);
  return SendChannel1(kVideoShowDebugInfoRequestId, target, &message);
}

int ConfRelayMessage::SendVideoShowDebugInfoRespond(const std::string& target,
                                                    int32_t result) {
  return SendResult<VideoShowDebugInfoRespond>(
      kRelayChannelSetting, kVideoShowDebugInfoRespondId, target, result);
}

// From here on the messages go through SendChannel5. The channel has to agree with the switch that
// holds the id, here the one in ReceiveChannel5.
int ConfRelayMessage::SendGetPtzControlInfoRequest(const std::string& target,
                                                   uint32_t device_id) {
  GetPtzControlInfoRequest message;
  message.set_device_id(device_id);
  return SendChannel5(kGetPtzControlInfoRequestId, target, &message);
}

// The presets and limits are sent whatever the result is, so after a failure the caller still has
// to pass some values, such as an empty PtzPresetInfo and zeros. preset_info is copied, so the
// caller keeps its own.
int ConfRelayMessage::SendGetPtzControlInfoRespond(
    const std::string& target,
    int32_t result,
    const PtzPresetInfo& preset_info,
    int32_t max_pan_speed,
    int32_t max_tilt_speed,
    int32_t max_zoom_speed) {
  GetPtzControlInfoRespond message;
  message.set_result(result);
  message.mutable_preset_info()->CopyFrom(preset_info);
  message.set_max_pan_speed(max_pan_speed);
  message.set_max_tilt_speed(max_tilt_speed);
  message.set_max_zoom_speed(max_zoom_speed);
  return SendChannel5(kGetPtzControlInfoRespondId, target, &message);
}

// Starts a movement and carries no duration or end point, so ending it takes a separate
// SendPtzStopRequest. The speeds are not compared with the limits from GetPtzControlInfoRespond
// here.
int ConfRelayMessage::SendPtzStartMoveRequest(const std::string& target,
                                              uint32_t device_id,
                                              uint32_t direction,
                                              uint32_t pan_speed,
                                              uint32_t tilt_speed) {
  PtzStartMoveRequest message;
  message.set_device_id(device_id);
  message.set_direction(direction);
  message.set_pan_speed(pan_speed);
  message.set_tilt_speed(tilt_speed);
  return SendChannel5(kPtzStartMoveRequestId, target, &message);
}

// The PTZ channel is named explicitly, since SendResult does not go through SendChannel5.
int ConfRelayMessage::SendPtzStartMoveRespond(const std::string& target,
                                              int32_t result) {
  return SendResult<PtzStartMoveRespond>(
      kRelayChannelPtz, kPtzStartMoveRespondId, target, result);
}

// A zoom also runs without a stated end. Zooming in is zoom_out false, not a negative speed.
int ConfRelayMessage::SendPtzStartZoomRequest(const std::string& target,
                                              uint32_t device_id,
                                              bool zoom_out,
                                              int32_t zoom_speed) {
  PtzStartZoomRequest message;
  message.set_device_id(device_id);
  message.set_zoom_out(zoom_out);
  message.set_zoom_speed(zoom_speed);
  return SendChannel5(kPtzStartZoomRequestId, target, &message);
}

int ConfRelayMessage::SendPtzStartZoomRespond(const std::string& target,
                                              int32_t result) {
  return SendResult<PtzStartZoomRespond>(
      kRelayChannelPtz, kPtzStartZoomRespondId, target, result);
}

// One request for both kinds of motion: it names only the device, so a caller cannot ask to end
// the zoom and let the move go on.
int ConfRelayMessage::SendPtzStopRequest(const std::string& target,
                                         uint32_t device_id) {
  PtzStopRequest message;
  message.set_device_id(device_id);
  return SendChannel5(kPtzStopRequestId, target, &message);
}

int ConfRelayMessage::SendPtzStopRespond(const std::string& target,
                                         int32_t result) {
  return SendResult<PtzStopRespond>(kRelayChannelPtz, kPtzStopRespondId, target,
                                    result);
}

// Sends the token and the name as two separate strings of the same type. Swapping them would
// compile, and later goto requests would then carry a token the receiver does not know.
int ConfRelayMessage::SendSetPtzPresetRequest(const std::string& target,
                                              uint32_t device_id,
                                              const std::string& token,
                                              const std::string& name,
                                              bool is_default) {
  SetPtzPresetRequest message;
  message.set_device_id(device_id);
  message.set_token(token);
  message.set_name(name);
  message.set_is_default(is_default);
  return SendChannel5(kSetPtzPresetRequestId, target, &message);
}

int ConfRelayMessage::SendSetPtzPresetRespond(const std::string& target,
                                              int32_t result) {
  return SendResult<SetPtzPresetRespond>(
      kRelayChannelPtz, kSetPtzPresetRespondId, target, result);
}

// The token must be one that the other side knows, for example from the preset info it returned.
// It is not looked up here, so an unknown one is sent all the same.
int ConfRelayMessage::SendGotoPtzPresetRequest(const std::string& target,
                                               uint32_t device_id,
                                               const std::string& token) {
  GotoPtzPresetRequest message;
  message.set_device_id(device_id);
  message.set_token(token);
  return SendChannel5(kGotoPtzPresetRequestId, target, &message);
}

int ConfRelayMessage::SendGotoPtzPresetRespond(const std::string& target,
                                               int32_t result) {
  return SendResult<GotoPtzPresetRespond>(
      kRelayChannelPtz, kGotoPtzPresetRespondId, target, result);
}

// Has the same fields as the goto request; the id decides whether the preset is used or cleaned
// up. One call names one preset, so several presets take several calls.
int ConfRelayMessage::SendCleanUpPtzPresetRequest(const std::string& target,
                                                  uint32_t device_id,
                                                  const std::string& token) {
  CleanUpPtzPresetRequest message;
  message.set_device_id(device_id);
  message.set_token(token);
  return SendChannel5(kCleanUpPtzPresetRequestId, target, &message);
}

// Contains neither device nor token. A requester that cleans up several presets at once gets
// several results and cannot tell from the messages which preset each belongs to.
int ConfRelayMessage::SendCleanUpPtzPresetRespond(const std::string& target,
                                                  int32_t result) {
  return SendResult<CleanUpPtzPresetRespond>(
      kRelayChannelPtz, kCleanUpPtzPresetRespondId, target, result);
}

}  // namespace conf
