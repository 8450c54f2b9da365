#include "core/vv/voice/audio_mixer.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/lock.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/waitable_event.h"
#include "core/vv/vv_thread_pool.h"
#include "gtest/gtest.h"
#include "media/audio/audio_parameters.h"
#include "media/audio/channel_layout.h"

namespace vv {
namespace {

constexpr double kMixerTestPi = 3.14159265358979323846;

// A source that the test drives: blocks go to its sinks on the calling
// thread.
class MixerTestSource : public AudioSourceInterface {
 public:
  void AddAudioSink(AudioSinkInterface* sink) override {
    base::AutoLock hold(lock_);
    sinks_.push_back(sink);
  }
  void RemoveAudioSink(AudioSinkInterface* sink) override {
    base::AutoLock hold(lock_);
    std::erase(sinks_, sink);
  }
  void Push(const int16_t* samples, int frames, int rate, int channels) {
    base::AutoLock hold(lock_);
    for (AudioSinkInterface* sink : sinks_)
      sink->OnData(samples, frames, rate, channels, 0);
  }
  size_t sink_count() {
    base::AutoLock hold(lock_);
    return sinks_.size();
  }

 private:
  base::Lock lock_;
  std::vector<AudioSinkInterface*> sinks_;
};

// A phase-continuous sine, 10 ms at a time.
class MixerTestSine {
 public:
  MixerTestSine(double frequency, double amplitude, int rate, int channels)
      : frequency_(frequency),
        amplitude_(amplitude),
        rate_(rate),
        channels_(channels) {}
  std::vector<int16_t> NextBlock() {
    const int frames = rate_ / 100;
    std::vector<int16_t> block(static_cast<size_t>(frames) * channels_);
    for (int f = 0; f < frames; ++f, ++position_) {
      const double v = amplitude_ * std::sin(2 * kMixerTestPi * frequency_ *
                                             position_ / rate_);
      for (int c = 0; c < channels_; ++c)
        block[f * channels_ + c] = static_cast<int16_t>(std::lround(v * 32767));
    }
    return block;
  }
  int rate() const { return rate_; }
  int channels() const { return channels_; }
  double frequency() const { return frequency_; }

 private:
  const double frequency_;
  const double amplitude_;
  const int rate_;
  const int channels_;
  int64_t position_ = 0;
};

// Keeps every mixed buffer, interleaved; signals once |wanted| arrived.
class MixerTestCollector : public AudioMixerInterface::MixedCallback {
 public:
  explicit MixerTestCollector(size_t wanted) : wanted_(wanted) {}
  void OnMixedAudio(const media::AudioBus* audio,
                    const base::TimeTicks& /*time*/) override {
    std::vector<float> left(audio->channel(0),
                            audio->channel(0) + audio->frames());
    std::vector<float> right(
        audio->channel(audio->channels() - 1),
        audio->channel(audio->channels() - 1) + audio->frames());
    base::AutoLock hold(lock_);
    shape_ok_ = shape_ok_ && audio->frames() == 480 && audio->channels() == 2;
    left_.push_back(std::move(left));
    right_.push_back(std::move(right));
    if (left_.size() == wanted_)
      done_.Signal();
  }
  void Wait() { done_.Wait(); }
  std::vector<std::vector<float>> left() {
    base::AutoLock hold(lock_);
    return left_;
  }
  std::vector<std::vector<float>> right() {
    base::AutoLock hold(lock_);
    return right_;
  }
  bool shape_ok() {
    base::AutoLock hold(lock_);
    return shape_ok_;
  }

 private:
  const size_t wanted_;
  base::Lock lock_;
  bool shape_ok_ = true;
  std::vector<std::vector<float>> left_, right_;
  base::WaitableEvent done_;
};

class MixerTestObserver : public AudioMixerInterface::Observer {
 public:
  void OnFirstFrameAudioDataArrived() override { ++calls; }
  int calls = 0;
};

media::AudioParameters MixerTestOutput() {
  return media::AudioParameters(media::AudioParameters::AUDIO_FAKE,
                                media::CHANNEL_LAYOUT_STEREO, 48000, 480);
}

class AudioMixerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateThreadPools()); }
  void TearDown() override { DestroyThreadPools(); }
  base::MessageLoop loop_;
};

