// The voice module's wave files over a voice engine without devices: the
// test sound is heard in the playout and reported in the levels; the sent
// file becomes the microphone in use and leaves the device list again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/timer.h"
#include "core/vv/voice/tests/support/voice_decoding.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "core/vv/voice/voice_engine.h"
#include "meeting/conference/client/voice/tests/support/voice_module_probe.h"
#include "meeting/conference/client/voice/tests/support/voice_module_test_base.h"
#include "meeting/conference/client/voice/tests/support/voice_shared_data.h"

namespace conf {
namespace {

// Plays a generated tone through the voice module in two ways, as a test sound and as a sent file,
// over an engine object that needs no sound hardware. SetUp writes the wave file and builds the
// module on library_. Listen then stands in for the loudspeaker by pulling playout from library_
// on a timer while the message loop runs, and the samples are searched for the tone. The tests
// also pin the result codes for starting twice and for stopping what is not running.
constexpr double kTestSoundHz = 660;
// The frequency the tone is compared with; the written file has no tone there.
constexpr double kTestSoundQuietHz = 1300;

class VoiceFileSourcesTest : public VoiceModuleTestBase {
 protected:
  void SetUp() override {
    VoiceModuleTestBase::SetUp();
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    wave_ = temp_.GetPath().Append("test.wav").value();
    ASSERT_TRUE(
        vv::test::WriteToneWave(wave_, kTestSoundHz, -20, 44100, 2, 1.0));
    module_ = std::make_unique<VoiceModuleProbe>(
        &data_, vv::CreateVoiceEngine(&library_));
  }
  void TearDown() override {
    // The module's engine points to library_ and the module to data_, so it is destroyed while
    // both still exist.
    module_.reset();
    VoiceModuleTestBase::TearDown();
  }

  // `ms` of playout, channel 0, pulled at the pace of a sound device.
  std::vector<int16_t> Listen(int ms) {
    std::vector<int16_t> heard;
    base::RunLoop run_loop;
    int ticks = 0;
    base::RepeatingTimer timer;
    // Each tick pulls once, and ms / 10 ticks end the run: 1500 ms makes 150 pulls. The counter is
    // raised before it is compared, so ms must be at least 10 or the loop would never quit. The
    // bound pointers to locals hold because Run returns before they leave scope.
    timer.Start(
        FROM_HERE, base::TimeDelta::FromMilliseconds(10),
        base::BindRepeating(
            [](vv::test::VoiceTestEngine* library, std::vector<int16_t>* heard,
               int* ticks, int wanted, base::RepeatingClosure quit) {
              const std::vector<int16_t> pcm = library->PullPlayout();
              // The samples are interleaved in pairs, so indices 0, 2, 4 and so on are channel 0.
              for (size_t f = 0; f < pcm.size() / 2; ++f)
                heard->push_back(pcm[2 * f]);
              if (++*ticks == wanted)
                quit.Run();
            },
            &library_, &heard, &ticks, ms / 10, run_loop.QuitClosure()));
    run_loop.Run();
    return heard;
  }

  VoiceSharedData data_{"bob", {"ann"}, 3, "token"};
  vv::test::VoiceTestEngine library_;
  std::unique_ptr<VoiceModuleProbe> module_;
  base::ScopedTempDir temp_;
  std::string wave_;
};

TEST_F(VoiceFileSourcesTest, TheTestSoundIsHeardAndReported) {
  // Stopping with nothing playing and starting a second time give the same code, -2000.
  EXPECT_EQ(-2000, module_->StopTestSound());
  ASSERT_EQ(0, module_->StartTestSound(wave_, true, 1.0));
  EXPECT_EQ(-2000, module_->StartTestSound(wave_, true, 1.0));
  EXPECT_TRUE(module_->IsTestSoundPlaying());
  Listen(300);  // start-up
  EXPECT_TRUE(
      vv::test::ToneStandsOut(Listen(1500), kTestSoundHz, kTestSoundQuietHz));

  // Its level comes once more, under no account, whatever else is reported.
  std::vector<std::vector<std::pair<std::string, uint32_t>>> reports;
  module_->SetCallbacks(
      VoiceModuleImpl::DeviceChangeCallback(),
      base::BindRepeating(
          [](std::vector<std::vector<std::pair<std::string, uint32_t>>>*
                 reports,
             const std::string&,
             const std::vector<std::pair<std::string, uint32_t>>& levels) {
            reports->push_back(levels);
          },
          &reports));
  vv::AudioLevels levels;
  // Stream ids 0 to 255 carry levels 1000 to 1255, so the test need not know which id the test
  // sound has: a reported level of 1000 or more came from this table.
  for (int32_t id = 0; id < 256; ++id)
    levels.stream_levels.emplace_back(id, static_cast<uint32_t>(id + 1000));
  module_->OnAudioLevels(levels);
  // One call gives one report with a single entry; the other streams belong to no known speaker
  // and are left out.
  ASSERT_EQ(1u, reports.size());
  ASSERT_EQ(1u, reports[0].size());
  EXPECT_EQ("", reports[0][0].first);
  EXPECT_LE(1000u, reports[0][0].second);

  ASSERT_EQ(0, module_->StopTestSound());
  EXPECT_FALSE(module_->IsTestSoundPlaying());
  EXPECT_EQ(-2000, module_->StopTestSound());
  reports.clear();
  module_->OnAudioLevels(levels);
  // With the sound stopped the same levels lead to no callback at all, not to an empty report.
  EXPECT_TRUE(reports.empty());
  // Lets playout already under way run out before the silence is judged.
  Listen(300);
  EXPECT_FALSE(
      vv::test::ToneStandsOut(Listen(1000), kTestSoundHz, kTestSoundQuietHz));
}

TEST_F(VoiceFileSourcesTest, TheSentFileIsTheMicrophoneWhileItLasts) {
  EXPECT_EQ(-2000, module_->StopSendFile());
  ASSERT_EQ(0, module_->StartSendFile(wave_, false, 0.25));
  EXPECT_EQ(-2000, module_->StartSendFile(wave_, false, 0.25));
  vv::ExternalAudioDeviceInterface* file = module_->GetSendFileDevice();
  ASSERT_NE(nullptr, file);
  EXPECT_TRUE(file->IsRecordingDevice());
  EXPECT_DOUBLE_EQ(0.25, file->GetVolume());
  // The file is the microphone in use as soon as the start returns, before the message loop has
  // run.
  EXPECT_EQ(file->GetDeviceName().id, module_->GetRecordingDevice().name.id);
  // A recording device: it is not sent beside the microphone but as it.
  EXPECT_FALSE(module_->GetExternalDeviceState(file).known);
  // The device list is checked only after pending tasks have run, here and again after the stop.
  base::RunLoop().RunUntilIdle();
  // The engine has no microphones of its own, so the file is the whole list.
  ASSERT_EQ(1u, module_->GetRecordingDevices().size());
  EXPECT_EQ(vv::AudioWaveFileInputDevice::kWaveFileKind,
            module_->GetRecordingDevices()[0].word.GetKind());

  ASSERT_EQ(0, module_->StopSendFile());
  EXPECT_EQ(nullptr, module_->GetSendFileDevice());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(module_->GetRecordingDevices().empty());
  // With no recording device left, the device in use is reported with an empty id.
  EXPECT_EQ("", module_->GetRecordingDevice().name.id);
  // Destroying the module with a file still sent leaves no device behind.
  ASSERT_EQ(0, module_->StartSendFile(wave_, true, 1.0));
}

}  // namespace
}  // namespace conf
