// Drives the remote-setting responder with arbitrary relay requests, as an
// entitled or a stranger sender, against a recording control that fails or
// succeeds on demand. Invariants: every value that reaches the control lies
// in the range the responder checks; a stranger changes nothing and gets no
// answer; each answer is one envelope on the request's channel with the
// request's id plus one, and it decodes in the requester's codec; a camera's
// preset store never passes its bound.
//
// Input: records of [flags][length][length bytes of RelaySubMessage], flags
// bit 0 channel 5 (else 1), bit 1 stranger sender, bit 2 the control fails.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <google/protobuf/stubs/logging.h>
#include "meeting/conference/common/pb/relay_message.pb.h"
#include "meeting/conference/common/remote_setting_responder.h"
#include "meeting/conference/common/remote_setting_snapshot.h"

namespace {

// Prints the broken rule and aborts, so the fuzzer records the input as a crash. Unlike assert, it
// also works in builds that define NDEBUG.
void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// StorePtzSerialSetting compares against this same array, so a port name that was not enumerated
// here stops the run.
const char* const kPorts[] = {"/dev/ttyS0", "/dev/ttyUSB1"};

class FakePorts : public conf::SerialPortEnumerator {
 public:
  std::vector<std::string> EnumerateSerialPorts() override {
    return {std::begin(kPorts), std::end(kPorts)};
  }
};

// Both ends are included, while NaN and the infinities fail: for 0 to 1, a volume of 1.0 passes
// and 1.01 does not.
bool FiniteIn(double value, double low, double high) {
  return std::isfinite(value) && value >= low && value <= high;
}

// The limit counts bytes, not characters, and a text of exactly the limit fits.
bool TextFits(const std::string& text) {
  return text.size() <= conf::kMaxRelayTextBytes;
}

// Checks the bounds of every value it is handed and counts the calls.
class BoundsControl : public conf::RemoteSettingControl {
 public:
  // Counts before it looks at the result, so a call that is told to fail still shows up as having
  // reached the control.
  int Applied() {
    ++applied;
    return fail ? -1 : 0;
  }

