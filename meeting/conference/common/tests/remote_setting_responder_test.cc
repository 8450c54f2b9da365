// The answering side of the remote-setting relay, end to end: a requester's
// codec sends to a responder's codec and back, the responder applies the
// requests to a recording control and answers with its results.
#include "meeting/conference/common/remote_setting_responder.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/remote_setting_snapshot.h"
#include "meeting/conference/common/tests/support/recording_remote_setting_control.h"

namespace conf {
namespace {

using FakeControl = RecordingRemoteSettingControl;
using FakePorts = ListedSerialPorts;

// Target keeps a Requester pointer and Requester's inline relay method calls into Target, so one
// of the two has to be declared ahead of its definition.
class Requester;

// The answering participant "bob".
class Target : public RemoteSettingResponder {
 public:
  // Both pointers are handed straight to the base class, so the control and the port list have to
  // outlive this object. The fixture owns them.
  Target(FakeControl* control, FakePorts* ports)
      : RemoteSettingResponder(control, ports) {}
  // The body dereferences Requester, which is still an incomplete type here, so it is defined
  // after that class.
  int SendRelayData(const std::string& target,
                    const std::string& bytes) override;
  bool IsOwnAccount(const std::string& account) override {
    return account == "bob";
  }
  // Not owned, and null until the fixture sets it. SendRelayData dereferences it unchecked, so
  // nothing may be sent before the two ends are linked.
  Requester* peer = nullptr;
};

// The asking participant "alice" (or whoever `account` says).
class Requester : public ConfRelayMessage::Observer {
 public:
  // The codec receives this object while answers, snapshot and info, which are declared after it,
  // are not yet constructed. A callback made from inside the codec's constructor would reach
  // unbuilt members.
  Requester() : codec(this) {}
  int SendRelayData(const std::string& target,
                    const std::string& bytes) override {
    // Delivery is a direct call, with no queue or thread between the two ends. The responder
    // handles the request and its answer comes back through Target::SendRelayData before this
    // returns. The sender name is whatever `account` holds now, so changing that field changes who
    // the responder believes is asking.
    return peer->relay_message()->Receive(account, target, bytes);
  }
  bool IsOwnAccount(const std::string& name) override {
    return name == account;
  }
  void OnSettingRespond(const std::string& sender, int32_t result) override {
    // A plain result becomes "bob:0" and a camera result "bob:ptz:0". The extra tag lets a test
    // notice an answer that arrives through the wrong callback even when the code is right.
    answers.push_back(sender + ":" + std::to_string(result));
  }
  void OnPtzRespond(const std::string& sender, int32_t result) override {
    answers.push_back(sender + ":ptz:" + std::to_string(result));
  }
  void OnGetRemoteSettingRespond(const std::string& sender,
                                 const ConfRemoteSetting& setting) override {
    answers.push_back(sender + ":snapshot");
    // Assignment replaces the previous message rather than merging into it, so a field read after
    // a second request comes from the second answer.
    snapshot = setting;
  }
  void OnGetPtzControlInfoRespond(const std::string& sender,
                                  int32_t result,
                                  const PtzPresetInfo& preset_info,
                                  int32_t pan,
                                  int32_t tilt,
                                  int32_t zoom) override {
    // Result and limits go into one string in the order result, pan, tilt, zoom, as in
    // "bob:info:0,24,23,7". The presets are kept apart in info because they are a map.
    answers.push_back(sender + ":info:" + std::to_string(result) + "," +
                      std::to_string(pan) + "," + std::to_string(tilt) + "," +
                      std::to_string(zoom));
    info = preset_info;
  }

  // Declared before codec so that the name exists when the codec is built. It is used both as the
  // sender of requests and to recognise answers addressed to this side.
  std::string account = "alice";
  ConfRelayMessage codec;
  Target* peer = nullptr;
  std::vector<std::string> answers;
  ConfRemoteSetting snapshot;
  PtzPresetInfo info;
};

int Target::SendRelayData(const std::string& target, const std::string& bytes) {
  // The sender is fixed to "bob", which is why the expected answers start with that name.
  return peer->codec.Receive("bob", target, bytes);
}

// Wires the two ends together in memory. A test scripts control_, sends through requester_ and
// then compares the calls recorded on one side with the answers recorded on the other.
class ResponderTest : public testing::Test {
 protected:
  ResponderTest() : target_(&control_, &ports_) {
    target_.peer = &requester_;
    requester_.peer = &target_;
  }

