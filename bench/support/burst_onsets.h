// Where tone bursts begin in recorded sound, and which heard burst answers
// which spoken one: the voice latency measure of a room on real sound
// devices, where the spoken bursts are recorded off the microphone's sink
// and the heard ones off the loudspeaker's, both on the monotonic clock.
#ifndef BENCH_SUPPORT_BURST_ONSETS_H_
#define BENCH_SUPPORT_BURST_ONSETS_H_

#include <optional>
#include <vector>

#include "base/lock.h"
#include "base/time.h"

namespace bench {

// The onsets of one recording: the first sample louder than `threshold`
// (full scale 1.0) after at least `quiet` below it. One thread feeds it.
class OnsetDetector {
 public:
  OnsetDetector(float threshold, base::TimeDelta quiet);
  // `frames` samples of channel 0 at `rate`, the first taken at `first`;
  // adds the onsets among them to `onsets`.
  void Add(const float* samples,
           int frames,
           int rate,
           base::TimeTicks first,
           std::vector<base::TimeTicks>* onsets);

 private:
  const float threshold_;
  const base::TimeDelta quiet_;
  std::optional<base::TimeTicks> last_loud_;
};

// Spoken and heard onsets from any thread; matched when asked: a spoken
// burst is answered by the first heard onset at or after it, before the
// next spoken one and within `give_up`; else it was lost.
class BurstMatcher {
 public:
  explicit BurstMatcher(base::TimeDelta give_up);
  void AddSpoken(base::TimeTicks at);
  void AddHeard(base::TimeTicks at);

  struct Burst {
    base::TimeTicks spoken;
    std::optional<base::TimeDelta> latency;  // none when lost
  };
  // Every spoken burst so far in order, but for those spoken less than
  // `give_up` before the last heard or spoken onset (still in flight).
  std::vector<Burst> Match() const;

 private:
  const base::TimeDelta give_up_;
  mutable base::Lock lock_;
  std::vector<base::TimeTicks> spoken_;
  std::vector<base::TimeTicks> heard_;
};

}  // namespace bench

#endif  // BENCH_SUPPORT_BURST_ONSETS_H_
