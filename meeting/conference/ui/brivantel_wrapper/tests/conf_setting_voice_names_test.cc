// The microphone and speaker names that Save writes come from the engine's
// voice interface at the moment of saving: the program's engine over the
// private sound server (scripts/pulse-test-server.sh), with a speaker and a
// microphone plugged in and out during the run through the server's own
// tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/values.h"
#include "media/audio/audio_manager.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/client/voice/voice_callbacks.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/tests/support/loop_waiter.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_files_fixture.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_test_data_center.h"

namespace conf {
namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names)
    joined += "\"" + name + "\" ";
  return joined;
}

std::vector<std::string> NamesOf(const std::vector<AudioDeviceInfo>& devices) {
  std::vector<std::string> names;
  for (const AudioDeviceInfo& device : devices)
    names.push_back(device.name);
  return names;
}

// The whole name must match, case included; a part of a longer name does not count.
bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Runs pactl against the test's sound server; true when it succeeded.
bool Pactl(const std::string& arguments, std::string* output = nullptr) {
  // The arguments reach the shell unquoted, so a caller may only pass text without spaces or shell
  // characters inside one value. Error text is dropped, which leaves output holding just what
  // pactl prints as its answer.
  FILE* pipe = popen(("pactl " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe)
    return false;
  char buffer[256];
  // The pipe is read to its end even when no output is wanted, so that pactl is not cut off while
  // still writing. Longer lines arrive in pieces and are joined again by the append.
  while (fgets(buffer, sizeof(buffer), pipe)) {
    if (output)
      *output += buffer;
  }
  return pclose(pipe) == 0;
}

class ConfSettingVoiceNamesTest : public SettingsFilesTest {
 protected:
  void SetUp() override {
    SettingsFilesTest::SetUp();
    // A skip here ends SetUp but TearDown still runs, which is why TearDown tests engine_ before
    // releasing it.
    if (!getenv("PULSE_SERVER"))
      GTEST_SKIP() << "no sound server (PULSE_SERVER is not set)";
    ASSERT_TRUE(gateway_.Start());
    engine_ = new EngineImpl();
    engine_->AddRef();
    ASSERT_TRUE(static_cast<Base*>(engine_)->Init(&gateway_));
    if (!media::AudioManager::Get())
      GTEST_SKIP() << "the sound server did not answer";
    voice_ = engine_;
    VoiceCallbacks callbacks;
    // The callback keeps a bare pointer to waiter_. That holds because TearDown releases the
    // engine while the fixture's members still exist.
    callbacks.device_changed =
        base::BindRepeating(&LoopWaiter::Quit, base::Unretained(&waiter_));
    voice_->SetCallbacks(callbacks);
  }
  // Modules are left here only when a test stopped before its own UnloadModules. Their results are
  // ignored, so a failed unload does not keep the engine from being released.
  void TearDown() override {
    // The microphone first: it rests on the speaker's monitor.
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it)
      Pactl("unload-module " + *it);
    if (engine_) {
      // ReleaseEngine takes the address of an Engine pointer, which engine_ is not, hence the
      // local of the base type.
      Engine* holder = engine_;
      EXPECT_TRUE(ReleaseEngine(&holder));
    }
    SettingsFilesTest::TearDown();
  }

  // The saved file's list at `key` of "audio".
  std::vector<std::string> SavedNames(const char* key) {
    // Stays empty when the file cannot be read, the key is missing or its value is not a list. An
    // entry that is not a string still takes its place, as "(not text)", so the count and order
    // match the file.
    std::vector<std::string> names;
    const std::unique_ptr<base::Value> saved = SavedUserFile();
    const base::Value* list = saved ? saved->FindPath({"audio", key}) : nullptr;
    if (list && list->is_list()) {
      for (const base::Value& name : list->GetList())
        names.push_back(name.is_string() ? name.GetString() : "(not text)");
    }
    return names;
  }

  // Declared before the gateway and the waiter, so it is built first and destroyed after them.
  base::MessageLoop loop_;
  common::ClientNetGateway gateway_;
  EngineImpl* engine_ = nullptr;
  // The same object as engine_ seen through its voice interface; it holds no reference of its own
  // and must not be used once TearDown has released the engine.
  Voice* voice_ = nullptr;
  LoopWaiter waiter_;
  // Loads a module into the sound server, unloaded again at the end.
  bool LoadModule(const std::string& arguments) {
    std::string index;
    if (!Pactl("load-module " + arguments, &index))
      return false;
    // pactl answers with the module's index and a newline: "27\n" has its last other character at
    // 1, so erasing from 2 leaves "27". An empty answer gives npos + 1, which is 0, and stays
    // empty.
    index.erase(index.find_last_not_of("\n") + 1);
    modules_.push_back(index);
    return true;
  }
  bool UnloadModules() {
    bool ok = true;
    while (!modules_.empty()) {
      // Last loaded goes first, as in TearDown. Pactl stands before ok in the condition so that
      // one failure does not stop the remaining modules from being unloaded.
      ok = Pactl("unload-module " + modules_.back()) && ok;
      modules_.pop_back();
    }
    return ok;
  }

  // Indexes as pactl printed them, in load order; both unload paths walk the list backwards.
  std::vector<std::string> modules_;
};

