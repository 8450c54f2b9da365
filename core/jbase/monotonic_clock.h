// The monotonic millisecond clock of the engines and transports.
#ifndef CORE_JBASE_MONOTONIC_CLOCK_H_
#define CORE_JBASE_MONOTONIC_CLOCK_H_

#include <cstdint>

namespace base {

// Milliseconds of the kit's monotonic clock since its fixed origin (the
// microsecond count divided by 1000, truncated). Any thread.
int64_t NowMilliseconds();

}  // namespace base

#endif  // CORE_JBASE_MONOTONIC_CLOCK_H_
