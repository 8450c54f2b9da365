#include "meeting/screenshare/core/remote_input_budget.h"

#include <algorithm>

namespace ss {

namespace {

constexpr int64_t kScale = base::TimeDelta::kMicrosecondsPerSecond;
constexpr int64_t kFull = int64_t{RemoteInputBudget::kBurst} * kScale;

}  // namespace

RemoteInputBudget::RemoteInputBudget() : available_(kFull) {}

bool RemoteInputBudget::TryTake(int events, base::TimeTicks now) {
  if (events <= 0)
    return true;
  if (!started_ || now < last_refill_) {
    started_ = true;
    last_refill_ = now;
  } else {
    // Capped before multiplying: a long pause fills the budget, no more.
    const int64_t elapsed =
        std::min<int64_t>((now - last_refill_).InMicroseconds(), 3600 * kScale);
    available_ =
        std::min(kFull, available_ + elapsed * RemoteInputBudget::kPerSecond);
    last_refill_ = now;
  }
  const int64_t cost = int64_t{events} * kScale;
  if (cost > available_) {
    ++dropped_;
    return false;
  }
  available_ -= cost;
  return true;
}

}  // namespace ss
