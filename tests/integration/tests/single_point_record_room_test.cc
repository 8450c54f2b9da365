// A single-point recording in a room of two client processes on the loopback
// servers: Bob shares his fake camera in a tint of his own and speaks with
// his microphone's tone from the private sound server; Alice, the host,
// records every participant on her side, one file each. Bob's file holds
// his pictures as the room carried them (decoded to his tint) and his tone.
// With Alice's own camera shared too, her file holds her tint and tone; Bob
// leaving and coming back during the record keeps his first file whole and
// continues in " (1)". Skipped when no private sound server runs.
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "core/vv/media_file/tests/support/media_file_probe.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"

namespace integration {
namespace {

using nlohmann::json;

struct SinglePointMember {
  const char* account;
  double hz;
  int u;
  int v;
};
constexpr SinglePointMember kSinglePointHost{"alice", 440, 64, 192};
constexpr SinglePointMember kSinglePointBob{"bob", 660, 192, 64};
// A frequency nobody's voice has.
constexpr double kSinglePointNobodyHz = 1250;
// Pictures of Bob's the recording runs for: past a key frame of his
// encoder (one every 90 pictures) and some seconds of his voice.
constexpr int kSinglePointPictures = 150;

class SinglePointRecordRoomTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!PulseRoomDevices::ServerAvailable(&why))
      GTEST_SKIP() << why;
    ASSERT_TRUE(display_.ok()) << "Xvfb did not start";
    ASSERT_TRUE(folder_.CreateUniqueTempDir());
    room_.name = "Single-point room";
    room_.password = "secret";
    room_.roles[kSinglePointHost.account] = 2;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    for (const SinglePointMember& member :
         {kSinglePointHost, kSinglePointBob}) {
      ASSERT_TRUE(devices_.AddClient(member.account, member.hz, &error))
          << error;
    }
  }

  ClientProcess& Client(const std::string& account) {
    auto& slot = clients_[account];
    if (!slot)
      slot = std::make_unique<ClientProcess>(account);
    return *slot;
  }

  json Run(const std::string& account, const json& step, int result = 0) {
    std::optional<json> answer = Client(account).Step(step);
    EXPECT_TRUE(answer.has_value())
        << account << " did not answer " << step.dump() << "\n"
        << Client(account).Transcript();
    if (!answer)
      return json();
    EXPECT_EQ(result, answer->value("result", -99999))
        << account << ": " << *answer;
    return *answer;
  }

  void Expect(const std::string& account,
              const ClientProcess::Match& match,
              const std::string& what) {
    EXPECT_TRUE(Client(account).WaitFor(match).has_value())
        << account << " never saw " << what << "\n"
        << Client(account).Transcript();
  }

  void Enter(const SinglePointMember& member) {
    const std::string account = member.account;
    ASSERT_TRUE(
        Client(account).Start({"--fake-camera=" + std::to_string(member.u) +
                               "," + std::to_string(member.v)}))
        << Client(account).Transcript();
    Run(account, {{"op", "stream_cipher_iv"}, {"iv", "0123456789abcdef"}});
    Run(account, RoomEntryStep(*server_, room_, account));
    Expect(account, Event("entry_result", {{"result", 0}}), "its entry");
    Run(account, {{"op", "voice_devices"}});
    Run(account, {{"op", "choose_voice_devices"},
                  {"input", PulseRoomDevices::InputOf(account)},
                  {"output", PulseRoomDevices::OutputOf(account)}});
  }

  void TakeSpeech(const std::string& account) {
    Run(account, {{"op", "apply_speak"}, {"apply", true}});
    Expect(account, Event("apply_speak", {{"result", 0}}), "its application");
    if (account != kSinglePointHost.account) {
      Run(kSinglePointHost.account,
          {{"op", "authorize_speak"}, {"account", account}, {"grant", true}});
      Expect(kSinglePointHost.account, Event("control_speak", {{"result", 0}}),
             "the grant answer");
    }
  }

  // Returns once `viewer` has shown `frames` more pictures of `shown`.
  void WaitForPictures(const std::string& viewer,
                       const std::string& shown,
                       int frames) {
    const json pictures =
        Run(viewer, {{"op", "media_stats"}}).value("pictures", json());
    const int seen = pictures.is_object() && pictures.contains(shown)
                         ? pictures[shown].value("frames", 0)
                         : 0;
    const std::optional<json> later =
        Client(viewer).WaitFor([&shown, seen, frames](const json& line) {
          return Event("pictures", {{"account", shown}})(line) &&
                 line.value("frames", 0) >= seen + frames;
        });
    ASSERT_TRUE(later) << viewer << " saw no more of " << shown << "\n"
                       << Client(viewer).Transcript();
  }

  // Bob shares his camera and Alice shows it.
  void ShowBob() {
    const json devices =
        Run(kSinglePointBob.account, {{"op", "video_devices"}});
    const json list = devices.value("devices", json::array());
    ASSERT_EQ(1u, list.size()) << devices;
    const uint32_t camera = list[0].value("id", 0u);
    Run(kSinglePointBob.account, {{"op", "share_camera"}, {"device", camera}});
    Run(kSinglePointHost.account, {{"op", "open_remote_video"},
                                   {"account", kSinglePointBob.account},
                                   {"device", camera}});
    Run(kSinglePointHost.account, {{"op", "add_viewer"},
                                   {"account", kSinglePointBob.account},
                                   {"device", camera},
                                   {"width", 320},
                                   {"height", 180}});
  }

  // A participant's file: pictures of the member's tint spanning more than
  // `seconds`, and the member's tone well above a frequency nobody sends.
  static void ExpectMemberFile(const base::FilePath& file,
                               const SinglePointMember& member,
                               double seconds) {
    SCOPED_TRACE(file.value());
    ASSERT_TRUE(base::PathExists(file));
    const vv::ProbedMedia media = vv::ProbeMediaFile(file.value());
    ASSERT_TRUE(media.opened);
    ASSERT_EQ(2u, media.codecs.size());
    EXPECT_EQ("h264", media.codecs[0]);
    EXPECT_GT(media.video_seconds, seconds);
    ASSERT_FALSE(media.points.empty());
    EXPECT_NEAR(member.u, media.points[0][1], 30);
    EXPECT_NEAR(member.v, media.points[0][2], 30);
    ASSERT_FALSE(media.sound.empty());
    EXPECT_GT(vv::TonePower(media.sound, media.sample_rate, member.hz),
              4 * vv::TonePower(media.sound, media.sample_rate,
                                kSinglePointNobodyHz));
  }

  base::FilePath Path(const std::string& name) const {
    return folder_.GetPath().AppendASCII(name);
  }

  jrtc::testing::XvfbDisplay display_{640, 480};
  base::ScopedTempDir folder_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  PulseRoomDevices devices_;
  std::map<std::string, std::unique_ptr<ClientProcess>> clients_;
};

