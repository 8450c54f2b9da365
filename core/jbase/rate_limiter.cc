#include "core/jbase/rate_limiter.h"

#include <algorithm>
#include <limits>

#include "base/default_tick_clock.h"
#include "base/tick_clock.h"
#include "base/time.h"

namespace base {

namespace {

// Bytes per millisecond to bits per second.
constexpr float kBitsPerSecondScale = 8000.0f;

}  // namespace

RateLimiter::RateLimiter(const TickClock* clock, int64_t window_ms)
    : clock_(clock ? clock : DefaultTickClock::GetInstance()),
      statistics_(window_ms, kBitsPerSecondScale),
      window_ms_(window_ms),
      max_rate_bps_(4294967295u) {}

RateLimiter::~RateLimiter() = default;

int64_t RateLimiter::NowMs() const {
  return (clock_->NowTicks() - TimeTicks()).InMilliseconds();
}

bool RateLimiter::TryUseRate(uint32_t bytes) {
  AutoLock auto_lock(lock_);
  const int64_t now_ms = NowMs();
  const std::optional<uint32_t> current_rate = statistics_.Rate(now_ms);
  if (current_rate) {
    // In 64 bits throughout: bytes * 8000 overflows 32 bits from 536871
    // bytes on, and the sum with the current rate may pass 2^32; either wrap
    // would let an oversized send through. A window that was set to 0 or
    // below counts as 1 ms rather than dividing by zero.
    const int64_t window = window_ms_ > 0 ? window_ms_ : 1;
    const uint64_t bits_per_second_increase =
        static_cast<uint64_t>(bytes) * 8000u / static_cast<uint64_t>(window);
    // Saturated at the largest maximum, which therefore never refuses.
    const uint64_t wanted =
        std::min<uint64_t>(*current_rate + bits_per_second_increase,
                           std::numeric_limits<uint32_t>::max());
    if (wanted > max_rate_bps_)
      return false;
  }
  statistics_.Update(bytes, now_ms);
  return true;
}

void RateLimiter::SetMaxRate(uint32_t max_rate_bps) {
  AutoLock auto_lock(lock_);
  max_rate_bps_ = max_rate_bps;
}

bool RateLimiter::SetWindowSize(int64_t window_ms) {
  AutoLock auto_lock(lock_);
  window_ms_ = window_ms;
  return statistics_.SetWindowSize(window_ms, NowMs());
}

}  // namespace base
