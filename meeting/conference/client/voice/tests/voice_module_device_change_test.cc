// The voice module on the private PulseAudio server: a microphone or a
// loudspeaker plugged in is taken into use when the start options ask for
// it (never in place of a virtual microphone such as a sent wave file),
// and a device unplugged gives way to the default.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/system_monitor.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/device_monitor.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "core/vv/voice/voice_engine.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_thread_impl.h"
#include "media/audio/pulse_device_watcher.h"
#include "media/audio/tests/support/pulse_test_server.h"
#include "meeting/conference/client/voice/tests/support/voice_module_probe.h"
#include "meeting/conference/client/voice/tests/support/voice_module_test_base.h"
#include "meeting/conference/client/voice/tests/support/voice_shared_data.h"

namespace conf {
namespace {

// Runs the voice module against a real PulseAudio server and checks which device it uses as null
// sinks and sources come and go. SetUp stacks the audio manager, the device watcher, the engine
// and the module. The module asks a policy bound to two flags whether to take a new device, and
// reports changes to a callback that counts them and wakes WaitFor. The test loads and unloads
// server modules, waits until the module's device lists agree, then compares the devices in use.
class VoiceDeviceChangeTest : public VoiceModuleTestBase {
 protected:
  void SetUp() override {
    VoiceModuleTestBase::SetUp();
    // The skip returns from SetUp with manager_ still null, which TearDown relies on to tell
    // whether anything was built.
    if (!media::test::HavePulseTestServer())
      GTEST_SKIP() << media::test::kNoPulseServerMessage;
    manager_ = media::AudioManager::Create(
        std::make_unique<media::AudioThreadImpl>(), nullptr);
    ASSERT_NE(nullptr, manager_);
    device_monitor_ = vv::CreateDeviceMonitor();
    device_watcher_ = media::PulseDeviceWatcher::Start();
    ASSERT_NE(nullptr, device_watcher_);
    library_ = std::make_unique<vv::test::VoiceTestEngine>(manager_.get());
    module_ = std::make_unique<VoiceModuleProbe>(
        &data_, vv::CreateVoiceEngine(library_.get()));
    // The policy holds the addresses of the two flags and reads them at each call, so a case
    // changes the answer by setting a flag, without binding again.
    module_->SetNewDevicePolicy(base::BindRepeating(
        [](const bool* microphone, const bool* speaker, bool recording) {
          return recording ? *microphone : *speaker;
        },
        &take_microphone_, &take_speaker_));
    // Outside WaitFor quit_ is null and a change is only counted. The raw pointer to the fixture
    // holds because TearDown destroys the module while the fixture still exists.
    module_->SetCallbacks(base::BindRepeating(
                              [](VoiceDeviceChangeTest* test) {
                                ++test->changes_;
                                if (test->quit_)
                                  test->quit_.Run();
                              },
                              this),
                          VoiceModuleImpl::LevelCallback());
  }
  void TearDown() override {
    if (manager_) {
      // Reverse order of construction: the module's engine was made on library_, and library_ on
      // manager_, both through raw pointers, so each user goes before what it points to.
      module_.reset();
      library_.reset();
      device_watcher_.reset();
      device_monitor_.reset();
      manager_.reset();
    }
    VoiceModuleTestBase::TearDown();
  }

  // Runs the loop until `done` holds, checking at every device change and
  // at least every 100 ms; false after ten seconds without it.
  bool WaitFor(const std::function<bool()>& done) {
    // The ten seconds are 100 rounds of about 100 ms. A device change ends its round early and
    // still uses it up.
    for (int round = 0; round < 100 && !done(); ++round) {
      base::RunLoop run_loop;
      quit_ = run_loop.QuitClosure();
      base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
          FROM_HERE, run_loop.QuitClosure(),
          base::TimeDelta::FromMilliseconds(100));
      run_loop.Run();
      // Cleared before run_loop leaves scope, so a change that arrives later does not run the
      // closure of a finished loop.
      quit_.Reset();
    }
    // Asked again because the loop may have ended on the round count, with the last round's
    // outcome not yet looked at.
    return done();
  }

  bool Listed(const std::string& id, bool recording) {
    if (recording) {
      for (const vv::DeviceInfo& info : module_->GetRecordingDevices()) {
        if (info.name.id == id)
          return true;
      }
      return false;
    }
    for (const vv::PlayoutDeviceInfo& info : module_->GetPlayoutDevices()) {
      if (info.name.id == id)
        return true;
    }
    return false;
  }

