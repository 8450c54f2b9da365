#include "core/vv/voice/audio_loopback_input_device.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "base/lock.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/waitable_event.h"
#include "core/vv/voice/audio_sink_interface.h"
#include "core/vv/voice/chromium_audio_loopback_input_device.h"
#include "gtest/gtest.h"
#include "media/audio/audio_device_description.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_output_stream.h"
#include "media/audio/audio_thread_impl.h"
#include "media/audio/tests/support/pulse_test_server.h"

namespace vv {
namespace {

// Plays a sine on the default sink.
class LoopbackTestTone : public media::AudioOutputStream::AudioSourceCallback {
 public:
  int OnMoreData(base::TimeDelta,
                 base::TimeTicks,
                 int,
                 media::AudioBus* dest) override {
    for (int f = 0; f < dest->frames(); ++f, ++position_) {
      const float v = static_cast<float>(
          0.1 * std::sin(2 * std::numbers::pi * 1000 * position_ / 48000));
      for (int c = 0; c < dest->channels(); ++c)
        dest->channel(c)[f] = v;
    }
    return dest->frames();
  }
  void OnError() override {}

 private:
  int64_t position_ = 0;
};

// Keeps channel 0 of what it hears; signals after |wanted| frames.
class LoopbackTestSink : public AudioSinkInterface {
 public:
  explicit LoopbackTestSink(size_t wanted) : wanted_(wanted) {}
  void OnData(const int16_t* samples,
              int frames,
              int sample_rate,
              int channels,
              int /*timestamp_ms*/) override {
    base::AutoLock hold(lock_);
    formats_ok_ = formats_ok_ && sample_rate == frames * 100 && channels == 2;
    for (int f = 0; f < frames; ++f)
      samples_.push_back(samples[f * channels]);
    if (samples_.size() >= wanted_)
      done_.Signal();
  }
  base::WaitableEvent done_;
  std::vector<int16_t> samples() {
    base::AutoLock hold(lock_);
    return samples_;
  }
  bool formats_ok() {
    base::AutoLock hold(lock_);
    return formats_ok_;
  }

 private:
  const size_t wanted_;
  base::Lock lock_;
  std::vector<int16_t> samples_;
  bool formats_ok_ = true;
};

double LoopbackTestFrequency(const std::vector<int16_t>& s, int rate) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double before = s[i - 1], after = s[i];
      const double at = static_cast<double>(i - 1) + -before / (after - before);
      if (first < 0)
        first = at;
      last = at;
      ++crossings;
    }
  }
  return crossings < 2 ? 0 : (crossings - 1) * rate / (last - first);
}

TEST(AudioLoopbackWithoutServerTest, NoAudioManagerGivesNoDevice) {
  ASSERT_EQ(media::AudioManager::Get(), nullptr);
  EXPECT_EQ(AcquireLoopbackCapture(false, false), nullptr);
}

class AudioLoopbackInputDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!media::test::HavePulseTestServer())
      GTEST_SKIP() << media::test::kNoPulseServerMessage;
    manager_ = media::AudioManager::Create(
        std::make_unique<media::AudioThreadImpl>(), nullptr);
    ASSERT_NE(nullptr, manager_) << "PULSE_SERVER is set but does not answer";
  }
  void TearDown() override {
    if (manager_)
      manager_->Shutdown();
  }
  base::MessageLoop loop_;
  std::unique_ptr<media::AudioManager> manager_;
};

