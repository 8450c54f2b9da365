#include "core/jbase/monotonic_clock.h"

#include "base/time.h"

namespace base {

int64_t NowMilliseconds() {
  return (TimeTicks::Now() - TimeTicks()).InMicroseconds() / 1000;
}

}  // namespace base