TEST_F(AudioMixerTest, SourcesAreKeptOnceAndRegisteredAsSinks) {
  MixerTestSource a, b;
  std::unique_ptr<AudioMixerInterface> mixer = CreateAudioMixer();
  EXPECT_FALSE(mixer->HasSources());
  mixer->AddSource(&a);
  mixer->AddSource(&a);
  EXPECT_EQ(a.sink_count(), 1u);
  EXPECT_TRUE(mixer->ContainsSource(&a));
  EXPECT_FALSE(mixer->ContainsSource(&b));
  mixer->RemoveSource(&b);
  EXPECT_TRUE(mixer->HasSources());
  mixer->AddSource(&b);
  mixer->RemoveSource(&a);
  EXPECT_EQ(a.sink_count(), 0u);
  EXPECT_FALSE(mixer->ContainsSource(&a));
  mixer.reset();
  EXPECT_EQ(b.sink_count(), 0u) << "destruction unregisters the wrappers";
}

TEST_F(AudioMixerTest, FirstDataIsToldOnceAcrossSourcesAndRestarts) {
  MixerTestSource sources[3];
  std::unique_ptr<AudioMixerInterface> mixer = CreateAudioMixer();
  MixerTestObserver observer;
  mixer->AddObserver(&observer);
  mixer->AddObserver(&observer);
  for (MixerTestSource& s : sources)
    mixer->AddSource(&s);
  const std::vector<int16_t> block(960, 100);
  // Before Start: dropped, yet it counts as the first data.
  sources[0].Push(block.data(), 480, 48000, 2);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(observer.calls, 1);

  MixerTestCollector collector(1);
  EXPECT_TRUE(mixer->Start(MixerTestOutput(), &collector));
  MixerTestCollector other(1);
  EXPECT_FALSE(mixer->Start(MixerTestOutput(), &other));
  for (MixerTestSource& s : sources)
    s.Push(block.data(), 480, 48000, 2);
  mixer->Stop();
  mixer->Stop();
  EXPECT_TRUE(mixer->Start(MixerTestOutput(), &collector));
  sources[2].Push(block.data(), 480, 48000, 2);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(observer.calls, 1);
  collector.Wait();
  mixer->Stop();
  EXPECT_EQ(other.left().size(), 0u)
      << "the second Start kept the first callback";
}

TEST_F(AudioMixerTest, StartedWithoutSourcesDeliversSilence) {
  std::unique_ptr<AudioMixerInterface> mixer = CreateAudioMixer();
  MixerTestCollector collector(3);
  ASSERT_TRUE(mixer->Start(MixerTestOutput(), &collector));
  collector.Wait();
  mixer.reset();  // stops first
  EXPECT_TRUE(collector.shape_ok());
  for (const std::vector<float>& buffer : collector.left())
    for (float v : buffer)
      ASSERT_EQ(v, 0.0f);
}

// Amplitude of |frequency| in |signal| (Goertzel, one bin).
double MixerTestToneAmplitude(const std::vector<float>& signal,
                              double frequency,
                              int rate) {
  const double w = 2 * kMixerTestPi * frequency / rate;
  double re = 0, im = 0;
  for (size_t n = 0; n < signal.size(); ++n) {
    re += signal[n] * std::cos(w * n);
    im -= signal[n] * std::sin(w * n);
  }
  return 2 * std::hypot(re, im) / signal.size();
}

