// The program's engine in a room: this test process makes conf::EngineImpl()
// as any program does, with no module or media engine of its own given to
// it (only the machine's camera is the pattern camera, and the sound
// devices are the private sound server's), enters a room of the loopback
// servers with it, and meets a brivantel-test-client process there. Both
// send their camera and their microphone: each renders the other's
// pictures, in the other's tint, and hears the other's tone in its
// loudspeaker. Skipped when no private sound server runs.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/time.h"
#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/video/tests/support/pattern_camera_maker.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/tests/support/loop_waiter.h"
#include "tests/integration/callback_lines.h"
#include "tests/integration/step_runner.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"

namespace integration {
namespace {

using nlohmann::json;

struct RoomMember {
  const char* account;
  double hz;
  int u;
  int v;
};
// The engine of this process, the host, and the test client.
constexpr RoomMember kOwn = {"alice", 440, 64, 192};
constexpr RoomMember kOther = {"bob", 660, 192, 64};
constexpr double kNobodyHz = 1250;
// How far coding may move the mean chroma of a picture's centre.
constexpr int kChromaSlack = 20;
constexpr int kPicturesWanted = 30;
// 48 kHz mono samples the sound server may still hold from before a
// recording started.
constexpr size_t kRecordLead = 48000 / 5;

class DefaultEngineRoomTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!PulseRoomDevices::ServerAvailable(&why))
      GTEST_SKIP() << why;
    room_.name = "Default engine room";
    room_.password = "secret";
    room_.roles[kOwn.account] = 2;
    server_ = std::make_unique<testserver::TestServer>(room_);
    testserver::ServerOptions options;
    options.voice_reliable_udp = true;
    std::string error;
    ASSERT_TRUE(server_->Start(options, &error)) << error;
    for (const RoomMember& member : {kOwn, kOther})
      ASSERT_TRUE(devices_.AddClient(member.account, member.hz, &error))
          << error;
    ASSERT_TRUE(gateway_.Start());
    // The machine's camera.
    jrtc::SetCameraFactoryMaker(vv::pipeline_testing::PatternCameraMaker(
        vv::pipeline_testing::PictureTint{kOwn.u, kOwn.v}));
    engine_ = new conf::EngineImpl();
    engine_->AddRef();
    ASSERT_TRUE(static_cast<conf::Base*>(engine_)->Init(&gateway_));
    const LineSink sink = [this](const std::string& line) {
      lines_.push_back(json::parse(line, nullptr, false));
      taken_.push_back(false);
      waiter_.Quit();
    };
    static_cast<conf::Business*>(engine_)->SetCallbacks(
        PrintingCallbacks(sink));
    runner_ =
        std::make_unique<StepRunner>(engine_, engine_, engine_, engine_, sink);
  }

  void TearDown() override {
    if (!engine_)
      return;
    static_cast<conf::Base*>(engine_)->Shutdown();
    runner_.reset();
    conf::Engine* holder = engine_;
    EXPECT_TRUE(conf::ReleaseEngine(&holder));
    jrtc::SetCameraFactoryMaker(jrtc::CameraFactoryMaker());
    gateway_.Stop();
  }

  // The first line of this process's engine that matches and that no
  // earlier wait took; the engine runs meanwhile.
  std::optional<json> OwnLine(const ClientProcess::Match& match,
                              base::TimeDelta timeout) {
    std::optional<json> found;
    waiter_.WaitFor(
        [&] {
          for (size_t i = 0; i < lines_.size() && !found; ++i) {
            if (!taken_[i] && match(lines_[i])) {
              taken_[i] = true;
              found = lines_[i];
            }
          }
          return found.has_value();
        },
        timeout);
    return found;
  }

  json OwnStep(const json& step, int result = 0) {
    runner_->Run(step.dump());
    const std::string op = step.value("op", std::string());
    std::optional<json> answer = OwnLine(
        [&op](const json& line) {
          return line.value("op", std::string()) == op &&
                 (line.value("event", std::string()) == "step" ||
                  line.value("event", std::string()) == "error");
        },
        base::TimeDelta::FromSeconds(30));
    EXPECT_TRUE(answer.has_value()) << "no answer to " << step.dump();
    if (!answer)
      return json();
    EXPECT_EQ(result, answer->value("result", -99999)) << *answer;
    return *answer;
  }

  json OtherStep(const json& step, int result = 0) {
    std::optional<json> answer = other_.Step(step);
    EXPECT_TRUE(answer.has_value())
        << "bob did not answer " << step.dump() << "\n"
        << other_.Transcript();
    if (!answer)
      return json();
    EXPECT_EQ(result, answer->value("result", -99999)) << *answer;
    return *answer;
  }

  // Runs this process's engine while waiting for a line of the other
  // client; each round waits at most a few milliseconds on either.
  std::optional<json> OtherLine(const ClientProcess::Match& match,
                                base::TimeDelta timeout) {
    const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
    const base::TimeDelta round = base::TimeDelta::FromMilliseconds(20);
    while (base::TimeTicks::Now() < deadline) {
      if (std::optional<json> line = other_.WaitFor(match, round))
        return line;
      waiter_.WaitFor([] { return false; }, round);
    }
    return std::nullopt;
  }

  // The steps both clients take to enter: the cipher vector, processing
  // that would bend a tone off, the entry, the member's own sound devices.
  static std::vector<json> EntrySteps(const testserver::TestServer& server,
                                      const testserver::RoomDescription& room,
                                      const RoomMember& member) {
    return {{{"op", "stream_cipher_iv"}, {"iv", "0123456789abcdef"}},
            {{"op", "voice_processing"},
             {"echo", false},
             {"noise", false},
             {"gain", false},
             {"high_pass", false},
             {"vad", false}},
            RoomEntryStep(server, room, member.account)};
  }

  static json DeviceStep(const RoomMember& member) {
    return {{"op", "choose_voice_devices"},
            {"input", PulseRoomDevices::InputOf(member.account)},
            {"output", PulseRoomDevices::OutputOf(member.account)}};
  }

  // The pictures a viewer rendered of `shown`, from its media_stats, are
  // all in `shown`'s tint.
  static void ExpectTint(const json& stats, const RoomMember& shown) {
    const json of =
        stats.value("pictures", json()).value(shown.account, json());
    ASSERT_TRUE(of.is_object()) << stats;
    EXPECT_GE(of.value("frames", 0), kPicturesWanted) << of;
    const struct {
      const char* range;
      int tint;
    } kChroma[] = {{"u_range", shown.u}, {"v_range", shown.v}};
    for (const auto& chroma : kChroma) {
      const json range = of.value(chroma.range, json::array());
      ASSERT_EQ(2u, range.size()) << of;
      EXPECT_GE(range[0].get<int>(), chroma.tint - kChromaSlack) << of;
      EXPECT_LE(range[1].get<int>(), chroma.tint + kChromaSlack) << of;
    }
  }

  // Listens to `listener`'s loudspeaker until it plays `hz` and nothing of
  // its own tone, for a few seconds at most; the engine here runs between
  // recordings.
  void ExpectHears(const RoomMember& listener, double hz) {
    const base::TimeTicks deadline =
        base::TimeTicks::Now() + base::TimeDelta::FromSeconds(8);
    do {
      std::optional<std::vector<int16_t>> pcm = devices_.RecordPlayout(
          listener.account, base::TimeDelta::FromMilliseconds(900));
      ASSERT_TRUE(pcm.has_value()) << listener.account << " did not record";
      ASSERT_GT(pcm->size(), kRecordLead);
      const std::vector<int16_t> heard(pcm->begin() + kRecordLead, pcm->end());
      if (ToneHeard(heard, hz, kNobodyHz) &&
          !ToneHeard(heard, listener.hz, kNobodyHz)) {
        return;
      }
      waiter_.WaitFor([] { return false; },
                      base::TimeDelta::FromMilliseconds(100));
    } while (base::TimeTicks::Now() < deadline);
    ADD_FAILURE() << listener.account << " never heard " << hz << " Hz";
  }

  base::MessageLoop loop_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  PulseRoomDevices devices_;
  common::ClientNetGateway gateway_;
  conf::EngineImpl* engine_ = nullptr;
  std::unique_ptr<StepRunner> runner_;
  conf::LoopWaiter waiter_;
  std::vector<json> lines_;
  std::vector<bool> taken_;
  ClientProcess other_{"bob"};
};

