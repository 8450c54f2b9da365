// The measuring pieces of the conference benchmarks: percentiles, thread
// processor time, the 10 ms frame clock, the mouth-to-ear probe on a
// simulated voice path, the burst onsets of a recorded one.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <deque>
#include <thread>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "bench/support/burst_onsets.h"
#include "bench/support/latency_samples.h"
#include "bench/support/mouth_to_ear_probe.h"
#include "bench/support/voice_attendees.h"

namespace bench {
namespace {

base::TimeDelta Ms(int64_t ms) {
  return base::TimeDelta::FromMilliseconds(ms);
}

TEST(BenchLatencySamplesTest, PercentilesTakeTheNearestRank) {
  const struct Case {
    std::vector<int64_t> samples_ms;
    double share;
    int64_t expected_ms;
  } kCases[] = {
      {{}, 0.5, 0},
      {{7}, 0.5, 7},
      {{7}, 0.95, 7},
      {{30, 10, 20}, 0.5, 20},
      {{40, 10, 30, 20}, 0.5, 20},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 100},
       0.95,
       19},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 100},
       1.0,
       100},
      {{5, 9}, 0.0, 5},
  };
  for (const Case& c : kCases) {
    LatencySamples samples;
    for (int64_t ms : c.samples_ms)
      samples.Add(Ms(ms));
    EXPECT_EQ(Ms(c.expected_ms), samples.Percentile(c.share))
        << c.samples_ms.size() << " samples, share " << c.share;
    EXPECT_EQ(c.samples_ms.size(), samples.size());
  }
}

TEST(BenchLatencySamplesTest, ThreadTimeCountsOnlyTheThreadsAsked) {
  std::atomic<pid_t> busy_tid{0};
  std::atomic<bool> busy_done{false};
  // Spins until it has used 60 ms of processor time of its own.
  std::thread busy([&] {
    busy_tid = static_cast<pid_t>(syscall(SYS_gettid));
    timespec used = {};
    do {
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    } while (used.tv_sec == 0 && used.tv_nsec < 60'000'000);
    busy_done = true;
    while (busy_done)
      std::this_thread::yield();
  });
  while (!busy_done)
    std::this_thread::yield();
  const std::vector<pid_t> threads = ProcessThreads();
  EXPECT_NE(std::find(threads.begin(), threads.end(), busy_tid.load()),
            threads.end());
  const base::TimeDelta busy_time = ThreadsCpuTime({busy_tid.load()});
  // The kernel counts in clock ticks (10 ms here).
  EXPECT_GE(busy_time, Ms(40));
  EXPECT_LE(busy_time, ProcessCpuTime());
  EXPECT_EQ(base::TimeDelta(), ThreadsCpuTime({}));
  // A thread that is not there counts nothing.
  EXPECT_EQ(base::TimeDelta(), ThreadsCpuTime({0x7ffffff0}));
  busy_done = false;
  busy.join();
}

TEST(BenchVoiceFrameClockTest, HandsOutEveryFrameDueOnce) {
  base::SimpleTestTickClock clock;
  clock.Advance(base::TimeDelta::FromSeconds(5));
  VoiceFrameClock frames(&clock);
  frames.Start();
  const struct Step {
    int64_t advance_ms;
    std::vector<int64_t> expected;
  } kSteps[] = {
      {0, {0}}, {9, {}}, {1, {1}}, {35, {2, 3, 4}}, {0, {}}, {5, {5}},
  };
  for (const Step& step : kSteps) {
    clock.Advance(Ms(step.advance_ms));
    std::vector<int64_t> got;
    frames.CatchUp([&](int64_t frame) { got.push_back(frame); });
    EXPECT_EQ(step.expected, got) << "after " << step.advance_ms << " ms";
  }
}

// The speaker's frames reach the listener `delay_frames` later and
// `shift` samples into the frame; `gain` scales what is heard.
struct SimulatedPath {
  int64_t delay_frames;
  size_t shift;
  double gain;
};

struct PathResult {
  size_t heard = 0;
  int lost = 0;
  base::TimeDelta median;
  base::TimeDelta longest;
};

PathResult RunPath(const SimulatedPath& path, int64_t frames) {
  MouthToEarProbe probe;
  std::deque<int16_t> line(path.delay_frames * kVoiceFrame + path.shift, 0);
  for (int64_t k = 0; k < frames; ++k) {
    for (int16_t v : probe.Microphone(k))
      line.push_back(static_cast<int16_t>(v * path.gain));
    std::vector<int16_t> stereo(2 * kVoiceFrame);
    for (size_t f = 0; f < kVoiceFrame; ++f) {
      stereo[2 * f] = stereo[2 * f + 1] = line.front();
      line.pop_front();
    }
    probe.Heard(k, stereo);
  }
  return {probe.latencies().size(), probe.lost(),
          probe.latencies().Percentile(0.5), probe.latencies().Percentile(1.0)};
}