  // Sends one request and answers (calls made, answers received).
  std::pair<std::vector<std::string>, std::vector<std::string>> Exchange(
      const std::function<int(ConfRelayMessage&)>& send) {
    // Both logs are emptied so the returned pair describes this exchange alone. Scripted results,
    // stored serial settings and presets in control_ are left as they are, so state carries over
    // between exchanges within one test.
    control_.calls.clear();
    requester_.answers.clear();
    // The expectation is non-fatal, so the logs are still returned after a failed send. It also
    // means that a request the responder silently ignores must still be sent with 0, which the
    // test with a stranger relies on.
    EXPECT_EQ(send(requester_.codec), 0);
    // The vectors are copied out, so results held by a test survive the clearing done by the next
    // exchange. Reading them right after the send works because the answer has already arrived by
    // then.
    return {control_.calls, requester_.answers};
  }

  // Members are built in declaration order and destroyed in reverse. control_ and ports_ come
  // first because target_ is given their addresses and must not outlive them.
  FakeControl control_;
  FakePorts ports_;
  Target target_;
  Requester requester_;
};

// One row of the table test. An empty calls list means the request must be refused before the
// control is touched, and answer is the full text the requester must have recorded.
struct RequestCase {
  const char* name;
  std::function<int(ConfRelayMessage&)> send;
  std::vector<std::string> calls;
  std::string answer;
};

const int kInvalid = common::CP_INVALID_PARAM;
// NaN compares false with both ends of a range, so a check written as "below 0 or above 1" would
// let it through. The check has to be phrased so that NaN fails it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Builds the text OnSettingRespond records. Camera rows spell out "bob:ptz:" themselves because
// they arrive through OnPtzRespond.
std::string Answer(int result) {
  return "bob:" + std::to_string(result);
}

TEST_F(ResponderTest, AppliesAndChecksRequests) {
  // Scripts a failure of the control for the whole table. It matters to the caption kind row with
  // value 1, where the value is valid, the call is made, and the control's own code must come
  // back.
  control_.results["SetVideoTextType"] = common::FAILED;
  const RequestCase cases[] = {
      {"output device",
       [](ConfRelayMessage& c) {
         // The flag selects the direction: false reaches the output device call, true the input
         // device call.
         return c.SendChangeAudioDeviceRequest("bob", false, "spk");
       },
       {"ChangeAudioOutputDevice(spk)"},
       Answer(0)},
      {"input device",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioDeviceRequest("bob", true, "mic");
       },
       {"ChangeAudioInputDevice(mic)"},
       Answer(0)},
      {"microphone mute is manual",
       [](ConfRelayMessage& c) {
         // The first flag picks the microphone, the second mutes it. The microphone call records
         // an additional argument of 1 that the loudspeaker call does not have.
         return c.SendMuteAudioRequest("bob", true, true);
       },
       {"AudioInputMute(1,1)"},
       Answer(0)},
      {"loudspeaker unmute",
       [](ConfRelayMessage& c) {
         return c.SendMuteAudioRequest("bob", false, false);
       },
       {"AudioOutputMute(0)"},
       Answer(0)},
      {"volume",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioVolumeRequest("bob", true, 0.5);
       },
       {"ChangeAudioInputVolume(0.5)"},
       Answer(0)},
      {"volume too loud",
       [](ConfRelayMessage& c) {
         // The accepted range ends at 1.0, so 1.01 is refused outright and not clamped to full
         // volume.
         return c.SendChangeAudioVolumeRequest("bob", false, 1.01);
       },
       {},
       Answer(kInvalid)},
      {"volume negative",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioVolumeRequest("bob", false, -0.1);
       },
       {},
       Answer(kInvalid)},
      {"volume not a number",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioVolumeRequest("bob", false, kNaN);
       },
       {},
       Answer(kInvalid)},
      {"tones low",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioTonesRequest("bob", -12);
       },
       {"SetToneAdjustment(-12)"},
       Answer(0)},
      {"tones beyond",
       [](ConfRelayMessage& c) {
         // Pairs with the row for -12: that value is accepted, while 13 lies past the upper end.
         return c.SendChangeAudioTonesRequest("bob", 13);
       },
       {},
       Answer(kInvalid)},
      {"auto use",
       [](ConfRelayMessage& c) {
         return c.SendSetAutoUseNewAudioDeviceRequest("bob", false, true);
       },
       {"UseNewAudioOutputDevice(1)"},
       Answer(0)},
      {"codec",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioCodecTypeDelayModeRequest("bob", 1, 3);
       },
       {"SetAudioCodecType(1,3)"},
       Answer(0)},
      {"codec unknown",
       [](ConfRelayMessage& c) {
         // Keeps the delay mode 3 that the accepted row uses, so the refusal comes from the codec
         // value 5.
         return c.SendChangeAudioCodecTypeDelayModeRequest("bob", 5, 3);
       },
       {},
       Answer(kInvalid)},
      {"delay mode 0",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioCodecTypeDelayModeRequest("bob", 0, 0);
       },
       {},
       Answer(kInvalid)},
      {"echo control",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioEchoControlRequest("bob", true);
       },
       {"EnableEchoControlMode(1)"},
       Answer(0)},
      {"comfortable noise",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioComfortableNoiseRequest("bob", false);
       },
       {"EnableComfortableNoise(0)"},
       Answer(0)},
      {"io mode",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioIOModeRequest("bob", 2);
       },
       {"SetAudioIoMode(2)"},
       Answer(0)},
      {"io mode unknown",
       [](ConfRelayMessage& c) {
         return c.SendChangeAudioIOModeRequest("bob", 3);
       },
       {},
       Answer(kInvalid)},
      {"disable video",
       [](ConfRelayMessage& c) {
         // 65538 is 0x10002: kind 1 in the upper 16 bits and 2 in the lower 16. The whole id
         // reaches the control unsplit.
         return c.SendDisableVideoRequest("bob", 65538, true);
       },
       {"DisableVideoDevice(65538,1)"},
       Answer(0)},
      {"rename",
       [](ConfRelayMessage& c) {
         // An empty name is a valid request and is passed on as empty, hence the trailing comma in
         // the expected call.
         return c.SendChangeVideoRenameRequest("bob", 1, "");
       },
       {"ChangeVideoDeviceName(1,)"},
       Answer(0)},
      {"rename too long",
       [](ConfRelayMessage& c) {
         // The length is checked before the control is called, so a name of 256 characters is
         // refused and not cut short.
         return c.SendChangeVideoRenameRequest("bob", 1, std::string(256, 'n'));
       },
       {},
       Answer(kInvalid)},
      {"show name",
       [](ConfRelayMessage& c) {
         return c.SendChangeVideoShowNameRequest("bob", 1, "Desk");
       },
       {"ChangeVideoShowName(1,Desk)"},
       Answer(0)},
      {"main device",
       [](ConfRelayMessage& c) {
         return c.SendChangeVideoMainDeviceRequest("bob", 0);
       },
       {"SwitchMainVideo(0)"},
       Answer(0)},
      {"preview",
       [](ConfRelayMessage& c) {
         return c.SendDisablePreviewVideoRequest("bob", 2, true);
       },
       {"DisableRemotePreviewVideo(2,1)"},
       Answer(0)},
      {"capture format",
       [](ConfRelayMessage& c) {
         return c.SendChangeLocalResolutionRequest("bob", 1, 640, 480, 30, 1);
       },
       {"ChangeVideoFormat(1,640,480,30,1)"},
       Answer(0)},
      {"capture width 0",
       [](ConfRelayMessage& c) {
         return c.SendChangeLocalResolutionRequest("bob", 1, 0, 480, 30, 1);
       },
       {},
       Answer(kInvalid)},
      {"capture height huge",
       [](ConfRelayMessage& c) {
         // The largest 32-bit unsigned value would become -1 if it were narrowed to a signed int,
         // so the upper bound has to be tested on the unsigned value.
         return c.SendChangeLocalResolutionRequest("bob", 1, 640, 0xFFFFFFFF,
                                                   30, 1);
       },
       {},
       Answer(kInvalid)},
      {"capture rate infinite",
       [](ConfRelayMessage& c) {
         // Infinity passes a check that merely asks for a positive rate, so the rate needs an
         // upper bound or a finiteness test as well.
         return c.SendChangeLocalResolutionRequest("bob", 1, 640, 480, kInf, 1);
       },
       {},
       Answer(kInvalid)},
      {"capture pixel format unknown",
       [](ConfRelayMessage& c) {
         return c.SendChangeLocalResolutionRequest("bob", 1, 640, 480, 30, 16);
       },
       {},
       Answer(kInvalid)},
      {"send size",
       [](ConfRelayMessage& c) {
         return c.SendChangeRemoteResolutionRequest("bob", 1, 320, 240);
       },
       {"ChangeVideoEncodeResolution(1,320,240)"},
       Answer(0)},
      {"send size too wide",
       [](ConfRelayMessage& c) {
         // 8193 is one more than 8192, with a height that is accepted in the row above, so the
         // width alone causes the refusal.
         return c.SendChangeRemoteResolutionRequest("bob", 1, 8193, 240);
       },
       {},
       Answer(kInvalid)},
      {"send rate truncated",
       [](ConfRelayMessage& c) {
         // The rate travels as a float but the control takes whole frames per second. The fraction
         // is dropped, not rounded: 29.9 becomes 29.
         return c.SendChangeRemoteFpsRequest("bob", 1, 29.9f);
       },
       {"ChangeVideoEncodeFps(1,29)"},
       Answer(0)},
      {"send rate below one",
       [](ConfRelayMessage& c) {
         // Truncation would turn 0.5 into a rate of 0, so values below one are refused instead of
         // being converted.
         return c.SendChangeRemoteFpsRequest("bob", 1, 0.5f);
       },
       {},
       Answer(kInvalid)},
      {"send rate too high",
       [](ConfRelayMessage& c) {
         return c.SendChangeRemoteFpsRequest("bob", 1, 241.0f);
       },
       {},
       Answer(kInvalid)},
      {"quality",
       [](ConfRelayMessage& c) {
         return c.SendChangeRemoteQualityRequest("bob", 1, 100);
       },
       {"ChangeVideoEncodeQuality(1,100)"},
       Answer(0)},
      {"quality beyond",
       [](ConfRelayMessage& c) {
         return c.SendChangeRemoteQualityRequest("bob", 1, 101);
       },
       {},
       Answer(kInvalid)},
      {"caption kind refused by the engine",
       [](ConfRelayMessage& c) {
         // The request passes the value check, so the call is recorded, yet the answer carries the
         // control's scripted FAILED. Compare the next row, where the value is refused and no call
         // appears.
         return c.SendSetVideoTextTypeRequest("bob", 1);
       },
       {"SetVideoTextType(1)"},
       Answer(common::FAILED)},
      {"caption kind unknown",
       [](ConfRelayMessage& c) {
         return c.SendSetVideoTextTypeRequest("bob", -2);
       },
       {},
       Answer(kInvalid)},
      {"caption position",
       [](ConfRelayMessage& c) {
         return c.SendSetVideoTextPositionRequest("bob", 8);
       },
       {"SetVideoTextPosition(8)"},
       Answer(0)},
      {"caption position unknown",
       [](ConfRelayMessage& c) {
         return c.SendSetVideoTextPositionRequest("bob", 9);
       },
       {},
       Answer(kInvalid)},
      {"volume bar",
       [](ConfRelayMessage& c) {
         return c.SendVideoShowVolumeBarRequest("bob", true);
       },
       {"DisplayVideoVolumeBar(1)"},
       Answer(0)},
      {"fill mode unknown",
       [](ConfRelayMessage& c) {
         return c.SendChangeVideoFillModeRequest("bob", 3);
       },
       {},
       Answer(kInvalid)},
      {"jitter",
       [](ConfRelayMessage& c) {
         return c.SendEnableVideoJitterRequest("bob", true);
       },
       {"EnableVideoJitter(1)"},
       Answer(0)},
      {"svc receive unknown",
       [](ConfRelayMessage& c) {
         return c.SendSetVideoSVCReceiveTypeRequest("bob", 4);
       },
       {},
       Answer(kInvalid)},
      {"degradation",
       [](ConfRelayMessage& c) {
         return c.SendSetDegradationPreferenceRequest("bob", 3);
       },
       {"SetDegradationPreference(3)"},
       Answer(0)},
      {"degradation 0",
       [](ConfRelayMessage& c) {
         return c.SendSetDegradationPreferenceRequest("bob", 0);
       },
       {},
       Answer(kInvalid)},
      {"quality scale",
       [](ConfRelayMessage& c) {
         // Negative values down to -1 are part of the range here, unlike the volume, where -0.1 is
         // refused.
         return c.SendChangeQualityScaleRequest("bob", -1.0);
       },
       {"SetQualityScale(-1)"},
       Answer(0)},
      {"quality scale beyond",
       [](ConfRelayMessage& c) {
         return c.SendChangeQualityScaleRequest("bob", 1.5);
       },
       {},
       Answer(kInvalid)},
      {"debug info",
       [](ConfRelayMessage& c) {
         return c.SendVideoShowDebugInfoRequest("bob", false);
       },
       {"ShowVideoDebugInfo(0)"},
       Answer(0)},
      {"move",
       [](ConfRelayMessage& c) {
         // Direction 7 and speed 63 are both accepted. The two rows below go one past each in
         // turn, direction 8 and speed 64, to show that they are checked separately.
         return c.SendPtzStartMoveRequest("bob", 1, 7, 63, 1);
       },
       {"PtzStartMove(1,7,63,1)"},
       "bob:ptz:0"},
      {"move direction unknown",
       [](ConfRelayMessage& c) {
         return c.SendPtzStartMoveRequest("bob", 1, 8, 1, 1);
       },
       {},
       "bob:ptz:" + std::to_string(kInvalid)},
      {"move too fast",
       [](ConfRelayMessage& c) {
         return c.SendPtzStartMoveRequest("bob", 1, 0, 64, 1);
       },
       {},
       "bob:ptz:" + std::to_string(kInvalid)},
      {"zoom without speed",
       [](ConfRelayMessage& c) {
         // A speed of -1 means that none was given and reaches the control unchanged. The next
         // negative value, -2, is refused, so a plain "negative means none" test would be too
         // wide.
         return c.SendPtzStartZoomRequest("bob", 1, true, -1);
       },
       {"PtzStartZoom(1,1,-1)"},
       "bob:ptz:0"},
      {"zoom speed unknown",
       [](ConfRelayMessage& c) {
         return c.SendPtzStartZoomRequest("bob", 1, false, -2);
       },
       {},
       "bob:ptz:" + std::to_string(kInvalid)},
      {"stop",
       [](ConfRelayMessage& c) { return c.SendPtzStopRequest("bob", 1); },
       {"PtzStop(1)"},
       "bob:ptz:0"},
  };
  for (const RequestCase& c : cases) {
    const auto [calls, answers] = Exchange(c.send);
    // The whole lists are compared, so an extra call fails a row just as a missing one does.
    EXPECT_EQ(calls, c.calls) << c.name;
    // Exactly one answer is expected per request; a duplicate would fail here too.
    EXPECT_EQ(answers, std::vector<std::string>{c.answer}) << c.name;
  }
}

