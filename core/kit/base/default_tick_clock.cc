/*
 * Forwards to TimeTicks::Now() and shares one const instance, built once even if first calls race.
 */
#include "base/default_tick_clock.h"

namespace base {

DefaultTickClock::~DefaultTickClock() = default;

TimeTicks DefaultTickClock::NowTicks() const {
  return TimeTicks::Now();
}

const DefaultTickClock* DefaultTickClock::GetInstance() {
  static const DefaultTickClock* const instance = new DefaultTickClock();
  return instance;
}

}  // namespace base