TEST_F(SinglePointRecordRoomTest, ARemotePeersFileDecodesToHisTintAndTone) {
  ASSERT_NO_FATAL_FAILURE(Enter(kSinglePointHost));
  ASSERT_NO_FATAL_FAILURE(Enter(kSinglePointBob));
  const json devices = Run(kSinglePointBob.account, {{"op", "video_devices"}});
  const json list = devices.value("devices", json::array());
  ASSERT_EQ(1u, list.size()) << devices;
  const uint32_t camera = list[0].value("id", 0u);
  Run(kSinglePointBob.account, {{"op", "share_camera"}, {"device", camera}});
  Run(kSinglePointHost.account, {{"op", "open_remote_video"},
                                 {"account", kSinglePointBob.account},
                                 {"device", camera}});
  Run(kSinglePointHost.account, {{"op", "add_viewer"},
                                 {"account", kSinglePointBob.account},
                                 {"device", camera},
                                 {"width", 320},
                                 {"height", 180}});
  ASSERT_NO_FATAL_FAILURE(TakeSpeech(kSinglePointHost.account));
  ASSERT_NO_FATAL_FAILURE(TakeSpeech(kSinglePointBob.account));
  ASSERT_NO_FATAL_FAILURE(
      WaitForPictures(kSinglePointHost.account, kSinglePointBob.account, 1));

  // One file per participant: the account before the extension.
  const base::FilePath path = Path("meeting.mp4");
  Run(kSinglePointHost.account, {{"op", "single_point_start"},
                                 {"path", path.value()},
                                 {"mode", 0},
                                 {"kind", 0},
                                 {"frame_rate", 15},
                                 {"width", 320},
                                 {"height", 180},
                                 {"sample_rate", 48000},
                                 {"channels", 1}});
  EXPECT_EQ(8, Run(kSinglePointHost.account, {{"op", "record_state"}})
                   .value("state", -1));
  ASSERT_NO_FATAL_FAILURE(WaitForPictures(
      kSinglePointHost.account, kSinglePointBob.account, kSinglePointPictures));
  Run(kSinglePointHost.account, {{"op", "single_point_stop"}});
  EXPECT_EQ(0, Run(kSinglePointHost.account, {{"op", "record_state"}})
                   .value("state", -1));
  for (const SinglePointMember& member : {kSinglePointHost, kSinglePointBob})
    EXPECT_EQ(Client(member.account).Quit(), 0) << member.account;
  ASSERT_FALSE(HasFailure());

  const base::FilePath bob_file = Path("meetingbob.mp4");
  ASSERT_TRUE(base::PathExists(bob_file));
  const vv::ProbedMedia media = vv::ProbeMediaFile(bob_file.value());
  ASSERT_TRUE(media.opened) << bob_file.value();
  ASSERT_EQ(2u, media.codecs.size());
  EXPECT_EQ("h264", media.codecs[0]);
  EXPECT_EQ("aac", media.codecs[1]);
  EXPECT_EQ(48000, media.sample_rate);
  // From the first key frame on, every picture decodes; Bob's pictures
  // span the recording.
  EXPECT_GE(media.video_frames, kSinglePointPictures / 2);
  EXPECT_GT(media.video_seconds, 3.0);
  ASSERT_FALSE(media.points.empty());
  EXPECT_NEAR(kSinglePointBob.u, media.points[0][1], 30);
  EXPECT_NEAR(kSinglePointBob.v, media.points[0][2], 30);
  // His voice, through the voice engine's processing, stands well above
  // a frequency nobody sends.
  ASSERT_FALSE(media.sound.empty());
  EXPECT_GT(
      vv::TonePower(media.sound, media.sample_rate, kSinglePointBob.hz),
      4 * vv::TonePower(media.sound, media.sample_rate, kSinglePointNobodyHz));
  EXPECT_NE(std::string::npos,
            vv::RunFfprobe(bob_file.value()).find("codec_name=h264"));
}

