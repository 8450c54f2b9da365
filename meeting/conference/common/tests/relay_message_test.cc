// The relay codec: the envelope bytes, every message through a send and a
// receive, protoc as an independent decoder of what we write, and the
// refusal of envelopes and messages that do not fit.
#include "meeting/conference/common/conf_relay_message.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/tests/support/hex.h"

namespace conf {
namespace {

// The cast views the string's chars as unsigned bytes, the form HexOf takes. Expected values in
// the tests are written in its format: two upper-case digits a byte, separated by spaces.
std::string Hex(const std::string& bytes) {
  return HexOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Reverse of Hex: pairs are split at white space, so "08 01" gives two bytes and an empty text
// gives an empty string. A word that does not start with a hex digit makes std::stoi throw, which
// shows up as a failed test.
std::string Bytes(const std::string& hex) {
  std::string out;
  std::istringstream in(hex);
  std::string byte;
  while (in >> byte)
    out += static_cast<char>(std::stoi(byte, nullptr, 16));
  return out;
}

// Runs protoc --decode over `bytes`; answers its text output.
std::string ProtocDecode(const std::string& type,
                         const std::string& proto,
                         const std::string& bytes) {
  // The process id keeps test processes that run at the same time from overwriting one another's
  // file. Within one process the name repeats, which works because the calls follow one another
  // and each removes its file at the end.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("conf_relay_message_" + std::to_string(::getpid()) + ".bin");
  {
    // The inner block closes the file before the command runs. Without it the bytes could still
    // sit in the stream's buffer and protoc would read an empty or short message.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The message goes in through standard input, and error output is merged into the answer. When
  // protoc cannot decode the bytes or find the type, its complaint therefore becomes the returned
  // text and the comparison with the expected text fails visibly.
  const std::string command = std::string(BRV_PROTOC) + " --decode=conf." +
                              type + " -I" + BRV_CONF_PROTO_ROOT + " " +
                              BRV_CONF_PROTO_ROOT +
                              "/meeting/conference/common/pb/" + proto + " < " +
                              file.string() + " 2>&1";
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  // A failure to start the command is returned as text as well, so it surfaces as a mismatch in
  // the caller and not as an empty answer, which would be the right one for a message without set
  // fields.
  if (!pipe)
    return "popen failed";
  char buf[512];
  size_t n;
  // Output is appended by the number of bytes read, since the last block is usually short and the
  // buffer has no terminator.
  while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0)
    text.append(buf, n);
  // Closing the pipe waits for the command to finish, so the file is removed only after protoc has
  // read it.
  pclose(pipe);
  std::filesystem::remove(file);
  return text;
}

// Records every send and every decoded call as one line of text.
class Recorder : public ConfRelayMessage::Observer {
 public:
  // Stands in for the transport. The message is recorded before the result is returned, so a send
  // that is told to fail still leaves its target and bytes behind, at the same index in both
  // vectors.
  int SendRelayData(const std::string& target,
                    const std::string& bytes) override {
    targets.push_back(target);
    sent.push_back(bytes);
    return send_result;
  }
  // Receive asks this about the addressee. With the default account "bob", a message addressed to
  // "carol" or to an empty name is refused before any other callback is made.
  bool IsOwnAccount(const std::string& account) override {
    return account == own_account;
  }
  // Only the tones are logged, which is enough to tell a filled setting from an absent one: with
  // no audio part, audio() gives the default instance and the line shows 0. The full contents are
  // checked through protoc instead.
  void OnGetRemoteSettingRespond(const std::string& sender,
                                 const ConfRemoteSetting& setting) override {
    Log("OnGetRemoteSettingRespond", sender, setting.audio().tones());
  }
  // The answers on channel 1 that carry only a result all arrive here, whatever request they
  // belong to. The log line therefore shows the result but not the kind of answer; the id check in
  // the round trip covers that.
  void OnSettingRespond(const std::string& sender, int32_t result) override {
    Log("OnSettingRespond", sender, result);
  }
  // Of the presets only the default position goes into the line. If it is empty, two commas stand
  // next to each other, as in "(alice,0,,0,0,0)".
  void OnGetPtzControlInfoRespond(const std::string& sender,
                                  int32_t result,
                                  const PtzPresetInfo& preset_info,
                                  int32_t max_pan_speed,
                                  int32_t max_tilt_speed,
                                  int32_t max_zoom_speed) override {
    Log("OnGetPtzControlInfoRespond", sender, result,
        preset_info.default_position(), max_pan_speed, max_tilt_speed,
        max_zoom_speed);
  }
  // Counterpart of OnSettingRespond for channel 5: the result-only answers of that channel end
  // here, so a mix-up of the two channels changes the name in the log.
  void OnPtzRespond(const std::string& sender, int32_t result) override {
    Log("OnPtzRespond", sender, result);
  }
  // The request has no fields of its own, so the sender, which comes from the Receive call and not
  // from the bytes, is the only thing to record.
  void OnGetRemoteSettingRequest(const std::string& sender) override {
    Log("OnGetRemoteSettingRequest", sender);
  }
  // The values are logged in the order of the callback's parameters, here and below. Keeping that
  // order matters, because the expected lines in the tables are compared as plain text.
  void OnChangeAudioDeviceRequest(const std::string& sender,
                                  bool is_input,
                                  const std::string& device_guid) override {
    Log("OnChangeAudioDeviceRequest", sender, is_input, device_guid);
  }
  void OnMuteAudioRequest(const std::string& sender,
                          bool is_input,
                          bool mute) override {
    Log("OnMuteAudioRequest", sender, is_input, mute);
  }
  // The stream prints a double with six significant digits by default. The round trip uses 0.25,
  // which prints exactly; a value such as 0.12345678 would be rounded in the log and hide small
  // differences.
  void OnChangeAudioVolumeRequest(const std::string& sender,
                                  bool is_input,
                                  double volume) override {
    Log("OnChangeAudioVolumeRequest", sender, is_input, volume);
  }
  void OnChangeAudioTonesRequest(const std::string& sender,
                                 int32_t tones) override {
    Log("OnChangeAudioTonesRequest", sender, tones);
  }
  void OnSetAutoUseNewAudioDeviceRequest(const std::string& sender,
                                         bool is_input,
                                         bool auto_use) override {
    Log("OnSetAutoUseNewAudioDeviceRequest", sender, is_input, auto_use);
  }
  // Two numbers of the same type follow each other here, so the compiler cannot notice if they are
  // exchanged. The round trip sends 3 and 4 so that an exchange shows in the line.
  void OnChangeAudioCodecTypeDelayModeRequest(const std::string& sender,
                                              uint32_t codec_type,
                                              uint32_t delay_mode) override {
    Log("OnChangeAudioCodecTypeDelayModeRequest", sender, codec_type,
        delay_mode);
  }
  void OnChangeAudioEchoControlRequest(const std::string& sender,
                                       bool enable) override {
    Log("OnChangeAudioEchoControlRequest", sender, enable);
  }
  void OnChangeAudioNoiseSuppressionRequest(const std::string& sender,
                                            bool enable) override {
    Log("OnChangeAudioNoiseSuppressionRequest", sender, enable);
  }
  void OnChangeAudioAutomaticGainControlRequest(const std::string& sender,
                                                bool enable) override {
    Log("OnChangeAudioAutomaticGainControlRequest", sender, enable);
  }
  void OnChangeAudioActivationDetectionRequest(const std::string& sender,
                                               bool enable) override {
    Log("OnChangeAudioActivationDetectionRequest", sender, enable);
  }
  void OnChangeAudioHighPassFilterRequest(const std::string& sender,
                                          bool enable) override {
    Log("OnChangeAudioHighPassFilterRequest", sender, enable);
  }
  void OnChangeAudioComfortableNoiseRequest(const std::string& sender,
                                            bool enable) override {
    Log("OnChangeAudioComfortableNoiseRequest", sender, enable);
  }
  void OnChangeAudioIOModeRequest(const std::string& sender,
                                  uint32_t io_mode) override {
    Log("OnChangeAudioIOModeRequest", sender, io_mode);
  }
  void OnAudioResetRequest(const std::string& sender) override {
    Log("OnAudioResetRequest", sender);
  }
  // The override keyword matters for these many similar callbacks: if a signature differs from the
  // observer's, compilation fails, whereas without it the base version would be called and the log
  // would just stay empty.
  void OnDisableVideoRequest(const std::string& sender,
                             uint32_t device_id,
                             bool disable) override {
    Log("OnDisableVideoRequest", sender, device_id, disable);
  }
  void OnChangeVideoRenameRequest(const std::string& sender,
                                  uint32_t device_id,
                                  const std::string& name) override {
    Log("OnChangeVideoRenameRequest", sender, device_id, name);
  }
  void OnChangeVideoShowNameRequest(const std::string& sender,
                                    uint32_t device_id,
                                    const std::string& name) override {
    Log("OnChangeVideoShowNameRequest", sender, device_id, name);
  }
  void OnChangeVideoMainDeviceRequest(const std::string& sender,
                                      uint32_t device_id) override {
    Log("OnChangeVideoMainDeviceRequest", sender, device_id);
  }
  void OnDisablePreviewVideoRequest(const std::string& sender,
                                    uint32_t device_id,
                                    bool disable) override {
    Log("OnDisablePreviewVideoRequest", sender, device_id, disable);
  }
  // Device, width, height and pixel format share one type. The table sends 65538, 4, 5 and 7 for
  // them, all different, so a value that lands in the wrong place is visible.
  void OnChangeLocalResolutionRequest(const std::string& sender,
                                      uint32_t device_id,
                                      uint32_t width,
                                      uint32_t height,
                                      float fps,
                                      uint32_t pixel_format) override {
    Log("OnChangeLocalResolutionRequest", sender, device_id, width, height, fps,
        pixel_format);
  }
  void OnChangeRemoteResolutionRequest(const std::string& sender,
                                       uint32_t device_id,
                                       uint32_t width,
                                       uint32_t height) override {
    Log("OnChangeRemoteResolutionRequest", sender, device_id, width, height);
  }
  void OnChangeRemoteFpsRequest(const std::string& sender,
                                uint32_t device_id,
                                float fps) override {
    Log("OnChangeRemoteFpsRequest", sender, device_id, fps);
  }
  void OnChangeRemoteQualityRequest(const std::string& sender,
                                    uint32_t device_id,
                                    uint32_t quality) override {
    Log("OnChangeRemoteQualityRequest", sender, device_id, quality);
  }
  // The protocol is signed while the other numbers are not: -1 is sent with an empty port and has
  // to come out negative, not as 4294967295.
  void OnSetSerialPTZInfoRequest(const std::string& sender,
                                 uint32_t device_id,
                                 int32_t protocol,
                                 const std::string& com_port,
                                 uint32_t baud_rate,
                                 uint32_t address) override {
    Log("OnSetSerialPTZInfoRequest", sender, device_id, protocol, com_port,
        baud_rate, address);
  }
  // Signed, because negative text types are sent too: -1 in the byte table and -3 in the round
  // trip.
  void OnSetVideoTextTypeRequest(const std::string& sender,
                                 int32_t text_type) override {
    Log("OnSetVideoTextTypeRequest", sender, text_type);
  }
  void OnSetVideoTextPositionRequest(const std::string& sender,
                                     uint32_t position) override {
    Log("OnSetVideoTextPositionRequest", sender, position);
  }
  void OnVideoShowVolumeBarRequest(const std::string& sender,
                                   bool show) override {
    Log("OnVideoShowVolumeBarRequest", sender, show);
  }
  void OnChangeVideoFillModeRequest(const std::string& sender,
                                    uint32_t fill_mode) override {
    Log("OnChangeVideoFillModeRequest", sender, fill_mode);
  }
  void OnEnableVideoJitterRequest(const std::string& sender,
                                  bool enable) override {
    Log("OnEnableVideoJitterRequest", sender, enable);
  }
  void OnEnableVideoPreviewActivityDetectionRequest(const std::string& sender,
                                                    bool enable) override {
    Log("OnEnableVideoPreviewActivityDetectionRequest", sender, enable);
  }
  void OnEnableVideoSVCSendRequest(const std::string& sender,
                                   bool enable) override {
    Log("OnEnableVideoSVCSendRequest", sender, enable);
  }
  void OnSetVideoSVCReceiveTypeRequest(const std::string& sender,
                                       uint32_t svc_receive_type) override {
    Log("OnSetVideoSVCReceiveTypeRequest", sender, svc_receive_type);
  }
  void OnSetDegradationPreferenceRequest(
      const std::string& sender,
      uint32_t degradation_preference) override {
    Log("OnSetDegradationPreferenceRequest", sender, degradation_preference);
  }
  void OnChangeQualityScaleRequest(const std::string& sender,
                                   double quality_scale) override {
    Log("OnChangeQualityScaleRequest", sender, quality_scale);
  }
  void OnVideoShowDebugInfoRequest(const std::string& sender,
                                   bool show) override {
    Log("OnVideoShowDebugInfoRequest", sender, show);
  }
  void OnGetPtzControlInfoRequest(const std::string& sender,
                                  uint32_t device_id) override {
    Log("OnGetPtzControlInfoRequest", sender, device_id);
  }
  // Direction and the two speeds are neighbouring unsigned values; the round trip sends 4, 5 and 6
  // to tell them apart.
  void OnPtzStartMoveRequest(const std::string& sender,
                             uint32_t device_id,
                             uint32_t direction,
                             uint32_t pan_speed,
                             uint32_t tilt_speed) override {
    Log("OnPtzStartMoveRequest", sender, device_id, direction, pan_speed,
        tilt_speed);
  }
  // The speed keeps its sign separately from the zoom_out flag, so a call with true and -5 is
  // logged as exactly that.
  void OnPtzStartZoomRequest(const std::string& sender,
                             uint32_t device_id,
                             bool zoom_out,
                             int32_t zoom_speed) override {
    Log("OnPtzStartZoomRequest", sender, device_id, zoom_out, zoom_speed);
  }
  void OnPtzStopRequest(const std::string& sender,
                        uint32_t device_id) override {
    Log("OnPtzStopRequest", sender, device_id);
  }
  // Token and name are both strings, sent as "s2" and "s3", so that swapping them anywhere between
  // sender and callback changes the log line.
  void OnSetPtzPresetRequest(const std::string& sender,
                             uint32_t device_id,
                             const std::string& token,
                             const std::string& name,
                             bool is_default) override {
    Log("OnSetPtzPresetRequest", sender, device_id, token, name, is_default);
  }
  void OnGotoPtzPresetRequest(const std::string& sender,
                              uint32_t device_id,
                              const std::string& token) override {
    Log("OnGotoPtzPresetRequest", sender, device_id, token);
  }
  void OnCleanUpPtzPresetRequest(const std::string& sender,
                                 uint32_t device_id,
                                 const std::string& token) override {
    Log("OnCleanUpPtzPresetRequest", sender, device_id, token);
  }

  // Takes any number of values that can be written to a stream and joins them with commas. The
  // fold runs from left to right; the separator is empty for the first value and a comma from then
  // on, so ("alice", 65538) becomes "alice,65538".
  template <typename... Values>
  void Log(const char* operation, const Values&... values) {
    std::ostringstream line;
    // boolalpha makes flags read true and false. Without it a flag would print as 1 or 0 and could
    // be taken for a number in the expected lines.
    line << std::boolalpha << operation << "(";
    const char* separator = "";
    ((line << separator << values, separator = ","), ...);
    line << ")";
    calls.push_back(line.str());
  }

  // Account that IsOwnAccount accepts. The tests address their messages to it, so changing the
  // default would turn their accepted messages into refusals.
  std::string own_account = "bob";
  // Returned from SendRelayData unchanged; 0 stands for success, and a test sets an error code
  // here to see what the codec hands back to its caller.
  int send_result = 0;
  // Entry i here belongs to entry i of sent, as both are filled by the same call.
  std::vector<std::string> targets;
  std::vector<std::string> sent;
  // One line for each decoded callback, in the order of arrival. An empty vector shows that
  // nothing was delivered to the observer, which the refusal cases depend on.
  std::vector<std::string> calls;
};

// The envelope's parts: channel, version, id and the message's bytes.
struct Unpacked {
  uint32_t channel = 0;
  std::string version;
  uint32_t id = 0;
  std::string payload;
};

// The envelope's payload is itself a serialized sub-message, so two parses are needed to reach the
// message's bytes. EXPECT is used because gtest's ASSERT macros return without a value and cannot
// stand in a function that returns one; a failed parse is reported and the fields are still
// copied.
Unpacked Unpack(const std::string& bytes) {
  Unpacked out;
  RelayMessage envelope;
  EXPECT_TRUE(envelope.ParseFromString(bytes));
  RelaySubMessage sub;
  EXPECT_TRUE(sub.ParseFromString(envelope.payload()));
  out.channel = envelope.channel();
  out.version = envelope.version();
  out.id = sub.id();
  out.payload = sub.payload();
  return out;
}

// Builds the bytes with the generated classes and without the codec's sending side, so a test can
// supply a version, channel or id that the codec's own calls would not produce. The sub-message is
// serialized first because its bytes become the envelope's payload.
std::string Envelope(uint32_t channel,
                     const std::string& version,
                     uint32_t id,
                     const std::string& payload) {
  RelaySubMessage sub;
  sub.set_id(id);
  sub.set_payload(payload);
  RelayMessage envelope;
  envelope.set_channel(channel);
  envelope.set_version(version);
  envelope.set_payload(sub.SerializeAsString());
  return envelope.SerializeAsString();
}

// The 22 bytes add up as follows: 5 for the channel, a tag and four bytes low byte first; 10 for
// the version, with tag, length 8 and eight digits; 7 for the sub-message, with tag, length 5 and
// its five-byte id. 7E is 126, the id of the audio reset request.
TEST(RelayEnvelope, KnownBytes) {
  Recorder recorder;
  ConfRelayMessage codec(&recorder);
  // The eight ASCII digits of "20190501", the version that the envelopes built by hand elsewhere
  // also carry.
  const std::string version_hex = "32 30 31 39 30 35 30 31";
  ASSERT_EQ(codec.SendGetRemoteSettingRequest("bob"), 0);
  ASSERT_EQ(codec.SendAudioResetRequest("bob"), 0);
  ASSERT_EQ(recorder.sent.size(), 2u);
  EXPECT_EQ(Hex(recorder.sent[0]),
            "0D 01 00 00 00 12 08 " + version_hex + " 1A 05 0D 01 00 00 00");
  EXPECT_EQ(Hex(recorder.sent[1]),
            "0D 01 00 00 00 12 08 " + version_hex + " 1A 05 0D 7E 00 00 00");
  EXPECT_EQ(recorder.sent[0].size(), 22u);
  EXPECT_EQ(recorder.targets[0], "bob");

  // An answer with result 0 carries no payload in its sub-message.
  ASSERT_EQ(codec.SendPtzStopRespond("bob", 0), 0);
  // Compared with the requests above, the channel is now 5 and the id 8. The sub-message is still
  // five bytes long, which shows that no empty payload field was written.
  EXPECT_EQ(Hex(recorder.sent[2]),
            "0D 05 00 00 00 12 08 " + version_hex + " 1A 05 0D 08 00 00 00");

  // The second codec shares the recorder, so what was sent and what was received end up in one
  // object.
  ConfRelayMessage receiver(&recorder);
  // The loop walks the recorder's own vector while Receive calls back into that recorder. This
  // works because Recorder does not send from its callbacks; an observer that answers would grow
  // the vector and invalidate the loop.
  for (const std::string& bytes : recorder.sent)
    EXPECT_EQ(receiver.Receive("alice", "bob", bytes), 0);
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"OnGetRemoteSettingRequest(alice)",
                                      "OnAudioResetRequest(alice)",
                                      "OnPtzRespond(alice,0)"}));
}

