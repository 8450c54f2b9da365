// Three headless clients, each an engine in a process of its own with its
// own fake camera painting its pictures in its own tint, its own microphone
// sounding its own tone and its own loudspeaker on the private sound
// server, meet in one room of the loopback servers whose voice server takes
// reliable UDP: every client renders both others' cameras, each picture in
// its sender's tint and never its own camera's, and as the host takes
// speech and grants it to the others one after the other, each client hears
// exactly the tones of those who speak, never its own. Then the voice server
// drops a tenth of the audio units: every listener rebuilds nearly all of
// those whose neighbours came from their parity, measures the loss the
// server injected and reports its reception turning bad. And a wave file
// that the host sends as its microphone is heard in place of the host's
// tone until the host stops it. Skipped when no private
// sound server runs.
#include <algorithm>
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
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"

namespace integration {
namespace {

using nlohmann::json;

struct MediaMember {
  const char* account;
  double hz;
  // The chroma its fake camera paints its pictures with.
  int u;
  int v;
};
constexpr MediaMember kMediaMembers[] = {
    {"alice", 440, 64, 192},
    {"bob", 660, 192, 64},
    {"carol", 880, 64, 64},
};
// How far coding may move the mean chroma of a picture's centre.
constexpr int kMediaChromaSlack = 20;
// The size a viewer asks for, and the size of what it renders: the fake
// camera lists 1280x720 as its largest format, so its video is encoded at
// 640x360 when work starts; below 640x480, and in a room that asks for no
// smaller layers, that is its only layer, which the small view gets.
constexpr int kMediaViewWidth = 320;
constexpr int kMediaViewHeight = 180;
constexpr int kMediaPictureWidth = 640;
constexpr int kMediaPictureHeight = 360;
// The fake camera's rate.
constexpr int kMediaPicturesPerSecond = 30;
constexpr char kMediaHost[] = "alice";
// A frequency nobody plays: the floor a heard tone must stand above.
constexpr double kMediaNobodyHz = 1250;
// The reception quality report a client sends the voice server.
constexpr uint16_t kMediaQualityReport = 905;
// Every client weighs its reception every second rather than every five,
// so that its reports come within seconds.
constexpr char kMediaLossEvaluation[] = "--loss-evaluation-period=1";
// The share of audio units the voice server drops on purpose in the loss
// phase.
constexpr double kMediaDropShare = 0.1;
// A client's loss window of a stream that spans this many units of the
// loss phase weighs the loss closely enough to compare with the server's.
constexpr int32_t kMediaLossSpan = 100;

// A client's loss window of one stream as it read it: the share of the
// numbers from `base` up to `highest` that did not arrive.
struct LossWindow {
  double loss = -1;
  int32_t base = 0;
  int32_t highest = 0;
};

// Audio and parity units of one stream in a second, at 120 ms a unit, with
// room for the second's edges; on a loaded machine a second in which the
// process stalled holds as little as half the rate, and the second after it
// what the stall held back, up to twice the rate.
constexpr int kMediaMinUnitsPerSecond = 6;
constexpr int kMediaMaxUnitsPerSecond = 34;
// The share of lost units between two relayed neighbours that a listener
// rebuilds: every unit after the first has its parity unit, also beside a
// part-filled unit of another packet-time code.
constexpr int kMediaRebuiltPercent = 95;

class MediaMilestoneTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!PulseRoomDevices::ServerAvailable(&why))
      GTEST_SKIP() << why;
    room_.name = "Media room";
    room_.password = "secret";
    room_.roles[kMediaHost] = 2;
    server_ = std::make_unique<testserver::TestServer>(room_);
    testserver::ServerOptions options;
    options.voice_reliable_udp = true;
    std::string error;
    ASSERT_TRUE(server_->Start(options, &error)) << error;
    for (const MediaMember& member : kMediaMembers) {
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
    EXPECT_EQ("step", answer->value("event", std::string())) << *answer;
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

  // Starts the client on its own sound devices, without the processing
  // that would bend a tone, and enters the room.
  void Enter(const MediaMember& member) {
    const std::string account = member.account;
    ASSERT_TRUE(
        Client(account).Start({"--fake-camera=" + std::to_string(member.u) +
                                   "," + std::to_string(member.v),
                               kMediaLossEvaluation}))
        << Client(account).Transcript();
    Run(account, {{"op", "stream_cipher_iv"}, {"iv", "0123456789abcdef"}});
    Run(account, {{"op", "voice_processing"},
                  {"echo", false},
                  {"noise", false},
                  {"gain", false},
                  {"high_pass", false},
                  {"vad", false}});
    Run(account, RoomEntryStep(*server_, room_, account));
    Expect(account, Event("entry_result", {{"result", 0}}), "its entry");
    // The voice module lists the devices once it runs in the room.
    const json devices = Run(account, {{"op", "voice_devices"}});
    Run(account, {{"op", "choose_voice_devices"},
                  {"input", PulseRoomDevices::InputOf(account)},
                  {"output", PulseRoomDevices::OutputOf(account)}});
    // The mode in which the client weighs what it receives and reports its
    // reception quality (905) to the voice server.
    Run(account, {{"op", "audio_io_mode"}, {"mode", 1}});
    EXPECT_FALSE(HasFailure()) << devices;
  }

  // Every client takes its one camera, the fake one, into the room, opens
  // the others' cameras and views them.
  void ShareCameras() {
    for (const MediaMember& member : kMediaMembers) {
      const json devices = Run(member.account, {{"op", "video_devices"}});
      const json list = devices.value("devices", json::array());
      ASSERT_EQ(1u, list.size()) << devices;
      EXPECT_EQ("Fake Camera", list[0].value("name", std::string())) << devices;
      cameras_[member.account] = list[0].value("id", 0u);
      Run(member.account,
          {{"op", "share_camera"}, {"device", cameras_[member.account]}});
    }
    for (const MediaMember& viewer : kMediaMembers) {
      for (const MediaMember& shown : kMediaMembers) {
        if (&viewer == &shown)
          continue;
        Run(viewer.account, {{"op", "open_remote_video"},
                             {"account", shown.account},
                             {"device", cameras_[shown.account]}});
        Run(viewer.account, {{"op", "add_viewer"},
                             {"account", shown.account},
                             {"device", cameras_[shown.account]},
                             {"width", kMediaViewWidth},
                             {"height", kMediaViewHeight}});
      }
    }
    // The own camera seen as another's: a viewer that must stay dark.
    Run(kMediaHost, {{"op", "add_viewer"},
                     {"account", kMediaHost},
                     {"device", cameras_[kMediaHost]},
                     {"width", kMediaViewWidth},
                     {"height", kMediaViewHeight}});
    EXPECT_FALSE(HasFailure());
  }
  // The pictures `viewer` rendered of the others' cameras (media_stats).
  json PicturesOf(const std::string& viewer) {
    return Run(viewer, {{"op", "media_stats"}}).value("pictures", json());
  }

  // What `viewer` rendered of `shown`'s camera is all in `shown`'s tint, at
  // the size of the layer its view asks for; nothing of its own camera.
  void ExpectPicturesOf(const std::string& viewer,
                        const MediaMember& shown,
                        const json& pictures) {
    const json of = pictures.value(shown.account, json());
    ASSERT_TRUE(of.is_object()) << viewer << ": " << pictures;
    EXPECT_EQ(kMediaPictureWidth, of.value("width", 0)) << viewer << ": " << of;
    EXPECT_EQ(kMediaPictureHeight, of.value("height", 0))
        << viewer << ": " << of;
    const struct {
      const char* range;
      int tint;
    } kChroma[] = {{"u_range", shown.u}, {"v_range", shown.v}};
    for (const auto& chroma : kChroma) {
      const json range = of.value(chroma.range, json::array());
      ASSERT_EQ(2u, range.size()) << viewer << ": " << of;
      EXPECT_GE(range[0].get<int>(), chroma.tint - kMediaChromaSlack)
          << viewer << " saw a picture that is not " << shown.account
          << "'s: " << of;
      EXPECT_LE(range[1].get<int>(), chroma.tint + kMediaChromaSlack)
          << viewer << " saw a picture that is not " << shown.account
          << "'s: " << of;
    }
    EXPECT_FALSE(pictures.contains(viewer))
        << viewer << " rendered its own camera as another's: " << pictures;
  }

  // Waits until every client has rendered two seconds of both others'
  // pictures, each in its sender's tint, and none of its own.
  void ExpectEveryoneSeesTheOthers() {
    for (const MediaMember& viewer : kMediaMembers) {
      for (const MediaMember& shown : kMediaMembers) {
        if (&viewer == &shown)
          continue;
        const std::string account = shown.account;
        const std::optional<json> pictures =
            Client(viewer.account).WaitFor([&account](const json& line) {
              return Event("pictures", {{"account", account}})(line) &&
                     line.value("frames", 0) >= 2 * kMediaPicturesPerSecond;
            });
        ASSERT_TRUE(pictures.has_value())
            << viewer.account << " never saw two seconds of " << account
            << "'s pictures\n"
            << Client(viewer.account).Transcript();
      }
      const json pictures = PicturesOf(viewer.account);
      for (const MediaMember& shown : kMediaMembers) {
        if (&viewer == &shown)
          continue;
        ExpectPicturesOf(viewer.account, shown, pictures);
        frames_[viewer.account][shown.account] =
            pictures.value(shown.account, json()).value("frames", 0);
      }
    }
  }

  // Since ExpectEveryoneSeesTheOthers every client went on rendering both
  // others' pictures, and every picture was its sender's.
  void ExpectTheVideoWentOn() {
    for (const MediaMember& viewer : kMediaMembers) {
      const json pictures = PicturesOf(viewer.account);
      for (const MediaMember& shown : kMediaMembers) {
        if (&viewer == &shown)
          continue;
        ExpectPicturesOf(viewer.account, shown, pictures);
        EXPECT_GE(pictures.value(shown.account, json()).value("frames", 0),
                  frames_[viewer.account][shown.account] +
                      2 * kMediaPicturesPerSecond)
            << viewer.account << " stopped rendering " << shown.account;
      }
    }
  }

  // `account` applies for speech; the host's own application holds at
  // once, anybody else's once the host grants it. Every other client sees
  // it speak (the host granting it is told by its grant's answer).
  void TakeSpeech(const std::string& account) {
    Run(account, {{"op", "apply_speak"}, {"apply", true}});
    Expect(account, Event("apply_speak", {{"result", 0}}), "its application");
    if (account != kMediaHost) {
      Run(kMediaHost,
          {{"op", "authorize_speak"}, {"account", account}, {"grant", true}});
      Expect(kMediaHost, Event("control_speak", {{"result", 0}}),
             "the grant answer");
    }
    for (const MediaMember& member : kMediaMembers) {
      if (member.account == account ||
          (account != kMediaHost &&
           std::string(member.account) == kMediaHost)) {
        continue;
      }
      Expect(
          member.account,
          [&](const json& line) {
            return Event("speak_changed", {{"account", account}})(line) &&
                   (line.value("flags", 0u) & conf::kAttendeeSpeaking) != 0;
          },
          account + "'s speech");
    }
  }

  // Listens to `listener`'s loudspeaker until `heard` holds for a piece
  // of it, or six seconds pass.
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

  // The members whose tones `listener`'s loudspeaker plays in `pcm`.
  static std::set<std::string> TonesIn(const std::vector<int16_t>& pcm) {
    std::set<std::string> heard;
    for (const MediaMember& member : kMediaMembers) {
      if (ToneHeard(pcm, member.hz, kMediaNobodyHz))
        heard.insert(member.account);
    }
    return heard;
  }

  // Listens to `listener`'s loudspeaker in short recordings until it plays
  // exactly the tones of `speakers` other than its own, or the deadline
  // passes (voice starts some hundred milliseconds after speech is
  // granted); fails with what it heard last.
  void ExpectHears(const std::string& listener,
                   const std::set<std::string>& speakers) {
    std::set<std::string> expected = speakers;
    expected.erase(listener);
    std::set<std::string> heard;
    if (ListenUntil(listener, [&](const std::vector<int16_t>& pcm) {
          heard = TonesIn(pcm);
          return heard == expected;
        })) {
      return;
    }
    auto names = [](const std::set<std::string>& accounts) {
      std::string text;
      for (const std::string& account : accounts)
        text += (text.empty() ? "" : ", ") + account;
      return "{" + text + "}";
    };
    ADD_FAILURE() << listener << " heard " << names(heard) << " instead of "
                  << names(expected);
  }

  void ExpectEveryoneHears(const std::set<std::string>& speakers) {
    for (const MediaMember& listener : kMediaMembers)
      ExpectHears(listener.account, speakers);
  }

  // Waits until every client has sent the voice server `count` reception
  // quality reports (905).
  void WaitForQualityReports(size_t count, base::TimeDelta timeout) {
    for (const MediaMember& member : kMediaMembers) {
      const std::string account = member.account;
      EXPECT_TRUE(server_->events().WaitFor(
          [&account](const testserver::ServerEvent& event) {
            return event.type == testserver::ServerEvent::kReceived &&
                   event.role == testserver::kVoiceServer &&
                   event.command == kMediaQualityReport &&
                   event.account == account;
          },
          count, timeout))
          << account << " sent fewer than " << count << " quality reports";
    }
  }

  // What the reports of `stats` said, in their order, by account.
  static std::map<std::string, std::vector<bool>> ReportsByAccount(
      const testserver::VoiceRelayStats& stats) {
    std::map<std::string, std::vector<bool>> said;
    for (const testserver::VoiceQualityReport& report : stats.reports)
      said[report.account].push_back(report.good);
    return said;
  }

  // What a listener received of each other client's voice, by stream id
  // (the "voice_receive" step's entries).
  using ReceivedVoices = std::map<int32_t, json>;

  ReceivedVoices Received(const std::string& listener) {
    const json answer = Run(listener, {{"op", "voice_receive"}});
    ReceivedVoices by_stream;
    for (const json& voice : answer.value("remote", json::array()))
      by_stream[voice.value("stream_id", -1)] = voice;
    return by_stream;
  }

  static std::set<std::string> Others(const std::string& account) {
    std::set<std::string> others;
    for (const MediaMember& member : kMediaMembers) {
      if (member.account != account)
        others.insert(member.account);
    }
    return others;
  }

  // `listener`'s monitoring report while everybody speaks: it names the
  // voice server, its voice channel runs over UDP, it sends, and it receives
  // both others' units, audio and parity, about 2 x 1000 / 120 a second.
  void ExpectMonitorReport(const std::string& listener) {
    const json report = Run(listener, {{"op", "voice_monitor"}});
    // The room has one voice server, the one in use.
    EXPECT_FALSE(report.value("servers", std::string()).empty()) << report;
    EXPECT_EQ(std::string::npos,
              report.value("servers", std::string()).find(';'))
        << report;
    EXPECT_FALSE(report.value("current", std::string()).empty()) << report;
    EXPECT_EQ(true, report["channel"].value("connected", false)) << report;
    EXPECT_EQ("UDP", report["channel"].value("type", std::string())) << report;
    const json& local = report["local"];
    EXPECT_EQ(true, local.value("speaking", false)) << report;
    EXPECT_EQ(true, local.value("sending", false)) << report;
    EXPECT_EQ(120, local.value("packet_time", 0)) << report;
    EXPECT_GE(local.value("fps", 0), kMediaMinUnitsPerSecond) << report;
    EXPECT_LE(local.value("fps", 0), kMediaMaxUnitsPerSecond) << report;
    std::set<std::string> heard_from;
    for (const json& voice : report.value("remote", json::array())) {
      heard_from.insert(voice.value("account", std::string()));
      EXPECT_GE(voice.value("fps", 0), kMediaMinUnitsPerSecond) << report;
      EXPECT_LE(voice.value("fps", 0), kMediaMaxUnitsPerSecond) << report;
      EXPECT_GT(voice.value("kbps", 0.0), 0.0) << report;
    }
    EXPECT_EQ(Others(listener), heard_from) << report;
  }

  // Listens in turn to every loudspeaker, which must go on playing the
  // tones of `speakers`, until each client's loss window of each stream
  // lies past what `dropping` saw of it and spans kMediaLossSpan units;
  // each window then, by listener and stream.
  std::map<std::string, std::map<int32_t, LossWindow>> MeasureLoss(
      const std::map<std::string, ReceivedVoices>& dropping,
      const std::set<std::string>& speakers) {
    std::map<std::string, std::map<int32_t, LossWindow>> measured;
    const base::TimeTicks deadline =
        base::TimeTicks::Now() + base::TimeDelta::FromSeconds(60);
    size_t turn = 0;
    for (;;) {
      size_t ready = 0;
      for (const MediaMember& listener : kMediaMembers) {
        std::map<int32_t, LossWindow>& mine = measured[listener.account];
        for (const auto& [stream, voice] : Received(listener.account)) {
          auto then = dropping.at(listener.account).find(stream);
          if (then == dropping.at(listener.account).end())
            continue;
          const int32_t first = voice.value("window_base", 0);
          if (!mine.count(stream) && voice.value("window_started", false) &&
              first > then->second.value("window_highest", 0) &&
              voice.value("window_highest", 0) - first >= kMediaLossSpan) {
            mine[stream] = {voice.value("loss", -1.0), first,
                            voice.value("window_highest", 0)};
          }
        }
        ready += mine.size();
      }
      if (ready == 2 * std::size(kMediaMembers))
        return measured;
      if (base::TimeTicks::Now() >= deadline || HasFailure())
        break;
      ExpectHears(kMediaMembers[turn++ % std::size(kMediaMembers)].account,
                  speakers);
    }
    ADD_FAILURE() << "not every loss window spanned " << kMediaLossSpan
                  << " lossy units in time";
    return measured;
  }

  // Every listener rebuilt, of each other client's stream, at least 95 %
  // of the units `lost` says were dropped with both neighbours relayed, and
  // no more than were dropped, since `before`. The last units rebuilt
  // arrive with the parity after them: the tones are listened to meanwhile.
  void ExpectRecovered(
      const std::map<std::string, ReceivedVoices>& before,
      const std::map<int32_t, testserver::VoiceStreamRelayStats>& lost,
      const std::set<std::string>& speakers) {
    for (const MediaMember& listener : kMediaMembers) {
      SCOPED_TRACE(listener.account);
      const base::TimeTicks deadline =
          base::TimeTicks::Now() + base::TimeDelta::FromSeconds(10);
      ReceivedVoices now;
      auto enough = [&] {
        for (const auto& [stream, voice] : before.at(listener.account)) {
          auto it = lost.find(stream);
          const int64_t wanted =
              it == lost.end() ? 0 : it->second.dropped_with_neighbours;
          if (!now.count(stream) ||
              100 * (now[stream].value("recovered", int64_t{0}) -
                     voice.value("recovered", int64_t{0})) <
                  kMediaRebuiltPercent * wanted) {
            return false;
          }
        }
        return true;
      };
      for (;;) {
        now = Received(listener.account);
        if (enough() || base::TimeTicks::Now() >= deadline || HasFailure())
          break;
        ExpectHears(listener.account, speakers);
      }
      for (const auto& [stream, voice] : before.at(listener.account)) {
        SCOPED_TRACE("stream " + std::to_string(stream));
        ASSERT_EQ(1u, lost.count(stream));
        ASSERT_EQ(1u, now.count(stream));
        const testserver::VoiceStreamRelayStats& dropped = lost.at(stream);
        // Enough lost for the share to mean something.
        EXPECT_GE(dropped.dropped_with_neighbours, 10);
        const int64_t recovered = now[stream].value("recovered", int64_t{0}) -
                                  voice.value("recovered", int64_t{0});
        EXPECT_GE(100 * recovered,
                  kMediaRebuiltPercent * dropped.dropped_with_neighbours)
            << "rebuilt " << recovered << " of "
            << dropped.dropped_with_neighbours << " with both neighbours";
        EXPECT_LE(recovered, dropped.dropped);
      }
    }
  }

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  PulseRoomDevices devices_;
  std::map<std::string, std::unique_ptr<ClientProcess>> clients_;
  // Each client's camera, by account.
  std::map<std::string, uint32_t> cameras_;
  // The pictures each viewer had rendered of each other camera once the
  // video was up, by viewer and shown account.
  std::map<std::string, std::map<std::string, int64_t>> frames_;
};

// A wave file sent as the host's microphone is what the others hear in
// place of it, until the host stops it.
TEST_F(MediaMilestoneTest, AWaveFileSentAsTheMicrophoneIsHeardInstead) {
  constexpr double kFileHz = 1000;
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  const std::string wave = temp.GetPath().Append("greeting.wav").value();
  ASSERT_TRUE(vv::test::WriteToneWave(wave, kFileHz, -12, 48000, 1, 1.0));
  for (const MediaMember& member : kMediaMembers)
    ASSERT_NO_FATAL_FAILURE(Enter(member));
  ASSERT_NO_FATAL_FAILURE(TakeSpeech(kMediaHost));
  ExpectEveryoneHears({kMediaHost});
  const double host_hz = kMediaMembers[0].hz;
  // Only the file's tone, never the host's.
  auto file_only = [&](const std::vector<int16_t>& pcm) {
    return ToneHeard(pcm, kFileHz, kMediaNobodyHz) &&
           !ToneHeard(pcm, host_hz, kMediaNobodyHz);
  };
  Run(kMediaHost, {{"op", "microphone_file"}, {"file", wave}});
  for (const MediaMember& listener : kMediaMembers) {
    if (listener.account != std::string(kMediaHost)) {
      EXPECT_TRUE(ListenUntil(listener.account, file_only))
          << listener.account << " did not hear the file alone";
    }
  }
  // A second file while one plays is refused, and says why.
  const json refused =
      Run(kMediaHost, {{"op", "microphone_file"}, {"file", wave}}, -2000);
  EXPECT_EQ("ERR_FAILED", refused.value("error_name", std::string()))
      << refused;
  // Stopped, the file is heard no more.
  Run(kMediaHost, {{"op", "microphone_file"}, {"stop", true}});
  Run(kMediaHost, {{"op", "microphone_file"}, {"stop", true}}, -2000);
  for (const MediaMember& listener : kMediaMembers) {
    if (listener.account != std::string(kMediaHost)) {
      EXPECT_TRUE(ListenUntil(listener.account,
                              [&](const std::vector<int16_t>& pcm) {
                                return !ToneHeard(pcm, kFileHz, kMediaNobodyHz);
                              }))
          << listener.account << " still heard the file";
    }
  }
}

TEST_F(MediaMilestoneTest, EveryClientSeesTheOthersAndHearsThoseWhoSpeak) {
  for (const MediaMember& member : kMediaMembers)
    ASSERT_NO_FATAL_FAILURE(Enter(member));
  ASSERT_NO_FATAL_FAILURE(ShareCameras());
  ASSERT_NO_FATAL_FAILURE(ExpectEveryoneSeesTheOthers());
  // Nobody speaks yet: every loudspeaker stays silent.
  ExpectEveryoneHears({});

  std::set<std::string> speakers;
  for (const MediaMember& member : kMediaMembers) {
    SCOPED_TRACE(std::string(member.account) + " speaks too");
    ASSERT_NO_FATAL_FAILURE(TakeSpeech(member.account));
    speakers.insert(member.account);
    ExpectEveryoneHears(speakers);
  }
  // Every speaker's voice went through the voice server.
  std::optional<testserver::VoiceRelayStats> stats = server_->VoiceStats(0);
  ASSERT_TRUE(stats.has_value());
  EXPECT_GT(stats->relayed, 0);
  EXPECT_EQ(3u, server_->DataChannelCount(0));

  // Loss. Every client weighs the loss of what it hears every second
  // here; its reception turns good (and it says so with 905) after five
  // clean evaluations, and bad at the first one that sees 3 % or more lost.
  WaitForQualityReports(1, base::TimeDelta::FromSeconds(60));
  ASSERT_FALSE(HasFailure());
  const std::optional<testserver::VoiceRelayStats> clean =
      server_->VoiceStats(0);
  ASSERT_TRUE(clean.has_value());
  for (const auto& [account, said] : ReportsByAccount(*clean))
    EXPECT_EQ(std::vector<bool>{true}, said) << account;
  EXPECT_EQ(0, clean->dropped);
  // Each client hears the two others' streams, every unit as it was sent
  // (but those before the first it heard, which the parity after them
  // rebuilds: one, or on a loaded machine, where the first heard comes
  // later, a few more), and its monitoring report shows the units of the
  // last second.
  std::map<std::string, ReceivedVoices> before;
  for (const MediaMember& listener : kMediaMembers) {
    SCOPED_TRACE(listener.account);
    before[listener.account] = Received(listener.account);
    std::set<std::string> heard_from;
    for (const auto& [stream, voice] : before[listener.account]) {
      heard_from.insert(voice.value("account", std::string()));
      // The stream's units count from 0: nothing from the first heard on
      // was rebuilt (no loss in the window), and no more than came before.
      EXPECT_LE(voice.value("recovered", int64_t{2}),
                std::max<int64_t>(1, voice.value("window_base", int64_t{0})))
          << voice;
      EXPECT_LE(voice.value("loss", 1.0), 0.0) << voice;
    }
    EXPECT_EQ(Others(listener.account), heard_from);
    ExpectMonitorReport(listener.account);
  }
  ASSERT_FALSE(HasFailure());

  // A tenth of the audio units is lost on the way; the parity units that
  // follow them still go through, and every tone still does.
  ASSERT_TRUE(server_->SetVoiceDropShare(0, kMediaDropShare));
  // A loss window that starts after these numbers holds only lossy units.
  std::map<std::string, ReceivedVoices> dropping;
  for (const MediaMember& listener : kMediaMembers)
    dropping[listener.account] = Received(listener.account);
  ExpectEveryoneHears(speakers);
  WaitForQualityReports(2, base::TimeDelta::FromSeconds(30));
  // The loss each client measures, per stream, in a window of lossy units
  // only, read while every tone still comes through.
  const std::map<std::string, std::map<int32_t, LossWindow>> measured =
      MeasureLoss(dropping, speakers);
  ASSERT_TRUE(server_->SetVoiceDropShare(0, 0));
  ASSERT_FALSE(HasFailure());
  const std::optional<testserver::VoiceRelayStats> lossy =
      server_->VoiceStats(0);
  ASSERT_TRUE(lossy.has_value());
  const std::map<std::string, std::vector<bool>> said =
      ReportsByAccount(*lossy);
  for (const MediaMember& member : kMediaMembers) {
    auto it = said.find(member.account);
    ASSERT_NE(said.end(), it) << member.account << " reported nothing";
    ASSERT_GE(it->second.size(), 2u) << member.account;
    EXPECT_EQ((std::vector<bool>{true, false}),
              std::vector<bool>(it->second.begin(), it->second.begin() + 2))
        << member.account;
  }
  const int64_t dropped = lossy->dropped - clean->dropped;
  const int64_t relayed = lossy->relayed - clean->relayed;
  const int64_t with_neighbours =
      lossy->dropped_with_neighbours - clean->dropped_with_neighbours;
  ASSERT_GT(dropped, 0);
  EXPECT_NEAR(
      kMediaDropShare,
      static_cast<double>(dropped) / static_cast<double>(dropped + relayed),
      0.02)
      << "dropped " << dropped << ", relayed " << relayed;
  // Spread evenly over three streams, nearly every lost unit has both of
  // its neighbours, whose parity can rebuild it.
  EXPECT_GE(static_cast<double>(with_neighbours),
            0.9 * static_cast<double>(dropped))
      << with_neighbours << " of " << dropped << " with both neighbours";
  EXPECT_GE(lossy->parity_relayed - clean->parity_relayed, relayed);

  // What each stream lost on the server, against what every listener
  // rebuilt of it.
  std::map<int32_t, testserver::VoiceStreamRelayStats> lost;
  for (const auto& [stream, now] : lossy->streams) {
    testserver::VoiceStreamRelayStats& share =
        lost[static_cast<int32_t>(stream)];
    share = now;
    auto then = clean->streams.find(stream);
    if (then != clean->streams.end()) {
      share.relayed -= then->second.relayed;
      share.dropped -= then->second.dropped;
      share.dropped_with_neighbours -= then->second.dropped_with_neighbours;
    }
  }
  ExpectRecovered(before, lost, speakers);
  // Every client sent each of its data units but the first with its parity
  // unit, also those after a part-filled unit of another packet time.
  for (const MediaMember& member : kMediaMembers) {
    const json sent =
        Run(member.account, {{"op", "voice_receive"}}).value("local", json());
    EXPECT_GT(sent.value("parity_units", int64_t{0}), 0)
        << member.account << ": " << sent;
    EXPECT_EQ(0, sent.value("parity_units_skipped", int64_t{-1}))
        << member.account << ": " << sent;
  }
  // A window's loss is over the numbers from its base up to its highest:
  // the share of them the server dropped, however the drops fell between
  // the streams while the window was open.
  for (const auto& [listener, streams] : measured) {
    for (const auto& [stream, window] : streams) {
      SCOPED_TRACE(listener + " hearing stream " + std::to_string(stream));
      auto server_stream = lossy->streams.find(static_cast<uint32_t>(stream));
      ASSERT_NE(server_stream, lossy->streams.end());
      const int64_t first = window.base;
      const int64_t end = window.highest;
      ASSERT_GT(end, first);
      const int64_t span = end - first;
      const auto& sequences = server_stream->second.dropped_sequences;
      const auto dropped_in_window =
          std::count_if(sequences.begin(), sequences.end(), [&](uint32_t s) {
            return static_cast<int64_t>(s) >= first &&
                   static_cast<int64_t>(s) < end;
          });
      EXPECT_NEAR(
          static_cast<double>(dropped_in_window) / static_cast<double>(span),
          window.loss, 0.02)
          << dropped_in_window << " dropped of " << span << " from "
          << window.base;
    }
  }

  ExpectTheVideoWentOn();
  for (const MediaMember& member : kMediaMembers)
    EXPECT_EQ(0, Client(member.account).Quit())
        << Client(member.account).Transcript();
}

}  // namespace
}  // namespace integration
