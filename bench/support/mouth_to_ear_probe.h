// The voice latency measure of the conference benchmarks: speaks a tone
// burst into the speaker's microphone, waits until the listener's playout
// has it and takes the time in between, in samples: what the listener's
// device would play against what the speaker's device took, neither adding
// buffers of its own. The next burst is spoken a gap after the last was
// heard, so each sample belongs to one burst; after a burst is given up
// the gap is as long as the give-up time, so that the lost burst, should
// it come yet, arrives while nothing is awaited. Frames are
// numbered from 0, 10 ms each; one thread calls it.
#ifndef BENCH_SUPPORT_MOUTH_TO_EAR_PROBE_H_
#define BENCH_SUPPORT_MOUTH_TO_EAR_PROBE_H_

#include <cstdint>
#include <vector>

#include "bench/support/latency_samples.h"

namespace bench {

class MouthToEarProbe {
 public:
  // 60 ms at 1 kHz, -10 dBFS.
  static constexpr int64_t kBurstFrames = 6;
  // Well above what coded silence leaves, well below the burst's peak.
  static constexpr int kHeardThreshold = 3000;
  // Silence after a burst is heard, before the next.
  static constexpr int64_t kGapFrames = 20;
  // A burst not heard within this is counted lost.
  static constexpr int64_t kGiveUpFrames = 300;
  // The first burst waits this long: the start-up second is the jitter
  // buffer's.
  static constexpr int64_t kWarmUpFrames = 100;

  // The speaker's microphone frame `frame`, 48 kHz mono; frames come in
  // order.
  std::vector<int16_t> Microphone(int64_t frame);
  // The listener's playout frame `frame`, 48 kHz stereo.
  void Heard(int64_t frame, const std::vector<int16_t>& stereo);

  const LatencySamples& latencies() const { return latencies_; }
  int lost() const { return lost_; }
  // Bursts heard or lost so far.
  size_t done() const { return latencies_.size() + static_cast<size_t>(lost_); }

 private:
  void Next(int64_t frame, int64_t gap);

  bool in_flight_ = false;
  int64_t burst_start_ = 0;
  int64_t next_burst_ = kWarmUpFrames;
  LatencySamples latencies_;
  int lost_ = 0;
};

}  // namespace bench

#endif  // BENCH_SUPPORT_MOUTH_TO_EAR_PROBE_H_