// The expected hex covers only the message inside the sub-message, without envelope and id. An
// empty text means that no field was written, which is what happens when every value equals its
// default.
struct PayloadCase {
  const char* name;
  std::function<int(ConfRelayMessage&)> send;
  const char* hex;
};

// Fixes the wire form of single messages, including zeros and negative numbers, where a changed
// field type would show. Zero, false and empty strings are left out of the bytes, so the receiver
// has to read an absent field as that value.
TEST(RelayEnvelope, MessageBytes) {
  const PayloadCase cases[] = {
      {"mute loudspeaker off",
       [](ConfRelayMessage& c) {
         // Both flags are false, so the message is empty. The receiver still sees a complete
         // request, for is_input false and mute false.
         return c.SendMuteAudioRequest("bob", false, false);
       },
       ""},
      {"mute microphone",
       [](ConfRelayMessage& c) {
         // Each true flag takes two bytes, the tag and 01: 08 01 for is_input and 10 01 for mute.
         return c.SendMuteAudioRequest("bob", true, true);
       },
       "08 01 10 01"},
      {"volume half",
       [](ConfRelayMessage& c) {
         // The volume travels as an eight-byte double, low byte first: 0.5 is 3FE0000000000000 and
         // so ends in E0 3F.
         return c.SendChangeAudioVolumeRequest("bob", true, 0.5);
       },
       "08 01 11 00 00 00 00 00 00 E0 3F"},
      {"volume zero",
       [](ConfRelayMessage& c) {
         // A volume of 0.0 is a default like any other and disappears from the bytes, together
         // with the false flag.
         return c.SendChangeAudioVolumeRequest("bob", false, 0.0);
       },
       ""},
      {"tones -3",
       [](ConfRelayMessage& c) {
         // The tones use a fixed four-byte field, so -3 is the two's complement FFFFFFFD written
         // low byte first.
         return c.SendChangeAudioTonesRequest("bob", -3);
       },
       "15 FD FF FF FF"},
      {"codec and delay",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioCodecTypeDelayModeRequest("bob", 1, 3);
       },
       "0D 01 00 00 00 15 03 00 00 00"},
      {"result -2000",
       [](ConfRelayMessage& c) {
         // Results use the zigzag form, in which a negative n becomes -2n - 1. So -2000 turns into
         // 3999, and in groups of seven bits that is 31 * 128 + 31, written as 9F 1F.
         return c.SendChangeAudioDeviceRespond("bob", -2000);
       },
       "08 9F 1F"},
      {"result -1",
       [](ConfRelayMessage& c) {
         // Zigzag turns -1 into 1, so the common failure result takes one byte. A plain varint
         // would spend ten bytes on it.
         return c.SendChangeAudioCodecTypeDelayModeRespond("bob", -1);
       },
       "08 01"},
      {"result 0",
       [](ConfRelayMessage& c) { return c.SendDisableVideoRespond("bob", 0); },
       ""},
      {"disable device 65538",
       [](ConfRelayMessage& c) {
         // 65538 is 0x00010002, low byte first 02 00 01 00. A device id above 16 bits shows that
         // the upper half is not lost.
         return c.SendDisableVideoRequest("bob", 65538, true);
       },
       "0D 02 00 01 00 10 01"},
      {"enable device 0",
       [](ConfRelayMessage& c) {
         // Device 0 and false are both defaults, so the request is empty; a receiver cannot tell
         // device 0 from a device id that was not set.
         return c.SendDisableVideoRequest("bob", 0, false);
       },
       ""},
      {"no text",
       [](ConfRelayMessage& c) {
         // -1 is written out in full as four FF bytes. Only 0 would be dropped, so the two text
         // types stay distinguishable on the wire.
         return c.SendSetVideoTextTypeRequest("bob", -1);
       },
       "0D FF FF FF FF"},
      {"text position center",
       [](ConfRelayMessage& c) {
         return c.SendSetVideoTextPositionRequest("bob", 8);
       },
       "0D 08 00 00 00"},
      {"remote fps 15",
       [](ConfRelayMessage& c) {
         // The rate is a four-byte float: 15.0 is 41700000, low byte first 00 00 70 41.
         return c.SendChangeRemoteFpsRequest("bob", 1, 15.0f);
       },
       "0D 01 00 00 00 15 00 00 70 41"},
      {"quality scale 0.5",
       [](ConfRelayMessage& c) {
         return c.SendChangeQualityScaleRequest("bob", 0.5);
       },
       "09 00 00 00 00 00 00 E0 3F"},
      {"quality scale 0.01",
       [](ConfRelayMessage& c) {
         // 0.01 has no exact binary form, so all eight bytes matter. A detour through float
         // anywhere on the way would round it and change the low bytes.
         return c.SendChangeQualityScaleRequest("bob", 1 / 100.0);
       },
       "09 7B 14 AE 47 E1 7A 84 3F"},
      {"local resolution",
       [](ConfRelayMessage& c) {
         // Five fixed four-byte fields, 25 bytes in all. 640 is 0x280 and gives 80 02 00 00, 480
         // is 0x1E0 and gives E0 01 00 00, and 30.0 is the float 41F00000.
         return c.SendChangeLocalResolutionRequest("bob", 1, 640, 480, 30.0f,
                                                   1);
       },
       "0D 01 00 00 00 15 80 02 00 00 1D E0 01 00 00 25 00 00 F0 41 2D 01 00 "
       "00 00"},
      {"serial ptz",
       [](ConfRelayMessage& c) {
         // The port is the only field of variable length: its tag, the length 4 and the letters of
         // COM1. 9600 is 0x2580 and appears as 80 25 00 00.
         return c.SendSetSerialPTZInfoRequest("bob", 1, 3, "COM1", 9600, 1);
       },
       "0D 01 00 00 00 15 03 00 00 00 1A 04 43 4F 4D 31 25 80 25 00 00 2D 01 "
       "00 00 00"},
      {"serial ptz off",
       [](ConfRelayMessage& c) {
         // Port, baud rate and address are at their defaults and vanish; the protocol -1 is what
         // remains to tell the receiver about the change.
         return c.SendSetSerialPTZInfoRequest("bob", 1, -1, "", 0, 0);
       },
       "0D 01 00 00 00 15 FF FF FF FF"},
      {"move up",
       [](ConfRelayMessage& c) {
         // Direction 0 and both zero speeds are left out, so only the device id is sent. On the
         // wire, direction 0 is the same as no direction given.
         return c.SendPtzStartMoveRequest("bob", 1, 0, 0, 0);
       },
       "0D 01 00 00 00"},
      {"ptz info empty presets",
       [](ConfRelayMessage& c) {
         // The empty preset message is still written, as 12 00, because a sub-message that was set
         // has a presence of its own. The result 0 and the zero speeds are left out, and the pan
         // speed of -1 is kept as four FF bytes.
         return c.SendGetPtzControlInfoRespond("bob", 0, PtzPresetInfo(), -1, 0,
                                               0);
       },
       "12 00 1D FF FF FF FF"},
  };
  for (const PayloadCase& c : cases) {
    // A new recorder for each case keeps sent[0] tied to the case at hand.
    Recorder recorder;
    ConfRelayMessage codec(&recorder);
    ASSERT_EQ(c.send(codec), 0) << c.name;
    // One call has to produce exactly one transport message. The assertion also guards the access
    // to the first entry on the next line.
    ASSERT_EQ(recorder.sent.size(), 1u) << c.name;
    const Unpacked unpacked = Unpack(recorder.sent[0]);
    EXPECT_EQ(unpacked.version, "20190501") << c.name;
    EXPECT_EQ(Hex(unpacked.payload), c.hex) << c.name;
  }
}

