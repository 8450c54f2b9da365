/*
 * Answers another participant's requests to read or change this client's settings and to steer its
 * cameras. A handler first asks control_ whether the sender is entitled and drops the request
 * silently if not; then it checks the values, calls control_ and sends the result back through
 * relay_message_. Setting changes pass through HandleSetting and are answered on channel 1; camera
 * commands end in AnswerPtz on channel 5. The snapshot and the PTZ information build answers of
 * their own. Presets and serial records are loaded from control_, changed in a local copy and
 * stored back.
 */
#include "meeting/conference/common/remote_setting_responder.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "meeting/common/error_codes.h"
#include "meeting/conference/common/remote_setting_snapshot.h"

namespace conf {

namespace {

// Only these exact rates are accepted; a value in between, such as 100000, is refused.
constexpr uint32_t kOfferedBaudRates[] = {110,   300,    600,    1200,  2400,
                                          4800,  9600,   14400,  19200, 38400,
                                          57600, 115200, 128000, 256000};

// Value sets of the requests.
constexpr uint32_t kMaxCodecMode = 4;     // Opus ... L16
// Delay modes count from 1, so a request that carries 0 is refused rather than read as the
// shortest delay.
constexpr uint32_t kMinDelayMode = 1;     // 60 ms
constexpr uint32_t kMaxDelayMode = 3;     // 120 ms
constexpr uint32_t kMaxIoMode = 2;        // reliable
constexpr uint32_t kMaxPixelFormat = 15;  // BGRA
constexpr int32_t kMinTextType = -1;      // no text
constexpr int32_t kMaxTextType = 5;
constexpr uint32_t kMaxTextPosition = 8;  // center
constexpr uint32_t kMaxFillMode = 2;
constexpr uint32_t kMaxSvcReceiveType = 3;
constexpr uint32_t kMinDegradationPreference = 1;
constexpr uint32_t kMaxDegradationPreference = 3;
constexpr int32_t kPtzProtocolNone = -1;
constexpr int32_t kMaxPtzProtocol = 3;  // Pelco-D
constexpr uint32_t kMaxPtzDirection = 7;
// Accepted in a zoom request besides the real speeds 0 to kMaxPtzSpeed.
constexpr int32_t kNoZoomSpeed = -1;

// Device kinds with a preset store: local capture cameras and IP cameras.
constexpr uint32_t kCaptureCameraKind = 0;
constexpr uint32_t kIpCameraKind = 2;

// For a device of another kind the preset handlers differ: the information request answers an
// empty list, setting or going to a preset answers FAILED, and cleaning up answers 0.
bool HasPresetStore(uint32_t device_id) {
  const uint32_t kind = VideoDeviceKind(device_id);
  return kind == kCaptureCameraKind || kind == kIpCameraKind;
}

// Both ends are included, and NaN and the infinities are refused. The lower end is the caller's:
// -0.5 passes as a quality scale (low -1.0) but not as a volume (low 0.0).
bool InUnitRange(double value, double low) {
  return std::isfinite(value) && value >= low && value <= 1.0;
}

bool ValidDimension(uint32_t value) {
  return value >= 1 && value <= kMaxVideoDimension;
}

// The lower bound of 1 and the finite check also protect the conversion to whole frames in
// OnChangeRemoteFpsRequest: the result is at least 1 and the cast is defined.
bool ValidFrameRate(float fps) {
  return std::isfinite(fps) && fps >= 1 && fps <= kMaxVideoFrameRate;
}

// Counts bytes, not characters, so text outside ASCII reaches the limit with fewer characters.
// Empty text passes; a caller that needs some text has to check that itself, as ApplySetPreset
// does for the token.
bool ValidText(const std::string& text) {
  return text.size() <= kMaxRelayTextBytes;
}

// The highest pan, tilt and zoom speed steps of a serial protocol.
void SerialSpeedLimits(int32_t protocol, int32_t limits[3]) {
  // An unknown protocol gives -1 in all three places. That differs from the 0, 0, 0 which
  // OnGetPtzControlInfoRequest sends when the device has no serial setting at all.
  switch (protocol) {
    case 0:  // TAC
    case 2:  // Pelco-P
    case 3:  // Pelco-D
      limits[0] = 63;
      limits[1] = 63;
      limits[2] = -1;
      return;
    case 1:  // VISCA
      limits[0] = 24;
      limits[1] = 23;
      limits[2] = 7;
      return;
    default:
      limits[0] = limits[1] = limits[2] = -1;
  }
}

}  // namespace

// An exact match against the list, with no rounding to the nearest rate.
bool IsOfferedBaudRate(uint32_t baud_rate) {
  return std::find(std::begin(kOfferedBaudRates), std::end(kOfferedBaudRates),
                   baud_rate) != std::end(kOfferedBaudRates);
}

// The handlers use both pointers without a null check, so they must be set and stay valid for as
// long as requests can arrive. The relay is given this object as its receiver, which ties it to
// this object's address.
RemoteSettingResponder::RemoteSettingResponder(
    RemoteSettingControl* control,
    SerialPortEnumerator* serial_ports)
    : control_(control), serial_ports_(serial_ports), relay_message_(this) {}

RemoteSettingResponder::~RemoteSettingResponder() = default;

// Asked again for each request and not remembered here, so a participant who loses the right is
// refused from the next request on.
bool RemoteSettingResponder::Entitled(const std::string& sender) {
  return control_->IsEntitledToRemoteSetting(sender);
}

// Since the message type is shared, answer_id is what tells the requester which request the result
// belongs to.
void RemoteSettingResponder::AnswerSetting(const std::string& sender,
                                           uint32_t answer_id,
                                           int32_t result) {
  // Every channel-1 answer but the snapshot has this one shape.
  ChangeAudioDeviceRespond answer;
  answer.set_result(result);
  relay_message_.SendChannel1(answer_id, sender, &answer);
}

// The channel-5 counterpart of AnswerSetting: one message type carries the result for the camera
// commands, told apart by answer_id.
void RemoteSettingResponder::AnswerPtz(const std::string& sender,
                                       uint32_t answer_id,
                                       int32_t result) {
  PtzStopRespond answer;
  answer.set_result(result);
  relay_message_.SendChannel5(answer_id, sender, &answer);
}

// Runs one setting change. The caller computes `valid` before the entitlement is checked, so that
// expression must have no side effects; all work belongs in `apply`, which runs at most once and
// only for an entitled sender with valid values. A volume of 1.5, for example, is answered with
// CP_INVALID_PARAM and control_ is not asked to change anything. `apply` is called before this
// returns, so the handlers' lambdas may capture their parameters by reference.
template <typename Apply>
void RemoteSettingResponder::HandleSetting(const std::string& sender,
                                           uint32_t answer_id,
                                           bool valid,
                                           Apply apply) {
  if (Entitled(sender))
    AnswerSetting(sender, answer_id,
                  valid ? apply() : common::CP_INVALID_PARAM);
}

// Follows the same rules as HandleSetting; only the answer goes out on channel 5.
template <typename Apply>
void RemoteSettingResponder::HandlePtz(const std::string& sender,
                                       uint32_t answer_id,
                                       bool valid,
                                       Apply apply) {
  if (Entitled(sender))
    AnswerPtz(sender, answer_id, valid ? apply() : common::CP_INVALID_PARAM);
}

void RemoteSettingResponder::OnGetRemoteSettingRequest(
    const std::string& sender) {
  // This check comes before the settings are gathered, so nothing is collected for a sender who
  // may not see it.
  if (!Entitled(sender))
    return;
  const LocalAudioState audio = control_->GetLocalAudioState();
  LocalVideoState video;
  // Outside a conference the video state is not filled in. The snapshot builder then gets a null
  // pointer in its place, and the audio state and the serial ports are still reported.
  const bool in_conference = control_->GetLocalVideoState(&video);
  relay_message_.SendGetRemoteSettingRespond(
      sender,
      BuildRemoteSettingSnapshot(audio, in_conference ? &video : nullptr,
                                 serial_ports_->EnumerateSerialPorts()));
}

// Audio.

void RemoteSettingResponder::OnChangeAudioDeviceRequest(
    const std::string& sender,
    bool is_input,
    const std::string& device_guid) {
  // The guid is not checked here. Whether such a device exists is for control_ to find out, and
  // its code becomes the answer.
  HandleSetting(sender, kChangeAudioDeviceRespondId, true, [&] {
    return is_input ? control_->ChangeAudioInputDevice(device_guid)
                    : control_->ChangeAudioOutputDevice(device_guid);
  });
}

void RemoteSettingResponder::OnMuteAudioRequest(const std::string& sender,
                                                bool is_input,
                                                bool mute) {
  // The microphone is muted as by hand, so that automatic unmuting keeps off.
  HandleSetting(sender, kMuteAudioRespondId, true, [&] {
    return is_input ? control_->AudioInputMute(mute, true)
                    : control_->AudioOutputMute(mute);
  });
}

void RemoteSettingResponder::OnChangeAudioVolumeRequest(
    const std::string& sender,
    bool is_input,
    double volume) {
  // Volumes run from 0.0 to 1.0 with both ends allowed; 1.01 is refused, not clamped.
  HandleSetting(sender, kChangeAudioVolumeRespondId, InUnitRange(volume, 0.0),
                [&] {
                  return is_input ? control_->ChangeAudioInputVolume(volume)
                                  : control_->ChangeAudioOutputVolume(volume);
                });
}

void RemoteSettingResponder::OnChangeAudioTonesRequest(
    const std::string& sender,
    int32_t tones) {
  // The range is symmetric around 0, the value for no shift, and includes both limits.
  HandleSetting(sender, kChangeAudioTonesRespondId,
                tones >= -kMaxToneSemitones && tones <= kMaxToneSemitones,
                [&] { return control_->SetToneAdjustment(tones); });
}

void RemoteSettingResponder::OnSetAutoUseNewAudioDeviceRequest(
    const std::string& sender,
    bool is_input,
    bool auto_use) {
  HandleSetting(sender, kSetAutoUseNewAudioDeviceRespondId, true, [&] {
    return is_input ? control_->UseNewAudioInputDevice(auto_use)
                    : control_->UseNewAudioOutputDevice(auto_use);
  });
}

void RemoteSettingResponder::OnChangeAudioCodecTypeDelayModeRequest(
    const std::string& sender,
    uint32_t codec_type,
    uint32_t delay_mode) {
  // Both values must be valid, because they are applied together in one call. Codec 4 with delay
  // mode 3 passes; codec 4 with delay mode 0 changes neither.
  HandleSetting(
      sender, kChangeAudioCodecTypeDelayModeRespondId,
      codec_type <= kMaxCodecMode && delay_mode >= kMinDelayMode &&
          delay_mode <= kMaxDelayMode,
      [&] { return control_->SetAudioCodecType(codec_type, delay_mode); });
}

void RemoteSettingResponder::OnChangeAudioEchoControlRequest(
    const std::string& sender,
    bool enable) {
  // A switch has no value out of range, so `valid` is simply true here and in the other on/off
  // handlers.
  HandleSetting(sender, kChangeAudioEchoControlRespondId, true,
                [&] { return control_->EnableEchoControlMode(enable); });
}

void RemoteSettingResponder::OnChangeAudioNoiseSuppressionRequest(
    const std::string& sender,
    bool enable) {
  HandleSetting(sender, kChangeAudioNoiseSuppressionRespondId, true,
                [&] { return control_->EnableNoiseSuppression(enable); });
}

void RemoteSettingResponder::OnChangeAudioAutomaticGainControlRequest(
    const std::string& sender,
    bool enable) {
  HandleSetting(sender, kChangeAudioAutomaticGainControlRespondId, true,
                [&] { return control_->EnableAutomaticGainControl(enable); });
}

void RemoteSettingResponder::OnChangeAudioActivationDetectionRequest(
    const std::string& sender,
    bool enable) {
  HandleSetting(sender, kChangeAudioActivationDetectionRespondId, true, [&] {
    return control_->EnableVoiceActivationDetection(enable);
  });
}

void RemoteSettingResponder::OnChangeAudioHighPassFilterRequest(
    const std::string& sender,
    bool enable) {
  HandleSetting(sender, kChangeAudioHighPassFilterRespondId, true,
                [&] { return control_->EnableHighPassFilter(enable); });
}

void RemoteSettingResponder::OnChangeAudioComfortableNoiseRequest(
    const std::string& sender,
    bool enable) {
  HandleSetting(sender, kChangeAudioComfortableNoiseRespondId, true,
                [&] { return control_->EnableComfortableNoise(enable); });
}

void RemoteSettingResponder::OnChangeAudioIOModeRequest(
    const std::string& sender,
    uint32_t io_mode) {
  // The mode is unsigned, so only the upper bound needs a check.
  HandleSetting(sender, kChangeAudioIOModeRespondId, io_mode <= kMaxIoMode,
                [&] { return control_->SetAudioIoMode(io_mode); });
}

void RemoteSettingResponder::OnAudioResetRequest(const std::string& sender) {
  // Every step is applied; the first failure is what the answer reports.
  // Comfortable noise, devices, volumes, mutes, the auto-use options and the
  // tone adjustment stay as they are.
  HandleSetting(sender, kAudioResetRespondId, true, [&] {
    // A braced list is evaluated completely and from left to right, so a failing step does not
    // keep the later ones from running. Joining the calls with || or returning early would leave
    // the reset half done.
    const int results[] = {
        control_->SetAudioCodecType(1, 3),  // iSAC, 120 ms
        control_->EnableEchoControlMode(true),
        control_->EnableNoiseSuppression(true),
        control_->EnableAutomaticGainControl(true),
        control_->EnableVoiceActivationDetection(true),
        control_->EnableHighPassFilter(true),
        control_->SetAudioIoMode(0),
    };
    // Results are scanned in call order: 0, -5, 0, -7 is answered with -5, although the steps
    // after it were applied too.
    for (int step : results) {
      if (step != 0)
        return step;
    }
    return 0;
  });
}

// Video devices.

void RemoteSettingResponder::OnDisableVideoRequest(const std::string& sender,
                                                   uint32_t device_id,
                                                   bool disable) {
  // The device id is passed on unchecked, as in the other video handlers; the code control_
  // returns for it is what the requester sees.
  HandleSetting(sender, kDisableVideoRespondId, true, [&] {
    return control_->DisableVideoDevice(device_id, disable);
  });
}

void RemoteSettingResponder::OnChangeVideoRenameRequest(
    const std::string& sender,
    uint32_t device_id,
    const std::string& name) {
  // Only the length is limited here. An empty name reaches control_, which decides what to do with
  // it.
  HandleSetting(sender, kChangeVideoRenameRespondId, ValidText(name), [&] {
    return control_->ChangeVideoDeviceName(device_id, name);
  });
}

void RemoteSettingResponder::OnChangeVideoShowNameRequest(
    const std::string& sender,
    uint32_t device_id,
    const std::string& name) {
  HandleSetting(sender, kChangeVideoShowNameRespondId, ValidText(name),
                [&] { return control_->ChangeVideoShowName(device_id, name); });
}

void RemoteSettingResponder::OnChangeVideoMainDeviceRequest(
    const std::string& sender,
    uint32_t device_id) {
  HandleSetting(sender, kChangeVideoMainDeviceRespondId, true,
                [&] { return control_->SwitchMainVideo(device_id); });
}

void RemoteSettingResponder::OnDisablePreviewVideoRequest(
    const std::string& sender,
    uint32_t device_id,
    bool disable) {
  HandleSetting(sender, kDisablePreviewVideoRespondId, true, [&] {
    return control_->DisableRemotePreviewVideo(device_id, disable);
  });
}

void RemoteSettingResponder::OnChangeLocalResolutionRequest(
    const std::string& sender,
    uint32_t device_id,
    uint32_t width,
    uint32_t height,
    float fps,
    uint32_t pixel_format) {
  // Pixel format 0 is refused, so the accepted values are 1 to 15. These are limits on single
  // values; whether the camera offers the combination is left to control_.
  const bool valid = ValidDimension(width) && ValidDimension(height) &&
                     ValidFrameRate(fps) && pixel_format >= 1 &&
                     pixel_format <= kMaxPixelFormat;
  HandleSetting(sender, kChangeLocalResolutionRespondId, valid, [&] {
    VideoCaptureFormat format;
    format.width = width;
    format.height = height;
    format.fps = fps;
    format.pixel_format = pixel_format;
    return control_->ChangeVideoFormat(device_id, format);
  });
}

void RemoteSettingResponder::OnChangeRemoteResolutionRequest(
    const std::string& sender,
    uint32_t device_id,
    uint32_t width,
    uint32_t height) {
  // The size the video is sent in, as opposed to the capture format above; frame rate and pixel
  // format are not touched.
  HandleSetting(sender, kChangeRemoteResolutionRespondId,
                ValidDimension(width) && ValidDimension(height), [&] {
                  return control_->ChangeVideoEncodeResolution(device_id, width,
                                                               height);
                });
}

void RemoteSettingResponder::OnChangeRemoteFpsRequest(const std::string& sender,
                                                      uint32_t device_id,
                                                      float fps) {
  // The whole frames per second, the fraction dropped.
  HandleSetting(sender, kChangeRemoteFpsRespondId, ValidFrameRate(fps), [&] {
    // For example, 29.97 becomes 29 and 1.9 becomes 1.
    return control_->ChangeVideoEncodeFps(device_id,
                                          static_cast<uint32_t>(fps));
  });
}

void RemoteSettingResponder::OnChangeRemoteQualityRequest(
    const std::string& sender,
    uint32_t device_id,
    uint32_t quality) {
  // Quality 0 is a valid value; only the upper end is limited.
  HandleSetting(
      sender, kChangeRemoteQualityRespondId, quality <= kMaxVideoQuality,
      [&] { return control_->ChangeVideoEncodeQuality(device_id, quality); });
}

// Applies a serial PTZ line in a fixed order: check the values, load the record, store the changed
// record, close the control, open it again. The result is 0 or the code of the step that ended it,
// and OnSetSerialPTZInfoRequest sends it as the answer.
int RemoteSettingResponder::ApplySerialPtz(uint32_t device_id,
                                           int32_t protocol,
                                           const std::string& com_port,
                                           uint32_t baud_rate,
                                           uint32_t address) {
  // Has to come before the range check, which would refuse -1. The port, baud rate and address are
  // ignored in this case, and the stored record is removed along with the open control.
  if (protocol == kPtzProtocolNone)
    return control_->ClearPtzSerialSetting(device_id, true);
  // A port name from another participant is used only when it names one of
  // this machine's serial ports.
  if (protocol < 0 || protocol > kMaxPtzProtocol ||
      !IsOfferedBaudRate(baud_rate) || address > kMaxPtzAddress ||
      !serial_ports_->IsSerialPort(com_port)) {
    // Nothing has been loaded or created yet, so a refused request leaves the device's record and
    // its open control as they were.
    return common::CP_INVALID_PARAM;
  }
  RemotePtzSerialSetting setting;
  // With `create` set, a device without a record gets one with the defaults, so false here means
  // that the device cannot have a serial setting.
  if (!control_->GetPtzSerialSetting(device_id, true, &setting))
    return common::FAILED;
  // A request that changes nothing succeeds without reopening the control, so repeating it does
  // not interrupt a camera in use.
  if (setting.protocol == protocol && setting.com_port == com_port &&
      setting.baud_rate == baud_rate && setting.address == address) {
    return 0;
  }
  // Only the local copy changes here; the stored record follows with StorePtzSerialSetting.
  setting.protocol = protocol;
  setting.com_port = com_port;
  setting.baud_rate = baud_rate;
  setting.address = address;
  // If storing fails, the function returns before the control is closed, so the camera keeps
  // running on its old line.
  if (const int result = control_->StorePtzSerialSetting(device_id, setting))
    return result;
  // Reopen the camera's control with the new line parameters.
  control_->ClearPtzSerialSetting(device_id, false);
  // SetPtzSerialSetting opens the control from the stored record, which is why the record is
  // stored first and the close above passes false for `forget`. The result of the close is not
  // reported; the answer is that of the opening. If the opening fails, the new record stays
  // stored.
  return control_->SetPtzSerialSetting(device_id, false);
}

void RemoteSettingResponder::OnSetSerialPTZInfoRequest(
    const std::string& sender,
    uint32_t device_id,
    int32_t protocol,
    const std::string& com_port,
    uint32_t baud_rate,
    uint32_t address) {
  // `valid` is true because ApplySerialPtz checks the values itself: which checks apply depends on
  // the protocol. Its CP_INVALID_PARAM reaches the requester in the same way.
  HandleSetting(sender, kSetSerialPTZInfoRespondId, true, [&] {
    return ApplySerialPtz(device_id, protocol, com_port, baud_rate, address);
  });
}

// Captions and video windows.

void RemoteSettingResponder::OnSetVideoTextTypeRequest(
    const std::string& sender,
    int32_t text_type) {
  // Signed, so both ends are checked: -1 passes as "no text", while -2 and 6 are refused.
  HandleSetting(sender, kSetVideoTextTypeRespondId,
                text_type >= kMinTextType && text_type <= kMaxTextType,
                [&] { return control_->SetVideoTextType(text_type); });
}

void RemoteSettingResponder::OnSetVideoTextPositionRequest(
    const std::string& sender,
    uint32_t position) {
  // Positions 0 to 8 are valid. Only the position is sent; the rest of the caption configuration
  // stays as stored.
  HandleSetting(sender, kSetVideoTextPositionRespondId,
                position <= kMaxTextPosition,
                [&] { return control_->SetVideoTextPosition(position); });
}

void RemoteSettingResponder::OnVideoShowVolumeBarRequest(
    const std::string& sender,
    bool show) {
  HandleSetting(sender, kVideoShowVolumeBarRespondId, true,
                [&] { return control_->DisplayVideoVolumeBar(show); });
}

void RemoteSettingResponder::OnChangeVideoFillModeRequest(
    const std::string& sender,
    uint32_t fill_mode) {
  // Modes 0, 1 and 2 are accepted.
  HandleSetting(sender, kChangeVideoFillModeRespondId,
                fill_mode <= kMaxFillMode,
                [&] { return control_->SetVideoFillWindowMode(fill_mode); });
}

// Video engine options.

void RemoteSettingResponder::OnEnableVideoJitterRequest(
    const std::string& sender,
    bool enable) {
  HandleSetting(sender, kEnableVideoJitterRespondId, true,
                [&] { return control_->EnableVideoJitter(enable); });
}

void RemoteSettingResponder::OnEnableVideoPreviewActivityDetectionRequest(
    const std::string& sender,
    bool enable) {
  HandleSetting(
      sender, kEnableVideoPreviewActivityDetectionRespondId, true,
      [&] { return control_->EnablePreviewActivityDetection(enable); });
}

void RemoteSettingResponder::OnEnableVideoSVCSendRequest(
    const std::string& sender,
    bool enable) {
  HandleSetting(sender, kEnableVideoSVCSendRespondId, true,
                [&] { return control_->EnableSVCSend(enable); });
}

void RemoteSettingResponder::OnSetVideoSVCReceiveTypeRequest(
    const std::string& sender,
    uint32_t svc_receive_type) {
  // Type 0 is valid here, unlike the degradation preference below.
  HandleSetting(sender, kSetVideoSVCReceiveTypeRespondId,
                svc_receive_type <= kMaxSvcReceiveType,
                [&] { return control_->SetSVCRecvType(svc_receive_type); });
}

void RemoteSettingResponder::OnSetDegradationPreferenceRequest(
    const std::string& sender,
    uint32_t degradation_preference) {
  // The values start at 1, so 0 is refused along with anything above 3.
  HandleSetting(
      sender, kSetDegradationPreferenceRespondId,
      degradation_preference >= kMinDegradationPreference &&
          degradation_preference <= kMaxDegradationPreference,
      [&] {
        return control_->SetDegradationPreference(degradation_preference);
      });
}

void RemoteSettingResponder::OnChangeQualityScaleRequest(
    const std::string& sender,
    double quality_scale) {
  // The scale may be negative, down to and including -1.0, so it cannot share the lower bound of
  // the volumes.
  HandleSetting(sender, kChangeQualityScaleRespondId,
                InUnitRange(quality_scale, -1.0),
                [&] { return control_->SetQualityScale(quality_scale); });
}

void RemoteSettingResponder::OnVideoShowDebugInfoRequest(
    const std::string& sender,
    bool show) {
  HandleSetting(sender, kVideoShowDebugInfoRespondId, true,
                [&] { return control_->ShowVideoDebugInfo(show); });
}

// Camera control.

void RemoteSettingResponder::OnGetPtzControlInfoRequest(
    const std::string& sender,
    uint32_t device_id) {
  // Does not use HandlePtz because the answer carries presets and speed limits. An entitled
  // requester gets a result of 0 even when there is nothing to report; the lists and limits are
  // then empty or zero.
  if (!Entitled(sender))
    return;
  PtzPresetInfo presets;
  if (HasPresetStore(device_id) &&
      !control_->LoadPtzPresets(device_id, &presets)) {
    // Whatever a failed load left in the message is dropped, so that the answer carries either a
    // loaded store or an empty one.
    presets.Clear();
  }
  // The zeros remain for a device without a serial setting. An IP camera is therefore answered
  // with its presets and 0, 0, 0, and a capture camera set to VISCA with 24, 23, 7.
  int32_t limits[3] = {0, 0, 0};
  RemotePtzSerialSetting setting;
  // `create` is false so that merely asking does not leave a default record behind. The kind is
  // tested first, so control_ is not asked about other devices.
  if (VideoDeviceKind(device_id) == kCaptureCameraKind &&
      control_->GetPtzSerialSetting(device_id, false, &setting)) {
    SerialSpeedLimits(setting.protocol, limits);
  }
  relay_message_.SendGetPtzControlInfoRespond(sender, 0, presets, limits[0],
                                              limits[1], limits[2]);
}

void RemoteSettingResponder::OnPtzStartMoveRequest(const std::string& sender,
                                                   uint32_t device_id,
                                                   uint32_t direction,
                                                   uint32_t pan_speed,
                                                   uint32_t tilt_speed) {
  // Speeds are checked against the general maximum, not against the protocol's own steps from
  // SerialSpeedLimits.
  HandlePtz(sender, kPtzStartMoveRespondId,
            direction <= kMaxPtzDirection && pan_speed <= kMaxPtzSpeed &&
                tilt_speed <= kMaxPtzSpeed,
            [&] {
              return control_->PtzStartMove(device_id, direction, pan_speed,
                                            tilt_speed);
            });
}

void RemoteSettingResponder::OnPtzStartZoomRequest(const std::string& sender,
                                                   uint32_t device_id,
                                                   bool zoom_out,
                                                   int32_t zoom_speed) {
  // The maximum is cast to a signed type on purpose. Compared as unsigned, a zoom_speed of -1
  // would turn into 4294967295 and be refused.
  HandlePtz(
      sender, kPtzStartZoomRespondId,
      zoom_speed >= kNoZoomSpeed &&
          zoom_speed <= static_cast<int32_t>(kMaxPtzSpeed),
      [&] { return control_->PtzStartZoom(device_id, zoom_out, zoom_speed); });
}

void RemoteSettingResponder::OnPtzStopRequest(const std::string& sender,
                                              uint32_t device_id) {
  // There is nothing to validate: an entitled sender's stop is handed to control_ for any device
  // id, and -1 comes back when the camera has no open control.
  HandlePtz(sender, kPtzStopRespondId, true,
            [&] { return control_->PtzStop(device_id); });
}

// Sets a preset on the camera and records it in the user settings. All checks come before the
// camera is addressed, and the store is saved only after the camera command succeeded, so the
// settings do not list a preset whose command failed.
int RemoteSettingResponder::ApplySetPreset(uint32_t device_id,
                                           const std::string& token,
                                           const std::string& name,
                                           bool is_default) {
  if (!HasPresetStore(device_id))
    return common::FAILED;
  // The token is the key in the store and must not be empty; the name is only a label and may be.
  if (token.empty() || !ValidText(token) || !ValidText(name))
    return common::CP_INVALID_PARAM;
  PtzPresetInfo presets;
  // A camera without a store starts from an empty one, so its first preset also creates the store.
  if (!control_->LoadPtzPresets(device_id, &presets))
    presets.Clear();
  // A peer cannot grow the store without bound.
  if (!presets.preset_map().count(token) &&
      static_cast<size_t>(presets.preset_map_size()) >= kMaxPtzPresets) {
    // Only a new token is refused in a full store; an existing one can still be renamed or set
    // again, since that does not add an entry.
    return common::FAILED;
  }
  // A failure such as -1 for a camera without an open control is answered as it is, and the stored
  // presets stay unchanged.
  if (const int result = control_->PtzSetPreset(device_id, token, name))
    return result;
  (*presets.mutable_preset_map())[token] = name;
  // Saving a preset as not default also withdraws its earlier default role. With default "1",
  // saving "2" as not default keeps "1"; saving "1" itself as not default leaves the camera
  // without a default.
  if (is_default)
    presets.set_default_position(token);
  else if (presets.default_position() == token)
    presets.clear_default_position();
  // Replaces the whole store, which is why the existing presets were loaded first. Saving reports
  // no result, so the 0 below stands for the camera command.
  control_->SavePtzPresets(device_id, presets);
  return 0;
}

void RemoteSettingResponder::OnSetPtzPresetRequest(const std::string& sender,
                                                   uint32_t device_id,
                                                   const std::string& token,
                                                   const std::string& name,
                                                   bool is_default) {
  // The checks are inside ApplySetPreset, because a device without a preset store has to be
  // answered with FAILED before the texts are judged.
  HandlePtz(sender, kSetPtzPresetRespondId, true,
            [&] { return ApplySetPreset(device_id, token, name, is_default); });
}

void RemoteSettingResponder::OnGotoPtzPresetRequest(const std::string& sender,
                                                    uint32_t device_id,
                                                    const std::string& token) {
  if (!Entitled(sender))
    return;
  PtzPresetInfo presets;
  // Remains the answer when the device has no preset store, when loading fails and when the token
  // is unknown; the camera is not addressed in those cases.
  int result = common::FAILED;
  if (HasPresetStore(device_id) &&
      control_->LoadPtzPresets(device_id, &presets)) {
    // The request carries only the token. The name passed to the camera comes from the store, so
    // only presets recorded there can be reached.
    const auto preset = presets.preset_map().find(token);
    if (preset != presets.preset_map().end())
      result = control_->PtzGotoPreset(device_id, token, preset->second);
  }
  AnswerPtz(sender, kGotoPtzPresetRespondId, result);
}

void RemoteSettingResponder::OnCleanUpPtzPresetRequest(
    const std::string& sender,
    uint32_t device_id,
    const std::string& token) {
  // Removes a preset from the store only; no command goes to the camera.
  if (!Entitled(sender))
    return;
  PtzPresetInfo presets;
  if (HasPresetStore(device_id) &&
      control_->LoadPtzPresets(device_id, &presets)) {
    // erase returns the number of entries removed, 0 or 1, which tells a real removal from an
    // unknown token.
    const bool removed = presets.mutable_preset_map()->erase(token) > 0;
    const bool was_default = presets.default_position() == token;
    // Checked apart from the removal, so a default that names a preset no longer in the map is
    // cleared as well.
    if (was_default)
      presets.clear_default_position();
    // Saving writes the user settings, so it is skipped when neither the map nor the default
    // changed.
    if (removed || was_default)
      control_->SavePtzPresets(device_id, presets);
  }
  // The answer is 0 even when there was nothing to remove, so repeating the request gives the same
  // result.
  AnswerPtz(sender, kCleanUpPtzPresetRespondId, 0);
}

}  // namespace conf