TEST_F(AudioLoopbackInputDeviceTest, DevicesShareOneCaptureAndAreNamed) {
  std::unique_ptr<AudioLoopbackInputDeviceInterface> plain =
      AcquireLoopbackCapture(false, true);
  ASSERT_TRUE(plain);
  std::unique_ptr<AudioLoopbackInputDeviceInterface> numbered =
      AcquireLoopbackCapture(true, false);
  auto* a = static_cast<AudioLoopbackInputDevice*>(plain.get());
  auto* b = static_cast<AudioLoopbackInputDevice*>(numbered.get());
  EXPECT_EQ(a->capture(), b->capture());
  EXPECT_NE(a->GetId(), b->GetId());
  EXPECT_EQ(plain->GetKind(), 7);
  EXPECT_EQ(plain->GetAudioSource(), static_cast<AudioSourceInterface*>(a));
  EXPECT_EQ(plain->GetMediaStream(), nullptr);

  // Before the kit answered: 48 kHz stereo.
  EXPECT_FALSE(a->capture()->parameters().IsValid());
  EXPECT_EQ(plain->GetFormat().sample_rate, 48000);
  EXPECT_EQ(plain->GetFormat().channels, 2);

  const std::string id_b = std::to_string(numbered->GetId());
  struct Case {
    AudioLoopbackInputDeviceInterface* device;
    std::string name, id;
  } kCases[] = {
      {plain.get(), "Loopback",
       "Loopback" + std::to_string(plain->GetId()) +
           "-AudioInput-5378ADFD-AB36-46C7-8D50-AA3E41D94B9D"},
      {numbered.get(), "Loopback" + id_b,
       "Loopback" + id_b + "-AudioInput-5378ADFD-AB36-46C7-8D50-AA3E41D94B9D"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.device->GetDeviceName().name, c.name);
    EXPECT_EQ(c.device->GetDeviceName().id, c.id);
  }
  numbered->set_display_name("System sound");
  EXPECT_EQ(numbered->GetDeviceName().name, "System sound");
  EXPECT_EQ(numbered->GetDeviceName().id, kCases[1].id);

  plain->SetVolume(0.5);
  EXPECT_EQ(numbered->GetVolume(), 0.5);
  numbered.reset();
  plain.reset();
  // The last device took the capture with it; a new one asks again.
  std::unique_ptr<AudioLoopbackInputDeviceInterface> again =
      AcquireLoopbackCapture(false, true);
  EXPECT_FALSE(static_cast<AudioLoopbackInputDevice*>(again.get())
                   ->capture()
                   ->parameters()
                   .IsValid());
  EXPECT_EQ(again->GetVolume(), 1.0);
}

TEST_F(AudioLoopbackInputDeviceTest, CapturesWhatIsPlayedWhileSinksListen) {
  media::AudioParameters playing(media::AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                 media::CHANNEL_LAYOUT_STEREO, 48000, 9600);
  auto output =
      manager_->MakeAudioOutputStream(playing, media::kDefaultDeviceId);
  ASSERT_NE(nullptr, output);
  ASSERT_TRUE(output->Open());
  LoopbackTestTone tone;
  output->Start(&tone);

  std::unique_ptr<AudioLoopbackInputDeviceInterface> device =
      AcquireLoopbackCapture(false, false);
  ASSERT_TRUE(device);
  ChromiumAudioLoopbackInputDevice* capture =
      static_cast<AudioLoopbackInputDevice*>(device.get())->capture();
  // A sink added before the parameters are known: capture starts when they
  // arrive.
  LoopbackTestSink first(48000);
  LoopbackTestSink second(4800);
  device->AddAudioSink(&first);
  EXPECT_FALSE(capture->capturing());
  while (!capture->parameters().IsValid())
    base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(capture->capturing());
  // A device change stops the capture, asks for the parameters again and
  // resumes with them.
  capture->OnAudioDevicesChanged();
  EXPECT_FALSE(capture->capturing());
  while (!capture->capturing())
    base::RunLoop().RunUntilIdle();
  device->AddAudioSink(&second);
  ASSERT_TRUE(first.done_.TimedWait(base::TimeDelta::FromSeconds(20)));
  ASSERT_TRUE(second.done_.TimedWait(base::TimeDelta::FromSeconds(20)));
  device->RemoveAudioSink(&second);
  EXPECT_TRUE(capture->capturing());
  device->RemoveAudioSink(&first);
  EXPECT_FALSE(capture->capturing());
  const size_t heard = first.samples().size();
  output->Stop();
  output->Close();

  EXPECT_TRUE(first.formats_ok());
  EXPECT_EQ(device->GetFormat().sample_rate,
            capture->parameters().sample_rate());
  std::vector<int16_t> samples = first.samples();
  EXPECT_EQ(samples.size(), heard) << "a removed sink hears no more";
  std::vector<int16_t> tail(samples.end() - 24000, samples.end());
  EXPECT_NEAR(LoopbackTestFrequency(tail, 48000), 1000.0, 5.0);
  EXPECT_EQ(capture->capture_failures(), 0);

  // Re-adding a sink starts the capture again.
  device->AddAudioSink(&second);
  EXPECT_TRUE(capture->capturing());
  // A failure after the start reaches the capture on its owner thread and
  // ends it; the sink stays, and the next device change starts again.
  capture->SimulateCaptureErrorForTesting();
  EXPECT_TRUE(capture->capturing());
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(capture->capturing());
  EXPECT_EQ(capture->capture_failures(), 1);
  capture->OnAudioDevicesChanged();
  while (!capture->capturing())
    base::RunLoop().RunUntilIdle();
  device->RemoveAudioSink(&second);
  EXPECT_FALSE(capture->capturing());
  base::RunLoop().RunUntilIdle();
}

}  // namespace
}  // namespace vv
