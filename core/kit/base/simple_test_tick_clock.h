// A TickClock for tests: it starts at a non-null value and moves only when
// the test advances it; readable from any thread.
#ifndef BASE_SIMPLE_TEST_TICK_CLOCK_H_
#define BASE_SIMPLE_TEST_TICK_CLOCK_H_

#include "base/lock.h"
#include "base/tick_clock.h"

namespace base {

class SimpleTestTickClock : public TickClock {
 public:
  SimpleTestTickClock();
  ~SimpleTestTickClock() override;

  TimeTicks NowTicks() const override;
  // Moves the clock forward; a negative delta is a CHECK failure, since a
  // monotonic clock never goes back.
  void Advance(TimeDelta delta);
  void SetNowTicks(TimeTicks ticks);

 private:
  mutable Lock lock_;
  TimeTicks now_ticks_;
};

}  // namespace base

#endif  // BASE_SIMPLE_TEST_TICK_CLOCK_H_
