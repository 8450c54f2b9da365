// An injectable source of wall-clock time (see default_clock.h and
// simple_test_clock.h).
#ifndef BASE_CLOCK_H_
#define BASE_CLOCK_H_

#include "base/time.h"

namespace base {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Time Now() const = 0;
};

}  // namespace base

#endif  // BASE_CLOCK_H_