// One row describes a message from both ends: what is sent, where it is filed by channel and id,
// the callback line it causes, and how protoc prints it. A new message needs a row here and its id
// in the expected ranges of the coverage test.
struct RoundTripCase {
  // Used twice: as the message name given to protoc within the conf package and as the name of the
  // test. It therefore has to be the exact message name and unique within the table.
  const char* type;
  uint32_t channel;
  uint32_t id;
  // The file that defines the message, relative to the directory for which ProtocDecode builds the
  // path.
  const char* proto;
  std::function<int(ConfRelayMessage&)> send;
  // The complete line that Recorder writes for the callback, including the sender "alice", who is
  // named on the receiving side.
  const char* call;
  // The text of protoc --decode with its line ends. It is empty for messages without fields, and a
  // field with a default value would not appear in it.
  const char* protoc_text;
};

// gtest calls this overload, found through the struct's namespace, when it prints the parameter.
// Without it the output would be the raw bytes of pointers and function objects, which mean
// nothing to a reader and change from run to run.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.type;
}

// The fixture adds nothing of its own; gtest needs the class to connect the parameter type with
// the test body and the instantiation.
class RelayRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Values are chosen different from their defaults so that each set field shows up in the protoc
// text. The two answers that carry nested messages, for the remote setting and for the ptz
// information, are not in this table; InformationAnswers covers them.
const RoundTripCase kRoundTrips[] = {
    {"GetRemoteSettingRequest", 1, 1, "conf_remote_setting.proto",
     [](ConfRelayMessage& c) { return c.SendGetRemoteSettingRequest("bob"); },
     "OnGetRemoteSettingRequest(alice)", ""},
    {"ChangeAudioDeviceRequest", 1, 100, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       // The flag is true and the string not empty, as both would otherwise be left out of the
       // bytes and the row would prove nothing about those fields.
       return c.SendChangeAudioDeviceRequest("bob", true, "s2");
     },
     "OnChangeAudioDeviceRequest(alice,true,s2)",
     "is_input: true\ndevice_guid: \"s2\"\n"},
    {"ChangeAudioDeviceRespond", 1, 101, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       // An answer has the id of its request plus one, here 101 after 100, and the same holds for
       // the pairs below. The result is -2000 because 0 would not be written at all.
       return c.SendChangeAudioDeviceRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"MuteAudioRequest", 1, 102, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendMuteAudioRequest("bob", true, true);
     },
     "OnMuteAudioRequest(alice,true,true)", "is_input: true\nmute: true\n"},
    {"MuteAudioRespond", 1, 103, "audio_setting.proto",
     [](ConfRelayMessage& c) { return c.SendMuteAudioRespond("bob", -2000); },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeAudioVolumeRequest", 1, 104, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       // 0.25 is exact in binary, so the recorder and protoc print the same short number.
       return c.SendChangeAudioVolumeRequest("bob", true, 0.25);
     },
     "OnChangeAudioVolumeRequest(alice,true,0.25)",
     "is_input: true\nvolume: 0.25\n"},
    {"ChangeAudioVolumeRespond", 1, 105, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioVolumeRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeAudioTonesRequest", 1, 106, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioTonesRequest("bob", -3);
     },
     "OnChangeAudioTonesRequest(alice,-3)", "tones: -3\n"},
    {"ChangeAudioTonesRespond", 1, 107, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioTonesRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"SetAutoUseNewAudioDeviceRequest", 1, 108, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetAutoUseNewAudioDeviceRequest("bob", true, true);
     },
     "OnSetAutoUseNewAudioDeviceRequest(alice,true,true)",
     "is_input: true\nauto_use: true\n"},
    {"SetAutoUseNewAudioDeviceRespond", 1, 109, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetAutoUseNewAudioDeviceRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeAudioCodecTypeDelayModeRequest", 1, 110, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       // 3 and 4 instead of two equal numbers: with equal ones an exchange of codec type and delay
       // mode would go unnoticed.
       return c.SendChangeAudioCodecTypeDelayModeRequest("bob", 3u, 4u);
     },
     "OnChangeAudioCodecTypeDelayModeRequest(alice,3,4)",
     "codec_type: 3\ndelay_mode: 4\n"},
    {"ChangeAudioCodecTypeDelayModeRespond", 1, 111, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioCodecTypeDelayModeRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeAudioEchoControlRequest", 1, 112, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       // This and the following switches share the shape of one enable flag. Their payloads are
       // the same bytes, so only the id tells the receiver which switch is meant.
       return c.SendChangeAudioEchoControlRequest("bob", true);
     },
     "OnChangeAudioEchoControlRequest(alice,true)", "enable: true\n"},
    {"ChangeAudioEchoControlRespond", 1, 113, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioEchoControlRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeAudioNoiseSuppressionRequest", 1, 114, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioNoiseSuppressionRequest("bob", true);
     },
     "OnChangeAudioNoiseSuppressionRequest(alice,true)", "enable: true\n"},
    {"ChangeAudioNoiseSuppressionRespond", 1, 115, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioNoiseSuppressionRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeAudioAutomaticGainControlRequest", 1, 116, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioAutomaticGainControlRequest("bob", true);
     },
     "OnChangeAudioAutomaticGainControlRequest(alice,true)", "enable: true\n"},
    {"ChangeAudioAutomaticGainControlRespond", 1, 117, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioAutomaticGainControlRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeAudioActivationDetectionRequest", 1, 118, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioActivationDetectionRequest("bob", true);
     },
     "OnChangeAudioActivationDetectionRequest(alice,true)", "enable: true\n"},
    {"ChangeAudioActivationDetectionRespond", 1, 119, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioActivationDetectionRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeAudioHighPassFilterRequest", 1, 120, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioHighPassFilterRequest("bob", true);
     },
     "OnChangeAudioHighPassFilterRequest(alice,true)", "enable: true\n"},
    {"ChangeAudioHighPassFilterRespond", 1, 121, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioHighPassFilterRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeAudioComfortableNoiseRequest", 1, 122, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioComfortableNoiseRequest("bob", true);
     },
     "OnChangeAudioComfortableNoiseRequest(alice,true)", "enable: true\n"},
    {"ChangeAudioComfortableNoiseRespond", 1, 123, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioComfortableNoiseRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeAudioIOModeRequest", 1, 124, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioIOModeRequest("bob", 3u);
     },
     "OnChangeAudioIOModeRequest(alice,3)", "io_mode: 3\n"},
    {"ChangeAudioIOModeRespond", 1, 125, "audio_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeAudioIOModeRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"AudioResetRequest", 1, 126, "audio_setting.proto",
     [](ConfRelayMessage& c) { return c.SendAudioResetRequest("bob"); },
     "OnAudioResetRequest(alice)", ""},
    {"AudioResetRespond", 1, 127, "audio_setting.proto",
     [](ConfRelayMessage& c) { return c.SendAudioResetRespond("bob", -2000); },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"DisableVideoRequest", 1, 300, "video_setting.proto",
     [](ConfRelayMessage& c) {
       // 65538 does not fit into 16 bits; cut down it would arrive as device 2 and the expected
       // line would differ.
       return c.SendDisableVideoRequest("bob", 65538u, true);
     },
     "OnDisableVideoRequest(alice,65538,true)",
     "device_id: 65538\ndisable: true\n"},
    {"DisableVideoRespond", 1, 301, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendDisableVideoRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeVideoRenameRequest", 1, 302, "video_setting.proto",
     [](ConfRelayMessage& c) {
       // This message and the next one have the same fields and the same payload here. They differ
       // in the id, 302 against 304, and in the callback that the receiver makes.
       return c.SendChangeVideoRenameRequest("bob", 65538u, "s2");
     },
     "OnChangeVideoRenameRequest(alice,65538,s2)",
     "device_id: 65538\nname: \"s2\"\n"},
    {"ChangeVideoRenameRespond", 1, 303, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeVideoRenameRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeVideoShowNameRequest", 1, 304, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeVideoShowNameRequest("bob", 65538u, "s2");
     },
     "OnChangeVideoShowNameRequest(alice,65538,s2)",
     "device_id: 65538\nname: \"s2\"\n"},
    {"ChangeVideoShowNameRespond", 1, 305, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeVideoShowNameRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeVideoMainDeviceRequest", 1, 306, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeVideoMainDeviceRequest("bob", 65538u);
     },
     "OnChangeVideoMainDeviceRequest(alice,65538)", "device_id: 65538\n"},
    {"ChangeVideoMainDeviceRespond", 1, 307, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeVideoMainDeviceRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"DisablePreviewVideoRequest", 1, 308, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendDisablePreviewVideoRequest("bob", 65538u, true);
     },
     "OnDisablePreviewVideoRequest(alice,65538,true)",
     "device_id: 65538\ndisable: true\n"},
    {"DisablePreviewVideoRespond", 1, 309, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendDisablePreviewVideoRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeLocalResolutionRequest", 1, 310, "video_setting.proto",
     [](ConfRelayMessage& c) {
       // 29.5 has an exact float form, so no rounding appears in either text. The remaining
       // numbers differ from one another to reveal exchanged fields.
       return c.SendChangeLocalResolutionRequest("bob", 65538u, 4u, 5u, 29.5f,
                                                 7u);
     },
     "OnChangeLocalResolutionRequest(alice,65538,4,5,29.5,7)",
     "device_id: 65538\nwidth: 4\nheight: 5\nfps: 29.5\npixel_format: 7\n"},
    {"ChangeLocalResolutionRespond", 1, 311, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeLocalResolutionRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeRemoteResolutionRequest", 1, 312, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeRemoteResolutionRequest("bob", 65538u, 4u, 5u);
     },
     "OnChangeRemoteResolutionRequest(alice,65538,4,5)",
     "device_id: 65538\nwidth: 4\nheight: 5\n"},
    {"ChangeRemoteResolutionRespond", 1, 313, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeRemoteResolutionRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeRemoteFpsRequest", 1, 314, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeRemoteFpsRequest("bob", 65538u, 29.5f);
     },
     "OnChangeRemoteFpsRequest(alice,65538,29.5)",
     "device_id: 65538\nfps: 29.5\n"},
    {"ChangeRemoteFpsRespond", 1, 315, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeRemoteFpsRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeRemoteQualityRequest", 1, 316, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeRemoteQualityRequest("bob", 65538u, 4u);
     },
     "OnChangeRemoteQualityRequest(alice,65538,4)",
     "device_id: 65538\nquality: 4\n"},
    {"ChangeRemoteQualityRespond", 1, 317, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeRemoteQualityRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"SetSerialPTZInfoRequest", 1, 318, "video_setting.proto",
     [](ConfRelayMessage& c) {
       // A negative protocol next to unsigned numbers checks that the sign survives for this one
       // field.
       return c.SendSetSerialPTZInfoRequest("bob", 65538u, -4, "s3", 6u, 7u);
     },
     "OnSetSerialPTZInfoRequest(alice,65538,-4,s3,6,7)",
     "device_id: 65538\nprotocol: -4\ncom_port: \"s3\"\nbaud_rate: 6\naddress: "
     "7\n"},
    {"SetSerialPTZInfoRespond", 1, 319, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetSerialPTZInfoRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"SetVideoTextTypeRequest", 1, 320, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetVideoTextTypeRequest("bob", -3);
     },
     "OnSetVideoTextTypeRequest(alice,-3)", "text_type: -3\n"},
    {"SetVideoTextTypeRespond", 1, 321, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetVideoTextTypeRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"SetVideoTextPositionRequest", 1, 322, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetVideoTextPositionRequest("bob", 3u);
     },
     "OnSetVideoTextPositionRequest(alice,3)", "position: 3\n"},
    {"SetVideoTextPositionRespond", 1, 323, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetVideoTextPositionRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"VideoShowVolumeBarRequest", 1, 324, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendVideoShowVolumeBarRequest("bob", true);
     },
     "OnVideoShowVolumeBarRequest(alice,true)", "show: true\n"},
    {"VideoShowVolumeBarRespond", 1, 325, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendVideoShowVolumeBarRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeVideoFillModeRequest", 1, 326, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeVideoFillModeRequest("bob", 3u);
     },
     "OnChangeVideoFillModeRequest(alice,3)", "fill_mode: 3\n"},
    {"ChangeVideoFillModeRespond", 1, 327, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeVideoFillModeRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"EnableVideoJitterRequest", 1, 328, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendEnableVideoJitterRequest("bob", true);
     },
     "OnEnableVideoJitterRequest(alice,true)", "enable: true\n"},
    {"EnableVideoJitterRespond", 1, 329, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendEnableVideoJitterRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"EnableVideoPreviewActivityDetectionRequest", 1, 330,
     "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendEnableVideoPreviewActivityDetectionRequest("bob", true);
     },
     "OnEnableVideoPreviewActivityDetectionRequest(alice,true)",
     "enable: true\n"},
    {"EnableVideoPreviewActivityDetectionRespond", 1, 331,
     "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendEnableVideoPreviewActivityDetectionRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"EnableVideoSVCSendRequest", 1, 332, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendEnableVideoSVCSendRequest("bob", true);
     },
     "OnEnableVideoSVCSendRequest(alice,true)", "enable: true\n"},
    {"EnableVideoSVCSendRespond", 1, 333, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendEnableVideoSVCSendRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"SetVideoSVCReceiveTypeRequest", 1, 334, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetVideoSVCReceiveTypeRequest("bob", 3u);
     },
     "OnSetVideoSVCReceiveTypeRequest(alice,3)", "svc_receive_type: 3\n"},
    {"SetVideoSVCReceiveTypeRespond", 1, 335, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetVideoSVCReceiveTypeRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"SetDegradationPreferenceRequest", 1, 336, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetDegradationPreferenceRequest("bob", 3u);
     },
     "OnSetDegradationPreferenceRequest(alice,3)",
     "degradation_preference: 3\n"},
    {"SetDegradationPreferenceRespond", 1, 337, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetDegradationPreferenceRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"ChangeQualityScaleRequest", 1, 338, "video_setting.proto",
     [](ConfRelayMessage& c) {
       // Sent as a double like the volume, but in field 1 of its own message, as the byte table
       // shows for 0.5.
       return c.SendChangeQualityScaleRequest("bob", 0.25);
     },
     "OnChangeQualityScaleRequest(alice,0.25)", "quality_scale: 0.25\n"},
    {"ChangeQualityScaleRespond", 1, 339, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendChangeQualityScaleRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"VideoShowDebugInfoRequest", 1, 340, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendVideoShowDebugInfoRequest("bob", true);
     },
     "OnVideoShowDebugInfoRequest(alice,true)", "show: true\n"},
    {"VideoShowDebugInfoRespond", 1, 341, "video_setting.proto",
     [](ConfRelayMessage& c) {
       return c.SendVideoShowDebugInfoRespond("bob", -2000);
     },
     "OnSettingRespond(alice,-2000)", "result: -2000\n"},
    {"GetPtzControlInfoRequest", 5, 1, "ptz_control.proto",
     [](ConfRelayMessage& c) {
       // Channel 5 numbers its messages from 1 again, so id 1 exists on both channels. Only
       // channel and id together identify a message.
       return c.SendGetPtzControlInfoRequest("bob", 65538u);
     },
     "OnGetPtzControlInfoRequest(alice,65538)", "device_id: 65538\n"},
    {"PtzStartMoveRequest", 5, 3, "ptz_control.proto",
     [](ConfRelayMessage& c) {
       return c.SendPtzStartMoveRequest("bob", 65538u, 4u, 5u, 6u);
     },
     "OnPtzStartMoveRequest(alice,65538,4,5,6)",
     "device_id: 65538\ndirection: 4\npan_speed: 5\ntilt_speed: 6\n"},
    {"PtzStartMoveRespond", 5, 4, "ptz_control.proto",
     [](ConfRelayMessage& c) {
       // Answers on this channel are delivered through OnPtzRespond, not through the callback that
       // the channel 1 answers use.
       return c.SendPtzStartMoveRespond("bob", -2000);
     },
     "OnPtzRespond(alice,-2000)", "result: -2000\n"},
    {"PtzStartZoomRequest", 5, 5, "ptz_control.proto",
     [](ConfRelayMessage& c) {
       // The direction is given by the flag and the speed keeps its own sign: true and -5 arrive
       // unchanged, so the codec neither merges nor corrects them.
       return c.SendPtzStartZoomRequest("bob", 65538u, true, -5);
     },
     "OnPtzStartZoomRequest(alice,65538,true,-5)",
     "device_id: 65538\nzoom_out: true\nzoom_speed: -5\n"},
    {"PtzStartZoomRespond", 5, 6, "ptz_control.proto",
     [](ConfRelayMessage& c) {
       return c.SendPtzStartZoomRespond("bob", -2000);
     },
     "OnPtzRespond(alice,-2000)", "result: -2000\n"},
    {"PtzStopRequest", 5, 7, "ptz_control.proto",
     [](ConfRelayMessage& c) { return c.SendPtzStopRequest("bob", 65538u); },
     "OnPtzStopRequest(alice,65538)", "device_id: 65538\n"},
    {"PtzStopRespond", 5, 8, "ptz_control.proto",
     [](ConfRelayMessage& c) { return c.SendPtzStopRespond("bob", -2000); },
     "OnPtzRespond(alice,-2000)", "result: -2000\n"},
    {"SetPtzPresetRequest", 5, 9, "ptz_control.proto",
     [](ConfRelayMessage& c) {
       // Two different strings make sure that token and name keep their places.
       return c.SendSetPtzPresetRequest("bob", 65538u, "s2", "s3", true);
     },
     "OnSetPtzPresetRequest(alice,65538,s2,s3,true)",
     "device_id: 65538\ntoken: \"s2\"\nname: \"s3\"\nis_default: true\n"},
    {"SetPtzPresetRespond", 5, 10, "ptz_control.proto",
     [](ConfRelayMessage& c) {
       return c.SendSetPtzPresetRespond("bob", -2000);
     },
     "OnPtzRespond(alice,-2000)", "result: -2000\n"},
    {"GotoPtzPresetRequest", 5, 11, "ptz_control.proto",
     [](ConfRelayMessage& c) {
       return c.SendGotoPtzPresetRequest("bob", 65538u, "s2");
     },
     "OnGotoPtzPresetRequest(alice,65538,s2)",
     "device_id: 65538\ntoken: \"s2\"\n"},
    {"GotoPtzPresetRespond", 5, 12, "ptz_control.proto",
     [](ConfRelayMessage& c) {
       return c.SendGotoPtzPresetRespond("bob", -2000);
     },
     "OnPtzRespond(alice,-2000)", "result: -2000\n"},
    {"CleanUpPtzPresetRequest", 5, 13, "ptz_control.proto",
     [](ConfRelayMessage& c) {
       return c.SendCleanUpPtzPresetRequest("bob", 65538u, "s2");
     },
     "OnCleanUpPtzPresetRequest(alice,65538,s2)",
     "device_id: 65538\ntoken: \"s2\"\n"},
    {"CleanUpPtzPresetRespond", 5, 14, "ptz_control.proto",
     [](ConfRelayMessage& c) {
       return c.SendCleanUpPtzPresetRespond("bob", -2000);
     },
     "OnPtzRespond(alice,-2000)", "result: -2000\n"},
};

