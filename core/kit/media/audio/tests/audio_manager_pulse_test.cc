#include "media/audio/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/bind.h"
#include "base/lock.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"
#include "media/audio/audio_input_controller.h"
#include "media/audio/audio_system.h"
#include "media/audio/audio_thread_impl.h"
#include "media/audio/tests/support/private_pulse_server.h"
#include "media/audio/tests/support/pulse_test_server.h"

namespace media {
namespace {

bool PulseListHas(const AudioDeviceNames& names, const std::string& id) {
  return std::any_of(names.begin(), names.end(), [&](const AudioDeviceName& n) {
    return n.unique_id == id;
  });
}

class PulseTestListener : public AudioManager::DeviceChangeListener {
 public:
  void OnDeviceChange() override {
    ++changes_;
    if (quit_)
      quit_.Run();
  }
  int changes_ = 0;
  base::RepeatingClosure quit_;
};

// Plays a sine; counts the calls.
class PulseToneSource : public AudioOutputStream::AudioSourceCallback {
 public:
  PulseToneSource(double hz, double amplitude, int rate)
      : hz_(hz), amplitude_(amplitude), rate_(rate) {}
  int OnMoreData(base::TimeDelta,
                 base::TimeTicks,
                 int,
                 AudioBus* dest) override {
    for (int f = 0; f < dest->frames(); ++f, ++position_) {
      const float v =
          static_cast<float>(amplitude_ * std::sin(2 * std::numbers::pi * hz_ *
                                                   position_ / rate_));
      for (int c = 0; c < dest->channels(); ++c)
        dest->channel(c)[f] = v;
    }
    return dest->frames();
  }
  void OnError() override {}

 private:
  const double hz_, amplitude_;
  const int rate_;
  int64_t position_ = 0;
};

// Keeps channel 0 of what it is given; signals after |wanted| frames.
class PulseCaptureSink : public AudioInputStream::AudioInputCallback,
                         public AudioInputController::SyncWriter,
                         public AudioInputController::EventHandler {
 public:
  explicit PulseCaptureSink(size_t wanted) : wanted_(wanted) {}
  void OnData(const AudioBus* source, base::TimeTicks, double) override {
    Keep(source);
  }
  void OnError() override {}
  void Write(const AudioBus* data, double, bool, base::TimeTicks) override {
    Keep(data);
  }
  void Close() override { closed_ = true; }
  void OnCreated(bool) override { created_ = true; }
  void OnError(AudioInputController::ErrorCode) override {}
  void OnLog(std::string_view) override {}
  void OnMuted(bool) override {}

  base::WaitableEvent& done() { return done_; }
  std::vector<float> samples() {
    base::AutoLock lock(lock_);
    return samples_;
  }
  std::vector<int> buffer_frames() {
    base::AutoLock lock(lock_);
    return buffer_frames_;
  }
  bool closed_ = false;
  bool created_ = false;

 private:
  void Keep(const AudioBus* bus) {
    base::AutoLock lock(lock_);
    samples_.insert(samples_.end(), bus->channel(0),
                    bus->channel(0) + bus->frames());
    buffer_frames_.push_back(bus->frames());
    if (samples_.size() >= wanted_)
      done_.Signal();
  }
  const size_t wanted_;
  base::Lock lock_;
  std::vector<float> samples_;
  std::vector<int> buffer_frames_;
  base::WaitableEvent done_;
};

double PulseLevelDbfs(const std::vector<float>& s) {
  double e = 0;
  for (float v : s)
    e += static_cast<double>(v) * v;
  return 20 * std::log10(std::sqrt(e / static_cast<double>(s.size())) *
                         std::numbers::sqrt2);
}

double PulseFrequency(const std::vector<float>& s, int rate) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double at =
          static_cast<double>(i - 1) + -s[i - 1] / (s[i] - s[i - 1]);
      if (first < 0)
        first = at;
      last = at;
      ++crossings;
    }
  }
  return crossings < 2 ? 0 : (crossings - 1) * rate / (last - first);
}

