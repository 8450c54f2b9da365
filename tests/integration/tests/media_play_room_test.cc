// Two headless clients in a room of the loopback servers, each on its own
// sound devices of the private sound server: the host plays a red MP4 with
// a 440 Hz tone, made here, into the room through the engine's media
// player and shares the played picture as a camera; the other client
// renders that camera in red and hears the tone in place of the host's
// microphone. A seek reports positions from the new place, a pause stops
// both the pictures and the tone until the playing goes on, volume 0
// silences the tone, and the close takes the camera away. An address with
// a login, served over loopback HTTP, plays the same way. Played by the
// FFmpeg player, and by the VLC player with the "vlc" plug-in beside the
// client program. Skipped when no private sound server runs.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/media_player/tests/support/login_http_server.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"

namespace integration {
namespace {

using nlohmann::json;

constexpr char kPlayHost[] = "alice";
constexpr char kPlayViewer[] = "bob";
// The microphones' tones; the file's is 440 Hz.
constexpr double kPlayHostHz = 660;
constexpr double kPlayViewerHz = 880;
constexpr double kPlayFileHz = 440;
// A frequency nobody plays: the floor a heard tone must stand above.
constexpr double kPlayNobodyHz = 1250;
// The file's colour and the chroma BT.601 gives it; coding may move the
// mean chroma of a picture's centre by this much.
constexpr vv::test::Rgb kPlayFileColour{230, 20, 20};
constexpr int kPlayChromaSlack = 20;
// The host's fake camera, in a tint far from the file's.
constexpr int kPlayCameraU = 192;
constexpr int kPlayCameraV = 64;
// Long enough to outlast the test; 25 pictures a second.
constexpr double kPlayFileSeconds = 24;
constexpr int kPlayFilePicturesPerSecond = 25;

int PlayChromaU(const vv::test::Rgb& c) {
  return static_cast<int>(128 - 0.148 * c.r - 0.291 * c.g + 0.439 * c.b + 0.5);
}
int PlayChromaV(const vv::test::Rgb& c) {
  return static_cast<int>(128 + 0.439 * c.r - 0.368 * c.g - 0.071 * c.b + 0.5);
}

// The parameter: whether the "vlc" plug-in sits beside the client program.
class MediaPlayRoomTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::string why;
    if (!PulseRoomDevices::ServerAvailable(&why))
      GTEST_SKIP() << why;
    if (GetParam()) {
      ASSERT_NO_FATAL_FAILURE(ProgramWithPlugin());
    }
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    file_ = temp_.GetPath().Append("red.mp4").value();
    vv::test::MediaSpec spec{"mp4", "libx264", -1, 320, 240, "aac"};
    spec.colour = kPlayFileColour;
    spec.seconds = kPlayFileSeconds;
    ASSERT_EQ("", vv::test::MakeMediaFile(file_, spec));
    room_.name = "Play room";
    room_.password = "secret";
    room_.roles[kPlayHost] = 2;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    ASSERT_TRUE(devices_.AddClient(kPlayHost, kPlayHostHz, &error)) << error;
    ASSERT_TRUE(devices_.AddClient(kPlayViewer, kPlayViewerHz, &error))
        << error;
  }

  void TearDown() override {
    if (!program_folder_.empty())
      std::filesystem::remove_all(program_folder_);
  }