// Each row takes one message through the whole path: encode, inspect the envelope, let protoc
// decode the payload, then decode it with a second codec. The protoc step is needed because an
// encoder and a decoder with the same mistake would still agree with each other.
TEST_P(RelayRoundTrip, SendReceiveAndProtoc) {
  const RoundTripCase& c = GetParam();
  // Sender and receiver have their own recorders, so the check at the end can tell that the
  // receiving side sent nothing.
  Recorder sender;
  ConfRelayMessage sending(&sender);
  ASSERT_EQ(c.send(sending), 0);
  ASSERT_EQ(sender.sent.size(), 1u);
  EXPECT_EQ(sender.targets[0], "bob");
  const Unpacked unpacked = Unpack(sender.sent[0]);
  EXPECT_EQ(unpacked.channel, c.channel);
  EXPECT_EQ(unpacked.version, kRelayVersion);
  EXPECT_EQ(unpacked.id, c.id);
  // Only the inner payload goes to protoc, since the type named in the row is that of the message
  // and not of the envelope around it.
  EXPECT_EQ(ProtocDecode(c.type, c.proto, unpacked.payload), c.protoc_text);

  Recorder receiver;
  ConfRelayMessage receiving(&receiver);
  // The sender's name is an argument here and not part of the bytes: the envelope holds channel,
  // version and payload only. So "alice" in the expected line comes from this call.
  EXPECT_EQ(receiving.Receive("alice", "bob", sender.sent[0]), 0);
  // Comparing the whole vector checks the callback, its values and that there was exactly one.
  EXPECT_EQ(receiver.calls, std::vector<std::string>{c.call});
  // Receiving a request does not answer it by itself; an answer is up to the observer.
  EXPECT_TRUE(receiver.sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Messages,
                         RelayRoundTrip,
                         testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                           // gtest allows only letters, digits and underscores in these names and
                           // wants them unique, which the message names fulfil.
                           return std::string(info.param.type);
                         });