// The kit's asynchronous questions and the input controller on the same
// loopback. Run from the loopback test: both play into the one default
// sink, so they must not run at the same time as separate tests.
void CheckControllerAndAudioSystem(AudioManager* manager) {
  auto system = AudioSystem::CreateInstance();
  ASSERT_NE(nullptr, system);
  std::optional<AudioParameters> params;
  {
    base::RunLoop run_loop;
    system->GetInputStreamParameters(
        kLoopbackInputDeviceId,
        base::BindOnce(
            [](std::optional<AudioParameters>* out, base::RepeatingClosure quit,
               const std::optional<AudioParameters>& answer) {
              *out = answer;
              quit.Run();
            },
            &params, run_loop.QuitClosure()));
    run_loop.Run();
  }
  ASSERT_TRUE(params.has_value());
  std::optional<AudioParameters> missing = AudioParameters();
  {
    base::RunLoop run_loop;
    system->GetInputStreamParameters(
        "no_such_source",
        base::BindOnce(
            [](std::optional<AudioParameters>* out, base::RepeatingClosure quit,
               const std::optional<AudioParameters>& answer) {
              *out = answer;
              quit.Run();
            },
            &missing, run_loop.QuitClosure()));
    run_loop.Run();
  }
  EXPECT_FALSE(missing.has_value());

  AudioParameters playing = *params;
  playing.set_frames_per_buffer(params->sample_rate() / 5);
  auto output = manager->MakeAudioOutputStream(playing, kDefaultDeviceId);
  ASSERT_TRUE(output && output->Open());
  PulseToneSource tone(500, 0.5, params->sample_rate());
  output->Start(&tone);
  PulseCaptureSink sink(params->sample_rate() / 2);
  AudioParameters too_many = *params;
  too_many.set_channel_layout(CHANNEL_LAYOUT_QUAD);
  EXPECT_EQ(nullptr, AudioInputController::Create(
                         manager, &sink, &sink, nullptr, too_many,
                         kLoopbackInputDeviceId, true));
  auto controller = AudioInputController::Create(
      manager, &sink, &sink, nullptr, *params, kLoopbackInputDeviceId, true);
  ASSERT_NE(nullptr, controller);
  controller->SetVolume(1.0);
  controller->Record();
  ASSERT_TRUE(sink.done().TimedWait(base::TimeDelta::FromSeconds(20)));
  base::RunLoop closed;
  controller->Close(closed.QuitClosure());
  closed.Run();
  EXPECT_TRUE(sink.closed_);
  EXPECT_TRUE(sink.created_);
  const size_t seen = sink.samples().size();
  output->Stop();
  output->Close();
  EXPECT_EQ(seen, sink.samples().size()) << "nothing written after close";
}

class AudioManagerPulseTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::HavePulseTestServer())
      GTEST_SKIP() << test::kNoPulseServerMessage;
    manager_ =
        AudioManager::Create(std::make_unique<AudioThreadImpl>(), nullptr);
    ASSERT_NE(nullptr, manager_) << "PULSE_SERVER is set but does not answer";
  }

  base::MessageLoop loop_;
  std::unique_ptr<AudioManager> manager_;
};

TEST_F(AudioManagerPulseTest, ListsDevicesAndDefaults) {
  EXPECT_EQ(manager_.get(), AudioManager::Get());
  AudioDeviceNames inputs, outputs;
  manager_->GetAudioInputDeviceNames(&inputs);
  manager_->GetAudioOutputDeviceNames(&outputs);
  ASSERT_FALSE(inputs.empty());
  EXPECT_EQ(kDefaultDeviceId, inputs.front().unique_id);
  EXPECT_TRUE(PulseListHas(inputs, test::kTestMicrophoneSource));
  EXPECT_FALSE(
      PulseListHas(inputs, std::string(test::kTestSpeakerSink) + ".monitor"));
  EXPECT_TRUE(PulseListHas(outputs, test::kTestSpeakerSink));
  EXPECT_EQ(test::kTestSpeakerSink, manager_->GetDefaultOutputDeviceId());
  EXPECT_EQ(test::kTestMicrophoneSource, manager_->GetDefaultInputDeviceId());

  const AudioParameters loopback =
      manager_->GetInputStreamParameters(kLoopbackInputDeviceId);
  ASSERT_TRUE(loopback.IsValid());
  EXPECT_EQ(48000, loopback.sample_rate());
  EXPECT_EQ(2, loopback.channels());
  EXPECT_EQ(480, loopback.frames_per_buffer());
  EXPECT_FALSE(manager_->GetInputStreamParameters("no_such_source").IsValid());
  EXPECT_EQ(nullptr, manager_->MakeAudioInputStream(AudioParameters(),
                                                    kDefaultDeviceId));
}

