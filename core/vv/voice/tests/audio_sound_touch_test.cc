#include "core/vv/voice/audio_sound_touch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/bind.h"
#include "base/simple_test_tick_clock.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

constexpr double kSoundTouchTestPi = 3.14159265358979323846;

// Feeds 10 ms blocks of a sine through the filter on a test clock, one
// block per 10 ms, and keeps what comes back.
struct SoundTouchTestRun {
  std::vector<int16_t> output;  // channel 0 of every replaced block
  std::vector<int> results;
};

SoundTouchTestRun SoundTouchTestFeed(AudioSoundTouch* filter,
                                     base::SimpleTestTickClock* clock,
                                     double frequency,
                                     int rate,
                                     int channels,
                                     int blocks,
                                     int64_t* position) {
  SoundTouchTestRun run;
  const int frames = rate / 100;
  std::vector<int16_t> block(static_cast<size_t>(frames) * channels);
  for (int b = 0; b < blocks; ++b) {
    for (int f = 0; f < frames; ++f, ++*position) {
      const int16_t v = static_cast<int16_t>(
          std::lround(12000 * std::sin(2 * kSoundTouchTestPi * frequency *
                                       *position / rate)));
      for (int c = 0; c < channels; ++c)
        block[f * channels + c] = v;
    }
    clock->Advance(base::TimeDelta::FromMilliseconds(10));
    // The first block is handed in while the worker is held, so that it
    // cannot have configured for the block before the pull.
    base::WaitableEvent release;
    if (b == 0) {
      filter->worker_task_runner_for_testing()->PostTask(
          FROM_HERE, base::BindOnce(&base::WaitableEvent::Wait,
                                    base::Unretained(&release)));
    }
    const int result = filter->OnData(block.data(), frames, rate, channels);
    release.Signal();
    run.results.push_back(result);
    if (result == 0) {
      for (int f = 0; f < frames; ++f)
        run.output.push_back(block[f * channels]);
    }
    filter->WaitForWorkerForTesting();
  }
  return run;
}

// The median period between rising zero crossings, as a frequency; robust
// against the odd seam where the shifter realigned.
double SoundTouchTestFrequency(const std::vector<int16_t>& signal, int rate) {
  std::vector<double> crossings;
  for (size_t i = 1; i < signal.size(); ++i) {
    if (signal[i - 1] < 0 && signal[i] >= 0) {
      const double a = signal[i - 1], b = signal[i];
      crossings.push_back(static_cast<double>(i - 1) + (-a) / (b - a));
    }
  }
  std::vector<double> periods;
  for (size_t i = 1; i < crossings.size(); ++i)
    periods.push_back(crossings[i] - crossings[i - 1]);
  if (periods.empty())
    return 0;
  std::nth_element(periods.begin(), periods.begin() + periods.size() / 2,
                   periods.end());
  return rate / periods[periods.size() / 2];
}

TEST(AudioSoundTouchTest, ShiftsAToneByWholeOctaves) {
  struct Case {
    int semitones;
    int rate, channels;
    double expected;
  } kCases[] = {
      {12, 48000, 1, 880},  {0, 48000, 1, 440},
      {-12, 48000, 1, 220}, {20, 48000, 2, 880},
      {-20, 16000, 1, 220}, {7, 44100, 2, 440 * std::pow(2, 7 / 12.0)}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.semitones);
    base::SimpleTestTickClock clock;
    AudioSoundTouch filter(&clock);
    filter.SetPitchSemiTones(c.semitones);  // before any block: used at once
    int64_t position = 0;
    SoundTouchTestRun run = SoundTouchTestFeed(&filter, &clock, 440, c.rate,
                                               c.channels, 200, &position);
    // Unchanged until the worker has configured, replaced from then on.
    ASSERT_EQ(run.results[0], -1);
    const auto first_replaced =
        std::find(run.results.begin(), run.results.end(), 0);
    ASSERT_NE(first_replaced, run.results.end());
    EXPECT_TRUE(std::all_of(first_replaced, run.results.end(),
                            [](int r) { return r == 0; }));
    // The last second: the processor's latency is long past.
    std::vector<int16_t> tail(run.output.end() - c.rate, run.output.end());
    EXPECT_NEAR(SoundTouchTestFrequency(tail, c.rate), c.expected,
                c.expected * 0.01);
  }
}

TEST(AudioSoundTouchTest, FormatChangesReconfigure) {
  base::SimpleTestTickClock clock;
  AudioSoundTouch filter(&clock);
  filter.SetPitchSemiTones(12);
  int64_t position = 0;
  SoundTouchTestRun mono =
      SoundTouchTestFeed(&filter, &clock, 440, 48000, 1, 50, &position);
  EXPECT_EQ(mono.results.back(), 0);
  // The first stereo block finds a mono shifter and passes unchanged.
  SoundTouchTestRun stereo =
      SoundTouchTestFeed(&filter, &clock, 440, 48000, 2, 150, &position);
  EXPECT_EQ(stereo.results.front(), -1);
  EXPECT_EQ(stereo.results.back(), 0);
  std::vector<int16_t> tail(stereo.output.end() - 48000, stereo.output.end());
  EXPECT_NEAR(SoundTouchTestFrequency(tail, 48000), 880, 8.8);
  // Only the rate changes: still reconfigured, and the pitch still doubles.
  SoundTouchTestRun slower =
      SoundTouchTestFeed(&filter, &clock, 440, 32000, 2, 150, &position);
  std::vector<int16_t> slow_tail(slower.output.end() - 32000,
                                 slower.output.end());
  EXPECT_NEAR(SoundTouchTestFrequency(slow_tail, 32000), 880, 8.8);
}

TEST(AudioSoundTouchTest, BadBlocksPassUnchanged) {
  AudioSoundTouch filter;
  std::vector<int16_t> block(4800, 7);
  struct Case {
    int frames, rate, channels;
  } kCases[] = {{0, 48000, 1},   {-5, 48000, 1}, {480, 48000, 0},
                {480, 48000, 9}, {10, 100, 1},   {480, 1000000, 1}};
  for (const Case& c : kCases) {
    EXPECT_EQ(filter.OnData(block.data(), c.frames, c.rate, c.channels), -1);
    filter.WaitForWorkerForTesting();
  }
  EXPECT_EQ(filter.OnData(nullptr, 480, 48000, 1), -1);
  EXPECT_TRUE(std::all_of(block.begin(), block.end(),
                          [](int16_t v) { return v == 7; }));
}

}  // namespace
}  // namespace vv
