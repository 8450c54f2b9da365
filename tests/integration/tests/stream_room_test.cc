// Two headless clients in a room of the loopback servers, each on its own
// sound devices of the private sound server: the sharer adds a green PNG,
// made here, as a camera and opens a blue stream with a 440 Hz tone, served
// with a login by a loopback HTTP server, as a network stream (its sound a
// voice source beside the microphone), and shares both cameras. The other
// client renders the picture in green and the stream in blue and hears the
// tone. When the stream ends the sharer is told, the stream's pictures and
// tone stop at the peer, and the picture camera goes on until it is
// removed. The sharer also finds the project's test camera on loopback,
// reads its description with the camera's login, opens its main profile
// (the same stream) and shares it, and moves and stops the camera, which
// records both; so does a camera on a serial line, read at the far end of
// a pseudo-terminal. Skipped when no private sound server runs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/media_player/tests/support/login_http_server.h"
#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/ptz/tests/support/serial_frame_decoder.h"
#include "device/serial/tests/support/pty_pair.h"
#include "plugins/onvif/tests/support/test_cameras.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"

namespace integration {
namespace {

using nlohmann::json;

constexpr char kStreamSharer[] = "alice";
constexpr char kStreamPeer[] = "bob";
constexpr double kStreamRoomSharerHz = 660;
constexpr double kStreamRoomPeerHz = 880;
// The stream's tone (what the test media carry).
constexpr double kStreamHz = 440;
constexpr double kStreamRoomNobodyHz = 1250;
constexpr vv::test::Rgb kStreamRoomPictureColour{20, 200, 40};
constexpr vv::test::Rgb kStreamColour{30, 40, 220};
constexpr int kStreamRoomChromaSlack = 20;
// Long enough to be seen and heard, short enough to end within the test.
constexpr double kStreamSeconds = 10;
constexpr char kStreamUser[] = "camera";
constexpr char kStreamPassword[] = "p@ss:w0rd";

int StreamChromaU(const vv::test::Rgb& c) {
  return static_cast<int>(128 - 0.148 * c.r - 0.291 * c.g + 0.439 * c.b + 0.5);
}
int StreamChromaV(const vv::test::Rgb& c) {
  return static_cast<int>(128 + 0.439 * c.r - 0.368 * c.g - 0.071 * c.b + 0.5);
}

std::string ColourHex(const vv::test::Rgb& c) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

class StreamRoomTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!PulseRoomDevices::ServerAvailable(&why))
      GTEST_SKIP() << why;
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    picture_ = temp_.GetPath().Append("green.png").value();
    const std::string command = "ffmpeg -v error -y -f lavfi -i color=c=" +
                                ColourHex(kStreamRoomPictureColour) +
                                ":s=320x240 -frames:v 1 '" + picture_ + "'";
    ASSERT_EQ(0, std::system(command.c_str()));
    const std::string stream = temp_.GetPath().Append("blue.ts").value();
    // Frequent key pictures, so a peer that joins late soon sees one.
    vv::test::MediaSpec spec{"mpegts", "mpeg2video", -1, 320, 240, "mp2"};
    spec.colour = kStreamColour;
    spec.seconds = kStreamSeconds;
    ASSERT_EQ("", vv::test::MakeMediaFile(stream, spec));
    std::ifstream file(stream, std::ios::binary);
    stream_body_.assign(std::istreambuf_iterator<char>(file),
                        std::istreambuf_iterator<char>());
    room_.name = "Stream room";
    room_.password = "secret";
    room_.roles[kStreamSharer] = 2;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    ASSERT_TRUE(devices_.AddClient(kStreamSharer, kStreamRoomSharerHz, &error))
        << error;
    ASSERT_TRUE(devices_.AddClient(kStreamPeer, kStreamRoomPeerHz, &error))
        << error;
  }

  ClientProcess& Client(const std::string& account) {
    return account == kStreamSharer ? sharer_ : peer_;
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

  void Enter(const std::string& account) {
    ASSERT_TRUE(Client(account).Start({})) << Client(account).Transcript();
    Run(account, {{"op", "stream_cipher_iv"}, {"iv", "0123456789abcdef"}});
    Run(account, {{"op", "voice_processing"},
                  {"echo", false},
                  {"noise", false},
                  {"gain", false},
                  {"high_pass", false},
                  {"vad", false}});
    Run(account, RoomEntryStep(*server_, room_, account));
    Expect(account, Event("entry_result", {{"result", 0}}), "its entry");
    Run(account, {{"op", "choose_voice_devices"},
                  {"input", PulseRoomDevices::InputOf(account)},
                  {"output", PulseRoomDevices::OutputOf(account)}});
  }

  std::set<uint32_t> SharerCameras() {
    std::set<uint32_t> ids;
    const json devices = Run(kStreamSharer, {{"op", "video_devices"}});
    for (const json& device : devices.value("devices", json::array()))
      ids.insert(device.value("id", 0u));
    return ids;
  }

  // The sharer's camera that is not among `before`, 0 when none comes. A
  // network source's picture becomes a device with its first decoded
  // picture, which the peer's loudspeaker paces the looking for.
  uint32_t NewSharerCamera(const std::set<uint32_t>& before) {
    for (int i = 0; i < 30; ++i) {
      for (uint32_t id : SharerCameras()) {
        if (!before.count(id))
          return id;
      }
      devices_.RecordPlayout(kStreamPeer,
                             base::TimeDelta::FromMilliseconds(200));
    }
    return 0;
  }

  bool ListenUntil(
      const std::function<bool(const std::vector<int16_t>&)>& heard) {
    bool failed = false;
    const bool got = devices_.ListenUntil(
        kStreamPeer, heard, base::TimeDelta::FromSeconds(6), &failed);
    if (failed)
      ADD_FAILURE() << "the peer's playout did not record";
    return got;
  }
  static bool StreamHeard(const std::vector<int16_t>& pcm) {
    return ToneHeard(pcm, kStreamHz, kStreamRoomNobodyHz);
  }
  static bool StreamNotHeard(const std::vector<int16_t>& pcm) {
    return !StreamHeard(pcm);
  }

  // The peer views the sharer's camera and its first picture has the
  // colour's chroma.
  void ExpectThePeerSees(uint32_t device, const vv::test::Rgb& colour) {
    Run(kStreamPeer, {{"op", "open_remote_video"},
                      {"account", kStreamSharer},
                      {"device", device}});
    Run(kStreamPeer,
        {{"op", "add_viewer"}, {"account", kStreamSharer}, {"device", device}});
    const std::optional<json> pictures = Expect(
        kStreamPeer,
        Event("pictures", {{"account", kStreamSharer}, {"device", device}}),
        "the pictures of camera " + std::to_string(device));
    if (!pictures)
      return;
    EXPECT_NEAR(StreamChromaU(colour), pictures->value("u", -1),
                kStreamRoomChromaSlack)
        << *pictures;
    EXPECT_NEAR(StreamChromaV(colour), pictures->value("v", -1),
                kStreamRoomChromaSlack)
        << *pictures;
  }

  // The pictures the peer rendered of one of the sharer's cameras.
  int64_t PeerFrames(uint32_t device) {
    return Run(kStreamPeer, {{"op", "media_stats"}})
        .value("device_frames", json::object())
        .value(kStreamSharer, json::object())
        .value(std::to_string(device), int64_t{0});
  }

  base::ScopedTempDir temp_;
  std::string picture_;
  std::string stream_body_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  PulseRoomDevices devices_;
  ClientProcess sharer_{kStreamSharer};
  ClientProcess peer_{kStreamPeer};
};

