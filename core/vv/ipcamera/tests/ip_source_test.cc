// The stream and camera sources over a recording player: what they hand the
// player, what they relay back, and how their devices answer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/vv/include/media_play_interface.h"
#include "core/vv/ipcamera/ip_camera_with_media_player.h"
#include "core/vv/ipcamera/ip_stream.h"
#include "core/vv/ipcamera/tests/support/recording_player.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

using test::OpenCall;
using test::RecordingPlayer;

// Hears both kinds of source.
class EventLog : public IPStreamInterface::Observer,
                 public IPCameraInterface::Observer {
 public:
  void OnOpened(uint16_t id, int32_t r) override { Add("opened", id, r); }
  void OnError(uint16_t id, int32_t e) override { Add("error", id, e); }
  void OnVideoAvailable(uint16_t id) override { Add("video", id, 0); }
  void OnAudioAvailable(uint16_t id) override { Add("audio", id, 0); }
  void OnEnded(uint16_t id) override { Add("ended", id, 0); }

  std::vector<std::string> events;

 private:
  void Add(const char* name, uint16_t id, int32_t value) {
    events.push_back(std::string(name) + " " + std::to_string(id) + " " +
                     std::to_string(value));
  }
};

// Every player event in order, as a player would send them.
void SendAllEvents(MediaPlayInterface::Observer* to, uint16_t id) {
  to->OnOpened(id, 0);
  to->OnDurationChanged(id, 5000);
  to->OnAudioAvailable(id);
  to->OnVideoAvailable(id);
  to->OnPositionChanged(id, 1000);
  to->OnError(id, -5);
  to->OnEnded(id);
}

IPCameraInfo Lobby() {
  IPCameraInfo info;
  info.name = "Lobby";
  info.address = {"192.168.1.20", 80};
  info.auth = {"admin", "pw:1"};
  IPCameraProfile first;
  first.index = 0;
  first.main_stream_uri = "rtsp://192.168.1.20/main0";
  first.sub_stream_uri = "rtsp://192.168.1.20/sub0";
  IPCameraProfile second;
  second.index = 1;
  second.main_stream_uri = "rtsp://192.168.1.20/main1";
  second.sub_stream_uri = "udp://192.168.1.20:5000";
  info.profiles = {first, second};
  return info;
}

TEST(IPStreamTest, OpenHandsEverythingToThePlayerOnce) {
  auto owned = std::make_unique<RecordingPlayer>(12);
  RecordingPlayer* player = owned.get();
  IPStream stream(std::move(owned), true);
  EventLog log;
  const std::string address = "rtmp://example.test/live";
  EXPECT_EQ(
      static_cast<ExternalVideoDeviceInterface&>(stream).GetDeviceName().id,
      "");
  ASSERT_EQ(stream.Open(address, "u", "p", &log,
                        base::TimeDelta::FromMilliseconds(300),
                        base::TimeDelta::FromSeconds(10),
                        base::TimeDelta::FromSeconds(30)),
            0);
  ASSERT_EQ(player->opens.size(), 1u);
  const OpenCall& call = player->opens[0];
  EXPECT_EQ(call.address, address);
  EXPECT_EQ(call.user, "u");
  EXPECT_EQ(call.password, "p");
  EXPECT_NE(call.observer, nullptr);
  EXPECT_EQ(call.buffering, base::TimeDelta::FromMilliseconds(300));
  EXPECT_EQ(call.position_interval, base::TimeDelta::FromSeconds(10));
  EXPECT_EQ(call.open_timeout, base::TimeDelta::FromSeconds(30));
  // Opened once: a second open does nothing and answers 0.
  player->open_result = -1;
  EXPECT_EQ(stream.Open("udp://x", "", "", &log, {}, {}, {}), 0);
  EXPECT_EQ(player->opens.size(), 1u);

  SendAllEvents(call.observer, 12);
  std::vector<std::string> want = {"opened 12 0", "audio 12 0", "video 12 0",
                                   "error 12 -5", "ended 12 0"};
  EXPECT_EQ(log.events, want);
  EXPECT_EQ(player->file_opens, 0);
}

TEST(IPStreamTest, ARefusedOpenKeepsTheStreamClosedForGood) {
  auto owned = std::make_unique<RecordingPlayer>(3);
  RecordingPlayer* player = owned.get();
  IPStream stream(std::move(owned), false);
  EventLog log;
  player->open_result = -7;
  EXPECT_EQ(stream.Open("http://h/a", "", "", &log, {}, {}, {}), -7);
  player->open_result = 0;
  EXPECT_EQ(stream.Open("http://h/b", "", "", &log, {}, {}, {}), 0);
  EXPECT_EQ(player->opens.size(), 1u);
}

