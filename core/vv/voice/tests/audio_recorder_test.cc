// The wave-file recorder: its sources are mixed (resampled to the
// recording's format), the header's sizes match the file when it stops, the
// file lasts as long as the recording (a stalled mixing thread included), a
// removed source stops contributing, and a file that cannot be made or a
// second start fails.
#include "core/vv/voice/audio_recorder.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/lock.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "base/waitable_event.h"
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

// When a recording started and stopped, as its caller saw it: each call
// lies between its two times.
struct RecordingSpan {
  base::TimeTicks before_start;
  base::TimeTicks after_start;
  base::TimeTicks before_stop;
  base::TimeTicks after_stop;
};

// A file of `frames` at `rate` lasts the recording's time to 10 ms.
void ExpectLastsTheRecording(const RecordingSpan& span,
                             int64_t frames,
                             int rate) {
  const base::TimeDelta length = base::TimeDelta::FromMicroseconds(
      frames * base::TimeDelta::kMicrosecondsPerSecond / rate);
  const base::TimeDelta slack = base::TimeDelta::FromMilliseconds(10);
  EXPECT_GE(length, span.before_stop - span.after_start - slack)
      << length.InMilliseconds() << " ms";
  EXPECT_LE(length, span.after_stop - span.before_start + slack)
      << length.InMilliseconds() << " ms";
}

// Holds every thread of the audio pool, the mixer's among them, for
// `stall`, as a busy machine may; returns when all were held that long.
void StallAudioPool(base::TimeDelta stall) {
  ThreadPool* pool = GetAudioThreadPool();
  ASSERT_NE(pool, nullptr);
  // Modules are spread over the threads, so a few of them reach each one.
  int modules[4];
  std::set<int> slots;
  std::vector<scoped_refptr<base::SingleThreadTaskRunner>> runners;
  for (int& module : modules) {
    scoped_refptr<base::SingleThreadTaskRunner> runner =
        pool->RegisterModule(&module);
    ASSERT_NE(runner, nullptr);
    if (slots.insert(pool->SlotOfModuleForTesting(&module)).second)
      runners.push_back(runner);
  }
  ASSERT_EQ(static_cast<size_t>(pool->ThreadCount()), runners.size());
  const base::TimeTicks until = base::TimeTicks::Now() + stall;
  std::vector<std::unique_ptr<base::WaitableEvent>> held;
  for (const auto& runner : runners) {
    held.push_back(std::make_unique<base::WaitableEvent>());
    base::WaitableEvent* done = held.back().get();
    runner->PostTask(FROM_HERE,
                     base::BindOnce(
                         [](base::TimeTicks until, base::WaitableEvent* done) {
                           base::WaitableEvent never;
                           never.TimedWaitUntil(until);
                           done->Signal();
                         },
                         until, done));
  }
  for (const auto& done : held)
    done->Wait();
  for (int& module : modules)
    pool->DeRegisterModule(&module);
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
  RecordingSpan span;
  for (const Start& s : kStarts) {
    if (s.started)
      span.before_start = base::TimeTicks::Now();
    EXPECT_EQ(s.started, recorder.Start(s.path, s.rate, s.channels)) << s.rate;
    if (s.started)
      span.after_start = base::TimeTicks::Now();
  }
  EXPECT_TRUE(recorder.running());
  source.Push(1);
  base::RunLoop().RunUntilIdle();
  source.Push(30);
  RunUntil([&] { return recorder.frames_written() >= 3200; });
  span.before_stop = base::TimeTicks::Now();
  recorder.Stop();
  span.after_stop = base::TimeTicks::Now();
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
  ExpectLastsTheRecording(span, frames, 16000);
}

TEST_F(AudioRecorderTest, SourcesOfOtherFormatsAreMixedIn) {
  const std::string path = dir_.GetPath().Append("mixed.wav").value();
  ToneSource low(440, 48000, 2), high(1000, 44100, 1);
  AudioRecorder recorder;
  recorder.AddSource(&low);
  recorder.AddSource(&high);
  RecordingSpan span;
  span.before_start = base::TimeTicks::Now();
  ASSERT_TRUE(recorder.Start(path, 48000, 2));
  span.after_start = base::TimeTicks::Now();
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
  span.before_stop = base::TimeTicks::Now();
  recorder.Stop();
  span.after_stop = base::TimeTicks::Now();
  recorder.RemoveSource(&low);

  WaveFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(48000, reader.sample_rate());
  EXPECT_EQ(2, reader.channels());
  EXPECT_EQ(recorder.frames_written(), reader.frames());
  ExpectLastsTheRecording(span, reader.frames(), 48000);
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

// The mixing thread loses the time it was held; the file does not.
TEST_F(AudioRecorderTest, AStalledMixStillLastsTheRecording) {
  const std::string path = dir_.GetPath().Append("stalled.wav").value();
  ToneSource source(440, 16000, 1);
  AudioRecorder recorder;
  recorder.AddSource(&source);
  RecordingSpan span;
  span.before_start = base::TimeTicks::Now();
  ASSERT_TRUE(recorder.Start(path, 16000, 1));
  span.after_start = base::TimeTicks::Now();
  source.Push(1);
  base::RunLoop().RunUntilIdle();
  source.Push(90);
  RunUntil([&] { return recorder.frames_written() >= 1600; });
  // Far longer than the mixing stream catches up after.
  ASSERT_NO_FATAL_FAILURE(
      StallAudioPool(base::TimeDelta::FromMilliseconds(300)));
  const int64_t after_stall = recorder.frames_written();
  RunUntil([&] { return recorder.frames_written() >= after_stall + 1600; });
  span.before_stop = base::TimeTicks::Now();
  recorder.Stop();
  span.after_stop = base::TimeTicks::Now();
  recorder.RemoveSource(&source);

  WaveFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(recorder.frames_written(), reader.frames());
  EXPECT_EQ(0, reader.frames() % 160);  // whole 10 ms buffers
  ExpectLastsTheRecording(span, reader.frames(), 16000);
  // The tone goes on after the gap.
  std::vector<int16_t> samples(static_cast<size_t>(reader.frames()));
  ASSERT_EQ(static_cast<size_t>(reader.frames()),
            reader.Read(samples.data(), static_cast<size_t>(reader.frames())));
  const size_t end = samples.size();
  ASSERT_GT(end, 1600u);
  EXPECT_GT(Power(samples, 1, 16000, end - 1600, end, 440), 0.5);
}

// Without the engine's audio pool the mixer cannot start: the file is made
// and stays empty, however long the recording ran.
TEST_F(AudioRecorderTest, AFileWithoutAMixerStaysEmpty) {
  DestroyThreadPools();
  const std::string path = dir_.GetPath().Append("unmixed.wav").value();
  {
    AudioRecorder recorder;
    ASSERT_TRUE(recorder.Start(path, 16000, 1));
    // Several buffers' time passes while it records.
    base::RunLoop run_loop;
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE, run_loop.QuitClosure(),
        base::TimeDelta::FromMilliseconds(50));
    run_loop.Run();
    recorder.Stop();
    EXPECT_EQ(0, recorder.frames_written());
  }
  WaveFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(0, reader.frames());
  ASSERT_TRUE(CreateThreadPools());
}

}  // namespace
}  // namespace vv