  // Does not count as a call, because the question may be asked about a stranger, for whom the
  // counter must stand still.
  bool IsEntitledToRemoteSetting(const std::string& account) override {
    return account == "peer";
  }
  conf::LocalAudioState GetLocalAudioState() override {
    // Reads count like changes, so a request from a stranger that merely looks at the audio state
    // also breaks the invariant.
    ++applied;
    return {};
  }
  bool GetLocalVideoState(conf::LocalVideoState* /*state*/) override {
    // The state is left as the caller passed it, even when the result is true.
    ++applied;
    return !fail;
  }
  int ChangeAudioOutputDevice(const std::string& /*guid*/) override {
    return Applied();
  }
  int ChangeAudioInputDevice(const std::string& /*guid*/) override {
    return Applied();
  }
  int AudioOutputMute(bool /*mute*/) override { return Applied(); }
  int AudioInputMute(bool /*mute*/, bool is_manual) override {
    Require(is_manual, "remote mute is manual");
    return Applied();
  }
  int ChangeAudioOutputVolume(double volume) override {
    Require(FiniteIn(volume, 0, 1), "output volume");
    return Applied();
  }
  int ChangeAudioInputVolume(double volume) override {
    Require(FiniteIn(volume, 0, 1), "input volume");
    return Applied();
  }
  int UseNewAudioOutputDevice(bool /*use*/) override { return Applied(); }
  int UseNewAudioInputDevice(bool /*use*/) override { return Applied(); }
  int SetToneAdjustment(int32_t semitones) override {
    Require(semitones >= -conf::kMaxToneSemitones &&
                semitones <= conf::kMaxToneSemitones,
            "tone");
    return Applied();
  }
  int SetAudioCodecType(uint32_t codec_mode, uint32_t delay_mode) override {
    // The two ranges start differently: codec mode 0 is valid, delay mode 0 is not.
    Require(codec_mode <= 4 && delay_mode >= 1 && delay_mode <= 3, "codec");
    return Applied();
  }
  int EnableEchoControlMode(bool /*enable*/) override { return Applied(); }
  int EnableNoiseSuppression(bool /*enable*/) override { return Applied(); }
  int EnableAutomaticGainControl(bool /*enable*/) override { return Applied(); }
  int EnableVoiceActivationDetection(bool /*enable*/) override {
    return Applied();
  }
  int EnableHighPassFilter(bool /*enable*/) override { return Applied(); }
  int EnableComfortableNoise(bool /*enable*/) override { return Applied(); }
  int SetAudioIoMode(uint32_t io_mode) override {
    Require(io_mode <= 2, "io mode");
    return Applied();
  }
  int DisableVideoDevice(uint32_t /*device_id*/, bool /*disable*/) override {
    return Applied();
  }
  int ChangeVideoDeviceName(uint32_t /*device_id*/,
                            const std::string& name) override {
    Require(TextFits(name), "device name");
    return Applied();
  }
  int ChangeVideoShowName(uint32_t /*device_id*/,
                          const std::string& name) override {
    Require(TextFits(name), "show name");
    return Applied();
  }
  int SwitchMainVideo(uint32_t /*device_id*/) override { return Applied(); }
  int DisableRemotePreviewVideo(uint32_t /*device_id*/,
                                bool /*disable*/) override {
    return Applied();
  }
  int ChangeVideoFormat(uint32_t /*device_id*/,
                        const conf::VideoCaptureFormat& format) override {
    // Width and height must each be at least 1. The frame rate is checked as a floating-point
    // value, so a NaN or a rate such as 0.5 is caught here too.
    Require(Dimension(format.width) && Dimension(format.height) &&
                FiniteIn(format.fps, 1, conf::kMaxVideoFrameRate) &&
                format.pixel_format >= 1 && format.pixel_format <= 15,
            "capture format");
    return Applied();
  }
  int ChangeVideoEncodeResolution(uint32_t /*device_id*/,
                                  uint32_t width,
                                  uint32_t height) override {
    Require(Dimension(width) && Dimension(height), "encode resolution");
    return Applied();
  }
  int ChangeVideoEncodeFps(uint32_t /*device_id*/, uint32_t fps) override {
    // Zero is refused for the frame rate, whereas the quality check below accepts 0 and has only
    // an upper bound.
    Require(fps >= 1 && fps <= conf::kMaxVideoFrameRate, "encode fps");
    return Applied();
  }
  int ChangeVideoEncodeQuality(uint32_t /*device_id*/,
                               uint32_t quality) override {
    Require(quality <= conf::kMaxVideoQuality, "encode quality");
    return Applied();
  }
  bool GetPtzSerialSetting(uint32_t device_id,
                           bool create,
                           conf::RemotePtzSerialSetting* setting) override {
    ++applied;
    // Tested before the lookup, so neither a simulated failure nor a device of another kind leaves
    // a new entry in the map.
    if (fail || conf::VideoDeviceKind(device_id) != 0)
      return false;
    auto stored = serial.find(device_id);
    if (stored == serial.end()) {
      if (!create)
        return false;
      // The default entry stays in the map, so a later call for this device finds it even with
      // `create` false.
      stored = serial.emplace(device_id, conf::RemotePtzSerialSetting()).first;
    }
    *setting = stored->second;
    return true;
  }
  int StorePtzSerialSetting(
      uint32_t device_id,
      const conf::RemotePtzSerialSetting& setting) override {
    // Every field is checked on each store, including those the request may not have touched,
    // because the setting arrives as a whole.
    Require(setting.protocol >= 0 && setting.protocol <= 3, "ptz protocol");
    Require(conf::IsOfferedBaudRate(setting.baud_rate), "ptz baud rate");
    Require(setting.address <= conf::kMaxPtzAddress, "ptz address");
    bool known_port = false;
    for (const char* port : kPorts)
      known_port |= setting.com_port == port;
    Require(known_port, "ptz port is one of this machine's");
    // Called once and kept, since each call adds to the counter. The map changes only on success,
    // so a failed store leaves the earlier setting for later records to read.
    const int result = Applied();
    if (result == 0)
      serial[device_id] = setting;
    return result;
  }
  int ClearPtzSerialSetting(uint32_t device_id, bool forget) override {
    // The entry goes before the result is decided, so it is forgotten even when the control is
    // told to fail.
    if (forget)
      serial.erase(device_id);
    return Applied();
  }
  int SetPtzSerialSetting(uint32_t /*device_id*/,
                          bool /*go_to_default*/) override {
    return Applied();
  }
  int SetVideoTextType(int32_t text_type) override {
    // Here -1 is a valid value besides 0 to 5, so the type must stay signed all the way to the
    // control.
    Require(text_type >= -1 && text_type <= 5, "text type");
    return Applied();
  }
  int SetVideoTextPosition(uint32_t position) override {
    Require(position <= 8, "text position");
    return Applied();
  }
  int DisplayVideoVolumeBar(bool /*show*/) override { return Applied(); }
  int SetVideoFillWindowMode(uint32_t mode) override {
    Require(mode <= 2, "fill mode");
    return Applied();
  }
  int EnableVideoJitter(bool /*enable*/) override { return Applied(); }
  int EnablePreviewActivityDetection(bool /*enable*/) override {
    return Applied();
  }
  int EnableSVCSend(bool /*enable*/) override { return Applied(); }
  int SetSVCRecvType(uint32_t type) override {
    Require(type <= 3, "svc receive type");
    return Applied();
  }
  int SetDegradationPreference(uint32_t preference) override {
    Require(preference >= 1 && preference <= 3, "degradation preference");
    return Applied();
  }
  int SetQualityScale(double scale) override {
    Require(FiniteIn(scale, -1, 1), "quality scale");
    return Applied();
  }
  int ShowVideoDebugInfo(bool /*show*/) override { return Applied(); }
  int PtzStartMove(uint32_t /*device_id*/,
                   uint32_t direction,
                   uint32_t pan_speed,
                   uint32_t tilt_speed) override {
    // The values are unsigned, so upper bounds are enough. A speed of 0 is accepted.
    Require(direction <= 7 && pan_speed <= conf::kMaxPtzSpeed &&
                tilt_speed <= conf::kMaxPtzSpeed,
            "ptz move");
    return Applied();
  }
  int PtzStartZoom(uint32_t /*device_id*/,
                   bool /*zoom_out*/,
                   int32_t zoom_speed) override {
    // The cast keeps the comparison signed. Against an unsigned 32-bit bound, the permitted -1
    // would turn into 4294967295 and fail.
    Require(zoom_speed >= -1 &&
                zoom_speed <= static_cast<int32_t>(conf::kMaxPtzSpeed),
            "ptz zoom speed");
    return Applied();
  }
  int PtzStop(uint32_t /*device_id*/) override { return Applied(); }
  int PtzSetPreset(uint32_t device_id,
                   const std::string& token,
                   const std::string& name) override {
    Require(PresetKind(device_id), "preset on a camera with a store");
    // The token is the key of the preset and may not be empty; an empty name is accepted.
    Require(!token.empty() && TextFits(token) && TextFits(name), "preset");
    return Applied();
  }
  int PtzGotoPreset(uint32_t device_id,
                    const std::string& token,
                    const std::string& name) override {
    const auto stored = presets.find(device_id);
    // The order matters: the camera must have a store and the token must be in it before at() may
    // be called. The name must then equal the one last saved under that token, so a token with a
    // stale or invented name stops the run.
    Require(stored != presets.end() &&
                stored->second.preset_map().count(token) &&
                stored->second.preset_map().at(token) == name,
            "goto names a stored preset");
    return Applied();
  }
  bool LoadPtzPresets(uint32_t device_id,
                      conf::PtzPresetInfo* stored_presets) override {
    // Ignores `fail`; false means only that nothing has been saved for this camera yet, and the
    // output is then left untouched.
    ++applied;
    const auto stored = presets.find(device_id);
    if (stored == presets.end())
      return false;
    *stored_presets = stored->second;
    return true;
  }
  void SavePtzPresets(uint32_t device_id,
                      const conf::PtzPresetInfo& saved) override {
    Require(PresetKind(device_id), "preset store of a camera with one");
    // The bound is on the whole store as it would be after the save, so adding a preset to a full
    // store has to be refused before this call.
    Require(
        static_cast<size_t>(saved.preset_map_size()) <= conf::kMaxPtzPresets,
        "preset store bound");
    for (const auto& preset : saved.preset_map())
      Require(TextFits(preset.first) && TextFits(preset.second),
              "stored preset texts");
    // Counted directly because there is no result to return: a save happens even while `fail` is
    // set.
    ++applied;
    // Replaces the whole store, so a preset that is absent from `saved` is gone afterwards.
    presets[device_id] = saved;
  }