// A step that fails is answered with its code, not with success.
TEST_F(ResponderTest, FailuresAreAnswered) {
  // The four codes differ, so an answer can be traced to the step that produced it. Two mappings
  // are worth noting: flags (false, true) reach AudioOutputMute, and (true, true) reach
  // UseNewAudioInputDevice.
  control_.results["AudioOutputMute"] = -7;
  control_.results["UseNewAudioInputDevice"] = -8;
  control_.results["EnableSVCSend"] = -9;
  control_.results["PtzStop"] = -1;
  EXPECT_EQ(Exchange([](ConfRelayMessage& c) {
              return c.SendMuteAudioRequest("bob", false, true);
            }).second,
            std::vector<std::string>{"bob:-7"});
  EXPECT_EQ(Exchange([](ConfRelayMessage& c) {
              return c.SendSetAutoUseNewAudioDeviceRequest("bob", true, true);
            }).second,
            std::vector<std::string>{"bob:-8"});
  EXPECT_EQ(Exchange([](ConfRelayMessage& c) {
              return c.SendEnableVideoSVCSendRequest("bob", true);
            }).second,
            std::vector<std::string>{"bob:-9"});
  EXPECT_EQ(Exchange([](ConfRelayMessage& c) {
              return c.SendPtzStopRequest("bob", 3);
            }).second,
            std::vector<std::string>{"bob:ptz:-1"});
}