TEST_F(AudioMixerTest, EightSourcesAtMixedRatesMixIntoStereo48k) {
  constexpr double kAmplitude = 0.05;
  std::vector<std::unique_ptr<MixerTestSine>> sines;
  struct Case {
    double frequency;
    int rate, channels;
  } kCases[] = {{250, 16000, 1},  {400, 16000, 2}, {550, 44100, 1},
                {700, 44100, 2},  {850, 48000, 1}, {1000, 48000, 2},
                {1150, 44100, 1}, {1300, 16000, 1}};
  for (const Case& c : kCases)
    sines.push_back(std::make_unique<MixerTestSine>(c.frequency, kAmplitude,
                                                    c.rate, c.channels));
  MixerTestSource sources[8];
  std::unique_ptr<AudioMixerInterface> mixer = CreateAudioMixer();
  for (MixerTestSource& s : sources)
    mixer->AddSource(&s);
  MixerTestCollector collector(90);
  // The mix thread is held until every source has all its audio queued: a
  // pump between two sources' pushes, on a loaded machine, would play one
  // source dry while another still waits for its first block.
  base::WaitableEvent held, release;
  scoped_refptr<base::SingleThreadTaskRunner> mix_thread =
      GetAudioThreadPool()->GetModuleTaskRunner(
          static_cast<AudioMixer*>(mixer.get()));
  ASSERT_TRUE(mix_thread);
  mix_thread->PostTask(FROM_HERE, base::BindOnce(
                                      [](base::WaitableEvent* held,
                                         base::WaitableEvent* release) {
                                        held->Signal();
                                        release->Wait();
                                      },
                                      &held, &release));
  held.Wait();
  ASSERT_TRUE(mixer->Start(MixerTestOutput(), &collector));
  // The first block of another format is dropped while the owner thread
  // rebuilds the wrapper's sink for it.
  const std::vector<int16_t> probe(48000 / 100 * 2, 0);
  for (size_t i = 0; i < sines.size(); ++i)
    sources[i].Push(probe.data(), sines[i]->rate() / 100, sines[i]->rate(),
                    sines[i]->channels());
  base::RunLoop().RunUntilIdle();
  // Nine tenths of a second of every sine, queued at once.
  for (int block = 0; block < 90; ++block) {
    for (size_t i = 0; i < sines.size(); ++i) {
      const std::vector<int16_t> samples = sines[i]->NextBlock();
      sources[i].Push(samples.data(), sines[i]->rate() / 100, sines[i]->rate(),
                      sines[i]->channels());
    }
  }
  release.Signal();
  collector.Wait();
  mixer->Stop();
  ASSERT_TRUE(collector.shape_ok());

  // A window of 0.6 s, starting 50 ms after the mix turned audible, so the
  // resamplers are settled and every queue still has audio.
  const std::vector<std::vector<float>> left = collector.left();
  const std::vector<std::vector<float>> right = collector.right();
  size_t first = 0;
  while (first < left.size() &&
         std::all_of(left[first].begin(), left[first].end(),
                     [](float v) { return v == 0.0f; }))
    ++first;
  ASSERT_LE(first + 5 + 60, left.size());
  std::vector<float> window;
  for (size_t b = first + 5; b < first + 5 + 60; ++b) {
    window.insert(window.end(), left[b].begin(), left[b].end());
    ASSERT_EQ(left[b], right[b]) << "mono and stereo sources fill both sides";
  }
  double total = 0;
  for (float v : window)
    total += double{v} * v;
  double tones = 0;
  for (const Case& c : kCases) {
    const double a = MixerTestToneAmplitude(window, c.frequency, 48000);
    EXPECT_NEAR(a, kAmplitude, kAmplitude * 0.03) << c.frequency << " Hz";
    tones += a * a / 2 * window.size();
  }
  // Gaps or jumps in any source would spread energy outside the tones.
  EXPECT_LT((total - tones) / total, 0.01);
}

TEST_F(AudioMixerTest, FormatChangeDropsUntilTheOwnerThreadRebuilds) {
  MixerTestSource source;
  std::unique_ptr<AudioMixerInterface> mixer = CreateAudioMixer();
  mixer->AddSource(&source);
  MixerTestCollector collector(40);
  ASSERT_TRUE(mixer->Start(MixerTestOutput(), &collector));
  // A mono 44.1 kHz block: dropped, the rebuild is posted but not yet run.
  std::vector<int16_t> loud(441, 20000);
  source.Push(loud.data(), 441, 44100, 1);
  // A channel count the kit has no layout for is dropped without a rebuild.
  std::vector<int16_t> odd(480 * 9, 20000);
  source.Push(odd.data(), 480, 48000, 9);
  mixer->RemoveSource(&source);
  base::RunLoop().RunUntilIdle();  // the queued rebuild finds no wrapper
  collector.Wait();
  mixer->Stop();
  for (const std::vector<float>& buffer : collector.left())
    for (float v : buffer)
      ASSERT_EQ(v, 0.0f);
}

TEST_F(AudioMixerTest, LoudSourcesSaturateInSixteenBits) {
  MixerTestSource a, b;
  std::unique_ptr<AudioMixerInterface> mixer = CreateAudioMixer();
  mixer->AddSource(&a);
  mixer->AddSource(&b);
  MixerTestCollector collector(50);
  ASSERT_TRUE(mixer->Start(MixerTestOutput(), &collector));
  std::vector<int16_t> high(960, 30000), low(960, -30000);
  for (int i = 0; i < 30; ++i) {
    a.Push((i < 15 ? high : low).data(), 480, 48000, 2);
    b.Push((i < 15 ? high : low).data(), 480, 48000, 2);
  }
  collector.Wait();
  mixer->Stop();
  bool saw_high = false, saw_low = false;
  for (const std::vector<float>& buffer : collector.left()) {
    auto bus = media::AudioBus::Create(1, static_cast<int>(buffer.size()));
    std::copy(buffer.begin(), buffer.end(), bus->channel(0));
    std::vector<int16_t> out(buffer.size());
    bus->ToInterleaved(bus->frames(), out.data());
    for (int16_t v : out) {
      saw_high |= v == 32767;
      saw_low |= v == -32768;
    }
  }
  EXPECT_TRUE(saw_high);
  EXPECT_TRUE(saw_low);
}

}  // namespace
}  // namespace vv
