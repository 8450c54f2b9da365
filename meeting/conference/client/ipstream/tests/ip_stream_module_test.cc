// The IP stream module over stream devices whose players play nothing, with
// the video and voice slots as recording targets: opens, the devices'
// events, the audio switches, closes and the observers, through the engine
// facade's face of the module.
#include "meeting/conference/client/ipstream/ip_stream_module.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "core/vv/ipcamera/ip_stream.h"
#include "core/vv/ipcamera/tests/support/recording_player.h"
#include "meeting/conference/client/ipstream/tests/support/recording_targets.h"

namespace conf {
namespace {

using test::RecordingTargets;

// Every observer call, as "connected 5 0", "error 5 -3", "stopped 5".
class RecordingObserver : public IPStreamObserver {
 public:
  RecordingObserver(const std::string& name, std::vector<std::string>* calls)
      : name_(name), calls_(calls) {}
  void OnConnected(int32_t id, int32_t error) override {
    Note("connected " + std::to_string(id) + " " + std::to_string(error));
  }
  void OnOpened(int32_t id, int32_t error) override {
    Note("error " + std::to_string(id) + " " + std::to_string(error));
  }
  void OnStopped(int32_t id) override { Note("stopped " + std::to_string(id)); }
  // Called before this observer's own note.
  std::function<void()> on_call;

 private:
  void Note(const std::string& what) {
    if (on_call)
      on_call();
    calls_->push_back(name_ + ": " + what);
  }
  const std::string name_;
  std::vector<std::string>* const calls_;
};

class IPStreamModuleTest : public testing::Test {
 protected:
  IPStreamModuleTest()
      : module_(std::make_unique<RecordingTargets>(&targets_),
                base::BindRepeating(&IPStreamModuleTest::MakeStream,
                                    base::Unretained(this))) {}

 public:
  std::unique_ptr<vv::IPStreamInterface> MakeStream(bool recording) {
    auto player = std::make_unique<vv::test::RecordingPlayer>(next_id_);
    player->open_result = next_result_;
    players_[next_id_] = player.get();
    return std::make_unique<vv::IPStream>(std::move(player), recording);
  }

 protected:
  // Opens a stream whose device gets `id`.
  uint16_t OpenWith(uint16_t id,
                    bool audio_disabled = false,
                    bool recording = false,
                    int32_t result = 0) {
    next_id_ = id;
    next_result_ = result;
    IPStreamSettings settings;
    settings.url = "udp://127.0.0.1:5004";
    settings.user_name = "alice";
    settings.password = "secret";
    settings.delay = base::TimeDelta::FromMilliseconds(300);
    settings.audio_disabled = audio_disabled;
    settings.recording_device = recording;
    settings.video_name = "Lobby video";
    settings.audio_name = "Lobby sound";
    return static_cast<uint16_t>(facade()->OpenStream(settings));
  }

  IPStream* facade() { return module_.ip_stream_interface(); }