  // A folder beside the client program's with a hard link of it (its
  // folder is found through /proc/self/exe, which names a symbolic link's
  // target) and the plug-in.
  void ProgramWithPlugin() {
#ifndef BRV_VLC_PLUGIN_PATH
    FAIL() << "the vlc plug-in was not built (libvlc-dev missing)";
#else
    const std::filesystem::path program = TestClientProgramPath();
    std::string pattern = (program.parent_path() / "with_vlc_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    program_folder_ = pattern;
    const std::filesystem::path copy = program_folder_ / program.filename();
    std::filesystem::create_hard_link(program, copy);
    std::filesystem::create_symlink(BRV_VLC_PLUGIN_PATH,
                                    program_folder_ / "vlc.so");
    host_.SetProgram(copy.string());
    viewer_.SetProgram(copy.string());
#endif
  }

  // Whether the host's process has libVLC loaded (the plug-in's player is
  // chosen exactly when it is).
  bool HostLoadedLibVlc() {
    std::ifstream maps("/proc/" + std::to_string(host_.pid()) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
      if (line.find("libvlc.so") != std::string::npos)
        return true;
    }
    return false;
  }

  ClientProcess& Client(const std::string& account) {
    return account == kPlayHost ? host_ : viewer_;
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

  std::optional<json> Expect(const std::string& account,
                             const ClientProcess::Match& match,
                             const std::string& what) {
    std::optional<json> line = Client(account).WaitFor(match);
    EXPECT_TRUE(line.has_value()) << account << " never saw " << what << "\n"
                                  << Client(account).Transcript();
    return line;
  }

  void Enter(const std::string& account, std::vector<std::string> args) {
    ASSERT_TRUE(Client(account).Start(args)) << Client(account).Transcript();
    Run(account, {{"op", "stream_cipher_iv"}, {"iv", "0123456789abcdef"}});
    Run(account, {{"op", "voice_processing"},
                  {"echo", false},
                  {"noise", false},
                  {"gain", false},
                  {"high_pass", false},
                  {"vad", false}});
    Run(account, RoomEntryStep(*server_, room_, account));
    Expect(account, Event("entry_result", {{"result", 0}}), "its entry");
    Run(account, {{"op", "voice_devices"}});
    Run(account, {{"op", "choose_voice_devices"},
                  {"input", PulseRoomDevices::InputOf(account)},
                  {"output", PulseRoomDevices::OutputOf(account)}});
  }

  bool ListenUntil(
      const std::string& listener,
      const std::function<bool(const std::vector<int16_t>&)>& heard) {
    bool failed = false;
    const bool got = devices_.ListenUntil(
        listener, heard, base::TimeDelta::FromSeconds(6), &failed);
    if (failed)
      ADD_FAILURE() << listener << "'s playout did not record";
    return got;
  }
  static bool FileHeard(const std::vector<int16_t>& pcm) {
    return ToneHeard(pcm, kPlayFileHz, kPlayNobodyHz);
  }

  // The pictures the viewer rendered of the host's played camera.
  int64_t FramesSeen() {
    const json stats = Run(kPlayViewer, {{"op", "media_stats"}});
    return stats.value("frames", json::object()).value(kPlayHost, int64_t{0});
  }

  // Both enter, the host with its fake camera, and the host may speak.
  void EnterBoth() {
    ASSERT_NO_FATAL_FAILURE(
        Enter(kPlayHost, {"--fake-camera=" + std::to_string(kPlayCameraU) +
                          "," + std::to_string(kPlayCameraV)}));
    ASSERT_NO_FATAL_FAILURE(Enter(kPlayViewer, {}));
    EXPECT_EQ(GetParam(), HostLoadedLibVlc());
    // The host's own application for speech holds at once.
    Run(kPlayHost, {{"op", "apply_speak"}, {"apply", true}});
    Expect(kPlayHost, Event("apply_speak", {{"result", 0}}), "its application");
  }

  // Once the host's open reports positions (its picture's device was added
  // before), the host shares the played camera, the peer views it and sees
  // two seconds of it in the file's colour, and hears the file's tone.
  // Returns the played camera's device.
  uint32_t ShareAndExpectThePeerSeesAndHears() {
    // Positions come after the picture's device was added.
    Expect(kPlayHost, Event("media_play_position"), "a position");
    const json devices = Run(kPlayHost, {{"op", "video_devices"}});
    uint32_t played = 0;
    for (const json& device : devices.value("devices", json::array())) {
      if (device.value("name", std::string()) != "Fake Camera")
        played = device.value("id", 0u);
    }
    EXPECT_NE(0u, played) << devices;
    if (!played)
      return 0;
    Run(kPlayHost, {{"op", "share_camera"}, {"device", played}});
    Run(kPlayViewer, {{"op", "open_remote_video"},
                      {"account", kPlayHost},
                      {"device", played}});
    Run(kPlayViewer,
        {{"op", "add_viewer"}, {"account", kPlayHost}, {"device", played}});
    if (!Expect(
            kPlayViewer,
            [](const json& line) {
              return Event("pictures", {{"account", kPlayHost}})(line) &&
                     line.value("frames", 0) >= 2 * kPlayFilePicturesPerSecond;
            },
            "two seconds of the played pictures"))
      return played;
    const json pictures = Run(kPlayViewer, {{"op", "media_stats"}})
                              .value("pictures", json())
                              .value(kPlayHost, json());
    EXPECT_TRUE(pictures.is_object()) << pictures;
    if (!pictures.is_object())
      return played;
    const struct {
      const char* range;
      int want;
    } kPlayChroma[] = {{"u_range", PlayChromaU(kPlayFileColour)},
                       {"v_range", PlayChromaV(kPlayFileColour)}};
    for (const auto& chroma : kPlayChroma) {
      const json range = pictures.value(chroma.range, json::array());
      EXPECT_EQ(2u, range.size()) << pictures;
      if (range.size() != 2)
        continue;
      EXPECT_GE(range[0].get<int>(), chroma.want - kPlayChromaSlack)
          << pictures;
      EXPECT_LE(range[1].get<int>(), chroma.want + kPlayChromaSlack)
          << pictures;
    }
    EXPECT_TRUE(ListenUntil(kPlayViewer, &FileHeard)) << "the tone never came";
    return played;
  }

  std::filesystem::path program_folder_;
  base::ScopedTempDir temp_;
  std::string file_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  PulseRoomDevices devices_;
  ClientProcess host_{kPlayHost};
  ClientProcess viewer_{kPlayViewer};
};

TEST_P(MediaPlayRoomTest, APlayedFileIsSeenAndHeardByThePeer) {
  ASSERT_NO_FATAL_FAILURE(EnterBoth());
  Run(kPlayHost,
      {{"op", "media_play_open_file"}, {"file", file_}, {"interval_ms", 500}});
  Expect(kPlayHost, Event("media_play_opened", {{"result", 0}}), "the open");
  const std::optional<json> duration =
      Expect(kPlayHost, Event("media_play_duration"), "the duration");
  ASSERT_TRUE(duration.has_value());
  EXPECT_NEAR(kPlayFileSeconds * 1000, duration->value("duration", 0.0), 80);
  const uint32_t played = ShareAndExpectThePeerSeesAndHears();
  ASSERT_NE(0u, played);
  ASSERT_FALSE(HasFailure());

  // A seek goes on from the new place.
  Run(kPlayHost, {{"op", "media_play_seek"}, {"position", 12000}});
  EXPECT_TRUE(Expect(
      kPlayHost,
      [](const json& line) {
        return Event("media_play_position")(line) &&
               line.value("position", 0) >= 12000;
      },
      "a position after the seek"));

  // Paused, the peer's pictures and tone stop; going on brings them back.
  Run(kPlayHost, {{"op", "media_play_pause"}, {"pause", true}});
  EXPECT_EQ(2, Run(kPlayHost, {{"op", "media_play_state"}}).value("state", -9));
  EXPECT_TRUE(ListenUntil(kPlayViewer, [](const std::vector<int16_t>& pcm) {
    return !FileHeard(pcm);
  })) << "the tone went on while paused";
  const int64_t paused_frames = FramesSeen();
  // One more silent piece, a fifth of a second at least: no picture in it.
  // libVLC shows its paused picture again a few times a second, so with the
  // VLC player the same picture goes on arriving.
  EXPECT_TRUE(ListenUntil(kPlayViewer, [](const std::vector<int16_t>& pcm) {
    return !FileHeard(pcm);
  }));
  const int64_t still_paused_frames = FramesSeen();
  if (!GetParam()) {
    EXPECT_LE(still_paused_frames, paused_frames + 2)
        << "pictures went on while paused";
  }
  Run(kPlayHost, {{"op", "media_play_pause"}, {"pause", false}});
  EXPECT_TRUE(ListenUntil(kPlayViewer, &FileHeard))
      << "the tone did not come back";
  EXPECT_GT(FramesSeen(), still_paused_frames + 2)
      << "the pictures did not go on";

  // Silenced and back to full volume.
  Run(kPlayHost, {{"op", "media_play_volume"}, {"volume", 0.0}});
  EXPECT_EQ(0.0,
            Run(kPlayHost, {{"op", "media_play_state"}}).value("volume", -1.0));
  EXPECT_TRUE(ListenUntil(kPlayViewer, [](const std::vector<int16_t>& pcm) {
    return !FileHeard(pcm);
  })) << "the tone went on at volume 0";
  Run(kPlayHost, {{"op", "media_play_volume"}, {"volume", 1.0}});
  EXPECT_TRUE(ListenUntil(kPlayViewer, &FileHeard))
      << "the tone did not come back at full volume";

  // Closed, the played camera is gone from the host's list and the tone
  // from the peer's loudspeaker.
  Run(kPlayHost, {{"op", "media_play_close"}});
  Run(kPlayHost, {{"op", "media_play_close"}}, -1);
  const json after = Run(kPlayHost, {{"op", "video_devices"}});
  for (const json& device : after.value("devices", json::array()))
    EXPECT_NE(played, device.value("id", 0u)) << after;
  EXPECT_TRUE(ListenUntil(kPlayViewer, [](const std::vector<int16_t>& pcm) {
    return !FileHeard(pcm);
  })) << "the tone went on after the close";
  const int64_t closed_frames = FramesSeen();
  EXPECT_TRUE(ListenUntil(kPlayViewer, [](const std::vector<int16_t>& pcm) {
    return !FileHeard(pcm);
  }));
  EXPECT_LE(FramesSeen(), closed_frames + 2)
      << "pictures went on after the close";
}

// An address with a login: the host's player opens it from a loopback HTTP
// server that checks the Basic login, and the peer sees and hears it.
TEST_P(MediaPlayRoomTest, AnAddressWithALoginIsSeenAndHeardByThePeer) {
  std::ifstream file(file_, std::ios::binary);
  const std::string body((std::istreambuf_iterator<char>(file)),
                         std::istreambuf_iterator<char>());
  vv::test::LoginHttpServer http(body, "viewer", "s3cr:t@pw");
  ASSERT_NO_FATAL_FAILURE(EnterBoth());
  Run(kPlayHost,
      {{"op", "media_play_open_uri"},
       {"uri", "http://127.0.0.1:" + std::to_string(http.port()) + "/red.mp4"},
       {"user", "viewer"},
       {"password", "s3cr:t@pw"},
       {"buffering_ms", 300},
       {"interval_ms", 500},
       {"timeout_ms", 10000}});
  Expect(kPlayHost, Event("media_play_opened", {{"result", 0}}), "the open");
  EXPECT_NE(0u, ShareAndExpectThePeerSeesAndHears());
  EXPECT_GE(http.served(), 1);
  Run(kPlayHost, {{"op", "media_play_close"}});
}

INSTANTIATE_TEST_SUITE_P(Players,
                         MediaPlayRoomTest,
                         testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Vlc" : "FFmpeg";
                         });

}  // namespace
}  // namespace integration
