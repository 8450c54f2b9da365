// The wave-file recorder: its sources are mixed (resampled to the
// recording's format), the header's sizes match the file when it stops, a
// removed source stops contributing, and a file that cannot be made or a
// second start fails.
#include "core/vv/voice/audio_recorder.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/lock.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/vv/voice/audio_sink_interface.h"
#include "core/vv/voice/wave_file.h"
#include "core/vv/vv_thread_pool.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

uint32_t LeAt(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value =
        (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// A phase-continuous tone, pushed 10 ms at a time to the source's sinks.
class ToneSource : public AudioSourceInterface {
 public:
  ToneSource(double frequency, int rate, int channels)
      : frequency_(frequency), rate_(rate), channels_(channels) {}
  void AddAudioSink(AudioSinkInterface* sink) override {
    base::AutoLock hold(lock_);
    sinks_.push_back(sink);
  }
  void RemoveAudioSink(AudioSinkInterface* sink) override {
    base::AutoLock hold(lock_);
    std::erase(sinks_, sink);
  }
  void Push(int blocks) {
    const int frames = rate_ / 100;
    std::vector<int16_t> block(static_cast<size_t>(frames) * channels_);
    for (int b = 0; b < blocks; ++b) {
      for (int f = 0; f < frames; ++f, ++position_) {
        const auto v = static_cast<int16_t>(
            8000 * std::sin(2 * M_PI * frequency_ * position_ / rate_));
        for (int c = 0; c < channels_; ++c)
          block[f * channels_ + c] = v;
      }
      base::AutoLock hold(lock_);
      for (AudioSinkInterface* sink : sinks_)
        sink->OnData(block.data(), frames, rate_, channels_, 0);
    }
  }

 private:
  const double frequency_;
  const int rate_;
  const int channels_;
  int64_t position_ = 0;
  base::Lock lock_;
  std::vector<AudioSinkInterface*> sinks_;
};

// The power of `frequency` in the first channel of frames [begin, end).
double Power(const std::vector<int16_t>& samples,
             int channels,
             int rate,
             size_t begin,
             size_t end,
             double frequency) {
  double re = 0, im = 0, total = 0;
  for (size_t i = begin; i < end; ++i) {
    const double v = samples[i * channels] / 32768.0;
    const double phase = 2 * M_PI * frequency * static_cast<double>(i) / rate;
    re += v * std::cos(phase);
    im += v * std::sin(phase);
    total += v * v;
  }
  const double n = static_cast<double>(end - begin);
  return total > 0 ? 2 * (re * re + im * im) / n / total : 0;
}

class AudioRecorderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateThreadPools());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
  }
  void TearDown() override { DestroyThreadPools(); }
  template <typename Done>
  static void RunUntil(Done done) {
    while (!done()) {
      base::RunLoop().RunUntilIdle();
      std::this_thread::yield();
    }
  }

  base::MessageLoop loop_;
  base::ScopedTempDir dir_;
};

TEST_F(AudioRecorderTest, StartsOnlyWithAGoodFormatAndFile) {
  const std::string path = dir_.GetPath().Append("heard.wav").value();
  ToneSource source(440, 16000, 1);
  AudioRecorder recorder;
  recorder.AddSource(&source);
  recorder.AddSource(&source);  // once only
  struct Start {
    std::string path;
    int rate;
    int channels;
    bool started;
  } kStarts[] = {
      {dir_.GetPath().Append("no/such/dir.wav").value(), 16000, 1, false},
      {path, 0, 1, false},
      {path, 16000, 3, false},
      {path, 16000, 1, true},
      {path, 16000, 1, false},  // running already
  };
  for (const Start& s : kStarts)
    EXPECT_EQ(s.started, recorder.Start(s.path, s.rate, s.channels)) << s.rate;
  EXPECT_TRUE(recorder.running());
  source.Push(1);
  base::RunLoop().RunUntilIdle();
  source.Push(30);
  RunUntil([&] { return recorder.frames_written() >= 3200; });
  recorder.Stop();
  EXPECT_FALSE(recorder.running());
  const int64_t frames = recorder.frames_written();
  // After the stop nothing more is written.
  source.Push(10);
  recorder.RemoveSource(&source);

  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)),
                          std::istreambuf_iterator<char>());
  ASSERT_EQ(44u + static_cast<size_t>(frames) * 2, bytes.size());
  EXPECT_EQ(0, frames % 160);  // whole 10 ms buffers
  EXPECT_EQ("RIFF", bytes.substr(0, 4));
  EXPECT_EQ("WAVE", bytes.substr(8, 4));
  EXPECT_EQ(bytes.size() - 8, LeAt(bytes, 4));
  EXPECT_EQ(16000u, LeAt(bytes, 24));
  EXPECT_EQ(static_cast<uint32_t>(frames * 2), LeAt(bytes, 40));
}

TEST_F(AudioRecorderTest, SourcesOfOtherFormatsAreMixedIn) {
  const std::string path = dir_.GetPath().Append("mixed.wav").value();
  ToneSource low(440, 48000, 2), high(1000, 44100, 1);
  AudioRecorder recorder;
  recorder.AddSource(&low);
  recorder.AddSource(&high);
  ASSERT_TRUE(recorder.Start(path, 48000, 2));
  // The first block of another format is dropped while the mixer sets up
  // its resampling on this thread.
  low.Push(1);
  high.Push(1);
  base::RunLoop().RunUntilIdle();
  low.Push(60);
  high.Push(60);
  RunUntil([&] { return recorder.frames_written() >= 48000 / 2; });
  const int64_t both_until = recorder.frames_written();
  recorder.RemoveSource(&high);
  high.Push(40);  // heard by nobody
  low.Push(60);
  RunUntil([&] { return recorder.frames_written() >= both_until + 48000 / 2; });
  recorder.Stop();
  recorder.RemoveSource(&low);

  WaveFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(48000, reader.sample_rate());
  EXPECT_EQ(2, reader.channels());
  EXPECT_EQ(recorder.frames_written(), reader.frames());
  std::vector<int16_t> samples(static_cast<size_t>(reader.frames()) * 2);
  ASSERT_EQ(static_cast<size_t>(reader.frames()),
            reader.Read(samples.data(), static_cast<size_t>(reader.frames())));
  // Both tones while both were there (past the resamplers' start).
  const size_t a = 4800, b = static_cast<size_t>(both_until) - 960;
  ASSERT_LT(a, b);
  EXPECT_GT(Power(samples, 2, 48000, a, b, 440), 0.2);
  EXPECT_GT(Power(samples, 2, 48000, a, b, 1000), 0.2);
  // Only the one left afterwards.
  const size_t c = static_cast<size_t>(both_until) + 4800;
  const size_t d = static_cast<size_t>(reader.frames()) - 960;
  ASSERT_LT(c, d);
  EXPECT_GT(Power(samples, 2, 48000, c, d, 440), 0.5);
  EXPECT_LT(Power(samples, 2, 48000, c, d, 1000), 0.02);
}

}  // namespace
}  // namespace vv
