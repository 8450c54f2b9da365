// Two headless clients in a room of the loopback servers, each on its own
// sound devices of the private sound server: the sharer adds a green PNG,
// made here, as a camera and opens a blue stream with a 440 Hz tone, served
// with a login by a loopback HTTP server, as a network stream (its sound a
// voice source beside the microphone), and shares both cameras. The other
// client renders the picture in green and the stream in blue and hears the
// tone. When the stream ends the sharer is told, the stream's pictures and
// tone stop at the peer, and the picture camera goes on until it is
// removed. Skipped when no private sound server runs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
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
  // The picture's device comes with the first decoded picture, which the
  // peer's loudspeaker paces the looking for.
  uint32_t stream_camera = 0;
  for (int i = 0; i < 30 && !stream_camera; ++i) {
    for (uint32_t id : SharerCameras()) {
      if (!before.count(id))
        stream_camera = id;
    }
    if (!stream_camera)
      devices_.RecordPlayout(kStreamPeer,
                             base::TimeDelta::FromMilliseconds(200));
  }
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