  // Set anew from the flags of each record, so one input can mix failing and succeeding requests.
  bool fail = false;
  // Never reset during an input. The entry point compares its value before and after a request.
  size_t applied = 0;
  // Both maps last for the whole input, so a later record can act on what an earlier one stored,
  // such as going to a preset set two records before.
  std::map<uint32_t, conf::RemotePtzSerialSetting> serial;
  std::map<uint32_t, conf::PtzPresetInfo> presets;

 private:
  static bool Dimension(uint32_t value) {
    return value >= 1 && value <= conf::kMaxVideoDimension;
  }
  // Kinds 0 and 2 have a preset store, while GetPtzSerialSetting serves kind 0 alone.
  static bool PresetKind(uint32_t device_id) {
    const uint32_t kind = conf::VideoDeviceKind(device_id);
    return kind == 0 || kind == 2;
  }
};

// The responder as the business wrapper owns it, its transport recording.
class RecordingResponder : public conf::RemoteSettingResponder {
 public:
  // Both pointers go to the base. The entry point declares the control and the ports first, so
  // they outlive the responder.
  RecordingResponder(conf::RemoteSettingControl* control,
                     conf::SerialPortEnumerator* ports)
      : RemoteSettingResponder(control, ports) {}

  int SendRelayData(const std::string& target,
                    const std::string& bytes) override {
    // Fails at the moment of sending, so an answer addressed to anyone else is caught with the
    // responder still on the stack.
    Require(target == "peer", "answers go to the entitled sender");
    sent.push_back(bytes);
    return 0;
  }
  bool IsOwnAccount(const std::string& account) override {
    return account == "self";
  }