TEST_F(StreamRoomTest, APictureCameraAndANetworkStreamReachThePeer) {
  vv::test::LoginHttpServer http(stream_body_, kStreamUser, kStreamPassword);
  ASSERT_NO_FATAL_FAILURE(Enter(kStreamSharer));
  ASSERT_NO_FATAL_FAILURE(Enter(kStreamPeer));
  Run(kStreamSharer, {{"op", "apply_speak"}, {"apply", true}});
  Expect(kStreamSharer, Event("apply_speak", {{"result", 0}}),
         "its application");

  // The picture file is a camera of the sharer's, seen in green.
  const json added =
      Run(kStreamSharer,
          {{"op", "file_camera_add"}, {"file", picture_}, {"name", "Green"}});
  ASSERT_TRUE(added.contains("device")) << added;
  const uint32_t picture_camera = added["device"].get<uint32_t>();
  Run(kStreamSharer, {{"op", "file_camera_add"}, {"file", picture_}}, -1);
  Run(kStreamSharer, {{"op", "share_camera"}, {"device", picture_camera}});
  ASSERT_NO_FATAL_FAILURE(
      ExpectThePeerSees(picture_camera, kStreamRoomPictureColour));

  // The stream, with its login: connected, its picture a new camera.
  const std::set<uint32_t> before = SharerCameras();
  const json opened = Run(
      kStreamSharer,
      {{"op", "ip_stream_open"},
       {"url", "http://127.0.0.1:" + std::to_string(http.port()) + "/blue.ts"},
       {"user", kStreamUser},
       {"password", kStreamPassword},
       {"delay_ms", 300},
       {"video_name", "Blue stream"},
       {"audio_name", "Blue tone"}});
  ASSERT_TRUE(opened.contains("device")) << opened;
  const int32_t stream = opened["device"].get<int32_t>();
  ASSERT_TRUE(
      Expect(kStreamSharer,
             Event("ip_stream_connected", {{"device", stream}, {"error", 0}}),
             "the stream's connection"));
  const json audio =
      Run(kStreamSharer,
          {{"op", "ip_stream_audio"}, {"device", stream}, {"volume", 1.0}});
  EXPECT_FALSE(audio.value("disabled", true)) << audio;
  EXPECT_FALSE(audio.value("recording", true)) << audio;
  const uint32_t stream_camera = NewSharerCamera(before);
  ASSERT_NE(0u, stream_camera) << "the stream's picture never was a camera";
  Run(kStreamSharer, {{"op", "share_camera"}, {"device", stream_camera}});
  ASSERT_NO_FATAL_FAILURE(ExpectThePeerSees(stream_camera, kStreamColour));
  EXPECT_TRUE(ListenUntil(&StreamHeard)) << "the stream's tone never came";
  EXPECT_GE(http.served(), 1);

  // The stream ends: the sharer is told, and the peer's pictures and tone
  // of it stop while the picture camera goes on.
  ASSERT_TRUE(Expect(kStreamSharer,
                     Event("ip_stream_stopped", {{"device", stream}}),
                     "the stream's end"));
  EXPECT_TRUE(ListenUntil(&StreamNotHeard)) << "the tone went on";
  const int64_t stream_frames = PeerFrames(stream_camera);
  const int64_t picture_frames = PeerFrames(picture_camera);
  EXPECT_GT(stream_frames, 0);
  bool picture_went_on = false;
  for (int i = 0; i < 20 && !picture_went_on; ++i) {
    devices_.RecordPlayout(kStreamPeer, base::TimeDelta::FromMilliseconds(250));
    picture_went_on = PeerFrames(picture_camera) >= picture_frames + 3;
  }
  EXPECT_TRUE(picture_went_on) << "the picture camera stopped with the stream";
  EXPECT_LE(PeerFrames(stream_camera), stream_frames + 2)
      << "the stream's pictures went on after its end";
  // Its id is no stream any more.
  Run(kStreamSharer, {{"op", "ip_stream_close"}, {"device", stream}});

  // Removed, the picture camera leaves the sharer's list.
  Run(kStreamSharer, {{"op", "file_camera_remove"}, {"file", picture_}});
  EXPECT_EQ(0u, SharerCameras().count(picture_camera));
}

