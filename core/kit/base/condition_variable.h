// A condition variable bound to one base::Lock, which the caller holds
// around Wait/TimedWait. Wake-ups may be spurious: wait in a loop on the
// predicate.
#ifndef BASE_CONDITION_VARIABLE_H_
#define BASE_CONDITION_VARIABLE_H_

#include <condition_variable>

#include "base/lock.h"
#include "base/time.h"

namespace base {

class ConditionVariable {
 public:
  explicit ConditionVariable(Lock* user_lock);
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;
  ~ConditionVariable();

  // Releases the lock while waiting and holds it again on return.
  void Wait();
  // Returns after at most `max_time` (or earlier, spuriously or signalled).
  void TimedWait(TimeDelta max_time);

  void Signal();
  void Broadcast();

 private:
  Lock* const user_lock_;
  std::condition_variable cv_;
};

}  // namespace base

#endif  // BASE_CONDITION_VARIABLE_H_
