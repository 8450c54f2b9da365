// Runs the test thread's message loop until a condition holds: every
// callback that may change the condition calls Quit, which ends the current
// run, and the condition is tested again. Gives up after a time-out posted
// to the same loop, so a test never waits on sleeps.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_LOOP_WAITER_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_LOOP_WAITER_H_

#include <functional>

#include "base/callback.h"
#include "base/time.h"
#include "base/weak_ptr.h"

namespace conf {

class LoopWaiter {
 public:
  LoopWaiter();
  LoopWaiter(const LoopWaiter&) = delete;
  LoopWaiter& operator=(const LoopWaiter&) = delete;
  ~LoopWaiter();

  // False when `done` still does not hold after `timeout`.
  bool WaitFor(const std::function<bool()>& done,
               base::TimeDelta timeout = base::TimeDelta::FromSeconds(30));
  // Ends the current run, if any.
  void Quit();

 private:
  void OnTimeout(int wait);

  base::RepeatingClosure quit_;
  int wait_count_ = 0;
  bool timed_out_ = false;
  base::WeakPtrFactory<LoopWaiter> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_LOOP_WAITER_H_
