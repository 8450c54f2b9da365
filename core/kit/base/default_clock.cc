/*
 * Forwards to Time::Now() and builds one shared instance on the first GetInstance() call.
 */
#include "base/default_clock.h"

namespace base {

DefaultClock::~DefaultClock() = default;

Time DefaultClock::Now() const {
  return Time::Now();
}

DefaultClock* DefaultClock::GetInstance() {
  static DefaultClock* const instance = new DefaultClock();
  return instance;
}

}  // namespace base