// A reset is a fixed sequence of seven calls. A failing step does not stop the later ones, and the
// answer carries the code of the first failure.
TEST_F(ResponderTest, AudioResetAppliesEveryStep) {
  const std::vector<std::string> steps = {"SetAudioCodecType(1,3)",
                                          "EnableEchoControlMode(1)",
                                          "EnableNoiseSuppression(1)",
                                          "EnableAutomaticGainControl(1)",
                                          "EnableVoiceActivationDetection(1)",
                                          "EnableHighPassFilter(1)",
                                          "SetAudioIoMode(0)"};
  // The bindings are not const because std::tie assigns the second exchange's results to them
  // below.
  auto [calls, answers] = Exchange(
      [](ConfRelayMessage& c) { return c.SendAudioResetRequest("bob"); });
  EXPECT_EQ(calls, steps);
  EXPECT_EQ(answers, std::vector<std::string>{"bob:0"});
  // Step three fails with -4 and step seven with -6. The full list of calls is still expected, and
  // the answer must be -4: a later failure does not overwrite an earlier one.
  control_.results["EnableNoiseSuppression"] = -4;
  control_.results["SetAudioIoMode"] = -6;
  std::tie(calls, answers) = Exchange(
      [](ConfRelayMessage& c) { return c.SendAudioResetRequest("bob"); });
  EXPECT_EQ(calls, steps);
  EXPECT_EQ(answers, std::vector<std::string>{"bob:-4"});
}