// The sharer finds the test camera with a search of its discovery port,
// describes it with its login and opens its main profile, which streams
// the blue picture and the tone with the same login: the peer sees and
// hears it once shared. Camera control over IP moves the camera right and
// stops it; the camera records both with the login, and each completes.
TEST_F(StreamRoomTest, AFoundNetworkCameraIsSharedAndSteered) {
  vv::test::LoginHttpServer http(stream_body_, onvif::test::kCameraUser,
                                 onvif::test::kCameraPassword);
  onvif::test::CameraDescription description =
      onvif::test::CameraWithProfiles(2);
  const std::string stream_url =
      "http://127.0.0.1:" + std::to_string(http.port()) + "/blue.ts";
  description.profiles[0].stream_uri = stream_url;
  description.login = onvif::test::CameraLogin::kHttpDigest;
  description.user = onvif::test::kCameraUser;
  description.password = onvif::test::kCameraPassword;
  auto camera = onvif::test::StartCamera(description);
  ASSERT_TRUE(camera);
  ASSERT_NO_FATAL_FAILURE(Enter(kStreamSharer));
  ASSERT_NO_FATAL_FAILURE(Enter(kStreamPeer));
  Run(kStreamSharer, {{"op", "apply_speak"}, {"apply", true}});
  Expect(kStreamSharer, Event("apply_speak", {{"result", 0}}),
         "its application");

  // Found at its discovery port, described with its login.
  Run(kStreamSharer,
      {{"op", "ip_camera_search"}, {"target", camera->DiscoveryTarget()}});
  const std::optional<json> found = Expect(
      kStreamSharer, Event("ip_camera_search", {{"result", 0}}), "the search");
  ASSERT_TRUE(found);
  const json cameras = found->value("cameras", json::array());
  ASSERT_EQ(1u, cameras.size()) << *found;
  EXPECT_EQ("127.0.0.1", cameras[0].value("address", "")) << *found;
  const int32_t port = cameras[0].value("port", 0);
  Run(kStreamSharer, {{"op", "ip_camera_info"},
                      {"address", "127.0.0.1"},
                      {"port", port},
                      {"user", onvif::test::kCameraUser},
                      {"password", onvif::test::kCameraPassword}});
  const std::optional<json> info = Expect(
      kStreamSharer, Event("ip_camera_info"), "the camera's description");
  ASSERT_TRUE(info);
  ASSERT_EQ(0, info->value("result", -1)) << *info;
  EXPECT_EQ("Brivantel TestCam", info->value("name", "")) << *info;
  EXPECT_TRUE(info->value("ptz", false)) << *info;
  const json profiles = info->value("profiles", json::array());
  ASSERT_EQ(2u, profiles.size()) << *info;
  EXPECT_EQ(stream_url, profiles[0].value("main", "")) << *info;
  EXPECT_EQ(std::string::npos,
            sharer_.Transcript().find(onvif::test::kCameraPassword, 0))
      << "a line holds the password";

  // Its main profile opened and shared: the peer sees it in blue and
  // hears its tone.
  const std::set<uint32_t> before = SharerCameras();
  const json opened = Run(kStreamSharer, {{"op", "ip_camera_open"},
                                          {"profile", 0},
                                          {"delay_ms", 300},
                                          {"video_name", "Door camera"},
                                          {"audio_name", "Door microphone"}});
  ASSERT_TRUE(opened.contains("device")) << opened;
  const int32_t device = opened["device"].get<int32_t>();
  ASSERT_TRUE(
      Expect(kStreamSharer,
             Event("ip_camera_connected", {{"device", device}, {"error", 0}}),
             "the camera's connection"));
  const uint32_t camera_video = NewSharerCamera(before);
  ASSERT_NE(0u, camera_video) << "the camera's picture never was a camera";
  Run(kStreamSharer, {{"op", "share_camera"}, {"device", camera_video}});
  ASSERT_NO_FATAL_FAILURE(ExpectThePeerSees(camera_video, kStreamColour));
  EXPECT_TRUE(ListenUntil(&StreamHeard)) << "the camera's tone never came";
  EXPECT_GE(http.served(), 1);

  // Moved right and stopped over IP: each completes, and the camera
  // recorded both with the login.
  Run(kStreamSharer, {{"op", "ptz_open_camera"},
                      {"key", "7"},
                      {"address", "127.0.0.1"},
                      {"port", port},
                      {"user", onvif::test::kCameraUser},
                      {"password", onvif::test::kCameraPassword}});
  ASSERT_TRUE(Expect(kStreamSharer,
                     Event("ptz_opened", {{"device", 7}, {"value", 0}}),
                     "camera control opened"));
  struct Command {
    json step;
    const char* operation;
  } const kCommands[] = {
      {{{"command", "move"}, {"direction", 3}, {"speed", 63}},
       "ContinuousMove"},
      {{{"command", "stop"}}, "Stop"},
  };
  std::map<std::string, std::string> move;
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.operation);
    json step = command.step;
    step["op"] = "ptz_command";
    step["key"] = "7";
    Run(kStreamSharer, step);
    ASSERT_TRUE(Expect(kStreamSharer, Event("ptz_completed", {{"device", 7}}),
                       "the command completed"));
    // A digest login asks once more after the camera's challenge.
    std::vector<onvif::test::RecordedRequest> recorded;
    for (const auto& request : camera->RequestsOf(command.operation)) {
      if (request.authorized)
        recorded.push_back(request);
    }
    ASSERT_EQ(1u, recorded.size());
    EXPECT_EQ("profile1", recorded[0].values.at("ProfileToken"));
    if (std::string(command.operation) == "ContinuousMove")
      move = recorded[0].values;
  }
  EXPECT_NEAR(1.0, std::atof(move["Velocity.PanTilt@x"].c_str()), 1e-6);
  EXPECT_NEAR(0.0, std::atof(move["Velocity.PanTilt@y"].c_str()), 1e-6);
  EXPECT_FALSE(
      onvif::test::AnyRequestHolds(*camera, onvif::test::kCameraPassword));

  Run(kStreamSharer, {{"op", "ip_camera_close"}, {"device", device}});
  EXPECT_EQ(0u, SharerCameras().count(camera_video));

  // The same commands to a camera on a serial line (Pelco-D at address 1),
  // read at the far end of a pseudo-terminal.
  device::PtyPair line;
  ASSERT_TRUE(line.ok());
  Run(kStreamSharer, {{"op", "ptz_open_serial"},
                      {"key", "8"},
                      {"protocol", vv::kPelcoD},
                      {"address", 1},
                      {"baud_rate", 9600},
                      {"port", line.cam_path()}});
  ASSERT_TRUE(Expect(kStreamSharer,
                     Event("ptz_opened", {{"device", 8}, {"value", 0}}),
                     "the serial line opened"));
  Run(kStreamSharer, {{"op", "ptz_command"},
                      {"key", "8"},
                      {"command", "move"},
                      {"direction", 3},
                      {"speed", 10}});
  Run(kStreamSharer,
      {{"op", "ptz_command"}, {"key", "8"}, {"command", "stop"}});
  EXPECT_EQ(vv::ReadCameraFrames(line, vv::kPelcoD, "1", 2),
            (std::vector<std::string>{"move right pan 10 tilt 0", "stop"}));
}

