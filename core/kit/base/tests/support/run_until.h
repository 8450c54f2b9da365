// Runs the current thread's message loop until a condition holds, for code
// whose answers come as tasks on that thread while other threads work:
// the loop wakes every few milliseconds to look again, as sinks and
// observers called on other threads post nothing here.
#ifndef BASE_TESTS_SUPPORT_RUN_UNTIL_H_
#define BASE_TESTS_SUPPORT_RUN_UNTIL_H_

#include "base/location.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"

namespace base {
namespace test {

// True when `done()` held before `timeout` passed.
template <typename Done>
bool RunUntil(Done done, TimeDelta timeout) {
  const TimeTicks deadline = TimeTicks::Now() + timeout;
  while (!done()) {
    if (TimeTicks::Now() >= deadline)
      return false;
    RunLoop loop;
    ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE, loop.QuitClosure(), TimeDelta::FromMilliseconds(5));
    loop.Run();
  }
  return true;
}

}  // namespace test
}  // namespace base

#endif  // BASE_TESTS_SUPPORT_RUN_UNTIL_H_
