/*
 * Default no-op hooks for pumps, plus the conversion from due time to poll timeout.
 */
#include "base/message_pump.h"

#include <climits>

namespace base {

MessagePump::MessagePump() = default;
MessagePump::~MessagePump() = default;

void MessagePump::SetTimerSlack(TimerSlack) {}

bool MessagePump::Attach(Delegate*) {
  return false;
}

int DelayToWaitMilliseconds(TimeTicks delayed_work_time, TimeTicks now) {
  if (delayed_work_time.is_null())
    return -1;
  if (delayed_work_time.is_max())
    return INT_MAX;
  const int64_t ms = (delayed_work_time - now).InMillisecondsRoundedUp();
  // A task 1 ms overdue gives -1 here, which would otherwise mean waiting without limit.
  if (ms <= 0)
    return 0;
  // Cuts very long waits short; callers recheck the clock.
  if (ms > INT_MAX)
    return INT_MAX;
  return static_cast<int>(ms);
}

}  // namespace base