TEST_F(AudioManagerPulseTest, HotPlugIsReportedAndListed) {
  PulseTestListener listener;
  manager_->AddDeviceChangeListener(&listener);
  test::PulseModuleLoader loader;
  {
    base::RunLoop run_loop;
    listener.quit_ = run_loop.QuitClosure();
    const int64_t module =
        loader.Load("module-null-sink", "sink_name=brv_hotplug");
    ASSERT_GE(module, 0);
    run_loop.Run();
    AudioDeviceNames outputs;
    manager_->GetAudioOutputDeviceNames(&outputs);
    EXPECT_TRUE(PulseListHas(outputs, "brv_hotplug"));

    base::RunLoop unplug;
    listener.quit_ = unplug.QuitClosure();
    ASSERT_TRUE(loader.Unload(module));
    unplug.Run();
  }
  AudioDeviceNames outputs;
  manager_->GetAudioOutputDeviceNames(&outputs);
  EXPECT_FALSE(PulseListHas(outputs, "brv_hotplug"));
  EXPECT_GE(listener.changes_, 2);
  manager_->RemoveDeviceChangeListener(&listener);
}

// What plays on the default sink is captured from its monitor (loopback)
// in 10 ms buffers with the tone's frequency and level; then through the
// audio system and the input controller.
TEST_F(AudioManagerPulseTest, LoopbackCapturesWhatIsPlayed) {
  const AudioParameters params(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                               CHANNEL_LAYOUT_STEREO, 48000, 480);
  // The player gets large buffers so that it never runs dry on a loaded
  // machine (the server skips what comes late and the tone would jump).
  AudioParameters playing = params;
  playing.set_frames_per_buffer(9600);
  auto output = manager_->MakeAudioOutputStream(playing, kDefaultDeviceId);
  ASSERT_NE(nullptr, output);
  ASSERT_TRUE(output->Open());
  PulseToneSource tone(1000, 0.1, 48000);  // -20 dBFS
  output->Start(&tone);

  auto input = manager_->MakeAudioInputStream(params, kLoopbackInputDeviceId);
  ASSERT_NE(nullptr, input);
  ASSERT_TRUE(input->Open());
  PulseCaptureSink sink(48000);  // one second
  input->Start(&sink);
  ASSERT_TRUE(sink.done().TimedWait(base::TimeDelta::FromSeconds(20)));
  input->Stop();
  output->Stop();
  input->Close();
  output->Close();

  for (int frames : sink.buffer_frames())
    ASSERT_EQ(480, frames);
  std::vector<float> samples = sink.samples();
  // The first part may be silence from before the tone reached the sink.
  std::vector<float> tail(samples.end() - 24000, samples.end());
  EXPECT_NEAR(-20.0, PulseLevelDbfs(tail), 0.5);
  EXPECT_NEAR(1000.0, PulseFrequency(tail, 48000), 5.0);

  CheckControllerAndAudioSystem(manager_.get());
}

// The server goes away under a running manager and comes back: the lists
// are empty meanwhile, and afterwards hold a sink plugged in on the new
// server, whose parameters are read and on which a stream opens.
TEST(AudioManagerPulseRestartTest, ListsTheDevicesOfTheServerThatCameBack) {
  base::MessageLoop loop;
  test::PrivatePulseServer server;
  ASSERT_TRUE(server.Start())
      << "pulseaudio did not start in " << server.folder();
  std::unique_ptr<AudioManager> manager =
      AudioManager::Create(std::make_unique<AudioThreadImpl>(), nullptr);
  ASSERT_NE(manager, nullptr);
  AudioDeviceNames outputs;
  manager->GetAudioOutputDeviceNames(&outputs);
  EXPECT_TRUE(PulseListHas(outputs, test::kTestSpeakerSink));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    server.Stop();
    manager->GetAudioOutputDeviceNames(&outputs);
    EXPECT_TRUE(outputs.empty());
    ASSERT_TRUE(server.Start());
    test::PulseModuleLoader loader;
    const std::string sink = "brv_came_back_" + std::to_string(round);
    ASSERT_GE(loader.Load("module-null-sink", "sink_name=" + sink), 0);
    manager->GetAudioOutputDeviceNames(&outputs);
    EXPECT_TRUE(PulseListHas(outputs, sink));
    const AudioParameters params = manager->GetOutputStreamParameters(sink);
    ASSERT_TRUE(params.IsValid());
    std::unique_ptr<AudioOutputStream> stream =
        manager->MakeAudioOutputStream(params, sink);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->Open());
    stream->Close();
  }
  manager->Shutdown();
}

}  // namespace
}  // namespace media