TEST_F(ResponderTest, StrangersChangeAndLearnNothing) {
  // The relay passes this name as the sender, so the responder now sees requests from "mallory".
  // The list mixes reads, changes and preset handling because each kind of request needs the
  // sender check.
  requester_.account = "mallory";
  for (const auto& send : std::vector<std::function<int(ConfRelayMessage&)>>{
           [](ConfRelayMessage& c) {
             return c.SendGetRemoteSettingRequest("bob");
           },
           [](ConfRelayMessage& c) {
             return c.SendMuteAudioRequest("bob", true, true);
           },
           [](ConfRelayMessage& c) {
             return c.SendSetSerialPTZInfoRequest("bob", 1, -1, "", 0, 0);
           },
           [](ConfRelayMessage& c) {
             return c.SendGetPtzControlInfoRequest("bob", 1);
           },
           [](ConfRelayMessage& c) {
             return c.SendCleanUpPtzPresetRequest("bob", 1, "1");
           },
       }) {
    const auto [calls, answers] = Exchange(send);
    EXPECT_TRUE(calls.empty());
    // Not even an error code goes back, so a stranger cannot tell a refused request from one that
    // was lost.
    EXPECT_TRUE(answers.empty());
  }
}

TEST_F(ResponderTest, RequestsForSomeoneElseAreRefused) {
  control_.calls.clear();
  // Sent directly and not through Exchange, because Exchange expects the send to return 0 and this
  // one must fail with the error as its return value.
  EXPECT_EQ(requester_.codec.SendMuteAudioRequest("carol", true, true),
            common::CP_INVALID_PARAM);
  EXPECT_TRUE(control_.calls.empty());
  EXPECT_TRUE(requester_.answers.empty());
}