TEST_F(SinglePointRecordRoomTest, AReturningPeerContinuesInANumberedFile) {
  ASSERT_NO_FATAL_FAILURE(Enter(kSinglePointHost));
  ASSERT_NO_FATAL_FAILURE(Enter(kSinglePointBob));
  // Alice shares her own camera as well, and Bob shows it: a camera the
  // room shows is one of her streams.
  const json devices = Run(kSinglePointHost.account, {{"op", "video_devices"}});
  const json list = devices.value("devices", json::array());
  ASSERT_EQ(1u, list.size()) << devices;
  const uint32_t alice_camera = list[0].value("id", 0u);
  Run(kSinglePointHost.account,
      {{"op", "share_camera"}, {"device", alice_camera}});
  Run(kSinglePointBob.account, {{"op", "open_remote_video"},
                                {"account", kSinglePointHost.account},
                                {"device", alice_camera}});
  Run(kSinglePointBob.account, {{"op", "add_viewer"},
                                {"account", kSinglePointHost.account},
                                {"device", alice_camera},
                                {"width", 320},
                                {"height", 180}});
  ASSERT_NO_FATAL_FAILURE(
      WaitForPictures(kSinglePointBob.account, kSinglePointHost.account, 1));
  ASSERT_NO_FATAL_FAILURE(ShowBob());
  ASSERT_NO_FATAL_FAILURE(TakeSpeech(kSinglePointHost.account));
  ASSERT_NO_FATAL_FAILURE(TakeSpeech(kSinglePointBob.account));
  ASSERT_NO_FATAL_FAILURE(
      WaitForPictures(kSinglePointHost.account, kSinglePointBob.account, 1));

  const base::FilePath path = Path("meeting.mp4");
  Run(kSinglePointHost.account, {{"op", "single_point_start"},
                                 {"path", path.value()},
                                 {"kind", 0},
                                 {"frame_rate", 15},
                                 {"width", 320},
                                 {"height", 180},
                                 {"sample_rate", 48000},
                                 {"channels", 1}});
  ASSERT_NO_FATAL_FAILURE(WaitForPictures(
      kSinglePointHost.account, kSinglePointBob.account, kSinglePointPictures));

  // Bob leaves: his streams go, and with them his file.
  EXPECT_EQ(Client(kSinglePointBob.account).Quit(), 0);
  clients_.erase(kSinglePointBob.account);
  Expect(kSinglePointHost.account,
         Event("attendees_removed",
               {{"accounts", json::array({kSinglePointBob.account})}}),
         "bob leave");
  // He comes back during the same record.
  ASSERT_NO_FATAL_FAILURE(Enter(kSinglePointBob));
  ASSERT_NO_FATAL_FAILURE(ShowBob());
  ASSERT_NO_FATAL_FAILURE(TakeSpeech(kSinglePointBob.account));
  ASSERT_NO_FATAL_FAILURE(WaitForPictures(
      kSinglePointHost.account, kSinglePointBob.account, kSinglePointPictures));
  Run(kSinglePointHost.account, {{"op", "single_point_stop"}});
  for (const SinglePointMember& member : {kSinglePointHost, kSinglePointBob})
    EXPECT_EQ(Client(member.account).Quit(), 0) << member.account;
  ASSERT_FALSE(HasFailure());

  ExpectMemberFile(Path("meetingalice.mp4"), kSinglePointHost, 6.0);
  ExpectMemberFile(Path("meetingbob.mp4"), kSinglePointBob, 3.0);
  ExpectMemberFile(Path("meetingbob (1).mp4"), kSinglePointBob, 3.0);
  EXPECT_FALSE(base::PathExists(Path("meetingbob (2).mp4")));
}

}  // namespace
}  // namespace integration