TEST(IPStreamTest, DevicesForwardAndAnswerForThemselves) {
  auto owned = std::make_unique<RecordingPlayer>(12);
  RecordingPlayer* player = owned.get();
  IPStream stream(std::move(owned), true);
  ExternalVideoDeviceInterface* video = &stream;
  ExternalAudioDeviceInterface* audio = &stream;
  EXPECT_EQ(video->GetKind(), 3);
  EXPECT_EQ(audio->GetKind(), 2);
  EXPECT_EQ(video->GetId(), 12);
  EXPECT_EQ(audio->GetId(), 12);
  EXPECT_TRUE(audio->IsRecordingDevice());
  EventLog log;
  stream.Open("rtsp://cam/1", "", "", &log, {}, {}, {});
  EXPECT_EQ(video->GetDeviceName(), (DeviceName{"IPStream12", "rtsp://cam/1"}));
  EXPECT_EQ(audio->GetDeviceName(), (DeviceName{"IPStream12", "rtsp://cam/1"}));
  stream.set_video_display_name("Hall");
  EXPECT_EQ(video->GetDeviceName().name, "Hall");
  EXPECT_EQ(audio->GetDeviceName().name, "IPStream12");
  audio->set_display_name("Hall sound");
  EXPECT_EQ(audio->GetDeviceName().name, "Hall sound");

  EXPECT_EQ(video->GetVideoSource(),
            static_cast<VideoSourceInterface*>(&stream));
  EXPECT_EQ(audio->GetAudioSource(),
            static_cast<AudioSourceInterface*>(&stream));
  EXPECT_EQ(video->GetMediaStream(), nullptr);
  EXPECT_EQ(audio->GetMediaStream(), nullptr);
  EXPECT_EQ(video->GetFormats()[0].width, 640);
  EXPECT_EQ(audio->GetFormat().sample_rate, 44100);
  audio->SetVolume(0.5);
  EXPECT_EQ(player->GetVolume(), 0.5);
  EXPECT_EQ(audio->GetVolume(), 0.5);
  EXPECT_EQ(stream.Pause(true), 11);
  EXPECT_EQ(stream.Pause(false), 12);
  EXPECT_EQ(stream.GetState(), 13);
  EXPECT_EQ(stream.GetPosition(), 14);
  EXPECT_EQ(stream.Seek(40), 41);
  EXPECT_EQ(stream.GetDuration(), 16);
  EXPECT_EQ(stream.GetNativeCaptureHandle(), nullptr);

  auto* sink = reinterpret_cast<VideoSinkInterface*>(0x10);
  stream.AddOrUpdateVideoSink(sink, VideoSinkWants());
  ASSERT_EQ(player->video_sinks.size(), 1u);
  EXPECT_EQ(player->video_sinks[0], sink);
  stream.RemoveVideoSink(sink);
  EXPECT_TRUE(player->video_sinks.empty());
  auto* sound = reinterpret_cast<AudioSinkInterface*>(0x20);
  stream.AddAudioSink(sound);
  ASSERT_EQ(player->audio_sinks.size(), 1u);
  stream.RemoveAudioSink(sound);
  EXPECT_TRUE(player->audio_sinks.empty());
}

TEST(IPStreamTest, CreatedStreamKeepsItsRecordingFlag) {
  for (bool recording : {true, false}) {
    std::unique_ptr<IPStreamInterface> stream = CreateIPStream(recording);
    ExternalAudioDeviceInterface* audio = stream.get();
    EXPECT_EQ(audio->IsRecordingDevice(), recording);
    EXPECT_EQ(audio->GetKind(), 2);
  }
}