TEST_F(DefaultEngineRoomTest, SendsAndReceivesVideoAndVoice) {
  // Both enter, each on its own sound devices.
  for (const json& step : EntrySteps(*server_, room_, kOwn))
    OwnStep(step);
  ASSERT_TRUE(OwnLine(Event("entry_result", {{"result", 0}}),
                      base::TimeDelta::FromSeconds(30)))
      << "alice did not enter";
  ASSERT_TRUE(other_.Start({"--fake-camera=" + std::to_string(kOther.u) + "," +
                            std::to_string(kOther.v)}))
      << other_.Transcript();
  for (const json& step : EntrySteps(*server_, room_, kOther))
    OtherStep(step);
  ASSERT_TRUE(OtherLine(Event("entry_result", {{"result", 0}}),
                        base::TimeDelta::FromSeconds(30)))
      << other_.Transcript();
  // Bob's entry answer can reach him before his arrival reaches alice, and
  // her engine opens only the videos of attendees it knows.
  ASSERT_TRUE(OwnLine(
      Event("attendees_added", {{"accounts", json::array({kOther.account})}}),
      base::TimeDelta::FromSeconds(30)))
      << "alice was not told of bob's arrival";
  OwnStep(DeviceStep(kOwn));
  OtherStep(DeviceStep(kOther));
  ASSERT_FALSE(HasFailure());

  // Each takes its one camera into the room and views the other's.
  const json own_cameras = OwnStep({{"op", "video_devices"}});
  const json other_cameras = OtherStep({{"op", "video_devices"}});
  ASSERT_EQ(1u, own_cameras.value("devices", json::array()).size())
      << own_cameras;
  ASSERT_EQ(1u, other_cameras.value("devices", json::array()).size())
      << other_cameras;
  const uint32_t own_camera = own_cameras["devices"][0].value("id", 0u);
  const uint32_t other_camera = other_cameras["devices"][0].value("id", 0u);
  OwnStep({{"op", "share_camera"}, {"device", own_camera}});
  OtherStep({{"op", "share_camera"}, {"device", other_camera}});
  OwnStep({{"op", "open_remote_video"},
           {"account", kOther.account},
           {"device", other_camera}});
  OwnStep({{"op", "add_viewer"},
           {"account", kOther.account},
           {"device", other_camera}});
  OtherStep({{"op", "open_remote_video"},
             {"account", kOwn.account},
             {"device", own_camera}});
  OtherStep({{"op", "add_viewer"},
             {"account", kOwn.account},
             {"device", own_camera}});
  ASSERT_FALSE(HasFailure());
  const auto pictures_of = [](const RoomMember& shown) {
    const std::string account = shown.account;
    return [account](const json& line) {
      return Event("pictures", {{"account", account}})(line) &&
             line.value("frames", 0) >= kPicturesWanted;
    };
  };
  EXPECT_TRUE(OwnLine(pictures_of(kOther), base::TimeDelta::FromSeconds(30)))
      << "alice never rendered bob's pictures";
  EXPECT_TRUE(OtherLine(pictures_of(kOwn), base::TimeDelta::FromSeconds(30)))
      << "bob never rendered alice's pictures\n"
      << other_.Transcript();
  ExpectTint(OwnStep({{"op", "media_stats"}}), kOther);
  ExpectTint(OtherStep({{"op", "media_stats"}}), kOwn);

  // The host speaks and lets bob speak: each hears the other.
  OwnStep({{"op", "apply_speak"}, {"apply", true}});
  EXPECT_TRUE(OwnLine(Event("apply_speak", {{"result", 0}}),
                      base::TimeDelta::FromSeconds(30)))
      << "alice's application was not answered";
  EXPECT_TRUE(OtherLine(
      [](const json& line) {
        return Event("speak_changed", {{"account", kOwn.account}})(line) &&
               (line.value("flags", 0u) & conf::kAttendeeSpeaking) != 0;
      },
      base::TimeDelta::FromSeconds(30)))
      << other_.Transcript();
  OtherStep({{"op", "apply_speak"}, {"apply", true}});
  EXPECT_TRUE(OtherLine(Event("apply_speak", {{"result", 0}}),
                        base::TimeDelta::FromSeconds(30)))
      << other_.Transcript();
  OwnStep({{"op", "authorize_speak"},
           {"account", kOther.account},
           {"grant", true}});
  EXPECT_TRUE(OwnLine(Event("control_speak", {{"result", 0}}),
                      base::TimeDelta::FromSeconds(30)))
      << "the grant was not answered";
  ExpectHears(kOther, kOwn.hz);
  ExpectHears(kOwn, kOther.hz);

  EXPECT_EQ(0, other_.Quit());
}

}  // namespace
}  // namespace integration