TEST_F(ResponderTest, Snapshot) {
  control_.audio.tones = 3;
  // 65537 is 0x10001, a value that needs more than 16 bits, so a truncated id would show up as 1.
  control_.video.main_device_id = 65537;
  auto [calls, answers] = Exchange(
      [](ConfRelayMessage& c) { return c.SendGetRemoteSettingRequest("bob"); });
  EXPECT_EQ(answers, std::vector<std::string>{"bob:snapshot"});
  EXPECT_EQ(requester_.snapshot.audio().tones(), 3);
  EXPECT_EQ(requester_.snapshot.video().main_device_id(), 65537u);
  // Fatal on purpose: reading entry 1 below is out of range if the list is shorter.
  ASSERT_EQ(requester_.snapshot.video().serial_com_list_size(), 2);
  EXPECT_EQ(requester_.snapshot.video().serial_com_list(1), "/dev/ttyUSB0");
  EXPECT_FALSE(requester_.snapshot.has_general());

  // Outside a conference the answer still comes and still carries the audio part, but the video
  // part is present and empty.
  control_.in_conference = false;
  Exchange(
      [](ConfRelayMessage& c) { return c.SendGetRemoteSettingRequest("bob"); });
  EXPECT_TRUE(requester_.snapshot.has_video());
  // Zero encoded bytes means that no field at all is set, which also covers fields this test does
  // not name. Presence is tested separately above, since an empty submessage can still be present.
  EXPECT_EQ(requester_.snapshot.video().ByteSizeLong(), 0u);
  EXPECT_EQ(requester_.snapshot.audio().tones(), 3);
}

TEST_F(ResponderTest, SerialPtz) {
  // The inner lambda captures these parameters by reference, which works because Exchange runs it
  // before returning.
  const auto send = [this](uint32_t device, int32_t protocol,
                           const std::string& port, uint32_t baud,
                           uint32_t address) {
    return Exchange([&](ConfRelayMessage& c) {
      return c.SendSetSerialPTZInfoRequest("bob", device, protocol, port, baud,
                                           address);
    });
  };
  auto [calls, answers] = send(1, 3, "/dev/ttyUSB0", 9600, 1);
  // The order is read, store, close, reopen. The read detects an unchanged setting, and the new
  // values are stored before the reopen. The second argument 0 of the clear call leaves the stored
  // setting in place, as the repeated request below shows.
  EXPECT_EQ(calls,
            (std::vector<std::string>{
                "GetPtzSerialSetting(1,1)",
                "StorePtzSerialSetting(1,3,/dev/ttyUSB0,9600,1)",
                "ClearPtzSerialSetting(1,0)", "SetPtzSerialSetting(1,0)"}));
  EXPECT_EQ(answers, std::vector<std::string>{"bob:0"});

  // The same values again change nothing.
  std::tie(calls, answers) = send(1, 3, "/dev/ttyUSB0", 9600, 1);
  // The comparison with the stored setting ends the work after the read, so a repeated request
  // does not close and reopen a port that is in use.
  EXPECT_EQ(calls, std::vector<std::string>{"GetPtzSerialSetting(1,1)"});
  EXPECT_EQ(answers, std::vector<std::string>{"bob:0"});

  // Opening the control fails: the answer says so.
  control_.results["SetPtzSerialSetting"] = -2000;
  // The values must differ from the stored ones; a repeat would be answered 0 after the read and
  // would not reach the scripted failure.
  std::tie(calls, answers) = send(1, 1, "/dev/ttyS0", 38400, 2);
  EXPECT_EQ(answers, std::vector<std::string>{"bob:-2000"});

  // Switched off: closed and forgotten.
  std::tie(calls, answers) = send(1, -1, "", 0, 0);
  // With protocol -1 the empty port, baud 0 and address 0 are not checked, though they would be
  // refused with protocol 3. The second argument 1 here, in contrast to 0 when changing a setting,
  // also drops the stored values.
  EXPECT_EQ(calls, std::vector<std::string>{"ClearPtzSerialSetting(1,1)"});
  EXPECT_EQ(answers, std::vector<std::string>{"bob:0"});

  // Values this machine cannot take are refused before anything happens.
  const std::string invalid = "bob:" + std::to_string(kInvalid);
  // Each row alters one field of the accepted combination 3, /dev/ttyUSB0, 9600, 1. The port has
  // to match a listed name exactly: "/dev/ttyUSB0/../sda" begins with one, so a prefix check would
  // accept it. Address 256 is the first value that does not fit in a byte.
  for (const auto& [protocol, port, baud, address] :
       std::vector<std::tuple<int32_t, std::string, uint32_t, uint32_t>>{
           {3, "/dev/ttyS9", 9600, 1},
           {3, "COM1", 9600, 1},
           {3, "/dev/ttyUSB0/../sda", 9600, 1},
           {3, "", 9600, 1},
           {3, "/dev/ttyUSB0", 9601, 1},
           {3, "/dev/ttyUSB0", 0, 1},
           {3, "/dev/ttyUSB0", 9600, 256},
           {4, "/dev/ttyUSB0", 9600, 1},
           {-2, "/dev/ttyUSB0", 9600, 1}}) {
    std::tie(calls, answers) = send(1, protocol, port, baud, address);
    EXPECT_TRUE(calls.empty()) << port << " " << baud << " " << address;
    EXPECT_EQ(answers, std::vector<std::string>{invalid}) << port;
  }

  // A device that cannot have a serial setting (kind 1) is answered FAILED.
  std::tie(calls, answers) = send(65537, 3, "/dev/ttyUSB0", 9600, 1);
  // 65537 is 0x10001, so its kind is 1. The values themselves are valid, so the request gets as
  // far as the read, and nothing is stored or opened after that fails.
  EXPECT_EQ(calls, std::vector<std::string>{"GetPtzSerialSetting(65537,1)"});
  EXPECT_EQ(answers,
            std::vector<std::string>{"bob:" + std::to_string(common::FAILED)});
}