// Every id of both tables has a round trip, and the tables have no gaps.
TEST(RelayRoundTripTable, CoversEveryId) {
  // Rows are split in two by channel; whatever is not channel 1 is counted as channel 5, so a row
  // with another channel would appear as a surplus id in the second list.
  std::vector<uint32_t> channel1, channel5;
  for (const RoundTripCase& c : kRoundTrips)
    (c.channel == 1 ? channel1 : channel5).push_back(c.id);
  // These two ids have no row in the table and are added by hand, because InformationAnswers tests
  // their messages.
  channel1.push_back(kGetRemoteSettingRespondId);
  channel5.push_back(kGetPtzControlInfoRespondId);
  // Sorting makes the order of the rows irrelevant. Duplicates are kept, so an id that is used
  // twice fails the comparison just as a gap does.
  std::sort(channel1.begin(), channel1.end());
  std::sort(channel5.begin(), channel5.end());
  // The expected ids on channel 1 are 1 and 2, then 100 to 127 and 300 to 341, which makes 2 + 28
  // + 42 = 72 messages. Channel 5 has 1 to 14 without a gap.
  std::vector<uint32_t> want1 = {1, 2};
  for (uint32_t id = 100; id <= 127; ++id)
    want1.push_back(id);
  for (uint32_t id = 300; id <= 341; ++id)
    want1.push_back(id);
  std::vector<uint32_t> want5;
  for (uint32_t id = 1; id <= 14; ++id)
    want5.push_back(id);
  EXPECT_EQ(channel1, want1);
  EXPECT_EQ(channel5, want5);
}

