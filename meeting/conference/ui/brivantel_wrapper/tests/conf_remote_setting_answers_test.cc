// Another participant's remote-setting requests answered by the program's
// data center in a room of the loopback servers: this client enters as
// "bob" (role 0), "chair" (role 2) is a business client on a real
// connection whose relay codec sends the requests. Each request's effect
// is read from the engine, the settings and the saved settings file, each
// answer from the relay bytes chair receives; the camera's serial line is
// a pseudo-terminal whose far end the test reads.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/ptz/tests/support/serial_frame_decoder.h"
#include "device/serial/tests/support/pty_pair.h"
#include "gtest/gtest.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/common/conf_relay_message.h"
#include "meeting/conference/common/pb/relay_message.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// Replaces the machine's real port list with a fixed one, so the test decides which paths count as
// listed.
class ListedPorts : public SerialPortEnumerator {
 public:
  explicit ListedPorts(std::vector<std::string> ports)
      : ports_(std::move(ports)) {}
  std::vector<std::string> EnumerateSerialPorts() override { return ports_; }

 private:
  const std::vector<std::string> ports_;
};

// Chair's end of the relay: sends through chair's business client and
// writes every answer it decodes as one line.
class ChairRelay final : public ConfRelayMessage::Observer {
 public:
  // The client is borrowed, not owned, and must outlive this object.
  explicit ChairRelay(BusinessTestClient* chair) : chair_(chair) {}
  // The codec passes its serialized requests here, and the handler's result goes back to the
  // caller, where Ask expects 0.
  int SendRelayData(const std::string& target,
                    const std::string& bytes) override {
    return chair_->handler.SendRelayData(target, bytes);
  }
  bool IsOwnAccount(const std::string& account) override {
    return account == "chair";
  }
  // Only the number of cameras is kept from the snapshot, as in "bob snapshot 3 cameras".
  void OnGetRemoteSettingRespond(const std::string& sender,
                                 const ConfRemoteSetting& setting) override {
    lines.push_back(sender + " snapshot " +
                    std::to_string(setting.video().devices_size()) +
                    " cameras");
  }
  // Writes the same form for every plain setting answer, for instance "bob 0", so the line does
  // not tell which request was answered. The ids recorded by Ask do that.
  void OnSettingRespond(const std::string& sender, int32_t result) override {
    lines.push_back(sender + " " + std::to_string(result));
  }
  void OnPtzRespond(const std::string& sender, int32_t result) override {
    lines.push_back(sender + " ptz " + std::to_string(result));
  }
  void OnGetPtzControlInfoRespond(const std::string& sender,
                                  int32_t result,
                                  const PtzPresetInfo& info,
                                  int32_t pan,
                                  int32_t tilt,
                                  int32_t zoom) override {
    // Gives for example "bob info 0 presets 0 speeds 24 23 7", the speeds in the order pan, tilt,
    // zoom.
    lines.push_back(sender + " info " + std::to_string(result) + " presets " +
                    std::to_string(info.preset_map_size()) + " speeds " +
                    std::to_string(pan) + " " + std::to_string(tilt) + " " +
                    std::to_string(zoom));
  }

  std::vector<std::string> lines;
  // The sub-message id of every answer, in order.
  std::vector<uint32_t> ids;

 private:
  BusinessTestClient* const chair_;
};