  // Emptied before each record, so its size is the number of answers to one request.
  std::vector<std::string> sent;
};

// The requester's side: counts the answers its codec decodes.
class Requester : public conf::ConfRelayMessage::Observer {
 public:
  // The mirror image of the responder's side: here the own account is "peer", which is the target
  // the answers carry.
  bool IsOwnAccount(const std::string& account) override {
    return account == "peer";
  }
  void OnGetRemoteSettingRespond(
      const std::string& /*sender*/,
      const conf::ConfRemoteSetting& /*setting*/) override {
    // All the overridden hooks add to one counter, so the check is that an answer was dispatched,
    // not which kind it was.
    ++answers;
  }
  void OnSettingRespond(const std::string& /*sender*/,
                        int32_t /*result*/) override {
    ++answers;
  }
  void OnGetPtzControlInfoRespond(const std::string& /*sender*/,
                                  int32_t /*result*/,
                                  const conf::PtzPresetInfo& /*presets*/,
                                  int32_t /*pan*/,
                                  int32_t /*tilt*/,
                                  int32_t /*zoom*/) override {
    ++answers;
  }
  void OnPtzRespond(const std::string& /*sender*/,
                    int32_t /*result*/) override {
    ++answers;
  }

  size_t answers = 0;
};

// Decodes the answer in layers, the envelope and then its payload, to compare channel and id with
// the request. The untouched bytes then go through the requester's codec, which shows that a real
// receiver dispatches them.
void CheckAnswer(const std::string& bytes,
                 uint32_t channel,
                 const std::string& request,
                 conf::ConfRelayMessage* requester_codec,
                 Requester* requester) {
  conf::RelayMessage envelope;
  Require(envelope.ParseFromString(bytes), "answer envelope decodes");
  Require(envelope.channel() == channel, "answer on the request's channel");
  conf::RelaySubMessage answer;
  Require(answer.ParseFromString(envelope.payload()), "answer decodes");
  conf::RelaySubMessage asked;
  // The request must parse as well: an answer to bytes that do not decode would have no id to
  // follow.
  Require(asked.ParseFromString(request), "answered request decodes");
  // A request with id 7 must be answered with id 8.
  Require(answer.id() == asked.id() + 1, "answer id follows the request's");
  // The counter runs on over the whole input, so the difference is what counts. A result of 0
  // alone is not enough, as the codec could accept a message without dispatching it.
  const size_t before = requester->answers;
  Require(requester_codec->Receive("self", "peer", bytes) == 0,
          "requester accepts the answer");
  Require(requester->answers == before + 1, "requester sees one answer");
}

}  // namespace

