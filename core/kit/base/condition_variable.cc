/*
 * Adapts std::condition_variable to the kit's Lock: each wait lends the caller's already locked
 * mutex to a unique_lock, then takes it back still locked, with the Lock's own held checks updated
 * on either side.
 */
#include "base/condition_variable.h"

#include <algorithm>
#include <chrono>

namespace base {

ConditionVariable::ConditionVariable(Lock* user_lock) : user_lock_(user_lock) {
  CHECK(user_lock_);
}

ConditionVariable::~ConditionVariable() = default;

void ConditionVariable::Wait() {
  user_lock_->CheckHeldAndUnmark();
  std::unique_lock<std::mutex> lock(user_lock_->mutex_, std::adopt_lock);
  cv_.wait(lock);
  // Detaches without unlocking; otherwise the unique_lock's destructor would unlock the mutex the
  // caller still expects to hold.
  lock.release();
  user_lock_->CheckUnheldAndMark();
}

void ConditionVariable::TimedWait(TimeDelta max_time) {
  user_lock_->CheckHeldAndUnmark();
  std::unique_lock<std::mutex> lock(user_lock_->mutex_, std::adopt_lock);
  // A zero or negative time returns at once, without ever letting go of the mutex.
  if (max_time > TimeDelta()) {
    // Capped so the deadline arithmetic cannot overflow.
    const int64_t us = std::min<int64_t>(max_time.InMicroseconds(),
                                         INT64_C(100) * 365 * 86400 * 1000000);
    cv_.wait_for(lock, std::chrono::microseconds(us));
  }
  lock.release();
  user_lock_->CheckUnheldAndMark();
}

void ConditionVariable::Signal() {
  cv_.notify_one();
}

void ConditionVariable::Broadcast() {
  cv_.notify_all();
}

}  // namespace base