// The two answers with nested messages go out, are read by protoc and come back in through the
// same codec. Each map holds a single entry, since protobuf does not fix the order of map entries
// and a longer map could not be compared as text.
TEST(RelayReceive, InformationAnswers) {
  Recorder recorder;
  ConfRelayMessage codec(&recorder);
  ConfRemoteSetting setting;
  setting.mutable_audio()->set_tones(-4);
  (*setting.mutable_audio()->mutable_output_device_map())["g1"] = "Speaker";
  // Touching the video part is enough to make it present, although nothing in it is set. That is
  // why protoc prints an empty video block.
  setting.mutable_video();
  ASSERT_EQ(codec.SendGetRemoteSettingRespond("bob", setting), 0);
  PtzPresetInfo presets;
  (*presets.mutable_preset_map())["1"] = "door";
  presets.set_default_position("1");
  // The result 0 does not appear in the protoc text below, while the three speeds, 24, 23 and 7,
  // differ so that none can stand in for another.
  ASSERT_EQ(codec.SendGetPtzControlInfoRespond("bob", 0, presets, 24, 23, 7),
            0);
  const Unpacked snapshot = Unpack(recorder.sent[0]);
  EXPECT_EQ(ProtocDecode("GetRemoteSettingRespond", "conf_remote_setting.proto",
                         snapshot.payload),
            "setting {\n  audio {\n    output_device_map {\n      key: "
            "\"g1\"\n      value: \"Speaker\"\n    }\n    tones: -4\n  "
            "}\n  video {\n  }\n}\n");
  const Unpacked info = Unpack(recorder.sent[1]);
  EXPECT_EQ(ProtocDecode("GetPtzControlInfoRespond", "ptz_control.proto",
                         info.payload),
            "preset_info {\n  preset_map {\n    key: \"1\"\n    value: "
            "\"door\"\n  }\n  default_position: \"1\"\n}\nmax_pan_speed: "
            "24\nmax_tilt_speed: 23\nmax_zoom_speed: 7\n");
  // The codec receives its own messages here. The loop runs over the recorder's vector, which is
  // not changed meanwhile because Recorder does not send from a callback.
  for (const std::string& bytes : recorder.sent)
    EXPECT_EQ(codec.Receive("alice", "bob", bytes), 0);
  // Absent sub-messages arrive as the default instances.
  EXPECT_EQ(
      codec.Receive("alice", "bob",
                    Envelope(1, "20190501", kGetRemoteSettingRespondId, "")),
      0);
  EXPECT_EQ(
      codec.Receive("alice", "bob",
                    Envelope(5, "20190501", kGetPtzControlInfoRespondId, "")),
      0);
  // The last two lines come from the empty payloads: tones 0 and, for the ptz information, result
  // 0, an empty default position between two commas and zero speeds. An observer cannot tell these
  // from values that were really sent as 0.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{
                                "OnGetRemoteSettingRespond(alice,-4)",
                                "OnGetPtzControlInfoRespond(alice,0,1,24,23,7)",
                                "OnGetRemoteSettingRespond(alice,0)",
                                "OnGetPtzControlInfoRespond(alice,0,,0,0,0)"}));
}

