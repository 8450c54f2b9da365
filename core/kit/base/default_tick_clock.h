// The TickClock that reads TimeTicks::Now().
#ifndef BASE_DEFAULT_TICK_CLOCK_H_
#define BASE_DEFAULT_TICK_CLOCK_H_

#include "base/tick_clock.h"

namespace base {

class DefaultTickClock : public TickClock {
 public:
  ~DefaultTickClock() override;
  TimeTicks NowTicks() const override;

  // A process-wide instance, never destroyed.
  static const DefaultTickClock* GetInstance();
};

}  // namespace base

#endif  // BASE_DEFAULT_TICK_CLOCK_H_