TEST_F(ResponderTest, PtzControlInfo) {
  const auto info = [this](uint32_t device) {
    return Exchange([&](ConfRelayMessage& c) {
             return c.SendGetPtzControlInfoRequest("bob", device);
           })
        .second;
  };
  // No serial setting stored, no presets.
  EXPECT_EQ(info(1), std::vector<std::string>{"bob:info:0,0,0,0"});
  EXPECT_EQ(requester_.info.preset_map_size(), 0);
  RemotePtzSerialSetting visca;
  visca.protocol = 1;
  control_.serial[1] = visca;
  (*control_.presets[1].mutable_preset_map())["2"] = "window";
  control_.presets[1].set_default_position("2");
  // The limits depend on the stored protocol. Protocol 1 gives 24, 23 and 7, while protocol 3
  // below gives 63, 63 and -1 for zoom, the same value the zoom request accepts as no speed.
  EXPECT_EQ(info(1), std::vector<std::string>{"bob:info:0,24,23,7"});
  EXPECT_EQ(requester_.info.preset_map().at("2"), "window");
  EXPECT_EQ(requester_.info.default_position(), "2");
  RemotePtzSerialSetting pelco;
  pelco.protocol = 3;
  control_.serial[1] = pelco;
  EXPECT_EQ(info(1), std::vector<std::string>{"bob:info:0,63,63,-1"});
  RemotePtzSerialSetting odd;
  odd.protocol = 9;
  control_.serial[1] = odd;
  // An unknown protocol yields -1 for all three limits, which keeps it distinct from the zeros of
  // a device with no serial setting. The result is still 0.
  EXPECT_EQ(info(1), std::vector<std::string>{"bob:info:0,-1,-1,-1"});
  // An IP camera (kind 2) has presets but no serial limits.
  (*control_.presets[0x20001].mutable_preset_map())["1"] = "door";
  EXPECT_EQ(info(0x20001), std::vector<std::string>{"bob:info:0,0,0,0"});
  EXPECT_EQ(requester_.info.preset_map().at("1"), "door");
  // Other kinds have no preset store.
  control_.presets[0x10001] = control_.presets[0x20001];
  // The same presets are planted under a kind 1 id, so the empty answer shows that the responder
  // decides by kind and not by what the control happens to hold.
  EXPECT_EQ(info(0x10001), std::vector<std::string>{"bob:info:0,0,0,0"});
  // The earlier answer left "door" in info; a size of 0 therefore also shows that the new, empty
  // message replaced it.
  EXPECT_EQ(requester_.info.preset_map_size(), 0);
}