// The bytes go to Receive as they are, so a row can hold anything from a well-formed envelope to
// noise. The result is what Receive has to return; 0 also appears here, for messages that are
// passed over without an error.
struct RefusalCase {
  const char* name;
  std::string addressee;
  std::string bytes;
  int result;
};

TEST(RelayReceive, Refusals) {
  // A valid mute request. Where it is used with id 102, the message itself is sound and a refusal
  // can only come from the version, the channel or the addressee.
  const std::string mute = Bytes("08 01 10 01");
  // The version has to match exactly: shorter, changed or with a trailing blank is refused, on
  // both channels. A version that is not valid UTF-8 gives the serialize error instead, because
  // the envelope already fails to parse. Ids are looked up per channel, so 13 on channel 1 and 102
  // on channel 5 are unknown and are ignored with result 0.
  const RefusalCase cases[] = {
      {"version changed", "bob", Envelope(1, "20190502", 102, mute),
       common::CP_UNSUPPORTED_VERSION},
      {"version short", "bob", Envelope(1, "2019050", 102, mute),
       common::CP_UNSUPPORTED_VERSION},
      {"version blank", "bob", Envelope(1, "20190501 ", 102, mute),
       common::CP_UNSUPPORTED_VERSION},
      {"version ptz", "bob", Envelope(5, "", kPtzStopRequestId, ""),
       common::CP_UNSUPPORTED_VERSION},
      {"channel 2", "bob", Envelope(2, "20190501", 102, mute),
       common::CP_INVALID_TYPE},
      {"channel 0", "bob", Envelope(0, "20190501", 102, mute),
       common::CP_INVALID_TYPE},
      {"random bytes", "bob", Bytes("FF FF FF FF"), common::CP_SERIALIZE},
      {"bad sub-message", "bob",
       [] {
         // The outer envelope is well formed with the right channel and version, so the parse
         // fails only at the second level. The payload announces five bytes for its first field
         // and supplies one.
         RelayMessage envelope;
         envelope.set_channel(1);
         envelope.set_version("20190501");
         envelope.set_payload(Bytes("0A 05 01"));
         return envelope.SerializeAsString();
       }(),
       common::CP_SERIALIZE},
      {"version not UTF-8", "bob",
       Bytes("0D 01 00 00 00 12 02 C3 28 1A 05 0D 01 00 00 00"),
       common::CP_SERIALIZE},
      // A truncated request is refused, not applied with zeros.
      {"truncated request", "bob",
       Envelope(1, "20190501", kChangeLocalResolutionRequestId,
                Bytes("0D 01 00 00 00 15 80 02")),
       common::CP_SERIALIZE},
      {"truncated answer", "bob",
       Envelope(5, "20190501", kGetPtzControlInfoRespondId, Bytes("12 05 0A")),
       common::CP_SERIALIZE},
      {"text not UTF-8", "bob",
       Envelope(1, "20190501", kChangeVideoRenameRequestId,
                Bytes("0D 01 00 00 00 12 02 C3 28")),
       common::CP_SERIALIZE},
      {"addressed to another", "carol", Envelope(1, "20190501", 102, mute),
       common::CP_INVALID_PARAM},
      {"addressed to nobody", "", Envelope(1, "20190501", 102, mute),
       common::CP_INVALID_PARAM},
      {"unknown id 200", "bob", Envelope(1, "20190501", 200, mute), 0},
      {"unknown id 0", "bob", Envelope(1, "20190501", 0, mute), 0},
      {"ptz id on channel 1", "bob", Envelope(1, "20190501", 13, mute), 0},
      {"setting id on channel 5", "bob", Envelope(5, "20190501", 102, mute), 0},
  };
  for (const RefusalCase& c : cases) {
    Recorder recorder;
    ConfRelayMessage codec(&recorder);
    EXPECT_EQ(codec.Receive("alice", c.addressee, c.bytes), c.result) << c.name;
    // Neither a refusal nor an ignored message may reach the observer or cause an answer; the
    // return value is the only sign of it.
    EXPECT_TRUE(recorder.calls.empty()) << c.name;
    EXPECT_TRUE(recorder.sent.empty()) << c.name;
  }
}

