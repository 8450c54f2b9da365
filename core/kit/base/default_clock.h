// The Clock that reads Time::Now().
#ifndef BASE_DEFAULT_CLOCK_H_
#define BASE_DEFAULT_CLOCK_H_

#include "base/clock.h"

namespace base {

class DefaultClock : public Clock {
 public:
  ~DefaultClock() override;
  Time Now() const override;

  // A process-wide instance, never destroyed.
  static DefaultClock* GetInstance();
};

}  // namespace base

#endif  // BASE_DEFAULT_CLOCK_H_