TEST(BenchMouthToEarProbeTest, MeasuresTheDelayOfEachBurst) {
  const struct Case {
    SimulatedPath path;
    int64_t expected_us;
  } kCases[] = {
      {{0, 0, 1.0}, 0},
      {{5, 0, 1.0}, 50000},
      // The tone's first samples are near zero: it crosses the threshold
      // within its first 0.2 ms.
      {{8, 240, 1.0}, 85000},
      {{25, 0, 0.5}, 250000},
  };
  for (const Case& c : kCases) {
    const PathResult result = RunPath(c.path, 1000);
    EXPECT_EQ(0, result.lost);
    ASSERT_GE(result.heard, 5u) << c.path.delay_frames;
    EXPECT_GE(result.median.InMicroseconds(), c.expected_us)
        << c.path.delay_frames;
    EXPECT_LT(result.median.InMicroseconds(), c.expected_us + 300)
        << c.path.delay_frames;
    EXPECT_EQ(result.median, result.longest);
  }
}

TEST(BenchMouthToEarProbeTest, ABurstNeverHeardIsCountedLostAndTheNextFollows) {
  constexpr int64_t kFrames = 2000;
  const int64_t per_burst = 2 * MouthToEarProbe::kGiveUpFrames;
  const int64_t bursts = (kFrames - MouthToEarProbe::kWarmUpFrames) / per_burst;
  ASSERT_GE(bursts, 2);
  // Too quiet to be heard: every burst is given up, one after another.
  const PathResult quiet = RunPath({0, 0, 0.1}, kFrames);
  EXPECT_EQ(0u, quiet.heard);
  EXPECT_EQ(bursts, quiet.lost);
  // Later than the give-up time: lost too, and not taken for the next.
  const PathResult late =
      RunPath({MouthToEarProbe::kGiveUpFrames + 50, 0, 1.0}, kFrames);
  EXPECT_EQ(0u, late.heard);
  EXPECT_EQ(bursts, late.lost);
}

// Onsets: the first loud sample after a quiet stretch, at its own time;
// loud samples within the quiet stretch belong to the burst before.
TEST(BenchBurstOnsetsTest, OnsetsFollowQuietStretches) {
  constexpr int kRate = 1000;  // one sample a millisecond
  OnsetDetector detector(0.1f, Ms(300));
  std::vector<float> samples(2000, 0.0f);
  // 500 and 1200 follow a loud sample within the quiet stretch.
  for (int at : {100, 150, 250, 500, 1000, 1001, 1200})
    samples[static_cast<size_t>(at)] = 0.5f;
  samples[1600] = -0.5f;  // either sign
  samples[1999] = 0.05f;  // below the threshold
  const base::TimeTicks start = base::TimeTicks() + Ms(5000);
  std::vector<base::TimeTicks> onsets;
  // In two pieces: the quiet stretch runs on across them.
  detector.Add(samples.data(), 800, kRate, start, &onsets);
  detector.Add(samples.data() + 800, 1200, kRate, start + Ms(800), &onsets);
  EXPECT_EQ((std::vector<base::TimeTicks>{start + Ms(100), start + Ms(1000),
                                          start + Ms(1600)}),
            onsets);
}

// Each spoken burst takes the first heard onset after it, before the next
// spoken one and within the give-up time; the others are lost; the last
// ones, still in flight, wait.
TEST(BenchBurstOnsetsTest, HeardOnsetsAnswerTheSpokenBurstBefore) {
  BurstMatcher matcher(Ms(1000));
  const base::TimeTicks t0 = base::TimeTicks() + Ms(10000);
  for (int64_t ms : {0, 1500, 3000, 4500, 9000})
    matcher.AddSpoken(t0 + Ms(ms));
  // 180 answers 0; 2600 is too late for 1500 and before 3000; 3190 answers
  // 3000, 3400 comes second; 5400 answers 4500 (900 ms); 9000 is in
  // flight.
  for (int64_t ms : {3190, 180, 2600, 3400, 5400})
    matcher.AddHeard(t0 + Ms(ms));
  const std::vector<BurstMatcher::Burst> bursts = matcher.Match();
  ASSERT_EQ(4u, bursts.size());
  const std::optional<base::TimeDelta> expected[] = {Ms(180), std::nullopt,
                                                     Ms(190), Ms(900)};
  for (size_t i = 0; i < bursts.size(); ++i) {
    EXPECT_EQ(expected[i], bursts[i].latency) << i;
    EXPECT_EQ(t0 + Ms(int64_t{1500} * static_cast<int64_t>(i)),
              bursts[i].spoken);
  }
}

}  // namespace
}  // namespace bench
