#include "base/simple_test_tick_clock.h"

#include "base/logging.h"

namespace base {

// Null TimeTicks means "unset" to many callers, so start one tick later.
SimpleTestTickClock::SimpleTestTickClock()
    : now_ticks_(TimeTicks() + TimeDelta::FromMicroseconds(1)) {}

SimpleTestTickClock::~SimpleTestTickClock() = default;

TimeTicks SimpleTestTickClock::NowTicks() const {
  AutoLock lock(lock_);
  return now_ticks_;
}

void SimpleTestTickClock::Advance(TimeDelta delta) {
  CHECK(delta >= TimeDelta()) << "a tick clock cannot go back";
  AutoLock lock(lock_);
  now_ticks_ += delta;
}

void SimpleTestTickClock::SetNowTicks(TimeTicks ticks) {
  AutoLock lock(lock_);
  now_ticks_ = ticks;
}

}  // namespace base