// A beeping microphone stands in for the sharer's: the peer hears the
// beeps' tone, and the microphone again once it stops.
TEST_F(StreamRoomTest, ABeepingMicrophoneIsHeardByThePeer) {
  ASSERT_NO_FATAL_FAILURE(Enter(kStreamSharer));
  ASSERT_NO_FATAL_FAILURE(Enter(kStreamPeer));
  Run(kStreamSharer, {{"op", "apply_speak"}, {"apply", true}});
  Expect(kStreamSharer, Event("apply_speak", {{"result", 0}}),
         "its application");
  const auto beeps = [](const std::vector<int16_t>& pcm) {
    return ToneHeard(pcm, 1000, kStreamRoomNobodyHz);
  };
  // The microphone first, so that the beeps are known to take its place.
  EXPECT_TRUE(ListenUntil([](const std::vector<int16_t>& pcm) {
    return ToneHeard(pcm, kStreamRoomSharerHz, kStreamRoomNobodyHz);
  })) << "the microphone was never heard";
  Run(kStreamSharer, {{"op", "microphone_beep"}});
  Run(kStreamSharer, {{"op", "microphone_beep"}}, -1);
  EXPECT_TRUE(ListenUntil([&](const std::vector<int16_t>& pcm) {
    return beeps(pcm) &&
           !ToneHeard(pcm, kStreamRoomSharerHz, kStreamRoomNobodyHz);
  })) << "the beeps never came in place of the microphone";
  Run(kStreamSharer, {{"op", "microphone_beep"}, {"stop", true}});
  Run(kStreamSharer, {{"op", "microphone_beep"}, {"stop", true}}, -1);
  EXPECT_TRUE(ListenUntil([&](const std::vector<int16_t>& pcm) {
    return !beeps(pcm) &&
           ToneHeard(pcm, kStreamRoomSharerHz, kStreamRoomNobodyHz);
  })) << "the beeps went on, or the microphone went with them";
}

}  // namespace
}  // namespace integration