TEST_F(ResponderTest, Presets) {
  const auto set = [this](uint32_t device, const std::string& token,
                          const std::string& name, bool is_default) {
    return Exchange([&](ConfRelayMessage& c) {
             return c.SendSetPtzPresetRequest("bob", device, token, name,
                                              is_default);
           })
        .second;
  };
  const auto go = [this](const std::string& token) {
    return Exchange([&](ConfRelayMessage& c) {
      return c.SendGotoPtzPresetRequest("bob", 1, token);
    });
  };
  const auto clean = [this](const std::string& token) {
    return Exchange([&](ConfRelayMessage& c) {
             return c.SendCleanUpPtzPresetRequest("bob", 1, token);
           })
        .second;
  };
  EXPECT_EQ(set(1, "1", "door", true), std::vector<std::string>{"bob:ptz:0"});
  // The stored map is inspected directly, since the answer reports success without saying what was
  // saved.
  EXPECT_EQ(control_.presets[1].preset_map().at("1"), "door");
  EXPECT_EQ(control_.presets[1].default_position(), "1");
  EXPECT_EQ(set(1, "2", "", false), std::vector<std::string>{"bob:ptz:0"});
  EXPECT_EQ(control_.presets[1].preset_map().at("2"), "");
  // Adding another token without the default flag leaves the existing default alone; it is cleared
  // just when the token being set is the default itself.
  EXPECT_EQ(control_.presets[1].default_position(), "1");
  // Replacing the default's name without is_default clears the default.
  EXPECT_EQ(set(1, "1", "gate", false), std::vector<std::string>{"bob:ptz:0"});
  EXPECT_EQ(control_.presets[1].preset_map().at("1"), "gate");
  EXPECT_EQ(control_.presets[1].default_position(), "");
  EXPECT_EQ(set(1, "2", "two", true), std::vector<std::string>{"bob:ptz:0"});
  EXPECT_EQ(control_.presets[1].default_position(), "2");

  auto [calls, answers] = go("1");
  // The request names the token alone; the responder looks up the stored name and passes both on.
  // "gate" shows that the lookup sees the replaced name.
  EXPECT_EQ(calls, std::vector<std::string>{"PtzGotoPreset(1,1,gate)"});
  EXPECT_EQ(answers, std::vector<std::string>{"bob:ptz:0"});
  std::tie(calls, answers) = go("7");
  EXPECT_TRUE(calls.empty());
  // An unknown token is answered with -2000 and does not reach the camera, unlike a malformed
  // request, which gets kInvalid.
  EXPECT_EQ(answers, std::vector<std::string>{"bob:ptz:-2000"});

  EXPECT_EQ(clean("2"), std::vector<std::string>{"bob:ptz:0"});
  EXPECT_EQ(control_.presets[1].preset_map().count("2"), 0u);
  // Removing the default preset must also clear the default, or it would point at a token that no
  // longer exists.
  EXPECT_EQ(control_.presets[1].default_position(), "");
  control_.calls.clear();
  // Removing an absent token counts as success and makes no call. The helper returns just the
  // answers, so the calls are read from control_.
  EXPECT_EQ(clean("9"), std::vector<std::string>{"bob:ptz:0"});
  EXPECT_TRUE(control_.calls.empty());

  // The camera refuses: nothing is stored, the answer says why.
  control_.results["PtzSetPreset"] = -1;
  EXPECT_EQ(set(1, "3", "x", false), std::vector<std::string>{"bob:ptz:-1"});
  // The camera is asked first and the preset stored after it agrees, so a refusal leaves no entry
  // that the camera does not know.
  EXPECT_EQ(control_.presets[1].preset_map().count("3"), 0u);
  // Scripted results last until erased, and the successful sets further down would otherwise fail
  // with -1.
  control_.results.erase("PtzSetPreset");

  // Kinds without a preset store, empty or long tokens, and a full store.
  EXPECT_EQ(set(0x10001, "1", "x", false),
            std::vector<std::string>{"bob:ptz:-2000"});
  EXPECT_EQ(set(1, "", "x", false),
            std::vector<std::string>{"bob:ptz:" + std::to_string(kInvalid)});
  EXPECT_EQ(set(1, std::string(256, '1'), "x", false),
            std::vector<std::string>{"bob:ptz:" + std::to_string(kInvalid)});
  // At this point "1" is the sole preset, so i starts at 1 and the new tokens are t1, t2 and so
  // on. The start value is read once, and each pass adds one entry, so the store holds exactly
  // kMaxPtzPresets at the end.
  for (size_t i = control_.presets[1].preset_map_size(); i < kMaxPtzPresets;
       ++i) {
    EXPECT_EQ(set(1, "t" + std::to_string(i), "", false),
              std::vector<std::string>{"bob:ptz:0"});
  }
  // A full store gives -2000, the code for a well-formed request that cannot be carried out. The
  // limit applies to new tokens, so the responder has to look the token up before comparing the
  // count.
  EXPECT_EQ(set(1, "one-more", "", false),
            std::vector<std::string>{"bob:ptz:-2000"});
  // An existing token can still be renamed in a full store.
  EXPECT_EQ(set(1, "1", "renamed", false),
            std::vector<std::string>{"bob:ptz:0"});
}

}  // namespace
}  // namespace conf