TEST_F(ConfSettingVoiceNamesTest, SaveListsTheDevicesPresentAtThatMoment) {
  // The file starts with names that no device has, so finding them gone shows that Save replaced
  // the lists and did not add to them.
  PutFiles(R"({"audio":{"input_device":["Old microphone"],
               "output_device":["Old speaker"]}})",
           nullptr, nullptr);
  TestSettings t;
  // A function and not a fixed list: each call asks the engine again, so later saves can see
  // devices that came or went after Load.
  t.data_center.microphone_names = [this] {
    return NamesOf(voice_->GetAudioInputDevices());
  };
  t.data_center.speaker_names = [this] {
    return NamesOf(voice_->GetAudioOutputDevices());
  };
  Load(&t);

  // The engine may not know its devices yet right after SetUp, and a save made then would have no
  // microphone to write.
  ASSERT_TRUE(waiter_.WaitFor(
      [this] { return !voice_->GetAudioInputDevices().empty(); }));
  ASSERT_TRUE(t.settings.Save());
  const std::vector<std::string> microphones = SavedNames("input_device");
  EXPECT_EQ(NamesOf(voice_->GetAudioInputDevices()), microphones);
  // The private server's microphone, brv_mic_in.
  EXPECT_TRUE(Has(microphones, "Remapped Monitor of Null Output"))
      << Joined(microphones);
  EXPECT_FALSE(Has(microphones, "Old microphone"));
  EXPECT_FALSE(Has(SavedNames("output_device"), "Old speaker"));
  EXPECT_EQ(NamesOf(voice_->GetAudioOutputDevices()),
            SavedNames("output_device"));

  // A speaker and a microphone (fed by the speaker's monitor) plugged in
  // during the run.
  const std::string kSpeaker = "BrivantelSettingsSpeaker";
  const std::string kMicrophone = "BrivantelSettingsMicrophone";
  // The speaker has to exist first, since the microphone's master is that speaker's monitor.
  ASSERT_TRUE(
      LoadModule("module-null-sink sink_name=brv_settings_speaker "
                 "sink_properties=device.description=" +
                 kSpeaker));
  ASSERT_TRUE(
      LoadModule("module-remap-source source_name=brv_settings_microphone "
                 "master=brv_settings_speaker.monitor "
                 "source_properties=device.description=" +
                 kMicrophone));
  // The two devices can show up in the engine at different times, so the wait asks for both before
  // the save.
  ASSERT_TRUE(waiter_.WaitFor([&] {
    return Has(NamesOf(voice_->GetAudioOutputDevices()), kSpeaker) &&
           Has(NamesOf(voice_->GetAudioInputDevices()), kMicrophone);
  })) << "speakers "
      << Joined(NamesOf(voice_->GetAudioOutputDevices())) << "; microphones "
      << Joined(NamesOf(voice_->GetAudioInputDevices()));
  ASSERT_TRUE(t.settings.Save());
  EXPECT_TRUE(Has(SavedNames("output_device"), kSpeaker));
  EXPECT_TRUE(Has(SavedNames("input_device"), kMicrophone));

  // And unplugged again.
  ASSERT_TRUE(UnloadModules());
  // pactl may return before the engine has noticed the removal; saving at once could still write
  // the old names.
  ASSERT_TRUE(waiter_.WaitFor([&] {
    return !Has(NamesOf(voice_->GetAudioOutputDevices()), kSpeaker) &&
           !Has(NamesOf(voice_->GetAudioInputDevices()), kMicrophone);
  }));
  ASSERT_TRUE(t.settings.Save());
  EXPECT_FALSE(Has(SavedNames("output_device"), kSpeaker));
  EXPECT_FALSE(Has(SavedNames("input_device"), kMicrophone));
}

}  // namespace
}  // namespace conf
