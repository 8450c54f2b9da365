/*
 * Keeps a settable time behind a lock, so a test can move it, backwards too, while other threads
 * call Now().
 */
#include "base/simple_test_clock.h"

namespace base {

SimpleTestClock::SimpleTestClock() = default;
SimpleTestClock::~SimpleTestClock() = default;

Time SimpleTestClock::Now() const {
  AutoLock lock(lock_);
  return now_;
}

void SimpleTestClock::Advance(TimeDelta delta) {
  AutoLock lock(lock_);
  now_ += delta;
}

void SimpleTestClock::SetNow(Time now) {
  AutoLock lock(lock_);
  now_ = now;
}

}  // namespace base
