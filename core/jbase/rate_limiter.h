// Decides, before each send, whether sending a number of bytes now would push
// the measured rate above a maximum number of bits per second. Never blocks:
// it only answers yes or no.
#ifndef CORE_JBASE_RATE_LIMITER_H_
#define CORE_JBASE_RATE_LIMITER_H_

#include <cstdint>

#include "base/lock.h"
#include "core/jbase/rate_statistics.h"

namespace base {

class TickClock;

// Thread-safe: TryUseRate, SetMaxRate and SetWindowSize take the limiter's
// lock. Construction and destruction are not locked.
class RateLimiter {
 public:
  // `clock` (not owned, may be null for the default monotonic clock) must
  // outlive the limiter. The limiter measures on the monotonic clock, so a
  // wall clock set back or forward neither blocks nor floods the sends.
  RateLimiter(const TickClock* clock, int64_t window_ms);
  RateLimiter(const RateLimiter&) = delete;
  RateLimiter& operator=(const RateLimiter&) = delete;
  ~RateLimiter();

  // True when `bytes` may be sent now; they are then counted. While the
  // statistic has no rate yet (or all data expired), every send is allowed.
  bool TryUseRate(uint32_t bytes);

  // Takes effect at the next TryUseRate. The initial maximum, 4294967295,
  // never refuses.
  void SetMaxRate(uint32_t max_rate_bps);

  // Keeps `window_ms` for the byte-to-bits arithmetic even when the
  // statistic refuses it; returns the statistic's answer.
  bool SetWindowSize(int64_t window_ms);

 private:
  int64_t NowMs() const;

  const TickClock* const clock_;
  Lock lock_;
  RateStatistics statistics_;
  int64_t window_ms_;
  uint32_t max_rate_bps_;
};

}  // namespace base

#endif  // CORE_JBASE_RATE_LIMITER_H_