  base::SystemMonitor system_monitor_;
  std::unique_ptr<media::AudioManager> manager_;
  std::unique_ptr<vv::DeviceMonitor> device_monitor_;
  std::unique_ptr<media::PulseDeviceWatcher> device_watcher_;
  std::unique_ptr<vv::test::VoiceTestEngine> library_;
  VoiceSharedData data_{"bob", {"ann"}, 3, "token"};
  std::unique_ptr<VoiceModuleProbe> module_;
  bool take_microphone_ = false;
  bool take_speaker_ = false;
  int changes_ = 0;
  base::RepeatingClosure quit_;
  media::test::PulseModuleLoader loader_;
};

TEST_F(VoiceDeviceChangeTest, PluggedDevicesAreTakenWhenTheOptionsSaySo) {
  const std::string harness_microphone = media::test::kTestMicrophoneSource;
  const std::string harness_speaker = media::test::kTestSpeakerSink;
  // The harness devices must be the ones in use at the start, since the later expectations name
  // them as what the module falls back to.
  ASSERT_EQ(harness_microphone, module_->GetRecordingDevice().name.id);
  ASSERT_EQ(harness_speaker, module_->GetPlayoutDevice().name.id);
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  const std::string wave = temp.GetPath().Append("sent.wav").value();
  ASSERT_TRUE(vv::test::WriteToneWave(wave, 440, -20, 48000, 2, 1));

  // The first three flags set up a case and the last two give the expected outcome. In "file sent"
  // both options are on, yet only the speaker is taken, because the file holds the microphone's
  // place.
  struct Case {
    const char* name;
    bool take_microphone;
    bool take_speaker;
    bool send_file;  // a virtual microphone is in use
    bool microphone_taken;
    bool speaker_taken;
  } kCases[] = {
      {"options off", false, false, false, false, false},
      {"both on", true, true, false, true, true},
      {"speaker only", false, true, false, false, true},
      {"file sent", true, true, true, false, true},
  };
  int index = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Set before the devices are loaded, because the policy reads the flags when a device turns
    // up.
    take_microphone_ = c.take_microphone;
    take_speaker_ = c.take_speaker;
    std::string file_id;
    if (c.send_file) {
      ASSERT_EQ(0, module_->StartSendFile(wave, true, 1.0));
      file_id = module_->GetSendFileDevice()->GetDeviceName().id;
      ASSERT_TRUE(WaitFor([&] { return Listed(file_id, true); }));
    }
    // Read after the file has started, so in the last case it is the device in use during sending
    // that must survive the plugging.
    const std::string microphone_before = module_->GetRecordingDevice().name.id;
    // The process id and the case number keep names apart between runs and cases: process 4711 in
    // its third case loads brv_vswitch_4711_3 and brv_vswitch_4711_3_in.
    const std::string stem = "brv_vswitch_" + std::to_string(getpid()) + "_" +
                             std::to_string(++index);
    const std::string sink = stem;
    const std::string source = stem + "_in";
    const int changes_before = changes_;
    const int64_t sink_module =
        loader_.Load("module-null-sink", "sink_name=" + sink);
    const int64_t source_module =
        loader_.Load("module-null-source", "source_name=" + source);
    ASSERT_GE(sink_module, 0);
    ASSERT_GE(source_module, 0);
    ASSERT_TRUE(
        WaitFor([&] { return Listed(sink, false) && Listed(source, true); }));
    // WaitFor also polls by time, so the lists alone would not show that the change callback ran;
    // the counter does.
    EXPECT_GT(changes_, changes_before);
    EXPECT_EQ(c.microphone_taken ? source : microphone_before,
              module_->GetRecordingDevice().name.id);
    EXPECT_EQ(c.speaker_taken ? sink : harness_speaker,
              module_->GetPlayoutDevice().name.id);

    // Unplugged: what was taken gives way to the default.
    ASSERT_TRUE(loader_.Unload(source_module));
    ASSERT_TRUE(loader_.Unload(sink_module));
    ASSERT_TRUE(
        WaitFor([&] { return !Listed(sink, false) && !Listed(source, true); }));
    // Leaving the list and falling back to the default are awaited separately, so the test does
    // not depend on both happening in the same step.
    ASSERT_TRUE(WaitFor([&] {
      return module_->GetPlayoutDevice().name.id == harness_speaker;
    }));
    // A file being sent stays the microphone through the unplugging too; in the other cases the
    // harness microphone is back or was never left.
    EXPECT_EQ(c.send_file ? file_id : harness_microphone,
              module_->GetRecordingDevice().name.id);
    if (c.send_file) {
      ASSERT_EQ(0, module_->StopSendFile());
      ASSERT_TRUE(WaitFor([&] {
        return module_->GetRecordingDevice().name.id == harness_microphone;
      }));
    }
  }
}

}  // namespace
}  // namespace conf
