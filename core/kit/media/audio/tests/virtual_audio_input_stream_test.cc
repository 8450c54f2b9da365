#include "media/audio/virtual_audio_input_stream.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "base/bind.h"
#include "base/lock.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"
#include "media/audio/virtual_audio_sink.h"

namespace media {
namespace {

// Collects the mixes; signals once |wanted| have come.
class VirtualCollector : public AudioInputStream::AudioInputCallback {
 public:
  explicit VirtualCollector(size_t wanted) : wanted_(wanted) {}

  void OnData(const AudioBus* source,
              base::TimeTicks capture_time,
              double /*volume*/) override {
    base::AutoLock lock(lock_);
    std::vector<std::vector<float>> mix(source->channels());
    for (int c = 0; c < source->channels(); ++c)
      mix[c].assign(source->channel(c), source->channel(c) + source->frames());
    mixes_.push_back(std::move(mix));
    times_.push_back(capture_time);
    if (mixes_.size() == wanted_)
      done_.Signal();
  }
  void OnError() override {}

  base::WaitableEvent& done() { return done_; }
  std::vector<std::vector<std::vector<float>>> mixes() {
    base::AutoLock lock(lock_);
    return mixes_;
  }
  std::vector<base::TimeTicks> times() {
    base::AutoLock lock(lock_);
    return times_;
  }

 private:
  const size_t wanted_;
  base::Lock lock_;
  std::vector<std::vector<std::vector<float>>> mixes_;
  std::vector<base::TimeTicks> times_;
  base::WaitableEvent done_;
};

AudioParameters VirtualParams(ChannelLayout layout, int rate) {
  return AudioParameters(AudioParameters::AUDIO_FAKE, layout, rate, rate / 100);
}

TEST(VirtualAudioInputStreamTest, MixesInputsConvertedToTheOutputFormat) {
  base::Thread worker("VirtualWorker");
  ASSERT_TRUE(worker.Start());
  VirtualAudioInputStream stream(VirtualParams(CHANNEL_LAYOUT_STEREO, 48000),
                                 worker.task_runner(), {});
  ASSERT_TRUE(stream.Open());

  // A constant 0.25 mono input at 16 kHz and a stereo 0.1 / -0.1 input at
  // 48 kHz: the mix is 0.35 left and 0.15 right once the resampler settled.
  VirtualAudioSink mono(VirtualParams(CHANNEL_LAYOUT_MONO, 16000), &stream, {});
  VirtualAudioSink stereo(VirtualParams(CHANNEL_LAYOUT_STEREO, 48000), &stream,
                          {});
  EXPECT_EQ(2u, stream.num_inputs());
  for (int i = 0; i < 30; ++i) {
    auto m = AudioBus::Create(1, 160);
    std::fill(m->channel(0), m->channel(0) + 160, 0.25f);
    mono.OnData(std::move(m), base::TimeTicks::Now());
    auto s = AudioBus::Create(2, 480);
    std::fill(s->channel(0), s->channel(0) + 480, 0.1f);
    std::fill(s->channel(1), s->channel(1) + 480, -0.1f);
    stereo.OnData(std::move(s), base::TimeTicks::Now());
  }
  VirtualCollector collector(20);
  stream.Start(&collector);
  collector.done().Wait();
  stream.Stop();
  const auto mixes = collector.mixes();
  ASSERT_GE(mixes.size(), 20u);
  for (const auto& mix : mixes) {
    ASSERT_EQ(2u, mix.size());
    ASSERT_EQ(480u, mix[0].size());
  }
  const auto& settled = mixes[10];
  EXPECT_NEAR(0.35f, settled[0][240], 0.01f);
  EXPECT_NEAR(0.15f, settled[1][240], 0.01f);
  // Mixes are one period apart.
  const auto times = collector.times();
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(10), times[2] - times[1]);

  // Once the queues ran dry the inputs add silence.
  const size_t seen = collector.mixes().size();
  mono.Close();
  EXPECT_EQ(1u, stream.num_inputs());
  stream.Close();
  EXPECT_EQ(seen, collector.mixes().size()) << "no mix after Stop";
  worker.Stop();
}

TEST(VirtualAudioInputStreamTest, SilenceWithoutInputsAndCloseCallbacks) {
  base::Thread worker("VirtualWorker2");
  ASSERT_TRUE(worker.Start());
  bool sink_closed = false;
  bool stream_closed = false;
  // A stream handed to its close callback, which deletes it.
  auto* owned = new VirtualAudioInputStream(
      VirtualParams(CHANNEL_LAYOUT_MONO, 8000), worker.task_runner(),
      base::BindOnce(
          [](bool* closed, VirtualAudioInputStream* stream) {
            *closed = true;
            delete stream;
          },
          &stream_closed));
  ASSERT_TRUE(owned->Open());
  owned->Close();
  EXPECT_TRUE(stream_closed);
  VirtualAudioInputStream bare(VirtualParams(CHANNEL_LAYOUT_MONO, 8000),
                               worker.task_runner(), {});
  EXPECT_FALSE(
      VirtualAudioInputStream(AudioParameters(), worker.task_runner(), {})
          .Open());
  ASSERT_TRUE(bare.Open());
  VirtualCollector collector(3);
  bare.Start(&collector);
  collector.done().Wait();
  bare.Stop();
  for (const auto& mix : collector.mixes()) {
    for (float v : mix[0])
      ASSERT_EQ(0.0f, v);
  }
  {
    VirtualAudioSink sink(
        VirtualParams(CHANNEL_LAYOUT_MONO, 8000), &bare,
        base::BindOnce([](bool* closed, VirtualAudioSink*) { *closed = true; },
                       &sink_closed));
    sink.Close();
  }
  EXPECT_TRUE(sink_closed);
  EXPECT_EQ(0u, bare.num_inputs());
  bare.Close();
  worker.Stop();
}

}  // namespace
}  // namespace media