  std::vector<std::string> targets_;
  std::vector<std::string> events_;
  std::map<uint16_t, vv::test::RecordingPlayer*> players_;
  uint16_t next_id_ = 1;
  int32_t next_result_ = 0;
  IPStreamModule module_;
};

TEST_F(IPStreamModuleTest, AnOpenPassesTheSettingsAndKeepsTheStream) {
  ASSERT_EQ(OpenWith(7), 7);
  EXPECT_EQ(module_.stream_count(), 1u);
  const vv::test::OpenCall& call = players_[7]->opens.at(0);
  EXPECT_EQ(call.address, "udp://127.0.0.1:5004");
  EXPECT_EQ(call.user, "alice");
  EXPECT_EQ(call.password, "secret");
  EXPECT_EQ(call.buffering, base::TimeDelta::FromMilliseconds(300));
  EXPECT_EQ(call.position_interval, base::TimeDelta::FromSeconds(10));
  EXPECT_EQ(call.open_timeout, base::TimeDelta::FromSeconds(30));
  EXPECT_TRUE(targets_.empty());
  EXPECT_TRUE(events_.empty());
}

TEST_F(IPStreamModuleTest, ARefusedOpenLeavesNothing) {
  RecordingObserver observer("a", &events_);
  facade()->AddObserver(&observer);
  EXPECT_EQ(OpenWith(7, false, false, -5), 0xFFFF);
  EXPECT_EQ(module_.stream_count(), 0u);
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(targets_.empty());
  facade()->RemoveObserver(&observer);
}

TEST_F(IPStreamModuleTest, EventsHandTheMediaOverAndTakeItBack) {
  RecordingObserver observer("a", &events_);
  facade()->AddObserver(&observer);
  facade()->AddObserver(&observer);  // once only
  const uint16_t id = OpenWith(7);
  module_.OnOpened(id, 0);
  module_.OnVideoAvailable(id);
  module_.OnAudioAvailable(id);
  module_.OnError(id, -3);
  // A stream the player reopened hands its media over again.
  module_.OnVideoAvailable(id);
  module_.OnAudioAvailable(id);
  module_.OnEnded(id);
  EXPECT_EQ(targets_, (std::vector<std::string>{"video+7", "voice+7", "video-7",
                                                "voice-7", "video+7", "voice+7",
                                                "video-7", "voice-7"}));
  EXPECT_EQ(events_, (std::vector<std::string>{
                         "a: connected 7 0", "a: error 7 -3", "a: stopped 7"}));
  // The entry stays until Close; closing takes nothing back twice.
  EXPECT_EQ(module_.stream_count(), 1u);
  EXPECT_FALSE(facade()->IsStreamAudioDisabled(id));
  facade()->CloseStream(id);
  EXPECT_EQ(module_.stream_count(), 0u);
  EXPECT_EQ(targets_.size(), 8u);
  // Events for a closed or never listed id reach nobody.
  module_.OnOpened(id, 0);
  module_.OnEnded(99);
  module_.OnVideoAvailable(99);
  EXPECT_EQ(events_.size(), 3u);
  EXPECT_EQ(targets_.size(), 8u);
  facade()->RemoveObserver(&observer);
}

TEST_F(IPStreamModuleTest, ATimedOutOpenAttachesNothing) {
  RecordingObserver observer("a", &events_);
  facade()->AddObserver(&observer);
  const uint16_t id = OpenWith(7);
  module_.OnOpened(id, -1);
  EXPECT_EQ(events_, (std::vector<std::string>{"a: connected 7 -1"}));
  EXPECT_EQ(module_.stream_count(), 1u);
  facade()->CloseStream(id);
  EXPECT_EQ(module_.stream_count(), 0u);
  EXPECT_TRUE(targets_.empty());
  facade()->RemoveObserver(&observer);
}

TEST_F(IPStreamModuleTest, DisabledSoundIsHandedOverOnlyWhenEnabled) {
  const uint16_t id = OpenWith(7, /*audio_disabled=*/true);
  EXPECT_TRUE(facade()->IsStreamAudioDisabled(id));
  // Not started yet: the switch is kept for later.
  facade()->SetStreamAudioDisabled(id, false);
  facade()->SetStreamAudioDisabled(id, true);
  EXPECT_TRUE(targets_.empty());
  module_.OnAudioAvailable(id);
  EXPECT_TRUE(targets_.empty());
  facade()->SetStreamAudioDisabled(id, true);  // the current value
  EXPECT_TRUE(targets_.empty());
  facade()->SetStreamAudioDisabled(id, false);
  facade()->SetStreamAudioDisabled(id, true);
  EXPECT_EQ(targets_, (std::vector<std::string>{"voice+7", "voice-7"}));
  // Disabled sound is not stopped again when the stream ends.
  module_.OnEnded(id);
  EXPECT_EQ(targets_.size(), 2u);
}

TEST_F(IPStreamModuleTest, TheRecordingSwitchRestartsOnlyLiveSound) {
  const uint16_t id = OpenWith(7);
  EXPECT_FALSE(facade()->GetStreamAudioOption(id));
  // Not started: only the flag changes.
  facade()->SetStreamAudioOption(id, true);
  EXPECT_TRUE(facade()->GetStreamAudioOption(id));
  EXPECT_TRUE(targets_.empty());
  module_.OnAudioAvailable(id);
  facade()->SetStreamAudioOption(id, true);  // the current value
  facade()->SetStreamAudioOption(id, false);
  EXPECT_EQ(targets_, (std::vector<std::string>{"mic+7", "mic-7", "voice+7"}));
  // Disabled: no call to the voice slot.
  facade()->SetStreamAudioDisabled(id, true);
  targets_.clear();
  facade()->SetStreamAudioOption(id, true);
  EXPECT_TRUE(facade()->GetStreamAudioOption(id));
  EXPECT_TRUE(targets_.empty());
}

TEST_F(IPStreamModuleTest, VolumeAndQueriesForStreamsNotListed) {
  const uint16_t id = OpenWith(7);
  EXPECT_EQ(facade()->SetStreamVolume(id, 0.5), 0);
  EXPECT_DOUBLE_EQ(players_[7]->GetVolume(), 0.5);
  EXPECT_EQ(facade()->SetStreamVolume(8, 0.5), -1);
  EXPECT_FALSE(facade()->IsStreamAudioDisabled(8));
  EXPECT_FALSE(facade()->GetStreamAudioOption(8));
  facade()->SetStreamAudioDisabled(8, true);
  facade()->SetStreamAudioOption(8, true);
  facade()->CloseStream(8);
  EXPECT_EQ(module_.stream_count(), 1u);
  EXPECT_TRUE(targets_.empty());
}

TEST_F(IPStreamModuleTest, TwoStreamsWithOneIdActOnTheFirst) {
  ASSERT_EQ(OpenWith(7, /*audio_disabled=*/true), 7);
  ASSERT_EQ(OpenWith(7, /*audio_disabled=*/false), 7);
  EXPECT_EQ(module_.stream_count(), 2u);
  EXPECT_TRUE(facade()->IsStreamAudioDisabled(7));
  module_.OnAudioAvailable(7);
  EXPECT_TRUE(targets_.empty());  // the first has its sound disabled
  facade()->CloseStream(7);
  EXPECT_FALSE(facade()->IsStreamAudioDisabled(7));  // now the second
  EXPECT_EQ(module_.stream_count(), 1u);
}

TEST_F(IPStreamModuleTest, ObserversRemovedDuringANotificationAreSkipped) {
  RecordingObserver first("first", &events_);
  RecordingObserver second("second", &events_);
  RecordingObserver third("third", &events_);
  facade()->AddObserver(&first);
  facade()->AddObserver(&second);
  facade()->AddObserver(&third);
  first.on_call = [&] { facade()->RemoveObserver(&second); };
  const uint16_t id = OpenWith(7);
  module_.OnOpened(id, 0);
  EXPECT_EQ(events_, (std::vector<std::string>{"first: connected 7 0",
                                               "third: connected 7 0"}));
  first.on_call = nullptr;
  events_.clear();
  module_.OnEnded(id);
  EXPECT_EQ(events_,
            (std::vector<std::string>{"first: stopped 7", "third: stopped 7"}));
  facade()->RemoveObserver(&first);
  facade()->RemoveObserver(&third);
  facade()->RemoveObserver(&third);  // not listed: nothing
}

TEST_F(IPStreamModuleTest, TheModuleTakesEverythingBackWhenItGoes) {
  std::vector<std::string> targets;
  {
    IPStreamModule module(std::make_unique<RecordingTargets>(&targets),
                          base::BindRepeating(&IPStreamModuleTest::MakeStream,
                                              base::Unretained(this)));
    next_id_ = 3;
    IPStreamSettings settings;
    settings.url = "udp://127.0.0.1:5004";
    settings.audio_disabled = false;
    ASSERT_EQ(module.OpenStream(settings), 3);
    module.OnVideoAvailable(3);
    module.OnAudioAvailable(3);
  }
  EXPECT_EQ(targets, (std::vector<std::string>{"video+3", "voice+3", "video-3",
                                               "voice-3"}));
}

}  // namespace
}  // namespace conf
