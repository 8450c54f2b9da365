// The audio wrapper in a loopback room with a speaking peer: "carl", a
// brivantel-test-client process, sends a tone file as its microphone in a
// free-speech room, and the voice levels the wrapper hands to its observers
// on the UI thread name both accounts, carl's level above 0 and carl as
// the speaker.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/scoped_temp_dir.h"
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_audio_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_voice_level_scale.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/wrapper_room.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"

namespace conf {
namespace {

using nlohmann::json;

constexpr char kCipherIv[] = "0123456789abcdef";
constexpr char kPeer[] = "carl";

std::string Describe(const ConfAudioWrapper::Levels& levels) {
  std::string text;
  for (const auto& [account, level] : levels)
    text += account + "=" + std::to_string(level) + " ";
  return text;
}

// Keeps the last report, the speaker the module last named (it names one
// only when it weighs the levels, every two seconds) and each account's
// highest level.
class LevelObserver : public ConfAudioWrapper::Observer {
 public:
  void OnVoiceSignalLevel(const std::string& speaker,
                          const ConfAudioWrapper::Levels& levels) override {
    if (std::this_thread::get_id() != ui_thread_)
      off_ui_thread = true;
    ++calls;
    if (!speaker.empty())
      named_speaker = speaker;
    last_levels = levels;
    for (const auto& [account, level] : levels)
      highest[account] = std::max(highest[account], level);
  }
  // The highest level reported for `account`, or nullopt when it was
  // never listed.
  std::optional<uint32_t> HighestOf(const std::string& account) const {
    auto it = highest.find(account);
    if (it == highest.end())
      return std::nullopt;
    return it->second;
  }

  int calls = 0;
  std::string named_speaker;
  ConfAudioWrapper::Levels last_levels;
  std::map<std::string, uint32_t> highest;
  bool off_ui_thread = false;

 private:
  std::thread::id ui_thread_ = std::this_thread::get_id();
};

class AudioWrapperPeerVoiceTest : public WrapperRoomTest {
 protected:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->free_speech = true;
    room->roles[kPeer] = 0;
  }
  void SetUp() override {
    ASSERT_TRUE(SetStreamCipherIv(kCipherIv));
    WrapperRoomTest::SetUp();
  }
  void TearDown() override {
    if (peer_)
      peer_->Quit();
    peer_.reset();
    audio_.reset();
    EXPECT_FALSE(observer_levels_.off_ui_thread);
    WrapperRoomTest::TearDown();
    ClearStreamCipherIv();
  }

  Voice* voice() { return engine_; }

  // The step's answer when it answered 0; a failure otherwise.
  void Step(const json& step) {
    std::optional<json> got = peer_->Step(step);
    ASSERT_TRUE(got && got->value("event", std::string()) == "step" &&
                got->value("result", -99999) == 0)
        << step.dump() << ": " << (got ? got->dump() : "no answer") << "\n"
        << peer_->Transcript();
  }

  std::unique_ptr<ConfAudioWrapper> audio_;
  LevelObserver observer_levels_;
  std::unique_ptr<integration::ClientProcess> peer_;
};

TEST_F(AudioWrapperPeerVoiceTest, APeersVoiceReachesTheObserversAsItsLevel) {
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  const std::string tone = temp.GetPath().Append("tone.wav").value();
  ASSERT_TRUE(vv::test::WriteToneWave(tone, 1000, -6, 48000, 1, 2.0));

  audio_ = std::make_unique<ConfAudioWrapper>(voice());
  audio_->AddObserver(&observer_levels_);
  EnterBoth();
  ASSERT_EQ(0, business()->ApplySpeak(true));
  // Chair plays out on the sound server's first loudspeaker.
  const std::vector<AudioDeviceInfo> outputs = voice()->GetAudioOutputDevices();
  ASSERT_FALSE(outputs.empty());
  ASSERT_EQ(0, voice()->SetAudioOutputDevice(outputs[0].id));

  peer_ = std::make_unique<integration::ClientProcess>(kPeer);
  ASSERT_TRUE(peer_->Start({})) << peer_->Transcript();
  ASSERT_NO_FATAL_FAILURE(
      Step({{"op", "stream_cipher_iv"}, {"iv", kCipherIv}}));
  // A steady tone is what noise suppression and voice detection take
  // away: carl sends his file as it is.
  ASSERT_NO_FATAL_FAILURE(Step({{"op", "voice_processing"},
                                {"echo", false},
                                {"noise", false},
                                {"gain", false},
                                {"high_pass", false},
                                {"vad", false}}));
  ASSERT_NO_FATAL_FAILURE(
      Step(integration::RoomEntryStep(*server_, room_, kPeer)));
  ASSERT_TRUE(
      peer_->WaitFor(integration::Event("entry_result", {{"result", 0}})))
      << peer_->Transcript();
  ASSERT_NO_FATAL_FAILURE(Step({{"op", "microphone_file"}, {"file", tone}}));
  // The room lets everybody speak: carl's application is granted at once.
  ASSERT_NO_FATAL_FAILURE(Step({{"op", "apply_speak"}, {"apply", true}}));
  ASSERT_TRUE(
      peer_->WaitFor(integration::Event("apply_speak", {{"result", 0}})))
      << peer_->Transcript();

  // Chair's own level keeps coming; carl's voice, louder than chair's
  // silent microphone, makes carl the speaker.
  ASSERT_TRUE(PumpUntil(
      [&] {
        const std::optional<uint32_t> peer = observer_levels_.HighestOf(kPeer);
        return peer && *peer > 0 && observer_levels_.HighestOf("chair") &&
               observer_levels_.named_speaker == kPeer;
      },
      base::TimeDelta::FromSeconds(60)))
      << "speaker \"" << observer_levels_.named_speaker << "\", levels "
      << Describe(observer_levels_.last_levels) << " after "
      << observer_levels_.calls << " calls\n"
      << peer_->Transcript();
  // Both are in every report, on the windows' scale: a voice heard is at
  // least its first step.
  ASSERT_EQ(2u, observer_levels_.last_levels.size());
  EXPECT_GE(*observer_levels_.HighestOf(kPeer), 1u);
  for (const auto& [account, highest] : observer_levels_.highest)
    EXPECT_LE(highest, kTopShownVoiceLevel) << account;
  audio_->RemoveObserver(&observer_levels_);
}

}  // namespace
}  // namespace conf
