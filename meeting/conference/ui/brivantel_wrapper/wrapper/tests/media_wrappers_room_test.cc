// The voice and video wrappers over the program's engine in a loopback
// room: device changes of the private sound server (scripts/
// pulse-test-server.sh) plugged in with its own tool, the voice levels of
// the room, and the own pattern camera taken out of and into the room
// through the business interface. All reach the observers on the UI
// thread, and nothing reaches a wrapper that is gone.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_audio_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_video_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/wrapper_room.h"

namespace conf {
namespace {

// Runs pactl against the test's sound server; true when it succeeded.
bool Pactl(const std::string& arguments, std::string* output = nullptr) {
  FILE* pipe = popen(("pactl " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe)
    return false;
  char buffer[256];
  while (fgets(buffer, sizeof(buffer), pipe)) {
    if (output)
      *output += buffer;
  }
  return pclose(pipe) == 0;
}

class MediaObserver : public ConfAudioWrapper::Observer,
                      public ConfVideoWrapper::Observer {
 public:
  struct DeviceChange {
    uint32_t device;
    bool added;
    int count;
    uint32_t previous_main;
    uint32_t main;
  };

  void OnAudioDeviceChanged() override {
    Seen();
    ++device_changes;
  }
  void OnVoiceSignalLevel(const std::string& speaker,
                          const ConfAudioWrapper::Levels& levels) override {
    Seen();
    ++level_calls;
    last_speaker = speaker;
    last_levels = levels;
  }
  void OnVideoDeviceChanged(vv::DeviceIdentity device,
                            bool added,
                            int count,
                            vv::DeviceIdentity previous_main,
                            vv::DeviceIdentity main) override {
    Seen();
    video_changes.push_back(
        {device.value, added, count, previous_main.value, main.value});
  }
  void OnVideoNotification(int32_t, int32_t) override {
    Seen();
    ++notifications;
  }

  int device_changes = 0;
  int level_calls = 0;
  int notifications = 0;
  std::string last_speaker;
  ConfAudioWrapper::Levels last_levels;
  std::vector<DeviceChange> video_changes;
  bool off_ui_thread = false;

 private:
  void Seen() {
    if (std::this_thread::get_id() != ui_thread_)
      off_ui_thread = true;
  }
  std::thread::id ui_thread_ = std::this_thread::get_id();
};

class MediaWrappersRoomTest : public WrapperRoomTest {
 protected:
  void TearDown() override {
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it)
      Pactl("unload-module " + *it);
    audio_.reset();
    video_.reset();
    EXPECT_FALSE(observer_.off_ui_thread);
    WrapperRoomTest::TearDown();
  }

  Voice* voice() { return engine_; }
  Video* video() { return engine_; }

  bool LoadModule(const std::string& arguments) {
    std::string index;
    if (!Pactl("load-module " + arguments, &index))
      return false;
    index.erase(index.find_last_not_of("\n") + 1);
    modules_.push_back(index);
    return true;
  }

  // The video wrapper observed, chair enters with the pattern camera, the
  // own attendee's one video device, in `camera`.
  void EnterWithVideoWrapper(uint32_t* camera) {
    video_ = std::make_unique<ConfVideoWrapper>(video());
    video_->AddObserver(&observer_);
    EnterBoth();
    ASSERT_TRUE(PumpUntil(
        [&] { return base()->GetOwnAttendee()->video_devices_size() == 1; }));
    *camera = base()->GetOwnAttendee()->video_devices(0).device_id();
  }

  // The own voice is measured while chair speaks.
  void SpeakAsChair() { ASSERT_EQ(0, business()->ApplySpeak(true)); }

  std::unique_ptr<ConfAudioWrapper> audio_;
  std::unique_ptr<ConfVideoWrapper> video_;
  MediaObserver observer_;
  std::vector<std::string> modules_;
};

TEST_F(MediaWrappersRoomTest, PluggedSoundDevicesReachTheObservers) {
  if (!getenv("PULSE_SERVER"))
    GTEST_SKIP() << "no sound server (PULSE_SERVER is not set)";
  audio_ = std::make_unique<ConfAudioWrapper>(voice());
  EXPECT_EQ(voice(), audio_->voice());
  audio_->AddObserver(&observer_);
  audio_->AddObserver(&observer_);  // once is enough

  struct Case {
    const char* name;
    std::string arguments;
    std::string device;
    bool speaker;
  } kCases[] = {
      {"speaker",
       "module-null-sink sink_name=brv_wrapper_speaker "
       "sink_properties=device.description=BrvWrapperSpeaker",
       "BrvWrapperSpeaker", true},
      {"microphone",
       "module-null-source source_name=brv_wrapper_microphone "
       "description=BrvWrapperMicrophone",
       "BrvWrapperMicrophone", false},
  };
  const auto listed = [this](const Case& c) {
    for (const AudioDeviceInfo& device :
         c.speaker ? voice()->GetAudioOutputDevices()
                   : voice()->GetAudioInputDevices()) {
      if (device.name == c.device)
        return true;
    }
    return false;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Plugged in: an event with the device already listed.
    int before = observer_.device_changes;
    ASSERT_TRUE(LoadModule(c.arguments));
    ASSERT_TRUE(PumpUntil(
        [&] { return observer_.device_changes > before && listed(c); }));
    // And out again.
    before = observer_.device_changes;
    ASSERT_TRUE(Pactl("unload-module " + modules_.back()));
    modules_.pop_back();
    ASSERT_TRUE(PumpUntil(
        [&] { return observer_.device_changes > before && !listed(c); }));
  }
}

TEST_F(MediaWrappersRoomTest, VoiceLevelsReportTheOwnAccount) {
  audio_ = std::make_unique<ConfAudioWrapper>(voice());
  audio_->AddObserver(&observer_);
  EnterBoth();
  SpeakAsChair();
  const auto own_listed = [this] {
    for (const auto& [account, level] : observer_.last_levels) {
      if (account == "chair")
        return true;
    }
    return false;
  };
  // Chair is the only voice, so the module rates chair the speaker once
  // it has evaluated the levels.
  ASSERT_TRUE(PumpUntil(
      [&] { return own_listed() && observer_.last_speaker == "chair"; }));
}

TEST_F(MediaWrappersRoomTest, NoLevelReachesAnAudioWrapperThatIsGone) {
  audio_ = std::make_unique<ConfAudioWrapper>(voice());
  audio_->AddObserver(&observer_);
  EnterBoth();
  SpeakAsChair();
  ASSERT_TRUE(PumpUntil([&] { return observer_.level_calls > 0; }));
  // Levels keep coming from the module's thread while the wrapper goes.
  audio_.reset();
  const int calls_at_destruction = observer_.level_calls;
  // A new wrapper hears the module's next levels: by then every level the
  // module raised for the old one has had its turn on the UI thread.
  MediaObserver probe;
  ConfAudioWrapper next(voice());
  next.AddObserver(&probe);
  ASSERT_TRUE(PumpUntil([&] { return probe.level_calls > 1; }));
  EXPECT_EQ(calls_at_destruction, observer_.level_calls);
  next.RemoveObserver(&probe);
}

TEST_F(MediaWrappersRoomTest, OwnCameraChangesReachTheObservers) {
  uint32_t camera = 0;
  ASSERT_NO_FATAL_FAILURE(EnterWithVideoWrapper(&camera));
  EXPECT_EQ(video(), video_->video());
  ASSERT_EQ(camera, base()->GetOwnAttendee()->main_video_device());
  constexpr uint32_t kNone = 0xFFFFFFFFu;

  struct Case {
    const char* name;
    bool enable;
    MediaObserver::DeviceChange expected;
  } kCases[] = {
      // The main camera leaves: the main video moves to none.
      {"disable the main camera", false, {camera, false, 0, camera, kNone}},
      {"enable it again", true, {camera, true, 1, kNone, camera}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const size_t before = observer_.video_changes.size();
    ASSERT_EQ(0, c.enable ? business()->EnableVideoDevice(camera)
                          : business()->DisableVideoDevice(camera));
    ASSERT_TRUE(
        PumpUntil([&] { return observer_.video_changes.size() > before; }));
    ASSERT_EQ(before + 1, observer_.video_changes.size());
    const MediaObserver::DeviceChange& got = observer_.video_changes.back();
    EXPECT_EQ(c.expected.device, got.device);
    EXPECT_EQ(c.expected.added, got.added);
    EXPECT_EQ(c.expected.count, got.count);
    EXPECT_EQ(c.expected.previous_main, got.previous_main);
    EXPECT_EQ(c.expected.main, got.main);
  }
  // Asking for what is so already changes nothing and tells nobody.
  EXPECT_NE(0, business()->EnableVideoDevice(camera));
  EXPECT_EQ(2u, observer_.video_changes.size());
  EXPECT_EQ(0, observer_.notifications);
}

TEST_F(MediaWrappersRoomTest, NoCameraChangeReachesAVideoWrapperThatIsGone) {
  uint32_t camera = 0;
  ASSERT_NO_FATAL_FAILURE(EnterWithVideoWrapper(&camera));
  // The change is on its way when the wrapper goes.
  ASSERT_EQ(0, business()->DisableVideoDevice(camera));
  video_.reset();
  MediaObserver probe;
  ConfVideoWrapper next(video());
  next.AddObserver(&probe);
  ASSERT_EQ(0, business()->EnableVideoDevice(camera));
  // The new wrapper may still hear of the removal (the module reads its
  // table when it reports); the old one hears of nothing.
  ASSERT_TRUE(PumpUntil([&] {
    return !probe.video_changes.empty() && probe.video_changes.back().added;
  }));
  EXPECT_TRUE(observer_.video_changes.empty());
  next.RemoveObserver(&probe);
}

// Text pushes of the server counted, as the business wrapper's observer.
class TextCounter : public ConfBusinessWrapper::Observer {
 public:
  void OnTextMessage(const std::string&, const QConfTextMessage&) override {
    ++calls;
  }
  int calls = 0;
};

TEST_F(MediaWrappersRoomTest, WrappersGoInTheDataCentersOrderWhileEventsRun) {
  uint32_t camera = 0;
  ASSERT_NO_FATAL_FAILURE(EnterWithVideoWrapper(&camera));
  audio_ = std::make_unique<ConfAudioWrapper>(voice());
  audio_->AddObserver(&observer_);
  TextCounter texts;
  wrapper_->AddObserver(&texts);
  SpeakAsChair();
  ASSERT_TRUE(PumpUntil([&] { return observer_.level_calls > 0; }));
  // A burst of pushes and a camera change on their way, levels running.
  for (int i = 0; i < 200; ++i) {
    PushToChair(645, testserver::BodyWriter()
                         .Record(Who("bob"))
                         .Record(TextMessage("burst " + std::to_string(i))));
  }
  ASSERT_EQ(0, business()->DisableVideoDevice(camera));
  ASSERT_TRUE(PumpUntil([&] { return texts.calls > 0; }));
  video_.reset();
  audio_.reset();
  wrapper_.reset();
  const int levels_at_destruction = observer_.level_calls;
  const size_t changes_at_destruction = observer_.video_changes.size();
  const int texts_at_destruction = texts.calls;
  // Bob's rename comes behind the burst, and new wrappers hear the
  // modules' next events: by then everything raised for the old ones had
  // its turn.
  MediaObserver probe;
  ConfAudioWrapper next_audio(voice());
  next_audio.AddObserver(&probe);
  ASSERT_EQ(0, bob_->handler.ModifyNickname("last"));
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfAttendee> bob = base()->FindAttendee("bob");
    return bob && (*bob)->name() == "last" && probe.level_calls > 1;
  }));
  EXPECT_EQ(levels_at_destruction, observer_.level_calls);
  EXPECT_EQ(changes_at_destruction, observer_.video_changes.size());
  EXPECT_EQ(texts_at_destruction, texts.calls);
  next_audio.RemoveObserver(&probe);
}

}  // namespace
}  // namespace conf