TEST(IPCameraTest, OpensTheChosenProfileAndStream) {
  struct Case {
    int32_t index;
    bool main;
    const char* address;  // null: refused with -1
  } cases[] = {
      {0, true, "rtsp://192.168.1.20/main0"},
      {0, false, "rtsp://192.168.1.20/sub0"},
      {1, true, "rtsp://192.168.1.20/main1"},
      {1, false, "udp://192.168.1.20:5000"},
      {2, true, nullptr},
      {-1, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + (c.main ? " main" : " sub"));
    auto owned = std::make_unique<RecordingPlayer>(12);
    RecordingPlayer* player = owned.get();
    IPCameraWithMediaPlayer camera(std::move(owned), false);
    EventLog log;
    const int32_t result = camera.Open(Lobby(), c.index, c.main, &log,
                                       base::TimeDelta::FromSeconds(2));
    ExternalVideoDeviceInterface* video = &camera;
    ExternalAudioDeviceInterface* audio = &camera;
    if (!c.address) {
      EXPECT_EQ(result, -1);
      EXPECT_TRUE(player->opens.empty());
      EXPECT_EQ(video->GetDeviceName(), DeviceName());
      EXPECT_EQ(audio->GetDeviceName(), DeviceName());
      continue;
    }
    ASSERT_EQ(result, 0);
    ASSERT_EQ(player->opens.size(), 1u);
    EXPECT_EQ(player->opens[0].address, c.address);
    EXPECT_EQ(player->opens[0].user, "admin");
    EXPECT_EQ(player->opens[0].password, "pw:1");
    EXPECT_EQ(player->opens[0].buffering, base::TimeDelta::FromSeconds(2));
    EXPECT_EQ(player->opens[0].position_interval,
              base::TimeDelta::FromSeconds(10));
    EXPECT_EQ(player->opens[0].open_timeout, base::TimeDelta::FromSeconds(30));
    const std::string id = std::string("Lobby\\192.168.1.20:80\\") +
                           std::to_string(c.index) + (c.main ? "\\0" : "\\1");
    EXPECT_EQ(video->GetDeviceName(), (DeviceName{"IPCamera", id}));
    EXPECT_EQ(audio->GetDeviceName(), (DeviceName{"IPCamera12", id}));
    // Open while open.
    EXPECT_EQ(camera.Open(Lobby(), 0, true, &log, {}), -1);
    EXPECT_EQ(player->opens.size(), 1u);
  }
}

TEST(IPCameraTest, OnlyNetworkAddressesFromTheCameraArePlayed) {
  struct Case {
    const char* address;
    bool played;
  } cases[] = {
      {"rtsp://h/a", true},
      {"RTSP://h/a", true},
      {"rtsps://h/a", true},
      {"rtp://h:5004", true},
      {"udp://127.0.0.1:1", true},
      {"http://h/a.mjpg", true},
      {"https://h/a", true},
      {"rtmp://h/live", true},
      {"file:///etc/passwd", false},
      {"/home/user/a.mp4", false},
      {"concat:a|b", false},
      {"subfile:,start,0,end,9,:/x", false},
      {"a.mp4", false},
      {"", false},
      {"ftp://h/a", false},
      {"rtsp:/h", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(IsNetworkStreamAddress(c.address), c.played);
    IPCameraInfo info = Lobby();
    info.profiles[0].main_stream_uri = c.address;
    auto owned = std::make_unique<RecordingPlayer>(5);
    RecordingPlayer* player = owned.get();
    IPCameraWithMediaPlayer camera(std::move(owned), false);
    EventLog log;
    EXPECT_EQ(camera.Open(info, 0, true, &log, {}), c.played ? 0 : -1);
    EXPECT_EQ(player->opens.size(), c.played ? 1u : 0u);
    EXPECT_EQ(player->file_opens, 0);
  }
}

TEST(IPCameraTest, ARefusedOpenClosesAgainAndEndsAreNotRelayed) {
  auto owned = std::make_unique<RecordingPlayer>(9);
  RecordingPlayer* player = owned.get();
  IPCameraWithMediaPlayer camera(std::move(owned), true);
  EventLog log;
  player->open_result = -3;
  EXPECT_EQ(camera.Open(Lobby(), 1, false, &log, {}), -3);
  EXPECT_EQ(
      static_cast<ExternalVideoDeviceInterface*>(&camera)->GetDeviceName(),
      DeviceName());
  // Closed again: nothing is relayed, and a later open may try again.
  SendAllEvents(player->opens[0].observer, 9);
  EXPECT_TRUE(log.events.empty());
  player->open_result = 0;
  ASSERT_EQ(camera.Open(Lobby(), 0, true, &log, {}), 0);
  ASSERT_EQ(player->opens.size(), 2u);
  SendAllEvents(player->opens[1].observer, 9);
  std::vector<std::string> want = {"opened 9 0", "audio 9 0", "video 9 0",
                                   "error 9 -5"};
  EXPECT_EQ(log.events, want);

  ExternalVideoDeviceInterface* video = &camera;
  ExternalAudioDeviceInterface* audio = &camera;
  EXPECT_EQ(video->GetKind(), 2);
  EXPECT_EQ(audio->GetKind(), 1);
  EXPECT_TRUE(audio->IsRecordingDevice());
  camera.set_video_display_name("Door");
  audio->set_display_name("Door mic");
  EXPECT_EQ(video->GetDeviceName().name, "Door");
  EXPECT_EQ(audio->GetDeviceName().name, "Door mic");
  EXPECT_EQ(video->GetFormats()[0].height, 360);
  EXPECT_EQ(audio->GetFormat().channels, 2);
}

}  // namespace
}  // namespace vv