// Puts bob's program and chair's relay codec in one room and offers Ask, which turns a request and
// its answer into one comparable string.
class RemoteSettingAnswersTest : public AvRoomTest {
 public:
  void SetUp() override {
    AvRoomTest::SetUp();
    // A fatal assertion or a skip in the base SetUp ends only that function, so the rest of this
    // one has to be left explicitly.
    if (IsSkipped() || HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(EnterAsBobAfterChair());
    // Chair relays only to attendees it has heard of.
    ASSERT_TRUE(chair_->connector.Deliver(kCmdAttendeeEntered));
    // The codec keeps a pointer to its observer, so the relay is created first.
    relay_ = std::make_unique<ChairRelay>(chair_.get());
    codec_ = std::make_unique<ConfRelayMessage>(relay_.get());
    std::vector<LocalVideoDevice> cameras;
    video()->GetLocalVideoDevices(&cameras);
    // The tests address cameras by index, which would be meaningless on an empty list.
    ASSERT_FALSE(cameras.empty());
    for (const LocalVideoDevice& camera : cameras)
      cameras_.push_back(camera.id);
  }
  // Goes in the reverse order of SetUp: the codec points to the relay and the relay to chair's
  // client, which belongs to the base fixture.
  void TearDown() override {
    codec_.reset();
    relay_.reset();
    AvRoomTest::TearDown();
  }

  // Counts what the server received from bob so far. The events of earlier requests stay in the
  // count, so callers compare it with an earlier value.
  size_t RelaysFromBob() {
    return server_->events().Count([](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kReceived &&
             e.command == kCmdRelayToOne && e.account == "bob";
    });
  }

  // Sends one request with `send` and answers the line chair decodes of
  // bob's answer, or "none" when bob sent nothing before a run-state
  // request of chair's own came back.
  std::string Ask(const std::function<int(ConfRelayMessage*)>& send) {
    // Both counts are taken before sending, or an answer that arrives quickly would already be
    // included and look like no answer.
    const size_t before = RelaysFromBob();
    const size_t lines = relay_->lines.size();
    EXPECT_EQ(0, send(codec_.get()));
    if (!PumpUntil([&] { return RelaysFromBob() > before; }))
      return "none";
    // The server having received the relay does not mean that chair's client has seen it, so the
    // last call is read only after this delivery succeeded.
    if (!chair_->connector.Deliver(kCmdRelayToOne + 1))
      return "not delivered";
    const std::string prefix = "61 bob chair ";
    const std::string& line = chair_->calls.back();
    if (line.compare(0, prefix.size(), prefix) != 0)
      return "unexpected " + line;
    // The rest is serialized protobuf, which may contain spaces or zero bytes, so it is cut off by
    // length and not split into words.
    const std::string bytes = line.substr(prefix.size());
    RelayMessage envelope;
    RelaySubMessage message;
    // The answer is wrapped twice: the envelope's payload is itself a serialized sub-message that
    // carries the id. It is parsed here only for that id, which the observer's callbacks do not
    // get. If parsing fails no id is added, and the tests that compare ids notice.
    if (envelope.ParseFromString(bytes) &&
        message.ParseFromString(envelope.payload())) {
      relay_->ids.push_back(message.id());
    }
    // Receive calls back into ChairRelay before it returns, so exactly one line more than before
    // is expected right after it. None or several count as undecoded.
    codec_->Receive("bob", "chair", bytes);
    return relay_->lines.size() == lines + 1 ? relay_->lines.back()
                                             : "undecoded";
  }

  // The order is the one GetLocalVideoDevices gave in SetUp, and the index is not checked against
  // the size.
  uint32_t Camera(size_t index) const { return cameras_[index]; }

  std::unique_ptr<ChairRelay> relay_;
  std::unique_ptr<ConfRelayMessage> codec_;
  std::vector<uint32_t> cameras_;
};

// The line for a plain setting answer that refuses a parameter, shared by the tests below.
const std::string kInvalid = "bob " + std::to_string(common::CP_INVALID_PARAM);

// Entitlement is asked of the control directly, by account name: chair has it, while bob, an
// unknown name and an empty name do not. The request that follows then shows that chair's question
// is really answered.
TEST_F(RemoteSettingAnswersTest, OnlyAnEntitledAttendeeMayChangeSettings) {
  RemoteSettingControl* control = center()->GetRemoteSettingControl();
  EXPECT_TRUE(control->IsEntitledToRemoteSetting("chair"));
  EXPECT_FALSE(control->IsEntitledToRemoteSetting("bob"));
  EXPECT_FALSE(control->IsEntitledToRemoteSetting("nobody"));
  EXPECT_FALSE(control->IsEntitledToRemoteSetting(""));
  EXPECT_EQ(Ask([](ConfRelayMessage* c) {
              return c->SendGetRemoteSettingRequest("bob");
            }),
            "bob snapshot 3 cameras");
  EXPECT_EQ(relay_->ids, std::vector<uint32_t>{kGetRemoteSettingRespondId});
}

// The rows run in order on one engine and build on each other: the refused volume of 1.5 must
// leave the 0.5 set by the row before, and the refused tone of 40 must leave the 3.
TEST_F(RemoteSettingAnswersTest, AudioRequestsChangeTheEngineAndTheSettings) {
  const std::vector<AudioDeviceInfo> outputs = voice()->GetAudioOutputDevices();
  const std::string current = voice()->GetCurrentOutputDevice().guid;
  // Stays empty if the current loudspeaker is the only one. The row for another loudspeaker then
  // asks for the current one again and still expects 0.
  std::string other;
  for (const AudioDeviceInfo& device : outputs) {
    if (device.guid != current)
      other = device.guid;
  }
  SaveAndAge();
  // The members are std::function because some rows capture local variables, which a plain
  // function pointer cannot. A null check means that only the answer is compared.
  struct Case {
    const char* name;
    std::function<int(ConfRelayMessage*)> send;
    std::string answer;
    std::function<void()> check;
  } const kCases[] = {
      {"an unknown loudspeaker is refused",
       [](ConfRelayMessage* c) {
         return c->SendChangeAudioDeviceRequest("bob", false, "no-such-sink");
       },
       "bob " + std::to_string(common::FAILED),
       [&] { EXPECT_EQ(voice()->GetCurrentOutputDevice().guid, current); }},
      {"another loudspeaker",
       [&](ConfRelayMessage* c) {
         return c->SendChangeAudioDeviceRequest(
             "bob", false, other.empty() ? current : other);
       },
       "bob 0",
       [&] {
         const std::string wanted = other.empty() ? current : other;
         EXPECT_EQ(voice()->GetCurrentOutputDevice().guid, wanted);
       }},
      {"loudspeaker mute",
       [](ConfRelayMessage* c) {
         return c->SendMuteAudioRequest("bob", false, true);
       },
       "bob 0", [&] { EXPECT_TRUE(voice()->IsSpeakerMuted()); }},
      {"microphone volume",
       [](ConfRelayMessage* c) {
         return c->SendChangeAudioVolumeRequest("bob", true, 0.5);
       },
       "bob 0",
       [&] { EXPECT_NEAR(voice()->GetAudioInputVolume(), 0.5, 0.01); }},
      {"a volume above 1 changes nothing",
       [](ConfRelayMessage* c) {
         return c->SendChangeAudioVolumeRequest("bob", true, 1.5);
       },
       kInvalid,
       [&] { EXPECT_NEAR(voice()->GetAudioInputVolume(), 0.5, 0.01); }},
      {"tone",
       [](ConfRelayMessage* c) {
         return c->SendChangeAudioTonesRequest("bob", 3);
       },
       "bob 0", [&] { EXPECT_EQ(settings()->audio.tones.value, 3); }},
      {"a tone beyond an octave changes nothing",
       [](ConfRelayMessage* c) {
         return c->SendChangeAudioTonesRequest("bob", 40);
       },
       kInvalid, [&] { EXPECT_EQ(settings()->audio.tones.value, 3); }},
      {"echo control off",
       [](ConfRelayMessage* c) {
         return c->SendChangeAudioEchoControlRequest("bob", false);
       },
       "bob 0", [&] { EXPECT_FALSE(voice()->IsEchoControlEnabled()); }},
      {"codec and 90 ms packets",
       [](ConfRelayMessage* c) {
         return c->SendChangeAudioCodecTypeDelayModeRequest("bob", 0, 2);
       },
       "bob 0",
       [&] {
         // Reads both halves of the request back: its 0 is the codec mode and its 2 the delay
         // mode.
         AudioCodecType codec;
         voice()->GetAudioCodecType(&codec);
         EXPECT_EQ(codec.codec_mode, 0);
         EXPECT_EQ(codec.delay_mode, 2);
       }},
      {"an unknown input and output mode",
       [](ConfRelayMessage* c) {
         return c->SendChangeAudioIOModeRequest("bob", 9);
       },
       kInvalid, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The answer comes first, then the effect: once Ask has returned, the request has been handled
    // and the engine can be read without waiting.
    EXPECT_EQ(Ask(c.send), c.answer);
    if (c.check)
      c.check();
  }
  // The reset applies every step and answers the first refusal: the
  // voice module's answer to its codec pair, as this client's own call
  // gets it. Comfortable noise stays as it was.
  EXPECT_EQ(0, control()->EnableComfortableNoise(true));
  // Kept in a variable so that the reset is finished before the direct codec call below. Inside
  // one EXPECT_EQ the order of the two would not be fixed.
  const std::string reset =
      Ask([](ConfRelayMessage* c) { return c->SendAudioResetRequest("bob"); });
  EXPECT_EQ(reset, "bob " + std::to_string(control()->SetAudioCodecType(
                                static_cast<PvVoiceCodecModes>(1),
                                static_cast<PvVoiceDelayModes>(3))));
  // A row above switched echo control off, so finding it on is the work of the reset, which went
  // on past the refused codec pair.
  EXPECT_TRUE(voice()->IsEchoControlEnabled());
  EXPECT_TRUE(voice()->IsComfortNoiseEnabled());

  // The stored changes were saved.
  EXPECT_TRUE(SavedFileRewritten());
}

// These rows also compare the answer's id, because many requests share the text "bob 0". The
// engine and the settings are read at once, while bob's published attendee state is waited for.
TEST_F(RemoteSettingAnswersTest, VideoRequestsChangeTheCamerasAndTheSettings) {
  struct Case {
    const char* name;
    std::function<int(ConfRelayMessage*)> send;
    std::string answer;
    uint32_t answer_id;
    std::function<void()> check;
  } const kCases[] = {
      {"main camera",
       [&](ConfRelayMessage* c) {
         return c->SendChangeVideoMainDeviceRequest("bob", Camera(1));
       },
       "bob 0", kChangeVideoMainDeviceRespondId,
       [&] {
         // The main camera is read from the attendee state, which may change only after the answer
         // has arrived, hence the pumping.
         EXPECT_TRUE(PumpUntil(
             [&] { return Own().Get().main_video_device() == Camera(1); }));
       }},
      {"show name",
       [&](ConfRelayMessage* c) {
         return c->SendChangeVideoShowNameRequest("bob", Camera(0), "Desk");
       },
       "bob 0", kChangeVideoShowNameRespondId,
       [&] {
         EXPECT_TRUE(PumpUntil([&] {
           // The device is looked up again on every poll, and a missing one counts as not yet
           // changed, so the wait goes on.
           for (const VideoDeviceState& d : Own().Get().video_devices()) {
             if (d.device_id() == Camera(0))
               return d.showtext() == "Desk";
           }
           return false;
         }));
       }},
      {"a fractional frame rate is cut to whole frames",
       [&](ConfRelayMessage* c) {
         return c->SendChangeRemoteFpsRequest("bob", Camera(0), 29.97f);
       },
       "bob 0", kChangeRemoteFpsRespondId,
       [&] {
         VideoCaptureSettings config;
         video()->GetCaptureConfig(Camera(0), &config);
         // The fraction is dropped and not rounded: 29.97 gives 29, where rounding would give 30.
         EXPECT_EQ(config.encode_fps, 29);
       }},
      {"a quality above 100 changes nothing",
       [&](ConfRelayMessage* c) {
         return c->SendChangeRemoteQualityRequest("bob", Camera(0), 101);
       },
       kInvalid, kChangeRemoteQualityRespondId, nullptr},
      {"text position",
       [](ConfRelayMessage* c) {
         return c->SendSetVideoTextPositionRequest("bob", 4);
       },
       "bob 0", kSetVideoTextPositionRespondId,
       [&] { EXPECT_EQ(settings()->video.text.position, 4); }},
      {"a text position beyond the nine places",
       [](ConfRelayMessage* c) {
         // Valid positions run from 0 to 8, so 9 is the first one refused, and the 4 set by the
         // row before stays.
         return c->SendSetVideoTextPositionRequest("bob", 9);
       },
       kInvalid, kSetVideoTextPositionRespondId,
       [&] { EXPECT_EQ(settings()->video.text.position, 4); }},
      {"fill mode",
       [](ConfRelayMessage* c) {
         return c->SendChangeVideoFillModeRequest("bob", 1);
       },
       "bob 0", kChangeVideoFillModeRespondId,
       [&] { EXPECT_EQ(settings()->video.fill_mode, 1); }},
      {"volume bar",
       [](ConfRelayMessage* c) {
         return c->SendVideoShowVolumeBarRequest("bob", true);
       },
       "bob 0", kVideoShowVolumeBarRespondId,
       [&] { EXPECT_TRUE(settings()->video.volume_bar); }},
      {"receive type",
       [](ConfRelayMessage* c) {
         return c->SendSetVideoSVCReceiveTypeRequest("bob", 2);
       },
       "bob 0", kSetVideoSVCReceiveTypeRespondId,
       [&] { EXPECT_EQ(video()->GetSVCRecvType(), 2); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Leaves only this row's id in the list, so the comparison below also proves that exactly one
    // answer was decoded.
    relay_->ids.clear();
    EXPECT_EQ(Ask(c.send), c.answer);
    EXPECT_EQ(relay_->ids, std::vector<uint32_t>{c.answer_id});
    if (c.check)
      c.check();
  }
  // Pins the number itself, since both ends of the relay recognise a message by it and renumbering
  // would break that.
  EXPECT_EQ(kSetVideoTextPositionRespondId, 323u);
}

// Follows one camera through the life of its serial line: refused, opened, moved, set again
// unchanged and closed. The steps depend on their order.
TEST_F(RemoteSettingAnswersTest, SerialCameraControlTakesOnlyListedPorts) {
  device::PtyPair pair;
  ASSERT_TRUE(pair.ok());
  // Has to be in place before the first request. From here on the pseudo-terminal's path is the
  // only listed port.
  center()->SetSerialPortEnumeratorForTesting(
      std::make_unique<ListedPorts>(std::vector<std::string>{pair.cam_path()}));
  const uint32_t camera = Camera(0);
  // A port this machine does not list: nothing stored, nothing opened.
  EXPECT_EQ(Ask([&](ConfRelayMessage* c) {
              return c->SendSetSerialPTZInfoRequest("bob", camera, vv::kVisca,
                                                    "/dev/ttyS9", 9600, 1);
            }),
            kInvalid);
  // A null setting means no line is stored, and a published type of 0 means the camera offers no
  // control.
  EXPECT_EQ(center()->GetPtzSerialSetting(camera, false), nullptr);
  EXPECT_EQ(Own().GetVideoDevicePtzType(camera), 0u);

  // A device that is no local camera cannot have a line: refused with the
  // failure code; without a line a camera reports no speeds.
  EXPECT_EQ(Ask([&](ConfRelayMessage* c) {
              // The port is listed this time, so the refusal can only come from the device id, and
              // it carries another code than a bad port does.
              return c->SendSetSerialPTZInfoRequest(
                  "bob", 0x00020001u, vv::kVisca, pair.cam_path(), 9600, 1);
            }),
            "bob " + std::to_string(common::FAILED));
  EXPECT_EQ(Ask([&](ConfRelayMessage* c) {
              return c->SendGetPtzControlInfoRequest("bob", camera);
            }),
            "bob info 0 presets 0 speeds 0 0 0");

  // A listed port: stored, saved, opened and published as VISCA.
  EXPECT_EQ(Ask([&](ConfRelayMessage* c) {
              return c->SendSetSerialPTZInfoRequest("bob", camera, vv::kVisca,
                                                    pair.cam_path(), 9600, 1);
            }),
            "bob 0");
  // Asserted before it is dereferenced. The later steps ask for the setting again instead of
  // keeping this pointer, as closing control removes the entry.
  const PtzSerialSetting* stored = center()->GetPtzSerialSetting(camera, false);
  ASSERT_NE(stored, nullptr);
  // The struct takes the 1 before the 9600, the reverse of their order in the request.
  EXPECT_EQ(*stored, (PtzSerialSetting{vv::kVisca, 1, 9600, pair.cam_path()}));
  EXPECT_NE(SavedText().find(pair.cam_path()), std::string::npos);
  // The published type is the protocol plus 2, so even a protocol numbered 0 stays distinct from
  // the 0 for no control.
  EXPECT_TRUE(PumpUntil([&] {
    return Own().GetVideoDevicePtzType(camera) ==
           static_cast<uint32_t>(2 + vv::kVisca);
  }));
  EXPECT_EQ(Ask([&](ConfRelayMessage* c) {
              // The same question gave speeds of 0 before the line was opened, so these values
              // come with the open line.
              return c->SendGetPtzControlInfoRequest("bob", camera);
            }),
            "bob info 0 presets 0 speeds 24 23 7");
  // A move reaches the line as a VISCA frame; the stop follows it.
  EXPECT_EQ(Ask([&](ConfRelayMessage* c) {
              return c->SendPtzStartMoveRequest("bob", camera, 0, 12, 11);
            }),
            "bob ptz 0");
  EXPECT_EQ(Ask([&](ConfRelayMessage* c) {
              return c->SendPtzStopRequest("bob", camera);
            }),
            "bob ptz 0");
  // Reads the far end of the pseudo-terminal, which shows that the commands went out on the line
  // and were not merely answered with 0. Two frames are expected, one for each request.
  const std::vector<std::string> frames =
      vv::ReadCameraFrames(pair, vv::kVisca, "1", 2);
  ASSERT_EQ(frames.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(frames[0].rfind("move ", 0), 0u) << frames[0];
  EXPECT_EQ(frames[1].rfind("move stop", 0), 0u) << frames[1];

  // The same values again: nothing is written.
  SaveAndAge();
  // Repeating the stored values still counts as success and answers 0, although the file stays
  // untouched.
  EXPECT_EQ(Ask([&](ConfRelayMessage* c) {
              return c->SendSetSerialPTZInfoRequest("bob", camera, vv::kVisca,
                                                    pair.cam_path(), 9600, 1);
            }),
            "bob 0");
  EXPECT_FALSE(SavedFileRewritten());

  // Protocol -1 closes control and forgets the line.
  EXPECT_EQ(Ask([&](ConfRelayMessage* c) {
              // The empty port is on no list, yet the answer is 0: closing control is not held to
              // the listed ports.
              return c->SendSetSerialPTZInfoRequest("bob", camera, -1, "", 0,
                                                    0);
            }),
            "bob 0");
  EXPECT_EQ(center()->GetPtzSerialSetting(camera, false), nullptr);
  EXPECT_TRUE(
      PumpUntil([&] { return Own().GetVideoDevicePtzType(camera) == 0u; }));
  // The path was found in the file after opening, so its absence shows that the removal was saved
  // too.
  EXPECT_EQ(SavedText().find(pair.cam_path()), std::string::npos);
  EXPECT_EQ(Ask([&](ConfRelayMessage* c) {
              // With the line gone the same stop that answered 0 before now answers -1.
              return c->SendPtzStopRequest("bob", camera);
            }),
            "bob ptz -1");
}

}  // namespace
}  // namespace conf