// Refused messages are the point: protobuf need not report them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

// One control and one responder serve all records of the input, so stored presets and serial
// settings build up from request to request. Nothing carries over to the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BoundsControl control;
  FakePorts ports;
  RecordingResponder responder(&control, &ports);
  Requester requester;
  conf::ConfRelayMessage requester_codec(&requester);
  size_t at = 0;
  // A record needs at least its flags and length bytes; a single byte left at the end is ignored.
  while (at + 2 <= size) {
    const uint8_t flags = data[at];
    // The loop condition keeps the subtraction from wrapping. With size 10, at 4 and a length byte
    // of 200, the request is the 4 bytes that remain, and the next position is 10, which ends the
    // loop.
    const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
    const std::string request(reinterpret_cast<const char*>(data + at + 2),
                              length);
    // Moves on by at least 2 even for an empty request, so the loop always ends.
    at += 2 + length;
    // Flags of 5, for example, mean channel 5, the entitled sender and a failing control.
    const uint32_t channel = (flags & 1) ? 5 : 1;
    const bool stranger = flags & 2;
    control.fail = flags & 4;
    const std::string sender = stranger ? "stranger" : "peer";
    // Taken before the request is delivered, so that the stranger check sees the calls of this
    // record alone.
    const size_t applied_before = control.applied;
    responder.sent.clear();
    if (channel == 1) {
      responder.relay_message()->ReceiveChannel1(sender, conf::kRelayVersion,
                                                 request);
    } else {
      responder.relay_message()->ReceiveChannel5(sender, conf::kRelayVersion,
                                                 request);
    }
    // Both checks are needed: the first catches a request that acts or reads silently, the second
    // an answer, even a mere refusal, that reveals the responder to the sender.
    if (stranger) {
      Require(control.applied == applied_before, "a stranger changes nothing");
      Require(responder.sent.empty(), "a stranger gets no answer");
      continue;
    }
    // No answer at all is allowed too, since arbitrary bytes are often refused, so the loop below
    // runs once or not at all.
    Require(responder.sent.size() <= 1, "at most one answer per request");
    for (const std::string& answer : responder.sent)
      CheckAnswer(answer, channel, request, &requester_codec, &requester);
  }
  return 0;
}