TEST(RelayReceive, UnknownFieldsAreSkipped) {
  Recorder recorder;
  ConfRelayMessage codec(&recorder);
  // Field 9 (varint) added to the request, the sub-message and the envelope.
  std::string sub = Bytes("0D 66 00 00 00 12 06 08 01 10 01 48 07 48 05");
  // The length byte is computed from the sub-message, here 0F for 15. One byte is enough only
  // while the length stays below 128; a longer sub-message would need a longer varint.
  std::string envelope =
      Bytes("0D 01 00 00 00 12 08") + "20190501" +
      Bytes("1A " + Hex(std::string(1, static_cast<char>(sub.size()))) + " " +
            Hex(sub) + " 48 01");
  EXPECT_EQ(codec.Receive("alice", "bob", envelope), 0);
  // A field 1 on the tones request is not one of its fields.
  RelaySubMessage tones;
  // The tones are sent in field 2, so a payload with only field 1 leaves them at 0. The request is
  // delivered all the same, with tones 0.
  tones.set_id(kChangeAudioTonesRequestId);
  tones.set_payload(Bytes("08 05"));
  // This entry takes the sub-message's bytes directly, with the version beside them. It has no
  // addressee argument, unlike Receive, which is given one to check.
  EXPECT_EQ(
      codec.ReceiveChannel1("alice", "20190501", tones.SerializeAsString()), 0);
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"OnMuteAudioRequest(alice,true,true)",
                                      "OnChangeAudioTonesRequest(alice,0)"}));
}

// What SendRelayData returns comes back from the send call unchanged, so callers can react to the
// transport's own error codes.
TEST(RelaySend, TransportResultIsReturned) {
  Recorder recorder;
  ConfRelayMessage codec(&recorder);
  recorder.send_result = common::USER_NO_EXIST;
  EXPECT_EQ(codec.SendPtzStopRequest("nobody", 1), common::USER_NO_EXIST);
  recorder.send_result = common::ENTRY_CONFERENCE_STATE;
  // SendChannel1 does not check the id against the known messages, and a null message is accepted
  // and sent as a sub-message with the given id. The transport is reached, as its result comes
  // back.
  EXPECT_EQ(codec.SendChannel1(999, "bob", nullptr),
            common::ENTRY_CONFERENCE_STATE);
  // Index 1, because the failed send above was recorded too and took the first place.
  EXPECT_EQ(Unpack(recorder.sent[1]).id, 999u);
}

TEST(RelaySend, DefaultObserverSendsNothing) {
  // An observer that overrides nothing can be created, so the observer's methods all have a
  // default of their own.
  struct Silent : ConfRelayMessage::Observer {
  } silent;
  ConfRelayMessage codec(&silent);
  // The default transport reports that there is no connection, so an observer that does not supply
  // SendRelayData cannot send by accident and sees an error instead of a silent success.
  EXPECT_EQ(codec.SendGetRemoteSettingRequest("bob"), common::CP_NO_CONNECTION);
  // And refuses what it receives: it knows no own account.
  EXPECT_EQ(codec.Receive("alice", "bob", Envelope(1, "20190501", 1, "")),
            common::CP_INVALID_PARAM);
}

// An observer answers from inside the call that delivered the request.
TEST(RelaySend, AnswerWhileDispatching) {
  // Receive has not returned yet when the answer is sent, so the codec is entered a second time
  // from its own callback. State that it kept across the dispatch would have to survive this.
  struct Answering : Recorder {
    void OnPtzStopRequest(const std::string& sender,
                          uint32_t device_id) override {
      // The base version logs the request first; without this call the override would hide it and
      // the check on calls at the end would fail.
      Recorder::OnPtzStopRequest(sender, device_id);
      // The sender of the request becomes the target of the answer, which is how "alice" gets into
      // targets.
      codec->SendPtzStopRespond(sender, -1);
    }
    // Codec and observer need each other. The codec takes its observer on construction, so the way
    // back is a pointer that is filled in afterwards, and this has to happen before the first
    // message is received.
    ConfRelayMessage* codec = nullptr;
  } answering;
  ConfRelayMessage codec(&answering);
  answering.codec = &codec;
  // The payload is device id 4, low byte first. The result 0 belongs to the receive; the answer's
  // own result -1 does not influence it.
  EXPECT_EQ(codec.Receive("alice", "bob",
                          Envelope(5, "20190501", kPtzStopRequestId,
                                   Bytes("0D 04 00 00 00"))),
            0);
  ASSERT_EQ(answering.sent.size(), 1u);
  EXPECT_EQ(answering.targets[0], "alice");
  const Unpacked answer = Unpack(answering.sent[0]);
  // The answer leaves on channel 5, the channel of its request, with the stop answer's id and -1
  // in zigzag form, 08 01.
  EXPECT_EQ(answer.channel, 5u);
  EXPECT_EQ(answer.id, kPtzStopRespondId);
  EXPECT_EQ(Hex(answer.payload), "08 01");
  // Only the request is in the log. The answer went to the transport and was not looped back into
  // the callbacks.
  EXPECT_EQ(answering.calls,
            std::vector<std::string>{"OnPtzStopRequest(alice,4)"});
}

}  // namespace
}  // namespace conf
